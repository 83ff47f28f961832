#include "model/element_tests.h"

namespace tav {

namespace {

bool KindIs(const TAbsElement *e, std::initializer_list<std::uint8_t> kinds) noexcept {
    if (!IsA<TAbsTypedElement>(e)) return false;
    const std::uint8_t k = static_cast<const TAbsTypedElement *>(e)->PasTypeKind;
    for (std::uint8_t x : kinds)
        if (k == x) return true;
    return false;
}

bool VariableKindIs(const TAbsElement *e, std::initializer_list<std::uint8_t> kinds) noexcept {
    return IsA<TAbsPascalVariable>(e) && KindIs(e, kinds);
}

bool TypeKindIs(const TAbsElement *e, std::initializer_list<std::uint8_t> kinds) noexcept {
    return IsExactly<TPascalType>(e) && KindIs(e, kinds);
}

bool OwnerKindIs(const TAbsElement *e, std::uint8_t kind) noexcept {
    const auto *base = As<TAbsBaseElement>(e);
    return base && KindIs(base->Owner, {kind});
}

} // namespace

bool IsArrayTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktArrayDyn, ktArrayStat});
}
bool IsDynArrayTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktArrayDyn});
}
bool IsStaticArrayTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktArrayStat});
}
bool IsClassOrObjectTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktClass, ktOldObject});
}
bool IsClassRefTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktClassRef});
}
bool IsLongStringTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktAnsiString, ktUnicodeString});
}
bool IsOldObjectTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktOldObject});
}
bool IsPointerTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktPAnsiChar, ktPointer, ktPWideChar});
}
bool IsVariantTyped(const TAbsElement *e) noexcept {
    return KindIs(e, {ktVariant});
}

bool IsClassRefVariable(const TAbsElement *e) noexcept {
    return VariableKindIs(e, {ktClassRef});
}
bool IsIntegerVariable(const TAbsElement *e) noexcept {
    return VariableKindIs(e, {ktInt8, ktInt16, ktInt32, ktInt64, ktUInt8, ktUInt16, ktUInt32, ktUInt64});
}
bool IsPointerVariable(const TAbsElement *e) noexcept {
    return VariableKindIs(e, {ktPAnsiChar, ktPointer, ktPWideChar});
}
bool IsProcTypeVariable(const TAbsElement *e) noexcept {
    return VariableKindIs(e, {ktProceduralType});
}

bool IsClassType(const TAbsElement *e) noexcept {
    return TypeKindIs(e, {ktClass});
}
bool IsEnumType(const TAbsElement *e) noexcept {
    return TypeKindIs(e, {ktEnum});
}
bool IsClassOrObjectType(const TAbsElement *e) noexcept {
    return TypeKindIs(e, {ktClass, ktOldObject});
}
bool IsInterfaceType(const TAbsElement *e) noexcept {
    return TypeKindIs(e, {ktInterface, ktDispInterface});
}

bool HasOwner(const TAbsElement *e) noexcept {
    const auto *base = As<TAbsBaseElement>(e);
    return base && base->Owner;
}
bool IsMemberOfClass(const TAbsElement *e) noexcept {
    return OwnerKindIs(e, ktClass);
}
bool IsMemberOfDispInterface(const TAbsElement *e) noexcept {
    return OwnerKindIs(e, ktDispInterface);
}
bool IsMemberOfInterface(const TAbsElement *e) noexcept {
    return OwnerKindIs(e, ktInterface);
}
bool IsMemberOfRecord(const TAbsElement *e) noexcept {
    return OwnerKindIs(e, ktRecord);
}
bool IsClassField(const TAbsElement *e) noexcept {
    return IsExactly<TPascalField>(e) && IsMemberOfClass(e);
}
bool IsNestedFieldInstance(const TAbsElement *e) noexcept {
    if (!IsExactly<TPascalFieldInstance>(e)) return false;
    const TAbsBaseElement *owner = static_cast<const TAbsBaseElement *>(e)->Owner;
    return !owner || owner->Owner;
}
bool IsGeneric(const TAbsElement *e) noexcept {
    const auto *base = As<TAbsBaseElement>(e);
    return base && base->GenericParams;
}
bool IsGenericInstanceElement(const TAbsElement *e) noexcept {
    const auto *base = As<TAbsBaseElement>(e);
    return base && base->GenericArgs;
}
bool IsFormRefElement(const TAbsElement *e) noexcept {
    return IsA<TAbsBaseElement>(e) && e->IsFormRef();
}
bool ImplementsInterfaceProperty(const TAbsElement *e) noexcept {
    return IsExactly<TPascalProperty>(e) && static_cast<const TPascalProperty *>(e)->ImplInterfaceProperty;
}
bool IsOutParameter(const TAbsElement *e) noexcept {
    return IsExactly<TPascalParameter>(e) &&
           static_cast<const TPascalParameter *>(e)->GetParamKind() == Ord(TElementFlag::OutParam);
}

} // namespace tav

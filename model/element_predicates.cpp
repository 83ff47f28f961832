#include "model/element_predicates.h"

#include "foundation/text.h"

namespace tav {

bool IsClassKind(const TAbsElement *e) noexcept {
    return GetTypeKind(e) == ktClass && IsA<TAbsTypedElement>(e);
}
bool IsRecordTyped(const TAbsElement *e) noexcept {
    return GetTypeKind(e) == ktRecord && IsA<TAbsTypedElement>(e);
}
bool IsInterfaceTyped(const TAbsElement *e) noexcept {
    return GetTypeKind(e) == ktInterface && IsA<TAbsTypedElement>(e);
}

bool IsStructuredKind(std::uint8_t kind) noexcept {
    switch (kind) {
    case ktClass:
    case ktClassRef:
    case ktRecord:
    case ktOldObject:
    case ktInterface:
    case ktDispInterface:
        return true;
    default:
        return false;
    }
}

bool IsStructuredTyped(const TAbsElement *e) noexcept {
    return IsA<TAbsTypedElement>(e) && IsStructuredKind(GetTypeKind(e));
}

bool IsObjectVariable(const TAbsElement *e) noexcept {
    const std::uint8_t kind = GetTypeKind(e);
    return IsA<TAbsPascalVariable>(e) && (kind == ktClass || kind == ktOldObject);
}

bool IsFunction(const TAbsElement *e) noexcept {
    return IsExactly<TPascalFunction>(e) || IsExactly<TPascalStrucFunction>(e) ||
           IsExactly<TPascalOperator>(e);
}

bool IsStructMethod(const TAbsElement *e) noexcept {
    return IsExactly<TPascalStrucProcedure>(e) || IsExactly<TPascalStrucFunction>(e) ||
           IsExactly<TPascalConstructor>(e) || IsExactly<TPascalDestructor>(e) ||
           IsExactly<TPascalOperator>(e);
}

bool IsStructMember(const TAbsElement *e) noexcept {
    return IsExactly<TPascalField>(e) || IsExactly<TPascalFieldInstance>(e) ||
           IsExactly<TPascalProperty>(e) || IsStructMethod(e);
}

bool IsMemberOrInstance(const TAbsElement *e) noexcept {
    return IsExactly<TPascalField>(e) || IsExactly<TPascalFieldInstance>(e) ||
           IsExactly<TPascalProperty>(e) || IsExactly<TPascalPropertyInstance>(e) || IsStructMethod(e);
}

bool IsClassLevelMember(const TAbsElement *e) noexcept {
    if (!e) return false;
    if (e->HasFlag(TElementFlag::ClassMethod) || e->HasFlag(TElementFlag::ClassVar) ||
        e->HasFlag(TElementFlag::ClassProperty))
        return true;
    if (IsExactly<TPascalOperator>(e)) return true;
    if (IsExactly<TPascalConstant>(e)) return e->HasFlag(TElementFlag::NestedConstant);
    return IsExactly<TPascalType>(e) && GetTypeKind(e) == ktClass;
}

bool HasManagedRecordType(const TAbsElement *e) noexcept {
    // A variable's type is a type, so this ends after one step for sound input.
    for (int depth = 0; e && depth < MaxChainLength; ++depth) {
        if (IsExactly<TPascalType>(e)) return e->HasFlag(TElementFlag::AllFieldsManaged);
        if (!IsExactly<TPascalVariable>(e) && !IsExactly<TPascalField>(e) &&
            !IsExactly<TPascalFieldInstance>(e))
            return false;
        e = static_cast<const TAbsBaseElement *>(e)->PasType;
    }
    return false;
}

bool IsAccessibleFrom(const TAbsElement *m, const TAbsElement *accessor) noexcept {
    const auto *member = As<TAbsBaseElement>(m);
    if (!member) return false;
    switch (GetTypeKind(member->Owner)) {
    case ktDispInterface:
    case ktInterface:
    case ktOldObject:
    case ktRecord:
        return true;
    default:
        break;
    }
    if (m->HasFlag(TElementFlag::Public) || m->HasFlag(TElementFlag::Published) ||
        m->HasFlag(TElementFlag::PublicPublished) || m->HasFlag(TElementFlag::Automated))
        return true;
    const auto *owner = As<TPascalType>(member->Owner);
    const bool sameModule = accessor && m->GetModIdx() == accessor->GetModIdx();
    if (m->HasFlag(TElementFlag::Protected) && (IsMemberOfDescendantOrHelper(owner, accessor) || sameModule))
        return true;
    if (m->HasFlag(TElementFlag::Private) &&
        ((owner && owner->IsMemberOfSelfOrHelper(accessor)) || sameModule))
        return true;
    if (m->HasFlag(TElementFlag::StrictProtected) && IsMemberOfDescendantOrHelper(owner, accessor))
        return true;
    if (m->HasFlag(TElementFlag::StrictPrivate) && owner && owner->IsMemberOfSelfOrHelper(accessor))
        return true;
    return m->HasFlag(TElementFlag::NestedConstant);
}

bool NameIs(const TAbsElement *e, std::string_view text) {
    if (!e) return false;
    std::string_view stored;
    if (NameTextInPlace(e, stored)) return SameTextAscii(stored, text);
    return SameTextAscii(e->GetName(), text);
}

} // namespace tav

// Class, type-kind, owner, directive and flag tests of elements. Every test takes any element (also nil)
// and answers false outside the classes it names; "exactly" means the class itself, not a descendant.
// The kind of an element is the PasTypeKind of a typed element.
#pragma once

#include <cstdint>

#include "model/element_classes.h"

namespace tav {

// ---- Classes (descendants count for the abstract bases only).
inline bool IsBaseElement(const TAbsElement *e) noexcept {
    return IsA<TAbsBaseElement>(e);
}
inline bool IsTypedElement(const TAbsElement *e) noexcept {
    return IsA<TAbsTypedElement>(e);
}
inline bool IsPascalVariable(const TAbsElement *e) noexcept {
    return IsA<TAbsPascalVariable>(e);
}
inline bool IsSubprog(const TAbsElement *e) noexcept {
    return IsA<TAbsSubprog>(e);
}
inline bool IsType(const TAbsElement *e) noexcept {
    return IsExactly<TPascalType>(e);
}
inline bool IsModule(const TAbsElement *e) noexcept {
    return IsExactly<TModule>(e);
}
inline bool IsModuleBlock(const TAbsElement *e) noexcept {
    return IsExactly<TModuleBlock>(e);
}
inline bool IsVariable(const TAbsElement *e) noexcept {
    return IsExactly<TPascalVariable>(e);
}
inline bool IsParameter(const TAbsElement *e) noexcept {
    return IsExactly<TPascalParameter>(e);
}
inline bool IsConstant(const TAbsElement *e) noexcept {
    return IsExactly<TPascalConstant>(e);
}
inline bool IsField(const TAbsElement *e) noexcept {
    return IsExactly<TPascalField>(e);
}
inline bool IsFieldInstance(const TAbsElement *e) noexcept {
    return IsExactly<TPascalFieldInstance>(e);
}
inline bool IsProperty(const TAbsElement *e) noexcept {
    return IsExactly<TPascalProperty>(e);
}
inline bool IsPropertyInstance(const TAbsElement *e) noexcept {
    return IsExactly<TPascalPropertyInstance>(e);
}
inline bool IsProcedure(const TAbsElement *e) noexcept {
    return IsExactly<TPascalProcedure>(e);
}
inline bool IsPlainFunction(const TAbsElement *e) noexcept {
    return IsExactly<TPascalFunction>(e);
}
inline bool IsStrucProcedure(const TAbsElement *e) noexcept {
    return IsExactly<TPascalStrucProcedure>(e);
}
inline bool IsStrucFunction(const TAbsElement *e) noexcept {
    return IsExactly<TPascalStrucFunction>(e);
}
inline bool IsOperator(const TAbsElement *e) noexcept {
    return IsExactly<TPascalOperator>(e);
}
inline bool IsConstructor(const TAbsElement *e) noexcept {
    return IsExactly<TPascalConstructor>(e);
}
inline bool IsDestructor(const TAbsElement *e) noexcept {
    return IsExactly<TPascalDestructor>(e);
}
inline bool IsJumpLabel(const TAbsElement *e) noexcept {
    return IsExactly<TJumpLabel>(e);
}

// ---- Type kinds.
bool IsArrayTyped(const TAbsElement *e) noexcept;       // ktArrayDyn or ktArrayStat
bool IsDynArrayTyped(const TAbsElement *e) noexcept;    // ktArrayDyn
bool IsStaticArrayTyped(const TAbsElement *e) noexcept; // ktArrayStat
bool IsClassOrObjectTyped(const TAbsElement *e) noexcept;
bool IsClassRefTyped(const TAbsElement *e) noexcept;
bool IsLongStringTyped(const TAbsElement *e) noexcept; // ktAnsiString or ktUnicodeString
bool IsOldObjectTyped(const TAbsElement *e) noexcept;
bool IsPointerTyped(const TAbsElement *e) noexcept; // ktPAnsiChar, ktPointer or ktPWideChar
bool IsVariantTyped(const TAbsElement *e) noexcept;
// Variable-like elements (TAbsPascalVariable or a descendant) of a kind (IsObjectVariable: class or
// old-style object).
bool IsClassRefVariable(const TAbsElement *e) noexcept;
bool IsIntegerVariable(const TAbsElement *e) noexcept; // ktInt8..ktInt64, ktUInt8..ktUInt64
bool IsPointerVariable(const TAbsElement *e) noexcept;
bool IsProcTypeVariable(const TAbsElement *e) noexcept;
// Exactly a type of a kind.
bool IsClassType(const TAbsElement *e) noexcept;         // ktClass
bool IsEnumType(const TAbsElement *e) noexcept;          // ktEnum
bool IsClassOrObjectType(const TAbsElement *e) noexcept; // ktClass or ktOldObject
bool IsInterfaceType(const TAbsElement *e) noexcept;     // ktInterface or ktDispInterface

// ---- Owners.
bool HasOwner(const TAbsElement *e) noexcept;
// The Owner is a typed element of the kind.
bool IsMemberOfClass(const TAbsElement *e) noexcept;
bool IsMemberOfDispInterface(const TAbsElement *e) noexcept;
bool IsMemberOfInterface(const TAbsElement *e) noexcept;
bool IsMemberOfRecord(const TAbsElement *e) noexcept;
// Exactly a field owned by a class.
bool IsClassField(const TAbsElement *e) noexcept;
// Exactly a field instance without owner or whose owner has an owner itself.
bool IsNestedFieldInstance(const TAbsElement *e) noexcept;
// The generic-parameter (argument) list exists, whatever its length.
bool IsGeneric(const TAbsElement *e) noexcept;
bool IsGenericInstanceElement(const TAbsElement *e) noexcept;
bool IsFormRefElement(const TAbsElement *e) noexcept; // a base element with the FormRef flag
bool ImplementsInterfaceProperty(const TAbsElement *e) noexcept;
// A routine whose body is short.
inline bool HasShortBody(const TAbsElement *e) noexcept {
    return IsA<TAbsSubprog>(e) && static_cast<const TAbsSubprog *>(e)->IsBodyShort();
}
bool IsOutParameter(const TAbsElement *e) noexcept;
inline TAbsElement *AsElement(TAbsElement *e) noexcept {
    return e;
}

// ---- Directives.
inline bool HasDirectiveOf(const TAbsElement *e, TDirective d) noexcept {
    return e && HasDirective(e->Directives, d);
}
inline bool IsAbsolute(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::Absolute);
}
inline bool IsAbstract(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::Abstract);
}
inline bool IsAsmCode(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::AsmCode);
}
inline bool IsAsmMacro(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::AsmMacro);
}
inline bool IsAssembler(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::Assembler);
}
inline bool HasAutomatedDirective(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::Automated);
}
inline bool IsExternal(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::External);
}
inline bool IsMessageHandler(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::Message);
}
inline bool IsOverload(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::Overload);
}
inline bool HasOverrideDirective(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::Override);
}
inline bool IsVirtualOrDynamic(const TAbsElement *e) noexcept {
    return HasDirectiveOf(e, TDirective::Virtual) || HasDirectiveOf(e, TDirective::Dynamic);
}

// ---- Flags.
inline bool HasFlagOf(const TAbsElement *e, TElementFlag f) noexcept {
    return e && e->HasFlag(f);
}
inline bool IsAbstractClass(const TAbsElement *e) noexcept {
    return HasFlagOf(e, TElementFlag::AbstractClass);
}
inline bool IsClassVar(const TAbsElement *e) noexcept {
    return HasFlagOf(e, TElementFlag::ClassVar);
}
inline bool IsClassProperty(const TAbsElement *e) noexcept {
    return HasFlagOf(e, TElementFlag::ClassProperty);
}
inline bool IsClassMethod(const TAbsElement *e) noexcept {
    return HasFlagOf(e, TElementFlag::ClassMethod);
}
inline bool IsInterfacedScope(const TAbsElement *e) noexcept {
    return HasFlagOf(e, TElementFlag::Interfaced_Scope);
}
inline bool IsProtected(const TAbsElement *e) noexcept {
    return HasFlagOf(e, TElementFlag::Protected);
}
inline bool IsPublicOrPublished(const TAbsElement *e) noexcept {
    return HasFlagOf(e, TElementFlag::Public) || HasFlagOf(e, TElementFlag::Published) ||
           HasFlagOf(e, TElementFlag::PublicPublished);
}

} // namespace tav

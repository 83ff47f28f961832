// Tests of elements by class, type kind and owner, and the member-visibility test. Every test takes any
// element (also nil) and answers false outside the classes it names.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/element_classes.h"

namespace tav {

// ---- Kinds.
bool IsClassKind(const TAbsElement *e) noexcept;      // ktClass
bool IsRecordTyped(const TAbsElement *e) noexcept;    // ktRecord
bool IsInterfaceTyped(const TAbsElement *e) noexcept; // ktInterface
// ktClass, ktClassRef, ktRecord, ktOldObject, ktInterface or ktDispInterface.
bool IsStructuredKind(std::uint8_t kind) noexcept;
bool IsStructuredTyped(const TAbsElement *e) noexcept;
// A variable-like element of kind ktClass or ktOldObject.
bool IsObjectVariable(const TAbsElement *e) noexcept;

// ---- Classes and owners.
// Exactly a function with a result: TPascalFunction, TPascalStrucFunction or TPascalOperator.
bool IsFunction(const TAbsElement *e) noexcept;
bool IsStructMethod(const TAbsElement *e) noexcept;
bool IsStructMember(const TAbsElement *e) noexcept;
bool IsMemberOrInstance(const TAbsElement *e) noexcept;
// The members a type keeps in its class-level list.
bool IsClassLevelMember(const TAbsElement *e) noexcept;

// ---- Managed values.
bool HasManagedRecordType(const TAbsElement *e) noexcept;

// Whether the member `m` may be used from the element `accessor` (by its visibility).
bool IsAccessibleFrom(const TAbsElement *m, const TAbsElement *accessor) noexcept;

// ---- Names.
// The element's name (GetName) equals `text` without regard to ASCII case; false for nil. Most names are
// compared where they are stored, without building them.
bool NameIs(const TAbsElement *e, std::string_view text);

} // namespace tav

// Families of type kinds, their sizes per compiler target, assignment compatibility, integer ranges and
// the display names the data file and the site show.
#pragma once

#include <cstdint>
#include <string>

#include "model/element_enums.h"

namespace tav {

// Families of bare kinds.
bool IsCharKind(std::uint8_t kind) noexcept;    // ktAnsiChar, ktWideChar
bool IsFloatKind(std::uint8_t kind) noexcept;   // ktComp .. ktSingle, the eight float kinds
bool IsIntegerKind(std::uint8_t kind) noexcept; // the eight signed and unsigned integer kinds
bool Is8BitIntegerKind(std::uint8_t kind) noexcept;
bool Is16BitIntegerKind(std::uint8_t kind) noexcept;
bool Is32BitIntegerKind(std::uint8_t kind) noexcept;
bool Is64BitIntegerKind(std::uint8_t kind) noexcept;
bool IsPointerKind(std::uint8_t kind) noexcept; // ktPAnsiChar, ktPointer, ktProceduralType, ktPWideChar
bool IsStringKind(std::uint8_t kind) noexcept;  // ktAnsiString, ktShortString, ktUnicodeString, ktWideString

// The text shown for a type kind; "<Untyped>" for 50 to 255.
std::string TypeKindDisplayName(std::uint8_t kind);

// Pointer size of a compiler target: 8 for the 64-bit targets, 4 otherwise.
int PointerSizeForTarget(std::uint8_t targetCode) noexcept;
// Size of Extended on a target: 10, 8, 16, or 0 where the target has no fixed size.
int ExtendedSizeForTarget(std::uint8_t targetCode) noexcept;
// Size in bytes of a value of a simple kind on a target; -1 when the kind has no fixed size.
int TypeKindSize(std::uint8_t kind, std::uint8_t targetCode) noexcept;

// Whether a value of kind `source` may be assigned to a variable of kind `target`.
bool KindsAssignmentCompatible(std::uint8_t target, std::uint8_t source) noexcept;

// Whether an integer kind holds `value` by the range table of integer literals (ktUInt64 is not
// counted for 2^32 and above). Any kind that is not an integer kind gives false.
bool ValueFitsKind(std::int64_t value, std::uint8_t kind) noexcept;

// Whether an integer literal lies outside the range of an integer kind; false for ktInt64 and for
// every kind that is not an integer kind.
bool IntegerOutOfRange(std::int64_t value, std::uint8_t kind) noexcept;

// ---- Tests of an element's type kind (0 for an element that is not typed).
class TAbsElement;
bool IsCharType(const TAbsElement *e) noexcept;
bool IsFloatType(const TAbsElement *e) noexcept;
bool IsIntegerType(const TAbsElement *e) noexcept;
bool Is8BitIntegerType(const TAbsElement *e) noexcept;
bool Is16BitIntegerType(const TAbsElement *e) noexcept;
bool Is32BitIntegerType(const TAbsElement *e) noexcept;
bool Is64BitIntegerType(const TAbsElement *e) noexcept;
bool IsPointerType(const TAbsElement *e) noexcept;
bool IsStringType(const TAbsElement *e) noexcept;
// Both are set and their bottom types are the same element.
bool SameBottomType(const TAbsElement *a, const TAbsElement *b);

} // namespace tav

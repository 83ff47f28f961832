// The compiler's simple types per target (Boolean, Integer, the strings, the character pointers, ...):
// nineteen variants of one base list, run through the builder at the start of every rebuild, and the
// smallest integer kind of an integer literal.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "predefined/predefined_builder.h"

namespace tav {

struct TSimpleTypeEntry {
    TSimpleType Type;
    std::uint8_t Kind;
    bool HasBase;     // the base type is the target's simple type BaseType (nil when it has none)
    TSimpleType Base; // only with HasBase
    std::uint8_t BaseKind;
};

// The list letter ('A' to 'S') of a target code; raises ETableDataError outside 0 to 127.
char SimpleTypeListOf(int targetCode);
// The entries of a target's list, in the order they are added.
std::vector<TSimpleTypeEntry> SimpleTypeListForTarget(int targetCode);

// Every well-known type pointer, the simple types by kind and Self to nil.
void ResetPredefinedPointers();
// Clears the type pointers, adds the target's simple types (keeping each in its pointer), then the
// constants False and True.
void AddPredefinedTypesForTarget();

// The kind of the smallest integer type that holds the value of an integer literal's text; ktUInt64 for
// a text that is no number of the signed 64-bit range.
std::uint8_t SmallestIntegerKind(std::string_view text);

} // namespace tav

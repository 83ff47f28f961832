// The conditional symbols that the compiler of each target predefines (VER150, MSWINDOWS, CPUX64 ...),
// and the target facts that conditional expressions test: the compiler version number and pointer size.
#pragma once

#include "foundation/string_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Defined for every target.
inline constexpr std::string_view OwnConditionalSymbol = "_VELKORA_";

// The compiler version of a target code (7 for 0, 18.5 for 13, 37 for 118 to 127); -1 outside 0..127.
double TargetVersionNumber(int targetCode);

// Whether the target compiles for a 64-bit platform (Win64, 64-bit mobile and desktop targets, Linux64).
bool Is64BitTarget(int targetCode);

// The symbols of a target: "_VELKORA_" first, then the version symbol(s) and the platform symbols.
// A code outside 0..127 gives "_VELKORA_" alone.
std::vector<std::string> PredefinedConditionals(int targetCode);

// Adds the symbols of the target to a list; a sorted list that ignores duplicates keeps each once.
void AddPredefinedConditionals(TStringList &strings, int targetCode);
// The same for the target of the current build (none: "_VELKORA_" and the symbols of target 0).
void AddPredefinedConditionals(TStringList &strings);

// True for target 0 when none of "MSDOS", "WINDOWS" and "DPMI" is among the symbols: the compiler then
// defines "MSDOS" itself.
bool IsDefaultPlatformMissing(const TStringList &symbols, int targetCode);
bool IsDefaultPlatformMissing(const TStringList &symbols);

// The target code of the current build; 0 without one.
int CurrentTargetCode() noexcept;

} // namespace tav

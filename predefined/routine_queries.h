// Questions the parser asks about the compiler's own routines: Inc and Dec, text input and output,
// inquiry routines, how an intrinsic routine uses each argument, and whether an argument is created or
// freed by the call. Every answer compares identities with the current well-known routine pointers.
#pragma once

#include <cstdint>

#include "model/locations.h"

namespace tav {

class TAbsElement;
class TPascalParameter;

// Empties every routine pointer and runs the target's intrinsic-routine table (127 runs that of 119).
void AddIntrinsicRoutinesForTarget();

bool IsPredefinedDec(const TAbsElement *e) noexcept;
bool IsPredefinedInc(const TAbsElement *e) noexcept;
bool IsTextIoRoutine(const TAbsElement *e) noexcept;
bool IsInquiryRoutine(const TAbsElement *e);

// Bits of the argument-usage mask.
inline constexpr std::uint16_t ArgWritten = 0x0040;
inline constexpr std::uint16_t ArgOnlyWritten = 0x0080;
inline constexpr std::uint16_t ArgRead = 0x0400;
inline constexpr std::uint16_t ArgReadInPlace = 0x0800;

// Whether argument `argIndex` (0-based) of a call of `routine` is used as `mask` says.
bool GetIntrinsicArgUsage(const TAbsElement *routine, int argIndex, std::uint16_t &mask) noexcept;

// Adds Created or Freed to the kinds of an argument passed to `param` (New, GetMem, Dispose, FreeMem,
// FreeAndNil of a SysUtils unit). The rebuild installs it as the model's MarkCreatedFreedArgument.
void MarkPredefinedCreatedFreed(const TPascalParameter *param, TRefKinds &kinds);

} // namespace tav

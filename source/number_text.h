// Strict readers for the number texts of Pascal source: decimal and "$" hexadecimal integers and reals
// written with "." as decimal separator. Nothing else is accepted: no "inf", "nan", "0x", blanks or
// locale separators.
#pragma once

#include <cstdint>
#include <string_view>

namespace tav {

// An optional sign, then decimal digits, or "$" and at most 16 hexadecimal digits (read as the 64 bits
// of the value, so "$FFFFFFFFFFFFFFFF" is -1). False when the text is anything else or out of range.
bool TryTextToInt64(std::string_view text, int64_t &value);

// An optional sign, digits with an optional "." and fraction (at least one digit on either side of the
// point), and an optional exponent "e" or "E", optional sign, digits. False for anything else and for a
// value that is not finite.
bool TryTextToFloat(std::string_view text, double &value);

} // namespace tav

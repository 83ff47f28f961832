// Token kinds shared by the tokenizers, the statement buffer and the parsers, and the codes of reserved
// words and directives that symbol tokens carry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tav {

enum class TToken : std::uint8_t {
    toNone = 0,
    toWhitespace = 1,
    toEndOfFile = 2,
    toSymbol = 3,
    toAnsiString = 4,
    toUnicodeString = 5,
    toInteger = 6,
    toFloat = 7,
    toComment = 8,
    toColon = 9,
    toEquals = 10,
    toLeftPar = 11,
    toRightPar = 12,
    toLeftBrack = 13,
    toRightBrack = 14,
    toAssignment = 15,
    toCaret = 16,
    toSemicolon = 17,
    toDoubleDot = 18,
    toComma = 19,
    toSlashComment = 20,
    toBackslash = 21,
    toDot = 22,
    toDiv = 23,
    toMultiply = 24,
    toPlus = 25,
    toMinus = 26,
    toLeftChevron = 27,
    toRightChevron = 28,
    toAt = 29,
};

namespace detail {
inline constexpr std::array<std::string_view, 30> KindTexts = {
    "toNone", "toWhitespace", "<EOF>", "toSymbol", "toAnsiString", "toUnicodeString", "toInteger", "toFloat",
    "toComment", ":", "=", "(", ")", "[", "]", ":=", "^", ";", "..", ",", "//", "\\", ".", "/", "*", "+", "-",
    "<", ">", "@"};
} // namespace detail

// The text of a token kind in syntax-error reports ("<EOF>", ":=", "toSymbol"); empty for other values.
// The tokenizers give these very views as the texts of punctuation tokens.
inline std::string_view TTokenKindText(TToken kind) noexcept {
    const auto index = static_cast<std::size_t>(kind);
    return index < detail::KindTexts.size() ? detail::KindTexts[index] : std::string_view();
}

// =, /, *, +, -, < and >.
bool IsOperatorOrEqualsKind(TToken kind) noexcept;

// 0 for a plain identifier, else the code of a reserved word or directive (see keywords.h).
using TKeywordCode = std::uint8_t;

} // namespace tav

#include "parser/tokens.h"

#include <array>

namespace tav {

namespace {

constexpr std::array<std::string_view, 30> KindTexts = {"toNone",
                                                        "toWhitespace",
                                                        "<EOF>",
                                                        "toSymbol",
                                                        "toAnsiString",
                                                        "toUnicodeString",
                                                        "toInteger",
                                                        "toFloat",
                                                        "toComment",
                                                        ":",
                                                        "=",
                                                        "(",
                                                        ")",
                                                        "[",
                                                        "]",
                                                        ":=",
                                                        "^",
                                                        ";",
                                                        "..",
                                                        ",",
                                                        "//",
                                                        "\\",
                                                        ".",
                                                        "/",
                                                        "*",
                                                        "+",
                                                        "-",
                                                        "<",
                                                        ">",
                                                        "@"};

} // namespace

std::string_view TTokenKindText(TToken kind) noexcept {
    auto index = static_cast<std::size_t>(kind);
    return index < KindTexts.size() ? KindTexts[index] : std::string_view();
}

bool IsOperatorOrEqualsKind(TToken kind) noexcept {
    switch (kind) {
    case TToken::toEquals:
    case TToken::toDiv:
    case TToken::toMultiply:
    case TToken::toPlus:
    case TToken::toMinus:
    case TToken::toLeftChevron:
    case TToken::toRightChevron:
        return true;
    default:
        return false;
    }
}

} // namespace tav

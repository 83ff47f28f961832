#include "parser/tokens.h"

#include <array>

namespace tav {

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

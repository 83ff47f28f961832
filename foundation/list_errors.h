// The index error text shared by the checked lists (string list, object list, object queue).
#pragma once

#include <string>

namespace tav {

// "List index out of bounds (5). Valid range is 0..2" or "... (0). The list is empty".
inline std::string ListIndexErrorText(long long index, long long count) {
    std::string text = "List index out of bounds (" + std::to_string(index) + ").";
    if (count <= 0) return text + " The list is empty";
    return text + " Valid range is 0.." + std::to_string(count - 1);
}

} // namespace tav

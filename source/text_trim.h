// Trimming as the source modules need it: blanks and control characters at both ends.
#pragma once

#include <string_view>

namespace tav {

inline std::string_view TrimBlanks(std::string_view s) noexcept {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace tav

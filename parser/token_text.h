// Lower-casing of token texts for the identifier table, eight bytes at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/text.h"

namespace tav {

// Lower-cases eight bytes at once: a byte gets bit 5 when it is below 0x80, at least 'A' and at most 'Z'.
// The sums of the low seven bits carry into no neighbour.
inline void LowerEightAscii(const char *from, char *to) noexcept {
    constexpr std::uint64_t High = 0x8080808080808080ull;
    std::uint64_t w;
    std::memcpy(&w, from, sizeof w);
    const std::uint64_t low = w & ~High;
    const std::uint64_t atLeastA = low + 0x3F3F3F3F3F3F3F3Full; // 'A' + 0x3F = 0x80
    const std::uint64_t aboveZ = low + 0x2525252525252525ull;   // 'Z' + 0x26 = 0x80
    w |= (atLeastA & ~aboveZ & ~w & High) >> 2;
    std::memcpy(to, &w, sizeof w);
}

// The ASCII lower case of a token text (other bytes as they are), written into `scratch`, which only
// grows; the result is valid until the next call with the same scratch.
inline std::string_view LowerTokenText(std::string_view text, std::string &scratch) {
    const std::size_t n = text.size();
    if (scratch.size() < n) scratch.resize(std::max<std::size_t>(n, 64));
    char *const to = scratch.data();
    const char *const from = text.data();
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = AsciiLower(from[i]);
    } else {
        for (std::size_t i = 0; i + 8 <= n; i += 8)
            LowerEightAscii(from + i, to + i);
        LowerEightAscii(from + n - 8, to + n - 8); // the rest, overlapping what is done
    }
    return {to, n};
}

} // namespace tav

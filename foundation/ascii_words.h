// Eight bytes of text at a time: loads that never read past the text, ASCII case changes of a whole word
// and the case-blind and exact comparisons built on them. Byte i of a text sits in byte lane i of a word
// (bits 8 * i to 8 * i + 7).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tav {

static_assert(std::endian::native == std::endian::little, "the word loads assume little-endian lanes");

inline std::uint64_t LoadWord(const char *p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The N (0 to 7) bytes at p in the low lanes, zero above; reads only those N bytes.
inline std::uint64_t LoadShortWord(const char *p, std::size_t n) noexcept {
    if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4); // overlaps lo by 8 - n bytes, which hold the same values
        return lo | (std::uint64_t(hi) << (8 * (n - 4)));
    }
    if (n >= 2) {
        std::uint16_t lo, hi;
        std::memcpy(&lo, p, 2);
        std::memcpy(&hi, p + n - 2, 2);
        return lo | (std::uint64_t(hi) << (8 * (n - 2)));
    }
    return n ? static_cast<unsigned char>(*p) : 0;
}

// Bit 7 set in each byte lane of W whose byte lies in [Lo, Hi] (both below 0x80), all other bits clear.
// The sums of the low seven bits carry into no neighbour lane.
template <char Lo, char Hi> inline constexpr std::uint64_t LanesInRange(std::uint64_t w) noexcept {
    static_assert(0 < Lo && Lo <= Hi);
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t High = Ones * 0x80;
    const std::uint64_t t = w & ~High;
    const std::uint64_t atLeastLo = t + Ones * (0x80 - Lo); // lane bit 7 set when t >= Lo
    const std::uint64_t aboveHi = t + Ones * (0x7F - Hi);   // lane bit 7 set when t > Hi
    return atLeastLo & ~aboveHi & ~w & High;                // and not a byte of 128 and above
}

// Every byte a-z of W becomes A-Z; all other bytes (including those of 128 and above) stay.
inline constexpr std::uint64_t AsciiUpperWord(std::uint64_t w) noexcept {
    return w ^ (LanesInRange<'a', 'z'>(w) >> 2); // bit 7 -> bit 5: clears the case bit
}

// Every byte A-Z of W becomes a-z; all other bytes stay.
inline constexpr std::uint64_t AsciiLowerWord(std::uint64_t w) noexcept {
    return w | (LanesInRange<'A', 'Z'>(w) >> 2); // bit 7 -> bit 5: sets the case bit
}

// Equality of two texts of the same length N, compared a word at a time; Fold: ignoring ASCII case.
template <bool Fold> inline bool SameWords(const char *a, const char *b, std::size_t n) noexcept {
    auto same = [](std::uint64_t x, std::uint64_t y) {
        if constexpr (Fold)
            return x == y || AsciiUpperWord(x) == AsciiUpperWord(y);
        else
            return x == y;
    };
    if (n < 8) return same(LoadShortWord(a, n), LoadShortWord(b, n));
    const std::size_t last = n - 8;
    for (std::size_t i = 0; i < last; i += 8)
        if (!same(LoadWord(a + i), LoadWord(b + i))) return false;
    return same(LoadWord(a + last), LoadWord(b + last)); // may overlap the previous word
}

} // namespace tav

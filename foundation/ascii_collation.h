// The order of printable ASCII in the root collation CompareTextLocale uses, as a table of ranks, so that
// texts of those characters alone are compared without the collator.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tav {

// The printable ASCII characters in the order of the root collation at secondary strength, from the
// space up; a letter's two cases share one rank. In that collation every one of them has one primary
// weight of its own (no contractions, no expansions, nothing ignorable) and the same secondary weight, so
// two texts of printable ASCII alone compare as the sequences of their ranks do, without the collator.
inline constexpr std::string_view AsciiCollationOrder = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789";

// Rank + 1 of each byte; 0 for the bytes that go to the collator.
inline constexpr std::array<std::uint8_t, 256> AsciiCollationRanks = [] {
    std::array<std::uint8_t, 256> ranks{};
    std::uint8_t rank = 0;
    for (char c : AsciiCollationOrder)
        ranks[static_cast<unsigned char>(c)] = ++rank;
    for (char c = 'a'; c <= 'z'; ++c)
        ranks[static_cast<unsigned char>(c)] = ranks[static_cast<unsigned char>(c - 'a' + 'A')] = ++rank;
    return ranks;
}();

inline bool IsCollatedAsAscii(std::string_view s) noexcept {
    for (char c : s)
        if (AsciiCollationRanks[static_cast<unsigned char>(c)] == 0) return false;
    return true;
}

// The order of a text and a key, both of printable ASCII, by their ranks; false when the text holds
// another byte. The caller has checked the key with IsCollatedAsAscii.
inline bool CompareAsciiRanksToKey(std::string_view a, std::string_view key, int &result) noexcept {
    const std::size_t n = a.size() < key.size() ? a.size() : key.size();
    std::size_t i = 0;
    result = 0;
    for (; i < n; ++i) {
        const std::uint8_t ra = AsciiCollationRanks[static_cast<unsigned char>(a[i])];
        if (ra == 0) return false;
        const std::uint8_t rb = AsciiCollationRanks[static_cast<unsigned char>(key[i])];
        if (ra != rb) {
            result = ra < rb ? -1 : 1;
            break;
        }
    }
    if (!IsCollatedAsAscii(a.substr(i))) return false;
    if (result == 0 && a.size() != key.size()) result = a.size() < key.size() ? -1 : 1;
    return true;
}

// The order of two texts of printable ASCII by their ranks; false when either holds another byte.
inline bool CompareAsciiRanks(std::string_view a, std::string_view b, int &result) noexcept {
    return IsCollatedAsAscii(b) && CompareAsciiRanksToKey(a, b, result);
}

} // namespace tav

// Small routines without a common theme: time texts, a bit setter, a shuffle, a minimum search and an
// elapsed-time measurer.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace tav {

inline const char *BoolToYesNo(bool b) noexcept {
    return b ? "Yes" : "No";
}

// "hh:mm:ss", each part at least two digits; hours may have more. Negative input counts as 0.
std::string SecondsToHMS(int secs);
// "1 hours 1 minutes 1 seconds": the non-zero parts, always plural; "0 seconds" when all are zero.
std::string SecondsToText(int secs);

// The number with `decimals` decimals and "." as the decimal point, whatever the locale.
std::string FormatFixed(double value, int decimals);

// Value with bit `bit` set. A bit outside 0..63 raises an error instead of wrapping round.
std::uint64_t SetBit(std::uint64_t value, int bit);

inline constexpr std::uint32_t Div100(std::uint32_t x) noexcept {
    return x / 100;
}

// The process-wide pseudo-random generator: seeded from the clock at start-up; tests fix the seed.
void SetRandomSeed(std::uint64_t seed);
// A number in 0 .. n-1 (0 when n <= 1).
std::size_t RandomIndex(std::size_t n);

namespace detail {

template <class List> std::size_t ListCount(const List &list) {
    if constexpr (requires { list.GetCount(); })
        return static_cast<std::size_t>(list.GetCount());
    else
        return list.size();
}

template <class List> void ExchangeItems(List &list, std::size_t i, std::size_t j) {
    if constexpr (requires { list.Put(0, list.Get(0)); }) {
        auto item = list.Get(static_cast<int>(i));
        list.Put(static_cast<int>(i), list.Get(static_cast<int>(j)));
        list.Put(static_cast<int>(j), item);
    } else {
        using std::swap;
        swap(list[i], list[j]);
    }
}

} // namespace detail

// Fisher-Yates: for I from Count-1 down to 1, J = a random number in 0..I, items I and J exchanged when
// they differ. Works on the object list (GetCount, Get, Put) and on any list with size() and operator[].
template <class List> void ShuffleList(List &list) {
    for (std::size_t i = detail::ListCount(list); i-- > 1;) {
        const std::size_t j = RandomIndex(i + 1);
        if (j != i) detail::ExchangeItems(list, i, j);
    }
}

// The index of the smallest item, each item taken as a signed 32-bit integer (pointer-sized items hold
// the integer in their value); the first on ties; -1 for an empty list.
template <class List> int IndexOfSmallest(const List &list) {
    int best = -1, index = 0;
    std::int32_t smallest = 0;
    for (const auto &item : list) {
        std::int32_t v;
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(item)>>)
            v = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(item));
        else
            v = static_cast<std::int32_t>(item);
        if (best < 0 || v < smallest) {
            best = index;
            smallest = v;
        }
        ++index;
    }
    return best;
}

// Measures the time of a piece of work on a monotonic clock.
class TTimeMeasurer {
public:
    using TClock = std::chrono::steady_clock;

    TTimeMeasurer() : FStart(TClock::now()) {}
    TClock::time_point Start() const noexcept { return FStart; }
    // "" when less than a millisecond has passed; otherwise the seconds with 2 decimals, U+00B0 and
    // Count per second with no decimals ("." as the decimal point, whatever the locale).
    std::string ElapsedText(int count) const { return ElapsedTextAt(TClock::now(), count); }
    std::string ElapsedTextAt(TClock::time_point now, int count) const;

private:
    TClock::time_point FStart;
};

void StartTimeMeasure(std::unique_ptr<TTimeMeasurer> &measurer);
// The measurer's ElapsedText of `count`; the measurer is freed and the variable emptied. "" when there
// is no measurer.
std::string StopTimeMeasure(std::unique_ptr<TTimeMeasurer> &measurer, int count);

} // namespace tav

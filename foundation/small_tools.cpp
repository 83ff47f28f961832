#include "foundation/small_tools.h"

#include "foundation/exceptions.h"

#include <charconv>
#include <mutex>
#include <random>

namespace tav {

namespace {

std::string TwoDigits(int n) {
    std::string s = std::to_string(n);
    return n < 10 ? "0" + s : s;
}

struct TRandom {
    std::mutex Lock;
    std::mt19937_64 Engine{
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())};
};

TRandom &Random() {
    static TRandom random;
    return random;
}

} // namespace

std::string SecondsToHMS(int secs) {
    if (secs < 0) secs = 0;
    return TwoDigits(secs / 3600) + ":" + TwoDigits(secs % 3600 / 60) + ":" + TwoDigits(secs % 60);
}

std::string SecondsToText(int secs) {
    if (secs < 0) secs = 0;
    const int hours = secs / 3600, minutes = secs % 3600 / 60, seconds = secs % 60;
    std::string text;
    if (hours) text += std::to_string(hours) + " hours ";
    if (minutes) text += std::to_string(minutes) + " minutes ";
    if (seconds) text += std::to_string(seconds) + " seconds";
    if (text.empty()) return "0 seconds";
    if (text.back() == ' ') text.pop_back();
    return text;
}

std::string FormatFixed(double value, int decimals) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::uint64_t SetBit(std::uint64_t value, int bit) {
    if (bit < 0 || bit > 63) throw Exception("Bit number out of range (" + std::to_string(bit) + ")");
    return value | (std::uint64_t{1} << bit);
}

void SetRandomSeed(std::uint64_t seed) {
    TRandom &r = Random();
    std::lock_guard lock(r.Lock);
    r.Engine.seed(seed);
}

std::size_t RandomIndex(std::size_t n) {
    if (n <= 1) return 0;
    TRandom &r = Random();
    std::lock_guard lock(r.Lock);
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(r.Engine);
}

std::string TTimeMeasurer::ElapsedTextAt(TClock::time_point now, int count) const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - FStart).count();
    if (ms < 1) return {};
    const double seconds = static_cast<double>(ms) / 1000.0;
    return FormatFixed(seconds, 2) + "\xC2\xB0" + FormatFixed(count / seconds, 0);
}

void StartTimeMeasure(std::unique_ptr<TTimeMeasurer> &measurer) {
    measurer = std::make_unique<TTimeMeasurer>();
}

std::string StopTimeMeasure(std::unique_ptr<TTimeMeasurer> &measurer, int count) {
    if (!measurer) return {};
    std::string text = measurer->ElapsedText(count);
    measurer.reset();
    return text;
}

} // namespace tav

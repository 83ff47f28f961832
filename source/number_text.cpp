#include "source/number_text.h"

#include <charconv>
#include <cmath>

namespace tav {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// For a valid real text out of the double range: whether its magnitude is tiny rather than huge.
bool IsUnderflow(std::string_view text) {
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    long long scale = 0; // decimal exponent of the first significant digit, roughly
    bool seen = false, afterPoint = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
        } else if (!seen && text[i] != '0') {
            seen = true;
        } else if (seen && !afterPoint) {
            ++scale;
        } else if (!seen && afterPoint) {
            --scale;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        bool negative = text[i] == '-';
        if (text[i] == '+' || text[i] == '-') ++i;
        for (; i < text.size(); ++i)
            if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
        if (negative) exponent = -exponent;
    }
    return scale + exponent < 0;
}

} // namespace

bool TryTextToInt64(std::string_view text, int64_t &value) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    if (text[0] == '$') {
        text.remove_prefix(1);
        while (text.size() > 1 && text[0] == '0')
            text.remove_prefix(1);
        if (text.empty() || text.size() > 16) return false;
        uint64_t bits = 0;
        for (char c : text) {
            int d = HexDigit(c);
            if (d < 0) return false;
            bits = (bits << 4) | uint64_t(d);
        }
        value = negative ? int64_t(0 - bits) : int64_t(bits);
        return true;
    }
    for (char c : text)
        if (!IsDigit(c)) return false;
    // Accumulate as a negative number so that the most negative value fits.
    int64_t v = 0;
    for (char c : text) {
        int d = c - '0';
        if (v < (INT64_MIN + d) / 10) return false;
        v = v * 10 - d;
    }
    if (!negative) {
        if (v == INT64_MIN) return false;
        v = -v;
    }
    value = v;
    return true;
}

bool TryTextToFloat(std::string_view text, double &value) {
    std::size_t i = 0, n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < n && IsDigit(text[i]))
        ++i, ++intDigits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < n && IsDigit(text[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    // The text is now known to be plain decimal notation; from_chars reads it without any locale.
    if (text[0] == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (end != text.data() + text.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Overflow is no finite value; underflow reads as zero.
        if (!IsUnderflow(text)) return false;
        v = 0;
    } else if (ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

} // namespace tav

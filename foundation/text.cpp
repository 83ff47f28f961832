#include "foundation/text.h"
#include "foundation/ascii_collation.h"
#include "foundation/ascii_words.h"
#include "foundation/text_locale_key.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace tav {

std::string AsciiUpperCase(std::string_view s) {
    std::string r(s);
    for (char &c : r) c = AsciiUpper(c);
    return r;
}

std::string AsciiLowerCase(std::string_view s) {
    std::string r;
    AsciiLowerInto(s, r);
    return r;
}

void AsciiLowerInto(std::string_view s, std::string &out) {
    const std::size_t n = s.size();
    out.resize(n);
    char *const to = out.data();
    const char *const from = s.data();
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) to[i] = AsciiLower(from[i]);
        return;
    }
    auto lowerAt = [&](std::size_t i) {
        const std::uint64_t w = AsciiLowerWord(LoadWord(from + i));
        std::memcpy(to + i, &w, sizeof w);
    };
    for (std::size_t i = 0; i + 8 <= n; i += 8) lowerAt(i);
    lowerAt(n - 8); // the rest, overlapping what is done
}

bool SameTextAscii(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

int CompareTextAscii(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::size_t TAsciiCaseHash::operator()(std::string_view s) const noexcept {
    // FNV-1a over the upper-cased bytes.
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(AsciiUpper(c));
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

// ---- Locale-aware comparison.

namespace {

struct TCollatorCloser {
    void operator()(UCollator *c) const noexcept { ucol_close(c); }
};

UCollator *RootCollator() {
    // One collator per thread: a collator must not be used by two threads at once.
    thread_local std::unique_ptr<UCollator, TCollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_open("", &status);
        if (U_SUCCESS(status)) ucol_setStrength(c, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, TCollatorCloser>(U_SUCCESS(status) ? c : nullptr);
    }();
    return collator.get();
}

}  // namespace

int CompareTextLocale(std::string_view a, std::string_view b) {
    if (int result = 0; CompareAsciiRanks(a, b, result)) return result;
    UCollator *c = RootCollator();
    if (c) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                    static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status)) return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }
    return CompareTextAscii(a, b);
}

std::string TextLocaleKey(std::string_view s) {
    if (UCollator *c = RootCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        std::vector<UChar> utf16(s.size() + 1);
        int32_t length = 0;
        u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, s.data(),
                             static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &status);
        if (U_SUCCESS(status)) {
            std::string key(2 * utf16.size() + 16, '\0');
            auto *bytes = reinterpret_cast<uint8_t *>(key.data());
            int32_t size = ucol_getSortKey(c, utf16.data(), length, bytes, static_cast<int32_t>(key.size()));
            if (size > static_cast<int32_t>(key.size())) {
                key.resize(static_cast<std::size_t>(size));
                bytes = reinterpret_cast<uint8_t *>(key.data());
                size = ucol_getSortKey(c, utf16.data(), length, bytes, size);
            }
            if (size > 0) {
                key.resize(static_cast<std::size_t>(size));
                return key;
            }
        }
    }
    return AsciiUpperCase(s);
}

namespace {
template <typename Map>
std::string MapCodePoints(std::string_view s, Map map) {
    std::string r;
    r.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const auto c = static_cast<unsigned char>(s[pos]);
        if (c < 0x80) {
            r += static_cast<char>(map(c));
            ++pos;
            continue;
        }
        AppendUtf8(r, static_cast<char32_t>(map(static_cast<UChar32>(Utf8Next(s, pos)))));
    }
    return r;
}
}  // namespace

std::string AnsiUpperCase(std::string_view s) {
    return MapCodePoints(s, [](UChar32 c) { return u_toupper(c); });
}

std::string AnsiLowerCase(std::string_view s) {
    return MapCodePoints(s, [](UChar32 c) { return u_tolower(c); });
}

// ---- UTF-8.

namespace {

// Length of a well-formed sequence starting at s[pos], 0 when ill-formed.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos) noexcept {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return 1;
    std::size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (pos + len > s.size()) return 0;
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// The length of the run of ASCII bytes that `s` starts with, tested eight bytes at a time.
std::size_t AsciiRunLength(std::string_view s) noexcept {
    constexpr std::uint64_t HighBits = 0x8080808080808080ull;
    const char *const begin = s.data();
    const char *p = begin;
    const char *const end = p + s.size();
    while (end - p >= 32) {
        std::uint64_t w[4];
        std::memcpy(w, p, sizeof w);
        if (((w[0] | w[1] | w[2] | w[3]) & HighBits) != 0) break;
        p += sizeof w;
    }
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if ((w & HighBits) != 0) break;
        p += sizeof w;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return static_cast<std::size_t>(p - begin);
}

}  // namespace

bool IsValidUtf8(std::string_view s) noexcept {
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            pos += AsciiRunLength(s.substr(pos));
            continue;
        }
        const std::size_t len = Utf8SequenceLength(s, pos);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

std::size_t Utf8Length(std::string_view s) noexcept {
    std::size_t n = 0, pos = 0;
    while (pos < s.size()) {
        const std::size_t len = Utf8SequenceLength(s, pos);
        pos += len ? len : 1;
        ++n;
    }
    return n;
}

char32_t Utf8Next(std::string_view s, std::size_t &pos) noexcept {
    const std::size_t len = Utf8SequenceLength(s, pos);
    if (len == 0) {
        ++pos;
        return 0xFFFD;
    }
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (len == 1) {
        ++pos;
        return b0;
    }
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    pos += len;
    return cp;
}

void AppendUtf8(std::string &out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t Utf8Offset(std::string_view s, std::size_t codePointIndex) noexcept {
    std::size_t pos = 0;
    while (codePointIndex > 0 && pos < s.size()) {
        const std::size_t len = Utf8SequenceLength(s, pos);
        pos += len ? len : 1;
        --codePointIndex;
    }
    return pos;
}

// ---- Encodings.

const char *EncodingName(TTextEncoding e) noexcept {
    switch (e) {
    case TTextEncoding::None: return "None";
    case TTextEncoding::Ansi: return "ANSI";
    case TTextEncoding::Utf8: return "UTF-8";
    case TTextEncoding::Utf16LE: return "UTF-16 LE";
    case TTextEncoding::Utf16BE: return "UTF-16 BE";
    }
    return "?";
}

TTextEncoding DetectBom(std::string_view b, std::size_t &bomLength) noexcept {
    bomLength = 0;
    if (b.size() >= 3 && b[0] == '\xEF' && b[1] == '\xBB' && b[2] == '\xBF') {
        bomLength = 3;
        return TTextEncoding::Utf8;
    }
    if (b.size() >= 2 && b[0] == '\xFF' && b[1] == '\xFE') {
        bomLength = 2;
        return TTextEncoding::Utf16LE;
    }
    if (b.size() >= 2 && b[0] == '\xFE' && b[1] == '\xFF') {
        bomLength = 2;
        return TTextEncoding::Utf16BE;
    }
    return TTextEncoding::None;
}

namespace {
// Windows-1252 0x80..0x9F; positions the code page leaves undefined map to the C1 control of that value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            r += ch;
        else if (c < 0xA0)
            AppendUtf8(r, kCp1252High[c - 0x80]);
        else
            AppendUtf8(r, c);
    }
    return r;
}

std::string Utf8ToCp1252(std::string_view text, bool *lossy) {
    std::string r;
    r.reserve(text.size());
    bool lost = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = Utf8Next(text, pos);
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            r += static_cast<char>(cp);
            continue;
        }
        char out = '?';
        bool found = false;
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == cp) {
                out = static_cast<char>(0x80 + i);
                found = true;
                break;
            }
        if (!found) lost = true;
        r += out;
    }
    if (lossy) *lossy = lost;
    return r;
}

namespace {
// The i-th 16-bit code unit of UTF-16 bytes.
char16_t Utf16Unit(std::string_view bytes, std::size_t i, bool bigEndian) noexcept {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
}
}  // namespace

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string r;
    r.reserve(bytes.size());
    const std::size_t n = bytes.size() / 2;
    auto unit = [&](std::size_t i) { return Utf16Unit(bytes, i, bigEndian); };
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            const char16_t v = unit(i + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                AppendUtf8(r, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(r, u);  // lone surrogates become U+FFFD
    }
    return r;
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string r;
    r.reserve(text.size() * 2);
    auto put = [&](char16_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (bigEndian) {
            r += hi;
            r += lo;
        } else {
            r += lo;
            r += hi;
        }
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = Utf8Next(text, pos);
        if (cp >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
    }
    return r;
}

namespace {
bool IsValidUtf16(std::string_view bytes, bool bigEndian) noexcept {
    if (bytes.size() % 2 != 0) return false;
    const std::size_t n = bytes.size() / 2;
    auto unit = [&](std::size_t i) { return Utf16Unit(bytes, i, bigEndian); };
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= n) return false;
            const char16_t v = unit(i + 1);
            if (v < 0xDC00 || v > 0xDFFF) return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}
}  // namespace

namespace {

enum class TDecoded { Invalid, AsIs, Converted };

// Tells the encoding of `bytes` and the length of their mark. Text that is UTF-8 (or ASCII) already is
// left where it is (AsIs: the text is the bytes after the mark); other text goes to `converted`.
TDecoded Decode(std::string_view bytes, std::size_t &bom, std::string &converted, TTextEncoding &detected) {
    detected = DetectBom(bytes, bom);
    const std::string_view body = bytes.substr(bom);
    switch (detected) {
    case TTextEncoding::Utf8:
        return IsValidUtf8(body) ? TDecoded::AsIs : TDecoded::Invalid;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        const bool be = detected == TTextEncoding::Utf16BE;
        if (!IsValidUtf16(body, be)) return TDecoded::Invalid;
        converted = Utf16ToUtf8(body, be);
        return TDecoded::Converted;
    }
    default:
        break;
    }
    const std::size_t ascii = AsciiRunLength(body);
    if (ascii == body.size()) {
        detected = TTextEncoding::None;
        return TDecoded::AsIs;
    }
    if (IsValidUtf8(body.substr(ascii))) {
        detected = TTextEncoding::Utf8;
        return TDecoded::AsIs;
    }
    detected = TTextEncoding::Ansi;
    converted = Cp1252ToUtf8(body);
    return TDecoded::Converted;
}

}  // namespace

bool DecodeText(std::string_view bytes, std::string &out, TTextEncoding &detected) {
    std::size_t bom = 0;
    const TDecoded decoded = Decode(bytes, bom, out, detected);
    if (decoded == TDecoded::AsIs) out.assign(bytes.substr(bom));
    return decoded != TDecoded::Invalid;
}

bool DecodeTextInPlace(std::string &text, TTextEncoding &detected) {
    std::size_t bom = 0;
    std::string converted;
    switch (Decode(text, bom, converted, detected)) {
    case TDecoded::Invalid:
        return false;
    case TDecoded::AsIs:
        text.erase(0, bom);
        return true;
    case TDecoded::Converted:
        text.swap(converted);
        return true;
    }
    return true;
}

std::string EncodeText(std::string_view text, TTextEncoding encoding, bool writeBom) {
    switch (encoding) {
    case TTextEncoding::Utf8:
        return writeBom ? std::string("\xEF\xBB\xBF") + std::string(text) : std::string(text);
    case TTextEncoding::Utf16LE:
        return (writeBom ? std::string("\xFF\xFE") : std::string()) + Utf8ToUtf16(text, false);
    case TTextEncoding::Utf16BE:
        return (writeBom ? std::string("\xFE\xFF") : std::string()) + Utf8ToUtf16(text, true);
    case TTextEncoding::Ansi:
        return Utf8ToCp1252(text);
    case TTextEncoding::None:
        break;
    }
    return std::string(text);
}

}  // namespace tav

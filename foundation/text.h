// Text basics shared by every subsystem: ASCII case folding for identifiers and keys, UTF-8 and the
// other encodings source files come in, and the one locale-aware comparison used for lists shown to
// the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// ---- ASCII folding (identifiers, keys, hashing): only a-z / A-Z change.

inline constexpr char AsciiUpper(char c) noexcept { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
inline constexpr char AsciiLower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

std::string AsciiUpperCase(std::string_view s);
std::string AsciiLowerCase(std::string_view s);
// Lower-cases into `out` (cleared first); no allocation when `out` has the capacity.
void AsciiLowerInto(std::string_view s, std::string &out);
bool SameTextAscii(std::string_view a, std::string_view b) noexcept;
// <0, 0, >0 comparing byte-wise after ASCII upper-casing both sides.
int CompareTextAscii(std::string_view a, std::string_view b) noexcept;

// Heterogeneous hash and equality for unordered containers keyed without regard to ASCII case.
struct TAsciiCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept;
};
struct TAsciiCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return SameTextAscii(a, b); }
};

// ---- Locale-aware comparison (lists shown to or typed by the user). A fixed root collation that
// ignores case, so the order is the same on every machine.

int CompareTextLocale(std::string_view a, std::string_view b);
inline bool SameTextLocale(std::string_view a, std::string_view b) { return CompareTextLocale(a, b) == 0; }
// Locale-aware upper-casing that maps each code point to one code point (simple case mapping).
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// ---- UTF-8.

bool IsValidUtf8(std::string_view s) noexcept;
// Number of code points (invalid bytes count one each).
std::size_t Utf8Length(std::string_view s) noexcept;
// Decodes the code point at s[pos] and advances pos; an invalid byte yields U+FFFD and advances one.
char32_t Utf8Next(std::string_view s, std::size_t &pos) noexcept;
void AppendUtf8(std::string &out, char32_t cp);
// Byte offset of the code point with the given 0-based index (s.size() when past the end).
std::size_t Utf8Offset(std::string_view s, std::size_t codePointIndex) noexcept;

// ---- Encodings of files.

enum class TTextEncoding : std::uint8_t { None, Ansi, Utf8, Utf16LE, Utf16BE };

const char *EncodingName(TTextEncoding e) noexcept;

// Recognises a byte-order mark; returns TTextEncoding::None when there is none. `bomLength` gets its size.
TTextEncoding DetectBom(std::string_view bytes, std::size_t &bomLength) noexcept;

// "ANSI" is Windows-1252.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'; `lossy` (when given) tells whether that happened.
std::string Utf8ToCp1252(std::string_view text, bool *lossy = nullptr);
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
std::string Utf8ToUtf16(std::string_view text, bool bigEndian);

// Decodes a whole file's bytes to UTF-8. A byte-order mark decides; without one, valid UTF-8 is taken
// as UTF-8 and anything else as Windows-1252. `detected` gets the encoding found (Ansi for files read
// as Windows-1252, Utf8 for mark-less UTF-8 holding non-ASCII, None for pure ASCII without a mark).
// Returns false when a UTF-8 or UTF-16 mark is followed by bytes that are not valid in that encoding.
bool DecodeText(std::string_view bytes, std::string &out, TTextEncoding &detected);
// The same over bytes held in `text`, which become the decoded text; UTF-8 and ASCII stay where they are.
// When it returns false, `text` still holds the bytes.
bool DecodeTextInPlace(std::string &text, TTextEncoding &detected);

// Encodes UTF-8 text for writing, with the byte-order mark when asked.
std::string EncodeText(std::string_view text, TTextEncoding encoding, bool writeBom);

}  // namespace tav

#include "parser/binary_form_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/text.h"

namespace tav {

// ---- Format test.

namespace {

bool StartsWithWord(std::string_view text, std::string_view word) noexcept {
    if (text.size() < word.size() || !SameTextAscii(text.substr(0, word.size()), word)) return false;
    if (text.size() == word.size()) return true;
    const char c = text[word.size()];
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
}

} // namespace

TFormStreamFormat TestFormStreamFormat(std::string_view bytes) noexcept {
    if (bytes.empty()) return TFormStreamFormat::Unknown;
    if (static_cast<unsigned char>(bytes[0]) == 0xFF || bytes.substr(0, 4) == kFormSignature)
        return TFormStreamFormat::Binary;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return TFormStreamFormat::Utf8Text;
    std::size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    const std::string_view rest = bytes.substr(i);
    if (StartsWithWord(rest, "object") || StartsWithWord(rest, "inherited") || StartsWithWord(rest, "inline"))
        return TFormStreamFormat::Text;
    return TFormStreamFormat::Unknown;
}

// ---- Binary to text.

namespace {

constexpr std::size_t kStringLineLength = 64; // characters of a string per text line
constexpr std::size_t kBinaryBytesPerLine = 32;

class TBinaryFormConverter {
public:
    explicit TBinaryFormConverter(std::string_view data, std::size_t textLimit)
        : FData(data), FTextLimit(textLimit) {}

    std::string Convert() {
        if (FData.substr(0, 4) != kFormSignature) Fail("the signature TPF0 is missing", 0);
        FPos = 4;
        ConvertObject(0);
        return std::move(FText);
    }

private:
    std::string_view FData;
    std::size_t FPos = 0;
    std::string FText;
    std::size_t FTextLimit;
    int FLevel = 0; // indentation level of the line being written
    int FDepth = 0; // nesting of objects, lists and collections

    [[noreturn]] static void Fail(std::string_view what, std::size_t offset) {
        throw EFormReadError("Invalid binary form: " + std::string(what) + " at offset " +
                             std::to_string(offset));
    }
    [[noreturn]] void Truncated() const { Fail("unexpected end of data", FData.size()); }

    void Need(std::size_t n) const {
        if (FData.size() - FPos < n) Truncated();
    }
    std::uint8_t ReadByte() {
        Need(1);
        return static_cast<std::uint8_t>(FData[FPos++]);
    }
    std::uint8_t PeekByte() const {
        Need(1);
        return static_cast<std::uint8_t>(FData[FPos]);
    }
    std::uint64_t ReadLE(std::size_t n) {
        Need(n);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= std::uint64_t(static_cast<std::uint8_t>(FData[FPos + i])) << (8 * i);
        FPos += n;
        return v;
    }
    std::string_view ReadBytes(std::size_t n) {
        Need(n);
        const std::string_view r = FData.substr(FPos, n);
        FPos += n;
        return r;
    }
    // A byte count given by the stream: negative or beyond the data is an error before anything is allocated.
    std::size_t ReadCount(std::size_t unitSize) {
        const std::size_t at = FPos;
        const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLE(4)));
        if (n < 0) Fail("negative length", at);
        if (std::uint64_t(n) * unitSize > FData.size() - FPos) Fail("length beyond the end of the data", at);
        return std::size_t(n);
    }
    // Names (classes, objects, properties, identifiers, set members): UTF-8 when valid, else Windows-1252.
    std::string ReadName() {
        const std::string_view raw = ReadBytes(ReadByte());
        return IsValidUtf8(raw) ? std::string(raw) : Cp1252ToUtf8(raw);
    }

    void Enter() {
        if (++FDepth > kMaxFormNesting) Fail("nesting too deep", FPos);
    }
    void Leave() { --FDepth; }

    void Write(std::string_view s) {
        if (s.size() > FTextLimit - FText.size()) Fail("form text too large", FPos);
        FText += s;
    }
    void WriteIndent() {
        const std::string indent(std::size_t(FLevel) * 2, ' ');
        Write(indent);
    }
    void NewLine() {
        Write("\r\n");
        WriteIndent();
    }

    // An integer that must fit 32 bits (child positions, collection item indexes).
    std::int32_t ReadInt32Value() {
        const std::size_t at = FPos;
        switch (static_cast<TFormValueType>(ReadByte())) {
        case TFormValueType::Int8:
            return static_cast<std::int8_t>(ReadLE(1));
        case TFormValueType::Int16:
            return static_cast<std::int16_t>(ReadLE(2));
        case TFormValueType::Int32:
            return static_cast<std::int32_t>(ReadLE(4));
        case TFormValueType::Int64: {
            const auto v = static_cast<std::int64_t>(ReadLE(8));
            if (v < INT32_MIN || v > INT32_MAX) Fail("integer outside the 32-bit range", at);
            return static_cast<std::int32_t>(v);
        }
        default:
            Fail("integer value expected", at);
        }
    }

    void ConvertObject(int level) {
        Enter();
        std::uint8_t flags = 0;
        std::int32_t childPos = 0;
        if ((PeekByte() & 0xF0) == 0xF0) {
            flags = ReadByte() & 0x0F;
            if (flags & kFormFlagChildPos) childPos = ReadInt32Value();
        }
        const std::string className = ReadName();
        const std::string objectName = ReadName();
        if (className.empty()) Fail("object without a class name", FPos);
        FLevel = level;
        WriteIndent();
        if (flags & kFormFlagInline)
            Write("inline ");
        else if (flags & kFormFlagInherited)
            Write("inherited ");
        else
            Write("object ");
        if (!objectName.empty()) {
            Write(objectName);
            Write(": ");
        }
        Write(className);
        if (flags & kFormFlagChildPos) {
            Write(" [");
            Write(std::to_string(childPos));
            Write("]");
        }
        Write("\r\n");
        while (PeekByte() != 0) {
            FLevel = level + 1;
            WriteIndent();
            ConvertProperty();
            Write("\r\n");
        }
        ++FPos;
        while (PeekByte() != 0)
            ConvertObject(level + 1);
        ++FPos;
        FLevel = level;
        WriteIndent();
        Write("end\r\n");
        Leave();
    }

    void ConvertProperty() {
        const std::string name = ReadName();
        Write(name);
        Write(" = ");
        ConvertValue();
    }

    void ConvertValue() {
        const std::size_t at = FPos;
        const auto type = static_cast<TFormValueType>(ReadByte());
        switch (type) {
        case TFormValueType::Null:
            Write("Null");
            break;
        case TFormValueType::Nil:
            Write("nil");
            break;
        case TFormValueType::False:
            Write("False");
            break;
        case TFormValueType::True:
            Write("True");
            break;
        case TFormValueType::Int8:
            Write(std::to_string(static_cast<std::int8_t>(ReadLE(1))));
            break;
        case TFormValueType::Int16:
            Write(std::to_string(static_cast<std::int16_t>(ReadLE(2))));
            break;
        case TFormValueType::Int32:
            Write(std::to_string(static_cast<std::int32_t>(ReadLE(4))));
            break;
        case TFormValueType::Int64:
            Write(std::to_string(static_cast<std::int64_t>(ReadLE(8))));
            break;
        case TFormValueType::Ident:
            Write(ReadName());
            break;
        case TFormValueType::Extended:
            Write(FormatFixed(ReadExtended(), 18));
            break;
        case TFormValueType::Double:
            Write(FormatFixed(ReadDouble(), 15));
            break;
        case TFormValueType::Single: {
            float f;
            const auto bits = static_cast<std::uint32_t>(ReadLE(4));
            std::memcpy(&f, &bits, 4);
            Write(FormatGeneral(f, 7) + "s");
            break;
        }
        case TFormValueType::Currency:
            Write(FormatCurrency(static_cast<std::int64_t>(ReadLE(8))) + "c");
            break;
        case TFormValueType::Date:
            Write(FormatGeneral(ReadDouble(), 15) + "d");
            break;
        case TFormValueType::String:
            ConvertString(AnsiToUtf16(ReadBytes(ReadByte())));
            break;
        case TFormValueType::LString:
            ConvertString(AnsiToUtf16(ReadBytes(ReadCount(1))));
            break;
        case TFormValueType::Utf8String:
            ConvertString(Utf8ToUnits(ReadBytes(ReadCount(1))));
            break;
        case TFormValueType::WString: {
            const std::string_view raw = ReadBytes(ReadCount(2) * 2);
            std::u16string units(raw.size() / 2, u'\0');
            for (std::size_t i = 0; i < units.size(); ++i)
                units[i] = char16_t(std::uint8_t(raw[2 * i]) | (std::uint8_t(raw[2 * i + 1]) << 8));
            ConvertString(units);
            break;
        }
        case TFormValueType::Set:
            ConvertSet();
            break;
        case TFormValueType::Binary:
            ConvertBinary(ReadBytes(ReadCount(1)));
            break;
        case TFormValueType::List:
            ConvertList();
            break;
        case TFormValueType::Collection:
            ConvertCollection();
            break;
        default:
            Fail("unknown value type " + std::to_string(unsigned(type)), at);
        }
    }

    void ConvertSet() {
        Write("[");
        bool first = true;
        for (;;) {
            const std::string member = ReadName();
            if (member.empty()) break;
            if (!first) Write(", ");
            Write(member);
            first = false;
        }
        Write("]");
    }

    void ConvertBinary(std::string_view bytes) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        Write("{");
        ++FLevel;
        for (std::size_t i = 0; i < bytes.size(); i += kBinaryBytesPerLine) {
            NewLine();
            std::string line;
            for (std::size_t j = i; j < bytes.size() && j < i + kBinaryBytesPerLine; ++j) {
                line += kHex[std::uint8_t(bytes[j]) >> 4];
                line += kHex[std::uint8_t(bytes[j]) & 15];
            }
            Write(line);
        }
        --FLevel;
        Write("}");
    }

    void ConvertList() {
        Enter();
        Write("(");
        ++FLevel;
        while (PeekByte() != 0) {
            NewLine();
            ConvertValue();
        }
        ++FPos;
        --FLevel;
        Write(")");
        Leave();
    }

    void ConvertCollection() {
        Enter();
        Write("<");
        ++FLevel;
        while (PeekByte() != 0) {
            NewLine();
            Write("item");
            const auto next = static_cast<TFormValueType>(PeekByte());
            if (next == TFormValueType::Int8 || next == TFormValueType::Int16 ||
                next == TFormValueType::Int32 || next == TFormValueType::Int64) {
                Write(" [");
                Write(std::to_string(ReadInt32Value()));
                Write("]");
            }
            if (ReadByte() != std::uint8_t(TFormValueType::List)) Fail("collection item expected", FPos - 1);
            ++FLevel;
            while (PeekByte() != 0) {
                NewLine();
                ConvertProperty();
            }
            ++FPos;
            --FLevel;
            NewLine();
            Write("end");
        }
        ++FPos;
        --FLevel;
        Write(">");
        Leave();
    }

    // Strings: printable ASCII in quotes (a quote doubled), every other UTF-16 unit as #nnn; strings longer
    // than one line start on a new line and continue with " +" every kStringLineLength characters.
    void ConvertString(const std::u16string &s) {
        if (s.empty()) {
            Write("''");
            return;
        }
        ++FLevel;
        if (s.size() > kStringLineLength) NewLine();
        for (std::size_t start = 0; start < s.size(); start += kStringLineLength) {
            if (start > 0) {
                Write(" +");
                NewLine();
            }
            std::string piece;
            bool quoted = false;
            for (std::size_t i = start; i < s.size() && i < start + kStringLineLength; ++i) {
                const char16_t c = s[i];
                if (c >= 32 && c <= 126) {
                    if (!quoted) piece += '\'';
                    quoted = true;
                    piece += char(c);
                    if (c == '\'') piece += '\'';
                } else {
                    if (quoted) piece += '\'';
                    quoted = false;
                    piece += '#';
                    piece += std::to_string(unsigned(c));
                }
            }
            if (quoted) piece += '\'';
            Write(piece);
        }
        --FLevel;
    }

    static std::u16string Utf8ToUnits(std::string_view utf8) {
        std::u16string r;
        r.reserve(utf8.size());
        for (std::size_t pos = 0; pos < utf8.size();) {
            const char32_t cp = Utf8Next(utf8, pos);
            if (cp >= 0x10000) {
                r += char16_t(0xD800 + ((cp - 0x10000) >> 10));
                r += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                r += char16_t(cp);
            }
        }
        return r;
    }
    static std::u16string AnsiToUtf16(std::string_view bytes) { return Utf8ToUnits(Cp1252ToUtf8(bytes)); }

    long double ReadExtended() {
        const std::uint64_t mantissa = ReadLE(8);
        const auto signExp = static_cast<std::uint16_t>(ReadLE(2));
        const int exponent = signExp & 0x7FFF;
        const bool negative = (signExp & 0x8000) != 0;
        long double v;
        if (exponent == 0x7FFF)
            v = (mantissa << 1) == 0 ? HUGE_VALL : NAN;
        else
            v = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
        return negative ? -v : v;
    }
    double ReadDouble() {
        const std::uint64_t bits = ReadLE(8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }

    // Fixed notation with 18 decimals, the value first rounded to `digits` significant digits; values too
    // large or too small for that fall back to scientific notation.
    static std::string FormatFixed(long double v, int digits) {
        if (!std::isfinite(v)) return FormatGeneral(v, digits);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, v);
        const std::string sci = buf;
        const std::size_t ePos = sci.find('e');
        const int exponent = std::atoi(sci.c_str() + ePos + 1);
        if (v != 0 && (exponent >= digits || exponent < -18)) return FormatGeneral(v, digits);
        std::string mantissa;
        for (std::size_t i = 0; i < ePos; ++i)
            if (sci[i] >= '0' && sci[i] <= '9') mantissa += sci[i];
        if (v == 0) mantissa = "0";
        // mantissa holds d.ddd with the point after position exponent + 1.
        std::string intPart, fracPart;
        const int point = exponent + 1;
        if (point <= 0) {
            intPart = "0";
            fracPart = std::string(std::size_t(-point), '0') + mantissa;
        } else {
            if (std::size_t(point) >= mantissa.size())
                mantissa.append(std::size_t(point) - mantissa.size(), '0');
            intPart = mantissa.substr(0, std::size_t(point));
            fracPart = mantissa.substr(std::size_t(point));
        }
        fracPart.resize(18, '0');
        return std::string(std::signbit(v) && v != 0 ? "-" : "") + intPart + "." + fracPart;
    }
    static std::string FormatGeneral(long double v, int digits) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*LG", digits, v);
        return buf;
    }
    static std::string FormatCurrency(std::int64_t scaled) {
        const bool negative = scaled < 0;
        const std::uint64_t magnitude = negative ? 0 - std::uint64_t(scaled) : std::uint64_t(scaled);
        std::string r = (negative ? "-" : "") + std::to_string(magnitude / 10000);
        std::string frac = std::to_string(magnitude % 10000);
        frac.insert(0, 4 - frac.size(), '0');
        while (!frac.empty() && frac.back() == '0')
            frac.pop_back();
        if (!frac.empty()) r += "." + frac;
        return r;
    }
};

// The data of a resource behind its header: type and name (each a 0xFF-marked ordinal or a NUL-ended
// name), memory flags, data size.
std::string_view ResourceData(std::string_view bytes) {
    std::size_t pos = 0;
    const auto fail = [](std::string_view what) -> std::string_view {
        throw EFormReadError("Invalid binary form: " + std::string(what));
    };
    const auto skipId = [&] {
        if (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) == 0xFF) {
            pos += 3;
            return;
        }
        const std::size_t nul = bytes.find('\0', pos);
        if (nul == std::string_view::npos) fail("resource header is cut off");
        pos = nul + 1;
    };
    skipId();
    skipId();
    pos += 2; // memory flags
    if (pos + 4 > bytes.size()) return fail("resource header is cut off");
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= std::uint32_t(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
    pos += 4;
    if (size > bytes.size() - pos) return fail("resource data is cut off");
    return bytes.substr(pos, size);
}

} // namespace

std::string BinaryFormToText(std::string_view bytes) {
    if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) == 0xFF) bytes = ResourceData(bytes);
    // Real forms grow a few times when written as text; this bound only stops hostile input.
    const std::size_t limit = std::size_t(32) * bytes.size() + (std::size_t(1) << 20);
    return TBinaryFormConverter(bytes, limit).Convert();
}

} // namespace tav

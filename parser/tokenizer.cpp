#include "parser/tokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/exceptions.h"
#include "model/analysis_globals.h"
#include "parser/keywords.h"

namespace tav {

namespace {

// ---- Character classes, one table lookup per byte.

enum : std::uint8_t {
    CWhite = 1,    // 1..32
    CIdent = 2,    // & A-Z _ a-z: starts and continues an identifier
    CDigit = 4,    // 0-9
    CHex = 8,      // 0-9 A-F a-f
    CNumRest = 16, // + - . 0-9 E e: continues a decimal number
    CLetter = 32,  // A-Z _ a-z: ends a number by starting a word
    CHigh = 64,    // 128..255
};

constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 1; c <= 32; ++c)
        t[c] |= CWhite;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] |= CIdent | CLetter;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] |= CIdent | CLetter;
    t['_'] |= CIdent | CLetter;
    t['&'] |= CIdent;
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= CDigit | CHex | CNumRest;
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] |= CHex;
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] |= CHex;
    for (char c : {'+', '-', '.', 'E', 'e'})
        t[static_cast<unsigned char>(c)] |= CNumRest;
    for (int c = 128; c <= 255; ++c)
        t[c] |= CHigh;
    return t;
}

constexpr std::array<std::uint8_t, 256> Classes = MakeClasses();

inline bool Is(char c, std::uint8_t cls) noexcept {
    return (Classes[static_cast<unsigned char>(c)] & cls) != 0;
}
inline bool IsHigh(char c) noexcept {
    return static_cast<unsigned char>(c) >= 128;
}

std::uint32_t HexValue(char c) noexcept {
    return c <= '9' ? std::uint32_t(c - '0') : std::uint32_t((c | 32) - 'a' + 10);
}

// Writes the character of a code at `w`: a byte for ANSI text (the code modulo 256), UTF-8 otherwise
// (U+FFFD for a code that is no character). The source "#" code is never shorter than what is written.
char *PutCharCode(char *w, std::uint32_t v, bool ansi) noexcept {
    if (ansi || v < 0x80) {
        *w++ = static_cast<char>(v & 0xFF);
        return w;
    }
    if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
    if (v < 0x800) {
        *w++ = static_cast<char>(0xC0 | (v >> 6));
    } else if (v < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (v >> 12));
        *w++ = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (v >> 18));
        *w++ = static_cast<char>(0x80 | ((v >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    }
    *w++ = static_cast<char>(0x80 | (v & 0x3F));
    return w;
}

bool HasHighByte(std::string_view s) noexcept {
    const char *p = s.data();
    std::size_t n = s.size();
    std::uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        any |= word;
    }
    for (; n > 0; ++p, --n)
        any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ull) != 0;
}

} // namespace

// ---- Construction and the buffer.

TAnsiTokenizer::TAnsiTokenizer(std::uint8_t targetCode)
    : FTargetCode(targetCode), FBuffer(new char[BufferSize]), FDataEnd(FBuffer.get()),
      FTextEnd(FBuffer.get()), FPos(FBuffer.get()), FTokenStart(FBuffer.get()) {
    FBuffer[0] = 0;
}

TAnsiTokenizer::~TAnsiTokenizer() = default;

void TAnsiTokenizer::Reset(IByteSource &source) {
    FSource = &source;
    char *start = FBuffer.get();
    start[0] = 0;
    FDataEnd = FTextEnd = FPos = FTokenStart = start;
    FSavedByte = 0;
    FBufferStart = 0;
    FLine = 0;
    FSourceEnded = false;
    FSpill.clear();
    FSpilled = false;
}

bool TAnsiTokenizer::Restart(std::size_t offset, int line) {
    char *const start = FBuffer.get();
    if (!FSpilled && offset >= Offset() && offset - FBufferStart <= static_cast<std::size_t>(FTextEnd - start)) {
        // The buffer still holds the text there, unread (a string read is compacted in place): reading on
        // from there is reading on from the buffer.
        FPos = FTokenStart = start + (offset - FBufferStart);
        FLine = line;
        return true;
    }
    if (FSource == nullptr || !FSource->Seek(offset)) return false;
    Reset(*FSource);
    FBufferStart = offset;
    FLine = line;
    return true;
}

void TAnsiTokenizer::RaiseAtLine(const char *what) const {
    const std::string name = FPlaces ? FPlaces->GetSourceName(FLine) : SourceName;
    const int row = FPlaces ? FPlaces->GetRow(FLine) : FLine + 1;
    throw EOwnHandledError(std::string(what) + " in " + name + " on line " + std::to_string(row));
}

bool TAnsiTokenizer::ReadBuffer() {
    if (FPos != FTextEnd) RaiseAtLine("Invalid character NUL");
    if (FSource == nullptr || (FSourceEnded && FTextEnd == FDataEnd)) {
        FTokenStart = FPos;
        return false;
    }
    char *const start = FBuffer.get();
    char *const end = start + BufferSize;
    *FTextEnd = FSavedByte;
    const std::size_t rest = static_cast<std::size_t>(FDataEnd - FPos);
    FBufferStart += static_cast<std::size_t>(FPos - start);
    std::memmove(start, FPos, rest);
    FDataEnd = start + rest;
    while (!FSourceEnded && FDataEnd < end) {
        const std::size_t n = FSource->Read(FDataEnd, static_cast<std::size_t>(end - FDataEnd));
        if (n == 0) FSourceEnded = true;
        FDataEnd += n;
    }
    FPos = FTokenStart = start;
    FTextEnd = FDataEnd;
    if (FDataEnd == end) {
        // A full buffer ends after its last line feed, so a refill never splits a line.
        std::size_t i = BufferSize - 2;
        while (i >= 1 && start[i] != '\n')
            --i;
        if (i == 0) RaiseAtLine("Line too long");
        FTextEnd = start + i + 1;
    }
    FSavedByte = *FTextEnd;
    *FTextEnd = 0;
    return FPos != FTextEnd;
}

bool TAnsiTokenizer::SpillAndRefill(const char *from, const char *to) {
    FSpill.append(from, to);
    FSpilled = true;
    return ReadBuffer();
}

std::string_view TAnsiTokenizer::TextOf(const char *begin, const char *end) {
    std::string_view bytes(begin, static_cast<std::size_t>(end - begin));
    if (FSpilled) {
        FSpill.append(bytes);
        FText.swap(FSpill);
        FSpill.clear();
        FSpilled = false;
        bytes = FText;
    }
    if (!HasHighByte(bytes) || (!FAnsiInput && IsValidUtf8(bytes))) return bytes;
    FText = Cp1252ToUtf8(bytes); // ANSI text, or bytes that are not UTF-8 after all
    return FText;
}

// ---- Numbers.

template <TAnsiTokenizer::TFlavour F>
std::string_view TAnsiTokenizer::ScanNumber(TToken &kind, TKeywordCode &keyword) {
    char *p = FPos;
    const bool separators = DigitSeparators();
    if constexpr (F == TFlavour::Utf8) {
        ++p;
        kind = TToken::toInteger;
        while (Is(*p, CNumRest) || (separators && *p == '_')) {
            const char c = *p;
            if (c == '.' && p[1] == '.') break;
            if (c == '.' || c == 'E' || c == 'e')
                kind = TToken::toFloat;
            else if ((c == '+' || c == '-') && p[-1] != 'E' && p[-1] != 'e')
                break;
            ++p;
        }
        if (*p == 'd') {
            ++p;
            kind = TToken::toAnsiString;
        } else if (Is(*p, CLetter | CHigh)) {
            FPos = p;
            return ScanIdentifier<F>(p, kind, keyword);
        }
    } else {
        kind = TToken::toInteger;
        bool ended = false;
        if (*p == '-') {
            kind = TToken::toMinus;
            ++p;
            ended = p[0] == '.' && p[1] == '.';
        }
        while (!ended && (Is(*p, CDigit) || (separators && *p == '_'))) {
            ++p;
            kind = TToken::toInteger;
            if (*p == 'd') {
                ++p;
                FPos = p;
                kind = TToken::toAnsiString;
                return TextOf(FTokenStart, p);
            }
            ended = *p == '+' || *p == '-' || (*p == '.' && p[1] == '.');
        }
        while (!ended && (Is(*p, CNumRest) || (separators && *p == '_'))) {
            const char c = *p;
            if (c == '+' || c == '-') {
                if (p[1] == 'E' || p[1] == 'e') {
                    kind = TToken::toFloat; // the sign is given back
                    ended = true;
                } else {
                    ++p;
                }
            } else if (c == '.') {
                if (p[1] == '.' || p[1] == ')') {
                    ended = true; // ".." or ".)" follows the number
                } else {
                    ++p;
                    kind = TToken::toFloat;
                }
            } else {
                ++p; // digit, E or e
            }
        }
        const std::uint8_t wordStart = F == TFlavour::Display ? (CLetter | CHigh) : CLetter;
        if (!ended && Is(*p, wordStart)) {
            // The number runs into a word: the word is the token (the display keeps the number's bytes).
            const char *textStart = F == TFlavour::Display ? FTokenStart : p;
            FPos = p;
            return ScanIdentifier<F>(textStart, kind, keyword);
        }
    }
    FPos = p;
    return TextOf(FTokenStart, p);
}

// ---- Identifiers.

template <TAnsiTokenizer::TFlavour F>
std::string_view TAnsiTokenizer::ScanIdentifier(const char *textStart, TToken &kind, TKeywordCode &keyword) {
    // An ASCII run first: a word without high bytes (all of them in ANSI text, where a high byte ends a
    // word) is its own text and needs no decoding; what starts before the read position is ASCII too.
    char *p = FPos;
    while (Is(*p, CIdent | CDigit))
        ++p;
    kind = TToken::toSymbol;
    if constexpr (F != TFlavour::Ansi) {
        if (IsHigh(*p)) { // reserved words are ASCII
            while (Is(*p, CIdent | CDigit | CHigh))
                ++p;
            FPos = p;
            keyword = 0;
            return TextOf(textStart, p);
        }
    }
    FPos = p;
    const std::string_view word(textStart, static_cast<std::size_t>(p - textStart));
    keyword = KeywordCode(word);
    return FSpilled ? TextOf(textStart, p) : word;
}

// ---- Strings.

// Reads the content of a multi-line quoted part whose opening run of `quotes` quotes and line break the
// read position has passed. Content lines are joined by LF; the part closes at a run of the same length
// that starts a line (after blanks or tabs, so that an indented closing run closes it too).
template <TAnsiTokenizer::TFlavour F>
void TAnsiTokenizer::ScanMultiLinePart(char *&w, std::size_t quotes, bool &high) {
    constexpr bool compact = F != TFlavour::Display;
    char *p = FPos;
    for (;;) {
        // At a line start: refill when the buffered text ends here, then look for the closing run.
        while (*p == 0) {
            FPos = p;
            if (!SpillAndRefill(FTokenStart, compact ? w : p)) {
                w = FTokenStart; // unterminated: the part ends with the text, which is all spilled
                return;
            }
            p = w = FTokenStart = FPos;
        }
        const char *q = p;
        while (*q == ' ' || *q == '\t')
            ++q;
        std::size_t run = 0;
        while (q[run] == '\'')
            ++run;
        if (run == quotes) {
            p = const_cast<char *>(q) + run;
            if constexpr (compact) {
                if (w > FTokenStart && w[-1] == '\n')
                    --w; // the line break before the closing run is not part of the text
                else if (w == FTokenStart && FSpilled && !FSpill.empty() && FSpill.back() == '\n')
                    FSpill.pop_back();
            }
            FPos = p;
            return;
        }
        // Copy one content line.
        for (;;) {
            const char c = *p;
            if (c == 0) {
                if (p != FTextEnd) {
                    FPos = p;
                    RaiseAtLine("Invalid character NUL");
                }
                break; // the buffered text ends inside a line only at the end of the text
            }
            ++p;
            if (c == '\r') continue;
            high = high || IsHigh(c);
            if (compact) *w++ = c;
            if (c == '\n') {
                ++FLine;
                break;
            }
        }
    }
}

template <TAnsiTokenizer::TFlavour F> TToken TAnsiTokenizer::ScanString(const char *&textEnd) {
    constexpr bool compact = F != TFlavour::Display;
    char *p = FPos;
    char *w = FTokenStart; // write position of the compacted text
    bool high = false;
    for (;;) {
        if (*p == '#') {
            // A character code: decimal digits or "$" and hexadecimal digits, one character per "#".
            ++p;
            std::uint32_t v = 0;
            if (*p == '$') {
                ++p;
                for (; Is(*p, CHex); ++p)
                    v = std::min<std::uint32_t>(v * 16 + HexValue(*p), 0x110000);
            } else {
                for (; Is(*p, CDigit); ++p)
                    v = std::min<std::uint32_t>(v * 10 + std::uint32_t(*p - '0'), 0x110000);
            }
            if constexpr (compact) w = PutCharCode(w, v, FAnsiInput);
        } else if (*p == '\'') {
            if constexpr (F != TFlavour::Ansi) {
                if (FTargetCode >= 107 && p[1] == '\'' && p[2] == '\'') {
                    std::size_t run = 0;
                    while (p[run] == '\'')
                        ++run;
                    const char *after = p + run;
                    const bool lineBreak = after[0] == '\n' || (after[0] == '\r' && after[1] == '\n');
                    if (run % 2 == 1 && lineBreak) {
                        p += run + (after[0] == '\r' ? 2 : 1);
                        ++FLine;
                        FPos = p;
                        ScanMultiLinePart<F>(w, run, high);
                        p = FPos;
                        continue;
                    }
                }
            }
            ++p;
            for (;;) {
                const char c = *p;
                if (c == '\'') {
                    if (p[1] != '\'') {
                        ++p;
                        break;
                    }
                    p += 2;
                    if (compact) *w++ = '\'';
                    continue;
                }
                if (c == 0) {
                    if (p != FTextEnd) {
                        FPos = p;
                        RaiseAtLine("Invalid character NUL");
                    }
                    break; // the text ends inside the string
                }
                if (c == '\r' || c == '\n') {
                    // A quoted part ends at its line end; a display token keeps the line end out.
                    if constexpr (compact) {
                        ++p;
                        if (c == '\n') ++FLine;
                    }
                    break;
                }
                high = high || IsHigh(c);
                if (compact) *w++ = c;
                ++p;
            }
        } else {
            break;
        }
    }
    FPos = p;
    textEnd = compact ? w : p;
    if constexpr (F == TFlavour::Ansi)
        return TToken::toAnsiString;
    else
        return high ? TToken::toUnicodeString : TToken::toAnsiString;
}

// ---- Comments.

template <TAnsiTokenizer::TFlavour F> std::string_view TAnsiTokenizer::ScanComment(TToken &kind) {
    constexpr bool display = F == TFlavour::Display;
    char *p = FPos;
    if (*p == '/') {
        p += 2;
        const char *textStart = p;
        while (*p != '\n' && *p != 0)
            ++p;
        const char *end = p;
        if (end > textStart && end[-1] == '\r') --end;
        if (*p == '\n') {
            ++p;
            ++FLine;
            if (p[0] == '\r' && p[1] == '\n') { // an empty line after the comment goes with it
                p += 2;
                ++FLine;
            }
        } else if (p != FTextEnd) {
            FPos = p;
            RaiseAtLine("Invalid character NUL");
        }
        FPos = p;
        kind = TToken::toSlashComment;
        return TextOf(display ? FTokenStart : textStart, display ? p : end);
    }
    const bool paren = *p == '(';
    p += paren ? 2 : 1;
    const char *textStart = p;
    const char *end;
    for (;;) {
        const char c = *p;
        if (paren ? (c == '*' && p[1] == ')') : c == '}') {
            end = p;
            p += paren ? 2 : 1;
            break;
        }
        if (c == 0) {
            FPos = p;
            const bool more = SpillAndRefill(display ? FTokenStart : textStart, p);
            p = FPos;
            textStart = p;
            if (!more) {
                end = p; // unterminated: the comment ends with the text
                break;
            }
            continue;
        }
        if (c == '\n') ++FLine;
        ++p;
    }
    FPos = p;
    kind = TToken::toComment;
    return TextOf(display ? FTokenStart : textStart, display ? p : end);
}

// ---- The token frame.

template <TAnsiTokenizer::TFlavour F>
std::string_view TAnsiTokenizer::Scan(TToken &kind, TKeywordCode &keyword) {
    keyword = 0;
    char *p = FPos;
    for (;;) {
        char *const run = p;
        while (Is(*p, CWhite)) {
            if (*p == '\n') ++FLine;
            ++p;
        }
        if constexpr (F == TFlavour::Display) {
            if (p != run) { // whitespace is a token of its own, given before any refill
                FPos = p;
                kind = TToken::toWhitespace;
                return {run, static_cast<std::size_t>(p - run)};
            }
        }
        if (*p != 0) break;
        FPos = p;
        if (!ReadBuffer()) {
            kind = TToken::toEndOfFile;
            return {};
        }
        p = FPos;
    }
    FTokenStart = FPos = p;
    const char c = *p;
    constexpr std::uint8_t identStart = F == TFlavour::Ansi ? CIdent : (CIdent | CHigh);
    if (Is(c, identStart)) {
        return ScanIdentifier<F>(p, kind, keyword);
    }
    if (Is(c, CDigit) || (F != TFlavour::Utf8 && c == '-' &&
                          (Is(p[1], CDigit) || p[1] == '+' || p[1] == '-' || p[1] == '.'))) {
        return ScanNumber<F>(kind, keyword);
    }
    if (c == '%' && DigitSeparators() && (p[1] == '0' || p[1] == '1' || p[1] == '_')) { // a binary number
        ++p;
        while (*p == '0' || *p == '1' || *p == '_')
            ++p;
        FPos = p;
        kind = TToken::toInteger;
        return {FTokenStart, static_cast<std::size_t>(p - FTokenStart)};
    }
    TToken k;
    switch (c) {
    case ':':
        k = p[1] == '=' ? TToken::toAssignment : TToken::toColon;
        p += k == TToken::toAssignment ? 2 : 1;
        break;
    case '(':
        if (p[1] == '*') {
            return ScanComment<F>(kind);
        }
        k = p[1] == '.' ? TToken::toLeftBrack : TToken::toLeftPar;
        p += k == TToken::toLeftBrack ? 2 : 1;
        break;
    case '.':
        k = p[1] == '.' ? TToken::toDoubleDot : p[1] == ')' ? TToken::toRightBrack : TToken::toDot;
        p += k == TToken::toDot ? 1 : 2;
        break;
    case '/':
        if (p[1] == '/') {
            return ScanComment<F>(kind);
        }
        k = TToken::toDiv;
        ++p;
        break;
    case '{':
        return ScanComment<F>(kind);
    case '#':
    case '\'': {
        const char *textEnd;
        kind = ScanString<F>(textEnd);
        return TextOf(FTokenStart, textEnd);
    }
    case '$':
        ++p;
        while (Is(*p, CHex) || (*p == '_' && DigitSeparators()))
            ++p;
        FPos = p;
        kind = TToken::toInteger;
        return {FTokenStart, static_cast<std::size_t>(p - FTokenStart)};

    case '=':
        k = TToken::toEquals;
        ++p;
        break;
    case ')':
        k = TToken::toRightPar;
        ++p;
        break;
    case '[':
        k = TToken::toLeftBrack;
        ++p;
        break;
    case ']':
        k = TToken::toRightBrack;
        ++p;
        break;
    case ';':
        k = TToken::toSemicolon;
        ++p;
        break;
    case ',':
        k = TToken::toComma;
        ++p;
        break;
    case '^':
        k = TToken::toCaret;
        ++p;
        break;
    case '@':
        k = TToken::toAt;
        ++p;
        break;
    case '\\':
        k = TToken::toBackslash;
        ++p;
        break;
    case '*':
        k = TToken::toMultiply;
        ++p;
        break;
    case '+':
        k = TToken::toPlus;
        ++p;
        break;
    case '-':
        k = TToken::toMinus;
        ++p;
        break;
    case '<':
        k = TToken::toLeftChevron;
        ++p;
        break;
    case '>':
        k = TToken::toRightChevron;
        ++p;
        break;
    default: // a byte that starts no token
        FPos = p + 1;
        kind = TToken::toNone;
        return TextOf(p, p + 1);
    }
    FPos = p;
    kind = k;
    if constexpr (F == TFlavour::Display)
        return {FTokenStart, static_cast<std::size_t>(p - FTokenStart)}; // "(." and ".)" keep their bytes
    else
        return TTokenKindText(k);
}

std::string_view TAnsiTokenizer::NextToken(TToken &kind, TKeywordCode &keyword) {
    return Scan<TFlavour::Ansi>(kind, keyword);
}

TUTF8Tokenizer::TUTF8Tokenizer(std::uint8_t targetCode) : TAnsiTokenizer(targetCode) {
    SetInputEncoding(TTextEncoding::Utf8);
}

std::string_view TUTF8Tokenizer::NextToken(TToken &kind, TKeywordCode &keyword) {
    return Scan<TFlavour::Utf8>(kind, keyword);
}

TUTF8DisplayTokenizer::TUTF8DisplayTokenizer(std::uint8_t targetCode) : TUTF8Tokenizer(targetCode) {}

std::string_view TUTF8DisplayTokenizer::NextToken(TToken &kind, TKeywordCode &keyword) {
    return Scan<TFlavour::Display>(kind, keyword);
}

std::unique_ptr<TAnsiTokenizer> CreateTokenizer(std::uint8_t targetCode) {
    if (targetCode > 8) return std::make_unique<TUTF8Tokenizer>(targetCode);
    return std::make_unique<TAnsiTokenizer>(targetCode);
}

std::unique_ptr<TAnsiTokenizer> CreateTokenizer() {
    return CreateTokenizer(AnalysisGlobals ? AnalysisGlobals->TargetCode : 0);
}

std::unique_ptr<TUTF8DisplayTokenizer> CreateDisplayTokenizer(std::uint8_t targetCode) {
    return std::make_unique<TUTF8DisplayTokenizer>(targetCode);
}

} // namespace tav

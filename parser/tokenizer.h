// The tokenizers: they turn the bytes of one module text into tokens (kind, keyword code, text), reading
// through a 64 KiB buffer that is refilled at line boundaries. TAnsiTokenizer reads the text of targets up
// to 8, TUTF8Tokenizer that of later targets, and TUTF8DisplayTokenizer keeps every byte (whitespace and
// comments included) for the syntax-coloured source pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/text.h"
#include "parser/text_source.h"
#include "parser/tokens.h"

namespace tav {

class TAnsiTokenizer {
public:
    static constexpr std::size_t BufferSize = 65536;

    explicit TAnsiTokenizer(std::uint8_t targetCode = 0);
    virtual ~TAnsiTokenizer();
    TAnsiTokenizer(const TAnsiTokenizer &) = delete;
    TAnsiTokenizer &operator=(const TAnsiTokenizer &) = delete;

    // Starts a new text read from `source` (not owned; it must outlive the reading). Line 0.
    virtual void Reset(IByteSource &source);
    // The next token and its text. `keyword` is KeywordCode(text) for a toSymbol and 0 otherwise; at the
    // end of the text every call gives toEndOfFile with an empty text. The text points into the
    // tokenizer's buffer (or is a constant) and stays valid until the next call.
    virtual std::string_view NextToken(TToken &kind, TKeywordCode &keyword);
    // The same, with the text copied into `text`, which keeps its capacity between calls.
    void NextToken(TToken &kind, TKeywordCode &keyword, std::string &text) { text.assign(NextToken(kind, keyword)); }

    // The current line, 0-based (after the last token read).
    int Line() const noexcept { return FLine; }
    // The byte offset in the text after the last token read.
    std::size_t Offset() const noexcept { return FBufferStart + static_cast<std::size_t>(FPos - FBuffer.get()); }
    // Reads on from byte `offset` of the current text, standing on `line`, as if every byte before it had
    // been read: `offset` and `line` must be an Offset() and Line() taken between two tokens of this text.
    // From the buffer when it holds that byte and has not read it yet, else the source moves there; false,
    // with nothing changed, when it cannot.
    bool Restart(std::size_t offset, int line);

    // The module name in error messages.
    std::string SourceName;
    // When set, error messages name the file and row of the line instead of SourceName and line + 1.
    void SetLinePlaces(const ILinePlaces *places) noexcept { FPlaces = places; }

    // The encoding of the bytes read: Ansi (Windows-1252) or Utf8. Token texts are UTF-8 either way.
    // The ANSI tokenizer starts with Ansi, the others with Utf8.
    void SetInputEncoding(TTextEncoding encoding) noexcept { FAnsiInput = encoding == TTextEncoding::Ansi; }
    std::uint8_t TargetCode() const noexcept { return FTargetCode; }

protected:
    enum class TFlavour { Ansi, Utf8, Display };
    template <TFlavour F> std::string_view Scan(TToken &kind, TKeywordCode &keyword);

private:
    // Binary numbers (%0101) and the digit separator _ in numbers are read from target 96 on.
    bool DigitSeparators() const noexcept { return FTargetCode >= 96; }
    template <TFlavour F> std::string_view ScanNumber(TToken &kind, TKeywordCode &keyword);
    template <TFlavour F> std::string_view ScanIdentifier(const char *textStart, TToken &kind, TKeywordCode &keyword);
    template <TFlavour F> TToken ScanString(const char *&textEnd);
    template <TFlavour F> void ScanMultiLinePart(char *&w, std::size_t quotes, bool &high);
    template <TFlavour F> std::string_view ScanComment(TToken &kind);

    // Refills the buffer when the read position stands on the end-of-text sentinel; false when the text
    // has ended. A NUL byte inside the text raises an error.
    bool ReadBuffer();
    // Keeps the part [from, to) of a token that is still open at the sentinel, then refills. False at
    // the end of the text.
    bool SpillAndRefill(const char *from, const char *to);
    [[noreturn]] void RaiseAtLine(const char *what) const;
    // The spilled part plus [begin, end), decoded to UTF-8: the bytes in the buffer when they need
    // neither, else FText.
    std::string_view TextOf(const char *begin, const char *end);

    std::uint8_t FTargetCode;
    bool FAnsiInput = true;
    IByteSource *FSource = nullptr;
    const ILinePlaces *FPlaces = nullptr;
    std::unique_ptr<char[]> FBuffer;
    char *FDataEnd;
    char *FTextEnd;      // holds the NUL sentinel
    char FSavedByte = 0; // the byte the sentinel replaced
    char *FPos;          // read position
    char *FTokenStart;
    std::size_t FBufferStart = 0; // the offset in the text of the buffer's first byte
    int FLine = 0;
    bool FSourceEnded = false;
    std::string FSpill; // the part of an open token kept over a refill
    std::string FText;  // a token text that is not a run of the buffer's bytes
    bool FSpilled = false;
};

class TUTF8Tokenizer : public TAnsiTokenizer {
public:
    explicit TUTF8Tokenizer(std::uint8_t targetCode);
    using TAnsiTokenizer::NextToken;
    std::string_view NextToken(TToken &kind, TKeywordCode &keyword) override;
};

class TUTF8DisplayTokenizer : public TUTF8Tokenizer {
public:
    explicit TUTF8DisplayTokenizer(std::uint8_t targetCode);
    using TAnsiTokenizer::NextToken;
    std::string_view NextToken(TToken &kind, TKeywordCode &keyword) override;
};

// A TUTF8Tokenizer for targets above 8, else a TAnsiTokenizer.
std::unique_ptr<TAnsiTokenizer> CreateTokenizer(std::uint8_t targetCode);
// The same for the target of the current analysis context.
std::unique_ptr<TAnsiTokenizer> CreateTokenizer();
std::unique_ptr<TUTF8DisplayTokenizer> CreateDisplayTokenizer(std::uint8_t targetCode);

} // namespace tav

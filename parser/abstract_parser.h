// The base of every parser: it owns the tokenizer, the statement buffer and the parser context, advances
// token by token (handing each token to the context and giving identifiers their identifier id), reads
// qualified and bracketed groups, checks expected tokens and targets, and raises syntax errors with their
// complete text.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/locations.h"
#include "parser/parser_context.h"
#include "parser/statement_buf.h"
#include "parser/text_source.h"
#include "parser/tokenizer.h"
#include "parser/tokens.h"

namespace tav {

// A set of target codes.
using TTargetSet = std::bitset<128>;

// The current token as the parser sees it.
struct TParserToken {
    // A view of the statement buffer's text (or of the parser's kept copy), valid as PreviousText below.
    std::string_view Text;
    // The text of the token before, kept by the statement buffer (valid until the next token is read).
    std::string_view PreviousText;
    std::int32_t Line = 0;
    TToken Kind = TToken::toNone;
    TKeywordCode Keyword = 0;
    int IdentId = -1; // -1 for a reserved word other than as, in, is and on, and for non-symbols
    TLoc LastIdentLoc = LocNone;
    bool Advance = true; // whether the main loop steps to the next token
};

class TAbstractParser {
public:
    // Creates the tokenizer for the current build's target, the statement buffer over it and the context.
    explicit TAbstractParser(std::string moduleName);
    virtual ~TAbstractParser();
    TAbstractParser(const TAbstractParser &) = delete;
    TAbstractParser &operator=(const TAbstractParser &) = delete;

    // Starts reading a module text (heading scan, interface, implementation, form) from its start.
    void StartModule(IByteSource &source);
    // Advances by one token; the context takes its text, line, kind and keyword in this order.
    void NextToken();
    // Loads the statement buffer's current token again, into the context as well (no previous text,
    // location, context side effects or hooks).
    void ReadCurrentToken();
    // The module and line of the current token; the line before at the end of the text.
    TLoc Location() const noexcept;

    // A dotted name starting at the next token ("System.SysUtils", "-1"); its last part is current.
    std::string ReadQualifiedName();
    // The text of the balanced "[" group the current token opens, without blanks; error 1 at the end.
    std::string ReadBracketed();
    // The same for "(" with error 2.
    std::string ReadParenthesized();

    void ExpectKeyword(TKeywordCode code);
    void ExpectSemicolon();
    void ExpectKind(TToken kind);
    void ExpectIdentifier();
    // Steps to the next token; the main loop advances past it only when it is ";".
    void ReadOptionalSemicolon();
    void CheckMinTarget(std::uint8_t minTarget);
    void CheckTargetSet(const TTargetSet &targets);

    // Raises the syntax error `code`: EOwnHandledError with the text of ErrorMessage.
    [[noreturn]] void Error(int code);
    // The complete text of syntax error `code` at the current token (a form parser words its own).
    virtual std::string ErrorMessage(int code) const;

    // Frees the statement buffer once the module's parse is complete; a later StartModule makes a new one.
    void FreeStatementBuf() noexcept;
    // Reads on to the keyword implementation, which becomes the current token; false at the end of the
    // text, where the current token and its texts stay as they were. `first`, when set, is the place of
    // the text's first implementation keyword, found by an earlier pass over the same text.
    bool SkipToImplementation(const TStatementPlace &first = {});

    const std::string &ModuleName() const noexcept { return FModuleName; }
    const TParserToken &Token() const noexcept { return FToken; }
    TParserToken &Token() noexcept { return FToken; }
    TStatementBuf &StatementBuf() noexcept { return *FStatementBuf; }
    TAnsiTokenizer &Tokenizer() noexcept { return *FTokenizer; }
    TPContext &Context() noexcept { return *FContext; }
    const TPContext &Context() const noexcept { return *FContext; }

    // The module's index in the build's module list (0 = the main module).
    TModIndex ModIndex = 0;
    // The format of the module's file in error texts ("ANSI", "UTF8", ...).
    std::string FileFormat = "ANSI";

protected:
    // Called by NextToken after the token is loaded, handed to the context, given its identifier id and
    // fed to the duplicate-code token map.
    virtual void TokenRead() {}

private:
    // Names the file and row of a line of this module for the tokenizer's errors, through the build's
    // source locator.
    class TLocatorPlaces : public ILinePlaces {
    public:
        explicit TLocatorPlaces(const TAbstractParser &parser) noexcept : FParser(parser) {}
        std::string GetSourceName(int line) const override;
        int GetRow(int line) const override;

    private:
        const TAbstractParser &FParser;
    };

    // Takes a token of the statement buffer with its identifier id.
    void LoadToken(const TBufToken &t);
    std::string ReadGroup(TToken open, TToken close, int unclosedError);

    std::string FModuleName;
    std::unique_ptr<TAnsiTokenizer> FTokenizer;
    std::unique_ptr<TStatementBuf> FStatementBuf;
    std::unique_ptr<TPContext> FContext;
    TParserToken FToken;
    // The statement buffer's fill count when the current token was read.
    std::uint32_t FTokenFill = 0;
    // The statement buffer's text of the current token.
    std::string_view FCurrentText;
    // Copies the texts the token and the context show into FKeptTexts, for when the buffer's arenas that
    // hold them are reused or freed; a text without room for its copy is dropped.
    void KeepTexts() noexcept;
    // Copies of the texts above and in the context while no buffer arena holds them.
    std::string FKeptTexts[5];
    TLocatorPlaces FPlaces{*this};
};

} // namespace tav

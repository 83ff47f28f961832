// Syntax-coloured HTML of Pascal source: a code stream that writes token spans, line spans (with ids,
// numbers and anchors) into one growing buffer, and the listings of module source, of declaration
// excerpts and of code examples from comments. Every span the stream opens is closed, and every text that
// reaches the page is HTML-escaped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/locations.h"

namespace tav {

class TAbsElement;
class TCodeLines;
class TSourceModule;
class TStringList;

// The combined lines of a module's own-file rows and their statuses. Rows of the own file appear in
// ascending order among the combined lines (include files expand between them, cut lines leave gaps), so
// rows asked front to back are found in a few steps each.
class TModuleRows {
public:
    explicit TModuleRows(const TSourceModule *module) noexcept;
    // The combined line of the 0-based row of the module's own file; -1 when there is none.
    int LineOfRow(int row);
    // The combined line is inactive (excluded by conditional compilation).
    bool IsInvalidLine(int line) const;

private:
    const TCodeLines *FLines;
    int FLastRow = -1;
    int FLastLine = -1;
};

// A text stream of source HTML. The first non-empty text opens line `Line` + 1 without a line break
// before it; each CR LF in a token's text ends the line and opens the next. The writers of one excerpt
// must be called in text order.
class TAbstractCodeStream {
public:
    virtual ~TAbstractCodeStream() = default;

    // Writes the start of a token span of class `kind` with extra attributes.
    virtual void BeginToken(std::string_view kind, std::string_view attributes) = 0;
    // Writes text that may span lines: at each CR LF the line ends and the span of `kind` is reopened
    // on the next line. A CR at the very end is written; other lone CRs are dropped.
    void WriteText(std::string_view text, std::string_view kind);
    // Ends the current line and starts the next; `lineBreak` writes CR LF between them.
    virtual void NewLine(bool lineBreak) = 0;

    // The next text opens line `lineBefore` + 1.
    void Reset(int lineBefore) noexcept;
    // The whitespace (codes 0 to 32) before the first and after the last other character of the text;
    // CR LF in it ends the line.
    void WriteLeadingSpace(std::string_view text);
    void WriteTrailingSpace(std::string_view text);

    // Appends raw text.
    void Write(std::string_view text) { FText += text; }
    const std::string &Text() const noexcept { return FText; }
    std::string TakeText() noexcept { return std::move(FText); }

    bool Started = false;
    // The number of the current output line.
    int Line = 0;

protected:
    // The whitespace characters of text[from, to): CR LF starts a new line.
    void WriteSpaceRun(std::string_view text, std::size_t from, std::size_t to);

    std::string FText;
};

class THtmlCodeStream : public TAbstractCodeStream {
public:
    // `module` (not owned, may be nil) decides, by its line statuses, which tokens are inactive.
    THtmlCodeStream(bool anchorLines, bool showLineNumbers, bool lineIds, const TSourceModule *module);

    // A token begun on an inactive line of the module gets class "No" instead of `kind`.
    void BeginToken(std::string_view kind, std::string_view attributes) override;
    void NewLine(bool lineBreak) override;

    // One writer per token kind; each trims the token text, writes nothing for an empty text, and keeps
    // the whitespace around the token (and the line breaks in it) outside the span.
    void WriteKeyword(std::string_view text);
    void WriteNumber(std::string_view text);
    void WriteStringLiteral(std::string_view text);
    void WriteSymbol(std::string_view text);
    void WriteComment(std::string_view text);
    // "XId" when not linked, else "EId" when emphasised, else "Id" ("Const" for WriteConstant).
    void WriteIdentifier(std::string_view text, std::string_view attributes, bool linked, bool emphasised);
    void WriteConstant(std::string_view text, std::string_view attributes, bool linked, bool emphasised);
    // As WriteIdentifier with `linkHtml` (already HTML) as the span's content.
    void WriteLinkedIdentifier(std::string_view text, std::string_view linkHtml, bool linked, bool emphasised);
    // A comment that begins with a compiler directive: class "Def", split at its line breaks.
    void WriteDirectiveComment(std::string_view text);
    void WriteSpace(std::string_view text);

    bool AnchorLines;
    bool ShowLineNumbers;
    bool LineIds;
    bool LineOpen = false;
    // Set at creation.
    const TSourceModule *const Module;

private:
    // Leading space, span start, `content` (escaped or not), "</span>", trailing space.
    void WriteToken(std::string_view text, std::string_view kind, std::string_view attributes,
                    std::string_view content, bool escape);
    // The row of the current line is inactive.
    bool IsInactiveLine();

    TModuleRows FRows;
    int FStatusLine = 0;
    bool FStatusKnown = false;
    bool FStatusInactive = false;
    // Directive comments keep their class on inactive lines.
    bool FKeepClass = false;
    std::string FScratch;
};

struct TSourceListingOptions {
    // The project's FilesParsed parser option (2: only the main file was parsed).
    std::uint8_t FilesParsed = 0;
    // A module or element source listing (not a declaration excerpt): the highlights count only then.
    bool SourceListing = false;
    bool HiLiUnusedIds = false;
    bool HiLiExposedIds = false;
    bool HiLiExposedUnusedIds = false;
};

// Resolves one identifier of a listing: given the escaped identifier text, the listed element and the
// identifier's location, sets `linkHtml` (empty: no link) and `found` (nil: nothing denoted).
using TLinkResolver = std::function<void(std::string &linkHtml, std::string_view identifierHtml,
                                         const TAbsElement *listed, TAbsElement *&found, TLoc loc)>;

// Writes the lines as HTML into the stream. `element` is the listed element (a TModule for a whole
// module), `module` and `modIndex` its module, `lineBefore` the number before the first line shown;
// `memberDecl` starts inside a class declaration (declaration excerpts of members and class types).
void WriteSourceListing(const TStringList &lines, const TAbsElement *element, THtmlCodeStream &stream,
                        const TLinkResolver &resolver, const TSourceModule *module, int modIndex,
                        int lineBefore, const TSourceListingOptions &options, bool memberDecl);
// A code example of a comment: no links, no highlights.
void WriteCodeBlockListing(const TStringList &lines, THtmlCodeStream &stream);

// Listing sections: 0 none, 1 class declaration, 2 var/const/label, 3 exports, 4 routine heading,
// 5 statement block.
// Whether a directive word is shown as a keyword in the section.
bool IsDirectiveKeyword(std::string_view word, std::uint8_t section);
// The section after a reserved word.
void UpdateListingSection(std::string_view word, std::uint8_t &section);

} // namespace tav

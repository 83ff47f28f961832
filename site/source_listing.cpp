#include "site/source_listing.h"

#include <algorithm>
#include <charconv>

#include "foundation/string_helpers.h"
#include "foundation/string_list.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_ids.h"
#include "model/element_tests.h"
#include "model/usage_analysis.h"
#include "parser/keywords.h"
#include "parser/text_source.h"
#include "parser/tokenizer.h"
#include "site/module_queries.h"
#include "site/xml_stream_writer.h"
#include "source/code_lines.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {

namespace {

constexpr bool IsSpace(char c) noexcept {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimSpace(std::string_view text) noexcept {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

template <class Integer> void AppendNumber(std::string &out, Integer n) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, result.ptr);
}

bool StartsWithDirectiveOpener(std::string_view text) noexcept {
    return text.starts_with("{$") || text.starts_with("(*$");
}

} // namespace

// ---- TModuleRows

TModuleRows::TModuleRows(const TSourceModule *module) noexcept : FLines(module ? module->Lines.get() : nullptr) {}

int TModuleRows::LineOfRow(int row) {
    if (!FLines || row < 0) return -1;
    const int count = FLines->GetCount();
    for (int i = (row > FLastRow && FLastLine >= 0) ? FLastLine + 1 : 0; i < count; ++i) {
        if (FLines->GetFileIndex(i) != 0) continue;
        const int r = FLines->GetSourceRow(i);
        if (r > row) break;
        if (r == row) {
            FLastRow = row;
            FLastLine = i;
            return i;
        }
    }
    return -1;
}

bool TModuleRows::IsInvalidLine(int line) const {
    return FLines && line >= 0 && line < FLines->GetCount() && FLines->GetStatus(line) == stInvalid;
}

// ---- TAbstractCodeStream

void TAbstractCodeStream::Reset(int lineBefore) noexcept {
    Line = lineBefore;
    Started = false;
}

void TAbstractCodeStream::WriteSpaceRun(std::string_view text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (c != '\r') {
            FText += c;
        } else if (i + 1 < text.size() && text[i + 1] == '\n') {
            NewLine(true);
            ++i;
        } else if (i + 1 == text.size()) {
            FText += c;
        }
    }
}

void TAbstractCodeStream::WriteLeadingSpace(std::string_view text) {
    if (!Started && !text.empty()) {
        Started = true;
        NewLine(false);
    }
    std::size_t end = 0;
    while (end < text.size() && IsSpace(text[end]))
        ++end;
    WriteSpaceRun(text, 0, end);
}

void TAbstractCodeStream::WriteTrailingSpace(std::string_view text) {
    std::size_t last = text.size();
    while (last > 0 && IsSpace(text[last - 1]))
        --last;
    if (last == 0) return;
    WriteSpaceRun(text, last, text.size());
}

void TAbstractCodeStream::WriteText(std::string_view text, std::string_view kind) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') continue;
        FText.append(text.data() + runStart, i - runStart);
        if (i + 1 < text.size() && text[i + 1] == '\n') {
            // The token's span ends with its line and opens again on the next one.
            FText += "</span>";
            NewLine(true);
            BeginToken(kind, {});
            ++i;
        } else if (i + 1 == text.size()) {
            FText += '\r';
        }
        runStart = i + 1;
    }
    if (runStart < text.size()) FText.append(text.data() + runStart, text.size() - runStart);
}

// ---- THtmlCodeStream

THtmlCodeStream::THtmlCodeStream(bool anchorLines, bool showLineNumbers, bool lineIds, const TSourceModule *module)
    : AnchorLines(anchorLines), ShowLineNumbers(showLineNumbers), LineIds(lineIds), Module(module), FRows(module) {}

void THtmlCodeStream::NewLine(bool lineBreak) {
    ++Line;
    if (LineOpen) {
        FText += "</span>";
        LineOpen = false;
    }
    if (lineBreak) FText += "\r\n";
    if (LineIds) {
        FText += "<span id=\"L";
        AppendNumber(FText, Line);
        FText += "\">";
    } else {
        FText += "<span>";
    }
    LineOpen = true;
    if (!ShowLineNumbers) return;
    FText += "<span class=\"Ln\">";
    const std::size_t start = FText.size();
    AppendNumber(FText, Line);
    const std::size_t width = FText.size() - start;
    if (width < 6) FText.append(6 - width, ' ');
    if (AnchorLines) {
        FText += "<a name=\"L";
        FText.append(FText, start, width);
        FText += "\"></a>";
    }
    FText += "</span>";
}

bool THtmlCodeStream::IsInactiveLine() {
    if (!FStatusKnown || FStatusLine != Line) {
        FStatusLine = Line;
        FStatusKnown = true;
        FStatusInactive = FRows.IsInvalidLine(FRows.LineOfRow(Line - 1));
    }
    return FStatusInactive;
}

void THtmlCodeStream::BeginToken(std::string_view kind, std::string_view attributes) {
    bool inactive = false;
    // A failed look-up keeps the token's own class: the span start is never lost.
    try {
        inactive = Module && !FKeepClass && IsInactiveLine();
    } catch (...) {
        inactive = false;
    }
    FText += "<span class=\"";
    FText += inactive ? std::string_view("No") : kind;
    FText += '"';
    if (!attributes.empty()) {
        FText += ' ';
        FText += attributes;
    }
    FText += '>';
}

void THtmlCodeStream::WriteToken(std::string_view text, std::string_view kind, std::string_view attributes,
                                 std::string_view content, bool escape) {
    if (text.empty()) return;
    WriteLeadingSpace(text);
    BeginToken(kind, attributes);
    if (escape) {
        FScratch.clear();
        AppendHtmlEscaped(FScratch, content);
        WriteText(FScratch, kind);
    } else {
        FText += content;
    }
    FText += "</span>";
    WriteTrailingSpace(text);
}

void THtmlCodeStream::WriteKeyword(std::string_view text) {
    WriteToken(text, "Kw", {}, TrimSpace(text), true);
}

void THtmlCodeStream::WriteNumber(std::string_view text) {
    WriteToken(text, "Num", {}, TrimSpace(text), true);
}

void THtmlCodeStream::WriteStringLiteral(std::string_view text) {
    WriteToken(text, "Str", {}, TrimSpace(text), true);
}

void THtmlCodeStream::WriteSymbol(std::string_view text) {
    WriteToken(text, "Uh", {}, TrimSpace(text), true);
}

void THtmlCodeStream::WriteComment(std::string_view text) {
    WriteToken(text, "Cmt", {}, TrimSpace(text), true);
}

void THtmlCodeStream::WriteIdentifier(std::string_view text, std::string_view attributes, bool linked,
                                      bool emphasised) {
    WriteToken(text, !linked ? "XId" : emphasised ? "EId" : "Id", attributes, TrimSpace(text), true);
}

void THtmlCodeStream::WriteConstant(std::string_view text, std::string_view attributes, bool linked,
                                    bool emphasised) {
    WriteToken(text, !linked ? "XId" : emphasised ? "EId" : "Const", attributes, TrimSpace(text), true);
}

void THtmlCodeStream::WriteLinkedIdentifier(std::string_view text, std::string_view linkHtml, bool linked,
                                            bool emphasised) {
    WriteToken(text, !linked ? "XId" : emphasised ? "EId" : "Id", {}, linkHtml, false);
}

void THtmlCodeStream::WriteDirectiveComment(std::string_view text) {
    if (text.empty()) return;
    WriteLeadingSpace(text);
    FKeepClass = true;
    BeginToken("Def", {});
    FScratch.clear();
    AppendHtmlEscaped(FScratch, TrimSpace(text));
    WriteText(FScratch, "Def");
    FKeepClass = false;
    FText += "</span>";
    WriteTrailingSpace(text);
}

void THtmlCodeStream::WriteSpace(std::string_view text) {
    WriteLeadingSpace(text);
}

// ---- Sections

bool IsDirectiveKeyword(std::string_view word, std::uint8_t section) {
    auto is = [word](std::string_view w) { return SameTextAscii(word, w); };
    if (is("contains") || is("library") || is("package") || is("requires")) return true;
    if (is("absolute")) return section == 4;
    if (is("cdecl") || is("pascal") || is("register") || is("safecall") || is("stdcall"))
        return section == 1 || section == 4;
    if (is("index")) return section == 1 || section == 3;
    if (is("name")) return section == 3;
    if (is("abstract") || is("default") || is("dispid") || is("override") || is("private") || is("protected") ||
        is("public") || is("published") || is("read") || is("reintroduce") || is("virtual") || is("write"))
        return section == 1;
    return false;
}

void UpdateListingSection(std::string_view word, std::uint8_t &section) {
    auto is = [word](std::string_view w) { return SameTextAscii(word, w); };
    if (is("class"))
        section = 1;
    else if (is("exports"))
        section = 3;
    else if (is("begin"))
        section = 5;
    else if (is("end")) {
        if (section == 1) section = 0;
    } else if (is("var") || is("const")) {
        if (section != 1) section = 2;
    } else if (is("label"))
        section = 2;
    else if (is("function") || is("procedure")) {
        if (section != 1) section = 4;
    }
}

// ---- Listings

namespace {

// The lines as the tokenizer reads them: each line ended by CR LF (a CR or LF inside a line ends it
// too), NUL and other control characters and bytes that are no UTF-8 replaced by U+FFFD.
std::string ListingText(const TStringList &lines) {
    std::size_t size = 0;
    for (int i = 0; i < lines.GetCount(); ++i)
        size += lines.Get(i).size() + 2;
    std::string text;
    text.reserve(size + size / 16);
    for (int i = 0; i < lines.GetCount(); ++i) {
        std::string_view line = lines.Get(i);
        for (;;) {
            const std::size_t end = line.find_first_of("\r\n");
            AppendXmlSafeText(text, line.substr(0, end));
            text += "\r\n";
            if (end == std::string_view::npos) break;
            const std::size_t next = (line[end] == '\r' && end + 1 < line.size() && line[end + 1] == '\n') ? end + 2
                                                                                                          : end + 1;
            if (next >= line.size()) break;
            line.remove_prefix(next);
        }
    }
    return text;
}

std::uint8_t ListingTargetCode() noexcept {
    return AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
}

// Exactly one module of the run's module list is loaded.
bool SingleModuleLoaded() {
    const TSourceModuleList *modules = AnalysisGlobals ? AnalysisGlobals->Modules.get() : nullptr;
    if (!modules) return false;
    int loaded = 0;
    for (int i = 0; i < modules->GetCount() && loaded < 2; ++i)
        loaded += modules->IsModuleLoaded(i) ? 1 : 0;
    return loaded == 1;
}

class TListingWriter {
public:
    TListingWriter(const TAbsElement *element, THtmlCodeStream &stream, const TLinkResolver &resolver,
                   const TSourceModule *module, int modIndex, const TSourceListingOptions &options)
        : FElement(element), FStream(stream), FResolver(resolver), FModule(module), FModIndex(modIndex),
          FOptions(options), FRows(module), FModuleListing(IsA<TModule>(element)) {}

    void Identifier(std::string_view text, int tokenLine);

private:
    TLoc IdentifierLoc(int tokenLine);
    bool IsInterfacePart(TLoc loc) const noexcept {
        return FModule && loc.Line <= FModule->ImplementationLine;
    }

    const TAbsElement *FElement;
    THtmlCodeStream &FStream;
    const TLinkResolver &FResolver;
    const TSourceModule *FModule;
    int FModIndex;
    const TSourceListingOptions &FOptions;
    TModuleRows FRows;
    bool FModuleListing;
    int FSkipInterfaced = -1; // not asked yet
    std::string FLink;
    std::string FIdHtml;
    std::string FAttributes;
};

TLoc TListingWriter::IdentifierLoc(int tokenLine) {
    if (FModuleListing) {
        const int line = FRows.LineOfRow(tokenLine);
        return line < 0 ? LocNone : TLoc{FModIndex, line};
    }
    if (!FElement) return LocNone;
    const TLoc definition = FElement->GetDefinitionLoc();
    if (definition.Line < 0) return LocNone;
    return TLoc{FElement->GetModIdx(), definition.Line + tokenLine};
}

void TListingWriter::Identifier(std::string_view text, int tokenLine) {
    const std::string_view trimmed = TrimSpace(text);
    const TLoc loc = IdentifierLoc(tokenLine);
    FLink.clear();
    FIdHtml.clear();
    AppendHtmlEscaped(FIdHtml, trimmed);
    TAbsElement *found = nullptr;
    if (FResolver) FResolver(FLink, FIdHtml, FElement, found, loc);
    if (loc.Line >= 0 && FRows.IsInvalidLine(loc.Line)) FLink.clear();

    bool linked = true, emphasised = false;
    if (found) {
        const bool isModule = IsA<TModule>(found);
        bool checkExposed = true;
        if (isModule && !found->DeclaredAt(loc)) {
            const std::uint8_t usage = FModule ? GetUnitUsage(found->GetModIdx(), *FModule) : 1;
            linked = usage != 0;
            emphasised = usage == 2 && IsInterfacePart(loc);
            checkExposed = false;
        } else if (FOptions.SourceListing && FOptions.HiLiUnusedIds && !isModule) {
            if (FSkipInterfaced < 0) FSkipInterfaced = (FOptions.FilesParsed == 2 || SingleModuleLoaded()) ? 1 : 0;
            const bool isBase = IsA<TAbsBaseElement>(found);
            if (!(FSkipInterfaced == 1 && isBase && IsInterfacedScope(found))) {
                linked = isBase && !IsUnusedIdentifier(found);
                if (!linked && !FOptions.HiLiExposedUnusedIds && IsInterfacedScope(found)) {
                    linked = true;
                    checkExposed = false;
                }
            }
        }
        if (checkExposed && FOptions.SourceListing && FOptions.HiLiExposedIds && linked && !isModule) {
            emphasised = IsInterfacePart(loc) && IsNeedlesslyInterfaced(found);
            if (!emphasised) emphasised = found->DeclaredAt(loc) && IsNeedlesslyPublic(found);
        }
    }

    if (!FLink.empty()) {
        FStream.WriteLinkedIdentifier(text, FLink, linked, emphasised);
        return;
    }
    FAttributes.clear();
    if (found && FOptions.SourceListing) {
        FAttributes = "ID=\"I";
        AppendNumber(FAttributes, ElementId(found));
        FAttributes += '"';
    }
    if (IsA<TPascalConstant>(found))
        FStream.WriteConstant(text, FAttributes, linked, emphasised);
    else
        FStream.WriteIdentifier(text, FAttributes, linked, emphasised);
}

// The tokenizer reads whole lines into a 64 KiB buffer: a longer line is shown as plain text.
constexpr std::size_t MaxTokenizedLine = 60000;

// Writes the tokens of `text` (whole lines, each ended by CR LF) that starts at line `firstLine` of the
// listing; `identifier` writes the identifiers that are not shown as keywords.
template <class IdentifierWriter>
void WriteTokenRange(std::string_view text, int firstLine, THtmlCodeStream &stream, TUTF8DisplayTokenizer &tokenizer,
                     std::uint8_t &section, IdentifierWriter &identifier) {
    if (text.empty()) return;
    TMemoryByteSource source(text);
    tokenizer.Reset(source);
    TToken kind = TToken::toNone;
    TKeywordCode keyword = 0;
    std::string token;
    for (;;) {
        tokenizer.NextToken(kind, keyword, token);
        if (kind == TToken::toEndOfFile) break;
        switch (kind) {
        case TToken::toWhitespace: stream.WriteSpace(token); break;
        case TToken::toSymbol:
            if (keyword != 0) {
                stream.WriteKeyword(token);
                UpdateListingSection(TrimSpace(token), section);
            } else if (!token.empty()) {
                const std::string_view word = TrimSpace(token);
                if (DirectiveCode(word) != 0 && IsDirectiveKeyword(word, section))
                    stream.WriteKeyword(token);
                else
                    identifier(token, firstLine + tokenizer.Line());
            }
            break;
        case TToken::toAnsiString:
        case TToken::toUnicodeString: stream.WriteStringLiteral(token); break;
        case TToken::toInteger:
        case TToken::toFloat: stream.WriteNumber(token); break;
        case TToken::toComment:
            if (StartsWithDirectiveOpener(TrimSpace(token)))
                stream.WriteDirectiveComment(token);
            else
                stream.WriteComment(token);
            break;
        case TToken::toSlashComment: stream.WriteComment(token); break;
        default: stream.WriteSymbol(token); break;
        }
    }
}

template <class IdentifierWriter>
void WriteTokens(const TStringList &lines, THtmlCodeStream &stream, std::uint8_t section,
                 IdentifierWriter &&identifier) {
    const std::string text = ListingText(lines);
    std::unique_ptr<TUTF8DisplayTokenizer> tokenizer = CreateDisplayTokenizer(ListingTargetCode());
    std::size_t rangeStart = 0;
    int rangeLine = 0, line = 0;
    std::string escaped;
    for (std::size_t pos = 0; pos < text.size(); ++line) {
        const std::size_t end = text.find("\r\n", pos) + 2;
        if (end - pos > MaxTokenizedLine) {
            WriteTokenRange(std::string_view(text).substr(rangeStart, pos - rangeStart), rangeLine, stream, *tokenizer,
                            section, identifier);
            const std::string_view longLine = std::string_view(text).substr(pos, end - pos);
            stream.WriteLeadingSpace(longLine);
            escaped.clear();
            AppendHtmlEscaped(escaped, TrimSpace(longLine));
            stream.Write(escaped);
            stream.WriteTrailingSpace(longLine);
            rangeStart = end;
            rangeLine = line + 1;
        }
        pos = end;
    }
    WriteTokenRange(std::string_view(text).substr(rangeStart), rangeLine, stream, *tokenizer, section, identifier);
    stream.Write("</span>");
    stream.LineOpen = false;
}

} // namespace

void WriteSourceListing(const TStringList &lines, const TAbsElement *element, THtmlCodeStream &stream,
                        const TLinkResolver &resolver, const TSourceModule *module, int modIndex,
                        int lineBefore, const TSourceListingOptions &options, bool memberDecl) {
    stream.Reset(lineBefore);
    TListingWriter writer(element, stream, resolver, module, modIndex, options);
    WriteTokens(lines, stream, memberDecl ? 1 : 0,
                [&writer](std::string_view token, int tokenLine) { writer.Identifier(token, tokenLine); });
}

void WriteCodeBlockListing(const TStringList &lines, THtmlCodeStream &stream) {
    WriteTokens(lines, stream, 0,
                [&stream](std::string_view token, int) { stream.WriteIdentifier(token, {}, true, false); });
}

} // namespace tav

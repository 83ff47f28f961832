#include "parser/abstract_parser.h"

#include <algorithm>
#include <utility>

#include "foundation/exceptions.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_names.h"
#include "model/source_locator.h"
#include "parser/clone_code_manager.h"
#include "parser/keywords.h"
#include "project/target_codes.h"

namespace tav {

namespace {

std::uint8_t CurrentTarget() noexcept {
    return AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
}

} // namespace

TAbstractParser::TAbstractParser(std::string moduleName)
    : FModuleName(std::move(moduleName)), FTokenizer(CreateTokenizer()),
      FStatementBuf(std::make_unique<TStatementBuf>(*FTokenizer)), FContext(std::make_unique<TPContext>()) {
    FContext->Buffer = FStatementBuf.get();
}

TAbstractParser::~TAbstractParser() = default;

std::string TAbstractParser::TLocatorPlaces::GetSourceName(int line) const {
    return CurrentSourceLocator()->SourceName({FParser.ModIndex, line});
}

int TAbstractParser::TLocatorPlaces::GetRow(int line) const {
    return LocRow({FParser.ModIndex, line});
}

void TAbstractParser::StartModule(IByteSource &source) {
    FTokenizer->Reset(source);
    FTokenizer->SourceName = FModuleName;
    FTokenizer->SetLinePlaces(CurrentSourceLocator() != nullptr ? &FPlaces : nullptr);
    // A parser whose buffer was freed may still be asked for another pass.
    if (!FStatementBuf) FStatementBuf = std::make_unique<TStatementBuf>(*FTokenizer);
    FStatementBuf->Clear();
    FContext->Buffer = FStatementBuf.get();
    FContext->ModIndex = ModIndex;
}

void TAbstractParser::NextToken() {
    TPContext &c = *FContext;
    const TBufToken &t = FStatementBuf->ReadToken();
    FTokenFill = FStatementBuf->FillCount();
    LoadToken(t);
    // The texts are views of the buffer's texts, which it keeps long enough.
    FToken.PreviousText = FCurrentText;
    FCurrentText = t.Text;
    c.PreviousTokenText = c.TokenText;
    c.TokenText = t.Text;
    c.SetLine(t.Line);
    const TKeywordCode keyword = t.Kind == TToken::toSymbol ? t.Keyword : 0;
    c.SetTokenKind(t.Kind, keyword);
    c.SetKeyword(keyword);
    c.IdentifierId = FToken.IdentId;
    if (FToken.Kind == TToken::toSymbol && FToken.Keyword == 0) {
        FToken.LastIdentLoc = Location();
        c.LastIdentifierLoc = FToken.LastIdentLoc;
    }
    // Every token of a statement of a reported routine goes into the duplicate-code token map.
    if (c.BlockPart == 3 && c.Reported && AnalysisGlobals && AnalysisGlobals->CloneCodeManager)
        if (const TAbsElement *routine = c.CurrentDeclaration())
            AnalysisGlobals->CloneCodeManager->AddToken(ModIndex, c.Line, routine, t.Kind, c.Keyword);
    TokenRead();
}

void TAbstractParser::ReadCurrentToken() {
    const TBufToken &t = FStatementBuf->CurrentToken();
    LoadToken(t);
    TPContext &c = *FContext;
    // After a skip over whole statements the buffer no longer holds the previous text.
    if (FStatementBuf->FillCount() > FTokenFill + 1) {
        FToken.PreviousText = {};
        c.PreviousTokenText = {};
    }
    FTokenFill = FStatementBuf->FillCount();
    FCurrentText = t.Text;
    c.TokenText = t.Text;
    c.SetLine(t.Line);
    c.SetTokenKindOnly(t.Kind);
    c.Keyword = t.Kind == TToken::toSymbol ? t.Keyword : 0;
    c.IdentifierId = FToken.IdentId;
}

void TAbstractParser::LoadToken(const TBufToken &t) {
    FToken.Text = t.Text;
    FToken.Line = t.Line;
    FToken.Kind = t.Kind;
    FToken.Keyword = t.Keyword;
    if (t.Kind == TToken::toSymbol && !HasNoIdentifierId(t.Keyword)) {
        FToken.IdentId = AnalysisGlobals->Identifiers->AddLowerCase(t.Text);
    } else {
        FToken.IdentId = -1;
    }
}

TLoc TAbstractParser::Location() const noexcept {
    // At the end of the text the tokenizer stands on the line after the last one; an empty text has
    // no line before it.
    const std::int32_t line = FToken.Kind == TToken::toEndOfFile ? std::max(FToken.Line - 1, 0) : FToken.Line;
    return {ModIndex, line};
}

std::string TAbstractParser::ReadQualifiedName() {
    std::string name;
    for (;;) {
        NextToken();
        if (name.empty() && (FToken.Kind == TToken::toPlus || FToken.Kind == TToken::toMinus)) {
            name += FToken.Text;
            NextToken();
        }
        name += FToken.Text;
        if (FStatementBuf->PeekNext().Kind != TToken::toDot) return name;
        NextToken();
        name += '.';
    }
}

std::string TAbstractParser::ReadGroup(TToken open, TToken close, int unclosedError) {
    std::string text(TTokenKindText(open));
    NextToken();
    int depth = 1;
    while (FToken.Kind != TToken::toEndOfFile) {
        text += FToken.Text;
        if (FToken.Kind == open) {
            ++depth;
        } else if (FToken.Kind == close) {
            if (depth == 1) return text;
            --depth;
        }
        NextToken();
    }
    Error(unclosedError);
}

std::string TAbstractParser::ReadBracketed() {
    return ReadGroup(TToken::toLeftBrack, TToken::toRightBrack, 1);
}

std::string TAbstractParser::ReadParenthesized() {
    return ReadGroup(TToken::toLeftPar, TToken::toRightPar, 2);
}

void TAbstractParser::ExpectKeyword(TKeywordCode code) {
    NextToken();
    if (FToken.Keyword != code) Error(3);
}

void TAbstractParser::ExpectSemicolon() {
    NextToken();
    if (FToken.Kind != TToken::toSemicolon) Error(6);
}

void TAbstractParser::ExpectKind(TToken kind) {
    NextToken();
    if (FToken.Kind != kind) Error(7);
}

void TAbstractParser::ExpectIdentifier() {
    NextToken();
    if (FToken.Kind != TToken::toSymbol) Error(9);
    if (HasNoIdentifierId(FToken.Keyword)) Error(8);
}

void TAbstractParser::ReadOptionalSemicolon() {
    NextToken();
    FToken.Advance = FToken.Kind == TToken::toSemicolon;
}

void TAbstractParser::CheckMinTarget(std::uint8_t minTarget) {
    if (CurrentTarget() < minTarget) Error(4);
}

void TAbstractParser::CheckTargetSet(const TTargetSet &targets) {
    const std::uint8_t target = CurrentTarget();
    if (target >= targets.size() || !targets.test(target)) Error(5);
}

void TAbstractParser::Error(int code) {
    throw EParserError(ErrorMessage(code));
}

std::string TAbstractParser::ErrorMessage(int code) const {
    if (code == 12)
        return "Error loading module " + FModuleName + ".\r\nCheck that the file format is ANSI or UTF8.";
    const TLoc loc = Location();
    const ISourceLocator *locator = CurrentSourceLocator();
    const std::string sourceName = locator ? locator->SourceName(loc) : "???";
    return "Syntax error type #" + std::to_string(code) + " (" + std::string(FToken.Text) + ") at " + sourceName +
           " row " + std::to_string(LocRow(loc)) + "\r\n\r\nFormat: " + FileFormat +
           "\r\nCompiler: " + TargetCodeName(CurrentTarget()) +
           "\r\nToken: " + std::string(TTokenKindText(FToken.Kind)) + "\r\n\r\n" + SourceContextText(loc);
}

void TAbstractParser::KeepTexts() noexcept {
    TPContext &c = *FContext;
    std::string_view *texts[] = {&FToken.Text, &FToken.PreviousText, &FCurrentText, &c.PreviousTokenText,
                                 &c.TokenText};
    static_assert(sizeof texts / sizeof texts[0] == sizeof FKeptTexts / sizeof FKeptTexts[0]);
    // A text may already be a view of a kept copy (of its own or another one): read them all before any
    // copy is replaced.
    std::string copies[std::size(texts)];
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        try {
            copies[i].assign(*texts[i]);
        } catch (...) { // no room for the copy: the text is dropped
            copies[i].clear();
        }
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        FKeptTexts[i].swap(copies[i]);
        *texts[i] = FKeptTexts[i];
    }
}

void TAbstractParser::FreeStatementBuf() noexcept {
    // The texts the token and the context still show live in the buffer's arenas.
    KeepTexts();
    FContext->Buffer = nullptr;
    FStatementBuf.reset();
}

bool TAbstractParser::SkipToImplementation(const TStatementPlace &first) {
    // The skip reuses every arena of the buffer: when it finds no implementation, the current texts must
    // survive it.
    KeepTexts();
    if (!FStatementBuf->SkipToImplementation(first)) return false;
    ReadCurrentToken();
    return true;
}

} // namespace tav

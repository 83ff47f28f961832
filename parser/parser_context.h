// The state of one module's parser that outlives a single token: where the parser stands (module part,
// declaration level, block part, open calls and routines), what it resolved last, and the small stacks
// that the construct parsers push and pop around their constructs. The element model reads it through
// the TParserContext interface when it records a use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dyn_arrays.h"
#include "model/parser_context.h"
#include "parser/expression_recorder.h"
#include "parser/parser_stacks.h"
#include "parser/statement_buf.h"
#include "parser/tokens.h"

namespace tav {

class TAbsElement;
class TAbsBaseElement;
class TAbsSubprog;
class TPascalParameter;
class TPascalProperty;
class TPascalType;
class TStatementBuf;
class TStructure;
class TSymbolFinder;

// Declaration levels: the scope flags given to the elements declared there.
namespace DeclLevel {
constexpr std::uint8_t System = 25;
constexpr std::uint8_t Interfaced = 26;
constexpr std::uint8_t ModuleGlobal = 27;
constexpr std::uint8_t Local = 28;
} // namespace DeclLevel

// Module parts.
namespace ModulePartCode {
constexpr std::uint8_t Main = 1;
constexpr std::uint8_t Interface = 2;
constexpr std::uint8_t Implementation = 3;
constexpr std::uint8_t Initialization = 4;
constexpr std::uint8_t Finalization = 5;
} // namespace ModulePartCode

class TPContext : public TParserContext {
public:
    TPContext();
    TPContext(const TPContext &) = delete;
    TPContext &operator=(const TPContext &) = delete;
    ~TPContext() override;

    // ---- What the element model reads.
    TLoc LastIdentLoc() const override { return LastIdentifierLoc; }
    bool InCodeType(std::uint8_t code) const override { return CodeTypes.Contains(code); }
    std::uint8_t StatSeqNo() const override { return StatementNo; }
    TCtxToken CurrentToken() const override { return CtxToken(TokenKind); }
    TCtxToken PreviousToken() const override { return CtxToken(PreviousTokenKind); }
    TCtxToken NextToken() const override { return CtxToken(NextTokenKind()); }
    bool CurrentKeywordIsIn() const override;
    // Loops and conditional statements are told by the open control structures.
    bool InLoop() const override;
    bool InConditionalStatement() const override;
    bool InThenBranch() const override;
    bool InElseBranch() const override;
    bool DeclarationStackEmpty() const override { return DeclarationStack.empty(); }
    TAbsElement *PrevElement() const override { return CurrentElement; }
    TPascalParameter *FormalParam() const override { return CurrentParameter; }
    TAbsElement *AssignmentTarget() const override { return AssignTarget; }
    void SetAssignmentSource(TAbsElement *element) override { AssignmentSource = element; }
    std::uint8_t SectionScope() const override { return DeclarationLevel; }
    std::uint8_t SectionCode() const override { return BlockPart; }
    static TCtxToken CtxToken(TToken kind) noexcept;
    void GetUseState(TUseState &s) const override;

    // ---- Life and statements.
    // Empties the call, argument and declaration stacks and the code and declaration types, clears the
    // steering types down to the `with` entries and resets the per-pass state.
    void Reset();
    // A statement or declaration begins (3 = a statement of a body).
    void NewStatement(std::uint8_t blockPart);

    // ---- Token intake, for every token in this order: text, line, kind, keyword.
    void SetLine(std::int32_t line) noexcept { Line = line; }
    // `keyword` is the tokenizer's keyword code of the token (0 for no reserved word).
    void SetTokenKind(TToken kind, TKeywordCode keyword) {
        KindBeforePrevious = PreviousTokenKind;
        PreviousTokenKind = TokenKind;
        TokenKind = kind;
        if (Recorder.Recording) RecordTokenText(kind);
        if (kind != TToken::toSymbol)
            NonWordRead(kind);
        else if (keyword == 0 || TokenText.size() == 2) // an identifier, or perhaps "do"
            WordRead(keyword);
    }
    void SetTokenKindOnly(TToken kind) noexcept { TokenKind = kind; }
    void SetKeyword(TKeywordCode code) {
        PreviousKeyword = Keyword;
        Keyword = code;
        if (code != 0) KeywordRead(code);
    }
    TLoc ParserLocation() const noexcept { return MakeLoc(ModIndex, Line); }

    // ---- The statement buffer.
    // The token `offset` places from the next one (0 = the next token); toNone without a buffer.
    TToken PeekTokenKind(int offset) const noexcept;
    TToken NextTokenKind() const noexcept { return PeekTokenKind(0); }
    TKeywordCode NextKeyword() const noexcept;
    bool NextIsLeftPar() const noexcept { return NextTokenKind() == TToken::toLeftPar; }
    bool NextIsBooleanLiteral() const noexcept override;
    bool InAssignmentTarget() const noexcept override;
    bool InAssignmentSource() const noexcept override;
    // The current token is "," or the next one is "[".
    bool CommaOrIndexFollows() const noexcept {
        return TokenKind == TToken::toComma || NextTokenKind() == TToken::toLeftBrack;
    }
    // How many arguments a routine found for the current name must accept; -1 for any.
    int ExpectedArgCount() const;

    // ---- Simple state.
    void SetDeclarationLevel(std::uint8_t level) noexcept { DeclarationLevel = level; }
    void SetPendingName(std::string_view text) {
        PendingName = text;
        PendingNameId = -1;
    }
    // The name of an identifier token together with the id the token was interned under (-1: unknown,
    // looked up when the name is resolved).
    void SetPendingName(std::string_view text, std::int32_t identifierId) {
        PendingName = text;
        PendingNameId = identifierId;
    }
    void SetAssignmentSeen(bool value) noexcept { AssignmentSeen = value; }
    // Inside an index of an array-typed element the indexed element is the target.
    void SetAssignTarget(TAbsElement *element) noexcept;
    void SetCurrentElement(TAbsElement *element) noexcept;
    bool HasPendingIdentifier() const noexcept { return IdentifierPending > 0; }
    // The text of AnonymousCounter, which then counts on.
    std::string NextAnonymousNumber();

    // ---- Code and declaration types.
    void PushCodeType(std::uint8_t code) { CodeTypes.Push(code); }
    void PopCodeType(std::uint8_t code) noexcept { CodeTypes.Pop(code); }
    void ClearCodeTypes() noexcept { CodeTypes.Clear(); }
    // 8 and 10 (the read and write specifiers) also forget the current element.
    void PushDeclType(std::uint8_t code);
    void PopDeclType(std::uint8_t code) noexcept { DeclTypes.Pop(code); }
    void RemoveDeclType(std::uint8_t code) noexcept { DeclTypes.Remove(code); }
    bool InDeclType(std::uint8_t code) const noexcept override { return DeclTypes.Contains(code); }

    // ---- Steering types.
    // Nothing for the Boolean type; a pointer type with a base type steers through that base type; a
    // plain entry pushed while the subjects of a `with` are read becomes a `with` entry.
    void PushSteerType(TAbsElement *element, std::uint8_t kind);
    void ReplaceSteerType(TAbsElement *element);
    void ClearSteerTypes(bool keepWithEntries) noexcept { SteerTypes.Clear(keepWithEntries); }
    bool HasSteerType() const noexcept override { return SteerTypes.Any(); }
    TAbsElement *TopSteerType() const { return SteerTypes.Any() ? SteerTypes.TopElement() : nullptr; }
    std::uint8_t TopSteerKind() const { return SteerTypes.TopKind(); }
    std::uint8_t TopSteerKindOrZero() const { return SteerTypes.Any() ? SteerTypes.TopKind() : 0; }
    void PopSteerType() {
        if (SteerTypes.Any()) SteerTypes.Pop();
    }
    void PopWithSteerTypes() noexcept { SteerTypes.PopWithEntries(); }

    // ---- Typecasts.
    void PushTypecast(TAbsElement *type) { Typecasts.Push({type, false, false}); }
    bool HasTypecast() const noexcept { return Typecasts.Count() > 0; }
    void ClearTypecasts() noexcept { Typecasts.Clear(); }
    void NoteTypecastOperator() {
        if (HasTypecast()) Typecasts.SetTopOperatorSeen(true);
    }
    // The type of the first typecast from the bottom that has one; nil when none.
    TAbsElement *FirstTypecast() const noexcept override;

    // ---- Open calls.
    void PushCall(TAbsSubprog *routine) { CallStack.push_back(routine); }
    void PopCall() noexcept {
        if (!CallStack.empty()) CallStack.pop_back();
    }
    TAbsSubprog *CurrentCall() const noexcept { return CallStack.empty() ? nullptr : CallStack.back(); }
    void PushArgIndex(std::int32_t index) { ArgIndexStack.push_back(index); }
    void SetArgIndex(std::int32_t index) noexcept {
        if (!ArgIndexStack.empty()) ArgIndexStack.back() = index;
    }
    void PopArgIndex() noexcept {
        if (!ArgIndexStack.empty()) ArgIndexStack.pop_back();
    }
    std::int32_t CurrentArgIndex() const noexcept {
        return ArgIndexStack.empty() ? -1 : ArgIndexStack.back();
    }
    // The number of open calls (argument lists being read).
    int SubprogramDepth() const noexcept override { return static_cast<int>(CallStack.size()); }

    // ---- Open routines.
    void PushDeclaration(TAbsElement *routine);
    // Removes the innermost open routine (its locals stay with the symbol finder until LeaveRoutineScope).
    void PopDeclaration() noexcept;
    const std::vector<std::unique_ptr<TCurrentSubProg>> &GetDeclarationStack() const noexcept {
        return DeclarationStack;
    }
    TCurrentSubProg *TopDeclaration() const noexcept {
        return DeclarationStack.empty() ? nullptr : DeclarationStack.back().get();
    }
    TAbsElement *CurrentDeclaration() const noexcept override;
    // The routine of the bottom entry; nil when no routine is open.
    TAbsElement *OutermostDeclaration() const noexcept;
    // At the local level the element waits in the innermost routine's pending locals (and gets that
    // routine as its enclosing routine); elsewhere the symbol finder binds it.
    void DeclareSymbol(TAbsBaseElement *element);
    void LeaveRoutineScope();
    void AddDecisionPoint() noexcept;
    void RemoveDecisionPoint() noexcept;

    // ---- Open control structures.
    // Links the structure into its parent block (case labels excepted) and makes it the innermost;
    // nil closes the innermost structure.
    void OpenStructure(TStructure *structure);
    TStructure *InnermostStructure() const noexcept {
        return OpenStructures.empty() ? nullptr : OpenStructures.back();
    }

    // ---- Resolution.
    // Called after every lookup with the element found (nil when none) and an optional steering element.
    void ElementResolved(TAbsElement *element, TAbsElement *steer);
    // Ends the innermost typecast: marks the cast element's last use and steers through the cast type.
    void CloseTypecast();
    // For a `with` subject: whether it opens a scope, with the type to search (`type`) and whether
    // that type was already set (`flag`).
    bool CheckWithSubject(TAbsElement *element, bool &flag, TAbsElement *&type) const;
    // At the end of a call designator: Create marks the assigned object created, Free or Release the
    // freed object.
    void NoteCreateOrFree(const TWithStack &withStack);

    // ---- Expression recording.
    // Starts only in a reported module outside the heading scan, or for a constant of an interface.
    void StartRecording(TExprKind kind);
    void StopRecording() { Recorder.Stop(); }
    void SuspendRecording() { Recorder.Suspend(); }
    void ResumeRecording() noexcept { Recorder.Resume(); }
    TBaseExpression *RecordedExpression() const noexcept { return Recorder.CurrentExpression; }
    void ReplaceRecordedElement(TAbsElement *oldElement, TAbsElement *newElement) {
        Recorder.ReplaceElement(oldElement, newElement);
    }

    // ---- Predicates over the stacks (the model's interface gives the condition and property tests).
    bool InReadSpecifier() const noexcept { return InDeclType(MinorDecl::ReadSpecifier); }
    bool InWriteSpecifier() const noexcept { return InDeclType(MinorDecl::WriteSpecifier); }

    // ---- Fields.
    std::vector<TAbsSubprog *> CallStack;
    std::vector<std::int32_t> ArgIndexStack;
    TPascalType *CurrentStructType = nullptr;
    TLoc ExitLoc = LocNone;
    TKeywordCode Keyword = 0;
    std::int32_t Line = 0;
    std::int32_t QualifierModIndex = 0;
    TPascalParameter *CurrentParameter = nullptr;
    TPascalProperty *CurrentProperty = nullptr;
    std::uint8_t DeclarationLevel = 0;
    std::uint8_t ModulePart = 0;
    std::int32_t IdentifierId = -1;
    std::string PendingName;
    // The identifier id of PendingName when it was taken from a token; -1 otherwise.
    std::int32_t PendingNameId = -1;
    TToken TokenKind = TToken::toNone;
    // The current and previous token texts, kept by the statement buffer.
    std::string_view TokenText;
    TExprRecorder Recorder;
    // The module's interface elements (owned by the source module).
    TDynPointerArray<TAbsElement> *InterfaceElements = nullptr;
    TAbsElement *AssignTarget = nullptr;
    // The element the model last linked as the source of the assignment.
    TAbsElement *AssignmentSource = nullptr;
    TAbsElement *CurrentElement = nullptr;
    bool IsSelf = false;
    TLoc LastIdentifierLoc = LocNone;
    std::uint8_t BlockPart = 0;
    TMinorCodeTypeStack CodeTypes;
    TMinorDeclTypeStack DeclTypes;
    TModIndex ModIndex = -1;
    std::int32_t AnonymousCounter = 0;
    std::int32_t WithLevel = 0;
    std::int32_t IdentifierPending = 0;
    std::int32_t BracketDepth = 0;
    std::int32_t ParenDepth = 0;
    std::vector<TAbsElement *> DeclarationList;
    TKeywordCode PreviousKeyword = 0;
    TAbsElement *PreviousElement = nullptr;
    TToken PreviousTokenKind = TToken::toNone;
    std::string_view PreviousTokenText;
    TToken KindBeforePrevious = TToken::toNone;
    bool AdvanceFlag = false;
    bool Reported = false;
    bool HeadingScan = false;
    TStatementBuf *Buffer = nullptr;
    // Where the text's first implementation keyword was read (no place before it is read).
    TStatementPlace FirstImplementation;
    std::uint8_t StatementNo = 0;
    TSteerTypeStack SteerTypes;
    std::vector<TStructure *> OpenStructures; // changed only through OpenStructure
    // How many entries of OpenStructures are loops (for, while, repeat) / if, case or case-label
    // structures, kept up to date by OpenStructure so that recording a use needs no walk of the stack.
    int OpenLoops = 0;
    int OpenConditionals = 0;
    std::vector<std::unique_ptr<TCurrentSubProg>> DeclarationStack;
    TSymbolFinder *SymbolFinder = nullptr;
    TTypecastStack Typecasts;
    bool AssignmentSeen = false;
    // The predefined routines whose uses are recorded at the token (set with the predefined identifiers).
    TAbsElement *ExitRoutine = nullptr;
    TAbsElement *BreakRoutine = nullptr;
    TAbsElement *ContinueRoutine = nullptr;
    TAbsElement *HaltRoutine = nullptr;
    // The code parser's flag: the tokens stand between the brackets of an attribute.
    bool InAttribute = false;
    // Predefined types the parser compares with (set with the predefined identifiers): Boolean is never
    // pushed as a steering type; `string` resolves to one of the string types.
    TAbsElement *BooleanType = nullptr;
    TAbsElement *AnsiStringType = nullptr;
    TAbsElement *UnicodeStringType = nullptr;
    // The predefined TMethod type and the variable Self.
    TAbsElement *MethodType = nullptr;
    TAbsElement *SelfVariable = nullptr;

private:
    // The parts of SetTokenKind past its common path: the recorded text, a word, any other token.
    void RecordTokenText(TToken kind);
    void WordRead(TKeywordCode keyword);
    void NonWordRead(TToken kind);
    // The part of SetKeyword for a reserved word or directive.
    void KeywordRead(TKeywordCode code);
};

} // namespace tav

#include "parser/parser_context.h"

#include "model/control_structures.h"

#include "foundation/string_helpers.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/control_structures.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/type_kinds.h"
#include "parser/clone_code_manager.h"
#include "parser/keywords.h"
#include "parser/statement_buf.h"
#include "parser/symbol_finder.h"

#include <iterator>
#include <utility>

namespace tav {

namespace {

// The token is the symbol False or True.
bool IsBooleanLiteral(const TBufToken &t) noexcept {
    const std::size_t n = t.Text.size();
    return t.Kind == TToken::toSymbol &&
           ((n == 5 && SameTextAscii(t.Text, "False")) || (n == 4 && SameTextAscii(t.Text, "True")));
}

// Bit c set for each code c of the list that is on the stack.
template <const auto &Codes, std::size_t... I>
std::uint32_t StackMask(const TCodeByteStack &stack, std::index_sequence<I...>) noexcept {
    static_assert(((Codes[I] < 32) && ...), "the codes fit the stack's mask of low codes");
    constexpr std::uint32_t wanted = ((1u << Codes[I]) | ...);
    return stack.LowCodes() & wanted;
}

bool IsArrayTyped(const TAbsElement *e) noexcept {
    const std::uint8_t kind = GetTypeKind(e);
    return kind == ktArrayDyn || kind == ktArrayStat;
}

// A is in the ancestor (owner) chain of B.
bool IsAncestorType(const TAbsElement *a, const TAbsElement *b) noexcept {
    if (!a) return false;
    const auto *t = As<TAbsBaseElement>(b);
    for (int guard = 0; t && guard < 1000; ++guard, t = t->Owner)
        if (t == a) return true;
    return false;
}

TRefList *RefsOf(TAbsElement *e) noexcept {
    auto *base = As<TAbsBaseElement>(e);
    return base && base->Refs && base->Refs->GetCount() > 0 ? base->Refs.get() : nullptr;
}

// Adds kinds to the element's last reference.
void AddToLastRef(TAbsElement *e, TRefKinds kinds) {
    if (TRefList *refs = RefsOf(e)) {
        const int last = refs->GetCount() - 1;
        refs->SetKinds(last, refs->GetKinds(last) | kinds);
    }
}

} // namespace

TCtxToken TPContext::CtxToken(TToken kind) noexcept {
    switch (kind) {
    case TToken::toSymbol:
        return TCtxToken::Symbol;
    case TToken::toColon:
        return TCtxToken::Colon;
    case TToken::toEquals:
        return TCtxToken::Equals;
    case TToken::toRightPar:
        return TCtxToken::RightPar;
    case TToken::toLeftBrack:
        return TCtxToken::LeftBrack;
    case TToken::toRightBrack:
        return TCtxToken::RightBrack;
    case TToken::toAssignment:
        return TCtxToken::Assignment;
    case TToken::toCaret:
        return TCtxToken::Caret;
    case TToken::toDot:
        return TCtxToken::Dot;
    case TToken::toLeftChevron:
        return TCtxToken::LeftChevron;
    case TToken::toRightChevron:
        return TCtxToken::RightChevron;
    default:
        return TCtxToken::Other;
    }
}

bool TPContext::CurrentKeywordIsIn() const {
    return Keyword == Kw::In;
}

TPContext::TPContext() : Recorder(*this) {
    DeclarationList.reserve(4);
}

TPContext::~TPContext() = default;

void TPContext::Reset() {
    CallStack.clear();
    ArgIndexStack.clear();
    DeclarationStack.clear();
    CodeTypes.Clear();
    DeclTypes.Clear();
    SteerTypes.Clear(true);
    AssignTarget = CurrentElement = PreviousElement = nullptr;
    ExitLoc = LocNone;
    Keyword = 0;
    TokenKind = PreviousTokenKind = KindBeforePrevious = TToken::toNone;
    Line = QualifierModIndex = 0;
    DeclarationLevel = ModulePart = BlockPart = 0;
    WithLevel = 0;
    PendingName.clear();
    PendingNameId = -1;
    TokenText = {};
    HeadingScan = AdvanceFlag = AssignmentSeen = false;
    FirstImplementation = {};
}

void TPContext::NewStatement(std::uint8_t blockPart) {
    if (blockPart == 3) {
        const TToken nextKind = NextTokenKind();
        const TKeywordCode nextKeyword = NextKeyword();
        const bool afterBranch =
            (PreviousKeyword == Kw::Then || PreviousKeyword == Kw::Else) && TokenKind != TToken::toSemicolon;
        const bool plain = (Keyword != Kw::Begin || nextKind == TToken::toSymbol) && Keyword != Kw::End &&
                           Keyword != Kw::If && nextKeyword != Kw::End && nextKind != TToken::toSemicolon &&
                           !(nextKind == TToken::toAssignment && TokenKind == TToken::toSymbol);
        if ((afterBranch || plain) && AnalysisGlobals) ++AnalysisGlobals->StatementCount;
        if (AnalysisGlobals && AnalysisGlobals->CloneCodeManager)
            AnalysisGlobals->CloneCodeManager->SetNewStatement(true);
    }
    AssignTarget = nullptr;
    IsSelf = false;
    BlockPart = blockPart;
    IdentifierPending = 0;
    PreviousTokenKind = KindBeforePrevious = TToken::toNone;
    AssignmentSeen = false;
    const bool raising = CodeTypes.Contains(MinorCode::Raise);
    if (!CodeTypes.Contains(MinorCode::WithSubjects)) {
        SetCurrentElement(nullptr);
        if (!CodeTypes.Contains(MinorCode::WithBody)) ClearSteerTypes(true);
        ClearTypecasts();
    }
    for (std::uint8_t code : {MinorCode::AsType, MinorCode::Unused15, MinorCode::FreeAndNilArg,
                              MinorCode::GenericArgs, MinorCode::InlineVar, MinorCode::InlineConst})
        CodeTypes.PopEntirely(code);
    if (raising && !CodeTypes.Contains(MinorCode::Raise)) PushCodeType(MinorCode::Raise);
    ClearSteerTypes(true);
    ++StatementNo; // wraps from 255 to 0
}

void TPContext::WordRead(TKeywordCode keyword) {
    if (keyword == 0) {
        IdentifierPending = 1;
        const std::size_t n = TokenText.size();
        if ((n == 4 && (SameTextAscii(TokenText, "Exit") || SameTextAscii(TokenText, "Halt"))) ||
            (n == 5 && SameTextAscii(TokenText, "Break")) || (n == 8 && SameTextAscii(TokenText, "Continue")))
            ExitLoc = ParserLocation();
    }
    if (TokenText.size() == 2 && SameTextAscii(TokenText, "do")) {
        PopCodeType(MinorCode::ForVariable);
        PopCodeType(MinorCode::ForBounds);
        PopCodeType(MinorCode::InlineLoopVariable);
    }
}

void TPContext::RecordTokenText(TToken kind) {
    if (kind == TToken::toAnsiString || kind == TToken::toUnicodeString)
        Recorder.AddToken(std::string("'").append(TokenText).append("'"));
    else
        Recorder.AddToken(TokenText);
}

void TPContext::NonWordRead(TToken kind) {
    switch (kind) {
    case TToken::toEquals:
        if (InDeclType(MinorDecl::ConstSection))
            StartRecording(ekConDec);
        else if (InDeclType(MinorDecl::ParamList))
            StartRecording(ekDefParam);
        break;
    case TToken::toLeftPar:
        if (ParenDepth++ == 0 && (BlockPart == 3 || InDeclType(MinorDecl::ConstSection)))
            StartRecording(ekParam);
        break;
    case TToken::toRightPar:
        if (--ParenDepth == 0 && (Recorder.Kind == ekDefParam || Recorder.Kind == ekParam)) StopRecording();
        break;
    case TToken::toLeftBrack:
        ++BracketDepth;
        PushCodeType(MinorCode::Brackets);
        if (BracketDepth == 1) StartRecording(BlockPart == 1 ? ekArrLoDec : ekIdx);
        if (IsArrayTyped(CurrentElement)) {
            const auto *typed = As<TAbsTypedElement>(CurrentElement);
            const auto *type = As<TAbsTypedElement>(typed->PasType);
            if (type && type->BaseType) PushSteerType(type->BaseType, SteerKind::Plain);
        }
        break;
    case TToken::toRightBrack:
        --BracketDepth;
        PopCodeType(MinorCode::Brackets);
        if (BracketDepth == 0 &&
            (Recorder.Kind == ekArrHiDec || Recorder.Kind == ekArrLoDec || Recorder.Kind == ekIdx))
            StopRecording();
        break;
    case TToken::toAssignment:
        if (IdentifierPending == 0) {
            if (CodeTypes.Contains(MinorCode::InlineVar)) PushCodeType(MinorCode::InlineVar);
            if (CodeTypes.Contains(MinorCode::InlineLoopVariable))
                PushCodeType(MinorCode::InlineLoopVariable);
            if (!CodeTypes.Contains(MinorCode::WithBody)) ClearSteerTypes(true);
            AssignmentSeen = true;
        }
        StopRecording();
        StartRecording(InDeclType(MinorDecl::ForStatement) ? ekAssFor : ekAss);
        break;
    case TToken::toSemicolon:
        PopDeclType(MinorDecl::ResourceString);
        if (CodeTypes.Contains(MinorCode::UntilCondition)) PopCodeType(MinorCode::UntilCondition);
        if ((Recorder.Recording &&
             (Recorder.Kind == ekAss || Recorder.Kind == ekConDec || Recorder.Kind == ekDefParam)) ||
            IdentifierPending == 0)
            StopRecording();
        break;
    case TToken::toDoubleDot:
        if (Recorder.Recording && Recorder.Kind == ekArrLoDec) {
            StopRecording();
            StartRecording(ekArrHiDec);
        }
        break;
    case TToken::toComma:
        if (Recorder.Recording) {
            const TExprKind was = Recorder.Kind;
            if ((was == ekArrHiDec || was == ekIdx) && ParenDepth == 0) {
                StopRecording();
                StartRecording(was == ekIdx ? ekIdx : ekArrLoDec);
            } else if (ParenDepth == 1 && BracketDepth == 0 && was == ekParam) {
                StopRecording();
                StartRecording(ekParam);
            }
        }
        SetCurrentElement(nullptr);
        break;
    default:
        break;
    }
}

void TPContext::KeywordRead(TKeywordCode code) {
    switch (code) {
    case Kw::And:
    case Kw::Goto:
    case Kw::Or:
    case Kw::Xor:
        AddDecisionPoint();
        SetCurrentElement(nullptr);
        break;
    case Kw::As:
        PushCodeType(MinorCode::AsType);
        break;
    case Kw::Do:
        if (CodeTypes.Contains(MinorCode::ForBounds))
            PopCodeType(MinorCode::ForBounds);
        else if (CodeTypes.Contains(MinorCode::WhileCondition))
            PopCodeType(MinorCode::WhileCondition);
        StopRecording();
        break;
    case Kw::To:
    case Kw::Downto:
        if (CodeTypes.Contains(MinorCode::ForVariable)) {
            PopCodeType(MinorCode::ForVariable);
            PushCodeType(MinorCode::ForBounds);
            StopRecording();
            StartRecording(ekToCond);
        }
        break;
    case Kw::Else:
        StopRecording();
        break;
    case Kw::For:
        if (BlockPart == 3) PushCodeType(MinorCode::ForVariable);
        break;
    case Kw::If:
        PushCodeType(MinorCode::IfCondition);
        StartRecording(ekIfCond);
        break;
    case Kw::Inherited:
        PushCodeType(MinorCode::Inherited);
        if (TAbsElement *routine = CurrentDeclaration();
            IsExactly<TPascalConstructor>(routine) || IsExactly<TPascalDestructor>(routine))
            routine->SetInheritedCalled(true);
        if (NextTokenKind() == TToken::toSemicolon) PopCodeType(MinorCode::Inherited);
        break;
    case Kw::Raise:
        PushCodeType(MinorCode::Raise);
        break;
    case Kw::Resourcestring:
        DeclTypes.Push(MinorDecl::ResourceString);
        break;
    case Kw::Then:
        StopRecording();
        if (CodeTypes.Contains(MinorCode::IfCondition)) PopCodeType(MinorCode::IfCondition);
        break;
    case Kw::Threadvar:
        DeclTypes.Push(MinorDecl::ThreadVar);
        break;
    case Kw::Until:
        PushCodeType(MinorCode::UntilCondition);
        StartRecording(ekUntilCond);
        break;
    case Kw::While:
        PushCodeType(MinorCode::WhileCondition);
        StartRecording(ekWhileCond);
        break;
    case Kw::With:
        ++WithLevel;
        break;
    case Kw::Implementation:
        if (FirstImplementation.Fill == 0 && Buffer != nullptr) FirstImplementation = Buffer->CurrentPlace();
        break;
    default:
        break;
    }
}

// ---- The statement buffer

TToken TPContext::PeekTokenKind(int offset) const noexcept {
    return Buffer ? Buffer->PeekToken(offset).Kind : TToken::toNone;
}

TKeywordCode TPContext::NextKeyword() const noexcept {
    return Buffer ? Buffer->NextKeyword() : 0;
}

bool TPContext::NextIsBooleanLiteral() const noexcept {
    return Buffer && IsBooleanLiteral(Buffer->PeekToken(0));
}

bool TPContext::InAssignmentTarget() const noexcept {
    return Buffer && Buffer->AtOrBeforeAssignment();
}

bool TPContext::InAssignmentSource() const noexcept {
    return Buffer && Buffer->AfterAssignment();
}

int TPContext::ExpectedArgCount() const {
    if (InAssignmentSource() || InDeclType(MinorDecl::ConstSection)) return -1;
    if (const TAbsSubprog *call = CurrentCall()) {
        const int index = CurrentArgIndex();
        if (index >= 0 && index < call->ParamCount() &&
            GetTypeKind(call->Params[static_cast<std::size_t>(index)]) == ktProceduralType)
            return -1;
    }
    if (InReadSpecifier()) return IsArrayTyped(CurrentProperty) ? 1 : 0;
    if (InWriteSpecifier()) return IsArrayTyped(CurrentProperty) ? 2 : 1;
    return Buffer ? Buffer->CountArguments() : 0;
}

// ---- Simple state

void TPContext::SetAssignTarget(TAbsElement *element) noexcept {
    if (element == AssignTarget) return;
    AssignTarget =
        TokenKind == TToken::toRightBrack && IsArrayTyped(CurrentElement) ? CurrentElement : element;
}

void TPContext::SetCurrentElement(TAbsElement *element) noexcept {
    if (element == CurrentElement) return;
    PreviousElement = CurrentElement;
    CurrentElement = element;
}

std::string TPContext::NextAnonymousNumber() {
    return std::to_string(AnonymousCounter++);
}

void TPContext::PushDeclType(std::uint8_t code) {
    if (code == MinorDecl::ReadSpecifier || code == MinorDecl::WriteSpecifier) SetCurrentElement(nullptr);
    DeclTypes.Push(code);
}

// ---- Steering types and typecasts

void TPContext::PushSteerType(TAbsElement *element, std::uint8_t kind) {
    if (element && element == BooleanType) return;
    if (const auto *type = As<TPascalType>(element); type && type->PasTypeKind == ktPointer && type->BaseType)
        element = type->BaseType;
    if (kind == SteerKind::Plain && CodeTypes.Contains(MinorCode::WithSubjects)) kind = SteerKind::With;
    SteerTypes.Push({element, kind});
}

void TPContext::ReplaceSteerType(TAbsElement *element) {
    if (SteerTypes.Any())
        SteerTypes.ReplaceTop({element, SteerKind::Plain});
    else
        SteerTypes.Push({element, SteerKind::Plain});
}

TAbsElement *TPContext::FirstTypecast() const noexcept {
    for (const TTypecast &t : Typecasts.ToArray())
        if (t.Type) return t.Type;
    return nullptr;
}

void TPContext::CloseTypecast() {
    if (!HasTypecast()) return;
    const TTypecast e = Typecasts.Peek();
    if (CurrentElement && PreviousTokenKind != TToken::toRightBrack &&
        IsA<TAbsPascalVariable>(CurrentElement) && !CurrentElement->IsPredefined()) {
        if (TRefList *refs = RefsOf(CurrentElement)) {
            const int last = refs->GetCount() - 1;
            TRef l = refs->GetItem(last);
            if (!l.Has(TRefKind::InTypecast) && !l.Has(TRefKind::Typecasted)) {
                if (e.OperatorSeen)
                    l.Kinds |= RefKindBit(TRefKind::InTypecast);
                else {
                    if (!l.Has(TRefKind::Dereferenced)) l.Kinds |= RefKindBit(TRefKind::Typecasted);
                    if (e.AfterAt) l.Kinds |= RefKindBit(TRefKind::AfterAt);
                }
            }
            l.Tag1 = e.Type;
            refs->SetItem(last, l);
        }
    }
    TAbsElement *t = e.Type;
    if (IsPointerType(t)) {
        const auto *typed = As<TAbsTypedElement>(t);
        if (typed && typed->BaseType)
            t = typed->BaseType;
        else if (const auto *bottom = As<TAbsTypedElement>(typed ? typed->GetBottomType() : nullptr);
                 bottom && bottom->BaseType)
            t = bottom->BaseType;
    }
    if (NextTokenKind() != TToken::toRightBrack) PushSteerType(t, SteerKind::Typecast);
    Typecasts.Pop();
}

bool TPContext::CheckWithSubject(TAbsElement *element, bool &flag, TAbsElement *&type) const {
    const auto *base = As<TAbsBaseElement>(element);
    if (InAssignmentSource() || !CodeTypes.Contains(MinorCode::WithSubjects) || !base) return false;
    if (!base->PasType && !IsExactly<TPascalType>(element) && !IsFunction(element)) return false;
    flag = false;
    if (IsRecordTyped(element) || IsExactly<TPascalType>(element) || IsObjectVariable(element) ||
        IsExactly<TPascalProperty>(element)) {
        if (type)
            flag = true;
        else
            type = IsExactly<TPascalType>(element) ? element : base->PasType;
    } else if (IsFunction(element)) {
        const auto *result = static_cast<const TPascalFunction *>(element)->ResultVar.get();
        if (type)
            flag = true;
        else
            type = result ? result->PasType : nullptr;
    } else {
        type = nullptr;
    }
    return true;
}

void TPContext::NoteCreateOrFree(const TWithStack &withStack) {
    if (SameTextAscii(PendingName, "Create")) {
        if (IsObjectVariable(AssignTarget))
            As<TAbsBaseElement>(AssignTarget)->MarkLastRefCreated(nullptr, nullptr);
    } else if ((SameTextAscii(PendingName, "Free") || SameTextAscii(PendingName, "Release")) &&
               BlockPart == 3 && !CodeTypes.Contains(MinorCode::Inherited)) {
        if (IsObjectVariable(CurrentElement))
            As<TAbsBaseElement>(CurrentElement)->MarkLastRefFreed();
        else if (auto *first = As<TAbsBaseElement>(withStack.FirstObjectVariable()); IsObjectVariable(first))
            first->MarkLastRefFreed();
    }
}

// ---- Open routines and structures

void TPContext::PushDeclaration(TAbsElement *routine) {
    DeclarationStack.push_back(std::make_unique<TCurrentSubProg>(routine));
}

void TPContext::PopDeclaration() noexcept {
    if (!DeclarationStack.empty()) DeclarationStack.pop_back();
}

TAbsElement *TPContext::CurrentDeclaration() const noexcept {
    return DeclarationStack.empty() ? nullptr : DeclarationStack.back()->Routine;
}

TAbsElement *TPContext::OutermostDeclaration() const noexcept {
    return DeclarationStack.empty() ? nullptr : DeclarationStack.front()->Routine;
}

void TPContext::DeclareSymbol(TAbsBaseElement *element) {
    if (!element) return;
    if (DeclarationLevel == DeclLevel::Local && !DeclarationStack.empty()) {
        TCurrentSubProg &top = *DeclarationStack.back();
        top.AddLocal(element);
        if (!element->SubprogOwner) element->SubprogOwner = As<TAbsSubprog>(top.Routine);
    } else if (SymbolFinder) {
        // An inline declaration of a main or initialization block is bound until its block ends.
        if (BlockPart == 3)
            SymbolFinder->PushLocal(element);
        else
            SymbolFinder->AddSymbol(element);
    }
}

void TPContext::LeaveRoutineScope() {
    if (SymbolFinder && !DeclarationStack.empty())
        SymbolFinder->LeaveScope(static_cast<int>(DeclarationStack.back()->LocalCount));
}

void TPContext::AddDecisionPoint() noexcept {
    if (auto *routine = As<TAbsSubprog>(CurrentDeclaration())) ++routine->DecisionPoints;
}

void TPContext::RemoveDecisionPoint() noexcept {
    if (auto *routine = As<TAbsSubprog>(CurrentDeclaration()); routine && routine->DecisionPoints > 0)
        --routine->DecisionPoints;
}

namespace {

bool IsLoopStructure(const TStructure *s) noexcept {
    return s->IsForStructure() || s->IsWhileStructure() || s->IsRepeatStructure();
}

bool IsConditionalStructure(const TStructure *s) noexcept {
    return s->IsIfStructure() || s->IsCaseStructure() || s->IsCaseLabel();
}

} // namespace

void TPContext::OpenStructure(TStructure *structure) {
    if (!structure) {
        if (!OpenStructures.empty()) {
            const TStructure *closed = OpenStructures.back();
            OpenLoops -= IsLoopStructure(closed);
            OpenConditionals -= IsConditionalStructure(closed);
            OpenStructures.pop_back();
        }
        return;
    }
    // A case label belongs to its case structure, which lists it; every other structure is a child of
    // the block of its parent that receives statements now.
    if (!structure->IsCaseLabel())
        if (TStrucBlock *block = structure->GetParentBlock()) block->Structures.push_back(structure);
    OpenStructures.push_back(structure);
    OpenLoops += IsLoopStructure(structure);
    OpenConditionals += IsConditionalStructure(structure);
}

bool TPContext::InLoop() const {
    return OpenLoops > 0;
}

bool TPContext::InConditionalStatement() const {
    return OpenConditionals > 0;
}

bool TPContext::InThenBranch() const {
    const TStructure *s = InnermostStructure();
    return s && (s->IsIfStructure() || s->IsCaseLabel()) && !s->HasElse();
}

bool TPContext::InElseBranch() const {
    const TStructure *s = InnermostStructure();
    return s && (s->IsIfStructure() || s->IsCaseLabel()) && s->HasElse();
}

void TPContext::GetUseState(TUseState &s) const {
    s.LastIdentLoc = LastIdentifierLoc;
    s.Token = CtxToken(TokenKind);
    const TBufToken *next = Buffer ? &Buffer->PeekToken(0) : nullptr;
    s.Next = CtxToken(next ? next->Kind : TToken::toNone);
    s.Previous = CtxToken(PreviousTokenKind);
    s.StatSeqNo = StatementNo;
    s.CodeTypes = StackMask<UseCodeTypes>(CodeTypes, std::make_index_sequence<std::size(UseCodeTypes)>());
    s.DeclTypes = StackMask<UseDeclTypes>(DeclTypes, std::make_index_sequence<std::size(UseDeclTypes)>());
    s.NextIsBooleanLiteral = next && IsBooleanLiteral(*next);
    s.InLoop = TPContext::InLoop();
    s.InConditionalStatement = TPContext::InConditionalStatement();
    // InThenBranch and InElseBranch, with one look at the innermost structure.
    const TStructure *innermost = InnermostStructure();
    const bool branch = innermost && (innermost->IsIfStructure() || innermost->IsCaseLabel());
    const bool hasElse = branch && innermost->HasElse();
    s.InThenBranch = branch && !hasElse;
    s.InElseBranch = hasElse;
    s.InAssignmentTarget = InAssignmentTarget();
    s.InAssignmentSource = InAssignmentSource();
}

void TPContext::StartRecording(TExprKind kind) {
    if ((Reported && !HeadingScan) ||
        (DeclarationLevel == DeclLevel::Interfaced && InDeclType(MinorDecl::ConstSection)))
        Recorder.Start(kind);
}

// ---- Resolution

void TPContext::ElementResolved(TAbsElement *element, TAbsElement *steer) {
    if (BlockPart == 3 && element && AnalysisGlobals && AnalysisGlobals->CloneCodeManager)
        AnalysisGlobals->CloneCodeManager->BindIdentifier(element);
    if (Reported && element) {
        if (element == ExitRoutine) {
            const TLoc at = IsLocNone(ExitLoc) ? ParserLocation() : ExitLoc;
            if (auto *base = As<TAbsBaseElement>(element)) base->EnsureRefs().Add(element, this, at, 0);
        } else if (element == BreakRoutine || element == ContinueRoutine || element == HaltRoutine) {
            if (auto *base = As<TAbsBaseElement>(element))
                base->EnsureRefs().Add(element, this, ParserLocation(), 0);
        } else if (TokenKind == TToken::toLeftPar &&
                   (NameIs(element, "StrAlloc") || NameIs(element, "AnsiStrAlloc") ||
                    NameIs(element, "WideStrAlloc")) &&
                   PosIgnoreCase("SysUtils", element->GetModuleName()) != 0 && RefsOf(CurrentElement)) {
            const TRef last = RefsOf(CurrentElement)->GetItem(RefsOf(CurrentElement)->GetCount() - 1);
            if (last.Has(TRefKind::AssignTarget) && last.Has(TRefKind::InAssignLeftSide))
                AddToLastRef(CurrentElement, RefKindBit(TRefKind::Created));
        }
    }
    if (element) Recorder.ElementResolved(element);
    if (element && RefsOf(element) && TokenKind == TToken::toSymbol && SameTextAscii(TokenText, "is"))
        AddToLastRef(element, RefKinds({TRefKind::Is, TRefKind::SafeRead}));
    if (IsExactly<TPascalType>(element) && RefsOf(CurrentElement)) {
        TRefList *refs = RefsOf(CurrentElement);
        const int last = refs->GetCount() - 1;
        TRef l = refs->GetItem(last);
        if (l.Has(TRefKind::Is)) {
            l.Tag1 = element;
            refs->SetItem(last, l);
        }
    }
    IdentifierPending = 0;
    PopCodeType(MinorCode::UnitQualified);

    auto steeringOf = [](TAbsElement *e) {
        const auto *base = As<TAbsBaseElement>(e);
        return base ? base->GetSteeringType() : nullptr;
    };
    switch (TokenKind) {
    case TToken::toLeftPar:
        CodeTypes.PopEntirely(MinorCode::Inherited);
        break;
    case TToken::toRightPar:
        if (CodeTypes.Contains(MinorCode::AsType) && element) {
            PushSteerType(steeringOf(element), SteerKind::AsCastParen);
            PopCodeType(MinorCode::AsType);
        }
        break;
    case TToken::toLeftBrack:
        if (element)
            PushSteerType(steeringOf(element), SteerKind::IndexOpen);
        else
            SteerTypes.Push({nullptr, SteerKind::Unresolved});
        break;
    case TToken::toRightBrack:
        if (SteerTypes.Any() && SteerTypes.TopKind() == SteerKind::IndexOpen &&
            IsArrayTyped(SteerTypes.TopElement())) {
            const auto *typed = As<TAbsTypedElement>(SteerTypes.TopElement());
            SteerTypes.ReplaceTop({typed->BaseType, SteerKind::IndexClosed});
        }
        if (CodeTypes.Contains(MinorCode::AsType) && element) {
            PushSteerType(steeringOf(element), SteerKind::IndexClosed);
            PopCodeType(MinorCode::AsType);
        }
        break;
    case TToken::toAssignment:
        ClearSteerTypes(true);
        ClearTypecasts();
        SetCurrentElement(nullptr);
        AssignmentSeen = true;
        break;
    case TToken::toSemicolon:
        ClearSteerTypes(true);
        ClearTypecasts();
        PopDeclType(MinorDecl::ResourceString);
        CodeTypes.PopEntirely(MinorCode::Raise);
        CodeTypes.PopEntirely(MinorCode::Inherited);
        StopRecording();
        SetCurrentElement(nullptr);
        break;
    default:
        if (CodeTypes.Contains(MinorCode::Inherited) && TokenKind == TToken::toSymbol && Keyword != 0)
            PopCodeType(MinorCode::Inherited);
        if (!steer) {
            // The qualifier's entry is used up.
            if (PreviousTokenKind == TToken::toDot && SteerTypes.Any() &&
                SteerTypes.TopKind() != SteerKind::With)
                PopSteerType();
            const TToken next = NextTokenKind();
            if (!element || next == TToken::toSemicolon || next == TToken::toRightBrack ||
                TokenKind == TToken::toComma || TokenKind == TToken::toEquals)
                break;
            if (const auto *typed = As<TAbsTypedElement>(element); typed && typed->PasType) {
                TAbsElement *t = typed->PasType;
                if (const auto *tb = As<TAbsBaseElement>(t); tb && tb->IsGenericDeclaration()) {
                    PushSteerType(t, SteerKind::Plain);
                } else if (TokenKind != TToken::toRightChevron &&
                           !IsAncestorType(steeringOf(element), TopSteerType())) {
                    TAbsElement *r = steeringOf(element);
                    if (const auto *prop = As<TPascalProperty>(element);
                        prop && IsExactly<TPascalProperty>(element))
                        r = steeringOf(prop->ReadObj);
                    if (r) {
                        const auto *rb = As<TAbsBaseElement>(r);
                        PushSteerType(GetTypeKind(r) == ktClassRef && rb ? rb->Owner : r, SteerKind::Plain);
                    }
                }
            }
            if (IsFunction(element) || IsExactly<TPascalProperty>(element))
                PushSteerType(steeringOf(element), SteerKind::Result);
        }
        break;
    }
    if (steer) PushSteerType(steer, SteerKind::Result);
    PendingName.clear();
    if (element && element != CurrentElement && TokenKind != TToken::toSemicolon &&
        !(TokenKind == TToken::toRightPar && CurrentElement && IsExactly<TPascalType>(element)))
        SetCurrentElement(element);
    if (Keyword == Kw::In && CodeTypes.Contains(MinorCode::ForVariable)) {
        PopCodeType(MinorCode::ForVariable);
        PushCodeType(MinorCode::ForBounds);
    }
    // The assigned value: what a constructor, class or routine assigned to the target makes it.
    if (BlockPart != 3 || CodeTypes.Contains(MinorCode::Inherited) || !element || !AssignTarget) return;
    auto *target = As<TAbsPascalVariable>(AssignTarget);
    const bool raising = CodeTypes.Contains(MinorCode::Raise);
    if (IsExactly<TPascalConstructor>(element)) {
        if (!raising && target) target->LastSetAs = TopSteerType();
        const std::uint8_t kind = GetTypeKind(AssignTarget);
        if (target && (kind == ktClass || kind == ktOldObject || kind == ktInterface)) {
            if (TRefList *refs = RefsOf(AssignTarget)) {
                const int last = refs->GetCount() - 1;
                TRef l = refs->GetItem(last);
                l.Kinds |= RefKindBit(TRefKind::Created);
                l.Tag2 = element;
                refs->SetItem(last, l);
            }
            if (auto *cls = As<TPascalType>(PreviousElement))
                cls->SetFlag(TElementFlag::ClassInstantiated, true);
        }
    } else if (target) {
        const std::uint8_t typeKind = GetTypeKind(element);
        if (IsExactly<TPascalType>(element) && (typeKind == ktClass || typeKind == ktOldObject) &&
            GetTypeKind(AssignTarget) == ktClassRef && !raising)
            target->LastSetAs = element;
        else if (IsA<TAbsSubprog>(element) && GetTypeKind(AssignTarget) == ktProceduralType)
            target->LastSetAs = element;
    }
}

} // namespace tav

// Statements: the token loop of one statement, compound statements, with, raise, goto, Exit, asm and
// inline statements, inline variables and constants, and anonymous methods.
#include <algorithm>

#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"
#include "source/conditional_symbols.h"

namespace tav {

namespace {

bool IsWord(const TParserToken &t) noexcept {
    return t.Kind == TToken::toSymbol;
}

bool IsReserved(const TParserToken &t) noexcept {
    return t.Kind == TToken::toSymbol && HasNoIdentifierId(t.Keyword);
}

} // namespace

bool TCodeParser::ParseStatement(TLoc &endLoc) {
    EnterNesting();
    struct TLeave {
        int &Depth;
        ~TLeave() { --Depth; }
    } leave{FNesting};
    TParserToken &t = Token();
    endLoc = LocNone;
    bool result = true;
    if (AnalysisGlobals) AnalysisGlobals->StatementRefs.clear();
    Context().NewStatement(3);
    if (t.Advance) NextToken();
    t.Advance = true;

    // Several statements on one line.
    if (IsWord(t) && t.Line == LastStatementLine && t.Keyword != Kw::Begin && t.Keyword != Kw::Except &&
        t.Keyword != Kw::Finally && t.Keyword != Kw::Try && t.Keyword != Kw::End && t.Keyword != Kw::Until &&
        t.Keyword != Kw::Else && t.PreviousText == ";" && LastStatementKind == TToken::toSymbol) {
        switch (LastStatementKeyword) {
        case Kw::Begin:
        case Kw::End:
        case Kw::For:
        case Kw::If:
        case Kw::Repeat:
        case Kw::Then:
        case Kw::While:
        case Kw::With:
            break;
        default:
            if (Reported) MultiStatementLocs.push_back(Location());
        }
    }
    if ((IsWord(t) || t.Kind == TToken::toSemicolon) && t.Keyword != Kw::Begin) {
        LastStatementLine = t.Line;
        LastStatementKind = t.Kind;
        LastStatementKeyword = t.Keyword;
    }
    if (TAbsSubprog *routine = TopRoutine(); routine && TryStack.empty())
        routine->SetFlag(TElementFlag(72), true);

    bool designatorSeen = false;
    bool raiseSeen = false;
    TPascalType *qualifierType = nullptr;
    TAbsElement *statementElement = nullptr;
    bool atStart = true;
    const bool inExcept = ExceptDepth > 0;
    auto completeRaise = [&] {
        if (raiseSeen && Reported && Structures.Raises && !Structures.Raises->empty())
            Structures.Raises->back().Stop = Location();
    };

    for (;;) {
        if (t.Kind == TToken::toEndOfFile) return false;
        t.Advance = true;
        if (IsWord(t) && (!IsReserved(t) || t.PreviousText == ".")) {
            if (t.Keyword == Kw::On && t.PreviousText != "." &&
                StatementBuf().PeekNext().Kind != TToken::toColon) {
                ParseExceptionHandler();
            } else if ((t.Keyword == Kw::As || t.Keyword == Kw::In || t.Keyword == Kw::Is) &&
                       StatementBuf().PeekNext().Kind != TToken::toColon) {
                if (t.Keyword == Kw::Is && StatementBuf().PeekNext().Keyword == Kw::Not && Target() < 118)
                    Error(301);
            } else {
                if (!raiseSeen && RaiseLoc != LocNone && !inExcept) {
                    AddLoc(Structures.StatementAfterRaiseLocs, RaiseLoc);
                    RaiseLoc = LocNone;
                }
                const bool label = atStart && StatementBuf().PeekNext().Kind == TToken::toColon;
                if (ExitLoc != LocNone) {
                    if (!label) AddLoc(Structures.StatementAfterExitLocs, ExitLoc);
                    ExitLoc = LocNone;
                }
                designatorSeen = true;
                const bool isExit = SameTextAscii(t.Text, "Exit") && t.PreviousText != ".";
                TAbsElement *element = ParseDesignator(0, qualifierType, nullptr, -1, nullptr, false);
                statementElement = element;
                qualifierType = nullptr;
                if (isExit && (!element || element->IsPredefined())) {
                    // Exit(Value) sets the result of the function.
                    if (Target() >= 15 && t.Kind == TToken::toLeftPar &&
                        StatementBuf().PeekNext().Kind != TToken::toRightPar)
                        if (auto *function = As<TPascalFunction>(TopRoutine())) {
                            if (!function->ResultSet) function->ResultSet = std::make_shared<TLocList>(4, 4);
                            function->ResultSet->Add(Location());
                            if (function->ResultVar)
                                Registrator().RegisterWrite(Location(), function->ResultVar.get(), "Result",
                                                            0);
                        }
                    ParseCall(nullptr);
                    if (Reported && !inExcept) ExitLoc = Location();
                } else if (auto *routine = As<TAbsSubprog>(element);
                           routine &&
                           !(Context().InCodeType(MinorCode::Raise) && SameTextAscii(t.Text, "at"))) {
                    // A function called as a statement: its result is thrown away. (A constructor before
                    // "at" in a raise statement has no argument list.)
                    TAbsSubprog *called = ParseCall(routine);
                    if (auto *function = As<TPascalFunction>(called); function && t.Kind != TToken::toDot)
                        function->AddCalledAsProcRef(Location(), &Context());
                }
            }
        } else if (t.Kind == TToken::toSymbol) {
            switch (t.Keyword) {
            case Kw::And:
            case Kw::Div:
            case Kw::Do:
            case Kw::Mod:
            case Kw::Nil:
            case Kw::Not:
            case Kw::Or:
            case Kw::Shl:
            case Kw::Shr:
            case Kw::String:
            case Kw::Then:
            case Kw::Xor:
                break;
            case Kw::Asm:
                if (IsDotNetTarget()) Error(224);
                if (TAbsSubprog *r = TopRoutine()) r->Directives |= DirectiveBit(TDirective::AsmCode);
                SkipAsmBlock();
                break;
            case Kw::Inline:
                if (Target() >= 2) Error(225);
                if (TAbsSubprog *r = TopRoutine()) r->Directives |= DirectiveBit(TDirective::InlineCode);
                SkipInlineBytes();
                break;
            case Kw::Begin:
                NextToken();
                if (t.Keyword == Kw::End) {
                    endLoc = Location();
                    AddLoc(Structures.EmptyBlockLocs, Location());
                } else {
                    const int scopeMark = Finder().ScopeMark();
                    t.Advance = false;
                    ParseStatementsUntilEnd();
                    EndBlockScope(scopeMark);
                }
                break;
            case Kw::Case:
                ParseCase();
                break;
            case Kw::Const:
            case Kw::Var: {
                if (Target() < 76) Error(261);
                const bool isVar = t.Keyword == Kw::Var;
                NextToken();
                if (isVar)
                    ParseVariableDeclaration(true);
                else
                    ParseConstantDeclaration(true);
                Finder().EnterScope();
                t.Advance = false;
                break;
            }
            case Kw::Else:
                completeRaise();
                return result;
            case Kw::End:
                endLoc = Location();
                if (StatementBuf().PeekNext().Kind == TToken::toAssignment) break;
                completeRaise();
                return false;
            case Kw::Until:
                return false;
            case Kw::Except:
            case Kw::Finally:
                if (TryStack.empty()) Error(222);
                return false;
            case Kw::Finalization:
                t.Advance = false;
                return false;
            case Kw::For:
                ParseFor();
                return result;
            case Kw::While:
                ParseWhile();
                return result;
            case Kw::Repeat:
                ParseRepeat();
                return result;
            case Kw::If:
                ParseIf();
                return result;
            case Kw::Goto:
                ParseGoto();
                return result;
            case Kw::Try:
                ParseTry();
                break;
            case Kw::With:
                ParseWith();
                return result;
            case Kw::Raise: {
                const TBufToken &next = StatementBuf().PeekNext();
                if (Reported && Structures.Raises) {
                    TRaise raise;
                    raise.Text = next.Kind == TToken::toSemicolon ? std::string("re-raise") : next.Text;
                    raise.Start = raise.Stop = Location();
                    Structures.Raises->push_back(raise);
                    RaiseLoc = Location();
                    raiseSeen = true;
                }
                break;
            }
            case Kw::Inherited: {
                const TBufToken &next = StatementBuf().PeekNext();
                if (next.Kind == TToken::toSemicolon)
                    if (TAbsSubprog *r = TopRoutine())
                        for (TPascalParameter *p : r->Params)
                            if (p) p->SetFlag(TElementFlag::MustKeep, true);
                if (next.Kind == TToken::toSemicolon || next.Keyword == Kw::End || next.Keyword == Kw::Else)
                    RegisterBareInherited();
                break;
            }
            case Kw::Function:
            case Kw::Procedure:
                if (Target() < 15) Error(t.Keyword == Kw::Function ? 226 : 227);
                ParseAnonymousMethod(t.Keyword == Kw::Function);
                break;
            default:
                Error(228);
            }
        } else {
            switch (t.Kind) {
            case TToken::toInteger:
                if (StatementBuf().PeekNext().Kind == TToken::toColon) return result;
                break;
            case TToken::toColon:
                if (designatorSeen) return result;
                break;
            case TToken::toAssignment:
                ParseExpression(0, nullptr, -1, nullptr, false);
                t.Advance = false;
                break;
            case TToken::toLeftPar:
                if (const auto *typed = As<TAbsTypedElement>(statementElement); typed && designatorSeen) {
                    // A procedural variable called: its arguments go to the routine of its type.
                    TAbsElement *signature = typed->ProcTypeSub;
                    if (!signature)
                        if (const auto *type = As<TAbsTypedElement>(typed->PasType))
                            signature = type->ProcTypeSub;
                    ParseCall(As<TAbsSubprog>(signature));
                    break;
                }
                ParseExpression();
                t.Advance = false;
                break;
            case TToken::toLeftBrack:
                ParseExpression();
                t.Advance = false;
                break;
            case TToken::toSemicolon:
                completeRaise();
                return result;
            case TToken::toFloat:
            case TToken::toCaret:
            case TToken::toDiv:
            case TToken::toMultiply:
            case TToken::toPlus:
            case TToken::toMinus:
            case TToken::toLeftChevron:
            case TToken::toRightChevron:
            case TToken::toDot:
                qualifierType = As<TPascalType>(Context().TopSteerType());
                break;
            case TToken::toAnsiString:
            case TToken::toUnicodeString:
            case TToken::toEquals:
            case TToken::toRightPar:
            case TToken::toRightBrack:
            case TToken::toComma:
            case TToken::toAt:
            case TToken::toDoubleDot:
                break;
            default:
                Error(230);
            }
        }
        if (t.Advance) NextToken();
        atStart = false;
    }
}

void TCodeParser::ParseWith() {
    // The subjects go to the with stack (the designators add them); the body resolves through them.
    TParserToken &t = Token();
    TPContext &c = Context();
    WithCommaCount = 1;
    WithSubjectIndex = 0;
    AddLoc(Structures.WithLocs, Location());
    c.PushCodeType(MinorCode::WithSubjects);
    ParseExpression(0, nullptr, -1, nullptr, false);
    c.PopCodeType(MinorCode::WithSubjects);
    if (t.Keyword != Kw::Do) Error(229);
    c.PushCodeType(MinorCode::WithBody);
    WithCommaCount = 0;
    t.Advance = true;
    ParseStatement();
    c.PopCodeType(MinorCode::WithBody);
    c.PopWithSteerTypes();
    WithStack.PopLevel(c.WithLevel);
    if (c.WithLevel > 0) --c.WithLevel;
    t.Advance = false;
}

void TCodeParser::ParseGoto() {
    TParserToken &t = Token();
    NextToken();
    if (IsReserved(t)) Error(140);
    if (t.Kind != TToken::toSymbol && t.Kind != TToken::toInteger) Error(141);
}

void TCodeParser::RegisterBareInherited() {
    // A bare inherited calls the ancestor's method of the same name with the same arguments.
    TAbsSubprog *routine = TopRoutine();
    auto *cls = As<TPascalType>(routine ? routine->Owner : nullptr);
    auto *ancestor = As<TPascalType>(cls ? cls->Owner : nullptr);
    if (!ancestor) return;
    TAbsElement *method =
        ancestor->FindMember(routine->NameId, routine, nullptr, false, routine->ParamCount(), false);
    if (!IsA<TAbsSubprog>(method)) return;
    // The word inherited stands for the method's name on this line.
    Context().LastIdentifierLoc = Location();
    Registrator().RegisterRead(Location(), method, false, false);
}

void TCodeParser::EndBlockScope(int scopeMark) {
    // What the block bound since its begin are its inline variables, counted as locals of the routine.
    const int count = Finder().TakeBackTo(scopeMark);
    TCurrentSubProg *top = Context().TopDeclaration();
    if (count > 0 && top) top->LocalCount -= std::min<std::uint32_t>(top->LocalCount, count);
}

void TCodeParser::DeclareAnonymousMethodParams() {
    const std::size_t first = StandaloneParams.size();
    ParseParameterList(nullptr, true);
    for (std::size_t i = first; i < StandaloneParams.size(); ++i) {
        TPascalParameter *param = StandaloneParams[i];
        if (!param) continue;
        param->SubprogOwner = TopRoutine();
        if (AnalysisGlobals) AnalysisGlobals->IdLists[ilParameters]->Add(param);
        Finder().PushLocal(param);
    }
    StandaloneParams.resize(first);
}

void TCodeParser::ParseAnonymousMethod(bool isFunction) {
    TParserToken &t = Token();
    // The parameters are visible in the body only.
    struct TScope {
        TSymbolFinder &Finder;
        int Mark;
        ~TScope() { Finder.TakeBackTo(Mark); }
    } scope{Finder(), Finder().ScopeMark()};
    NextToken();
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) Error(260);
        t.Advance = true;
        if (t.Kind == TToken::toLeftPar) {
            DeclareAnonymousMethodParams();
        } else if (t.Kind == TToken::toColon) {
            if (!isFunction) Error(258);
            ParseTypeName();
            t.Advance = false;
        } else if (t.Kind == TToken::toLeftBrack) {
            ReadBracketed();
        } else if (t.Kind == TToken::toRightBrack || t.Kind == TToken::toRightChevron) {
        } else if (t.Kind == TToken::toEquals || t.Kind == TToken::toRightPar ||
                   t.Kind == TToken::toSemicolon || t.Kind == TToken::toComma) {
            t.Advance = false;
            return;
        } else if (IsReserved(t)) {
            switch (t.Keyword) {
            case Kw::Label:
                ParseLabelSection();
                break;
            case Kw::Begin: {
                const std::uint64_t saved = PathCounters[PathTop];
                NextToken();
                t.Advance = false;
                if (t.Keyword != Kw::End) ParseStatementsUntilEnd();
                PathCounters[PathTop] = saved;
                t.Advance = true;
                return;
            }
            case Kw::Const:
                ParseConstSection(nullptr);
                break;
            case Kw::Var:
                ParseVarSection();
                break;
            case Kw::Type:
                ParseTypeSection(nullptr);
                break;
            default:
                break;
            }
        } else if (t.Kind == TToken::toSymbol) {
            if (DirectiveCode(t.Text) == 0) {
                t.Advance = false;
                return;
            }
        } else {
            Error(259);
        }
        if (t.Advance) NextToken();
    }
}

} // namespace tav

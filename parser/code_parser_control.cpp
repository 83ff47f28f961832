// Control structures (if, case, for, while, repeat, try and exception handlers) with their code-path
// counters.
#include "foundation/text.h"
#include "model/control_structures.h"
#include "model/element_classes.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/parser_context.h"
#include "parser/symbol_finder.h"
#include "source/conditional_symbols.h"

namespace tav {

namespace {

constexpr std::size_t TryStackSlots = 256;

void CountDecisionPoint(TAbsSubprog *routine) noexcept {
    if (routine && routine->DecisionPoints < 0xFFFF) ++routine->DecisionPoints;
}

} // namespace

void TCodeParser::PushPathCounter() {
    if (PathTop + 1u >= PathCounters.size()) Error(NestingTooDeepError);
    ++PathTop;
    PathCounters[PathTop] = 1;
}

void TCodeParser::PopPathCounter(bool add) {
    if (PathTop == 0) return;
    --PathTop;
    std::uint64_t &outer = PathCounters[PathTop];
    const std::uint64_t inner = PathCounters[PathTop + 1u];
    if (outer < 65535 && inner < 65535) outer = add ? outer + inner : outer * (inner + 1);
    PathCounters[PathTop + 1u] = 0;
}

void TCodeParser::DecPathCounter() noexcept {
    if (PathCounters[PathTop] != 0) --PathCounters[PathTop];
}

// Makes a structure inside the innermost open one, lists it and opens it.
template <class T> static T *OpenNew(TPContext &context, TCodeStructures &structures, TLoc loc) {
    auto owned = std::make_unique<T>(loc, context.InnermostStructure());
    T *structure = owned.get();
    structures.AddStructure(std::move(owned));
    context.OpenStructure(structure);
    return structure;
}

void TCodeParser::ParseIf() {
    TParserToken &t = Token();
    PushPathCounter();
    CountDecisionPoint(TopRoutine());
    ParseExpression(0, nullptr, -1, nullptr, false);
    auto *structure = OpenNew<TIfStructure>(Context(), Structures, Location());
    NextToken();
    t.Advance = false;
    if (t.Kind == TToken::toSemicolon || t.Keyword == Kw::Else)
        AddLoc(Structures.EmptyBranchLocs, Location());
    ParseStatement();
    bool hasElse = false;
    if (t.Kind == TToken::toSymbol && t.Keyword == Kw::Else) {
        hasElse = true;
        PopPathCounter(false);
        DecPathCounter();
        PushPathCounter();
        ExitLoc = RaiseLoc = LocNone;
        structure->StartElse(Location(), 0);
        NextToken();
        t.Advance = false;
        if (t.Kind == TToken::toSemicolon || t.Keyword == Kw::Else)
            AddLoc(Structures.EmptyBranchLocs, Location());
        ParseStatement();
    }
    if (structure->Stop == LocNone) structure->SetStop(Location());
    t.Advance = false;
    Context().OpenStructure(nullptr);
    ExitLoc = RaiseLoc = LocNone;
    PopPathCounter(hasElse);
}

void TCodeParser::ParseCase() {
    TParserToken &t = Token();
    CountDecisionPoint(TopRoutine());
    ParseExpression(0, nullptr, -1, nullptr, false);
    if (t.Keyword != Kw::Of) Error(86);
    const std::size_t depth = Context().OpenStructures.size();
    auto *structure = OpenNew<TCaseStructure>(Context(), Structures, Location());
    if (ParseCaseBranch(true, structure))
        while (ParseCaseBranch(false, structure)) {
        }
    if (t.Keyword == Kw::Else) {
        ExitLoc = RaiseLoc = LocNone;
        if (structure->CaseLabels.empty()) Error(266);
        const TLoc elseLoc = Location();
        Context().OpenStructure(structure);
        structure->StartElse(elseLoc, 0);
        if (TAbsSubprog *r = TopRoutine(); r && r->DecisionPoints > 0) --r->DecisionPoints;
        NextToken();
        t.Advance = false;
        if (t.Kind == TToken::toSemicolon) AddLoc(Structures.EmptyBranchLocs, Location());
        if (t.Keyword == Kw::End) AddLoc(Structures.EmptyBranchLocs, elseLoc);
        ParseStatementsUntilEnd();
    }
    t.Advance = true;
    if (structure->Stop == LocNone) structure->SetStop(Location());
    while (Context().OpenStructures.size() > depth)
        Context().OpenStructure(nullptr);
    ExitLoc = RaiseLoc = LocNone;
}

bool TCodeParser::ParseCaseBranch(bool first, TCaseStructure *structure) {
    TParserToken &t = Token();
    TCaseLabel *label = nullptr;
    int parens = 0;
    auto addValue = [&] {
        if (!label) {
            label = structure->AddLabel(Location());
            Context().OpenStructure(label);
            if (!first) {
                PopPathCounter(false);
                DecPathCounter();
                PushPathCounter();
            }
            PushPathCounter();
        }
        CountDecisionPoint(TopRoutine());
    };
    t.Advance = true;
    for (;;) {
        if (t.Advance) NextToken();
        t.Advance = true;
        if (t.Kind == TToken::toEndOfFile) Error(87);
        if (t.Kind == TToken::toSymbol && (t.Keyword == Kw::Else || t.Keyword == Kw::End)) {
            PopPathCounter(false);
            for (std::size_t i = 1; i < structure->CaseLabels.size(); ++i)
                PopPathCounter(true);
            return false;
        }
        switch (t.Kind) {
        case TToken::toSemicolon:
            ExitLoc = RaiseLoc = LocNone;
            return true;
        case TToken::toColon:
            if (parens > 0) Error(84);
            addValue();
            NextToken();
            t.Advance = false;
            if (t.Kind == TToken::toSemicolon) label->Empty = true;
            ParseStatement();
            t.Advance = false;
            break;
        case TToken::toComma:
            addValue();
            break;
        case TToken::toLeftPar:
            if (++parens > MaxParserNesting) Error(NestingTooDeepError);
            break;
        case TToken::toRightPar:
            --parens;
            break;
        case TToken::toSymbol:
        case TToken::toInteger:
        case TToken::toFloat:
        case TToken::toAnsiString:
        case TToken::toUnicodeString:
        case TToken::toCaret:
        case TToken::toDoubleDot:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toMultiply:
        case TToken::toDiv:
        case TToken::toDot:
        case TToken::toEquals:
        case TToken::toLeftChevron:
        case TToken::toRightChevron:
        case TToken::toLeftBrack:
        case TToken::toRightBrack:
            break;
        default:
            Error(86);
        }
    }
}

void TCodeParser::ParseFor() {
    TParserToken &t = Token();
    auto *structure = OpenNew<TForStructure>(Context(), Structures, Location());
    PushPathCounter();
    CountDecisionPoint(TopRoutine());
    NextToken();
    if (t.Kind != TToken::toSymbol) Error(220);
    TAbsElement *loopVariable = nullptr;
    // A variable declared in the loop heading is bound until the end of the loop statement.
    int loopScopeMark = -1;
    if (t.Keyword == Kw::Var) {
        loopScopeMark = Finder().ScopeMark();
        if (Target() < 76) Error(261);
        NextToken();
        ParseVariableDeclaration(true);
        Finder().EnterScope();
        if (!Variables.empty()) loopVariable = Variables.back();
    } else if (HasNoIdentifierId(t.Keyword)) {
        Error(220);
    } else {
        // The loop variable; at ":=" the designator reads the start value as well.
        loopVariable = ParseDesignator(0, nullptr, nullptr, -1, nullptr, false);
    }
    if (t.Keyword == Kw::In) {
        // A for-in loop: the variable takes each element of the collection.
        structure->LoopWithIn = true;
        if (auto *variable = As<TAbsPascalVariable>(loopVariable)) {
            variable->SetForLoopVar(true);
            structure->LoopVariable = variable;
        }
    }
    // The loop variable, its bounds or its collection, up to do.
    for (int guard = 0; t.Kind != TToken::toEndOfFile && t.Keyword != Kw::Do; ++guard) {
        if (t.Kind == TToken::toSemicolon || (t.Keyword == Kw::End && t.Kind == TToken::toSymbol)) break;
        ParseExpression(0, nullptr, -1, nullptr, false);
    }
    NextToken();
    t.Advance = false;
    if (t.Kind == TToken::toSemicolon) AddLoc(Structures.EmptyForBodyLocs, Location());
    ++LoopDepth;
    ParseStatement();
    --LoopDepth;
    if (loopScopeMark >= 0) EndBlockScope(loopScopeMark);
    if (structure->Stop == LocNone) structure->SetStop(Location());
    t.Advance = false;
    Context().OpenStructure(nullptr);
    PopPathCounter(false);
    if (structure->LoopsAtLeastOnce()) DecPathCounter();
    ExitLoc = RaiseLoc = LocNone;
}

void TCodeParser::ParseWhile() {
    TParserToken &t = Token();
    auto *structure = OpenNew<TWhileStructure>(Context(), Structures, Location());
    PushPathCounter();
    CountDecisionPoint(TopRoutine());
    ParseExpression(0, nullptr, -1, nullptr, false);
    NextToken();
    t.Advance = false;
    if (t.Kind == TToken::toSemicolon) AddLoc(Structures.EmptyWhileBodyLocs, Location());
    ++LoopDepth;
    TLoc endLoc;
    ParseStatement(endLoc);
    --LoopDepth;
    if (structure->Stop == LocNone) structure->SetStop(endLoc != LocNone ? endLoc : Location());
    t.Advance = false;
    Context().OpenStructure(nullptr);
    ExitLoc = RaiseLoc = LocNone;
    PopPathCounter(false);
}

void TCodeParser::ParseRepeat() {
    TParserToken &t = Token();
    auto *structure = OpenNew<TRepeatStructure>(Context(), Structures, Location());
    CountDecisionPoint(TopRoutine());
    NextToken();
    t.Advance = false;
    if (t.Keyword == Kw::Until && t.Kind == TToken::toSymbol) AddLoc(Structures.EmptyRepeatLocs, Location());
    ++LoopDepth;
    ParseStatementsUntilEnd();
    --LoopDepth;
    if (t.Keyword == Kw::Until) {
        ParseExpression(0, nullptr, -1, nullptr, false);
    }
    t.Advance = false;
    Context().OpenStructure(nullptr);
    structure->SetStop(Location());
    ExitLoc = RaiseLoc = LocNone;
}

void TCodeParser::ParseTry() {
    TParserToken &t = Token();
    if (TryStack.size() >= TryStackSlots) Error(NestingTooDeepError);
    auto *structure = OpenNew<TTryStructure>(Context(), Structures, Location());
    TryStack.push_back(structure);
    ParseStatementsUntilEnd();
    bool except = false;
    if (t.Kind == TToken::toSymbol && (t.Keyword == Kw::Except || t.Keyword == Kw::Finally)) {
        except = t.Keyword == Kw::Except;
        ExitLoc = RaiseLoc = LocNone;
        (except ? structure->ExceptLine : structure->FinallyLine) = t.Line;
        if (except) ++ExceptDepth;
        ParseStatementsUntilEnd();
        if (except) --ExceptDepth;
    }
    if (structure->Stop == LocNone) structure->SetStop(Location());
    if (!structure->ExceptionHandlers.empty() && structure->ExceptionHandlers.back()->Stop == LocNone)
        structure->ExceptionHandlers.back()->SetStop(Location());
    TryStack.pop_back();
    t.Advance = true;
    Context().OpenStructure(nullptr);
    ExitLoc = RaiseLoc = LocNone;
}

void TCodeParser::ParseExceptionHandler() {
    TParserToken &t = Token();
    const TLoc onLoc = Location();
    NextToken();
    if (t.Kind != TToken::toSymbol || HasNoIdentifierId(t.Keyword)) Error(165);
    std::string typeName(t.Text);
    // The handler before this one ends here.
    TTryStructure *tryStructure = TryStack.empty() ? nullptr : TryStack.back();
    if (tryStructure && !tryStructure->ExceptionHandlers.empty() &&
        tryStructure->ExceptionHandlers.back()->Stop == LocNone)
        tryStructure->ExceptionHandlers.back()->SetStop(onLoc);
    if (StatementBuf().PeekNext().Kind == TToken::toColon) {
        NextToken();
        NextToken();
        if (t.Kind != TToken::toSymbol || HasNoIdentifierId(t.Keyword)) Error(165);
        typeName = t.Text;
    }
    while (StatementBuf().PeekNext().Kind == TToken::toDot) {
        NextToken();
        NextToken();
        typeName += '.';
        typeName += t.Text;
    }
    NextToken();
    if (t.Keyword != Kw::Do) Error(164);
    if (tryStructure) {
        const std::size_t dot = typeName.rfind('.');
        const std::string shortName = dot == std::string::npos ? typeName : typeName.substr(dot + 1);
        const bool catchAll = SameTextAscii(shortName, "Exception") || SameTextAscii(shortName, "TObject");
        tryStructure->AddHandler(
            std::make_unique<TExceptionHandler>(onLoc, tryStructure, typeName, catchAll));
    }
    NextToken();
    if (t.Kind == TToken::toSemicolon) {
        AddLoc(Structures.EmptyHandlerLocs, onLoc);
        if (tryStructure) tryStructure->ExceptionHandlers.back()->SetStop(Location());
    }
    t.Advance = false;
}

} // namespace tav

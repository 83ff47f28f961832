// Expressions: one flat token loop that knows where an expression ends, hands names to the designator
// reader and argument lists to the call reader, and records literals, comparisons with True and False,
// needless zero-initialisations in constructors and the type of an inline variable declared without one.
#include <algorithm>

#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/overload_call_stack.h"
#include "parser/parser_context.h"
#include "predefined/predefined_builder.h"
#include "project/format_calls.h"
#include "source/location_helpers.h"

namespace tav {

namespace {

bool IsStringKind(TToken kind) noexcept {
    return kind == TToken::toAnsiString || kind == TToken::toUnicodeString;
}

// A variable, field, property, parameter or constant.
bool IsVariableLike(const TAbsElement *e) noexcept {
    return IsA<TAbsPascalVariable>(e) || IsProperty(e);
}

std::int32_t IdentifierIdOf(std::string_view lowerName) {
    return AnalysisGlobals && AnalysisGlobals->Identifiers ? AnalysisGlobals->Identifiers->IndexOf(lowerName)
                                                           : -1;
}

} // namespace

void TCodeParser::ParseExpression() {
    ReadExpression(false, 0, nullptr, -1, nullptr, false);
}

void TCodeParser::ParseExpression(std::uint8_t mode, TAbsSubprog *callee, int argIndex, TAbsElement *steer,
                                  bool formatCall) {
    ReadExpression(true, mode, callee, argIndex, steer, formatCall);
}

void TCodeParser::ReadExpression(bool readFirst, std::uint8_t mode, TAbsSubprog *callee, int argIndex,
                                 TAbsElement *steer, bool formatCall) {
    EnterNesting();
    TPContext &c = Context();
    struct TLeave {
        TCodeParser &Parser;
        ~TLeave() {
            Parser.Context().PopCodeType(MinorCode::Unused15);
            Parser.LeaveNesting();
        }
    } leave{*this};
    TParserToken &t = Token();
    c.SetArgIndex(argIndex);
    if (readFirst) NextToken();
    if (t.Kind == TToken::toLeftBrack && FOverloadCalls->Count() > 0) AddLiteralArgument(t.Kind, argIndex);

    int parenDepth = 0;
    int bracketDepth = 0;
    bool callPending = false;
    TAbsElement *lastElement = nullptr;
    const bool overloads = FOverloadCalls->Count() > 0;
    TFormatCallCollector &format = FormatCallCollector();

    while (t.Kind != TToken::toEndOfFile) {
        t.Advance = true;
        bool designator = false;
        bool keepCallPending = false;
        if (!readFirst && parenDepth == 0 && bracketDepth == 0 && EndsPlainExpression()) {
            t.Advance = false;
            return;
        }
        switch (t.Kind) {
        case TToken::toColon:
        case TToken::toBackslash:
            keepCallPending = true;
            break;
        case TToken::toSymbol:
            if (c.PreviousTokenKind == TToken::toDot || t.Keyword == 0) {
                designator = true;
                break;
            }
            switch (t.Keyword) {
            case Kw::And:
            case Kw::As:
            case Kw::Div:
            case Kw::File:
            case Kw::If:
            case Kw::In:
            case Kw::Inherited:
            case Kw::Mod:
            case Kw::Not:
            case Kw::On:
            case Kw::Or:
            case Kw::Shl:
            case Kw::Shr:
            case Kw::Xor:
                break;
            case Kw::Do:
                WithCommaCount = 0;
                c.PopCodeType(MinorCode::AtOperand);
                return;
            case Kw::Downto:
            case Kw::Of:
            case Kw::Then:
            case Kw::To:
                c.PopCodeType(MinorCode::AtOperand);
                return;
            case Kw::Else:
            case Kw::End:
            case Kw::Except:
            case Kw::Finalization:
            case Kw::Finally:
            case Kw::Until:
                c.PopCodeType(MinorCode::AtOperand);
                if (mode != 0 && Target() < 2) Error(115);
                if (mode == 0 || t.Keyword == Kw::End) {
                    t.Advance = false;
                    return;
                }
                designator = true;
                break;
            case Kw::Function:
            case Kw::Procedure:
                if (Target() < 15) Error(t.Keyword == Kw::Function ? 116 : 117);
                ParseAnonymousMethod(t.Keyword == Kw::Function);
                // After a body the current token is its end: the pass goes on after it.
                if (t.Advance) NextToken();
                t.Advance = false;
                break;
            case Kw::Is:
                if (StatementBuf().PeekNext().Keyword == Kw::Not && Target() < 118) Error(301);
                break;
            case Kw::Nil:
                if (overloads) AddLiteralArgument(t.Kind, argIndex);
                break;
            case Kw::Try:
                ParseTry();
                break;
            default:
                designator = true;
                break;
            }
            break;
        case TToken::toAnsiString:
        case TToken::toUnicodeString:
            if (formatCall) {
                if (argIndex == 0)
                    format.AddFormatText(t.Kind, nullptr, t.Text);
                else
                    format.AddArgumentToken(t.Kind, nullptr, false);
            }
            if (Reported) CheckLiteralZeroInit();
            if (Reported && t.Text.size() > 1 && Structures.StringLiterals && IsLocReported(Location()))
                Structures.StringLiterals->Add(t.Text, Location());
            if (overloads) AddLiteralArgument(t.Kind, argIndex);
            break;
        case TToken::toInteger:
        case TToken::toFloat:
        case TToken::toEquals:
        case TToken::toDoubleDot:
        case TToken::toDot:
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toLeftChevron:
        case TToken::toRightChevron:
            if (formatCall && argIndex == 1 &&
                (t.Kind == TToken::toInteger || t.Kind == TToken::toFloat || t.Kind == TToken::toDiv))
                format.AddArgumentToken(t.Kind, nullptr, false);
            if (Reported) CheckLiteralZeroInit();
            if (t.Kind == TToken::toInteger && t.Text != "0" && Reported && Structures.NumberLiterals &&
                IsLocReported(Location()))
                Structures.NumberLiterals->Add(t.Text, Location());
            if (Reported && t.Kind == TToken::toEquals) RecordBooleanComparison();
            if (overloads && (t.Kind == TToken::toInteger || t.Kind == TToken::toFloat))
                AddLiteralArgument(t.Kind, argIndex);
            break;
        case TToken::toLeftPar:
            if (callPending) {
                callPending = false;
                // An argument list after something that is no routine (a procedural variable, a call's
                // result). When no call reader took the list, it is read as a plain group.
                const int position = StatementBuf().Position();
                const std::int32_t line = t.Line;
                ParseCall(nullptr);
                if (t.Kind == TToken::toLeftPar && StatementBuf().Position() == position && t.Line == line) {
                    t.Advance = true;
                    ++parenDepth;
                }
            } else if (++parenDepth > MaxParserNesting) {
                Error(NestingTooDeepError);
            }
            keepCallPending = true;
            break;
        case TToken::toRightPar:
            c.PopCodeType(MinorCode::AtOperand);
            if (parenDepth == 0 && bracketDepth == 0 && mode != 2) {
                if (c.InCodeType(MinorCode::FreeAndNilArg)) c.PopCodeType(MinorCode::FreeAndNilArg);
                return;
            }
            --parenDepth;
            keepCallPending = true;
            break;
        case TToken::toLeftBrack:
            if (callPending) {
                callPending = false;
                ParseExpression(2, nullptr, -1, steer, false);
            } else {
                if (++bracketDepth > MaxParserNesting) Error(NestingTooDeepError);
                if (formatCall && c.NextTokenKind() != TToken::toRightBrack) format.BeginArgument();
            }
            break;
        case TToken::toRightBrack:
            c.PopCodeType(MinorCode::AtOperand);
            if (parenDepth == 0 && bracketDepth == 0 && mode != 1) return;
            --bracketDepth;
            keepCallPending = true;
            break;
        case TToken::toAssignment:
        case TToken::toSemicolon:
            if (PendingInlineVar) TypeInlineVariable(lastElement);
            t.Advance = false;
            return;
        case TToken::toCaret:
            if (formatCall && argIndex == 1) format.AddArgumentToken(t.Kind, nullptr, false);
            if (const auto *top = As<TAbsTypedElement>(c.TopSteerType()); top && top->BaseType)
                c.ReplaceSteerType(top->BaseType);
            break;
        case TToken::toComma:
            if (formatCall && argIndex == 1) format.BeginArgument();
            c.PopCodeType(MinorCode::AtOperand);
            if (c.InCodeType(MinorCode::WithSubjects) && mode == 0) CountWithComma();
            if (mode == 1 && parenDepth == 0 && bracketDepth == 0) return;
            break;
        case TToken::toAt:
            c.PushCodeType(MinorCode::AtOperand);
            keepCallPending = true;
            break;
        default:
            // Whitespace, comments and kinds that cannot stand in an expression.
            Error(118);
        }
        if (designator) {
            const TToken before = c.PreviousTokenKind;
            callPending = true;
            keepCallPending = true;
            const bool formatArgument = formatCall && argIndex == 1;
            const int tokensBefore = formatArgument ? format.CurrentArgTokenCount() : 0;
            lastElement = ParseDesignator(0, nullptr, callee, argIndex, steer, formatArgument);
            c.PopCodeType(MinorCode::AtOperand);
            if (Reported && c.AssignmentSeen && IsField(c.AssignTarget) && lastElement) {
                if (lastElement->IsPredefined() && NameIs(lastElement, "False"))
                    CheckFalseZeroInit();
                else if (NameIs(lastElement, "Unassigned"))
                    CheckVariantZeroInit();
            }
            if (auto *routine = As<TAbsSubprog>(lastElement)) {
                if (IsA<TPascalFunction>(routine)) routine->SetCalledAsFunc(true);
                if (before != TToken::toAt) lastElement = ParseCall(routine);
            }
            if (formatCall && argIndex == 0) format.AddFormatText(TToken::toSymbol, lastElement, {});
            if (formatArgument)
                format.AddArgumentToken(TToken::toSymbol, lastElement,
                                        format.CurrentArgTokenCount() > tokensBefore);
        }
        if (!keepCallPending) callPending = false;
        if (t.Advance) NextToken();
    }
}

bool TCodeParser::EndsPlainExpression() const {
    // An expression read from its first token (declared values, external and exports clauses) also
    // ends at a comma and at a word that follows an operand (a directive such as name or index).
    const TParserToken &t = Token();
    if (t.Kind == TToken::toComma) return true;
    if (t.Kind != TToken::toSymbol || t.Keyword != 0) return false;
    switch (Context().PreviousTokenKind) {
    case TToken::toAnsiString:
    case TToken::toUnicodeString:
    case TToken::toInteger:
    case TToken::toFloat:
    case TToken::toSymbol:
    case TToken::toRightPar:
    case TToken::toRightBrack:
        return Context().PreviousTokenKind != TToken::toSymbol ||
               !HasNoIdentifierId(Context().PreviousKeyword);
    default:
        return false;
    }
}

void TCodeParser::TypeInlineVariable(TAbsElement *lastElement) {
    // The inline variable declared without a type takes the type of its initial value.
    TAbsBaseElement *variable = PendingInlineVar;
    const TPContext &c = Context();
    if (!lastElement) {
        if (IsStringKind(c.PreviousTokenKind))
            if (TPascalType *type = Predefined().Types.Get(TSimpleType::UnicodeString))
                variable->SetPasType(type);
        return;
    }
    if (auto *constructor = As<TPascalConstructor>(lastElement)) {
        if (!variable->PasType && constructor->Owner) variable->SetPasType(constructor->Owner);
        TRefList &refs = variable->EnsureRefs();
        if (refs.GetCount() == 1) {
            TRef ref = refs.GetItem(0);
            ref.Kinds |= RefKindBit(TRefKind::Created);
            ref.Tag2 = constructor;
            refs.SetItem(0, ref);
        } else if (refs.GetCount() == 0) {
            TRef ref;
            ref.Loc = Location();
            ref.Kinds = RefKinds({TRefKind::Set, TRefKind::Created});
            ref.Tag2 = constructor;
            refs.Append(ref);
        }
        return;
    }
    if (const auto *function = As<TPascalFunction>(lastElement)) {
        if (function->ResultVar && function->ResultVar->PasType)
            variable->SetPasType(function->ResultVar->PasType);
        return;
    }
    auto *base = As<TAbsBaseElement>(lastElement);
    TAbsBaseElement *type = IsType(lastElement) ? base : base ? base->PasType : nullptr;
    if (!type) return;
    if (c.PreviousTokenKind == TToken::toRightBrack)
        if (const auto *t = As<TPascalType>(type); t && t->DefaultProperty)
            if (auto *steering = As<TAbsBaseElement>(t->DefaultProperty->GetSteeringType())) type = steering;
    variable->SetPasType(type);
}

bool TCodeParser::ParseBracketContent() {
    // The current token is "[" before a declaration.
    TPContext &c = Context();
    const TAbsElement *before = c.CurrentElement;
    c.InAttribute = true;
    struct TClear {
        TPContext &Context;
        ~TClear() { Context.InAttribute = false; }
    } clear{c};
    const bool single = StatementBuf().PeekToken(1).Kind == TToken::toRightBrack;
    ParseExpression(2, nullptr, -1, nullptr, false);
    return single && c.CurrentElement != before;
}

void TCodeParser::RecordBooleanComparison() {
    // The current token is "=".
    TToken kind = TToken::toNone;
    const int id = StatementBuf().NextIdentifierId(kind);
    if (IsStringKind(kind) || id < 0) return;
    if (id != IdentifierIdOf("true") && id != IdentifierIdOf("false")) return;
    if (Reported && Structures.BooleanComparisonLocs &&
        !Structures.BooleanComparisonLocs->Contains(Location()))
        Structures.BooleanComparisonLocs->Add(Location());
}

// ---- Needless zero-initialisation.

bool TCodeParser::InConstructorCode() const {
    return IsConstructor(Context().CurrentDeclaration()) && Target() != 0;
}

void TCodeParser::MarkZeroInit(TAbsElement *target, std::uint8_t probably, std::uint8_t certain) {
    auto *element = As<TAbsBaseElement>(target);
    if (!element) return;
    const auto *routine = As<TAbsSubprog>(Context().CurrentDeclaration());
    const TLoc begin = routine && !IsLocNone(routine->CodeBeginsLoc) ? routine->CodeBeginsLoc
                       : routine                                     ? routine->DeclBegins
                                                                     : LocNone;
    auto inRoutine = [&](TLoc loc) {
        return !IsLocNone(begin) && loc.ModIndex == begin.ModIndex && loc.Line >= begin.Line;
    };
    const int count = element->GetRefCount();
    for (int i = 0; i + 1 < count; ++i) {
        const TRef ref = element->Refs->GetItem(i);
        if (ref.Has(TRefKind::Set) && inRoutine(ref.Loc)) return;
    }
    element->SetZeroInitKind(probably);
    for (int i = 0; i + 1 < count; ++i) {
        const TRef ref = element->Refs->GetItem(i);
        if (ref.Has(TRefKind::UnkP) && inRoutine(ref.Loc)) return;
    }
    element->SetZeroInitKind(certain);
    if (certain == static_cast<std::uint8_t>(TElementFlag::ZeroInitField)) {
        const TLoc here = Location();
        if (std::find(NeedlessInitLocs.begin(), NeedlessInitLocs.end(), here) == NeedlessInitLocs.end())
            NeedlessInitLocs.push_back(here);
    }
}

void TCodeParser::CheckFalseZeroInit() {
    TPContext &c = Context();
    if (c.InLoop() || !InConstructorCode() || !IsLocReported(Location()) ||
        c.AssignTarget != c.CurrentElement)
        return;
    MarkZeroInit(c.AssignTarget, static_cast<std::uint8_t>(TElementFlag::Probably_ZeroInitField),
                 static_cast<std::uint8_t>(TElementFlag::ZeroInitField));
}

void TCodeParser::CheckVariantZeroInit() {
    TPContext &c = Context();
    TAbsElement *target = c.AssignTarget;
    if (!target || !IsLocReported(Location())) return;
    const TToken next = c.NextTokenKind();
    if (next == TToken::toRightPar || next == TToken::toRightBrack || next == TToken::toComma) return;
    if (c.InLoop() || !IsField(target) || GetTypeKind(target) != ktVariant || !InConstructorCode()) return;
    MarkZeroInit(target, static_cast<std::uint8_t>(TElementFlag::Probably_ZeroInitField),
                 static_cast<std::uint8_t>(TElementFlag::ZeroInitField));
}

void TCodeParser::CheckLiteralZeroInit() {
    TPContext &c = Context();
    TAbsElement *target = c.AssignTarget;
    if (!target || !IsLocReported(Location())) return;
    const TToken next = c.NextTokenKind();
    if (next == TToken::toRightPar || next == TToken::toRightBrack || next == TToken::toComma) return;
    if (c.InLoop() || !IsVariableLike(target)) return;
    const TParserToken &t = Token();
    const std::uint8_t kind = GetTypeKind(target);
    const auto *base = As<TAbsBaseElement>(target);
    if (Target() >= 2 && t.Text.empty() && IsStringKind(t.Kind) &&
        (kind == ktAnsiString || kind == ktUnicodeString || kind == ktWideString) && base &&
        base->IsLocalScope()) {
        MarkZeroInit(target, static_cast<std::uint8_t>(TElementFlag::Probably_ZeroInitString),
                     static_cast<std::uint8_t>(TElementFlag::ZeroInitString));
        return;
    }
    const bool zero = t.Text == "0" || t.Text == "0.0" || (t.Text.empty() && IsStringKind(t.Kind));
    if (IsField(target) && kind != ktVariant && zero && InConstructorCode())
        MarkZeroInit(target, static_cast<std::uint8_t>(TElementFlag::Probably_ZeroInitField),
                     static_cast<std::uint8_t>(TElementFlag::ZeroInitField));
}

} // namespace tav

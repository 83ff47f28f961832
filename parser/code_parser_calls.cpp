// Calls: what follows a routine's name (an argument list or nothing), the call graph, the code types of
// Inc, Dec and the inquiry routines, the Format-call collection, and the choice among overloads from the
// arguments recorded while the argument list was read.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_predicates.h"
#include "model/subprog_queries.h"
#include "model/type_kinds.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/overload_call_stack.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "predefined/buffer_routines.h"
#include "predefined/predefined_builder.h"
#include "predefined/routine_queries.h"
#include "project/format_calls.h"
#include "source/location_helpers.h"

namespace tav {

namespace {

// How the token after a routine's name ends the call.
enum class TCallEnd { ArgumentList, NoArguments, AfterKeyword };

bool IsVarOrOutKind(std::uint8_t kind) noexcept {
    return kind == Ord(TElementFlag::VarParam) || kind == Ord(TElementFlag::UntypedVarParam) ||
           kind == Ord(TElementFlag::OutParam) || kind == Ord(TElementFlag::UntypedOutParam);
}

bool TakesStringLiteral(std::uint8_t kind) noexcept {
    switch (kind) {
    case ktAnsiChar:
    case ktAnsiString:
    case ktPAnsiChar:
    case ktPWideChar:
    case ktShortString:
    case ktUnicodeString:
    case ktWideChar:
    case ktWideString:
        return true;
    default:
        return false;
    }
}

// The type kind a parameter's type gives, else the parameter's own kind.
std::uint8_t ParamTypeKind(const TPascalParameter *p) noexcept {
    return p->PasType ? GetTypeKind(p->PasType) : p->PasTypeKind;
}

bool SameSizeIntegers(const TAbsElement *a, const TAbsElement *b) noexcept {
    return (Is64BitIntegerType(a) && Is64BitIntegerType(b)) ||
           (Is32BitIntegerType(a) && Is32BitIntegerType(b)) ||
           (Is16BitIntegerType(a) && Is16BitIntegerType(b)) || (Is8BitIntegerType(a) && Is8BitIntegerType(b));
}

// The bottom type of a function's result type; the predefined UnicodeString for a result without type
// element whose kind is UnicodeString; nil otherwise.
TAbsElement *ResultSteerType(const TPascalFunction *f) {
    if (TAbsBaseElement *type = f->GetResultType())
        return type->GetBottomType() ? type->GetBottomType() : type;
    if (f->ResultVar && f->ResultVar->PasTypeKind == ktUnicodeString)
        return Predefined().Types.Get(TSimpleType::UnicodeString);
    return nullptr;
}

} // namespace

struct TCodeParser::TOverloadChoice {
    std::unique_ptr<TOverloadCall> Call;
    std::vector<TAbsSubprog *> Candidates;
    std::vector<int> Scores;
    // Marks[c][i]: the parameter i of candidate c is a same-size integer match of its argument.
    std::vector<std::vector<bool>> Marks;

    int ArgCount() const noexcept { return static_cast<int>(Call->Params.size()); }
    const TOverloadCallParam &Arg(int i) const { return *Call->Params[static_cast<std::size_t>(i)]; }
    int Remaining() const noexcept {
        int n = 0;
        for (const TAbsSubprog *c : Candidates)
            n += c != nullptr;
        return n;
    }
    // Drops candidate c; unless `always`, only while more than one remains.
    void Drop(std::size_t c, bool always = false) {
        if (always || Remaining() > 1) Candidates[c] = nullptr;
    }
    void Pack() {
        std::size_t j = 0;
        for (std::size_t i = 0; i < Candidates.size(); ++i)
            if (Candidates[i]) {
                Candidates[j] = Candidates[i];
                Scores[j] = Scores[i];
                Marks[j] = std::move(Marks[i]);
                ++j;
            }
        Candidates.resize(j);
        Scores.resize(j);
        Marks.resize(j);
    }
};

// Routines are listed in the build's function or procedure list, where the overload choice looks for
// the candidates. The first two functions named Format of a unit whose name contains "SysUtils" are the
// routines whose calls the Format-call collection records; LoadLibrary (in a "Windows" unit) and
// LoadPackage (in a "SysUtils" unit) are noted as well. A noted routine is never replaced.
void TCodeParser::NoteNewRoutine(TAbsSubprog *routine) {
    if (!AnalysisGlobals) return;
    const bool isFunction = IsA<TPascalFunction>(routine);
    AnalysisGlobals->IdLists[isFunction ? ilFunctions : ilProcedures]->Add(routine);
    if (!isFunction) return;
    TPredefinedRoutines &slots = Predefined().Routines;
    const std::string module = AsciiLowerCase(ModuleName());
    const bool sysUtils = module.find("sysutils") != std::string::npos;
    auto fill = [&](TRoutineField field, int count) {
        for (int n = 1; n <= count; ++n) {
            if (slots.Get(field, n) == routine) return;
            if (!slots.Get(field, n)) {
                slots.Set(field, n, routine);
                return;
            }
        }
    };
    if (sysUtils && NameIs(routine, "Format"))
        fill(TRoutineField::Format, 2);
    else if (sysUtils && NameIs(routine, "LoadPackage"))
        fill(TRoutineField::LoadPackage, 1);
    else if (module.find("windows") != std::string::npos && NameIs(routine, "LoadLibrary"))
        fill(TRoutineField::LoadLibrary, 1);
}

// The registrator opens an overloaded call when the routine's name is registered, unless a call of the
// same routine from the same caller is already open. In `Max(Max(A, B), C)` the inner call would then
// take the outer call's entry and both calls' arguments would mix, so an inner call of a routine whose
// open entry belongs to an enclosing call gets an entry of its own.
void TCodeParser::ClaimOverloadCall(TAbsSubprog *routine) {
    TOverloadCallsStack &calls = *FOverloadCalls;
    TAbsElement *caller = Context().CurrentDeclaration();
    const TOverloadCall *top = calls.Peek();
    const bool ownedByEnclosing = !OverloadCallOwners.empty() && OverloadCallOwners.back() == calls.Count();
    if (calls.Contains(routine, caller) && (top->Routine != routine || ownedByEnclosing))
        calls.Push(std::make_unique<TOverloadCall>(routine, caller));
    OverloadCallOwners.push_back(calls.Count());
}

TAbsSubprog *TCodeParser::ParseCall(TAbsSubprog *routine) {
    EnterNesting();
    TPContext &ctx = Context();
    TParserToken &t = Token();
    if (ctx.HasTypecast()) ctx.CloseTypecast();
    const bool overloaded = routine && HasDirective(routine->Directives, TDirective::Overload);
    if (overloaded) ClaimOverloadCall(routine);
    ctx.PushCall(routine);
    ctx.PushArgIndex(-1);
    std::uint8_t codeType = 0;
    if (IsPredefinedInc(routine))
        codeType = MinorCode::IncArgs;
    else if (IsPredefinedDec(routine))
        codeType = MinorCode::DecArgs;
    else if (routine && IsInquiryRoutine(routine))
        codeType = MinorCode::InquiryArgs;
    if (codeType) {
        if (ctx.CodeTypes.GetCount() >= TCodeByteStack::Capacity - 8) Error(NestingTooDeepError);
        ctx.PushCodeType(codeType);
    }

    // The call graph; overloaded routines get their entries once the overload is chosen.
    if (!ctx.DeclarationStackEmpty() && routine && !overloaded && routine != ctx.AssignTarget) {
        TAbsSubprog *called = routine;
        if (auto *generic = As<TAbsSubprog>(routine->BaseGenericType);
            generic && routine->IsGenericInstance())
            called = generic;
        if (auto *caller = As<TAbsSubprog>(ctx.CurrentDeclaration())) caller->AddCall(called);
    }

    TCallEnd end = TCallEnd::AfterKeyword;
    bool finished = false;
    while (!finished && t.Kind != TToken::toEndOfFile) {
        t.Advance = true;
        switch (t.Kind) {
        case TToken::toLeftPar:
            ParseCallArguments(routine);
            end = TCallEnd::ArgumentList;
            finished = true;
            break;
        case TToken::toEquals:
            RecordBooleanComparison();
            t.Advance = false;
            end = TCallEnd::NoArguments;
            finished = true;
            break;
        case TToken::toInteger:
        case TToken::toRightPar:
        case TToken::toLeftBrack:
        case TToken::toRightBrack:
        case TToken::toSemicolon:
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toLeftChevron:
        case TToken::toRightChevron:
            t.Advance = false;
            end = TCallEnd::NoArguments;
            finished = true;
            break;
        case TToken::toComma:
        case TToken::toColon:
            t.Advance = false;
            finished = true;
            break;
        case TToken::toCaret:
            break;
        case TToken::toSymbol:
            switch (t.Keyword) {
            case Kw::And:
            case Kw::Or:
            case Kw::Xor:
            case Kw::As:
            case Kw::Div:
            case Kw::Do:
            case Kw::Downto:
            case Kw::Else:
            case Kw::End:
            case Kw::Except:
            case Kw::Finalization:
            case Kw::Finally:
            case Kw::In:
            case Kw::Is:
            case Kw::Mod:
            case Kw::Not:
            case Kw::Of:
            case Kw::Shl:
            case Kw::Shr:
            case Kw::Then:
            case Kw::To:
            case Kw::Until:
                if (t.Keyword == Kw::Do) WithCommaCount = 0;
                t.Advance = false;
                finished = true;
                break;
            default:
                if (!IsName(t)) Error(82);
                if (const TKeywordCode d = DirectiveCode(t.Text); d != Kw::Default && d != Kw::Nodefault)
                    Error(81);
                t.Advance = false;
                finished = true;
                break;
            }
            break;
        default:
            Error(83);
        }
        if (!finished && t.Advance) NextToken();
    }

    TAbsSubprog *result = routine;
    if (overloaded && FOverloadCalls->Count() > 0) result = ChooseOverload();
    if (overloaded && !OverloadCallOwners.empty()) OverloadCallOwners.pop_back();
    if (ctx.InCodeType(MinorCode::IncArgs))
        ctx.PopCodeType(MinorCode::IncArgs);
    else if (ctx.InCodeType(MinorCode::DecArgs))
        ctx.PopCodeType(MinorCode::DecArgs);
    ctx.PopCodeType(MinorCode::InquiryArgs);
    ctx.PopArgIndex();
    // The call's result is an argument of the enclosing overloaded call, typed by the overload chosen
    // (the routine the name resolved to may be another overload with another result type).
    if (overloaded && FOverloadCalls->Count() > 0 && ctx.CurrentArgIndex() != -1) {
        const auto *func = As<TPascalFunction>(result ? result : routine);
        AddElementArgument(ctx.CurrentElement, ctx.CurrentArgIndex(), func ? func->GetResultType() : nullptr);
    }
    ctx.PopCall();
    if (end == TCallEnd::NoArguments) {
        if (ctx.TopSteerKindOrZero() == SteerKind::Result) ctx.PopSteerType();
    } else if (const auto *func = As<TPascalFunction>(result)) {
        if (TAbsElement *steer = func->GetSteeringType()) ctx.PushSteerType(steer, SteerKind::Result);
    }
    LeaveNesting();
    return result;
}

void TCodeParser::ParseCallArguments(TAbsSubprog *callee) {
    TFormatCallCollector &collector = FormatCallCollector();
    const bool isFormat = collector.IsFormatCall(callee, Location());
    if (isFormat) collector.BeginCall(callee, Location());
    TParserToken &t = Token();
    int index = 0;
    do {
        ParseExpression(1, callee, index, nullptr, isFormat);
        ++index;
    } while (t.Kind == TToken::toComma && t.Kind != TToken::toEndOfFile);
    if (isFormat) collector.EndCall();
    t.Advance = true;
}

void TCodeParser::AddLiteralArgument(TToken tokenKind, int argIndex) {
    TOverloadCall *call = FOverloadCalls->Peek();
    if (!call || argIndex != static_cast<int>(call->Params.size())) return;
    auto param = std::make_unique<TOverloadCallParam>(Location());
    switch (tokenKind) {
    case TToken::toInteger:
        param->Kind = ArgKind::Integer;
        break;
    case TToken::toFloat:
        param->Kind = ArgKind::Float;
        break;
    case TToken::toAnsiString:
        param->Kind = ArgKind::AnsiString;
        break;
    case TToken::toUnicodeString:
        param->Kind = ArgKind::UnicodeString;
        break;
    case TToken::toLeftBrack:
        param->Kind = ArgKind::SetConstructor;
        break;
    default:
        param->Kind = ArgKind::Unknown;
        break;
    }
    if (!Token().Text.empty()) param->SetValueText(Token().Text);
    call->Params.push_back(std::move(param));
}

void TCodeParser::AddElementArgument(TAbsElement *element, int argIndex, TAbsElement *typeElement) {
    TOverloadCall *call = FOverloadCalls->Peek();
    if (!call || argIndex < 0) return;
    auto &params = call->Params;
    const int count = static_cast<int>(params.size());
    if (argIndex == count) {
        params.push_back(std::make_unique<TOverloadCallParam>(Location()));
        params.back()->Kind = ArgKind::Element;
    } else if (argIndex > count) {
        for (int i = count; i <= argIndex; ++i)
            params.push_back(std::make_unique<TOverloadCallParam>(Location()));
    }
    TOverloadCallParam &param = *params[static_cast<std::size_t>(argIndex)];
    TPContext &ctx = Context();
    if (auto *base = As<TAbsBaseElement>(element); base && !IsA<TPascalType>(base)) {
        param.AddElement(base, base->GetRefCount());
        param.ArgType = ctx.InCodeType(MinorCode::AtOperand) ? Predefined().Types.Get(TSimpleType::Pointer)
                                                             : base->PasType;
    }
    if (!typeElement) {
        if (ctx.HasTypecast()) param.ArgType = ctx.Typecasts.Peek().Type;
    } else {
        param.ArgType = typeElement;
    }
}

// ---- The overload choice.

void TCodeParser::DropForVarParameters(TOverloadChoice &choice) const {
    for (std::size_t c = 0; c < choice.Candidates.size(); ++c) {
        const TAbsSubprog *candidate = choice.Candidates[c];
        if (!candidate) continue;
        const int required = candidate->GetRequiredParamCount();
        for (int i = 0; i < required && i < candidate->GetParamCount(); ++i) {
            if (!IsVarOrOutKind(candidate->GetParam(i)->GetParamKind())) continue;
            if (i >= choice.ArgCount() || choice.Arg(i).Kind != ArgKind::Element) {
                choice.Drop(c);
                break;
            }
        }
    }
    choice.Pack();
}

void TCodeParser::DropForLiteralArguments(TOverloadChoice &choice) const {
    for (std::size_t c = 0; c < choice.Candidates.size(); ++c) {
        const TAbsSubprog *candidate = choice.Candidates[c];
        if (!candidate) continue;
        const int n = std::min(choice.ArgCount(), candidate->GetParamCount());
        for (int i = 0; i < n; ++i) {
            const TOverloadCallParam &arg = choice.Arg(i);
            const TPascalParameter *p = candidate->GetParam(i);
            bool drop = false;
            switch (arg.Kind) {
            case ArgKind::Integer:
                if (!p->ValueFitsType(arg.IntValue)) {
                    choice.Drop(c, true);
                    drop = true;
                } else if (const std::uint8_t k = ParamTypeKind(p);
                           k != 0 && IntegerOutOfRange(arg.IntValue, k)) {
                    choice.Drop(c);
                    drop = true;
                }
                break;
            case ArgKind::Float:
                drop = !IsFloatType(p);
                break;
            case ArgKind::AnsiString:
            case ArgKind::UnicodeString:
                drop = !TakesStringLiteral(ParamTypeKind(p));
                break;
            default:
                break;
            }
            if (drop) {
                if (arg.Kind != ArgKind::Integer) choice.Drop(c);
                break;
            }
        }
    }
    choice.Pack();
}

TAbsSubprog *TCodeParser::ScoreCandidates(TOverloadChoice &choice) const {
    const int n = choice.ArgCount();
    const std::uint8_t target = Target();
    for (std::size_t c = 0; c < choice.Candidates.size(); ++c) {
        TAbsSubprog *candidate = choice.Candidates[c];
        if (!candidate) continue;
        int score = 0;
        bool exact = true;
        std::vector<bool> &marks = choice.Marks[c];
        marks.assign(static_cast<std::size_t>(candidate->GetParamCount()), false);
        for (int i = 0; i < candidate->GetParamCount() && i < n; ++i) {
            const TOverloadCallParam &arg = choice.Arg(i);
            if (arg.Kind != ArgKind::Element || arg.Elements.empty()) continue;
            const TPascalParameter *p = candidate->GetParam(i);
            const TAbsElement *type = arg.ArgType;
            const std::uint8_t kind = type ? GetTypeKind(type) : GetTypeKind(arg.Elements[0]);
            bool exactArg = false;
            if (type || kind != 0) {
                const std::uint8_t pkind = p->PasTypeKind;
                score += std::abs(TypeKindSize(kind, target) - TypeKindSize(pkind, target));
                if (!KindsAssignmentCompatible(pkind, kind) && !KindsAssignmentCompatible(kind, pkind) &&
                    !p->IsUntyped() && kind != 0 && pkind != 0) {
                    choice.Drop(c);
                    exact = false;
                    break;
                }
                if (type) {
                    if (p->PasType == type)
                        exactArg = true;
                    else if (SameSizeIntegers(p, type))
                        marks[static_cast<std::size_t>(i)] = true;
                }
            }
            if (!exactArg) exact = false;
        }
        choice.Scores[c] = score;
        if (choice.Candidates[c] && exact) return candidate;
    }
    choice.Pack();
    return nullptr;
}

TAbsSubprog *TCodeParser::ChooseOverload() {
    TOverloadChoice choice;
    choice.Call = FOverloadCalls->Pop();
    if (!choice.Call) return nullptr;
    auto *routine = As<TAbsSubprog>(choice.Call->Routine);
    if (!routine) return nullptr;
    const int n = choice.ArgCount();
    GetSubprogOverloads(routine, n, routine->GetGenericArgCount(), choice.Candidates);
    if (routine->AcceptsArgCount(n)) choice.Candidates.push_back(routine);
    choice.Scores.assign(choice.Candidates.size(), 0);
    choice.Marks.assign(choice.Candidates.size(), {});
    if (choice.Candidates.size() == 1) {
        ApplyChosenOverload(choice, choice.Candidates[0]);
        return choice.Candidates[0];
    }
    DropForVarParameters(choice);
    if (choice.Remaining() > 1) DropForLiteralArguments(choice);
    if (choice.Remaining() > 1) {
        if (TAbsSubprog *exact = ScoreCandidates(choice)) {
            ApplyChosenOverload(choice, exact);
            return exact;
        }
    }
    if (choice.Remaining() > 1) {
        for (int i = 0; i < n; ++i) {
            bool marked = false;
            for (std::size_t c = 0; c < choice.Candidates.size(); ++c)
                marked = marked || (choice.Candidates[c] && i < static_cast<int>(choice.Marks[c].size()) &&
                                    choice.Marks[c][static_cast<std::size_t>(i)]);
            if (!marked) continue;
            for (std::size_t c = 0; c < choice.Candidates.size(); ++c)
                if (choice.Candidates[c] && i < choice.Candidates[c]->GetParamCount() &&
                    !(i < static_cast<int>(choice.Marks[c].size()) &&
                      choice.Marks[c][static_cast<std::size_t>(i)]))
                    choice.Drop(c);
        }
        choice.Pack();
    }
    if (choice.Remaining() > 1) {
        std::size_t best = 0;
        for (std::size_t c = 1; c < choice.Candidates.size(); ++c)
            if (choice.Scores[c] < choice.Scores[best]) best = c;
        for (std::size_t c = 0; c < choice.Candidates.size(); ++c)
            if (c != best) choice.Drop(c);
        choice.Pack();
    }
    if (choice.Candidates.empty()) return nullptr;
    TAbsSubprog *chosen = choice.Candidates[0];
    if (const auto *func = As<TPascalFunction>(chosen))
        if (TAbsElement *steer = ResultSteerType(func)) Context().ElementResolved(chosen, steer);
    ApplyChosenOverload(choice, chosen);
    return chosen;
}

void TCodeParser::ApplyChosenOverload(TOverloadChoice &choice, TAbsSubprog *chosen) {
    TPContext &ctx = Context();
    TOverloadCall &call = *choice.Call;
    const TLoc loc = Location();
    if (ctx.RecordedExpression()) ctx.ReplaceRecordedElement(call.Routine, chosen);
    if (auto *caller = As<TAbsSubprog>(call.Caller)) caller->AddCall(chosen);
    chosen->AddRef(loc, RefKindBit(TRefKind::Read), &ctx);
    FRegistrator->MarkUnitUsed(chosen->GetModIdx());
    if (IsA<TPascalFunction>(chosen) &&
        ((ctx.AssignTarget && ctx.InAssignmentSource()) || ctx.InConditionalStatement()))
        chosen->SetCalledAsFunc(true);
    if (Reported && chosen->NameId != 0 && call.Routine && chosen->NameId == call.Routine->NameId &&
        chosen->CaseMask != call.Routine->CaseMask && Structures.BadCaseElements) {
        const bool suppressed =
            AnalysisGlobals && AnalysisGlobals->UseSuppressionComments && IsLocExcludedFromReport(loc, 9, 0);
        if (!suppressed) Structures.BadCaseElements->Add(call.Routine->GetName(), loc, chosen);
    }
    for (int i = 0; i < choice.ArgCount() && i < chosen->GetParamCount(); ++i)
        for (TAbsElement *e : choice.Arg(i).Elements)
            FixArgumentKinds(chosen, chosen->GetParam(i), e, i);
    if (IsMemberOrInstance(chosen) && AnalysisGlobals) {
        const std::vector<TAbsElement *> &recent = AnalysisGlobals->StatementRefs;
        for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
            auto *x = As<TAbsBaseElement>(*it);
            if (!HasReferences(x)) continue;
            TRef r;
            x->GetLastRef(r);
            if (!r.Has(TRefKind::AlsoMemberAccess) || r.Tag2) continue;
            r.Tag2 = chosen;
            if (auto *y = As<TAbsBaseElement>(r.Tag4); y && y != x && HasReferences(y)) {
                TRef ry;
                y->GetLastRef(ry);
                if (ry.Tag4 == x) {
                    ry.Tag4 = chosen;
                    y->ReplaceLastRef(ry);
                }
            }
            x->ReplaceLastRef(r);
            break;
        }
    }
    if (IsA<TPascalFunction>(chosen) && ctx.InAssignmentSource() && HasReferences(ctx.AssignTarget)) {
        auto *target = static_cast<TAbsBaseElement *>(ctx.AssignTarget);
        TRef r;
        target->GetLastRef(r);
        r.Tag4 = chosen;
        target->ReplaceLastRef(r);
    }
}

void TCodeParser::FixArgumentKinds(TAbsSubprog *chosen, TPascalParameter *param, TAbsElement *element,
                                   int argIndex) {
    auto *e = As<TAbsBaseElement>(element);
    if (!HasReferences(e) || !param || argIndex >= chosen->GetParamCount()) return;
    TRef r;
    e->GetLastRef(r);
    TRefKinds kinds = r.Kinds & ~RefKinds({TRefKind::ConstP, TRefKind::OutP, TRefKind::UnkP, TRefKind::ValP,
                                           TRefKind::VarP});
    TRefKinds second = 0;
    bool apiInfo = false;
    const TAbsElement *owner =
        param->SubprogOwner ? static_cast<const TAbsElement *>(param->SubprogOwner) : chosen;
    if (IsBufferParameter(owner, argIndex, apiInfo)) {
        kinds |= RefKindBit(TRefKind::OutP);
    } else {
        kinds |= RefKindBit(ParamKindToRefKind(param->GetParamKind()));
        if (HasRefKind(kinds, TRefKind::VarP)) {
            kinds = ReplaceRefKind(kinds, static_cast<unsigned>(TRefKind::Read),
                                   static_cast<unsigned>(TRefKind::Set));
            std::uint16_t usage = 0;
            if (chosen->IsPredefined() && GetIntrinsicArgUsage(chosen, argIndex, usage)) {
                const TRefKinds set = RefKindBit(TRefKind::Set);
                if ((usage & ArgReadInPlace) && (usage & ArgWritten)) {
                    kinds = (kinds & ~set) |
                            RefKinds({TRefKind::Read, TRefKind::AssignSource, TRefKind::Handled});
                    second =
                        RefKinds({TRefKind::Set, TRefKind::AssignTarget, TRefKind::VarP, TRefKind::Handled});
                } else if ((usage & ArgRead) && !(usage & ArgWritten)) {
                    kinds = (kinds & ~set) | RefKinds({TRefKind::Read, TRefKind::Handled});
                } else if ((usage & ArgWritten) && !(usage & ArgRead)) {
                    kinds = (kinds & ~RefKinds({TRefKind::Read, TRefKind::SafeRead})) |
                            RefKinds({TRefKind::Set, TRefKind::Handled});
                }
            }
        }
    }
    if (apiInfo) kinds |= RefKindBit(TRefKind::ParamWinApiInfo);
    r.Kinds = AdjustParamRefKinds(kinds);
    r.Tag3 = param;
    e->ReplaceLastRef(r);
    if (second) FRegistrator->RegisterWrite(r.Loc, e, e->GetName(), second);
}

} // namespace tav

#include "source/directive_handler.h"

#include "foundation/ascii_words.h"
#include "foundation/string_helpers.h"
#include "foundation/string_loc_array.h"
#include "foundation/text.h"
#include "foundation/text_locale_key.h"
#include "model/analysis_globals.h"
#include "source/conditional_symbols.h"
#include "source/if_expression.h"
#include "source/switches.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tav {

namespace {

std::atomic<bool> TestHookEnabled{false};

enum class TDirectiveName { Define, IfDef, If, IfNDef, EndIf, IfEnd, Else, ElseIf, IfOpt, Undef, Other };

// The name's bytes in the low lanes of a word and its length in the top lane; names of up to six
// characters.
constexpr std::uint64_t NameKey(std::string_view name) {
    std::uint64_t key = std::uint64_t(name.size()) << 56;
    for (std::size_t i = 0; i < name.size(); ++i)
        key |= std::uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}

TDirectiveName DirectiveNameOf(std::string_view name) {
    if (name.size() < 2 || name.size() > 6) return TDirectiveName::Other;
    const std::uint64_t key =
        AsciiUpperWord(LoadShortWord(name.data(), name.size())) | (std::uint64_t(name.size()) << 56);
    switch (key) {
    case NameKey("DEFINE"):
        return TDirectiveName::Define;
    case NameKey("IFDEF"):
        return TDirectiveName::IfDef;
    case NameKey("IF"):
        return TDirectiveName::If;
    case NameKey("IFNDEF"):
        return TDirectiveName::IfNDef;
    case NameKey("ENDIF"):
        return TDirectiveName::EndIf;
    case NameKey("IFEND"):
        return TDirectiveName::IfEnd;
    case NameKey("ELSE"):
        return TDirectiveName::Else;
    case NameKey("ELSEIF"):
        return TDirectiveName::ElseIf;
    case NameKey("IFOPT"):
        return TDirectiveName::IfOpt;
    case NameKey("UNDEF"):
        return TDirectiveName::Undef;
    default:
        return TDirectiveName::Other;
    }
}

// The argument after the directive name; raises `message` when the directive has none.
std::string_view Argument(std::string_view t, std::string_view name, const char *message) {
    if (t.find(' ') == std::string_view::npos) throw EDirectiveError(message);
    return TrimDirectiveText(t.substr(name.size() + 1));
}

// Whether the element lists of the build hold a type, constant, variable or routine of this name.
// Texts of the characters blank to tilde, which the root collation compares as ASCII without case does.
bool IsPrintableAscii(std::string_view s) noexcept {
    for (char c : s)
        if (c < ' ' || c > '~') return false;
    return true;
}

// Upper-cases `s` into `key`; false when `s` holds a character that is no printable ASCII.
bool AsciiUpperKey(std::string_view s, std::string &key) {
    // A word of eight characters at a time: all of them printable when every lane is in range.
    constexpr std::uint64_t High = 0x8080808080808080ull;
    const std::size_t n = s.size();
    key.resize(n);
    char *out = key.data();
    bool printable = true;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t w = LoadWord(s.data() + i);
        printable &= LanesInRange<' ', '~'>(w) == High;
        const std::uint64_t upper = AsciiUpperWord(w);
        std::memcpy(out + i, &upper, 8);
    }
    if (i < n) {
        const std::size_t rest = n - i;
        const std::uint64_t w = LoadShortWord(s.data() + i, rest);
        const std::uint64_t lanes = High >> (8 * (8 - rest));
        printable &= (LanesInRange<' ', '~'>(w) & lanes) == lanes;
        const std::uint64_t upper = AsciiUpperWord(w);
        std::memcpy(out + i, &upper, rest);
    }
    return printable;
}

bool IsDeclaredInBuild(std::string_view name) {
    if (!AnalysisGlobals) return false;
    const TIdLists &lists = AnalysisGlobals->IdLists;
    for (TIdListIndex index : {ilTypes, ilConstants, ilVariables, ilProcedures, ilFunctions})
        if (lists[index] && lists[index]->FindByName(name)) return true;
    return false;
}

} // namespace

void TDirectiveHandler::EnableTestHook(bool enabled) noexcept {
    TestHookEnabled = enabled;
}

TDirectiveHandler::TDirectiveHandler(std::string_view defines, const TStringList &switches,
                                     std::string_view ifExpressions, const TDirectiveReportLists &reportLists)
    : FSymbols(dupIgnore, true), FDefinesText(defines), FSwitches(dupIgnore, true),
      FReportLists(reportLists) {
    if (TestHookEnabled && SameTextAscii(ifExpressions, TestHookToken))
        throw Exception("Test exception raised by the directive handler");
    FProjectSwitches.Assign(switches);
    FSwitches.Assign(switches);
    // Each distinct field once, trimmed, in the order of first occurrence.
    std::string_view rest = ifExpressions;
    while (!rest.empty()) {
        std::string_view field = TrimDirectiveText(CutToken(rest, ';'));
        if (FTrueExpressions.IndexOf(field) < 0) FTrueExpressions.Add(field);
    }
    Reset(true);
}

int TDirectiveHandler::TargetCode() { return CurrentTargetCode(); }

void TDirectiveHandler::Reset(bool keepSwitches) {
    // Every module starts from the same lists; they are made once and copied, which keeps the order
    // that building them gives without comparing the texts again.
    const int target = TargetCode();
    if (FStartSymbolsTarget != target) {
        FStartSymbols = TStringList(dupIgnore, true);
        SplitSemicolonList(FDefinesText, FStartSymbols, true);
        AddPredefinedConditionals(FStartSymbols, target);
        if (IsDefaultPlatformMissing(FStartSymbols, target)) FStartSymbols.Add("MSDOS");
        FStartSymbolSet.clear();
        FStartSymbolSetValid =
            std::all_of(FStartSymbols.begin(), FStartSymbols.end(),
                        [](const TStringItem &item) { return IsPrintableAscii(item.Text); });
        if (FStartSymbolSetValid)
            for (const TStringItem &item : FStartSymbols)
                FStartSymbolSet.insert(AsciiUpperCase(item.Text));
        FStartSymbolsTarget = target;
    }
    FSymbols = FStartSymbols;
    FAddedSymbols.clear();
    FRemovedSymbols.clear();
    FSymbolSetValid = FStartSymbolSetValid;
    if (!keepSwitches) {
        if (!FResetSwitchesMade) {
            FResetSwitches.Assign(FProjectSwitches);
            FResetSwitchesMade = true;
        }
        FSwitches = FResetSwitches;
        FSwitchKnown = false;
    }
    FCondStack.clear();
    // Only the lists of the keys on the stack hold positions. The ids of upper-case keys stay for the
    // next module unless there are many; collation keys are dropped.
    for (std::uint32_t id : FCondKeys)
        FCondPositions[id].clear();
    FCondKeys.clear();
    if (FCollationKeys || FCondKeyIds.size() > 4096) {
        FCondKeyIds.clear();
        FCondPositions.clear();
    }
    FCollationKeys = false;
}

bool TDirectiveHandler::CurrentActive() const {
    return FCondStack.empty() || FCondStack.back().State == csActive;
}

bool TDirectiveHandler::EnclosingActive() const {
    return FCondStack.size() <= 1 || FCondStack[FCondStack.size() - 2].State == csActive;
}

std::uint32_t TDirectiveHandler::CondKeyId(std::string_view symbol) {
    if (!FCollationKeys) {
        if (AsciiUpperKey(symbol, FKeyText)) return KeyId(FKeyText);
        UseCollationKeys();
    }
    FKeyText = TextLocaleKey(symbol);
    return KeyId(FKeyText);
}

std::uint32_t TDirectiveHandler::KeyId(const std::string &key) {
    const auto [found, added] =
        FCondKeyIds.try_emplace(key, static_cast<std::uint32_t>(FCondPositions.size()));
    if (added) FCondPositions.emplace_back();
    return found->second;
}

void TDirectiveHandler::UseCollationKeys() {
    FCollationKeys = true;
    FCondKeyIds.clear();
    FCondPositions.clear();
    for (std::size_t i = 0; i < FCondStack.size(); ++i) {
        FCondKeys[i] = KeyId(TextLocaleKey(FCondStack[i].Symbol));
        FCondPositions[FCondKeys[i]].push_back(i);
    }
}

void TDirectiveHandler::Push(TCondState state, TCondKind kind, std::string symbol, std::uint32_t keyId) {
    FCondPositions[keyId].push_back(FCondStack.size());
    FCondKeys.push_back(keyId);
    FCondStack.push_back({state, kind, std::move(symbol)});
}

void TDirectiveHandler::ReplaceTop(TCondState state, TCondKind kind) {
    FCondStack.back().State = state;
    FCondStack.back().Kind = kind;
}

void TDirectiveHandler::Pop() {
    if (FCondStack.empty()) return;
    FCondPositions[FCondKeys.back()].pop_back();
    FCondKeys.pop_back();
    FCondStack.pop_back();
}

void TDirectiveHandler::Record(TStringList *list, std::string_view text) {
    if (!CollectInfo || !list) return;
    if (!list->GetSorted() || list->GetDuplicates() != dupIgnore) {
        list->Add(text);
        return;
    }
    TRecordedTexts *recorded = &FRecorded[0];
    for (TRecordedTexts &r : FRecorded)
        if (r.List == list || !r.List) {
            recorded = &r;
            break;
        }
    if (recorded->List != list || recorded->Count != list->Count()) {
        recorded->List = list;
        recorded->Texts.clear();
    } else if (recorded->Texts.contains(text)) {
        return;
    }
    list->Add(text);
    recorded->Texts.emplace(text);
    recorded->Count = list->Count();
}

void TDirectiveHandler::RecordWithLoc(TStringLocArray *list, std::string_view text, TLoc loc) const {
    if (CollectInfo && list && list->IndexOf(text, loc) < 0) list->Add(text, loc);
}

TCondState TDirectiveHandler::HandleDirective(std::string_view text, std::string &fileName, int moduleIndex,
                                              int lineIndex) {
    fileName.clear();
    if (text.empty()) return csNone;
    std::string_view t = TrimDirectiveText(text);
    std::string_view name = t.substr(0, t.find(' '));
    TLoc loc{moduleIndex, lineIndex};
    const TDirectiveName directive = DirectiveNameOf(name);
    switch (directive) {
    case TDirectiveName::Define:
    case TDirectiveName::Undef: {
        if (!CurrentActive()) return csNone;
        bool define = directive == TDirectiveName::Define;
        std::string symbol(Argument(t, name,
                                    define ? "Missing or invalid conditional symbol in '$DEFINE' directive"
                                           : "Missing or invalid conditional symbol in '$UNDEF' directive"));
        if (IsDefined(symbol)) RecordWithLoc(FReportLists.RedefinedSymbols, symbol, loc);
        if (define) {
            AddSymbol(symbol);
            Record(FReportLists.DefinedSymbols, symbol);
        } else {
            RemoveSymbol(symbol);
            Record(FReportLists.UndefinedSymbols, symbol);
        }
        return csNone;
    }
    case TDirectiveName::IfDef:
    case TDirectiveName::IfNDef: {
        bool active = CurrentActive();
        TCondState state = csInactive;
        std::string symbol;
        if (active) {
            bool ifdef = directive == TDirectiveName::IfDef;
            symbol = Argument(t, name,
                              ifdef ? "Missing or invalid conditional symbol in $IFDEF directive"
                                    : "Missing or invalid conditional symbol in $IFnDEF directive");
            bool defined = IsDefined(symbol);
            state = defined == ifdef ? csActive : csInactive;
            Record(defined ? FReportLists.TrueConditions : FReportLists.FalseConditions, symbol);
            // The same test again inside a block that already made it, with the same outcome.
            // The lowest entry with the symbol decides.
            const std::uint32_t keyId = CondKeyId(symbol);
            const std::vector<std::size_t> &positions = FCondPositions[keyId];
            if (!positions.empty()) {
                const TCondEntry &e = FCondStack[positions.front()];
                if (e.State == state && e.Kind == ckIfDef)
                    RecordWithLoc(FReportLists.RepeatedConditions, symbol, loc);
            }
            Push(state, ckIfDef, std::move(symbol), keyId);
            return state;
        }
        Push(state, ckIfDef, std::move(symbol), CondKeyId({}));
        return state;
    }
    case TDirectiveName::If: {
        TCondState state = csInactive;
        if (CurrentActive()) {
            if (TargetCode() < 6) throw EDirectiveError("Invalid compiler directive 'IF'");
            std::string_view e =
                Argument(t, name, "Missing or invalid conditional symbol in '$IF' directive");
            bool holds = EvaluateIfExpression(e);
            state = holds ? csActive : csInactive;
            Record(holds ? FReportLists.TrueConditions : FReportLists.FalseConditions, e);
        }
        Push(state, ckIf, {}, CondKeyId({}));
        return state;
    }
    case TDirectiveName::IfOpt: {
        TCondState state = CurrentActive() && SwitchOptionTest(FSwitches, t) ? csActive : csInactive;
        Push(state, ckIfOpt, {}, CondKeyId({}));
        return state;
    }
    case TDirectiveName::Else: {
        if (!EnclosingActive()) return csInactive;
        if (FCondStack.empty()) throw EDirectiveError("Invalid compiler directive: '$ELSE'");
        TCondKind kind = TopKind() == ckIf || TopKind() == ckElseIf ? ckElseOfIf : ckElse;
        switch (FCondStack.back().State) {
        case csActive:
            ReplaceTop(csInactive, kind);
            return csInactive;
        case csInactive:
            ReplaceTop(csActive, kind);
            return csActive;
        default:
            return csNone;
        }
    }
    case TDirectiveName::ElseIf: {
        if (!EnclosingActive()) return csInactive;
        if (TargetCode() < 6) throw EDirectiveError("Invalid compiler directive 'ELSEIF'");
        TCondKind top = TopKind();
        if (top != ckIfDef && top != ckIfOpt && top != ckIf && top != ckElseIf)
            throw EDirectiveError("Invalid compiler directive: '$ELSEIF'");
        std::string_view e =
            Argument(t, name, "Missing or invalid conditional symbol in '$ELSEIF' directive");
        switch (FCondStack.back().State) {
        case csActive:
            ReplaceTop(csBranchTaken, ckElseIf);
            return csBranchTaken;
        case csInactive:
            if (EvaluateIfExpression(e)) {
                ReplaceTop(csActive, ckElseIf);
                Record(FReportLists.TrueConditions, e);
                return csActive;
            }
            Record(FReportLists.FalseConditions, e);
            return csInactive;
        default:
            return csNone;
        }
    }
    case TDirectiveName::EndIf:
        if (CurrentActive()) {
            TCondKind top = TopKind();
            if ((top == ckElseOfIf || top == ckIf || top == ckElseIf) && TargetCode() <= 20)
                throw EDirectiveError("$IFEND expected but $ENDIF found");
            if (top == ckNone) throw EDirectiveError("Invalid compiler directive: '$ENDIF'");
        }
        Pop();
        return CurrentActive() ? csActive : csInactive;
    case TDirectiveName::IfEnd:
        if (EnclosingActive()) {
            if (TargetCode() < 6) throw EDirectiveError("Invalid compiler directive 'IFEND'");
            if (TopKind() == ckNone) throw EDirectiveError("Invalid compiler directive: '$IFEND'");
        }
        Pop();
        return CurrentActive() ? csActive : csInactive;
    case TDirectiveName::Other:
        // Switches and resource files of inactive text are not the compiler's: they change nothing.
        if (CurrentActive()) {
            FSwitchKnown = false;
            fileName = ApplySwitchDirective(FSwitches, t);
        }
        return csNone;
    }
    return csNone;
}

void TDirectiveHandler::CheckBlocksClosed() const {
    if (!FCondStack.empty()) throw EEndifDirectiveMissing("$ENDIF directive missing");
}

bool TDirectiveHandler::IsScopedEnumsOn(std::string_view text) {
    return SameTextAscii(TrimDirectiveText(text), "SCOPEDENUMS ON");
}

bool TDirectiveHandler::IsScopedEnumsOff(std::string_view text) {
    return SameTextAscii(TrimDirectiveText(text), "SCOPEDENUMS OFF");
}

void TDirectiveHandler::RemoveSymbol(std::string_view symbol) {
    int index = FSymbols.IndexOf(symbol);
    if (index < 0) return;
    if (FSymbolSetValid) {
        std::string key = AsciiUpperCase(FSymbols[index]);
        FAddedSymbols.erase(key);
        FRemovedSymbols.insert(std::move(key));
    }
    FSymbols.Delete(index);
}

bool TDirectiveHandler::IsDefined(std::string_view symbol) {
    if (FSymbolSetValid && AsciiUpperKey(symbol, FKeyText))
        return FAddedSymbols.contains(FKeyText) ||
               (!FRemovedSymbols.contains(FKeyText) && FStartSymbolSet.contains(FKeyText));
    return FSymbols.IndexOf(symbol) >= 0;
}

void TDirectiveHandler::AddSymbol(const std::string &symbol) {
    FSymbols.Add(symbol);
    if (!FSymbolSetValid) return;
    if (AsciiUpperKey(symbol, FKeyText)) {
        FAddedSymbols.insert(FKeyText);
    } else {
        FSymbolSetValid = false;
    }
}

bool TDirectiveHandler::IsSwitchSet(std::string_view setting) const {
    if (!FSwitchKnown || setting != FSwitchAsked) {
        FSwitchAnswer = tav::IsSwitchSet(FSwitches, setting);
        FSwitchAsked = setting;
        FSwitchKnown = true;
    }
    return FSwitchAnswer;
}

std::string TDirectiveHandler::CanonicalSwitchName(std::string_view name) {
    return tav::CanonicalSwitchName(name);
}

bool TDirectiveHandler::EvaluateIfExpression(std::string_view expression) const {
    TIfExpressionInputs inputs{&FSymbols, &FTrueExpressions, TargetCode(), IsDeclaredInBuild};
    return ReduceIfExpression(expression, inputs);
}

} // namespace tav

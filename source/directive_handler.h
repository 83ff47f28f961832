// Conditional compilation the way the compiler of the chosen target decides it: the conditional symbols
// defined at the current point, the switch settings in force, the $IF expressions that the project
// declares true, and a stack of the open conditional blocks. One handler serves every module of a build;
// the line pre-pass resets it per module and hands it every compiler directive in text order.
#pragma once

#include "foundation/exceptions.h"
#include "foundation/string_list.h"
#include "model/locations.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tav {

class TStringLocArray;

// A malformed or misplaced conditional directive.
class EDirectiveError : public Exception {
public:
    using Exception::Exception;
};

// A conditional block still open at the end of a module.
class EEndifDirectiveMissing : public Exception {
public:
    using Exception::Exception;
};

enum TCondState : std::uint8_t {
    csNone = 0,        // result only: the directive does not change which text is active
    csActive = 1,      // the text that follows is active
    csInactive = 2,    // inactive; no branch of the block has been active yet
    csBranchTaken = 3, // inactive because an earlier branch of the block was active
};

// The directive that opened or last continued a block.
enum TCondKind : std::uint8_t {
    ckNone = 0,
    ckIfDef = 1,
    ckElse = 3,
    ckElseOfIf = 4,
    ckIfOpt = 5,
    ckIf = 6,
    ckElseIf = 7,
};

// The lists in which a reported module's directives are recorded; owned by the caller.
struct TDirectiveReportLists {
    TStringList *UndefinedSymbols = nullptr;
    TStringList *DefinedSymbols = nullptr;
    TStringList *FalseConditions = nullptr;
    TStringList *TrueConditions = nullptr;
    TStringLocArray *RedefinedSymbols = nullptr;
    TStringLocArray *RepeatedConditions = nullptr;
};

class TDirectiveHandler {
public:
    // One open conditional block.
    struct TCondEntry {
        TCondState State;
        TCondKind Kind;
        std::string Symbol; // the symbol its $IFDEF or $IFNDEF tested in active text, else ''
    };

    TDirectiveHandler(std::string_view defines, const TStringList &switches, std::string_view ifExpressions,
                      const TDirectiveReportLists &reportLists);
    TDirectiveHandler(const TDirectiveHandler &) = delete;
    TDirectiveHandler &operator=(const TDirectiveHandler &) = delete;

    // Symbols = defines + the target's predefined symbols (+ "MSDOS"); switches back to the project's
    // unless kept; no open block.
    void Reset(bool keepSwitches);

    // Text: the directive's text after the "$". Answers whether the text that follows is active;
    // fileName receives the file of an active resource or link directive. Raises EDirectiveError.
    TCondState HandleDirective(std::string_view text, std::string &fileName, int moduleIndex, int lineIndex);

    // Raises EEndifDirectiveMissing "$ENDIF directive missing" when a block is still open.
    void CheckBlocksClosed() const;

    static bool IsScopedEnumsOn(std::string_view text);
    static bool IsScopedEnumsOff(std::string_view text);
    void RemoveSymbol(std::string_view symbol);

    bool IsSwitchSet(std::string_view setting) const;
    static std::string CanonicalSwitchName(std::string_view name);
    // The condition of $IF and $ELSEIF for the current symbols and the build's target.
    bool EvaluateIfExpression(std::string_view expression) const;

    // While true, the directives of the module are recorded in the report lists.
    bool CollectInfo = false;

    const TStringList &Symbols() const { return FSymbols; }
    const TStringList &Switches() const { return FSwitches; }
    const TStringList &TrueExpressions() const { return FTrueExpressions; }
    const std::vector<TCondEntry> &CondStack() const { return FCondStack; }

    // When enabled (by tests only), construction with the IFExpressions text TestHookToken raises a plain
    // Exception, so that the failure path of whoever creates the handler can be exercised.
    static constexpr std::string_view TestHookToken = "@@TESTRAISE@@";
    static void EnableTestHook(bool enabled) noexcept;

private:
    bool CurrentActive() const;
    bool EnclosingActive() const;
    TCondKind TopKind() const { return FCondStack.empty() ? ckNone : FCondStack.back().Kind; }
    // `keyId` is CondKeyId(symbol).
    void Push(TCondState state, TCondKind kind, std::string symbol, std::uint32_t keyId);
    // The id of the key under which FCondPositions finds the blocks that test `symbol`.
    std::uint32_t CondKeyId(std::string_view symbol);
    std::uint32_t KeyId(const std::string &key);
    void UseCollationKeys();
    // Whether `symbol` is in FSymbols.
    bool IsDefined(std::string_view symbol);
    void AddSymbol(const std::string &symbol);
    void ReplaceTop(TCondState state, TCondKind kind);
    void Pop();
    void Record(TStringList *list, std::string_view text);
    void RecordWithLoc(TStringLocArray *list, std::string_view text, TLoc loc) const;
    static int TargetCode();

    TStringList FSymbols;
    // FSymbols upper-cased, as the start symbols with the symbols added and removed since the reset (an
    // added one counts whether removed before or not). Valid while every symbol in FSymbols is printable
    // ASCII: for a printable ASCII name the list's collation then finds exactly what ASCII folding finds.
    using TSymbolSet = std::unordered_set<std::string>;
    TSymbolSet FAddedSymbols;
    TSymbolSet FRemovedSymbols;
    bool FSymbolSetValid = false;
    std::string FDefinesText;
    // The symbols every module starts with, for the target FStartSymbolsTarget (-1: not made yet).
    TStringList FStartSymbols;
    TSymbolSet FStartSymbolSet;
    bool FStartSymbolSetValid = false;
    int FStartSymbolsTarget = -1;
    TStringList FProjectSwitches;
    // What FSwitches.Assign(FProjectSwitches) gives, made by the first reset that restores the switches.
    TStringList FResetSwitches;
    bool FResetSwitchesMade = false;
    TStringList FSwitches;
    // The last setting IsSwitchSet answered for and its answer, while FSwitches is unchanged.
    mutable std::string FSwitchAsked;
    mutable bool FSwitchAnswer = false;
    mutable bool FSwitchKnown = false;
    TStringList FTrueExpressions;
    std::vector<TCondEntry> FCondStack;
    // Per symbol (by its locale key), the stack positions of the entries that test it, lowest first; and
    // per stack entry its key. The repeated-condition check looks there instead of walking the stack.
    // Keys are the upper-case symbol while every symbol met since the reset is printable ASCII (where
    // that is what SameTextLocale compares), else the collation key. Each key gets a small id once;
    // FCondPositions is indexed by it and only the lists of ids on the stack are ever non-empty.
    std::unordered_map<std::string, std::uint32_t> FCondKeyIds;
    std::vector<std::vector<std::size_t>> FCondPositions;
    std::vector<std::uint32_t> FCondKeys;
    // Room for the key being looked up.
    std::string FKeyText;
    bool FCollationKeys = false;
    TDirectiveReportLists FReportLists;
    // Per report list, the texts Record has added to it, while its count is the one they left: adding
    // one of them again to a sorted list that ignores duplicates changes nothing. A list cleared since
    // has another count.
    struct TTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct TRecordedTexts {
        const TStringList *List = nullptr;
        int Count = 0;
        std::unordered_set<std::string, TTextHash, std::equal_to<>> Texts;
    };
    std::array<TRecordedTexts, 4> FRecorded;
};

} // namespace tav

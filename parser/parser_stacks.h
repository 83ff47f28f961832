// The small stacks that say where the parser stands: minor code types (which statement construct the
// current token belongs to), minor declaration types (which declaration construct), the subjects of open
// `with` statements, the steering types of member lookups, the open typecasts, and one entry per open
// routine.
//
// The code-type and declaration-type stacks keep their values in fixed arrays and count every value on
// them, so "is code N on the stack" costs one array read however deep the stack is. Every fixed-size
// stack checks its room: nesting deeper than the stack holds raises EParserNestingTooDeep, which the
// parser reports as a syntax error; nothing is ever written past the end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/exceptions.h"
#include "model/locations.h"

namespace tav {

class TAbsElement;
class TAbsBaseElement;
class TPascalType;

// Analysed code nests deeper than one of the parser's fixed stacks holds.
class EParserNestingTooDeep : public EOverflowError {
public:
    using EOverflowError::EOverflowError;
};

// Values of the code-type stack.
namespace MinorCode {
constexpr std::uint8_t AtOperand = 1;
constexpr std::uint8_t AtOperandIndexed = 2;
constexpr std::uint8_t AsType = 3;
constexpr std::uint8_t DecArgs = 4;
constexpr std::uint8_t Finalization = 5;
constexpr std::uint8_t ForVariable = 6;
constexpr std::uint8_t ForBounds = 7;
constexpr std::uint8_t InlineLoopVariable = 8;
constexpr std::uint8_t GenericParams = 9;
constexpr std::uint8_t IfCondition = 10;
constexpr std::uint8_t AnonymousMethod = 11;
constexpr std::uint8_t Brackets = 12;
constexpr std::uint8_t IncArgs = 13;
constexpr std::uint8_t ExceptPart = 14;
constexpr std::uint8_t Unused15 = 15;
constexpr std::uint8_t FinallyPart = 16;
constexpr std::uint8_t FreeAndNilArg = 17;
constexpr std::uint8_t GenericArgs = 18;
constexpr std::uint8_t Inherited = 19;
constexpr std::uint8_t Initialization = 20;
constexpr std::uint8_t InlineConst = 21;
constexpr std::uint8_t InlineVar = 22;
constexpr std::uint8_t MethodBody = 23;
constexpr std::uint8_t OnHeading = 24;
constexpr std::uint8_t InquiryArgs = 25;
constexpr std::uint8_t UnitQualified = 26;
constexpr std::uint8_t Raise = 27;
constexpr std::uint8_t UntilCondition = 28;
constexpr std::uint8_t WhileCondition = 29;
constexpr std::uint8_t WithSubjects = 30;
constexpr std::uint8_t WithBody = 31;
} // namespace MinorCode

// Values of the declaration-type stack.
namespace MinorDecl {
constexpr std::uint8_t AncestorList = 1;
constexpr std::uint8_t ClassMember = 2;
constexpr std::uint8_t ConstSection = 3;
constexpr std::uint8_t ForStatement = 4;
constexpr std::uint8_t ParamList = 5;
constexpr std::uint8_t Implements = 6;
constexpr std::uint8_t Property = 7;
constexpr std::uint8_t ReadSpecifier = 8;
constexpr std::uint8_t StoredSpecifier = 9;
constexpr std::uint8_t WriteSpecifier = 10;
constexpr std::uint8_t ResourceString = 11;
constexpr std::uint8_t ThreadVar = 12;
constexpr std::uint8_t TypedConstValue = 13;
constexpr std::uint8_t TypeSection = 14;
constexpr std::uint8_t TypeDefinition = 15;
} // namespace MinorDecl

// A stack of byte codes in 256 fixed slots with a count per code. Index 0 is the bottom.
class TCodeByteStack {
public:
    static constexpr int Capacity = 256;

    void Clear() noexcept;
    bool Contains(std::uint8_t code) const noexcept { return FPerCode[code] != 0; }
    // Bit c set for each code c below 32 that is on the stack.
    std::uint32_t LowCodes() const noexcept { return FLowCodes; }
    int GetCount() const noexcept { return FCount; }
    std::uint8_t GetItem(int index) const noexcept { return FItems[static_cast<std::size_t>(index)]; }
    // 0 when empty.
    std::uint8_t Top() const noexcept {
        return FCount > 0 ? FItems[static_cast<std::size_t>(FCount - 1)] : 0;
    }
    // The values from the bottom up.
    std::vector<std::uint8_t> ToVector() const;

protected:
    void PushTop(std::uint8_t code);
    void PushBottom(std::uint8_t code);
    void ReplaceTop(std::uint8_t code) noexcept;
    void PopTop() noexcept;
    // Pops down to and including the topmost `code` (which must be on the stack).
    void PopThrough(std::uint8_t code) noexcept;
    // Takes the topmost `code` out; the entries above it move down one slot.
    void RemoveTopmost(std::uint8_t code) noexcept;
    // Raises EParserNestingTooDeep when every slot is used.
    void CheckRoom() const;

private:
    std::array<std::uint8_t, Capacity> FItems{};
    // The bookkeeping of FPerCode and FLowCodes for one entry more / less of `code`.
    void Count(std::uint8_t code) noexcept;
    void Uncount(std::uint8_t code) noexcept;

    std::array<std::uint16_t, 256> FPerCode{};
    std::uint32_t FLowCodes = 0;
    int FCount = 0;
};

class TMinorCodeTypeStack : public TCodeByteStack {
public:
    // 19 on a non-empty stack replaces the top; 14 and 16 go in at the bottom; 12 over a 1 turns the 1
    // into 2 first.
    void Push(std::uint8_t code);
    // Pops down to and including the topmost `code`; 10 with a 19 on the stack takes out only the
    // topmost 10. No change when `code` is absent.
    void Pop(std::uint8_t code) noexcept;
    // Pops until no `code` is left (without the rule for 10).
    void PopEntirely(std::uint8_t code) noexcept;
};

class TMinorDeclTypeStack : public TCodeByteStack {
public:
    // 2 or 3 on a top equal to it pushes nothing.
    void Push(std::uint8_t code);
    // Pops down to and including the topmost `code`; no change when absent.
    void Pop(std::uint8_t code) noexcept;
    // Takes out the topmost `code`, keeping the order of the others.
    void Remove(std::uint8_t code) noexcept;
};

// The subjects of the open `with` statements (at most 257), index 0 the outermost.
class TWithStack {
public:
    static constexpr int Capacity = 257;

    struct TEntry {
        TAbsElement *Element = nullptr;
        TAbsElement *Type = nullptr;
        std::int32_t Level = 0;
        std::int32_t Position = 0;
        bool Flag = false;
        TLoc Location = LocNone;
    };

    void Push(TAbsElement *element, TAbsElement *type, std::int32_t level, std::int32_t position, bool flag,
              TLoc location);
    // The lowest index with both values; -1 when none.
    int IndexOf(std::int32_t level, std::int32_t position) const noexcept;
    int Count() const noexcept { return static_cast<int>(FEntries.size()); }
    TAbsElement *GetElement(int index) const { return FEntries.at(static_cast<std::size_t>(index)).Element; }
    TAbsElement *GetType(int index) const { return FEntries.at(static_cast<std::size_t>(index)).Type; }
    bool GetFlag(int index) const { return FEntries.at(static_cast<std::size_t>(index)).Flag; }
    // The location of the entry `depth` places below the top (0 = innermost).
    TLoc GetLocationFromTop(int depth) const;
    void Replace(int index, TAbsElement *element, TAbsElement *type, bool flag);
    bool Contains(const TAbsElement *element) const noexcept;
    // The element of the lowest entry that is a variable of a class or object type; nil when none.
    TAbsElement *FirstObjectVariable() const noexcept;
    // Removes from the top as many entries as carry `level`.
    void PopLevel(std::int32_t level) noexcept;

private:
    std::vector<TEntry> FEntries;
};

// An element that steers the lookup of the next member name, and how it got there.
struct TSteerTypeItem {
    TAbsElement *Element = nullptr;
    std::uint8_t Kind = 0;
};

namespace SteerKind {
constexpr std::uint8_t Plain = 0;
constexpr std::uint8_t Unresolved = 1;
constexpr std::uint8_t AsCastParen = 2;
constexpr std::uint8_t IndexClosed = 3;
constexpr std::uint8_t IndexOpen = 4;
constexpr std::uint8_t Result = 5;
constexpr std::uint8_t Typecast = 6;
constexpr std::uint8_t With = 7;
} // namespace SteerKind

class TSteerTypeStack {
public:
    bool Any() const noexcept { return !FItems.empty(); }
    int Count() const noexcept { return static_cast<int>(FItems.size()); }
    void Push(TSteerTypeItem item) { FItems.push_back(item); }
    // Pop, Peek, TopKind and TopElement need a non-empty stack (checked: an empty stack raises).
    TSteerTypeItem Pop();
    TSteerTypeItem Peek() const;
    std::uint8_t TopKind() const { return Peek().Kind; }
    TAbsElement *TopElement() const { return Peek().Element; }
    void ReplaceTop(TSteerTypeItem item);
    // With `keepWithEntries` pops down to the topmost kind-7 entry (which stays); else empties.
    void Clear(bool keepWithEntries) noexcept;
    // Pops down to the topmost kind-7 entry, then that entry too.
    void PopWithEntries() noexcept;
    TSteerTypeItem GetItem(int index) const { return FItems.at(static_cast<std::size_t>(index)); }

private:
    std::vector<TSteerTypeItem> FItems;
};

struct TTypecast {
    TAbsElement *Type = nullptr;
    bool OperatorSeen = false;
    bool AfterAt = false;
};

class TTypecastStack {
public:
    void Push(TTypecast item) { FItems.push_back(item); }
    TTypecast Pop();
    TTypecast Peek() const;
    int Count() const noexcept { return static_cast<int>(FItems.size()); }
    void Clear() noexcept { FItems.clear(); }
    const std::vector<TTypecast> &ToArray() const noexcept { return FItems; }
    bool TopOperatorSeen() const { return Peek().OperatorSeen; }
    bool TopAfterAt() const { return Peek().AfterAt; }
    void SetTopOperatorSeen(bool value);
    void SetTopAfterAt(bool value);

private:
    std::vector<TTypecast> FItems;
};

// One open routine: its element and the locals declared in it that are not yet visible.
class TCurrentSubProg {
public:
    explicit TCurrentSubProg(TAbsElement *routine) : Routine(routine) { Locals.reserve(16); }

    void AddLocal(TAbsBaseElement *element) {
        Locals.push_back(element);
        ++LocalCount;
    }

    TAbsElement *Routine;
    // Every local ever added to this entry (never decreased). 32 bits, so a routine with more than
    // 65535 locals still takes back all of them.
    std::uint32_t LocalCount = 0;
    std::vector<TAbsBaseElement *> Locals;
};

} // namespace tav

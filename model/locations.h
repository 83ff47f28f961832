// Positions in analysed source (TLoc), the uses of an element (TRef, TRefList), the reference-kind set
// and the comparers that order locations and references.
#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace tav {

class TAbsElement;
class TParserContext;
struct TUseState;

// Index into the analysis context's module list: 0 is the main module, 1 the System module of the
// predefined declarations, -1 none.
using TModIndex = std::int32_t;

constexpr TModIndex SystemModIndex = 1;

struct TLoc {
    TModIndex ModIndex = -1;
    std::int32_t Line = -1; // 0-based index into the module's line store

    constexpr bool operator==(const TLoc &) const noexcept = default;
};

// The location none: both fields -1, all 64 bits set.
constexpr TLoc LocNone{-1, -1};

using TLocArray = std::vector<TLoc>;

constexpr bool IsLocNone(TLoc loc) noexcept {
    return loc == LocNone;
}
// None when either argument is -1.
constexpr TLoc MakeLoc(TModIndex modIndex, std::int32_t line) noexcept {
    return (modIndex == -1 || line == -1) ? LocNone : TLoc{modIndex, line};
}
constexpr TLoc NextLineLoc(TLoc loc) noexcept {
    return {loc.ModIndex, loc.Line + 1};
}
constexpr TLoc LineAfter(TLoc loc) noexcept {
    return {loc.ModIndex, loc.Line + 1};
}
constexpr TLoc LineBefore(TLoc loc) noexcept {
    return {loc.ModIndex, loc.Line - 1};
}
// Same module, and the line of `loc` not before the line of `start`.
constexpr bool LocAtOrAfter(TLoc loc, TLoc start) noexcept {
    return loc.ModIndex == start.ModIndex && loc.Line >= start.Line;
}
// In the module of both `first` and `last`, on a line from first's to last's, both included.
constexpr bool LocInRange(TLoc loc, TLoc first, TLoc last) noexcept {
    return loc.ModIndex == first.ModIndex && loc.ModIndex == last.ModIndex && loc.Line >= first.Line &&
           loc.Line <= last.Line;
}

// ---- Reference kinds: bit n of a 64-bit set (0, 4 to 7 and 52 to 63 carry no kind).

enum class TRefKind : std::uint8_t {
    Read = 1,
    SafeRead = 2,
    Set = 3,
    AfterAt = 8,
    AfterAtBeforeBrackets = 9,
    InIfElse = 10,
    AlsoMemberAccess = 11,
    AsmCode = 12,
    AssignSource = 13,
    AssignTarget = 14,
    InIfMain = 15,
    Bool = 16,
    CRef = 17,
    Dereferenced = 18,
    ElementFollows = 19,
    ForInit1 = 20,
    ForInit2 = 21,
    Implicit = 22,
    InAnonMethod = 23,
    InAssignLeftSide = 24,
    InBrackets = 25,
    InExcept = 26,
    InCondCode = 27,
    InIfCond = 28,
    Initialized = 29,
    InLoop = 30,
    RepeatCond = 31,
    WhileCond = 32,
    Is = 33,
    CalledLocal = 34,
    CallsLocal = 35,
    NotSelf = 36,
    PropDeclaration = 37,
    Created = 38,
    Freed = 39,
    InTypecast = 40,
    Typecasted = 41,
    ConstP = 42,
    OutP = 43,
    UnkP = 44,
    ValP = 45,
    VarP = 46,
    Handled = 47,
    ParamWinApiInfo = 48,
    Initialization = 49,
    Finalization = 50,
    Selected = 51,
};

using TRefKinds = std::uint64_t;

constexpr TRefKinds RefKindBit(TRefKind k) noexcept {
    return TRefKinds(1) << static_cast<unsigned>(k);
}
constexpr bool HasRefKind(TRefKinds kinds, TRefKind k) noexcept {
    return (kinds & RefKindBit(k)) != 0;
}
constexpr TRefKinds RefKinds(std::initializer_list<TRefKind> list) noexcept {
    TRefKinds kinds = 0;
    for (TRefKind k : list)
        kinds |= RefKindBit(k);
    return kinds;
}

// Adds kind n when n < 64.
constexpr TRefKinds IncludeRefKind(TRefKinds kinds, unsigned n) noexcept {
    return n < 64 ? kinds | (TRefKinds(1) << n) : kinds;
}
// Removes a (when < 64), then adds b (when < 64).
constexpr TRefKinds ReplaceRefKind(TRefKinds kinds, unsigned a, unsigned b) noexcept {
    if (a < 64) kinds &= ~(TRefKinds(1) << a);
    return IncludeRefKind(kinds, b);
}
// The reference kind of passing an argument to a parameter of the given kind flag.
TRefKind ParamKindToRefKind(std::uint8_t paramKind) noexcept;
// ValP, ConstP or UnkP turn Set into Read; then OutP turns Read into Set. VarP changes nothing.
TRefKinds AdjustParamRefKinds(TRefKinds kinds) noexcept;
bool IsParamPassingKinds(TRefKinds kinds) noexcept;
constexpr bool HasAlsoMemberAccessKind(TRefKinds kinds) noexcept {
    return HasRefKind(kinds, TRefKind::AlsoMemberAccess);
}
constexpr bool HasTypecastedKind(TRefKinds kinds) noexcept {
    return HasRefKind(kinds, TRefKind::Typecasted);
}

// ---- One use of an element.

// The fields are ordered to leave no padding between them: 64 bytes a record.
struct TRef {
    std::uint16_t Index = 0;
    std::uint8_t StatSeqNo = 0;
    TLoc Loc = LocNone;
    std::int32_t ExprIndex = 0; // 0 = none
    TRefKinds Kinds = 0;
    TAbsElement *Tag1 = nullptr; // the target type when the use is typecast
    TAbsElement *Tag2 = nullptr;
    TAbsElement *Tag3 = nullptr; // the parameter the use is passed to
    TAbsElement *Tag4 = nullptr; // the element on the other side of an assignment
    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;

    // Equality over every field (what the packed record compares byte by byte).
    bool operator==(const TRef &) const noexcept = default;

    bool Has(TRefKind k) const noexcept { return HasRefKind(Kinds, k); }
};
static_assert(sizeof(TRef) == 64);

using TRefArray = std::vector<TRef>;
// A read-only view of a reference list's records.
using TRefSpan = std::span<const TRef>;

inline constexpr TRef EmptyRef{};

inline bool RefIsRead(const TRef &r) noexcept {
    return r.Has(TRefKind::Read);
}
inline bool RefIsSet(const TRef &r) noexcept {
    return r.Has(TRefKind::Set);
}
inline bool RefIsInLoop(const TRef &r) noexcept {
    return r.Has(TRefKind::InLoop);
}
inline bool RefIsInAssignLeftSide(const TRef &r) noexcept {
    return r.Has(TRefKind::InAssignLeftSide);
}
inline bool RefIsAssignSource(const TRef &r) noexcept {
    return r.Has(TRefKind::AssignSource);
}
inline bool RefIsAssignTarget(const TRef &r) noexcept {
    return r.Has(TRefKind::AssignTarget);
}
inline bool RefIsCRef(const TRef &r) noexcept {
    return r.Has(TRefKind::CRef);
}
inline bool RefHasElementFollows(const TRef &r) noexcept {
    return r.Has(TRefKind::ElementFollows);
}
inline bool RefIsForInit1(const TRef &r) noexcept {
    return r.Has(TRefKind::ForInit1);
}
inline bool RefIsFreed(const TRef &r) noexcept {
    return r.Has(TRefKind::Freed);
}
inline bool RefIsImplicit(const TRef &r) noexcept {
    return r.Has(TRefKind::Implicit);
}
inline bool RefIsTypeTest(const TRef &r) noexcept {
    return r.Has(TRefKind::Is);
}
inline bool RefHasAlsoMemberAccess(const TRef &r) noexcept {
    return r.Has(TRefKind::AlsoMemberAccess);
}
inline bool RefIsUnknownParam(const TRef &r) noexcept {
    return r.Has(TRefKind::UnkP);
}
inline bool RefIsValParam(const TRef &r) noexcept {
    return r.Has(TRefKind::ValP);
}
inline bool RefIsVarParam(const TRef &r) noexcept {
    return r.Has(TRefKind::VarP);
}
// Set without VarP or OutP.
bool RefIsAssignment(const TRef &r) noexcept;
inline bool RefEquals(const TRef &a, const TRef &b) noexcept {
    return a == b;
}
// True when b is empty (StatSeqNo not looked at); otherwise false exactly when one has ForInit1 and
// the other ForInit2.
bool RefsForInitCompatible(const TRef &a, const TRef &b) noexcept;

// ---- Comparers (-1, 0, 1).

// Short source names of the modules without regard to case, then lines.
int CompareLocs(TLoc a, TLoc b);
// Lines when both lie in one module; otherwise equal.
int CompareRefsByLoc(const TRef &a, const TRef &b) noexcept;
int CompareRefsByIndex(const TRef &a, const TRef &b) noexcept;
// Lines when both lie in one module and the lines differ; otherwise by Index.
int CompareRefsByLocIndex(const TRef &a, const TRef &b) noexcept;

// ---- The uses of one element. Indexes are the caller's obligation (checked only in debug builds).
//
// The records live in blocks of a power-of-two number of records taken from a shared store of such
// blocks (one free list per block size), not from the general heap: most elements are used once or twice,
// and a heap allocation per element costs more than the rest of recording the use.

class TRefList {
public:
    explicit TRefList(std::uint16_t growthStep = 8);
    TRefList(const TRefList &source);
    TRefList &operator=(const TRefList &source);
    ~TRefList();

    // Appends a use made by the parser (context may be null); see the notes in the source.
    void Add(TAbsElement *element, TParserContext *context, TLoc loc, TRefKinds kinds,
             std::int32_t exprIndex = 0, TAbsElement *tag1 = nullptr, TAbsElement *tag2 = nullptr,
             TAbsElement *tag3 = nullptr, TAbsElement *tag4 = nullptr);
    // The same with the parser's state already read (state may be null for no parser).
    void AddUse(TAbsElement *element, const TUseState *state, TLoc loc, TRefKinds kinds,
                std::int32_t exprIndex = 0, TAbsElement *tag1 = nullptr, TAbsElement *tag2 = nullptr,
                TAbsElement *tag3 = nullptr, TAbsElement *tag4 = nullptr);
    void Append(const TRef &ref);
    void InsertFirst(const TRef &ref);
    // Inserts in line order within the record's module and returns the new record's index.
    int InsertByLoc(const TRef &ref);
    void Assign(const TRefList &source);

    TRef GetItem(int n) const;
    void SetItem(int n, const TRef &ref);
    // The last record, to be changed in place (the list must not be empty; the reference is good until
    // the list changes size).
    TRef &LastItem() noexcept {
        assert(FCount > 0);
        return FItems[FCount - 1];
    }
    TRefKinds GetKinds(int n) const;
    void SetKinds(int n, TRefKinds kinds);
    int GetCount() const noexcept { return static_cast<int>(FCount); }
    std::uint16_t GrowthStep() const noexcept { return FGrowthStep; }
    void Delete(int n);

    // The last record with Read and its index; EmptyRef and -1 when there is none.
    TRef LastRead(int &index) const;
    void RemoveLastRead();
    int ReadCount() const noexcept;
    bool HasRefAt(TLoc loc) const noexcept;
    // The first record at the record's location, or -1.
    int IndexOfLoc(const TRef &ref) const noexcept;
    bool HasRefOutsideModule(TModIndex modIndex) const noexcept;
    bool ContainsRef(const TRef &ref) const noexcept;
    bool HasFreed() const noexcept;
    bool HasSet() const noexcept;
    bool AllImplicit() const noexcept;
    bool AllReadsInLoop() const noexcept;

    TRefSpan Items() const noexcept { return {FItems, FCount}; }

private:
    const TRef *begin() const noexcept { return FItems; }
    const TRef *end() const noexcept { return FItems + FCount; }
    // Makes room for one more record at position `at`, moving the records from there up by one.
    TRef *OpenSlot(std::uint32_t at);
    void Release() noexcept;

    TRef *FItems = nullptr;
    std::uint32_t FCount = 0;
    std::uint32_t FCapacity = 0;
    std::uint16_t FGrowthStep;
};

} // namespace tav

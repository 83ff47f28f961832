#include "model/locations.h"

#include <algorithm>
#include <cassert>

#include "foundation/text.h"
#include "model/source_locator.h"

namespace tav {

TRefKind ParamKindToRefKind(std::uint8_t paramKind) noexcept {
    switch (paramKind) {
    case 46:
        return TRefKind::ValP;
    case 47:
    case 48:
        return TRefKind::ConstP;
    case 49:
    case 50:
        return TRefKind::VarP;
    case 51:
    case 52:
        return TRefKind::OutP;
    default:
        return TRefKind::UnkP;
    }
}

TRefKinds AdjustParamRefKinds(TRefKinds kinds) noexcept {
    const TRefKinds read = RefKindBit(TRefKind::Read), set = RefKindBit(TRefKind::Set);
    if (kinds & RefKinds({TRefKind::ValP, TRefKind::ConstP, TRefKind::UnkP})) kinds = (kinds & ~set) | read;
    if (HasRefKind(kinds, TRefKind::OutP)) kinds = (kinds & ~read) | set;
    return kinds;
}

bool IsParamPassingKinds(TRefKinds kinds) noexcept {
    return (kinds & RefKinds({TRefKind::ConstP, TRefKind::ValP, TRefKind::OutP, TRefKind::VarP,
                              TRefKind::UnkP})) != 0;
}

bool RefIsAssignment(const TRef &r) noexcept {
    return r.Has(TRefKind::Set) && !r.Has(TRefKind::VarP) && !r.Has(TRefKind::OutP);
}

bool RefsForInitCompatible(const TRef &a, const TRef &b) noexcept {
    TRef bWithoutSeq = b;
    bWithoutSeq.StatSeqNo = 0;
    if (bWithoutSeq == EmptyRef) return true;
    const bool a1 = a.Has(TRefKind::ForInit1), a2 = a.Has(TRefKind::ForInit2);
    const bool b1 = b.Has(TRefKind::ForInit1), b2 = b.Has(TRefKind::ForInit2);
    return !((a1 && b2) || (a2 && b1));
}

namespace {
int Sign(long long v) noexcept {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}
} // namespace

int CompareLocs(TLoc a, TLoc b) {
    int c = 0;
    if (a.ModIndex != b.ModIndex) c = Sign(CompareTextAscii(LocShortSourceName(a), LocShortSourceName(b)));
    return c != 0 ? c : Sign(static_cast<long long>(a.Line) - b.Line);
}

int CompareRefsByLoc(const TRef &a, const TRef &b) noexcept {
    if (a.Loc.ModIndex != b.Loc.ModIndex) return 0;
    return Sign(static_cast<long long>(a.Loc.Line) - b.Loc.Line);
}

int CompareRefsByIndex(const TRef &a, const TRef &b) noexcept {
    return Sign(int(a.Index) - int(b.Index));
}

int CompareRefsByLocIndex(const TRef &a, const TRef &b) noexcept {
    if (a.Loc.ModIndex == b.Loc.ModIndex && a.Loc.Line != b.Loc.Line)
        return Sign(static_cast<long long>(a.Loc.Line) - b.Loc.Line);
    return CompareRefsByIndex(a, b);
}

// ---- TRefList

TRefList::TRefList(std::uint16_t growthStep) : FGrowthStep(growthStep) {}

// Most elements are used only once or twice: the first record makes room for two. Later the array grows
// geometrically (at least by the growth step), so long lists stay linear to build.
void TRefList::Reserve() {
    if (FItems.capacity() == 0)
        FItems.reserve(2);
    else if (FItems.size() == FItems.capacity())
        FItems.reserve(FItems.size() +
                       std::max<std::size_t>(FGrowthStep ? FGrowthStep : 1, FItems.size() / 2));
}

void TRefList::Append(const TRef &ref) {
    Reserve();
    FItems.push_back(ref);
}

void TRefList::InsertFirst(const TRef &ref) {
    Reserve();
    FItems.insert(FItems.begin(), ref);
}

int TRefList::InsertByLoc(const TRef &ref) {
    std::size_t at = FItems.size();
    while (at > 0) {
        const TRef &before = FItems[at - 1];
        if (before.Loc.ModIndex != ref.Loc.ModIndex || before.Loc.Line <= ref.Loc.Line) break;
        --at;
    }
    Reserve();
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), ref);
    return static_cast<int>(at);
}

void TRefList::Assign(const TRefList &source) {
    FItems = source.FItems;
}

TRef TRefList::GetItem(int n) const {
    assert(n >= 0 && n < GetCount());
    return FItems[static_cast<std::size_t>(n)];
}

void TRefList::SetItem(int n, const TRef &ref) {
    assert(n >= 0 && n < GetCount());
    FItems[static_cast<std::size_t>(n)] = ref;
}

TRefKinds TRefList::GetKinds(int n) const {
    assert(n >= 0 && n < GetCount());
    return FItems[static_cast<std::size_t>(n)].Kinds;
}

void TRefList::SetKinds(int n, TRefKinds kinds) {
    assert(n >= 0 && n < GetCount());
    FItems[static_cast<std::size_t>(n)].Kinds = kinds;
}

void TRefList::Delete(int n) {
    assert(n >= 0 && n < GetCount());
    FItems.erase(FItems.begin() + n);
}

TRef TRefList::LastRead(int &index) const {
    for (int i = GetCount() - 1; i >= 0; --i)
        if (RefIsRead(FItems[static_cast<std::size_t>(i)])) {
            index = i;
            return FItems[static_cast<std::size_t>(i)];
        }
    index = -1;
    return EmptyRef;
}

void TRefList::RemoveLastRead() {
    int index;
    LastRead(index);
    if (index >= 0) Delete(index);
}

int TRefList::ReadCount() const noexcept {
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), RefIsRead));
}

bool TRefList::HasRefAt(TLoc loc) const noexcept {
    return std::any_of(FItems.begin(), FItems.end(), [loc](const TRef &r) { return r.Loc == loc; });
}

// The records of one module stand in line order, but records of different modules interleave, so no
// binary search over the whole list can find the first record of a location reliably.
int TRefList::IndexOfLoc(const TRef &ref) const noexcept {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Loc == ref.Loc) return static_cast<int>(i);
    return -1;
}

bool TRefList::HasRefOutsideModule(TModIndex modIndex) const noexcept {
    return std::any_of(FItems.begin(), FItems.end(),
                       [modIndex](const TRef &r) { return r.Loc.ModIndex != modIndex; });
}

bool TRefList::ContainsRef(const TRef &ref) const noexcept {
    return std::find(FItems.rbegin(), FItems.rend(), ref) != FItems.rend();
}

bool TRefList::HasFreed() const noexcept {
    return std::any_of(FItems.begin(), FItems.end(), RefIsFreed);
}
bool TRefList::HasSet() const noexcept {
    return std::any_of(FItems.begin(), FItems.end(), RefIsSet);
}

bool TRefList::AllImplicit() const noexcept {
    return !FItems.empty() && std::all_of(FItems.begin(), FItems.end(), RefIsImplicit);
}

bool TRefList::AllReadsInLoop() const noexcept {
    bool anyRead = false;
    for (const TRef &r : FItems) {
        if (!RefIsRead(r)) continue;
        anyRead = true;
        if (!RefIsInLoop(r)) return false;
    }
    return anyRead;
}

} // namespace tav

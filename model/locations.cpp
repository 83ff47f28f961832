#include "model/locations.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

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

// ---- The record blocks of reference lists

namespace {

static_assert(std::is_trivially_copyable_v<TRef> && std::is_trivially_destructible_v<TRef>);

// Blocks of 2, 4, 8 ... records come from the store; larger ones from the heap.
constexpr int RefBlockSizes = 12;
constexpr std::uint32_t LargestStoredBlock = 2u << (RefBlockSizes - 1);
constexpr std::size_t RefChunkBytes = std::size_t(1) << 20;

struct TFreeRefBlock {
    TFreeRefBlock *Next;
};

// The chunks are never given back: a block may be freed by another thread than the one that took it,
// and then joins that thread's free list.
std::mutex RefChunksLock;
std::vector<std::unique_ptr<std::byte[]>> *RefChunks = new std::vector<std::unique_ptr<std::byte[]>>;

struct TRefBlockStore {
    TFreeRefBlock *Free[RefBlockSizes] = {};
    std::byte *Next = nullptr;
    std::byte *End = nullptr;
};
thread_local TRefBlockStore RefBlocks;

int RefBlockClass(std::uint32_t capacity) noexcept {
    return std::countr_zero(capacity) - 1;
}

TRef *TakeRefBlock(std::uint32_t capacity) {
    if (capacity > LargestStoredBlock) {
        // From malloc, so that a growing list can be reallocated in place.
        void *block = std::malloc(capacity * sizeof(TRef));
        if (!block) throw std::bad_alloc();
        return static_cast<TRef *>(block);
    }
    TRefBlockStore &store = RefBlocks;
    TFreeRefBlock *&free = store.Free[RefBlockClass(capacity)];
    if (free) {
        TFreeRefBlock *block = free;
        free = block->Next;
        return reinterpret_cast<TRef *>(block);
    }
    const std::size_t bytes = capacity * sizeof(TRef);
    if (static_cast<std::size_t>(store.End - store.Next) < bytes) {
        auto chunk = std::make_unique_for_overwrite<std::byte[]>(RefChunkBytes);
        store.Next = chunk.get();
        store.End = store.Next + RefChunkBytes;
        std::lock_guard<std::mutex> lock(RefChunksLock);
        RefChunks->push_back(std::move(chunk));
    }
    std::byte *block = store.Next;
    store.Next += bytes;
    return reinterpret_cast<TRef *>(block);
}

void GiveRefBlock(TRef *block, std::uint32_t capacity) noexcept {
    if (capacity > LargestStoredBlock) {
        std::free(block);
        return;
    }
    TFreeRefBlock *&free = RefBlocks.Free[RefBlockClass(capacity)];
    auto *freed = reinterpret_cast<TFreeRefBlock *>(block);
    freed->Next = free;
    free = freed;
}

} // namespace

// ---- TRefList

TRefList::TRefList(std::uint16_t growthStep) : FGrowthStep(growthStep) {}

TRefList::TRefList(const TRefList &source) : FGrowthStep(source.FGrowthStep) {
    Assign(source);
}

TRefList &TRefList::operator=(const TRefList &source) {
    if (this != &source) {
        FGrowthStep = source.FGrowthStep;
        Assign(source);
    }
    return *this;
}

TRefList::~TRefList() {
    Release();
}

void TRefList::Release() noexcept {
    if (FItems) GiveRefBlock(FItems, FCapacity);
    FItems = nullptr;
    FCount = FCapacity = 0;
}

// Most elements are used only once or twice: the first record makes room for two; later the block
// doubles, so long lists stay linear to build.
TRef *TRefList::OpenSlot(std::uint32_t at) {
    assert(at <= FCount);
    if (FCount == FCapacity && FCapacity > LargestStoredBlock && at == FCount) {
        // A long list grows at its end: realloc extends or remaps the block without copying where it can.
        const std::uint32_t capacity = 2 * FCapacity;
        void *items = std::realloc(static_cast<void *>(FItems), capacity * sizeof(TRef));
        if (!items) throw std::bad_alloc();
        FItems = static_cast<TRef *>(items);
        FCapacity = capacity;
    } else if (FCount == FCapacity) {
        const std::uint32_t capacity = FCapacity ? 2 * FCapacity : 2;
        TRef *items = TakeRefBlock(capacity);
        if (FItems) {
            std::memcpy(static_cast<void *>(items), FItems, at * sizeof(TRef));
            std::memcpy(static_cast<void *>(items + at + 1), FItems + at, (FCount - at) * sizeof(TRef));
            GiveRefBlock(FItems, FCapacity);
        }
        FItems = items;
        FCapacity = capacity;
    } else if (at < FCount) {
        std::memmove(static_cast<void *>(FItems + at + 1), FItems + at, (FCount - at) * sizeof(TRef));
    }
    ++FCount;
    return FItems + at;
}

void TRefList::Append(const TRef &ref) {
    const TRef copy = ref; // the record may be one of this list's
    std::construct_at(OpenSlot(FCount), copy);
}

void TRefList::InsertFirst(const TRef &ref) {
    const TRef copy = ref; // the record may be one of this list's
    std::construct_at(OpenSlot(0), copy);
}

int TRefList::InsertByLoc(const TRef &ref) {
    std::uint32_t at = FCount;
    while (at > 0) {
        const TRef &before = FItems[at - 1];
        if (before.Loc.ModIndex != ref.Loc.ModIndex || before.Loc.Line <= ref.Loc.Line) break;
        --at;
    }
    const TRef copy = ref;
    std::construct_at(OpenSlot(at), copy);
    return static_cast<int>(at);
}

void TRefList::Assign(const TRefList &source) {
    if (this == &source) return;
    if (FCapacity < source.FCount) {
        Release();
        if (source.FCount == 0) return;
        FCapacity = std::bit_ceil(std::max<std::uint32_t>(source.FCount, 2));
        FItems = TakeRefBlock(FCapacity);
    }
    if (source.FCount) std::memcpy(static_cast<void *>(FItems), source.FItems, source.FCount * sizeof(TRef));
    FCount = source.FCount;
}

TRef TRefList::GetItem(int n) const {
    assert(n >= 0 && n < GetCount());
    return FItems[n];
}

void TRefList::SetItem(int n, const TRef &ref) {
    assert(n >= 0 && n < GetCount());
    FItems[n] = ref;
}

TRefKinds TRefList::GetKinds(int n) const {
    assert(n >= 0 && n < GetCount());
    return FItems[n].Kinds;
}

void TRefList::SetKinds(int n, TRefKinds kinds) {
    assert(n >= 0 && n < GetCount());
    FItems[n].Kinds = kinds;
}

void TRefList::Delete(int n) {
    assert(n >= 0 && n < GetCount());
    std::memmove(static_cast<void *>(FItems + n), FItems + n + 1,
                 (FCount - std::uint32_t(n) - 1) * sizeof(TRef));
    --FCount;
}

TRef TRefList::LastRead(int &index) const {
    for (int i = GetCount() - 1; i >= 0; --i)
        if (RefIsRead(FItems[i])) {
            index = i;
            return FItems[i];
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
    return static_cast<int>(std::count_if(begin(), end(), RefIsRead));
}

bool TRefList::HasRefAt(TLoc loc) const noexcept {
    return std::any_of(begin(), end(), [loc](const TRef &r) { return r.Loc == loc; });
}

// The records of one module stand in line order, but records of different modules interleave, so no
// binary search over the whole list can find the first record of a location reliably.
int TRefList::IndexOfLoc(const TRef &ref) const noexcept {
    for (std::size_t i = 0; i < FCount; ++i)
        if (FItems[i].Loc == ref.Loc) return static_cast<int>(i);
    return -1;
}

bool TRefList::HasRefOutsideModule(TModIndex modIndex) const noexcept {
    return std::any_of(begin(), end(), [modIndex](const TRef &r) { return r.Loc.ModIndex != modIndex; });
}

bool TRefList::ContainsRef(const TRef &ref) const noexcept {
    return std::any_of(begin(), end(), [&ref](const TRef &r) { return r == ref; });
}

bool TRefList::HasFreed() const noexcept {
    return std::any_of(begin(), end(), RefIsFreed);
}
bool TRefList::HasSet() const noexcept {
    return std::any_of(begin(), end(), RefIsSet);
}

bool TRefList::AllImplicit() const noexcept {
    return FCount > 0 && std::all_of(begin(), end(), RefIsImplicit);
}

bool TRefList::AllReadsInLoop() const noexcept {
    bool anyRead = false;
    for (const TRef &r : Items()) {
        if (!RefIsRead(r)) continue;
        anyRead = true;
        if (!RefIsInLoop(r)) return false;
    }
    return anyRead;
}

} // namespace tav

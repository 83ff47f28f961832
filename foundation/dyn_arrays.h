// Growable arrays with a fixed growth step (Delta) chosen by the creator: pointers, integers and strings.
//
// The capacity reported by GetCapacity follows the step exactly; the storage underneath is reserved
// geometrically, so long runs of Add copy the items only O(log n) times. Indexes are not tested: a valid
// index is the caller's obligation.
#pragma once

#include <type_traits>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

namespace detail {

// Resizes Items to NewLength (new slots value-initialised), reserving geometrically.
template <class V> void GrowStorage(std::vector<V> &Items, std::size_t NewLength) {
    if (NewLength > Items.capacity()) Items.reserve(std::max(NewLength, 2 * Items.capacity()));
    Items.resize(NewLength);
}

// Count := Index + 1, clearing the slots from the old Count up to Index.
template <class V> void ExtendCount(std::vector<V> &Items, int &Count, int Index) {
    std::fill(Items.begin() + Count, Items.begin() + Index, V{});
    Count = Index + 1;
}

} // namespace detail

// A growable array of pointers to T. With OwnsObjects set it deletes items 0 .. Count-1, last first, when
// it is destroyed (only ever filled by Add then).
template <class T> class TDynPointerArray {
public:
    TDynPointerArray(int InitialCapacity, int Delta, bool OwnsObjects = false)
        : FDelta(Delta < 1 ? 1 : Delta), FInitialCapacity(InitialCapacity < 0 ? 0 : InitialCapacity),
          FOwnsObjects(OwnsObjects), FItems(static_cast<std::size_t>(FInitialCapacity)) {}
    ~TDynPointerArray() {
        if constexpr (!std::is_void_v<T>) {
            if (FOwnsObjects)
                for (int i = FCount - 1; i >= 0; --i)
                    delete FItems[static_cast<std::size_t>(i)];
        }
    }
    TDynPointerArray(const TDynPointerArray &) = delete;
    TDynPointerArray &operator=(const TDynPointerArray &) = delete;

    void Add(T *Item) {
        if (FCount == GetCapacity()) Grow();
        FItems[static_cast<std::size_t>(FCount++)] = Item;
    }
    void AddUnique(T *Item) {
        if (IndexOf(Item) < 0) Add(Item);
    }
    bool Any() const noexcept { return FCount > 0; }
    // Count := 0 and InitialCapacity empty slots; frees no object.
    void Clear() {
        FCount = 0;
        std::vector<T *>(static_cast<std::size_t>(FInitialCapacity)).swap(FItems);
    }
    // Becomes a copy of Source's items (capacity = Source's count); a null Source changes nothing.
    void CopyFrom(const TDynPointerArray *Source) {
        if (!Source || Source == this) return;
        FItems.assign(Source->begin(), Source->end());
        FCount = Source->FCount;
    }
    // Moves the items after Index down one place; the old last slot keeps its value.
    void Delete(int Index) {
        auto first = FItems.begin() + Index;
        std::copy(first + 1, FItems.begin() + FCount, first);
        --FCount;
    }
    void Grow() { detail::GrowStorage(FItems, FItems.size() + static_cast<std::size_t>(FDelta)); }
    int GetCount() const noexcept { return FCount; }
    int GetInitialCapacity() const noexcept { return FInitialCapacity; }
    // The storage itself (the whole capacity); valid until the next operation that grows, clears or copies.
    std::span<T *> GetItems() noexcept { return FItems; }
    T *GetItem(int Index) const noexcept { return FItems[static_cast<std::size_t>(Index)]; }
    bool GetOwnsObjects() const noexcept { return FOwnsObjects; }
    int GetCapacity() const noexcept { return static_cast<int>(FItems.size()); }
    int IndexOf(const T *Item) const noexcept {
        for (int i = 0; i < FCount; ++i)
            if (FItems[static_cast<std::size_t>(i)] == Item) return i;
        return -1;
    }
    // Moves the non-null items to the front in their order; slots behind the new count keep their values.
    void Pack() noexcept {
        int n = 0;
        for (int i = 0; i < FCount; ++i)
            if (T *p = FItems[static_cast<std::size_t>(i)]) FItems[static_cast<std::size_t>(n++)] = p;
        FCount = n;
    }
    // N in 0 .. capacity; the storage is not resized.
    void SetCount(int N) noexcept { FCount = N; }
    // Beyond the storage the capacity becomes Index + Delta + 1; at or beyond Count, Count := Index + 1
    // and the slots between the old Count and Index become null (never stale items left by Delete or Pack).
    void SetItem(int Index, T *Item) {
        if (Index >= GetCapacity()) detail::GrowStorage(FItems, static_cast<std::size_t>(Index + FDelta + 1));
        if (Index >= FCount) detail::ExtendCount(FItems, FCount, Index);
        FItems[static_cast<std::size_t>(Index)] = Item;
    }
    void SetOwnsObjects(bool B) noexcept { FOwnsObjects = B; }

    // Iteration over items 0 .. Count-1.
    T *const *begin() const noexcept { return FItems.data(); }
    T *const *end() const noexcept { return FItems.data() + FCount; }

private:
    int FCount = 0;
    int FDelta;
    int FInitialCapacity;
    bool FOwnsObjects;
    std::vector<T *> FItems; // size() is the capacity
};

// A growable array of 32-bit integers.
class TDynIntegerArray {
public:
    TDynIntegerArray(int InitialCapacity, int Delta);

    int GetCount() const noexcept { return FCount; }
    int GetInitialCapacity() const noexcept { return FInitialCapacity; }
    std::int32_t GetItem(int Index) const noexcept { return FItems[static_cast<std::size_t>(Index)]; }
    int GetCapacity() const noexcept { return static_cast<int>(FItems.size()); }
    // N in 0 .. capacity; the storage is not resized.
    void SetCount(int N) noexcept { FCount = N; }
    // Beyond the storage the capacity becomes Index + Delta + 1; at or beyond Count, Count := Index + 1
    // and the slots between the old Count and Index become 0.
    void SetItem(int Index, std::int32_t Value);
    void Add(std::int32_t Value);
    void AddUnique(std::int32_t Value);
    void Clear();
    void Delete(int Index);
    // "[1,2,3]"; "" when empty.
    std::string GetAsText() const;
    void Grow();
    bool Contains(std::int32_t Value) const noexcept { return IndexOf(Value) >= 0; }
    int IndexOf(std::int32_t Value) const noexcept;

    const std::int32_t *begin() const noexcept { return FItems.data(); }
    const std::int32_t *end() const noexcept { return FItems.data() + FCount; }

private:
    int FCount = 0;
    int FDelta;
    int FInitialCapacity;
    std::vector<std::int32_t> FItems; // size() is the capacity
};

// A growable array of strings, appended to and read by its owner (the string table). A stored string
// never moves and never changes: references returned by GetItem stay valid until the array is destroyed,
// whatever is added later.
class TDynStringArray {
public:
    // Flag is kept for the owner (the string table passes its case sensitivity); no operation reads it.
    TDynStringArray(int InitialCapacity, int Delta, bool Flag);
    ~TDynStringArray();
    TDynStringArray(const TDynStringArray &) = delete;
    TDynStringArray &operator=(const TDynStringArray &) = delete;

    // Stores S at Count (growing the capacity by Delta when full) and returns that index.
    int Add(std::string_view S);
    const std::string &GetItem(int Index) const noexcept {
        const auto i = static_cast<std::size_t>(Index);
        return FBlocks[i >> BlockShift].get()[i & (BlockLength - 1)];
    }
    int GetCount() const noexcept { return FCount; }
    int GetCapacity() const noexcept { return FCapacity; }
    int GetDelta() const noexcept { return FDelta; }
    int GetInitialCapacity() const noexcept { return FInitialCapacity; }
    bool GetFlag() const noexcept { return FFlag; }

private:
    // Strings live in fixed-length blocks that are never moved; blocks are allocated as items reach them.
    // A block is raw room: each string is made in its slot when it is added, so the part of a block that
    // no string has reached yet is never written (a table with few strings touches few pages).
    static constexpr int BlockShift = 10;
    static constexpr std::size_t BlockLength = std::size_t(1) << BlockShift;
    struct TFreeBlock {
        void operator()(std::string *block) const noexcept;
    };

    bool FFlag;
    int FDelta;
    int FInitialCapacity;
    int FCapacity;
    int FCount = 0;
    std::vector<std::unique_ptr<std::string, TFreeBlock>> FBlocks; // the first FCount slots hold strings
};

} // namespace tav

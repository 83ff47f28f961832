// The general growable list of pointers of the code-element model. It never owns its items and grows
// geometrically: small steps for short lists, proportional steps for long ones. Indexes are not tested:
// a valid index is the caller's obligation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace tav {

template <class T> class TVelList {
public:
    explicit TVelList(std::int64_t InitialCapacity = 0)
        : FInitialCapacity(InitialCapacity < 0 ? 0 : InitialCapacity),
          FItems(static_cast<std::size_t>(FInitialCapacity)) {}

    // Returns the index used.
    std::int64_t Add(T *Item) {
        if (FCount == GetCapacity()) Grow();
        FItems[static_cast<std::size_t>(FCount)] = Item;
        return FCount++;
    }
    // -1 when Item is already in the list; otherwise as Add.
    std::int64_t AddUnique(T *Item) { return IndexOf(Item) >= 0 ? -1 : Add(Item); }
    bool Any() const noexcept { return FCount > 0; }
    // Count := 0 and the storage is released; the next growth starts again from InitialCapacity.
    void Clear() noexcept {
        FCount = 0;
        std::vector<T *>().swap(FItems);
    }
    // Becomes a copy of Source's items (capacity = Source's count); a null Source changes nothing.
    void CopyFrom(const TVelList *Source) {
        if (!Source) return;
        FItems.assign(Source->begin(), Source->end());
        FCount = Source->FCount;
    }
    // Moves the items after Index down one place; the old last slot keeps its value.
    void Delete(std::int64_t Index) noexcept {
        auto first = FItems.begin() + Index;
        std::copy(first + 1, FItems.begin() + FCount, first);
        --FCount;
    }
    std::int64_t GetCapacity() const noexcept { return static_cast<std::int64_t>(FItems.size()); }
    std::int64_t GetCount() const noexcept { return FCount; }
    // The storage itself (the whole capacity); valid until the next operation that grows, clears or copies.
    std::span<T *> GetItems() noexcept { return FItems; }
    T *GetItem(std::int64_t Index) const noexcept { return FItems[static_cast<std::size_t>(Index)]; }
    // Enlarges the storage by one growth step (new slots null).
    void Grow() {
        FItems.resize(
            static_cast<std::size_t>(GrownLength(FItems.empty() ? FInitialCapacity : GetCapacity())));
    }
    std::int64_t IndexOf(const T *Item) const noexcept {
        for (std::int64_t i = 0; i < FCount; ++i)
            if (FItems[static_cast<std::size_t>(i)] == Item) return i;
        return -1;
    }
    // Moves the non-null items to the front in their order.
    void Pack() noexcept {
        std::int64_t n = 0;
        for (std::int64_t i = 0; i < FCount; ++i)
            if (T *p = FItems[static_cast<std::size_t>(i)]) FItems[static_cast<std::size_t>(n++)] = p;
        FCount = n;
    }
    // N in 0 .. capacity; the storage is not resized.
    void SetCount(std::int64_t N) noexcept { FCount = N; }
    // Index below the capacity; neither Count nor the storage changes.
    void SetItem(std::int64_t Index, T *Item) noexcept { FItems[static_cast<std::size_t>(Index)] = Item; }

    // Iteration over items 0 .. Count-1.
    T *const *begin() const noexcept { return FItems.data(); }
    T *const *end() const noexcept { return FItems.data() + FCount; }

    // The storage length after one growth step from length L.
    static constexpr std::int64_t GrownLength(std::int64_t L) noexcept {
        if (L < 8) return L + 4;
        if (L <= 128) return L + 16;
        if (L < 8388608) return L + L / 4;
        if (L < 134217728) return L + L / 8;
        return L + 16777216;
    }

private:
    std::int64_t FCount = 0;
    std::int64_t FInitialCapacity;
    std::vector<T *> FItems; // size() is the capacity
};

} // namespace tav

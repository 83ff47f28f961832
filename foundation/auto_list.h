// A checked list of pointers that callers pass around by value: code elements, modules, blocks. It never
// owns what it points to; deleting, clearing or destroying the list frees no object.
//
// A short-lived object that must be freed on every exit path, normal or by exception, is held in a
// std::unique_ptr.
#pragma once

#include "foundation/exceptions.h"
#include "foundation/list_errors.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tav {

template <typename T = void> class TAutoList {
public:
    using value_type = T *;
    using const_iterator = typename std::vector<T *>::const_iterator;
    // Negative, zero or positive.
    using TListSortCompare = std::function<int(T *item1, T *item2)>;

    // Appends; returns the new item's index.
    int Add(T *item) {
        FItems.push_back(item);
        return GetCount() - 1;
    }
    bool Any() const noexcept { return !FItems.empty(); }
    // Removes all items and releases the storage.
    void Clear() noexcept { std::vector<T *>().swap(FItems); }
    void Delete(int index) {
        CheckIndex(index, GetCount() - 1);
        FItems.erase(FItems.begin() + index);
    }
    T *Get(int index) const {
        CheckIndex(index, GetCount() - 1);
        return FItems[static_cast<std::size_t>(index)];
    }
    T *operator[](int index) const { return Get(index); }
    int GetCapacity() const noexcept { return static_cast<int>(FItems.capacity()); }
    int GetCount() const noexcept { return static_cast<int>(FItems.size()); }
    int Count() const noexcept { return GetCount(); }
    // First index holding `item`, -1 when none.
    int IndexOf(const T *item) const noexcept {
        const auto it = std::find(FItems.begin(), FItems.end(), item);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    // At 0 .. Count; later items move up.
    void Insert(int index, T *item) {
        CheckIndex(index, GetCount());
        FItems.insert(FItems.begin() + index, item);
    }
    void Put(int index, T *item) {
        CheckIndex(index, GetCount() - 1);
        FItems[static_cast<std::size_t>(index)] = item;
    }
    // Removes the first occurrence; returns the index it had, -1 when absent.
    int Remove(const T *item) {
        const int index = IndexOf(item);
        if (index >= 0) FItems.erase(FItems.begin() + index);
        return index;
    }
    // Removes the null items, keeping the order of the others.
    void Pack() { FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end()); }
    // Never below Count.
    void SetCapacity(int capacity) {
        const std::size_t wanted = static_cast<std::size_t>(std::max(capacity, GetCount()));
        if (wanted > FItems.capacity()) {
            FItems.reserve(wanted);
        } else if (wanted < FItems.capacity()) {
            std::vector<T *> items;
            items.reserve(wanted);
            items.assign(FItems.begin(), FItems.end());
            FItems.swap(items);
        }
    }
    // Shortens the list, or lengthens it with null items.
    void SetCount(int count) {
        if (count < 0) throw EListError("List count out of bounds (" + std::to_string(count) + ")");
        FItems.resize(static_cast<std::size_t>(count), nullptr);
    }
    // Equal items keep their order.
    void Sort(const TListSortCompare &compare) {
        std::stable_sort(FItems.begin(), FItems.end(), [&](T *a, T *b) { return compare(a, b) < 0; });
    }

    const_iterator begin() const noexcept { return FItems.begin(); }
    const_iterator end() const noexcept { return FItems.end(); }

private:
    void CheckIndex(int index, int highest) const {
        if (index < 0 || index > highest) throw EListError(ListIndexErrorText(index, GetCount()));
    }

    std::vector<T *> FItems;
};

} // namespace tav

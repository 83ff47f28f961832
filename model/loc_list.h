// A list of source locations with a growth step, used wherever the model collects places.
#pragma once

#include <memory>

#include "model/locations.h"

namespace tav {

class TLocList {
public:
    TLocList(int initialCapacity, int growthStep);

    bool Any() const noexcept { return FCount > 0; }
    int GetCount() const noexcept { return FCount; }
    int GetCapacity() const noexcept { return static_cast<int>(FItems.size()); }
    TLoc GetItem(int index) const;
    TLoc GetLoc(int index) const { return GetItem(index); }
    void SetItem(int index, TLoc loc);
    void Add(TLoc loc);
    // Empties the list and makes the array again with the initial capacity.
    void Clear();
    // Later entries move down; the slot that fell free holds none.
    void Delete(int index);
    void DeleteLast();
    void Exchange(int i, int j);
    bool Contains(TLoc loc) const noexcept;
    int IndexOf(TLoc loc) const noexcept;
    // Removes every entry whose module index is -1, keeping the order of the others.
    void Pack();
    // Cuts the array to the entries, then sorts them by module short name and line (not stable).
    void Sort();

    const TLoc *begin() const noexcept { return FItems.data(); }
    const TLoc *end() const noexcept { return FItems.data() + FCount; }

private:
    int FCount = 0;
    int FGrowthStep;
    int FInitialCapacity;
    TLocArray FItems; // its length is the capacity; slots past the count hold none
};

// The shared form, for lists that several holders keep.
using ILocList = std::shared_ptr<TLocList>;

inline ILocList NewLocList(int initialCapacity, int growthStep) {
    return std::make_shared<TLocList>(initialCapacity, growthStep);
}

} // namespace tav

#include "model/loc_list.h"

#include <algorithm>
#include <cassert>

namespace tav {

TLocList::TLocList(int initialCapacity, int growthStep)
    : FGrowthStep(std::max(growthStep, 1)), FInitialCapacity(std::max(initialCapacity, 0)),
      FItems(static_cast<std::size_t>(FInitialCapacity), LocNone) {}

TLoc TLocList::GetItem(int index) const {
    assert(index >= 0 && index < FCount);
    return FItems[static_cast<std::size_t>(index)];
}

void TLocList::SetItem(int index, TLoc loc) {
    assert(index >= 0 && index < FCount);
    FItems[static_cast<std::size_t>(index)] = loc;
}

// Grows by the growth step, or by half the capacity when that is more, so long lists stay linear.
void TLocList::Add(TLoc loc) {
    if (FCount == GetCapacity())
        FItems.resize(FItems.size() + std::max<std::size_t>(FGrowthStep, FItems.size() / 2), LocNone);
    FItems[static_cast<std::size_t>(FCount++)] = loc;
}

void TLocList::Clear() {
    FCount = 0;
    TLocArray(static_cast<std::size_t>(FInitialCapacity), LocNone).swap(FItems);
}

void TLocList::Delete(int index) {
    assert(index >= 0 && index < FCount);
    std::copy(FItems.begin() + index + 1, FItems.begin() + FCount, FItems.begin() + index);
    FItems[static_cast<std::size_t>(--FCount)] = LocNone;
}

void TLocList::DeleteLast() {
    if (FCount > 0) FItems[static_cast<std::size_t>(--FCount)] = LocNone;
}

void TLocList::Exchange(int i, int j) {
    assert(i >= 0 && i < FCount && j >= 0 && j < FCount);
    std::swap(FItems[static_cast<std::size_t>(i)], FItems[static_cast<std::size_t>(j)]);
}

bool TLocList::Contains(TLoc loc) const noexcept {
    for (int i = FCount - 1; i >= 0; --i)
        if (FItems[static_cast<std::size_t>(i)] == loc) return true;
    return false;
}

int TLocList::IndexOf(TLoc loc) const noexcept {
    for (int i = 0; i < FCount; ++i)
        if (FItems[static_cast<std::size_t>(i)] == loc) return i;
    return -1;
}

void TLocList::Pack() {
    auto last =
        std::remove_if(FItems.begin(), FItems.begin() + FCount, [](TLoc l) { return l.ModIndex == -1; });
    const int kept = static_cast<int>(last - FItems.begin());
    std::fill(last, FItems.begin() + FCount, LocNone);
    FCount = kept;
}

void TLocList::Sort() {
    FItems.resize(static_cast<std::size_t>(FCount));
    FItems.shrink_to_fit();
    std::sort(FItems.begin(), FItems.end(), [](TLoc a, TLoc b) { return CompareLocs(a, b) < 0; });
}

} // namespace tav

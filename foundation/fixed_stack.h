// Stacks of pointers. TFixedPointerStack keeps its 256 slots inside the object, so pushing and popping
// never allocate; it never owns its items. Its bounds are checked: a push onto a full stack, an operation
// on the top of an empty one, or an index or level outside the slots raises EOverflowError and leaves the
// stack unchanged.
#pragma once

#include "foundation/exceptions.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tav {

template <class T> class TFixedPointerStack {
public:
    static constexpr int Capacity = 256;

    bool Any() const noexcept { return FCount > 0; }
    void Clear() noexcept { SetLevelUnchecked(0); }
    // Searched from the top down.
    bool Contains(const T *Item) const noexcept { return IndexOf(Item) >= 0; }
    int GetCount() const noexcept { return FCount; }
    // The highest index holding Item, -1 when absent.
    int IndexOf(const T *Item) const noexcept {
        for (int i = FCount - 1; i >= 0; --i)
            if (FItems[static_cast<std::size_t>(i)] == Item) return i;
        return -1;
    }
    // Index 0 is the bottom.
    T *GetItem(int Index) const { return FItems[Slot(Index)]; }
    // Null when empty.
    T *GetBottom() const noexcept { return FItems[0]; }
    T *GetTop() const { return FItems[TopSlot()]; }
    // The top item, null when empty.
    T *Peek() const noexcept { return FCount > 0 ? FItems[static_cast<std::size_t>(FCount - 1)] : nullptr; }
    // Count unchanged.
    void SetItem(int Index, T *Item) { FItems[Slot(Index)] = Item; }
    // Returns the index of the top.
    int ReplaceTop(T *Item) {
        const std::size_t top = TopSlot();
        FItems[top] = Item;
        return static_cast<int>(top);
    }
    T *Pop() {
        const std::size_t top = TopSlot();
        T *item = FItems[top];
        FItems[top] = nullptr;
        --FCount;
        return item;
    }
    // Returns the index the top had.
    int Drop() {
        const std::size_t top = TopSlot();
        FItems[top] = nullptr;
        --FCount;
        return static_cast<int>(top);
    }
    // Pops everything above the topmost occurrence of Item, then Item itself; empties the stack when Item
    // is not on it.
    void PopUntil(const T *Item) noexcept {
        const int i = IndexOf(Item);
        SetLevelUnchecked(i < 0 ? 0 : i);
    }
    // Cuts the stack back to Level items (0 .. 256).
    void SetLevel(int Level) {
        if (Level < 0 || Level > Capacity) throw EOverflowError(OutOfRangeText("level", Level));
        SetLevelUnchecked(Level);
    }
    // Moves every item up one slot and puts Item at the bottom.
    void PushBottom(T *Item) {
        CheckRoom();
        std::copy_backward(FItems.begin(), FItems.begin() + FCount, FItems.begin() + FCount + 1);
        FItems[0] = Item;
        ++FCount;
    }
    // Returns the index used.
    int Push(T *Item) {
        CheckRoom();
        FItems[static_cast<std::size_t>(FCount)] = Item;
        return FCount++;
    }
    // Removes the topmost occurrence of Item (the items above move down one slot) and returns the index it
    // had, -1 when absent. The slot that was the top keeps its old value.
    int Remove(const T *Item) noexcept {
        const int i = IndexOf(Item);
        if (i < 0) return -1;
        std::copy(FItems.begin() + i + 1, FItems.begin() + FCount, FItems.begin() + i);
        --FCount;
        return i;
    }

private:
    static std::string OutOfRangeText(const char *what, int value) {
        return std::string("Fixed stack ") + what + " out of range (" + std::to_string(value) + ")";
    }
    void CheckRoom() const {
        if (FCount >= Capacity)
            throw EOverflowError("Fixed stack overflow: more than " + std::to_string(Capacity) + " items");
    }
    std::size_t TopSlot() const {
        if (FCount <= 0) throw EOverflowError("Fixed stack is empty");
        return static_cast<std::size_t>(FCount - 1);
    }
    static std::size_t Slot(int Index) {
        if (Index < 0 || Index >= Capacity) throw EOverflowError(OutOfRangeText("index", Index));
        return static_cast<std::size_t>(Index);
    }
    void SetLevelUnchecked(int Level) noexcept {
        if (Level < FCount) std::fill(FItems.begin() + Level, FItems.begin() + FCount, nullptr);
        FCount = Level;
    }

    std::array<T *, Capacity> FItems{};
    int FCount = 0;
};

// A plain list used as a stack: push = append, top = the last item.
template <class T> using TPointerStack = std::vector<T *>;

} // namespace tav

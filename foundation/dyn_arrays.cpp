#include "foundation/dyn_arrays.h"

#include <algorithm>
#include <new>

namespace tav {

// ---- TDynIntegerArray

TDynIntegerArray::TDynIntegerArray(int InitialCapacity, int Delta)
    : FDelta(Delta < 1 ? 1 : Delta), FInitialCapacity(InitialCapacity < 0 ? 0 : InitialCapacity),
      FItems(static_cast<std::size_t>(FInitialCapacity)) {}

void TDynIntegerArray::SetItem(int Index, std::int32_t Value) {
    if (Index >= GetCapacity()) detail::GrowStorage(FItems, static_cast<std::size_t>(Index + FDelta + 1));
    if (Index >= FCount) detail::ExtendCount(FItems, FCount, Index);
    FItems[static_cast<std::size_t>(Index)] = Value;
}

void TDynIntegerArray::Add(std::int32_t Value) {
    if (FCount == GetCapacity()) Grow();
    FItems[static_cast<std::size_t>(FCount++)] = Value;
}

void TDynIntegerArray::AddUnique(std::int32_t Value) {
    if (IndexOf(Value) < 0) Add(Value);
}

void TDynIntegerArray::Clear() {
    FCount = 0;
    std::vector<std::int32_t>(static_cast<std::size_t>(FInitialCapacity)).swap(FItems);
}

void TDynIntegerArray::Delete(int Index) {
    auto first = FItems.begin() + Index;
    std::copy(first + 1, FItems.begin() + FCount, first);
    --FCount;
}

std::string TDynIntegerArray::GetAsText() const {
    if (FCount == 0) return {};
    std::string text = "[";
    for (int i = 0; i < FCount; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(FItems[static_cast<std::size_t>(i)]);
    }
    text += ']';
    return text;
}

void TDynIntegerArray::Grow() {
    detail::GrowStorage(FItems, FItems.size() + static_cast<std::size_t>(FDelta));
}

int TDynIntegerArray::IndexOf(std::int32_t Value) const noexcept {
    for (int i = 0; i < FCount; ++i)
        if (FItems[static_cast<std::size_t>(i)] == Value) return i;
    return -1;
}

// ---- TDynStringArray

TDynStringArray::TDynStringArray(int InitialCapacity, int Delta, bool Flag)
    : FFlag(Flag), FDelta(Delta < 1 ? 1 : Delta), FInitialCapacity(InitialCapacity < 0 ? 0 : InitialCapacity),
      FCapacity(FInitialCapacity) {}

TDynStringArray::~TDynStringArray() {
    for (int i = 0; i < FCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        std::destroy_at(FBlocks[at >> BlockShift].get() + (at & (BlockLength - 1)));
    }
}

void TDynStringArray::TFreeBlock::operator()(std::string *block) const noexcept {
    ::operator delete(static_cast<void *>(block));
}

int TDynStringArray::Add(std::string_view S) {
    if (FCount == FCapacity) FCapacity += FDelta;
    const auto i = static_cast<std::size_t>(FCount);
    if ((i >> BlockShift) == FBlocks.size()) {
        std::unique_ptr<std::string, TFreeBlock> block(
            static_cast<std::string *>(::operator new(BlockLength * sizeof(std::string))));
        FBlocks.push_back(std::move(block));
    }
    // The count grows only once the string is made, so a failed copy leaves no slot to destroy.
    ::new (static_cast<void *>(FBlocks[i >> BlockShift].get() + (i & (BlockLength - 1)))) std::string(S);
    return FCount++;
}

} // namespace tav

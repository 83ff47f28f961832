#include "foundation/string_loc_array.h"

#include "foundation/text.h"
#include "model/source_locator.h"

namespace tav {

TStringLocArray::TStringLocArray(bool sorted) {
    FList.SetCapacity(8);
    if (sorted) {
        FList.SetDuplicates(dupAccept);
        FList.SetSorted(true);
    }
}

TStringLocArray::~TStringLocArray() {
    Clear();
}

int TStringLocArray::Add(std::string_view s, TLoc loc) {
    auto block = std::make_unique<TLoc>(loc);
    const int index = FList.AddObject(s, block.get());
    block.release(); // the array owns it now
    return index;
}

int TStringLocArray::AddPos(std::string_view s, int pos) {
    return Add(s, TLoc{0, pos});
}

void TStringLocArray::Clear() {
    for (int i = FList.GetCount() - 1; i >= 0; --i)
        delete LocBlock(FList.GetObject(i));
    FList.Clear();
}

void TStringLocArray::Delete(int index) {
    TLoc *block = LocBlock(FList.GetObject(index)); // checks the index
    FList.Delete(index);
    delete block;
}

std::string TStringLocArray::GetByPos(int pos) const {
    for (int i = 0; i < FList.GetCount(); ++i)
        if (LocBlock(FList.GetObject(i))->Line == pos) return FList.Get(i);
    return {};
}

TLoc TStringLocArray::GetLoc(int index) const {
    return *LocBlock(FList.GetObject(index));
}

int TStringLocArray::IndexOf(std::string_view s, TLoc loc) const {
    // The row and text first: the source name is built anew for every look-up, which made a list of
    // thousands of entries (a directive repeated on every line) take minutes.
    const int row = LocRow(loc);
    std::string shortName;
    bool haveShortName = false;
    for (int i = 0; i < FList.GetCount(); ++i) {
        const TLoc at = *LocBlock(FList.GetObject(i));
        if (LocRow(at) != row || !SameTextAscii(FList.Get(i), s)) continue;
        if (!haveShortName) {
            shortName = LocShortSourceName(loc);
            haveShortName = true;
        }
        if (SameTextAscii(LocShortSourceName(at), shortName)) return i;
    }
    return -1;
}

void TStringLocArray::SetLoc(int index, TLoc loc) {
    *LocBlock(FList.GetObject(index)) = loc;
}

} // namespace tav

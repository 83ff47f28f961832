// A list of texts, each tied to the source location where it was found. Built on the string list: the
// object value of each item points to the item's location, which the array owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/string_list.h"
#include "model/locations.h"

namespace tav {

class TStringLocArray {
public:
    // A sorted array keeps its texts in case-insensitive order and accepts equal texts.
    explicit TStringLocArray(bool sorted = false);
    ~TStringLocArray();
    TStringLocArray(const TStringLocArray &) = delete;
    TStringLocArray &operator=(const TStringLocArray &) = delete;

    // Adds the text with a copy of the location; returns its index (its sorted position when sorted).
    int Add(std::string_view s, TLoc loc);
    // As Add with the location (0, pos).
    int AddPos(std::string_view s, int pos);
    void Clear();
    void Delete(int index);
    const std::string &Get(int index) const { return FList.Get(index); }
    // The text of the first item whose location's line is `pos`; empty when none.
    std::string GetByPos(int pos) const;
    int GetCount() const noexcept { return FList.GetCount(); }
    TLoc GetLoc(int index) const;
    // The inner list; its object values are the location blocks and must not be changed.
    const TStringList &GetStringList() const noexcept { return FList; }
    // The first item whose text equals `s` without regard to case and whose location has the same short
    // source name (without regard to case) and the same row as `loc`; -1 when none.
    int IndexOf(std::string_view s, TLoc loc) const;
    // Replaces the text (not on a sorted array).
    void Put(int index, std::string s) { FList.Put(index, std::move(s)); }
    void SetLoc(int index, TLoc loc);

private:
    static TLoc *LocBlock(TListObject object) noexcept { return static_cast<TLoc *>(object); }

    TStringList FList;
};

// The shared form, for arrays that several holders keep.
using IStringLocArray = std::shared_ptr<TStringLocArray>;

inline IStringLocArray NewStringLocArray(bool sorted) {
    return std::make_shared<TStringLocArray>(sorted);
}

} // namespace tav

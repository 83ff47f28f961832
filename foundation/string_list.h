// The string list that every subsystem fills and passes around: search folders, unit names, defines, file
// lists, report lines. A value type: copy it to share the contents, move it to hand it on.
//
// Each item is a UTF-8 text plus an object value: a pointer-sized value (`void *`) that the list never
// frees. Callers store object pointers or small integers in it (see IntToListObject).
//
// Texts compare with CompareTextLocale: case-insensitive, in a fixed root collation. A sorted list keeps its
// items in that order and finds by bisection; `Duplicates` decides what adding an equal text does.
#pragma once

#include "foundation/exceptions.h"
#include "foundation/text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

using TListObject = void *;

inline TListObject IntToListObject(std::intptr_t value) noexcept {
    return reinterpret_cast<TListObject>(value);
}
inline std::intptr_t ListObjectToInt(TListObject object) noexcept {
    return reinterpret_cast<std::intptr_t>(object);
}

enum TDuplicates : std::uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

// A file could be read but its bytes are not valid in the encoding its byte-order mark announces.
class EEncodingError : public EFileError {
public:
    using EFileError::EFileError;
};

struct TStringItem {
    std::string Text;
    TListObject Object = nullptr;
};

// Reads the whole file and decodes it as TStringList::LoadFromFile does (same encodings, same errors);
// `encoding` is the one the list would record.
void LoadTextFromFile(const std::filesystem::path &fileName, std::string &text, TTextEncoding &encoding);

// The lines of `text` as TStringList::SetText splits it (CR LF, a lone CR or a lone LF ends a line),
// as views into `text`.
void SplitTextLines(std::string_view text, std::vector<std::string_view> &lines);

class TStringList {
public:
    // Compares the items at two indexes of the list; negative, zero or positive.
    using TStringListSortCompare = std::function<int(const TStringList &list, int index1, int index2)>;
    using const_iterator = std::vector<TStringItem>::const_iterator;

    TStringList() = default;
    // Sets `Duplicates`, then `Sorted`.
    TStringList(TDuplicates duplicates, bool sorted);

    // Adds under the sorting and duplicates rules; returns the new item's index, or under dupIgnore the
    // index of the equal item already there. dupError raises EStringListError.
    int Add(std::string_view s) { return AddObject(s, nullptr); }
    int Add(std::string &&s) { return AddObject(std::move(s), nullptr); }
    int Add(const char *s) { return AddObject(std::string_view(s), nullptr); }
    int AddObject(std::string_view s, TListObject object);
    int AddObject(std::string &&s, TListObject object);
    int AddObject(const char *s, TListObject object) { return AddObject(std::string_view(s), object); }
    // -1 and nothing added when `condition` is false.
    int AddIf(std::string_view s, bool condition) { return condition ? Add(s) : -1; }
    // Adds every item of `strings` with its object value, one by one as AddObject does.
    void AddStrings(const TStringList &strings);

    bool Any() const noexcept { return !FItems.empty(); }
    int GetCount() const noexcept { return static_cast<int>(FItems.size()); }
    int Count() const noexcept { return GetCount(); }

    // Clears, takes the source's settings (sorted, duplicates, encodings, write-BOM), then adds its items
    // one by one as AddObject does.
    void Assign(const TStringList &source);
    // Removes all items and releases their storage.
    void Clear() noexcept;
    void Delete(int index);

    // Same count and the same texts position by position, case counts; object values are not compared.
    bool Equals(const TStringList &strings) const noexcept;

    const std::string &Get(int index) const;
    const std::string &operator[](int index) const { return Get(index); }
    TListObject GetObject(int index) const;
    void Put(int index, std::string s);
    void PutObject(int index, TListObject object);
    // Inserts at index 0 .. Count; not on a sorted list.
    void Insert(int index, std::string s);

    // Index of an item equal to `s` (case-insensitive), -1 when none. A sorted list gives the first equal.
    int IndexOf(std::string_view s) const;
    int IndexOfObject(TListObject object) const noexcept;

    int GetCapacity() const noexcept { return static_cast<int>(FItems.capacity()); }
    // Never below Count.
    void SetCapacity(int capacity);

    TDuplicates GetDuplicates() const noexcept { return FDuplicates; }
    // Existing items stay as they are.
    void SetDuplicates(TDuplicates duplicates) noexcept { FDuplicates = duplicates; }
    bool GetSorted() const noexcept { return FSorted; }
    // Switching on sorts at once; switching off keeps the order.
    void SetSorted(bool sorted);
    // Both do nothing on a sorted list or one of fewer than two items.
    void Sort();
    void CustomSort(const TStringListSortCompare &compare);

    // Every item followed by CR LF.
    std::string GetText() const;
    // Replaces the items by the lines of `text`; lines end at CR LF, a lone CR or a lone LF.
    void SetText(std::string_view text);

    // The encoding recorded by the last load (or taken by Assign); None before.
    TTextEncoding GetEncoding() const noexcept { return FEncoding; }
    bool GetWriteBOM() const noexcept { return FWriteBOM; }
    void SetWriteBOM(bool writeBom) noexcept { FWriteBOM = writeBom; }

    // Reads the rest of the stream or the whole file; the byte-order mark decides the encoding, without
    // one the text is read as ANSI (Windows-1252) unless it is valid UTF-8. Raises EFileError when the
    // file cannot be read, EEncodingError when the bytes after a mark are invalid.
    void LoadFromFile(const std::filesystem::path &fileName);
    void LoadFromStream(std::istream &stream);
    // Writes the text form in the recorded encoding (ANSI when none), with its byte-order mark when
    // the write-BOM option is on. Text that ANSI cannot hold is written as UTF-8 with a mark instead,
    // so nothing is lost. A file is replaced only once its new content is written in full; raises
    // EFileError when it cannot be written.
    void SaveToFile(const std::filesystem::path &fileName) const;
    void SaveToStream(std::ostream &stream) const;
    void SaveToStream(std::ostream &stream, TTextEncoding encoding) const;

    const_iterator begin() const noexcept { return FItems.begin(); }
    const_iterator end() const noexcept { return FItems.end(); }

private:
    template <typename S> int AddItem(S &&s, TListObject object);
    // Adds all, with the result of adding them one by one.
    void AddItems(std::vector<TStringItem> &&items);
    void MergeSorted(std::vector<TStringItem> &&added);
    // First index whose text is not less than `s`; `found` tells whether that item equals `s`.
    int FindPosition(std::string_view s, bool &found) const;
    void CheckIndex(int index) const;
    void CheckNotSorted() const;
    std::string EncodedText(TTextEncoding encoding) const;

    std::vector<TStringItem> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FWriteBOM = true;
    TTextEncoding FEncoding = TTextEncoding::None;
};

} // namespace tav

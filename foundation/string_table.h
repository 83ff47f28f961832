// String interning: every distinct text gets a small dense id (0, 1, 2, ... in order of first addition;
// id 0 is the empty string). The case-insensitive table (identifiers) gives all ASCII case variants of a
// text one id and keeps the spelling it was first added with; the case-sensitive one (literals) tells
// them apart.
#pragma once

#include "foundation/dyn_arrays.h"
#include "foundation/string_dictionary.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace tav {

class TStringTable {
public:
    // The bucket count of a new table's dictionary.
    static constexpr int InitialBuckets = 6151;

    explicit TStringTable(bool CaseSensitive);
    TStringTable(const TStringTable &) = delete;
    TStringTable &operator=(const TStringTable &) = delete;

    // The id of S, appending S when absent. A hit allocates nothing.
    int Add(std::string_view S);
    // Appends S without looking for it first and returns the new id. A text that is already present gets
    // a second id, but lookups keep returning its first id.
    int AddNew(std::string_view S);
    // Add(AsciiLowerCase(S)), with the same ids. Recent spellings of up to RecentTextMax bytes are
    // remembered with their ids, so that a repeated one costs neither the lower-cased copy nor a probe
    // of the dictionary (the id of a text never changes once given).
    int AddLowerCase(std::string_view S);
    // The id of S, -1 when absent; adds nothing.
    int IndexOf(std::string_view S) const noexcept;
    // The text of Id (below GetCount(); EListError otherwise). The reference stays valid, and the text
    // unchanged, for the table's lifetime whatever is added later.
    const std::string &GetString(int Id) const;
    // The number of ids.
    int GetCount() const noexcept { return FStrings.GetCount(); }
    bool GetCaseSensitive() const noexcept { return FCaseSensitive; }

    // The operations above take no lock: they are for a table used by one thread. A table reached from
    // several threads is used through these two only, which hold the exclusive (Add) or shared
    // (GetString) side of the table's lock for the duration of the call and call nothing outside the
    // table meanwhile, so they can neither nest nor deadlock. The returned reference is safe to use after
    // the call (see GetString).
    int AddLocked(std::string_view S);
    const std::string &GetStringLocked(int Id) const;

private:
    bool Lookup(std::string_view S, int &Id) const noexcept;
    // Stores S under a new id and maps it to that id.
    int Append(std::string_view S);

    // A spelling and its id in the direct-mapped cache of AddLowerCase: the text in the low lanes of
    // Words, zero above. A slot never filled holds the empty text, whose id is 0.
    struct TRecentText {
        std::uint64_t Words[3];
        std::uint32_t Length;
        std::int32_t Id;
    };
    static constexpr std::size_t RecentTextMax = sizeof(TRecentText::Words);
    static constexpr int RecentTextBits = 12;

    bool FCaseSensitive;
    std::unique_ptr<TRecentText[]> FRecentTexts; // made by the first AddLowerCase
    std::string FLowerText;                      // AddLowerCase's copy, kept for its capacity
    TVelDictionaryString FDictionary; // text -> id
    TDynStringArray FStrings;         // id -> text
    mutable std::shared_mutex FLock;
};

} // namespace tav

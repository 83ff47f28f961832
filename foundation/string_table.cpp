#include "foundation/string_table.h"

#include "foundation/ascii_words.h"
#include "foundation/exceptions.h"
#include "foundation/text.h"

#include <mutex>

namespace tav {

namespace {
// The id array allocates its blocks as ids reach them; the dictionary starts small (its bucket array is
// made and cleared with every build's context) and grows along the bucket ladder.
constexpr int StringsInitialCapacity = 65536;
constexpr int StringsDelta = 4096;
} // namespace

TStringTable::TStringTable(bool CaseSensitive)
    : FCaseSensitive(CaseSensitive), FDictionary(CaseSensitive, InitialBuckets),
      FStrings(StringsInitialCapacity, StringsDelta, CaseSensitive) {
    AddNew("");
}

bool TStringTable::Lookup(std::string_view S, int &Id) const noexcept {
    TVelDictionaryString::TValue value;
    const bool found = FCaseSensitive ? FDictionary.FindCaseSensitive(S, value) : FDictionary.Find(S, value);
    if (found) Id = static_cast<int>(value);
    return found;
}

int TStringTable::Append(std::string_view S) {
    const int id = FStrings.Add(S);
    if (FCaseSensitive)
        FDictionary.AddCaseSensitive(S, id);
    else
        FDictionary.Add(S, id);
    return id;
}

int TStringTable::Add(std::string_view S) {
    // One probe of the dictionary: a miss maps S to the id it is about to get.
    TVelDictionaryString::TValue id = FStrings.GetCount();
    try {
        if (FCaseSensitive ? FDictionary.FindOrAddCaseSensitive(S, id) : FDictionary.FindOrAdd(S, id))
            return static_cast<int>(id);
        FStrings.Add(S);
    } catch (...) {
        // Only a miss allocates: take back the entry of S, if it got one, so that no id lacks its text.
        FDictionary.Delete(S);
        throw;
    }
    return static_cast<int>(id);
}

int TStringTable::AddLowerCase(std::string_view S) {
    const std::size_t n = S.size();
    if (n > RecentTextMax) {
        AsciiLowerInto(S, FLowerText);
        return Add(FLowerText);
    }
    // The text a word at a time, zero beyond its end; a last part is loaded from the end of the text and
    // shifted down, so that nothing past the text is read.
    const char *p = S.data();
    std::uint64_t w0, w1 = 0, w2 = 0;
    if (n < 8) {
        w0 = LoadShortWord(p, n);
    } else {
        w0 = LoadWord(p);
        if (n > 16) {
            w1 = LoadWord(p + 8);
            w2 = LoadWord(p + n - 8) >> (8 * (24 - n));
        } else if (n > 8) {
            w1 = LoadWord(p + n - 8) >> (8 * (16 - n));
        }
    }
    const std::uint64_t mixed =
        (w0 + w1 * 0x9E3779B97F4A7C15ull + w2 * 0xC2B2AE3D27D4EB4Full + n) * 0xFF51AFD7ED558CCDull;
    if (!FRecentTexts) FRecentTexts = std::make_unique<TRecentText[]>(std::size_t(1) << RecentTextBits);
    TRecentText &slot = FRecentTexts[mixed >> (64 - RecentTextBits)];
    if (slot.Length == n && ((slot.Words[0] ^ w0) | (slot.Words[1] ^ w1) | (slot.Words[2] ^ w2)) == 0)
        return slot.Id;
    AsciiLowerInto(S, FLowerText);
    const int id = Add(FLowerText);
    slot = {{w0, w1, w2}, static_cast<std::uint32_t>(n), id};
    return id;
}

int TStringTable::AddNew(std::string_view S) {
    // Only the first id of a text is mapped, so that lookups return it whatever the order of the
    // entries in the dictionary's chains.
    int first;
    return Lookup(S, first) ? FStrings.Add(S) : Append(S);
}

int TStringTable::IndexOf(std::string_view S) const noexcept {
    int id;
    return Lookup(S, id) ? id : -1;
}

const std::string &TStringTable::GetString(int Id) const {
    if (Id < 0 || Id >= FStrings.GetCount())
        throw EListError("String id out of range (" + std::to_string(Id) + ")");
    return FStrings.GetItem(Id);
}

int TStringTable::AddLocked(std::string_view S) {
    std::unique_lock lock(FLock);
    return Add(S);
}

const std::string &TStringTable::GetStringLocked(int Id) const {
    std::shared_lock lock(FLock);
    return GetString(Id);
}

} // namespace tav

#include "model/members.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/string_table.h"
#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "model/element_classes.h"
#include "model/element_names.h"
#include "model/generic_one_alt_ids.h"

namespace tav {

namespace {
// Lists up to this length are scanned; longer ones get an index on their first lookup.
constexpr std::size_t IndexThreshold = 12;

// The answers of GenericOneAltId by name id for one identifier table. A found id stays right (ids are
// never taken back); a miss stays right until the table gains another text ending in "<1>", the only
// addition that can turn it into a hit, so a miss carries the count of such texts it was worked out at.
struct TGenericOneAlts {
    static constexpr std::int32_t Unknown = -2;
    struct TEntry {
        std::int32_t AltId = Unknown;
        std::uint32_t Generation = 0;
    };
    const TStringTable *Table = nullptr;
    std::vector<TEntry> Entries;
    int Scanned = 0; // the table's ids checked for the suffix so far
    std::uint32_t Generation = 0;

    void Reset(const TStringTable *table) noexcept {
        Table = table;
        Entries.clear();
        Scanned = 0;
        Generation = 0;
    }
};

// Shared like the build context it serves; never freed, so that a context freed at exit still finds it.
TGenericOneAlts &GenericOneAlts() {
    static auto *const cache = new TGenericOneAlts;
    return *cache;
}

// The record behind NoteMemberName: a byte per id, and whether a negative id was ever noted. Never freed,
// like the cache above.
struct TMemberNames {
    std::vector<std::uint8_t> Noted;
    bool AnyNegative = false;
};

TMemberNames &MemberNames() {
    static auto *const names = new TMemberNames;
    return *names;
}

} // namespace

void NoteMemberName(std::int32_t nameId) {
    TMemberNames &names = MemberNames();
    if (nameId < 0) {
        names.AnyNegative = true;
        return;
    }
    const auto index = static_cast<std::size_t>(nameId);
    if (index >= names.Noted.size()) names.Noted.resize(std::max(index + 1, names.Noted.size() * 2), 0);
    names.Noted[index] = 1;
}

bool MayBeMemberName(std::int32_t nameId) noexcept {
    const TMemberNames &names = MemberNames();
    if (nameId == 0) return true;
    if (nameId < 0) return names.AnyNegative;
    const auto index = static_cast<std::size_t>(nameId);
    return index < names.Noted.size() && names.Noted[index] != 0;
}

void ForgetMemberNames() noexcept {
    TMemberNames &names = MemberNames();
    names.Noted.clear();
    names.AnyNegative = false;
}

void ForgetGenericOneAltIds() noexcept {
    GenericOneAlts().Reset(nullptr);
}

std::int32_t GenericOneAltId(std::int32_t nameId) {
    if (!AnalysisGlobals || nameId < 0 || nameId >= AnalysisGlobals->Identifiers->GetCount()) return -1;
    const TStringTable &table = *AnalysisGlobals->Identifiers;
    TGenericOneAlts &cache = GenericOneAlts();
    if (cache.Table != &table) cache.Reset(&table);
    const int count = table.GetCount();
    for (; cache.Scanned < count; ++cache.Scanned) {
        const std::string &text = table.GetString(cache.Scanned);
        if (text.size() >= 3 && std::string_view(text).substr(text.size() - 3) == "<1>") ++cache.Generation;
    }
    const auto index = static_cast<std::size_t>(nameId);
    if (index >= cache.Entries.size()) cache.Entries.resize(static_cast<std::size_t>(count));
    TGenericOneAlts::TEntry &entry = cache.Entries[index];
    if (entry.AltId >= 0 || (entry.AltId == -1 && entry.Generation == cache.Generation)) return entry.AltId;
    thread_local std::string text; // keeps its storage: no allocation per lookup
    text = table.GetString(nameId);
    text += "<1>";
    entry.AltId = table.IndexOf(text);
    entry.Generation = cache.Generation;
    return entry.AltId;
}

void TMembers::Add(std::int32_t, TAbsBaseElement *element) {
    FItems.push_back(element);
    if (element) {
        element->FiledAsMember = true;
        NoteMemberName(element->NameId);
    }
    if (FIndexed && element) {
        // The new entry has the highest position: it goes after every entry of its name.
        const std::pair<std::int32_t, std::uint32_t> entry(element->NameId,
                                                            static_cast<std::uint32_t>(FItems.size() - 1));
        FIndex.insert(std::upper_bound(FIndex.begin(), FIndex.end(), entry), entry);
    }
}

void TMembers::Clear() noexcept {
    FItems.clear();
    DropIndex();
}

void TMembers::DropIndex() noexcept {
    FIndex.clear();
    FIndexed = false;
}

bool TMembers::RemoveFirstNamed(std::int32_t nameId) {
    auto it = std::find_if(FItems.begin(), FItems.end(),
                           [nameId](const TAbsBaseElement *e) { return e && e->NameId == nameId; });
    if (it == FItems.end()) return false;
    FItems.erase(it);
    DropIndex(); // positions after the entry moved
    return true;
}

bool TMembers::RemoveEntry(const TAbsBaseElement *element) {
    auto it = std::find(FItems.begin(), FItems.end(), element);
    if (it == FItems.end()) return false;
    FItems.erase(it);
    DropIndex();
    return true;
}

void TMembers::BuildIndex() const {
    FIndex.clear();
    FIndex.reserve(FItems.size());
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]) FIndex.emplace_back(FItems[i]->NameId, static_cast<std::uint32_t>(i));
    std::sort(FIndex.begin(), FIndex.end());
    FIndexed = true;
    FIndexNames = NameChangeCount;
}

std::span<const std::pair<std::int32_t, std::uint32_t>> TMembers::Positions(std::int32_t nameId) const {
    if (nameId < 0) return {};
    const auto first = std::lower_bound(FIndex.begin(), FIndex.end(), nameId,
                                        [](const auto &entry, std::int32_t id) { return entry.first < id; });
    auto last = first;
    while (last != FIndex.end() && last->first == nameId)
        ++last;
    return {first, last};
}

namespace {

bool Accepts(const TAbsBaseElement *e, std::uint8_t idKind, int argCount) {
    if (idKind != 0 && ElementClassKind(e) != idKind) return false;
    if (argCount != -1)
        if (const auto *sub = As<TAbsSubprog>(e)) return sub->AcceptsArgCount(argCount);
    return true;
}

} // namespace

TAbsBaseElement *TMembers::FindHere(std::int32_t nameId, std::int32_t altId, std::uint8_t idKind,
                                    int argCount) const {
    auto matches = [&](const TAbsBaseElement *e) {
        return e && (e->NameId == nameId || (altId >= 0 && e->NameId == altId)) &&
               Accepts(e, idKind, argCount);
    };
    if (FItems.size() <= IndexThreshold && !FIndexed) {
        for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
            if (matches(*it)) return *it;
        return nullptr;
    }
    // An element renamed since the index was made stands under its old id there.
    if (!FIndexed || FIndexNames != NameChangeCount) BuildIndex();
    // The positions of both ids, merged from the highest down: the same order as a scan from the end.
    const auto a = Positions(nameId);
    const auto b = altId != nameId ? Positions(altId) : decltype(a)();
    auto ia = a.rbegin(), ib = b.rbegin();
    while (ia != a.rend() || ib != b.rend()) {
        std::uint32_t pos;
        if (ib == b.rend() || (ia != a.rend() && ia->second > ib->second))
            pos = (ia++)->second;
        else
            pos = (ib++)->second;
        // An entry whose element was renamed after it was added is checked by its current id.
        TAbsBaseElement *e = FItems[pos];
        if (matches(e)) return e;
    }
    return nullptr;
}

TAbsBaseElement *TMembers::Find(std::int32_t nameId, std::int32_t altId, std::uint8_t idKind, int argCount,
                                bool searchAncestors) const {
    const TMembers *list = this;
    // Bounded so that a cyclic ancestor chain in broken source ends.
    for (int depth = 0; list && depth < MaxChainLength; ++depth) {
        if (TAbsBaseElement *e = list->FindHere(nameId, altId, idKind, argCount)) return e;
        if (!searchAncestors || !list->OwnerType) return nullptr;
        const auto *ancestor = As<TPascalType>(list->OwnerType->Owner);
        if (!ancestor) return nullptr;
        list = list->IsClassLevel ? &ancestor->ClassMembers : &ancestor->Members;
    }
    return nullptr;
}

bool TMembers::FindMember(std::int32_t nameId, TAbsBaseElement *&found, std::uint8_t idKind, int argCount,
                          bool searchAncestors, bool toTopmost) const {
    if (nameId == -1) return false;
    return FindMember(nameId, GenericOneAltId(nameId), found, idKind, argCount, searchAncestors, toTopmost);
}

bool TMembers::FindMember(std::int32_t nameId, std::int32_t altId, TAbsBaseElement *&found,
                          std::uint8_t idKind, int argCount, bool searchAncestors, bool toTopmost) const {
    if (nameId == -1) return false;
    // No list holds an entry under either id: nothing to walk.
    if (!MayBeMemberName(nameId) && !(altId >= 0 && MayBeMemberName(altId))) return false;
    TAbsBaseElement *result = Find(nameId, altId, idKind, argCount, searchAncestors);
    if (!result) return false;
    if (toTopmost && OwnerType) {
        // Walk up while an ancestor (or one above it) still declares the name.
        const auto *a = As<TPascalType>(OwnerType->Owner);
        for (int guard = 0; a && a != OwnerType && guard < MaxChainLength; ++guard) {
            TAbsBaseElement *up = a->Members.Find(nameId, altId, idKind, argCount, true);
            if (!up) break;
            result = up;
            a = As<TPascalType>(a->Owner);
        }
    }
    found = result;
    return true;
}

bool TMembers::Contains(std::int32_t nameId) const {
    TAbsBaseElement *found = nullptr;
    return FindMember(nameId, found, 0, -1, true, false);
}

bool TMembers::AnyUsedFromOtherModule() const {
    for (const TAbsBaseElement *e : FItems)
        if (e && e->Refs && e->Refs->GetCount() > 0 && e->Refs->HasRefOutsideModule(e->GetModIdx()))
            return true;
    return false;
}

} // namespace tav

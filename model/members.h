// The member list of a type: members in declaration order, looked up by name id from the last to the
// first (a later declaration hides an earlier one), then through the ancestors' lists.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tav {

class TAbsBaseElement;
class TPascalType;

class TMembers {
public:
    TMembers(bool isClassLevel, TPascalType *ownerType) noexcept
        : IsClassLevel(isClassLevel), OwnerType(ownerType) {}
    TMembers(const TMembers &) = delete;
    TMembers &operator=(const TMembers &) = delete;

    // Appends the element (the name id is not used: the element's own id is indexed).
    void Add(std::int32_t nameId, TAbsBaseElement *element);
    void Clear() noexcept;
    // Removes the first entry, from index 0, that carries the name id; false when none does.
    bool RemoveFirstNamed(std::int32_t nameId);
    // Removes the first entry that is the element itself.
    bool RemoveEntry(const TAbsBaseElement *element);

    // The member named `nameId` (or its generic with one parameter, "name<1>") of identifier kind
    // `idKind` (0 any) accepting `argCount` arguments (-1 any), from the last entry to the first, then in
    // the ancestors' lists when `searchAncestors`; with `toTopmost` the declaration highest up in the
    // ancestor chain. `found` is set only on success.
    bool FindMember(std::int32_t nameId, TAbsBaseElement *&found, std::uint8_t idKind, int argCount,
                    bool searchAncestors, bool toTopmost) const;
    // The same with the id of "name<1>" already worked out (GenericOneAltId), for callers that search
    // several lists for one name.
    bool FindMember(std::int32_t nameId, std::int32_t altId, TAbsBaseElement *&found, std::uint8_t idKind,
                    int argCount, bool searchAncestors, bool toTopmost) const;
    bool Contains(std::int32_t nameId) const;
    bool AnyUsedFromOtherModule() const;

    int GetCount() const noexcept { return static_cast<int>(FItems.size()); }
    TAbsBaseElement *GetItem(int index) const noexcept { return FItems[static_cast<std::size_t>(index)]; }
    const std::vector<TAbsBaseElement *> &Items() const noexcept { return FItems; }

    const bool IsClassLevel;
    TPascalType *const OwnerType;

private:
    // The lookup in this list and its ancestors' with the alternative id already computed.
    TAbsBaseElement *Find(std::int32_t nameId, std::int32_t altId, std::uint8_t idKind, int argCount,
                          bool searchAncestors) const;
    TAbsBaseElement *FindHere(std::int32_t nameId, std::int32_t altId, std::uint8_t idKind,
                              int argCount) const;
    void BuildIndex() const;
    void DropIndex() noexcept;

    // The positions of the entries named `nameId` in the index, ascending.
    std::span<const std::pair<std::int32_t, std::uint32_t>> Positions(std::int32_t nameId) const;

    std::vector<TAbsBaseElement *> FItems;
    // (name id, position) of every entry, sorted; made once the list is long enough to be worth it.
    mutable std::vector<std::pair<std::int32_t, std::uint32_t>> FIndex;
    mutable bool FIndexed = false;
    mutable std::uint64_t FIndexNames = 0; // the rename count the index was made at
};

// The name ids that member lists have held entries under, for lookups to rule a name out without searching.
// An id is noted when an entry is added and whenever an element once added is renamed; ids are never taken
// back, so "maybe" can be wrong but "no" never is. Ids of every identifier table share the record.
void NoteMemberName(std::int32_t nameId);
// False only when no member list can hold an entry named `nameId` (0, "no name", is always possible).
bool MayBeMemberName(std::int32_t nameId) noexcept;
// Starts the record afresh; only for when every member list is empty (the object pools were reset).
void ForgetMemberNames() noexcept;

// The id of the name text with "<1>" appended (the generic of that name with one type parameter); -1
// when the identifier table does not hold that text.
std::int32_t GenericOneAltId(std::int32_t nameId);

} // namespace tav

// The lists of code elements a build keeps, one per kind of element: ordered, non-owning, searchable by
// name and sortable into the order in which the data file and the site present the elements.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/dyn_arrays.h"
#include "model/code_element.h"

namespace tav {

class TPascalType;

class TIdList {
public:
    TIdList() : Items(64, 64, false) {}
    TIdList(const TIdList &) = delete;
    TIdList &operator=(const TIdList &) = delete;

    void Add(TAbsElement *element) { Items.Add(element); }
    void AddUnique(TAbsElement *element) { Items.AddUnique(element); }
    // Replaces an entry in place (nil drops it at the next Pack).
    void SetItem(int index, TAbsElement *element) {
        Items.SetItem(index, element);
        EntriesChanged();
    }
    void Clear() {
        Items.Clear();
        EntriesChanged();
    }
    // Removes nil entries, keeping the order of the others.
    void Pack() noexcept {
        Items.Pack();
        EntriesChanged();
    }
    int GetCount() const noexcept { return Items.GetCount(); }
    TAbsElement *GetItem(int index) const noexcept { return Items.GetItem(index); }
    auto begin() const noexcept { return Items.begin(); }
    auto end() const noexcept { return Items.end(); }
    std::string GetName(int index) const;
    // The first element carrying the identifier id of `name`; nil when the identifier table does not
    // know the name or no element carries it.
    TAbsElement *FindByName(std::string_view name) const;
    // Orders the entries by name, then owner name ("@" without an owner), then module name, each
    // compared with the locale-aware comparison. Entries with equal keys end in the reverse of their
    // order before the sort.
    void Sort();

    // What FindImplementingClass learnt about one interface from the first Scanned entries: how many of
    // them (counted up to 2) list it among their interfaces, and the first. Stamp and Generation are the
    // interface's ImplementersStamp and TPascalType::InterfaceListsGeneration() it holds for.
    struct TImplementerScan {
        std::uint64_t Generation = 0;
        std::uint64_t Stamp = 0;
        int Scanned = 0;
        int Count = 0;
        TPascalType *First = nullptr;
    };
    // Kept while entries are only appended; replacing, dropping or reordering entries forgets them all.
    std::unordered_map<const TPascalType *, TImplementerScan> &ImplementerScans() const noexcept {
        return FImplementerScans;
    }

private:
    void EntriesChanged() noexcept { FImplementerScans.clear(); }

    TDynPointerArray<TAbsElement> Items;
    mutable std::unordered_map<const TPascalType *, TImplementerScan> FImplementerScans;
};

// Indexes of the twenty lists.
enum TIdListIndex : int {
    ilConstructors = 0,
    ilConstants,
    ilDestructors,
    ilDfmObjects,
    ilFieldInstances,
    ilFields,
    ilFunctions,
    ilJumpLabels,
    ilModuleBlocks,
    ilModules,
    ilOperators,
    ilParameters,
    ilProcedures,
    ilProperties,
    ilPropertyInstances,
    ilStrucFunctions,
    ilStrucProcedures,
    ilTypes,
    ilVariables,
    ilUnused, // created and freed, never filled
    IdListCount
};

using TIdLists = std::array<std::unique_ptr<TIdList>, IdListCount>;

// Creates the lists in index order.
void CreateIdLists(TIdLists &lists);
// Frees them from the last to the first.
void FreeIdLists(TIdLists &lists) noexcept;

} // namespace tav

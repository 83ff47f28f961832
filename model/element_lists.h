// The lists of code elements a build keeps, one per kind of element: ordered, non-owning, searchable by
// name and sortable into the order in which the data file and the site present the elements.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/dyn_arrays.h"
#include "model/code_element.h"

namespace tav {

class TIdList {
public:
    TIdList() : Items(64, 64, false) {}
    TIdList(const TIdList &) = delete;
    TIdList &operator=(const TIdList &) = delete;

    void Add(TAbsElement *element) { Items.Add(element); }
    void AddUnique(TAbsElement *element) { Items.AddUnique(element); }
    // Removes nil entries, keeping the order of the others.
    void Pack() noexcept { Items.Pack(); }
    int GetCount() const noexcept { return Items.GetCount(); }
    TAbsElement *GetItem(int index) const noexcept { return Items.GetItem(index); }
    std::string GetName(int index) const;
    // The first element carrying the identifier id of `name`; nil when the identifier table does not
    // know the name or no element carries it.
    TAbsElement *FindByName(std::string_view name) const;
    // Orders the entries by name, then owner name ("@" without an owner), then module name, each
    // compared with the locale-aware comparison. Entries with equal keys end in the reverse of their
    // order before the sort.
    void Sort();

    TDynPointerArray<TAbsElement> Items;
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

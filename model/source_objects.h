// The run's registry of which element occurs on which row of each source file: one collection per
// module, found by the module's name while it is parsed and by the path of its source file afterwards
// (the keys are ids in the analysis context's case-insensitive identifier table), and the sorted lists
// of the class and interface types that occur in the registered sources.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/hash_dictionaries.h"
#include "foundation/string_list.h"
#include "model/locations.h"

namespace tav {

class TAbsElement;

struct TSourceCodeRef {
    TAbsElement *Element = nullptr;
    std::int32_t Row = 0; // 0-based row of the place in its source file
};

// The records of one module in the order of registration.
class TSourceCodeRefs {
public:
    explicit TSourceCodeRefs(TModIndex modIndex) : ModIndex(modIndex) {}

    // Appends a record, except when the last record has the same element and row.
    void Add(TAbsElement *element, std::int32_t row);
    const std::vector<TSourceCodeRef> &GetRefs() const noexcept { return Refs; }

    TModIndex ModIndex;

private:
    std::vector<TSourceCodeRef> Refs;
};

class TAllSourceObjects {
public:
    using TEntries = THashDictionaryNumeric<TSourceCodeRefs>;
    using TNode = TEntries::TNode;

    TAllSourceObjects();
    TAllSourceObjects(const TAllSourceObjects &) = delete;
    TAllSourceObjects &operator=(const TAllSourceObjects &) = delete;

    // The collection of a name (interned when absent); made with this module index the first time; nil
    // for an empty name.
    TSourceCodeRefs *GetRefs(std::string_view name, TModIndex modIndex);
    // Frees the name's collection; nothing when the name is unknown or has none.
    void Remove(std::string_view name);
    // The collection of a name, or nil; interns nothing.
    TSourceCodeRefs *Find(std::string_view name) const;
    // Moves a collection to a new key; nothing when the old name has no collection or the new one
    // already has one.
    void Rename(std::string_view oldName, std::string_view newName);

    TStringList &GetClassNames() noexcept { return ClassNames; }
    TStringList &GetInterfaceNames() noexcept { return InterfaceNames; }
    // Fills the two name lists once from the declared class and interface types of every collection.
    void BuildTypeNameLists();
    bool AddClassEntries(const TNode &node);
    bool AddInterfaceEntries(const TNode &node);

private:
    // The id of a name in the identifier table without adding it; -1 when absent.
    static int LookupId(std::string_view name);

    TStringList ClassNames;
    TEntries Entries;
    TStringList InterfaceNames;
    bool NameListsBuilt = false;
};

using IAllSourceObjects = std::shared_ptr<TAllSourceObjects>;

} // namespace tav

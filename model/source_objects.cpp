#include "model/source_objects.h"

#include <string>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "model/element_tests.h"

namespace tav {

namespace {

constexpr int EntryBuckets = 389;

TStringList SortedNameList() {
    return TStringList(dupIgnore, true);
}

} // namespace

void TSourceCodeRefs::Add(TAbsElement *element, std::int32_t row) {
    if (!Refs.empty() && Refs.back().Element == element && Refs.back().Row == row) return;
    Refs.push_back({element, row});
}

TAllSourceObjects::TAllSourceObjects()
    : ClassNames(SortedNameList()), Entries(EntryBuckets), InterfaceNames(SortedNameList()) {
    Entries.SetOwnsObjects(true);
}

int TAllSourceObjects::LookupId(std::string_view name) {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return -1;
    return AnalysisGlobals->Identifiers->IndexOf(name); // the table ignores case
}

namespace {
// The id of a name, added in lower case when the table lacks it; a known name is found as written.
std::uint64_t AddedKey(std::string_view name) {
    const int id = AnalysisGlobals->Identifiers->IndexOf(name);
    return static_cast<std::uint64_t>(id >= 0 ? id : AnalysisGlobals->Identifiers->Add(AsciiLowerCase(name)));
}
} // namespace

TSourceCodeRefs *TAllSourceObjects::GetRefs(std::string_view name, TModIndex modIndex) {
    if (name.empty() || !AnalysisGlobals || !AnalysisGlobals->Identifiers) return nullptr;
    const std::uint64_t key = AddedKey(name);
    TSourceCodeRefs *refs = nullptr;
    if (Entries.Find(key, refs)) return refs;
    auto made = std::make_unique<TSourceCodeRefs>(modIndex);
    refs = made.get();
    Entries.Add(key, made.release());
    return refs;
}

void TAllSourceObjects::Remove(std::string_view name) {
    const int id = LookupId(name);
    if (id >= 0) Entries.Remove(static_cast<std::uint64_t>(id));
}

TSourceCodeRefs *TAllSourceObjects::Find(std::string_view name) const {
    const int id = LookupId(name);
    TSourceCodeRefs *refs = nullptr;
    if (id >= 0 && Entries.Find(static_cast<std::uint64_t>(id), refs)) return refs;
    return nullptr;
}

void TAllSourceObjects::Rename(std::string_view oldName, std::string_view newName) {
    const int oldId = LookupId(oldName);
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return;
    const std::uint64_t newKey = AddedKey(newName);
    TSourceCodeRefs *refs = nullptr;
    TSourceCodeRefs *existing = nullptr;
    if (oldId < 0 || !Entries.Find(static_cast<std::uint64_t>(oldId), refs) || Entries.Find(newKey, existing))
        return;
    // Unlink the old node without freeing the collection, then store the collection under the new key.
    Entries.SetOwnsObjects(false);
    Entries.Remove(static_cast<std::uint64_t>(oldId));
    Entries.SetOwnsObjects(true);
    Entries.Add(newKey, refs);
}

bool TAllSourceObjects::AddClassEntries(const TNode &node) {
    for (const TSourceCodeRef &r : node.Value->GetRefs())
        if (IsClassOrObjectType(r.Element) && r.Element->IsDeclared())
            ClassNames.AddObject(r.Element->GetFullName(), r.Element);
    return true;
}

bool TAllSourceObjects::AddInterfaceEntries(const TNode &node) {
    for (const TSourceCodeRef &r : node.Value->GetRefs())
        if (IsInterfaceType(r.Element) && r.Element->IsDeclared())
            InterfaceNames.AddObject(r.Element->GetFullName(), r.Element);
    return true;
}

void TAllSourceObjects::BuildTypeNameLists() {
    if (NameListsBuilt) return;
    Entries.ForEach([this](TNode &node) { return AddClassEntries(node); });
    Entries.ForEach([this](TNode &node) { return AddInterfaceEntries(node); });
    NameListsBuilt = true;
}

} // namespace tav

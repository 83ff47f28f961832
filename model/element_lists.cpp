#include "model/element_lists.h"

#include <algorithm>
#include <vector>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/source_locator.h"

namespace tav {

std::string TIdList::GetName(int index) const {
    return Items.GetItem(index)->GetName();
}

TAbsElement *TIdList::FindByName(std::string_view name) const {
    if (!AnalysisGlobals) return nullptr;
    const int id = AnalysisGlobals->Identifiers->IndexOf(name); // the table ignores case
    if (id < 0) return nullptr;
    for (TAbsElement *e : Items)
        if (e && e->NameId == id) return e;
    return nullptr;
}

// The key parts are compared one after the other, never joined: "ab"+"c" and "a"+"bc" stay apart.
void TIdList::Sort() {
    struct TEntry {
        std::string Name, Owner, Module;
        TAbsElement *Element;
    };
    std::vector<TEntry> entries;
    entries.reserve(static_cast<std::size_t>(GetCount()));
    for (TAbsElement *e : Items) {
        TEntry entry{{}, "@", {}, e};
        if (e) {
            entry.Name = e->GetName();
            if (const auto *base = As<TAbsBaseElement>(e); base && base->Owner)
                entry.Owner = base->Owner->GetName();
            entry.Module = ModuleName(e->GetModIdx());
        }
        entries.push_back(std::move(entry));
    }
    // Equal keys end reversed: a sorted list inserts a new text before the first equal one.
    std::reverse(entries.begin(), entries.end());
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry &a, const TEntry &b) {
        if (int c = CompareTextLocale(a.Name, b.Name)) return c < 0;
        if (int c = CompareTextLocale(a.Owner, b.Owner)) return c < 0;
        return CompareTextLocale(a.Module, b.Module) < 0;
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        Items.SetItem(static_cast<int>(i), entries[i].Element);
    EntriesChanged();
}

void CreateIdLists(TIdLists &lists) {
    for (auto &list : lists)
        list = std::make_unique<TIdList>();
}

void FreeIdLists(TIdLists &lists) noexcept {
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        it->reset();
}

} // namespace tav

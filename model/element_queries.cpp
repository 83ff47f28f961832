#include "model/element_queries.h"

#include "model/analysis_globals.h"

namespace tav {

void CollectDirectDescendants(const TPascalType *type, const TIdList &elements,
                              std::vector<TPascalType *> &list) {
    for (int i = 0; i < elements.GetCount(); ++i) {
        TAbsElement *e = elements.GetItem(i);
        const std::uint8_t kind = GetTypeKind(e);
        if (IsExactly<TPascalType>(e) && (kind == ktClass || kind == ktOldObject) &&
            static_cast<TPascalType *>(e)->Owner == type)
            list.push_back(static_cast<TPascalType *>(e));
    }
}

bool FindImplementingClass(const TPascalType *intf, const TIdList &elements, TPascalType *&found) {
    // The list keeps what earlier questions about the interface found; only entries added since are
    // looked at, unless a type added or lost the interface meanwhile.
    TIdList::TImplementerScan &scan = elements.ImplementerScans()[intf];
    const std::uint64_t generation = TPascalType::InterfaceListsGeneration();
    const std::uint64_t stamp = intf ? intf->ImplementersStamp : 0;
    if (scan.Generation != generation || scan.Stamp != stamp) scan = {generation, stamp};
    // Past a second implementer the answer no longer changes.
    for (const int count = elements.GetCount(); scan.Scanned < count && scan.Count < 2; ++scan.Scanned) {
        auto *t = As<TPascalType>(elements.GetItem(scan.Scanned));
        // Most types implement no interface at all: they are passed over without a search.
        if (!t || !t->HasInterfaces() || !t->ImplementsInterface(intf)) continue;
        if (!scan.First) scan.First = t;
        ++scan.Count;
    }
    if (scan.Count == 0) return false;
    found = scan.First;
    return scan.Count == 1;
}

bool FindImplementingMethod(const TAbsElement *method, TAbsSubprog *&found) {
    found = nullptr;
    const auto *m = As<TAbsBaseElement>(method);
    const auto *intf = m ? As<TPascalType>(m->Owner) : nullptr;
    if (!intf || !AnalysisGlobals) return false;
    TPascalType *cls = nullptr;
    if (!FindImplementingClass(intf, *AnalysisGlobals->IdLists[ilTypes], cls)) return false;
    found = As<TAbsSubprog>(cls->FindMember(m->NameId, nullptr, nullptr, true, -1, false));
    return found != nullptr;
}

} // namespace tav

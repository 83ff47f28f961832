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
    TPascalType *first = nullptr;
    for (int i = 0; i < elements.GetCount(); ++i) {
        auto *t = As<TPascalType>(elements.GetItem(i));
        // Most types implement no interface at all: they are passed over without a search.
        if (!t || t->Interfaces.empty() || !t->ImplementsInterface(intf)) continue;
        if (first) return false;
        first = t;
        found = t;
    }
    return first != nullptr;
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

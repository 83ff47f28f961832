#include "model/subprog_queries.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/string_helpers.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_ancestry.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"

namespace tav {

namespace {

const TIdList *GlobalList(int index) noexcept {
    return AnalysisGlobals && index >= 0 && index < IdListCount ? AnalysisGlobals->IdLists[index].get()
                                                                : nullptr;
}

// The positions of each name id in one element list, chained in list order. Entries appended since the last
// lookup are added; a shorter list, a rename or another context makes the index again. Callers check
// each entry's name, so an entry cleared in place is skipped.
class TListNameIndex {
public:
    // The first position of an entry named `nameId`, -1 when none; Next gives the following ones.
    int First(const TIdList &list, std::int32_t nameId) {
        const int count = list.GetCount();
        if (FList != &list || FContext != AnalysisGlobals || FNames != NameChangeCount || count < FCount) {
            // A new stamp makes every chain slot stale at once, so nothing is cleared.
            if (++FStamp == 0) {
                FChains.clear();
                FStamp = 1;
            }
            FOtherChains.clear();
            FNext.clear();
            FCount = 0;
            FList = &list;
            FContext = AnalysisGlobals;
            FNames = NameChangeCount;
        }
        FNext.resize(static_cast<std::size_t>(count), -1);
        for (; FCount < count; ++FCount)
            if (const TAbsElement *x = list.GetItem(FCount)) Append(x->NameId, FCount);
        const TChain *chain = Find(nameId);
        return chain ? chain->First : -1;
    }
    // The position after `position` of an entry of the same name, -1 after the last (or when the index
    // was made again for a shorter list meanwhile).
    int Next(int position) const noexcept {
        const auto at = static_cast<std::size_t>(position);
        return at < FNext.size() ? FNext[at] : -1;
    }

private:
    // The first and the last position of a name; valid only while Stamp is the index's current one.
    struct TChain {
        std::uint32_t Stamp = 0;
        int First = -1;
        int Last = -1;
    };

    void Append(std::int32_t nameId, int position) {
        TChain *chain;
        if (nameId >= 0) {
            const auto at = static_cast<std::size_t>(nameId);
            if (at >= FChains.size()) FChains.resize(at + 1);
            chain = &FChains[at];
        } else {
            chain = &FOtherChains[nameId];
        }
        if (chain->Stamp != FStamp) {
            *chain = {FStamp, position, position};
            return;
        }
        FNext[static_cast<std::size_t>(chain->Last)] = position;
        chain->Last = position;
    }
    const TChain *Find(std::int32_t nameId) const {
        const TChain *chain = nullptr;
        if (nameId >= 0) {
            const auto at = static_cast<std::size_t>(nameId);
            if (at < FChains.size()) chain = &FChains[at];
        } else if (auto found = FOtherChains.find(nameId); found != FOtherChains.end()) {
            chain = &found->second;
        }
        return chain && chain->Stamp == FStamp ? chain : nullptr;
    }

    const TIdList *FList = nullptr;
    const TAnalysisGlobals *FContext = nullptr;
    std::uint64_t FNames = 0;
    int FCount = 0;
    std::uint32_t FStamp = 0;
    // Per name id the chain's ends; the positions of a name are chained through FNext. Name ids are
    // dense from 0, so they index the array directly; a negative id (never made by the identifier
    // table) falls back to the map.
    std::vector<TChain> FChains;
    std::unordered_map<std::int32_t, TChain> FOtherChains;
    std::vector<int> FNext;
};

std::array<TListNameIndex, IdListCount> ListNameIndexes;

// Calls f(element) for the entries of list `index` named `nameId`, in list order.
template <class F> void ForEachNamed(int index, std::int32_t nameId, F &&f) {
    const TIdList *list = GlobalList(index);
    if (!list) return;
    TListNameIndex &names = ListNameIndexes[static_cast<std::size_t>(index)];
    for (int i = names.First(*list, nameId); i >= 0; i = names.Next(i)) {
        TAbsElement *x = list->GetItem(i);
        if (x && x->NameId == nameId) f(x);
    }
}

// The name id an overload search looks for: for a generic instance, that of "name<N>".
std::int32_t OverloadNameId(const TAbsElement *e) {
    const auto *base = As<TAbsBaseElement>(e);
    if (!base || !base->GenericArgs || !AnalysisGlobals || !AnalysisGlobals->Identifiers) return e->NameId;
    const std::string text =
        BeforeCharIgnoreCase('<', e->GetName()) + "<" + std::to_string(base->GetGenericArgCount()) + ">";
    return AnalysisGlobals->Identifiers->Add(AsciiLowerCase(text));
}

bool ArgCountFits(const TAbsSubprog *x, int argCount) noexcept {
    const int required = x->GetRequiredParamCount();
    const int count = x->GetParamCount();
    if (required == count) return argCount == count;
    return required <= argCount && argCount <= count;
}

} // namespace

bool SameParameters(const TAbsSubprog *a, const TAbsSubprog *b, bool compareNames) noexcept {
    const int n = a ? a->GetParamCount() : 0;
    if (n != (b ? b->GetParamCount() : 0)) return false;
    for (int i = 0; i < n; ++i) {
        const TPascalParameter *p = a->Params[static_cast<std::size_t>(i)];
        const TPascalParameter *q = b->Params[static_cast<std::size_t>(i)];
        if (compareNames && p->NameId != q->NameId) return false;
        if (p->PasType != q->PasType || p->GetParamKind() != q->GetParamKind()) return false;
    }
    return true;
}

void SubprogListsOf(const TAbsElement *e, int &kindList, int &siblingList) noexcept {
    kindList = -1;
    siblingList = -1;
    if (IsDestructor(e))
        kindList = ilDestructors;
    else if (IsConstructor(e))
        kindList = ilConstructors;
    else if (IsOperator(e))
        kindList = ilOperators;
    else if (IsStrucFunction(e)) {
        kindList = ilStrucFunctions;
        siblingList = ilStrucProcedures;
    } else if (IsPlainFunction(e)) {
        kindList = ilFunctions;
        siblingList = ilProcedures;
    } else if (IsStrucProcedure(e)) {
        kindList = ilStrucProcedures;
        siblingList = ilStrucFunctions;
    } else if (IsProcedure(e)) {
        kindList = ilProcedures;
        siblingList = ilFunctions;
    }
}

void FindSubprogOverloads(const TAbsElement *e, int argCount, int genericArgCount,
                          std::vector<TAbsElement *> &list) {
    const auto *base = As<TAbsBaseElement>(e);
    if (!base) return;
    int kindList = -1;
    int siblingList = -1;
    SubprogListsOf(e, kindList, siblingList);
    const std::int32_t nameId = OverloadNameId(e);
    auto consider = [&](TAbsElement *x) {
        const auto *sub = As<TAbsSubprog>(x);
        if (!sub || x == e || !IsOverload(x)) return;
        const bool ownerFits = sub->Owner == base->Owner ||
                               (sub->Owner && base->Owner && IsAncestorType(sub->Owner, base->Owner));
        if (ownerFits && sub->GetGenericArgCount() == genericArgCount && ArgCountFits(sub, argCount))
            list.push_back(x);
    };
    ForEachNamed(kindList, nameId, consider);
    ForEachNamed(siblingList, nameId, consider);
}

void GetSubprogOverloads(const TAbsElement *e, int argCount, int genericArgCount,
                         std::vector<TAbsSubprog *> &list) {
    std::vector<TAbsElement *> found;
    FindSubprogOverloads(e, argCount, genericArgCount, found);
    for (TAbsElement *x : found)
        list.push_back(static_cast<TAbsSubprog *>(x));
}

void CollectSameNameSubprogs(const TAbsElement *e, std::vector<TAbsElement *> &list) {
    const auto *base = As<TAbsBaseElement>(e);
    if (!base) return;
    int kindList = -1;
    int siblingList = -1;
    SubprogListsOf(e, kindList, siblingList);
    auto consider = [&](TAbsElement *x) {
        if (base->SameOwner(x)) list.push_back(x);
    };
    ForEachNamed(kindList, e->NameId, consider);
    ForEachNamed(siblingList, e->NameId, consider);
}

TModuleBlock *FindModuleBlock(TModIndex modIndex, std::uint8_t blockKind) {
    const TIdList *blocks = GlobalList(ilModuleBlocks);
    if (!blocks) return nullptr;
    for (int i = 0; i < blocks->GetCount(); ++i) {
        TAbsElement *b = blocks->GetItem(i);
        if (b && b->GetModIdx() == modIndex && b->GetBlockKind() == blockKind) return As<TModuleBlock>(b);
    }
    return nullptr;
}

TAbsSubprog *FirstLocalSubprog(const TAbsSubprog *s) {
    TAbsSubprog *first = nullptr;
    if (!s) return nullptr;
    for (int index : {ilProcedures, ilFunctions}) {
        const TIdList *list = GlobalList(index);
        if (!list) continue;
        for (int i = 0; i < list->GetCount(); ++i) {
            auto *x = As<TAbsSubprog>(list->GetItem(i));
            if (x && x->SubprogOwner == s && (!first || x->GetDeclLine() < first->GetDeclLine())) first = x;
        }
    }
    return first;
}

bool DeclaresLabels(const TAbsElement *s) {
    const TIdList *labels = GlobalList(ilJumpLabels);
    if (!s || !labels) return false;
    for (int i = 0; i < labels->GetCount(); ++i) {
        const auto *label = As<TAbsBaseElement>(labels->GetItem(i));
        if (label && label->SubprogOwner == s) return true;
    }
    return false;
}

bool IsSysUtilsSupports(const TAbsElement *e) {
    if (!IsA<TPascalFunction>(e) || e->IsPredefined() || !NameIs(e, "Supports")) return false;
    const std::string module = e->GetModuleName();
    return SameTextAscii(module, "SysUtils") || SameTextAscii(module, "System.SysUtils");
}

bool IsCalledFromReportedModule(const TAbsSubprog *s, const TSelectedModuleTest &isInSelectedModule) {
    if (!s || !isInSelectedModule) return false;
    for (const TAbsSubprog *caller : s->CalledBy)
        if (isInSelectedModule(caller)) return true;
    return false;
}

bool CallsIntoReportedModule(const TAbsSubprog *s, const TSelectedModuleTest &isInSelectedModule) {
    if (!s || !isInSelectedModule) return false;
    for (const TAbsSubprog *callee : s->Calls)
        if (isInSelectedModule(callee)) return true;
    return false;
}

void ResetSubprogMarks() {
    for (int index : {ilModuleBlocks, ilProcedures, ilFunctions, ilStrucProcedures, ilStrucFunctions,
                      ilConstructors, ilDestructors}) {
        const TIdList *list = GlobalList(index);
        if (!list) continue;
        for (int i = 0; i < list->GetCount(); ++i)
            if (auto *s = As<TAbsSubprog>(list->GetItem(i))) {
                s->SetFlag1(false);
                s->SetFlag2(false);
                s->SetFlag3(false);
                s->WorkCounters[0] = 0;
            }
    }
}

} // namespace tav

#include "model/element_ancestry.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "model/analysis_globals.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"
#include "model/subprog_queries.h"
#include "model/type_kinds.h"
#include "model/well_known.h"

namespace tav {

namespace {

// Ancestor chains of sound source are short; a longer one runs in a cycle.
constexpr int MaxAncestorSteps = 1000;

const TAbsBaseElement *OwnerOf(const TAbsElement *e) noexcept {
    const auto *base = As<TAbsBaseElement>(e);
    return base ? base->Owner : nullptr;
}

// Calls f(ancestor) along T's ancestor chain until f answers true; returns that ancestor or nil.
template <class F> const TAbsBaseElement *FindInChain(const TAbsElement *t, F &&f) {
    const TAbsBaseElement *a = OwnerOf(t);
    for (int steps = 0; a && steps < MaxAncestorSteps; ++steps, a = a->Owner)
        if (f(a)) return a;
    return nullptr;
}

std::uint8_t Target() noexcept {
    return AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
}

const TIdList *GlobalList(TIdListIndex index) noexcept {
    return AnalysisGlobals ? AnalysisGlobals->IdLists[index].get() : nullptr;
}

} // namespace

// ---- Ancestry.

bool IsAncestorType(const TAbsElement *a, const TAbsElement *t) noexcept {
    return t && FindInChain(t, [a](const TAbsBaseElement *x) { return x == a; });
}

bool HasAncestorNamed(std::int32_t nameId, const TAbsElement *t) noexcept {
    return t && FindInChain(t, [nameId](const TAbsBaseElement *x) { return x->NameId == nameId; });
}

TAbsElement *RootClassBelowTObject(TAbsElement *cls) noexcept {
    const TAbsBaseElement *found =
        FindInChain(cls, [](const TAbsBaseElement *x) { return x->Owner && x->Owner == RootObjectType; });
    return found ? const_cast<TAbsBaseElement *>(found) : cls;
}

void AddOwnerChain(TAbsBaseElement *element, std::vector<TAbsBaseElement *> &list) {
    if (!element) return;
    list.push_back(element);
    FindInChain(element, [&list](const TAbsBaseElement *x) {
        list.push_back(const_cast<TAbsBaseElement *>(x));
        return false;
    });
}

bool IsTypeCompatibleWith(const TAbsElement *a, const TAbsElement *b) {
    const auto *ba = As<TAbsBaseElement>(a);
    const auto *bb = As<TAbsBaseElement>(b);
    const TAbsElement *p = ba ? ba->GetBottomType() : nullptr;
    const TAbsElement *q = bb ? bb->GetBottomType() : nullptr;
    if (!p || !q) return false;
    if (SameBottomType(p, q)) return true;
    const bool pClass = IsClassKind(p);
    const bool qClass = IsClassKind(q);
    if (pClass && qClass) {
        const auto *tp = static_cast<const TAbsTypedElement *>(p);
        const auto *tq = static_cast<const TAbsTypedElement *>(q);
        return tp->BaseType == q || tq->BaseType == p || p == RootObjectType || q == RootObjectType ||
               RootClassBelowTObject(const_cast<TAbsElement *>(p)) ==
                   RootClassBelowTObject(const_cast<TAbsElement *>(q));
    }
    if (pClass && IsInterfaceTyped(q)) {
        const auto *tp = As<TPascalType>(p);
        return tp && tp->ImplementsInterface(static_cast<const TPascalType *>(q));
    }
    if (IsInterfaceTyped(p) && qClass) {
        const auto *tq = As<TPascalType>(q);
        return tq && tq->ImplementsInterface(static_cast<const TPascalType *>(p));
    }
    return false;
}

// ---- Overriding.

bool IsOverride(const TAbsElement *routine) noexcept {
    if (!routine) return false;
    return Target() == 0 ? IsVirtualOrDynamic(routine) : HasOverrideDirective(routine);
}

bool OverridesMethod(const TAbsElement *candidate, const TAbsElement *m) noexcept {
    if (!IsVirtualOrDynamic(m) && !IsOverride(m)) return false;
    return Target() > 0 ? IsOverride(candidate) : IsVirtualOrDynamic(candidate);
}

bool IsOverriderOf(const TAbsBaseElement *m, const TAbsElement *x) noexcept {
    const TAbsBaseElement *xOwner = OwnerOf(x);
    return x && x->NameId == m->NameId && xOwner != m->Owner &&
           IsMemberOfDescendantOrHelper(static_cast<const TPascalType *>(m->Owner), x) &&
           OverridesMethod(x, m);
}

namespace {

bool OwnerIsClass(const TAbsBaseElement *m) noexcept {
    return m && IsExactly<TPascalType>(m->Owner) && GetTypeKind(m->Owner) == ktClass;
}

} // namespace

void CollectOverriders(const TAbsBaseElement *m, const TIdList &elements, std::vector<TAbsElement *> &list) {
    if (!OwnerIsClass(m)) return;
    for (int i = 0; i < elements.GetCount(); ++i)
        if (IsOverriderOf(m, elements.GetItem(i))) list.push_back(elements.GetItem(i));
}

bool IsOverridden(const TAbsBaseElement *m, const TIdList &elements) {
    if (!OwnerIsClass(m)) return false;
    for (int i = 0; i < elements.GetCount(); ++i)
        if (IsOverriderOf(m, elements.GetItem(i))) return true;
    return false;
}

void CollectOverriddenMethods(const TAbsBaseElement *m, std::vector<TAbsElement *> &list,
                              const TIdList &elements, int last) {
    if (!m) return;
    if (last == -1 || last >= elements.GetCount()) last = elements.GetCount() - 1;
    for (int i = 0; i <= last; ++i) {
        TAbsElement *x = elements.GetItem(i);
        const TAbsBaseElement *xOwner = OwnerOf(x);
        if (x && x->NameId == m->NameId && xOwner != m->Owner && IsAncestorType(xOwner, m->Owner))
            list.push_back(x);
    }
}

void CollectOverridingMethods(const TAbsBaseElement *m, std::vector<TAbsElement *> &list,
                              const TIdList &elements, int from) {
    if (!m) return;
    for (int i = std::max(from, 0); i < elements.GetCount(); ++i) {
        TAbsElement *x = elements.GetItem(i);
        const TAbsBaseElement *xOwner = OwnerOf(x);
        if (x && x->NameId == m->NameId && xOwner != m->Owner && IsAncestorType(m->Owner, xOwner))
            list.push_back(x);
    }
}

bool FindAbstractDeclaration(const TAbsBaseElement *m, const TIdList &elements, TAbsElement *&found) {
    const auto *mSub = As<TAbsSubprog>(m);
    const auto *ownerType = m ? As<TPascalType>(m->Owner) : nullptr;
    if (!mSub || !ownerType) return false;
    for (int i = 0; i < elements.GetCount(); ++i) {
        const auto *x = As<TAbsSubprog>(elements.GetItem(i));
        if (!x || x == m || x->NameId == 0 || x->NameId != m->NameId) continue;
        if (x->NumGenericParams != m->NumGenericParams || !IsAbstract(x)) continue;
        if (ownerType->IsMemberOfHierarchy(x) && SameParameters(mSub, x, true)) {
            found = elements.GetItem(i);
            return true;
        }
    }
    return false;
}

// ---- Interfaces.

TAbsElement *FindImplementedInterfaceMethod(const TAbsElement *m, const TPascalType *c) {
    if (!m || !c) return nullptr;
    TIdListIndex listIndex;
    if (IsStrucFunction(m))
        listIndex = ilStrucFunctions;
    else if (IsStrucProcedure(m))
        listIndex = ilStrucProcedures;
    else
        return nullptr;
    const TIdList *list = GlobalList(listIndex);
    if (!list) return nullptr;
    const auto *sub = static_cast<const TAbsSubprog *>(m);
    for (const TPascalType *intf : c->GetInterfaces())
        for (int i = 0; i < list->GetCount(); ++i) {
            auto *f = As<TAbsSubprog>(list->GetItem(i));
            if (f && f->Owner == intf && sub->HasSameSignature(f)) return f;
        }
    return nullptr;
}

TAbsElement *FindInterfaceMemberByName(const TAbsElement *e, const TPascalType *c, const TIdList &elements) {
    if (!e || !c) return nullptr;
    for (const TPascalType *intf : c->GetInterfaces())
        for (int i = 0; i < elements.GetCount(); ++i) {
            TAbsElement *x = elements.GetItem(i);
            if (x && x->NameId == e->NameId && OwnerOf(x) == intf) return x;
        }
    return nullptr;
}

// ---- Forms.

namespace {

// The owners of the fields and methods flagged FormRef, made again when one of the three lists has
// changed in length or another build's context is current. Forms are asked about after parsing, when
// the flags no longer change.
class TFormRefOwners {
public:
    bool Contains(const TAbsElement *t) {
        Refresh();
        return FOwners.count(t) != 0;
    }

private:
    void Refresh() {
        std::array<int, 3> counts{};
        for (std::size_t i = 0; i < Lists.size(); ++i)
            counts[i] = GlobalList(Lists[i]) ? GlobalList(Lists[i])->GetCount() : -1;
        if (FContext == AnalysisGlobals && counts == FCounts) return;
        FContext = AnalysisGlobals;
        FCounts = counts;
        FOwners.clear();
        for (TIdListIndex index : Lists)
            if (const TIdList *list = GlobalList(index))
                for (int i = 0; i < list->GetCount(); ++i) {
                    const TAbsElement *x = list->GetItem(i);
                    if (x && x->IsFormRef() && OwnerOf(x)) FOwners.insert(OwnerOf(x));
                }
    }

    static constexpr std::array<TIdListIndex, 3> Lists{ilFields, ilStrucProcedures, ilStrucFunctions};
    const TAnalysisGlobals *FContext = nullptr;
    std::array<int, 3> FCounts{-2, -2, -2};
    std::unordered_set<const TAbsElement *> FOwners;
};

TFormRefOwners FormRefOwners;

} // namespace

bool IsFormClass(const TPascalType *t) {
    if (!IsExactly<TPascalType>(t)) return false;
    if (t->PasTypeKind == ktClass && FormRefOwners.Contains(t)) return true;
    return t->IsOrHasOwnerNamed(WellKnownIds.TForm);
}

// ---- Members over types.

TAbsBaseElement *FindMemberInTypes(const TAbsElement *e, const std::vector<TAbsBaseElement *> &types,
                                   int index, TAbsBaseElement *&type) {
    type = nullptr;
    if (!e || index < 0) return nullptr;
    for (std::size_t i = static_cast<std::size_t>(index); i < types.size(); ++i) {
        type = types[i];
        const auto *t = As<TPascalType>(types[i]);
        TAbsBaseElement *found = nullptr;
        if (t && t->Members.FindMember(e->NameId, found, 0, -1, true, false)) return found;
    }
    return nullptr;
}

void AddClassSubtree(std::vector<TPascalType *> &classes, std::vector<int> &levels,
                     const std::vector<TPascalType *> &allClasses, TPascalType *c, int level, int &maxLevel) {
    auto step = [&](int l) {
        maxLevel = std::max(maxLevel, l);
        if (l == level) {
            if (std::find(classes.begin(), classes.end(), c) != classes.end()) return false;
            classes.push_back(c);
            levels.push_back(l);
            return true;
        }
        bool any = false;
        // The lists grow while the loop runs: index, never iterate.
        for (std::size_t i = 0; i < classes.size(); ++i) {
            if (levels[i] != l - 1) continue;
            for (TPascalType *d : allClasses)
                if (d && d->Owner == classes[i]) {
                    AddClassSubtree(classes, levels, allClasses, d, l, maxLevel);
                    any = true;
                }
        }
        return any;
    };
    // A sound hierarchy is never deeper than its number of classes; an ancestor cycle would be.
    const int deepest = level + static_cast<int>(allClasses.size()) + 1;
    for (int l = level; l <= deepest && step(l); ++l) {
    }
}

} // namespace tav

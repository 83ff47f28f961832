#include "model/element_lookups.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_ancestry.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"
#include "model/usage_analysis.h"

namespace tav {

namespace {

const TIdList *GlobalList(TIdListIndex index) noexcept {
    return AnalysisGlobals ? AnalysisGlobals->IdLists[index].get() : nullptr;
}

constexpr std::array<TIdListIndex, 9> LocListOrder{ilProcedures,      ilFunctions,      ilModuleBlocks,
                                                   ilStrucProcedures, ilStrucFunctions, ilConstructors,
                                                   ilDestructors,     ilTypes,          ilVariables};

// Per list, the positions of its elements by the module their declaration (or a routine's body) lies in,
// in list order.
class TLocIndex {
public:
    TAbsElement *Find(TLoc loc) {
        Refresh();
        for (std::size_t l = 0; l < LocListOrder.size(); ++l) {
            const TIdList *list = GlobalList(LocListOrder[l]);
            auto found = FByModule[l].find(loc.ModIndex);
            if (!list || found == FByModule[l].end()) continue;
            for (int i : found->second) {
                TAbsElement *x = i < list->GetCount() ? list->GetItem(i) : nullptr;
                if (x && x->ContainsLoc(loc)) return x;
            }
        }
        return nullptr;
    }

private:
    void Refresh() {
        std::array<int, LocListOrder.size()> counts{};
        for (std::size_t l = 0; l < LocListOrder.size(); ++l)
            counts[l] = GlobalList(LocListOrder[l]) ? GlobalList(LocListOrder[l])->GetCount() : -1;
        if (FContext == AnalysisGlobals && counts == FCounts) return;
        FContext = AnalysisGlobals;
        FCounts = counts;
        for (std::size_t l = 0; l < LocListOrder.size(); ++l) {
            FByModule[l].clear();
            const TIdList *list = GlobalList(LocListOrder[l]);
            for (int i = 0; list && i < list->GetCount(); ++i) {
                const TAbsElement *x = list->GetItem(i);
                if (!x) continue;
                FByModule[l][x->DeclBegins.ModIndex].push_back(i);
                if (const auto *s = As<TAbsSubprog>(x))
                    if (s->ImplementationBeginsLoc.ModIndex != x->DeclBegins.ModIndex)
                        FByModule[l][s->ImplementationBeginsLoc.ModIndex].push_back(i);
            }
        }
    }

    const TAnalysisGlobals *FContext = nullptr;
    std::array<int, LocListOrder.size()> FCounts{};
    std::array<std::unordered_map<TModIndex, std::vector<int>>, LocListOrder.size()> FByModule;
};

TLocIndex LocIndex;

const TAbsBaseElement *OwnerOf(const TAbsElement *e) noexcept {
    const auto *base = As<TAbsBaseElement>(e);
    return base ? base->Owner : nullptr;
}

bool IsTopLevelFormObject(const TAbsElement *x) noexcept {
    const auto *form = As<TDfmObject>(x);
    return form && form->HasNoOwnerForm();
}

bool HasFormObject(const TAbsElement *t, TDfmObject *&form) {
    const TIdList *forms = GlobalList(ilDfmObjects);
    const auto *type = As<TPascalType>(t);
    return forms && type && FindFormObject(type, *forms, form);
}

std::string_view TrimControl(std::string_view s) noexcept {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// The routine's own kind list, for the abstract and override tests.
const TIdList *MethodListOf(const TAbsElement *e) noexcept {
    if (IsStrucProcedure(e)) return GlobalList(ilStrucProcedures);
    if (IsStrucFunction(e)) return GlobalList(ilStrucFunctions);
    if (IsConstructor(e)) return GlobalList(ilConstructors);
    if (IsDestructor(e)) return GlobalList(ilDestructors);
    return nullptr;
}

bool IsUsedElement(const TAbsElement *e) {
    const auto *base = As<TAbsBaseElement>(e);
    return base && base->IsUsed();
}

bool SubprogramIsImplicitlyUsed(const TAbsSubprog *e) {
    if (IsInheritedFormReference(e) || IsMessageHandler(e)) return true;
    const TAbsBaseElement *o = e->Owner;
    if (!o) return false;
    if (IsInterfaceTyped(o) && o->IsUsed()) return true;
    if (const auto *t = As<TPascalType>(o); IsExactly<TPascalType>(o) && t->InterfacesHaveMember(e->NameId))
        return true;
    if (const TIdList *list = MethodListOf(e)) {
        TAbsElement *found = nullptr;
        if (IsAbstract(e) && IsOverridden(e, *list)) return true;
        if (IsOverride(e) && FindAbstractDeclaration(e, *list, found)) return true;
        if (IsDestructor(e) && AnalysisGlobals && HasFreedInstanceOfType(o, AnalysisGlobals->IdLists))
            return true;
    }
    if (IsInterfaceType(o) && o->IsUsed()) return true;
    return ImplementsInterfaceMethod(e);
}

} // namespace

TAbsElement *FindElementAtLoc(TLoc loc) {
    return LocIndex.Find(loc);
}

bool FindNamesakeInModule(const TAbsElement *e, const TIdList &elements, TAbsElement *&found) {
    found = FindNamesakeOf(elements, e);
    return found != nullptr;
}

TAbsElement *FindNamesakeOf(const TIdList &list, const TAbsElement *e) {
    if (!e) return nullptr;
    for (int i = 0; i < list.GetCount(); ++i) {
        TAbsElement *x = list.GetItem(i);
        if (x && x->NameId == e->NameId && x->GetModIdx() == e->GetModIdx()) return x;
    }
    return nullptr;
}

bool FindFormObject(const TPascalType *t, const TIdList &formObjects, TDfmObject *&form) {
    if (!t) return false;
    for (int i = 0; i < formObjects.GetCount(); ++i) {
        auto *x = As<TDfmObject>(formObjects.GetItem(i));
        if (IsTopLevelFormObject(x) && x->DeclBegins.ModIndex == t->DeclBegins.ModIndex && x->DfmType &&
            x->DfmType->NameId == t->NameId) {
            form = x;
            return true;
        }
    }
    return false;
}

bool FindInheritedFormAncestor(TModIndex modIndex, const TIdList &formObjects, TAbsElement *&ancestor) {
    ancestor = nullptr;
    for (int i = 0; i < formObjects.GetCount(); ++i) {
        auto *x = As<TDfmObject>(formObjects.GetItem(i));
        if (IsTopLevelFormObject(x) && x->IsFormInherited() && x->GetModIdx() == modIndex) {
            ancestor = const_cast<TAbsBaseElement *>(OwnerOf(x->DfmType));
            return true;
        }
    }
    return false;
}

bool IsInheritedFormReference(const TAbsElement *e) {
    const auto *base = As<TAbsBaseElement>(e);
    TDfmObject *form = nullptr;
    if (!base || !base->Owner || !HasFormObject(base->Owner, form) || !form->IsFormInherited()) return false;
    std::vector<TAbsBaseElement *> chain;
    AddOwnerChain(base->Owner, chain);
    for (int a = 1; a < static_cast<int>(chain.size()); ++a) {
        TAbsBaseElement *type = nullptr;
        if (TAbsBaseElement *p = FindMemberInTypes(e, chain, a, type)) {
            TDfmObject *ancestorForm = nullptr;
            return HasFormObject(type, ancestorForm) && p->IsFormRef();
        }
    }
    return false;
}

bool HasImplicitUse(const TAbsElement *e) {
    if (!e) return false;
    if (IsUsedElement(e) || e->IsFormRef()) return true;
    if (const auto *s = As<TAbsSubprog>(e); s && SubprogramIsImplicitlyUsed(s)) return true;
    if (IsParameter(e)) {
        const TAbsSubprog *s = static_cast<const TAbsBaseElement *>(e)->SubprogOwner;
        if (!s || s->IsFormRef() || IsInterfaceType(s->Owner) || s->HasFlag(TElementFlag::AbstractClass) ||
            IsExternal(s))
            return true;
    }
    if (GetTypeKind(e) == ktEnum && IsExactly<TPascalType>(e))
        for (const TAbsBaseElement *c : static_cast<const TPascalType *>(e)->Members.Items())
            if (c && c->IsUsed()) return true;
    if (IsType(e) && static_cast<const TAbsBaseElement *>(e)->GetGenericArgCount() > 0) return true;
    return ImplementsInterfaceProperty(e);
}

void ParseUnitAliases(std::string_view text, TStringList &names, TStringList &values) {
    text = TrimControl(text);
    if (text.empty()) return;
    for (;;) {
        const std::size_t semi = text.find(';');
        const std::string_view entry = text.substr(0, semi);
        const std::size_t eq = entry.find('=');
        names.Add(AsciiLowerCase(entry.substr(0, eq)));
        values.Add(eq == std::string_view::npos ? std::string() : AsciiLowerCase(entry.substr(eq + 1)));
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
}

} // namespace tav

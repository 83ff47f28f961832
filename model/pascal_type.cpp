// Types: member lists, member lookup with helpers and visibility, helpers, managed-field flags and the
// instantiation of a generic type's members.
#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/element_queries.h"
#include "model/object_handler.h"
#include "model/well_known.h"

namespace tav {

namespace {
template <class T> bool Contains(const std::vector<T *> &list, const T *item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::atomic<std::uint64_t> ImplementersStamps{0};
std::atomic<std::uint64_t> ClearedInterfaceLists{0};
} // namespace

std::uint64_t TPascalType::NewImplementersStamp() noexcept {
    return ImplementersStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint64_t TPascalType::InterfaceListsGeneration() noexcept {
    return ClearedInterfaceLists.load(std::memory_order_relaxed);
}

void TPascalType::Clear() {
    TAbsTypedElement::Clear();
    ClassMembers.Clear();
    DefaultProperty = nullptr;
    EventProperties.clear();
    Helps = nullptr;
    HelpedBy.clear();
    // The interfaces listed may already be cleared themselves: their stamps are not touched.
    if (!Interfaces.empty()) ClearedInterfaceLists.fetch_add(1, std::memory_order_relaxed);
    Interfaces.clear();
    ImplementersStamp = NewImplementersStamp();
    Members.Clear();
}

void TPascalType::AddInterface(TPascalType *i) {
    Interfaces.push_back(i);
    if (i)
        i->ImplementersStamp = NewImplementersStamp();
    else
        ClearedInterfaceLists.fetch_add(1, std::memory_order_relaxed);
}

void TPascalType::SetPasTypeKind(std::uint8_t kind) {
    PasTypeKind = kind;
    if (kind == ktClass && this != RootObjectType)
        SetOwner(RootObjectType);
    else if (kind == ktInterface && this != RootInterfaceType)
        SetOwner(RootInterfaceType);
}

// ---- Members

void TPascalType::AddMember(TAbsBaseElement *member) {
    if (IsClassLevelMember(member))
        ClassMembers.Add(member ? member->NameId : 0, member);
    else
        Members.Add(member ? member->NameId : 0, member);
}

void TPascalType::RemoveMember(std::int32_t nameId) {
    if (Members.Contains(nameId))
        Members.RemoveFirstNamed(nameId);
    else if (ClassMembers.Contains(nameId))
        ClassMembers.RemoveFirstNamed(nameId);
}

void TPascalType::RemoveMemberEntry(const TAbsBaseElement *member) {
    Members.RemoveEntry(member);
    ClassMembers.RemoveEntry(member);
}

TAbsBaseElement *TPascalType::FindMember(std::int32_t nameId, const TAbsElement *context,
                                         const std::vector<TModIndex> *modules, bool searchHelpers,
                                         int argCount, bool membersFirst) const {
    TAbsBaseElement *found = nullptr;
    if (nameId == -1) return nullptr;
    // "name<1>" is looked up once for both member lists.
    const std::int32_t altId = GenericOneAltId(nameId);
    // Every way below ends in a member list (this type's, an ancestor's or a helper's): when none holds
    // an entry under either id there is nothing to find.
    if (!MayBeMemberName(nameId) && !(altId >= 0 && MayBeMemberName(altId))) return nullptr;
    auto findIn = [&](const TMembers &list) { list.FindMember(nameId, altId, found, 0, argCount, true, false); };
    if (membersFirst) findIn(Members);

    if (searchHelpers && !found && HasHelpersInChain()) {
        // Storage kept from one lookup to the next: the helpers' own lookups below search no helpers,
        // so they never come back here while the lists are in use.
        thread_local std::vector<TPascalType *> helpers;
        thread_local std::vector<TAbsBaseElement *> candidates;
        helpers.clear();
        candidates.clear();
        CollectHelpers(helpers);
        for (TPascalType *h : helpers)
            if (h != this)
                if (TAbsBaseElement *m = h->FindMember(nameId, context, modules, false, argCount, false))
                    candidates.push_back(m);
        // A candidate counts when its owner does not lie on this type's ancestor chain.
        auto eligible = [this](const TAbsBaseElement *m) {
            if (!m->Owner) return false;
            int steps = 0;
            for (const TAbsBaseElement *a = Owner; a && steps < MaxChainLength; a = a->Owner, ++steps)
                if (a == m->Owner) return false;
            return true;
        };
        auto pick = [&](TModIndex module) -> TAbsBaseElement * {
            for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
                if (eligible(*it) && (*it)->GetModIdx() == module) return *it;
            return nullptr;
        };
        if (!candidates.empty()) {
            found = pick(GetModIdx());
            if (!found && context) found = pick(context->GetModIdx());
            if (!found && modules)
                for (auto m = modules->rbegin(); m != modules->rend() && !found; ++m)
                    found = pick(*m);
        }
    }

    if (!membersFirst && !found) findIn(Members);

    const bool checkVisibility = context && IsStructuredKind(PasTypeKind);
    if (found && checkVisibility && !IsAccessibleFrom(found, context)) found = nullptr;
    if (!found) {
        findIn(ClassMembers);
        if (found && checkVisibility && !IsAccessibleFrom(found, context)) found = nullptr;
    }
    if (!found && searchHelpers && Helps && Helps != this)
        found = Helps->FindMember(nameId, context, modules, false, argCount, false);
    return found;
}

TAbsBaseElement *TPascalType::FindMemberOfKind(std::int32_t nameId, std::uint8_t idKind,
                                               bool classLevelOnly) const {
    TAbsBaseElement *found = nullptr;
    if (!classLevelOnly && Members.FindMember(nameId, found, idKind, -1, true, false)) return found;
    ClassMembers.FindMember(nameId, found, idKind, -1, true, false);
    return found;
}

TAbsBaseElement *TPascalType::FindConstructorForArgs(int argCount) const {
    for (TAbsBaseElement *m : Members.Items())
        if (IsExactly<TPascalConstructor>(m) && static_cast<TAbsSubprog *>(m)->AcceptsArgCount(argCount))
            return m;
    return nullptr;
}

bool TPascalType::HasOperatorNamed(std::int32_t nameId) const {
    TAbsBaseElement *found = nullptr;
    return ClassMembers.FindMember(nameId, found, 0, -1, true, false) && IsExactly<TPascalOperator>(found);
}

void TPascalType::CopyMembersFrom(const TPascalType *source) {
    if (!source || source == this) return;
    Members.Clear();
    for (TAbsBaseElement *m : source->Members.Items())
        Members.Add(m ? m->NameId : 0, m);
    ClassMembers.Clear();
    for (TAbsBaseElement *m : source->ClassMembers.Items())
        ClassMembers.Add(m ? m->NameId : 0, m);
}

void TPascalType::UpdateManagedFieldFlags() {
    bool allManaged = true;
    for (const TAbsBaseElement *m : Members.Items()) {
        if (!IsA<TPascalField>(m)) continue;
        if (static_cast<const TAbsTypedElement *>(m)->IsManaged())
            SetFlag(TElementFlag::RecordWithManagedField, true);
        else
            allManaged = false;
    }
    if (allManaged && Members.GetCount() > 0) SetFlag(TElementFlag::AllFieldsManaged, true);
}

// ---- Helpers and interfaces

void TPascalType::AddHelper(TPascalType *helper) {
    AddHelperAt(helper, 0);
}

void TPascalType::AddHelperAt(TPascalType *helper, int depth) {
    if (helper == this || Helps || depth >= MaxChainLength) return;
    HelpedBy.push_back(helper);
    if (!AnalysisGlobals) return;
    std::vector<TPascalType *> descendants;
    CollectDirectDescendants(this, *AnalysisGlobals->IdLists[ilTypes], descendants);
    // A descendant that has the helper already passes it on no further (so a cyclic chain ends).
    for (TPascalType *d : descendants)
        if (!Contains(d->HelpedBy, static_cast<const TPascalType *>(helper)))
            d->AddHelperAt(helper, depth + 1);
}

// Whether this type or an ancestor has helpers; lookups on types without any allocate nothing.
bool TPascalType::HasHelpersInChain() const noexcept {
    const TPascalType *t = this;
    for (int steps = 0; t && steps < MaxChainLength; ++steps) {
        if (!t->HelpedBy.empty()) return true;
        t = As<TPascalType>(t->Owner);
    }
    return false;
}

void TPascalType::CollectHelpers(std::vector<TPascalType *> &list) const {
    const TPascalType *t = this;
    for (int steps = 0; t && steps < MaxChainLength; ++steps) {
        for (TPascalType *h : t->HelpedBy)
            if (h != this && !Contains(list, static_cast<const TPascalType *>(h))) list.push_back(h);
        t = As<TPascalType>(t->Owner);
    }
}

bool TPascalType::ImplementsInterface(const TPascalType *i) const noexcept {
    return Contains(Interfaces, i);
}

bool TPascalType::InterfacesHaveMember(std::int32_t nameId) const {
    for (const TPascalType *i : Interfaces)
        if (i && i->FindMember(nameId, nullptr, nullptr, true, -1, false)) return true;
    return false;
}

bool TPascalType::IsMemberOfSelfOrHelper(const TAbsElement *member) const noexcept {
    const auto *m = As<TAbsBaseElement>(member);
    if (!m || !m->Owner) return false;
    return m->Owner == this ||
           Contains(HelpedBy, static_cast<const TPascalType *>(As<TPascalType>(m->Owner)));
}

bool TPascalType::IsMemberOfHierarchy(const TAbsElement *member) const noexcept {
    const TAbsBaseElement *t = this;
    for (int steps = 0; t && steps < MaxChainLength; t = t->Owner, ++steps)
        if (const auto *type = As<TPascalType>(t); type && type->IsMemberOfSelfOrHelper(member)) return true;
    return false;
}

// The element's owner is `type` or descends from it, or is a helper of `type` or of a descendant of it.
bool IsMemberOfDescendantOrHelper(const TPascalType *type, const TAbsElement *member) noexcept {
    const auto *m = As<TAbsBaseElement>(member);
    if (!type || !m) return false;
    auto descendsFrom = [type](const TAbsBaseElement *x) {
        for (int steps = 0; x && steps < MaxChainLength; x = x->Owner, ++steps)
            if (x == type) return true;
        return false;
    };
    int steps = 0;
    for (const TAbsBaseElement *x = m->Owner; x && steps < MaxChainLength; x = x->Owner, ++steps) {
        if (x == type) return true;
        if (const auto *t = As<TPascalType>(x); t && t->Helps && descendsFrom(t->Helps)) return true;
    }
    return false;
}

bool TPascalType::IsFormClassByMembers() const {
    if (PasTypeKind == ktClass)
        for (const TAbsBaseElement *m : Members.Items())
            if (m && m->IsFormRef()) return true;
    const std::int32_t tform = WellKnownIds.TForm;
    return tform != -1 && IsOrHasOwnerNamed(tform);
}

// ---- Generic instantiation

void TPascalType::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                         TParserContext *context) {
    const auto *src = As<TPascalType>(&source);
    if (!src) throw EInvalidCast();
    TAbsTypedElement::Assign(source, objectHandler, newLoc, context);
    AssignMembersInstantiated(*src, objectHandler);
    DefaultProperty = src->DefaultProperty;
    Helps = src->Helps;
    HelpedBy.insert(HelpedBy.end(), src->HelpedBy.begin(), src->HelpedBy.end());
    const std::size_t count = src->Interfaces.size(); // by index: the source may be this type
    for (std::size_t i = 0; i < count; ++i)
        AddInterface(src->Interfaces[i]);
}

namespace {

// The copies made so far by the instantiation under way, by the element they copy. A member list can
// hold an element that holds the list again (a nested alias of the enclosing generic shares its members):
// each element is copied once, and a second meeting takes the copy made first.
struct TInstantiation {
    std::unordered_map<const TAbsBaseElement *, TAbsBaseElement *> Copies;
    int Depth = 0;
};
thread_local TInstantiation *Instantiation = nullptr;

void InstantiateInto(TPascalType &type, const std::vector<TAbsBaseElement *> &sourceMembers,
                     const TPascalType &source, TObjectHandler *objectHandler) {
    const bool inInterface = source.PasTypeKind == ktInterface;
    for (TAbsBaseElement *m : sourceMembers) {
        if (!m) continue;
        if (auto made = Instantiation->Copies.find(m); made != Instantiation->Copies.end()) {
            type.AddMember(made->second);
            continue;
        }
        TAbsElement *copy =
            objectHandler->AddObject(m->ElemClass(), m->GetName(), m->DeclBegins, m->GetScope(), inInterface);
        auto *c = As<TAbsBaseElement>(copy);
        if (!c) continue;
        Instantiation->Copies.emplace(m, c);
        c->Assign(*m, objectHandler, m->DeclBegins, nullptr);
        // A nested type is a member through its enclosing type; its Owner is its ancestor.
        if (auto *nested = As<TPascalType>(c);
            nested && IsExactly<TPascalType>(c) && static_cast<TPascalType *>(m)->NestedOuter == &source)
            nested->SetNestedOuter(&type);
        else
            c->SetOwner(&type);
        if (source.IsGenericDeclaration()) c->BaseGenericType = m;
    }
}

} // namespace

void TPascalType::AssignMembersInstantiated(const TPascalType &source, TObjectHandler *objectHandler) {
    if (!objectHandler) return;
    // The outermost call owns the record of copies; nested types copied inside it share it.
    TInstantiation own;
    const bool outermost = Instantiation == nullptr;
    if (outermost) {
        Instantiation = &own;
        Instantiation->Copies.emplace(&source, this);
    }
    struct TLeave {
        bool Outermost;
        ~TLeave() {
            --Instantiation->Depth;
            if (Outermost) Instantiation = nullptr;
        }
    } leave{outermost};
    if (++Instantiation->Depth > MaxInstanceDepth) throw EInstanceTooDeep();
    // Copied first: the source may be this type itself.
    const std::vector<TAbsBaseElement *> members = source.Members.Items();
    const std::vector<TAbsBaseElement *> classMembers = source.ClassMembers.Items();
    // Both lists are emptied first: a copy may be filed in the other list than its source (a nested
    // type is filed by its own kind).
    Members.Clear();
    ClassMembers.Clear();
    InstantiateInto(*this, members, source, objectHandler);
    InstantiateInto(*this, classMembers, source, objectHandler);
}

void TPascalType::ReplaceTypeInMembers(const TAbsElement *oldType, TAbsBaseElement *newType) {
    for (TMembers *list : {&Members, &ClassMembers})
        for (int i = 0; i < list->GetCount(); ++i) {
            auto *m = As<TAbsTypedElement>(list->GetItem(i));
            if (!m) continue;
            if (m->PasType == oldType) m->SetPasType(newType);
            if (m->BaseType == oldType) m->BaseType = newType;
            if (IsExactly<TPascalProperty>(m) && DefaultProperty &&
                DefaultProperty->GetName() == m->GetName())
                DefaultProperty = static_cast<TPascalProperty *>(m);
        }
}

} // namespace tav

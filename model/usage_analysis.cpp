#include "model/usage_analysis.h"

#include <vector>

#include "model/analysis_globals.h"
#include "model/element_ancestry.h"
#include "model/element_lookups.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"
#include "model/report_filter.h"
#include "model/well_known.h"

namespace tav {

TAbsElement *SelfVariable = nullptr;

namespace {

bool IsUsedElement(const TAbsElement *e) {
    const auto *base = As<TAbsBaseElement>(e);
    return base && base->IsUsed();
}

bool IsUsedFromOtherModule(const TAbsElement *e) {
    const auto *base = As<TAbsBaseElement>(e);
    return base && base->IsUsedFromOtherModule();
}

// The first parameter of a routine is named Sender.
bool FirstParamIsSender(const TAbsElement *m) noexcept {
    const auto *s = As<TAbsSubprog>(m);
    return s && !s->Params.empty() && s->Params.front() && s->Params.front()->NameId == WellKnownIds.Sender;
}

bool HasRefKindAnywhere(const TAbsElement *e, TRefKinds kinds) {
    const auto *base = As<TAbsBaseElement>(e);
    if (!base || !base->Refs) return false;
    for (const TRef &r : base->Refs->Items())
        if (r.Kinds & kinds) return true;
    return false;
}

bool IsBodyInAssembler(const TAbsElement *s) noexcept {
    return IsAsmCode(s) || IsAsmMacro(s) || IsAssembler(s);
}

// Step 8 of the unused mark: a parameter whose routine fixes its signature is not marked.
bool ParameterSignatureIsFixed(const TAbsSubprog *s) {
    if (IsOverride(s) || IsVirtualOrDynamic(s)) return true;
    if (IsPossibleEventHandler(s)) return true;
    if (s->NameId == 0 || ImplementsInterfaceMethod(s) || IsAsmMacro(s)) return true;
    return HasRefKindAnywhere(s, RefKinds({TRefKind::ValP, TRefKind::UnkP}));
}

} // namespace

bool IsUnusedIdentifier(const TAbsElement *e) {
    const auto *base = As<TAbsBaseElement>(e);
    if (!base) return false;
    if (IsMemberOfInterface(e)) return false;
    if (e == SelfVariable) return false;
    if (base->IsUsed()) {
        const auto *s = As<TAbsSubprog>(e);
        return s && !e->IsFormRef() && !IsOverride(e) && s->IsOnlyCalledBySelf();
    }
    if ((IsConstructor(e) || IsDestructor(e)) && IsClassLevelMember(e)) return false;
    if (e->IsProcTypeSub()) return false;
    if (IsMemberOrInstance(e) && IsExactly<TPascalType>(base->Owner)) {
        const auto *generic = As<TPascalType>(base->Owner->BaseGenericType);
        TAbsBaseElement *found = nullptr;
        if (generic && generic->Members.FindMember(e->NameId, found, 0, -1, true, false) && found->IsUsed())
            return false;
    }
    if (HasImplicitUse(e)) return false;
    if (IsParameter(e) && base->SubprogOwner) {
        const TAbsSubprog *s = base->SubprogOwner;
        if (ParameterSignatureIsFixed(s)) return false;
        if (e->NameId == WellKnownIds.Sender && IsClassOrObjectTyped(e)) return false;
    }
    if (base->SubprogOwner && IsBodyInAssembler(base->SubprogOwner)) return false;
    if (IsFieldInstance(e) && !base->IsOwnerChainUsed()) return false;
    return !IsOverride(e);
}

bool IsNeedlesslyPublic(const TAbsElement *e) {
    if (!PassesReportFilter(e, 4, 2)) return false;
    if (!IsPublicOrPublished(e) || !IsUsedElement(e) || IsUsedFromOtherModule(e)) return false;
    if (IsProperty(e)) return !static_cast<const TPascalProperty *>(e)->UsedFromOtherUnit;
    const auto *base = static_cast<const TAbsBaseElement *>(e);
    return IsClassOrObjectTyped(base->Owner) && !IsVirtualOrDynamic(e) && !IsOverride(e);
}

bool IsNeedlesslyInterfaced(const TAbsElement *e) {
    if (!PassesReportFilter(e, 4, 1)) return false;
    const auto *base = As<TAbsBaseElement>(e);
    if (!base || IsClassLevelMember(e) || IsStructMember(e)) return false;
    if (IsExactly<TPascalType>(e) && static_cast<const TPascalType *>(e)->IsFormClassByMembers())
        return false;
    if (!base->IsUsed() || base->IsUsedFromOtherModule() || base->IsUsedInInterfacePart()) return false;
    if (const auto *t = As<TPascalType>(e); t && t->Members.AnyUsedFromOtherModule()) return false;
    return true;
}

bool IsPossibleEventHandler(const TAbsElement *m) {
    const auto *base = As<TAbsBaseElement>(m);
    const auto *t = base ? As<TPascalType>(base->Owner) : nullptr;
    if (!t) return false;
    if (t->IsOrHasOwnerNamed(WellKnownIds.TForm)) return m->IsFormRef() || FirstParamIsSender(m);
    if (t->IsOrHasOwnerNamed(WellKnownIds.TControl) || t->IsOrHasOwnerNamed(WellKnownIds.TComponent))
        return FirstParamIsSender(m);
    return HasRefKindAnywhere(m, RefKindBit(TRefKind::AssignSource));
}

bool OverridesOverloadedMethod(const TAbsElement *r, const TIdLists &lists) {
    if (!HasOverrideDirective(r)) return false;
    const auto *m = static_cast<const TAbsBaseElement *>(r);
    std::vector<TAbsElement *> overridden;
    auto collect = [&](TIdListIndex index) {
        if (lists[index]) CollectOverriddenMethods(m, overridden, *lists[index], -1);
    };
    if (IsStrucProcedure(r) || IsStrucFunction(r)) {
        collect(ilStrucProcedures);
        collect(ilStrucFunctions);
    } else if (IsConstructor(r)) {
        collect(ilConstructors);
    } else if (IsDestructor(r)) {
        collect(ilDestructors);
    }
    for (auto it = overridden.rbegin(); it != overridden.rend(); ++it)
        if (IsOverload(*it)) return true;
    return false;
}

bool IsManagedValue(const TAbsElement *e) {
    const auto *typed = As<TAbsTypedElement>(e);
    return typed && typed->IsManaged();
}

bool NeedsInitialization(const TAbsElement *e) {
    const auto *typed = As<TAbsTypedElement>(e);
    if (typed && typed->IsDeclaredResultVar()) return true;
    return !IsManagedValue(e);
}

bool HasInitializeOperator(const TAbsElement *x) {
    if (IsExactly<TPascalVariable>(x) || IsExactly<TPascalField>(x)) {
        const TAbsBaseElement *type = static_cast<const TAbsBaseElement *>(x)->PasType;
        return type && HasInitializeOperator(type);
    }
    if (!IsExactly<TPascalType>(x) || GetTypeKind(x) != ktRecord) return false;
    if (!AnalysisGlobals || AnalysisGlobals->TargetCode <= 85 || !AnalysisGlobals->Identifiers) return false;
    const int id = AnalysisGlobals->Identifiers->IndexOf("initialize");
    return id >= 0 && static_cast<const TPascalType *>(x)->HasOperatorNamed(id);
}

bool HasFreedInstanceOfType(const TAbsElement *t, const TIdLists &lists) {
    for (TIdListIndex index : {ilVariables, ilFields}) {
        const TIdList *list = lists[index].get();
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto *x = As<TAbsBaseElement>(list->GetItem(i));
            if (x && x->PasType == t && x->Refs && x->Refs->HasFreed()) return true;
        }
    }
    return false;
}

bool IsExceptionVariable(const TAbsElement *e) {
    const auto *v = As<TPascalVariable>(e);
    const TAbsElement *steering = v ? v->GetSteeringType() : nullptr;
    return steering && steering->NameId == WellKnownIds.Exception;
}

} // namespace tav

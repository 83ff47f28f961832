// Uses of variables, fields, properties, constants and their instances; instances reached through a
// variable; the passing on of property uses to their accessors.
#include <algorithm>

#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/element_predicates.h"
#include "model/element_queries.h"
#include "model/parser_context.h"
#include "model/well_known.h"

namespace tav {

namespace {

constexpr TRefKinds Bit(TRefKind k) noexcept {
    return RefKindBit(k);
}

// The properties whose uses are being passed on to their accessors, innermost last. A property met
// again while it is passing on (P reads Q, Q reads P; a default property reached through its own
// accessor field) is not followed, so the passing on always ends.
class TAccessorGuard {
public:
    explicit TAccessorGuard(const TPascalProperty *p) {
        if (!p || Active().size() >= MaxDepth ||
            std::find(Active().begin(), Active().end(), p) != Active().end())
            return;
        Active().push_back(p);
        FEntered = true;
    }
    ~TAccessorGuard() {
        if (FEntered) Active().pop_back();
    }
    TAccessorGuard(const TAccessorGuard &) = delete;
    TAccessorGuard &operator=(const TAccessorGuard &) = delete;
    bool Entered() const noexcept { return FEntered; }
    // A property that is passing on its uses is not used again through an accessor chain.
    static bool IsActive(const TAbsElement *e) {
        return std::find(Active().begin(), Active().end(), e) != Active().end();
    }

private:
    static constexpr std::size_t MaxDepth = 64;
    static std::vector<const TPascalProperty *> &Active() {
        thread_local std::vector<const TPascalProperty *> active;
        return active;
    }
    bool FEntered = false;
};

void AddToIdList(TIdListIndex index, TAbsElement *e) {
    if (AnalysisGlobals && AnalysisGlobals->IdLists[index]) AnalysisGlobals->IdLists[index]->Add(e);
}

// A routine used as accessor is entered in the calls of the routine being parsed.
void LinkCall(TAbsSubprog *callee, TParserContext *context) {
    if (!context || context->DeclarationStackEmpty()) return;
    if (auto *caller = As<TAbsSubprog>(context->CurrentDeclaration())) caller->AddCall(callee);
}

// Earlier writes of the whole owning variable, copied to the front of the field instance's records.
void CopyOwnerWrites(TPascalFieldInstance *fi, TLoc loc) {
    auto *owner = fi->Owner;
    if (!owner || !owner->Refs || !fi->Refs || fi->Refs->GetCount() == 0) return;
    // Records are copied by value one at a time: inserting into the instance's list never touches the
    // owner's list that is being read.
    for (int i = owner->Refs->GetCount() - 1; i >= 0; --i) {
        const TRef r = owner->Refs->GetItem(i);
        if (!RefIsSet(r) || r.Loc.ModIndex != loc.ModIndex || r.Loc.Line > loc.Line) continue;
        TRef copy = r;
        copy.Kinds = (copy.Kinds | Bit(TRefKind::Implicit)) &
                     ~(Bit(TRefKind::Created) | Bit(TRefKind::InTypecast) | Bit(TRefKind::Typecasted));
        copy.Tag2 = nullptr;
        if (!fi->Refs->ContainsRef(copy)) fi->Refs->InsertFirst(copy);
    }
}

void SetupInstance(TPascalVariable *instance, TAbsTypedElement *member, TAbsPascalVariable *variable) {
    instance->SetPasType(member->PasType);
    instance->SetPasTypeKind(member->PasTypeKind);
    instance->SetOwner(variable);
    instance->SetScope(variable->GetScope());
    instance->SubprogOwner = variable->SubprogOwner;
}

} // namespace

// ---- Instances

TPascalFieldInstance *GetFieldInstance(TPascalField *field, TAbsPascalVariable *variable) {
    for (TPascalFieldInstance *fi : variable->FieldInstances)
        if (fi->StrucField == field) return fi;
    TPascalFieldInstance *fi =
        NewPascalFieldInstance(field->GetName(), variable->DeclBegins, variable->GetScope());
    fi->HasPropInOwnerChain = IsExactly<TPascalPropertyInstance>(variable) ||
                              (IsExactly<TPascalFieldInstance>(variable) &&
                               static_cast<TPascalFieldInstance *>(variable)->HasPropInOwnerChain);
    SetupInstance(fi, field, variable);
    variable->AddFieldInstance(fi);
    fi->StrucField = field;
    field->SetMustKeep(true);
    AddToIdList(ilFieldInstances, fi);
    return fi;
}

TPascalPropertyInstance *CreatePropertyInstance(TPascalProperty *prop, TAbsPascalVariable *variable) {
    TPascalPropertyInstance *pi =
        NewPascalPropertyInstance(prop->GetName(), variable->DeclBegins, variable->GetScope());
    SetupInstance(pi, prop, variable);
    variable->AddPropertyInstance(pi);
    pi->Prop = prop;
    pi->BaseType = prop->BaseType;
    prop->SetMustKeep(true);
    return pi;
}

TAbsBaseElement *FindInheritedMember(const TAbsBaseElement *member) {
    if (!member) return nullptr;
    const auto *type = As<TPascalType>(member->Owner);
    const auto *ancestor = type ? As<TPascalType>(type->Owner) : nullptr;
    TAbsBaseElement *found = nullptr;
    if (ancestor) ancestor->Members.FindMember(member->NameId, found, 0, -1, true, false);
    return found;
}

std::string TPascalFieldInstance::GetFullName() const {
    std::string text = GetName();
    int steps = 0;
    for (const TAbsBaseElement *o = Owner; o && steps < MaxChainLength; ++steps) {
        if (!IsExactly<TPascalFieldInstance>(o)) return o->GetFullName() + "." + text;
        text = o->GetName() + "." + text;
        o = o->Owner;
    }
    return text;
}

bool TPascalFieldInstance::IsUsed() const {
    return TPascalVariable::IsUsed() || IsOwnerChainUsed();
}

void TPascalFieldInstance::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                                  TParserContext *context) {
    TPascalVariable::Assign(source, objectHandler, newLoc, context);
    if (const auto *src = As<TPascalFieldInstance>(&source)) StrucField = src->StrucField;
}

// ---- Fields, properties, constants

void TPascalField::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                          TParserContext *context) {
    TAbsPascalVariable::Assign(source, objectHandler, newLoc, context);
    if (const auto *src = As<TPascalField>(&source)) CaseBranchIndex = src->CaseBranchIndex;
}

void TPascalProperty::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                             TParserContext *context) {
    TPascalField::Assign(source, objectHandler, newLoc, context);
    const auto *src = As<TPascalProperty>(&source);
    if (!src) return;
    ImplInterfaceProperty = src->ImplInterfaceProperty;
    ReadObj = src->ReadObj;
    WriteObj = src->WriteObj;
    // A base type that is a generic parameter of the declaring type becomes the matching argument.
    if (!src->Owner || !Owner || !src->Owner->GenericParams) return;
    const auto &params = *src->Owner->GenericParams;
    const auto it = std::find(params.begin(), params.end(), BaseType);
    if (it == params.end() || !Owner->GenericArgs) return;
    const auto i = static_cast<std::size_t>(it - params.begin());
    if (i < Owner->GenericArgs->size()) BaseType = (*Owner->GenericArgs)[i];
}

void TPascalConstant::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                             TParserContext *context) {
    TAbsPascalVariable::Assign(source, objectHandler, newLoc, context);
    if (const auto *src = As<TPascalConstant>(&source)) {
        EnumOrdinal = src->EnumOrdinal;
        ValueKey = src->ValueKey;
    }
}

bool TPascalField::IsUsedFromOtherModule() const {
    return TAbsPascalVariable::IsUsedFromOtherModule() || (Owner && Owner->IsUsedFromOtherModule());
}

bool TPascalField::IsUsedInInterfacePart() const {
    return TAbsPascalVariable::IsUsedInInterfacePart() ||
           (Owner && (Owner->IsUsedFromOtherModule() || Owner->IsUsedInInterfacePart()));
}

bool TPascalConstant::IsUsedInInterfacePart() const {
    if (TAbsPascalVariable::IsUsedInInterfacePart()) return true;
    return HasFlag(TElementFlag::Enumerated) && Owner &&
           (Owner->IsUsedFromOtherModule() || Owner->IsUsedInInterfacePart());
}

// ---- Uses

void TAbsPascalVariable::AddRef(TLoc loc, TRefKinds kinds, TParserContext *c) {
    TRefKinds k = kinds;
    const bool structured = IsStructuredTyped(this);
    if (structured && c && (c->CurrentToken() == TCtxToken::Dot || c->NextToken() == TCtxToken::Dot)) {
        k = (k | Bit(TRefKind::Read) | Bit(TRefKind::AlsoMemberAccess)) & ~Bit(TRefKind::Set);
        DoAddRef(loc, k, c);
        if (IsExactly<TPascalFieldInstance>(this))
            CopyOwnerWrites(static_cast<TPascalFieldInstance *>(this), loc);
        return;
    }
    if (c && c->InCodeType(CodeType::InheritedCall) &&
        (IsExactly<TPascalField>(this) || IsExactly<TPascalFieldInstance>(this) ||
         IsExactly<TPascalProperty>(this)))
        k |= Bit(TRefKind::NotSelf);
    if (c && c->InDeclType(DeclType::ForHeader) && c->CurrentKeywordIsIn())
        k = (k & ~Bit(TRefKind::Read)) | Bit(TRefKind::Set);
    DoAddRef(loc, k, c);

    // Indexing a class-typed variable uses the class's default property through this variable.
    const auto *type = As<TPascalType>(PasType);
    if (type && type->PasTypeKind == ktClass && type->DefaultProperty && c &&
        c->CurrentToken() == TCtxToken::LeftBrack) {
        k &= ~(Bit(TRefKind::Read) | Bit(TRefKind::Set));
        k |= c->InAssignmentTarget() ? Bit(TRefKind::Set) : Bit(TRefKind::Read);
        if (c->InAssignmentSource()) k |= Bit(TRefKind::AssignSource);
        TPascalPropertyInstance *pi = FindPropertyInstance(type->DefaultProperty->NameId);
        if (!pi) {
            pi = CreatePropertyInstance(type->DefaultProperty, this);
            AddToIdList(ilPropertyInstances, pi);
        }
        pi->AddRef(loc, k, c);
    }

    if ((HasRefKind(k, TRefKind::Set) || HasRefKind(k, TRefKind::UnkP)) && IsFunction(SubprogOwner) && c &&
        !c->DeclarationStackEmpty() && IsFunction(c->CurrentDeclaration())) {
        auto *f = static_cast<TPascalFunction *>(c->CurrentDeclaration());
        if (NameId == WellKnownIds.Result && WellKnownIds.Result != -1) {
            if (AnalysisGlobals && AnalysisGlobals->TargetCode != 0) f->ResultSet->Add(loc);
        } else if (NameId == f->NameId) {
            f->ResultSet->Add(loc);
        }
    }

    if (IsExactly<TPascalFieldInstance>(this))
        CopyOwnerWrites(static_cast<TPascalFieldInstance *>(this), loc);

    // Writing the whole variable writes each of its field instances.
    if (HasRefKind(kinds, TRefKind::Set) && structured)
        for (std::size_t i = 0; i < FieldInstances.size(); ++i)
            FieldInstances[i]->AddRef(loc, kinds | Bit(TRefKind::Implicit), c);
}

void TPascalField::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    TRefKinds k = kinds;
    if (IsExactly<TPascalField>(this) && IsClassKind(Owner) && HasRefKind(k, TRefKind::Read))
        k |= Bit(TRefKind::SafeRead);
    TAbsPascalVariable::AddRef(loc, k, context);
}

void TPascalProperty::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    TPascalField::AddRef(loc, kinds, context);
    AddAccessorRefs(loc, kinds, context);
}

void TPascalProperty::AddAccessorRefs(TLoc loc, TRefKinds kinds, TParserContext *context) {
    TAccessorGuard guard(this);
    if (!guard.Entered()) return;
    const TRefKinds a = kinds | Bit(TRefKind::Implicit);
    if (HasRefKind(kinds, TRefKind::Read))
        if (auto *read = As<TAbsBaseElement>(ReadObj); read && !TAccessorGuard::IsActive(read)) {
            read->AddRef(loc, a, context);
            if (auto *routine = As<TAbsSubprog>(read)) LinkCall(routine, context);
        }
    if (HasRefKind(kinds, TRefKind::Set)) {
        if (auto *routine = As<TAbsSubprog>(WriteObj)) {
            routine->AddRef(loc, (a & ~Bit(TRefKind::Set)) | Bit(TRefKind::Read), context);
            LinkCall(routine, context);
        } else if (IsExactly<TPascalField>(WriteObj)) {
            static_cast<TPascalField *>(WriteObj)->AddRef(loc, a, context);
        }
    }
    if (GetModIdx() != loc.ModIndex) UsedFromOtherUnit = true;
}

void TPascalConstant::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    TRefKinds k = kinds;
    if (!IsTypedConstant()) {
        if (HasRefKind(k, TRefKind::VarP)) k = (k & ~Bit(TRefKind::VarP)) | Bit(TRefKind::ValP);
        k = (k & ~Bit(TRefKind::Set)) | Bit(TRefKind::Read);
    }
    TAbsPascalVariable::AddRef(loc, k, context);
}

void TPascalPropertyInstance::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    TRefKinds k = kinds;
    DoAddRef(loc, k, context);
    if (Prop) AddAccessorRefs(loc, kinds, context);
}

void TPascalPropertyInstance::AddAccessorRefs(TLoc loc, TRefKinds kinds, TParserContext *context) {
    TAccessorGuard guard(Prop);
    if (!guard.Entered()) return;
    auto *variable = As<TAbsPascalVariable>(Owner);
    const TRefKinds a = kinds | Bit(TRefKind::Implicit);
    auto follow = [&](TAbsElement *accessor, TRefKinds accessorKinds) {
        if (auto *routine = As<TAbsSubprog>(accessor)) {
            TAbsSubprog *used = routine;
            if ((IsExactly<TPascalStrucProcedure>(routine) || IsExactly<TPascalStrucFunction>(routine)) &&
                IsExactly<TPascalType>(routine->Owner) &&
                (GetTypeKind(routine->Owner) == ktInterface ||
                 GetTypeKind(routine->Owner) == ktDispInterface))
                FindImplementingMethod(routine, used);
            if (used) {
                used->AddRef(loc, accessorKinds, context);
                LinkCall(used, context);
            }
        } else if (IsExactly<TPascalField>(accessor)) {
            auto *field = static_cast<TPascalField *>(accessor);
            field->AddRef(loc, a, context);
            if (variable) GetFieldInstance(field, variable)->AddRef(loc, a, context);
        }
    };
    if (HasRefKind(kinds, TRefKind::Read)) follow(Prop->ReadObj, a);
    if (HasRefKind(kinds, TRefKind::Set))
        follow(Prop->WriteObj, (a & ~Bit(TRefKind::Set)) | Bit(TRefKind::Read));
    if (GetModIdx() != loc.ModIndex) Prop->UsedFromOtherUnit = true;
}

} // namespace tav

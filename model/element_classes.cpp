#include "model/element_classes.h"

#include "model/analysis_globals.h"
#include "model/debug_texts.h"
#include "model/element_predicates.h"
#include "model/parser_context.h"
#include "model/source_locator.h"
#include "model/well_known.h"

#include <new>

namespace tav {

TPascalType *RootObjectType = nullptr;
TPascalType *RootInterfaceType = nullptr;

// ---- TDfmObject

TDfmObject::TDfmObject() noexcept : TAbsElement(ClassTag) {
    SetBlank();
}

void TDfmObject::SetBlank() {
    ActionKey = 0;
    AncestorForm = nullptr;
    BorderIcons = 1;
    BorderStyle = 0;
    CaptionKey = 0;
    DfmType = nullptr;
    FontNameKey = 0;
    FormStyle = 0;
    Height = NotGiven;
    HelpContext = 0;
    Left = NotGiven;
    Level = 0;
    ModalResult = 0;
    OwnerForm = nullptr;
    Parent = nullptr;
    Position = 0;
    PropValues.Clear();
    ShortCut = 0;
    TabOrder = -1;
    Top = NotGiven;
    Width = NotGiven;
    SetShowAccelChar(true);
    SetTabStop(true);
    SetParentShowHint(true);
}

void TDfmObject::Clear() {
    TAbsElement::Clear();
    SetBlank();
    SetShowHint(false);
}

// ---- TAbsBaseElement

void TAbsBaseElement::Init(std::string_view name, TLoc loc, std::uint8_t scope) {
    TAbsElement::Init(name, loc);
    SetScope(scope);
}

void TAbsBaseElement::Clear() {
    TAbsElement::Clear();
    BaseGenericType = nullptr;
    GenericArgs.reset();
    GenericParams.reset();
    NumGenericParams = 0;
    Owner = nullptr;
    PasType = nullptr;
    Refs.reset();
    SubprogOwner = nullptr;
}

void TAbsBaseElement::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                             TParserContext *context) {
    const auto *src = As<TAbsBaseElement>(&source);
    if (!src) throw EInvalidCast();
    TAbsElement::Assign(source, objectHandler, newLoc, context);
    BaseGenericType = src->IsGenericDeclaration() ? const_cast<TAbsBaseElement *>(src) : src->BaseGenericType;
    if (src->GenericArgs && !src->GenericParams)
        GenericArgs = std::make_unique<std::vector<TPascalType *>>(*src->GenericArgs);
    else if (src->GenericParams && !src->GenericArgs)
        GenericParams = std::make_unique<std::vector<TPascalType *>>(*src->GenericParams);
    Owner = src->Owner;
    PasType = src->PasType;
    NumGenericParams = src->NumGenericParams;
    if (src->Refs) EnsureRefs().Assign(*src->Refs);
    if (context && src->GetScope() == Ord(TElementFlag::System_Scope)) SetScope(context->SectionScope());
    SubprogOwner = src->SubprogOwner;
}

std::string TAbsBaseElement::GetFullName() const {
    return Owner ? Owner->GetName() + "." + GetName() : GetName();
}

bool TAbsBaseElement::IsAtLoc(TLoc loc) const noexcept {
    return DeclaredAt(loc) || HasRefAt(loc);
}

TRefList &TAbsBaseElement::EnsureRefs() {
    if (!Refs) Refs = std::make_unique<TRefList>(8);
    return *Refs;
}

// A name read before the element became generic must not stay cached.
void TAbsBaseElement::AddGenericParam(TPascalType *t) {
    if (!GenericParams) GenericParams = std::make_unique<std::vector<TPascalType *>>();
    GenericParams->push_back(t);
    CachedName.clear();
}

void TAbsBaseElement::AddGenericArg(TPascalType *t) {
    if (!GenericArgs) GenericArgs = std::make_unique<std::vector<TPascalType *>>();
    GenericArgs->push_back(t);
    CachedName.clear();
}

void TAbsBaseElement::SetLastGenericParam(TPascalType *t) {
    if (!GenericParams) GenericParams = std::make_unique<std::vector<TPascalType *>>();
    if (GenericParams->empty())
        GenericParams->push_back(t);
    else
        GenericParams->back() = t;
    CachedName.clear();
}

bool TAbsBaseElement::SameOwner(const TAbsElement *other) const noexcept {
    const auto *o = As<TAbsBaseElement>(other);
    return o && o->Owner == Owner;
}

namespace {

bool IsMemberHoldingKind(std::uint8_t kind, bool withEnumAndSet) noexcept {
    switch (kind) {
    case ktClass:
    case ktClassRef:
    case ktClassUndefined:
    case ktDispInterface:
    case ktDispInterfaceUndefined:
    case ktInterface:
    case ktInterfaceUndefined:
    case ktOldObject:
    case ktRecord:
        return true;
    case ktEnum:
    case ktSet:
        return withEnumAndSet;
    default:
        return false;
    }
}

} // namespace

bool TAbsBaseElement::HasOwnerNamed(std::int32_t nameId) const noexcept {
    int steps = 0;
    for (const TAbsBaseElement *o = Owner; o && steps < MaxChainLength; o = o->Owner, ++steps)
        if (o->NameId == nameId) return true;
    return false;
}

bool TAbsBaseElement::HasParameterOwner() const noexcept {
    int steps = 0;
    for (const TAbsBaseElement *o = Owner; o && steps < MaxChainLength; o = o->Owner, ++steps)
        if (IsA<TPascalParameter>(o)) return true;
    return false;
}

bool TAbsBaseElement::IsOwnerChainUsed() const {
    int steps = 0;
    for (const TAbsBaseElement *o = Owner; o && steps < MaxChainLength; o = o->Owner, ++steps)
        if (o->IsUsed()) return true;
    return false;
}

bool TAbsBaseElement::SharesTypeWith(const TAbsBaseElement *other) const noexcept {
    if (!other) return false;
    return PasType == other || PasType == other->PasType || other->PasType == this;
}

void TAbsBaseElement::SetOwner(TAbsBaseElement *newOwner) {
    if (newOwner == Owner) return;
    Owner = newOwner;
    auto *type = IsExactly<TPascalType>(newOwner) ? static_cast<TPascalType *>(newOwner) : nullptr;
    if (!type || !IsMemberHoldingKind(type->PasTypeKind, true)) return;
    type->AddMember(this);
    if (IsExactly<TPascalConstant>(this) && type->Members.GetCount() > 0)
        static_cast<TPascalConstant *>(this)->EnumOrdinal =
            static_cast<std::uint16_t>(type->Members.GetCount() - 1);
}

void TAbsSubprog::SetOwner(TAbsBaseElement *newOwner) {
    if (newOwner == Owner) return;
    Owner = newOwner;
    if (IsExactly<TPascalType>(newOwner) && IsMemberHoldingKind(GetTypeKind(newOwner), false))
        static_cast<TPascalType *>(newOwner)->AddMember(this);
}

void TAbsBaseElement::SetPasType(TAbsBaseElement *type) {
    if (type == PasType) return;
    PasType = type;
    if (type)
        if (auto *typed = As<TAbsTypedElement>(this)) typed->SetPasTypeKind(GetTypeKind(type));
    // Without a type (set back to none) an alias keeps the members it has.
    if (IsExactly<TPascalType>(this) && IsExactly<TPascalType>(type))
        static_cast<TPascalType *>(this)->CopyMembersFrom(static_cast<const TPascalType *>(type));
}

void TAbsBaseElement::SetNumGenericParams(std::uint8_t n) {
    if (n == NumGenericParams) return;
    NumGenericParams = n;
    if (n == 0) return;
    std::string text = GetName();
    if (auto p = text.find('<'); p != std::string::npos) text.erase(p);
    text += "<" + std::to_string(n) + ">";
    SetName(text);
    // The element is filed again under its new name; its entry under the old name goes, so that the
    // member lists (and the members of generic instances) hold it once.
    if (IsExactly<TPascalType>(Owner) && IsMemberHoldingKind(GetTypeKind(Owner), false)) {
        auto *owner = static_cast<TPascalType *>(Owner);
        owner->RemoveMemberEntry(this);
        owner->AddMember(this);
    }
}

std::uint8_t GetTypeKind(const TAbsElement *element) noexcept {
    const auto *typed = As<TAbsTypedElement>(element);
    return typed ? typed->PasTypeKind : 0;
}

bool HasReferences(const TAbsElement *element) noexcept {
    const auto *base = As<TAbsBaseElement>(element);
    return base && base->GetRefCount() > 0;
}

// ---- Usage tests

bool TAbsBaseElement::IsUsed() const {
    return GetRefCount() > 0 || HasFlag(TElementFlag::PossiblyUsed) || HasFlag(TElementFlag::MustKeep);
}

bool TAbsSubprog::IsUsed() const {
    return TAbsBaseElement::IsUsed() || IsFormRef() || !CalledBy.empty();
}

bool TAbsBaseElement::IsUsedFromOtherModule() const {
    return Refs && Refs->HasRefOutsideModule(GetModIdx());
}

bool TAbsBaseElement::IsUsedInInterfacePart() const {
    if (!Refs) return false;
    const TModIndex module = GetModIdx();
    const std::int32_t implementationLine = ModuleImplementationLine(module);
    for (const TRef &r : Refs->Items())
        if (r.Loc.ModIndex == module && r.Loc.Line <= implementationLine) return true;
    return false;
}

bool TAbsBaseElement::HasCRef() const {
    if (!Refs) return false;
    for (const TRef &r : Refs->Items())
        if (RefIsRead(r) && RefIsCRef(r)) return true;
    return false;
}

bool TAbsPascalVariable::HasCRef() const {
    if (TAbsBaseElement::HasCRef()) return true;
    if (!Refs) return false;
    for (const TRef &r : Refs->Items())
        if (RefIsSet(r) && RefIsCRef(r)) return true;
    return false;
}

// ---- TJumpLabel, TAbsTypedElement

void TJumpLabel::Clear() {
    TAbsBaseElement::Clear();
    LabelLine = -1;
}

void TJumpLabel::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                        TParserContext *context) {
    TAbsBaseElement::Assign(source, objectHandler, newLoc, context);
    if (const auto *src = As<TJumpLabel>(&source)) LabelLine = src->LabelLine;
}

void TJumpLabel::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    if (context && context->CurrentToken() == TCtxToken::Colon) {
        SetLabelLine(loc);
        return;
    }
    TAbsBaseElement::AddRef(loc, kinds, context);
}

void TAbsTypedElement::Clear() {
    TAbsBaseElement::Clear();
    BaseType = nullptr;
    BaseTypeKind = 0;
    Expressions.clear();
    LowArray.clear();
    HighArray.clear();
    NestedOuter = nullptr;
    PasTypeKind = 0;
    ProcTypeSub = nullptr;
}

void TAbsTypedElement::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                              TParserContext *context) {
    const auto *src = As<TAbsTypedElement>(&source);
    if (!src) throw EInvalidCast();
    TAbsBaseElement::Assign(source, objectHandler, newLoc, context);
    BaseType = src->BaseType;
    BaseTypeKind = src->BaseTypeKind;
    NestedOuter = src->NestedOuter;
    PasTypeKind = src->PasTypeKind;
    ProcTypeSub = src->ProcTypeSub;
    Expressions = src->Expressions;
    LowArray = src->LowArray;
    HighArray = src->HighArray;
}

TAbsElement *TAbsTypedElement::GetBottomType() const {
    if (IsExactly<TPascalType>(this)) {
        // Follow the alias chain to its end; a chain that runs in a cycle ends where it is cut.
        const TAbsBaseElement *t = this;
        for (int steps = 0; steps < MaxChainLength; ++steps) {
            const TAbsBaseElement *next = t->PasType;
            if (!next || next == t) return const_cast<TAbsBaseElement *>(t);
            if (!IsExactly<TPascalType>(next)) return next->GetBottomType();
            t = next;
        }
        return const_cast<TAbsBaseElement *>(t);
    }
    if (PasType)
        if (TAbsElement *bottom = PasType->GetBottomType()) return bottom;
    return PredefinedTypeOfKind(PasTypeKind);
}

void TAbsTypedElement::SetNestedOuter(TPascalType *outer) {
    if (outer == NestedOuter) return;
    NestedOuter = outer;
    if (outer) outer->AddMember(this);
}

bool TAbsTypedElement::IsManaged() const {
    if (IsDeclaredResultVar()) return false;
    switch (PasTypeKind) {
    case ktAnsiString:
    case ktUnicodeString:
    case ktArrayDyn:
    case ktInterface:
        return true;
    default:
        break;
    }
    if (IsExactly<TPascalType>(this)) return HasFlag(TElementFlag::AllFieldsManaged);
    if (IsExactly<TPascalVariable>(this) || IsExactly<TPascalField>(this) ||
        IsExactly<TPascalFieldInstance>(this))
        return PasType && HasManagedRecordType(PasType);
    return false;
}

std::string TAbsTypedElement::GetDebugText() const {
    return ElemDebugName(this) + " PTK=" + PasTypeKindName(PasTypeKind) + " PT=" + ElemDebugName(PasType) +
           " BT=" + ElemDebugName(BaseType) + " BTK=" + PasTypeKindName(BaseTypeKind);
}

// ---- Variable-like elements

void TAbsPascalVariable::Clear() {
    TAbsTypedElement::Clear();
    LastSetAs = nullptr;
    std::vector<TPascalFieldInstance *>().swap(FieldInstances);
    std::vector<TPascalPropertyInstance *>().swap(PropertyInstances);
}

void TAbsPascalVariable::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                                TParserContext *context) {
    const auto *src = As<TAbsPascalVariable>(&source);
    if (!src) throw EInvalidCast();
    TAbsTypedElement::Assign(source, objectHandler, newLoc, context);
    LastSetAs = src->LastSetAs;
    if (!src->FieldInstances.empty()) FieldInstances = src->FieldInstances;
    if (!src->PropertyInstances.empty()) PropertyInstances = src->PropertyInstances;
}

TAbsElement *TAbsPascalVariable::GetSteeringType() const {
    if (IsExactly<TPascalType>(LastSetAs)) return LastSetAs;
    return TAbsTypedElement::GetSteeringType();
}

TPascalFieldInstance *TAbsPascalVariable::FindFieldInstance(std::int32_t nameId) const noexcept {
    for (TPascalFieldInstance *fi : FieldInstances)
        if (fi->NameId == nameId) return fi;
    return nullptr;
}

TPascalPropertyInstance *TAbsPascalVariable::FindPropertyInstance(std::int32_t nameId) const noexcept {
    for (TPascalPropertyInstance *pi : PropertyInstances)
        if (pi->NameId == nameId) return pi;
    return nullptr;
}

void TPascalFieldInstance::Clear() {
    TPascalVariable::Clear();
    HasPropInOwnerChain = false;
    StrucField = nullptr;
}

void TPascalPropertyInstance::Clear() {
    TPascalVariable::Clear();
    Prop = nullptr;
}

void TPascalField::Clear() {
    TAbsPascalVariable::Clear();
    CaseBranchIndex = 0;
}

void TPascalProperty::Clear() {
    TPascalField::Clear();
    ImplInterfaceProperty = nullptr;
    ReadObj = nullptr;
    WriteObj = nullptr;
    UsedFromOtherUnit = false;
}

void TPascalConstant::Clear() {
    TAbsPascalVariable::Clear();
    EnumOrdinal = 0;
    ValueKey = -1;
}

// ---- Routines

void TAbsSubprog::Clear() {
    TAbsBaseElement::Clear();
    WorkCounters = {};
    CalledBy.clear();
    Calls.clear();
    CalledByIndex.reset();
    CallsIndex.reset();
    CodeBeginsLoc = LocNone;
    CodeEndsLoc = LocNone;
    DllNameIndex = -1;
    ImplementationBeginsLoc = LocNone;
    NumCodePaths = 0;
    NumLocalSubprogs = 0;
    Overloads = nullptr;
    OverloadedBy = nullptr;
    Params.clear();
    DecisionPoints = 0;
}

void TPascalStrucProcedure::Clear() {
    TPascalProcedure::Clear();
    ImplInterfaceProcedure = nullptr;
}

TPascalFunction::TPascalFunction() : TPascalFunction(ClassTag) {}

TPascalFunction::TPascalFunction(TElemClass tag)
    : TAbsSubprog(tag), ResultSet(NewLocList(0, 4)), ResultVar(std::make_unique<TPascalVariable>()) {
    ResultVar->Flags.Include(TElementFlag::ResultVar);
}

TPascalFunction::~TPascalFunction() = default;

void TPascalFunction::Clear() {
    TAbsSubprog::Clear();
    CalledAsProc.reset();
    ResultSet->Clear();
    ResultVar->Clear();
    ResultVar->Flags.Include(TElementFlag::ResultVar);
}

void TPascalStrucFunction::Clear() {
    TPascalFunction::Clear();
    ImplInterfaceFunction = nullptr;
}

// ---- Registering a use (the reference list's Add needs the element classes and the context).

void TRefList::Add(TAbsElement *element, TParserContext *context, TLoc loc, TRefKinds kinds,
                   std::int32_t exprIndex, TAbsElement *tag1, TAbsElement *tag2, TAbsElement *tag3,
                   TAbsElement *tag4) {
    if (!context) {
        AddUse(element, nullptr, loc, kinds, exprIndex, tag1, tag2, tag3, tag4);
        return;
    }
    TUseState state; // only what AddUse reads
    state.LastIdentLoc = context->LastIdentLoc();
    for (std::uint8_t code : {CodeType::InitializationSection, CodeType::FinalizationSection})
        if (context->InCodeType(code)) state.CodeTypes |= 1u << code;
    state.StatSeqNo = context->StatSeqNo();
    AddUse(element, &state, loc, kinds, exprIndex, tag1, tag2, tag3, tag4);
}

void TRefList::AddUse(TAbsElement *element, const TUseState *state, TLoc loc, TRefKinds kinds,
                      std::int32_t exprIndex, TAbsElement *tag1, TAbsElement *tag2, TAbsElement *tag3,
                      TAbsElement *tag4) {
    if (AnalysisGlobals && AnalysisGlobals->CollectStatementRefs)
        AnalysisGlobals->StatementRefs.push_back(element);
    TRefKinds recorded = kinds;
    std::uint8_t statSeqNo = 0;
    if (state) {
        if (loc.Line > state->LastIdentLoc.Line) loc = state->LastIdentLoc;
        if (state->InCodeType(CodeType::InitializationSection))
            recorded |= RefKindBit(TRefKind::Initialization);
        else if (state->InCodeType(CodeType::FinalizationSection))
            recorded |= RefKindBit(TRefKind::Finalization);
        statSeqNo = state->StatSeqNo;
    }
    if (IsA<TPascalFunction>(element) &&
        (kinds & RefKinds({TRefKind::InIfCond, TRefKind::RepeatCond, TRefKind::WhileCond})))
        element->SetFlag(TElementFlag::CalledAsFunc, true);
    // Built in its slot: no record is copied.
    ::new (static_cast<void *>(OpenSlot(FCount))) TRef{.Index = 0,
                                                       .StatSeqNo = statSeqNo,
                                                       .Loc = loc,
                                                       .ExprIndex = exprIndex,
                                                       .Kinds = recorded,
                                                       .Tag1 = tag1,
                                                       .Tag2 = tag2,
                                                       .Tag3 = tag3,
                                                       .Tag4 = tag4};
}

} // namespace tav

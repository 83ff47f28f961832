#include "model/element_classes.h"

#include "model/analysis_globals.h"
#include "model/debug_texts.h"
#include "model/parser_context.h"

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

std::string TAbsBaseElement::GetFullName() const {
    return Owner ? Owner->GetName() + "." + GetName() : GetName();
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

bool TAbsBaseElement::SameOwner(const TAbsElement *other) const noexcept {
    const auto *o = As<TAbsBaseElement>(other);
    return o && o->Owner == Owner;
}

std::uint8_t GetTypeKind(const TAbsElement *element) noexcept {
    const auto *typed = As<TAbsTypedElement>(element);
    return typed ? typed->PasTypeKind : 0;
}

// ---- TJumpLabel, TAbsTypedElement, TPascalType

void TJumpLabel::Clear() {
    TAbsBaseElement::Clear();
    LabelLine = -1;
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

std::string TAbsTypedElement::GetDebugText() const {
    return ElemDebugName(this) + " PTK=" + PasTypeKindName(PasTypeKind) + " PT=" + ElemDebugName(PasType) +
           " BT=" + ElemDebugName(BaseType) + " BTK=" + PasTypeKindName(BaseTypeKind);
}

void TPascalType::Clear() {
    TAbsTypedElement::Clear();
    DefaultProperty = nullptr;
    EventProperties.clear();
    Helps = nullptr;
    HelpedBy.clear();
    Interfaces.clear();
}

void TPascalType::SetPasTypeKind(std::uint8_t kind) {
    PasTypeKind = kind;
    if (kind == ktClass && this != RootObjectType)
        Owner = RootObjectType;
    else if (kind == ktInterface && this != RootInterfaceType)
        Owner = RootInterfaceType;
}

// ---- Variable-like elements

void TAbsPascalVariable::Clear() {
    TAbsTypedElement::Clear();
    LastSetAs = nullptr;
    std::vector<TPascalFieldInstance *>().swap(FieldInstances);
    std::vector<TPascalPropertyInstance *>().swap(PropertyInstances);
}

TAbsElement *TAbsPascalVariable::GetSteeringType() const {
    if (IsExactly<TPascalType>(LastSetAs)) return LastSetAs;
    return TAbsTypedElement::GetSteeringType();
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
    : TAbsSubprog(tag), ResultSet(NewLocList(4, 4)), ResultVar(std::make_unique<TPascalVariable>()) {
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
    if (AnalysisGlobals && AnalysisGlobals->CollectStatementRefs)
        AnalysisGlobals->StatementRefs.push_back(element);
    TRef ref;
    ref.Loc = loc;
    ref.Kinds = kinds;
    if (context) {
        const TLoc ident = context->LastIdentLoc();
        if (loc.Line > ident.Line) ref.Loc = ident;
        if (context->InCodeType(CodeType::InitializationSection))
            ref.Kinds |= RefKindBit(TRefKind::Initialization);
        else if (context->InCodeType(CodeType::FinalizationSection))
            ref.Kinds |= RefKindBit(TRefKind::Finalization);
        ref.StatSeqNo = context->StatSeqNo();
    }
    if (IsA<TPascalFunction>(element) &&
        (kinds & RefKinds({TRefKind::InIfCond, TRefKind::RepeatCond, TRefKind::WhileCond})))
        element->SetFlag(TElementFlag::CalledAsFunc, true);
    ref.ExprIndex = exprIndex;
    ref.Tag1 = tag1;
    ref.Tag2 = tag2;
    ref.Tag3 = tag3;
    ref.Tag4 = tag4;
    Append(ref);
}

} // namespace tav

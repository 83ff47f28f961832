#include "model/element_pools.h"

namespace tav {

namespace {
constexpr int InitialPoolObjects = 64;
} // namespace

// Every pool starts with one small block; Grow doubles it up to blocks of MaxGrowth objects.
TObjectPools::TObjectPools() {
    Fields.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    StrucFunctions.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    StrucProcedures.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Operators.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Constants.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Constructors.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Destructors.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    DfmObjects.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Functions.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Parameters.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Procedures.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Properties.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    PropertyInstances.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    FieldInstances.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Types.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Variables.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    JumpLabels.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    Modules.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
    ModuleBlocks.Init(InitialPoolObjects, InitialPoolObjects, &Arena);
}

void TObjectPools::Reset() {
    Fields.Reset();
    StrucFunctions.Reset();
    StrucProcedures.Reset();
    Operators.Reset();
    Constants.Reset();
    Constructors.Reset();
    Destructors.Reset();
    DfmObjects.Reset();
    Functions.Reset();
    Parameters.Reset();
    Procedures.Reset();
    Properties.Reset();
    PropertyInstances.Reset();
    FieldInstances.Reset();
    Types.Reset();
    Variables.Reset();
    JumpLabels.Reset();
    Modules.Reset();
    ModuleBlocks.Reset();
}

namespace {
std::unique_ptr<TObjectPools> &PoolsHolder() {
    static std::unique_ptr<TObjectPools> pools;
    return pools;
}
} // namespace

TObjectPools &ObjectPools() {
    auto &pools = PoolsHolder();
    if (!pools) pools = std::make_unique<TObjectPools>();
    return *pools;
}

void CreateObjectPools() {
    ObjectPools();
}

// Every type handed out was cleared with its member lists: no name is filed any more.
void ResetObjectPools() {
    if (PoolsHolder()) PoolsHolder()->Reset();
    ForgetMemberNames();
}

void FreeObjectPools() noexcept {
    PoolsHolder().reset();
    ForgetMemberNames();
    RootObjectType = nullptr;
    RootInterfaceType = nullptr;
}

std::uint8_t AdjustedMemberScope(std::uint8_t scope, std::uint8_t visibility) noexcept {
    if (scope == Ord(TElementFlag::Interfaced_Scope) &&
        (visibility == Ord(TElementFlag::Private) || visibility == Ord(TElementFlag::StrictPrivate)))
        return Ord(TElementFlag::ModuleGlobal_Scope);
    return scope;
}

namespace {

constexpr std::uint8_t LocalScope = Ord(TElementFlag::Local_Scope);

void NameResult(TPascalFunction *f, TLoc loc) {
    f->ResultVar->Init("Result", loc, LocalScope);
}

} // namespace

TPascalField *NewPascalField(std::string_view name, TLoc loc, std::uint8_t scope, std::uint8_t visibility,
                             bool classVar) {
    TPascalField *e = ObjectPools().Fields.Take();
    e->TAbsElement::Init(name, loc);
    e->SetVisibility(visibility);
    e->SetClassVar(classVar);
    e->SetScope(AdjustedMemberScope(scope, visibility));
    return e;
}

TPascalStrucFunction *NewPascalStrucFunction(std::string_view name, TLoc loc, std::uint8_t scope,
                                             bool classMethod, std::uint8_t visibility, bool noResultName) {
    TPascalStrucFunction *e = ObjectPools().StrucFunctions.Take();
    e->TAbsElement::Init(name, loc);
    e->SetClassMethod(classMethod);
    e->SetVisibility(visibility);
    e->SetScope(AdjustedMemberScope(scope, visibility));
    if (!noResultName) NameResult(e, loc);
    return e;
}

TPascalStrucProcedure *NewPascalStrucProcedure(std::string_view name, TLoc loc, std::uint8_t scope,
                                               bool classMethod, std::uint8_t visibility) {
    TPascalStrucProcedure *e = ObjectPools().StrucProcedures.Take();
    e->TAbsElement::Init(name, loc);
    e->SetClassMethod(classMethod);
    e->SetVisibility(visibility);
    e->SetScope(AdjustedMemberScope(scope, visibility));
    return e;
}

TPascalOperator *NewPascalOperator(std::string_view name, TLoc loc, std::uint8_t scope,
                                   std::uint8_t visibility) {
    TPascalOperator *e = ObjectPools().Operators.Take();
    e->TAbsElement::Init(name, loc);
    e->SetVisibility(visibility);
    e->SetScope(AdjustedMemberScope(scope, visibility));
    NameResult(e, loc);
    return e;
}

TPascalConstant *NewPascalConstant(std::string_view name, TLoc loc, std::uint8_t scope,
                                   std::uint8_t typeKind) {
    TPascalConstant *e = ObjectPools().Constants.Take();
    e->Init(name, loc, scope);
    e->SetPasTypeKind(typeKind);
    return e;
}

TPascalConstructor *NewPascalConstructor(std::string_view name, TLoc loc, std::uint8_t scope,
                                         bool classMethod, std::uint8_t visibility) {
    TPascalConstructor *e = ObjectPools().Constructors.Take();
    e->Init(name, loc, scope);
    e->SetClassMethod(classMethod);
    e->SetVisibility(visibility);
    return e;
}

TPascalDestructor *NewPascalDestructor(std::string_view name, TLoc loc, std::uint8_t scope, bool classMethod,
                                       std::uint8_t visibility) {
    TPascalDestructor *e = ObjectPools().Destructors.Take();
    e->Init(name, loc, scope);
    e->SetClassMethod(classMethod);
    e->SetVisibility(visibility);
    return e;
}

TDfmObject *NewDfmObject(std::string_view name, TLoc loc) {
    TDfmObject *e = ObjectPools().DfmObjects.Take();
    e->Init(name, loc);
    return e;
}

TPascalFunction *NewPascalFunction(std::string_view name, TLoc loc, std::uint8_t scope) {
    TPascalFunction *e = ObjectPools().Functions.Take();
    e->Init(name, loc, scope);
    NameResult(e, loc);
    return e;
}

TPascalParameter *NewPascalParameter(std::string_view name, TLoc loc, std::uint8_t scope,
                                     std::uint8_t paramKind) {
    TPascalParameter *e = ObjectPools().Parameters.Take();
    e->Init(name, loc, scope);
    e->SetParamKind(paramKind);
    return e;
}

TPascalProcedure *NewPascalProcedure(std::string_view name, TLoc loc, std::uint8_t scope) {
    TPascalProcedure *e = ObjectPools().Procedures.Take();
    e->Init(name, loc, scope);
    return e;
}

TPascalProperty *NewPascalProperty(std::string_view name, TLoc loc, std::uint8_t scope,
                                   std::uint8_t visibility, bool classProperty) {
    TPascalProperty *e = ObjectPools().Properties.Take();
    e->TAbsElement::Init(name, loc);
    e->SetVisibility(visibility);
    e->SetClassProperty(classProperty);
    e->SetScope(scope);
    return e;
}

TPascalPropertyInstance *NewPascalPropertyInstance(std::string_view name, TLoc loc, std::uint8_t scope) {
    TPascalPropertyInstance *e = ObjectPools().PropertyInstances.Take();
    e->Init(name, loc, scope);
    return e;
}

TPascalFieldInstance *NewPascalFieldInstance(std::string_view name, TLoc loc, std::uint8_t scope) {
    TPascalFieldInstance *e = ObjectPools().FieldInstances.Take();
    e->Init(name, loc, scope);
    return e;
}

TPascalType *NewPascalType(std::string_view name, TLoc loc, std::uint8_t scope, std::uint8_t typeKind) {
    TPascalType *e = ObjectPools().Types.Take();
    e->Init(name, loc, scope);
    e->SetPasTypeKind(typeKind);
    return e;
}

TPascalType *NewRootPascalType(std::string_view name, TLoc loc, std::uint8_t scope, std::uint8_t typeKind) {
    // Registered as the root before its kind is set, so that the root does not become its own ancestor.
    TPascalType *e = ObjectPools().Types.Take();
    e->Init(name, loc, scope);
    (typeKind == ktClass ? RootObjectType : RootInterfaceType) = e;
    e->SetPasTypeKind(typeKind);
    return e;
}

TPascalVariable *NewPascalVariable(std::string_view name, TLoc loc, std::uint8_t scope) {
    TPascalVariable *e = ObjectPools().Variables.Take();
    e->Init(name, loc, scope);
    return e;
}

TJumpLabel *NewJumpLabel(std::string_view name, TLoc loc, std::uint8_t scope) {
    TJumpLabel *e = ObjectPools().JumpLabels.Take();
    e->Init(name, loc, scope);
    return e;
}

TModule *NewModule(std::string_view name, TLoc loc, std::uint8_t moduleKind) {
    TModule *e = ObjectPools().Modules.Take();
    e->Init(name, loc);
    e->SetModuleKind(moduleKind);
    return e;
}

TModuleBlock *NewModuleBlock(TLoc loc, std::uint8_t blockKind) {
    TModuleBlock *e = ObjectPools().ModuleBlocks.Take();
    e->SetDeclLoc(loc);
    e->ImplementationBeginsLoc = loc;
    e->SetBlockKind(blockKind);
    return e;
}

} // namespace tav

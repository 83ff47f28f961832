// The classes of the code-element tree below the root: base and typed elements, types, variables,
// fields, properties, parameters, constants, instances, routines, modules, labels and form objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/string_list.h"
#include "model/code_element.h"
#include "model/loc_list.h"

namespace tav {

class TBaseExpression;
class TPascalType;
class TAbsSubprog;
class TPascalVariable;
class TPascalParameter;
class TPascalField;
class TPascalProperty;
class TPascalFieldInstance;
class TPascalPropertyInstance;

// ---- An object of a form file.
class TDfmObject : public TAbsElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::DfmObject;
    static constexpr TElemClass LastDescendant = TElemClass::DfmObject;
    static constexpr std::int32_t NotGiven = -32767;

    TDfmObject() noexcept;
    void Clear() override;
    TStringList &PropValueList() noexcept { return PropValues; }
    bool HasNoOwnerForm() const noexcept { return OwnerForm == nullptr; }

    std::int32_t ActionKey = 0;
    TAbsElement *AncestorForm = nullptr;
    std::uint8_t BorderIcons = 1;
    std::uint8_t BorderStyle = 0;
    std::int32_t CaptionKey = 0;
    TAbsElement *DfmType = nullptr;
    std::int32_t FontNameKey = 0;
    std::uint8_t FormStyle = 0;
    std::int32_t Height = NotGiven;
    std::int32_t HelpContext = 0;
    std::int32_t Left = NotGiven;
    std::uint16_t Level = 0;
    std::int32_t ModalResult = 0;
    TAbsElement *OwnerForm = nullptr;
    TAbsElement *Parent = nullptr;
    std::uint8_t Position = 0;
    TStringList PropValues;
    std::int16_t ShortCut = 0;
    std::int16_t TabOrder = -1;
    std::int32_t Top = NotGiven;
    std::int32_t Width = NotGiven;

private:
    void SetBlank();
};

// ---- A program, package, library or unit.
class TModule : public TAbsElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::Module;
    static constexpr TElemClass LastDescendant = TElemClass::Module;
    TModule() noexcept : TAbsElement(ClassTag) {}
};

// ---- Owner, type, enclosing routine, generic parameters and arguments, references.
class TAbsBaseElement : public TAbsElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::AbsBaseElement;
    static constexpr TElemClass LastDescendant = TElemClass::PascalDestructor;

    // The three-argument construction: name and location, then the scope.
    void Init(std::string_view name, TLoc loc, std::uint8_t scope);
    using TAbsElement::Init;

    void Clear() override;
    std::string GetFullName() const override;

    virtual TAbsElement *GetBottomType() const { return nullptr; }
    virtual TAbsElement *GetSteeringType() const { return PasType; }

    void FreeRefs() noexcept { Refs.reset(); }
    // The reference list, created on first use (capacity and growth step 8).
    TRefList &EnsureRefs();

    bool IsGenericDeclaration() const noexcept { return GenericParams != nullptr; }
    bool IsGenericInstance() const noexcept { return GenericArgs != nullptr; }
    void AddGenericParam(TPascalType *t);
    void AddGenericArg(TPascalType *t);
    int GetGenericArgCount() const noexcept {
        return GenericArgs ? static_cast<int>(GenericArgs->size()) : 0;
    }

    bool SameOwner(const TAbsElement *other) const noexcept;
    bool HasSubprogOwner() const noexcept { return SubprogOwner != nullptr; }

    TAbsElement *BaseGenericType = nullptr;
    std::unique_ptr<std::vector<TPascalType *>> GenericArgs;   // present: a generic instance
    std::unique_ptr<std::vector<TPascalType *>> GenericParams; // present: a generic declaration
    std::uint8_t NumGenericParams = 0;
    TAbsBaseElement *Owner = nullptr;
    TAbsBaseElement *PasType = nullptr;
    std::unique_ptr<TRefList> Refs;
    TAbsSubprog *SubprogOwner = nullptr;

protected:
    explicit TAbsBaseElement(TElemClass tag) noexcept : TAbsElement(tag) {}
};

// The type kind of a typed element; 0 for any other element.
std::uint8_t GetTypeKind(const TAbsElement *element) noexcept;

// ---- A goto label.
class TJumpLabel : public TAbsBaseElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::JumpLabel;
    static constexpr TElemClass LastDescendant = TElemClass::JumpLabel;
    TJumpLabel() noexcept : TAbsBaseElement(ClassTag) {}
    void Clear() override;
    void SetLabelLine(TLoc loc) noexcept { LabelLine = loc.Line; }

    std::int32_t LabelLine = -1;
};

// ---- Type kind, base type, array bounds, nested-outer type, procedural-type routine.
class TAbsTypedElement : public TAbsBaseElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::AbsTypedElement;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstant;

    void Clear() override;
    std::string GetDebugText() const override;
    TAbsElement *GetSteeringType() const override { return BaseType ? BaseType : PasType; }
    virtual void SetPasTypeKind(std::uint8_t kind) { PasTypeKind = kind; }
    // Whether an integer fits the element's integer kind (an array's element kind for arrays).
    bool ValueFitsType(std::int64_t value) const noexcept;
    int DimensionCount() const noexcept { return static_cast<int>(LowArray.size()); }
    TAbsElement *EnsureBaseType() noexcept {
        if (!BaseType) BaseType = PasType;
        return BaseType;
    }

    TAbsElement *BaseType = nullptr;
    std::uint8_t BaseTypeKind = 0;
    std::vector<TBaseExpression *> Expressions; // not owned: the expression manager keeps them
    std::vector<TBaseExpression *> LowArray;
    std::vector<TBaseExpression *> HighArray;
    TAbsElement *NestedOuter = nullptr;
    std::uint8_t PasTypeKind = 0;
    TAbsElement *ProcTypeSub = nullptr;

protected:
    explicit TAbsTypedElement(TElemClass tag) noexcept : TAbsBaseElement(tag) {}
};

// ---- A declared or predefined type.
class TPascalType : public TAbsTypedElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalType;
    static constexpr TElemClass LastDescendant = TElemClass::PascalType;
    TPascalType() noexcept : TAbsTypedElement(ClassTag) {}

    void Clear() override;
    std::string GetFullName() const override { return GetName(); }
    TAbsElement *GetSteeringType() const override { return const_cast<TPascalType *>(this); }
    // Classes and interfaces get TObject and IInterface as default ancestors.
    void SetPasTypeKind(std::uint8_t kind) override;

    TPascalProperty *DefaultProperty = nullptr;
    std::vector<TPascalProperty *> EventProperties;
    TPascalType *Helps = nullptr;
    std::vector<TPascalType *> HelpedBy;
    std::vector<TPascalType *> Interfaces;
};

// The predefined TObject and IInterface of the current build (set by NewRootPascalType).
extern TPascalType *RootObjectType;
extern TPascalType *RootInterfaceType;

// ---- Variable-like elements.
class TAbsPascalVariable : public TAbsTypedElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::AbsPascalVariable;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstant;

    void Clear() override;
    TAbsElement *GetSteeringType() const override;

    TAbsElement *LastSetAs = nullptr;
    std::vector<TPascalFieldInstance *> FieldInstances;
    std::vector<TPascalPropertyInstance *> PropertyInstances;

protected:
    explicit TAbsPascalVariable(TElemClass tag) noexcept : TAbsTypedElement(tag) {}
};

class TPascalVariable : public TAbsPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalVariable;
    static constexpr TElemClass LastDescendant = TElemClass::PascalPropertyInstance;
    TPascalVariable() noexcept : TAbsPascalVariable(ClassTag) {}

protected:
    explicit TPascalVariable(TElemClass tag) noexcept : TAbsPascalVariable(tag) {}
};

class TPascalFieldInstance : public TPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalFieldInstance;
    static constexpr TElemClass LastDescendant = TElemClass::PascalFieldInstance;
    TPascalFieldInstance() noexcept : TPascalVariable(ClassTag) {}
    void Clear() override;

    bool HasPropInOwnerChain = false;
    TPascalField *StrucField = nullptr;
};

class TPascalPropertyInstance : public TPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalPropertyInstance;
    static constexpr TElemClass LastDescendant = TElemClass::PascalPropertyInstance;
    TPascalPropertyInstance() noexcept : TPascalVariable(ClassTag) {}
    void Clear() override;

    TPascalProperty *Prop = nullptr;
};

class TPascalField : public TAbsPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalField;
    static constexpr TElemClass LastDescendant = TElemClass::PascalProperty;
    TPascalField() noexcept : TAbsPascalVariable(ClassTag) {}
    void Clear() override;
    void SetClassVar(bool on) noexcept { SetFlag(TElementFlag::ClassVar, on); }

    std::int16_t CaseBranchIndex = 0;

protected:
    explicit TPascalField(TElemClass tag) noexcept : TAbsPascalVariable(tag) {}
};

class TPascalProperty : public TPascalField {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalProperty;
    static constexpr TElemClass LastDescendant = TElemClass::PascalProperty;
    TPascalProperty() noexcept : TPascalField(ClassTag) {}
    void Clear() override;
    void SetClassProperty(bool on) noexcept { SetFlag(TElementFlag::ClassProperty, on); }

    TAbsElement *ImplInterfaceProperty = nullptr;
    TAbsElement *ReadObj = nullptr;
    TAbsElement *WriteObj = nullptr;
    bool UsedFromOtherUnit = false;
};

class TPascalParameter : public TAbsPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalParameter;
    static constexpr TElemClass LastDescendant = TElemClass::PascalParameter;
    TPascalParameter() noexcept : TAbsPascalVariable(ClassTag) {}
    // The kind is one of the flags 46 to 52, kept mutually exclusive; 0 = none.
    void SetParamKind(std::uint8_t kind) noexcept {
        Flags.ExcludeRange(ParamKindFirst, ParamKindLast);
        if (kind != 0) Flags.Include(kind);
    }
    std::uint8_t GetParamKind() const noexcept { return Flags.FirstOf(ParamKindFirst, ParamKindLast); }
};

class TPascalConstant : public TAbsPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalConstant;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstant;
    TPascalConstant() noexcept : TAbsPascalVariable(ClassTag) {}
    void Clear() override;

    std::uint16_t EnumOrdinal = 0;
    std::int32_t ValueKey = -1; // id in the literal table; -1 = none
};

// ---- Routines.
class TAbsSubprog : public TAbsBaseElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::AbsSubprog;
    static constexpr TElemClass LastDescendant = TElemClass::PascalDestructor;

    void Clear() override;
    TLoc GetDefinitionLoc() const noexcept override { return ImplementationBeginsLoc; }
    TLoc GetEndLoc() const noexcept override { return CodeEndsLoc; }
    int ParamCount() const noexcept { return static_cast<int>(Params.size()); }

    std::array<std::uint16_t, 3> WorkCounters{};
    std::vector<TAbsSubprog *> CalledBy;
    std::vector<TAbsSubprog *> Calls;
    TLoc CodeBeginsLoc = LocNone;
    TLoc CodeEndsLoc = LocNone;
    std::int32_t DllNameIndex = -1;
    TLoc ImplementationBeginsLoc = LocNone;
    std::uint64_t NumCodePaths = 0;
    std::uint8_t NumLocalSubprogs = 0;
    TAbsSubprog *Overloads = nullptr;
    TAbsSubprog *OverloadedBy = nullptr;
    std::vector<TPascalParameter *> Params;
    std::uint16_t DecisionPoints = 0;

protected:
    explicit TAbsSubprog(TElemClass tag) noexcept : TAbsBaseElement(tag) {}
};

// The main, initialization or finalization block of a module.
class TModuleBlock : public TAbsSubprog {
public:
    static constexpr TElemClass ClassTag = TElemClass::ModuleBlock;
    static constexpr TElemClass LastDescendant = TElemClass::ModuleBlock;
    TModuleBlock() noexcept : TAbsSubprog(ClassTag) {}
};

class TPascalProcedure : public TAbsSubprog {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalProcedure;
    static constexpr TElemClass LastDescendant = TElemClass::PascalStrucProcedure;
    TPascalProcedure() noexcept : TAbsSubprog(ClassTag) {}

protected:
    explicit TPascalProcedure(TElemClass tag) noexcept : TAbsSubprog(tag) {}
};

class TPascalStrucProcedure : public TPascalProcedure {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalStrucProcedure;
    static constexpr TElemClass LastDescendant = TElemClass::PascalStrucProcedure;
    TPascalStrucProcedure() noexcept : TPascalProcedure(ClassTag) {}
    void Clear() override;

    TAbsElement *ImplInterfaceProcedure = nullptr;
};

class TPascalFunction : public TAbsSubprog {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalFunction;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstructor;
    TPascalFunction();
    ~TPascalFunction() override;
    void Clear() override;

    std::unique_ptr<TRefList> CalledAsProc; // uses as a statement, created on first use
    ILocList ResultSet;                     // where the result is set
    std::unique_ptr<TPascalVariable> ResultVar;

protected:
    explicit TPascalFunction(TElemClass tag);
};

class TPascalStrucFunction : public TPascalFunction {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalStrucFunction;
    static constexpr TElemClass LastDescendant = TElemClass::PascalOperator;
    TPascalStrucFunction() : TPascalFunction(ClassTag) {}
    void Clear() override;

    TAbsElement *ImplInterfaceFunction = nullptr;

protected:
    explicit TPascalStrucFunction(TElemClass tag) : TPascalFunction(tag) {}
};

class TPascalOperator : public TPascalStrucFunction {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalOperator;
    static constexpr TElemClass LastDescendant = TElemClass::PascalOperator;
    TPascalOperator() : TPascalStrucFunction(ClassTag) {}
};

class TPascalConstructor : public TPascalFunction {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalConstructor;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstructor;
    TPascalConstructor() : TPascalFunction(ClassTag) {}
};

class TPascalDestructor : public TAbsSubprog {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalDestructor;
    static constexpr TElemClass LastDescendant = TElemClass::PascalDestructor;
    TPascalDestructor() noexcept : TAbsSubprog(ClassTag) {}
};

} // namespace tav

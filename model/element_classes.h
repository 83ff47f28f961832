// The classes of the code-element tree below the root: base and typed elements, types, variables,
// fields, properties, parameters, constants, instances, routines, modules, labels and form objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/string_list.h"
#include "model/code_element.h"
#include "model/loc_list.h"
#include "model/members.h"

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

// Owner and ancestor chains of sound source are short; a longer one runs in a cycle (broken source), and
// every walk along a chain stops after this many steps.
constexpr int MaxChainLength = 1000;

// ---- An object of a form file.
class TDfmObject : public TAbsElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::DfmObject;
    static constexpr TElemClass LastDescendant = TElemClass::DfmObject;
    static constexpr std::int32_t NotGiven = -32767;

    TDfmObject() noexcept;
    void Clear() override;
    void DumpTo(TStringList &lines, int indent) const override;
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
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    std::string GetFullName() const override;
    // Declared at the location, or used there.
    bool IsAtLoc(TLoc loc) const noexcept override;
    void DumpTo(TStringList &lines, int indent) const override;

    virtual TAbsElement *GetBottomType() const { return nullptr; }
    virtual TAbsElement *GetSteeringType() const { return PasType; }
    virtual bool IsUsed() const;
    virtual bool IsUsedFromOtherModule() const;
    // Stores the owner; an owner type of a structured, enumeration or set kind gets the element as member.
    virtual void SetOwner(TAbsBaseElement *newOwner);
    // Registers a use (see DoAddRef); the caller's kinds are not changed.
    virtual void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context);
    virtual bool HasCRef() const;
    virtual bool IsUsedInInterfacePart() const;

    // Stores the type; a typed element takes its kind, a type its members.
    void SetPasType(TAbsBaseElement *type);
    // Re-interns the name as "name<N>" and registers the element again with its owner type.
    void SetNumGenericParams(std::uint8_t n);

    bool IsGenericDeclaration() const noexcept { return GenericParams != nullptr; }
    bool IsGenericInstance() const noexcept { return GenericArgs != nullptr; }
    void AddGenericParam(TPascalType *t);
    void AddGenericArg(TPascalType *t);
    // Replaces the last parameter (the constraint read after its name); on an empty list it is appended.
    void SetLastGenericParam(TPascalType *t);
    int GetGenericArgCount() const noexcept {
        return GenericArgs ? static_cast<int>(GenericArgs->size()) : 0;
    }

    bool SameOwner(const TAbsElement *other) const noexcept;
    bool HasSubprogOwner() const noexcept { return SubprogOwner != nullptr; }
    bool TypeHasFields() const noexcept { return PasType && PasType->HasField(); }
    bool HasOwnerNamed(std::int32_t nameId) const noexcept;
    bool IsOrHasOwnerNamed(std::int32_t nameId) const noexcept {
        return NameId == nameId || HasOwnerNamed(nameId);
    }
    bool HasParameterOwner() const noexcept;
    bool IsNestedType() const noexcept { return HasFlag(TElementFlag::NestedType); }
    // Some element of the owner chain (not the element itself) is used.
    bool IsOwnerChainUsed() const;
    // For two types: one is the other's type, or both have the same type.
    bool SharesTypeWith(const TAbsBaseElement *other) const noexcept;

    // ---- References.
    void FreeRefs() noexcept { Refs.reset(); }
    // The reference list, created on first use (capacity and growth step 8).
    TRefList &EnsureRefs();
    TRefList &GetRefList() { return EnsureRefs(); }
    // Completes the kinds from the parser context, links assignments and appends the record.
    void DoAddRef(TLoc loc, TRefKinds &kinds, TParserContext *context);
    int GetRefCount() const noexcept { return Refs ? Refs->GetCount() : 0; }
    int GetReadRefCount() const noexcept { return Refs ? Refs->ReadCount() : 0; }
    bool HasReadRefs() const noexcept { return GetReadRefCount() > 0; }
    TLoc GetLastReadLoc() const noexcept;
    // Copies the last record; false (and EmptyRef) when there is none.
    bool GetLastRef(TRef &ref) const noexcept;
    bool HasRefAt(TLoc loc) const noexcept { return Refs && Refs->HasRefAt(loc); }
    bool HasWriteRefBetween(TLoc first, TLoc last) const noexcept;
    // The corrections of the last record do nothing without a record.
    void ReplaceLastRef(const TRef &ref);
    void RemoveLastReadRef();
    void AddKindToLastAssignment(unsigned kind);
    void MarkLastRefCreated(TAbsElement *constructor, TAbsElement *classType);
    void MarkLastRefFreed();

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
// The object is a base element with at least one reference.
bool HasReferences(const TAbsElement *element) noexcept;

// ---- A goto label.
class TJumpLabel : public TAbsBaseElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::JumpLabel;
    static constexpr TElemClass LastDescendant = TElemClass::JumpLabel;
    TJumpLabel() noexcept : TAbsBaseElement(ClassTag) {}
    void Clear() override;
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    // Its placement (the name before a colon) only records the line.
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;
    void SetLabelLine(TLoc loc) noexcept { LabelLine = loc.Line; }

    std::int32_t LabelLine = -1;
};

// ---- Type kind, base type, array bounds, nested-outer type, procedural-type routine.
class TAbsTypedElement : public TAbsBaseElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::AbsTypedElement;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstant;

    void Clear() override;
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    std::string GetDebugText() const override;
    TAbsElement *GetBottomType() const override;
    TAbsElement *GetSteeringType() const override { return BaseType ? BaseType : PasType; }
    virtual void SetPasTypeKind(std::uint8_t kind) { PasTypeKind = kind; }
    // Whether an integer fits the element's integer kind (an array's element kind for arrays).
    bool ValueFitsType(std::int64_t value) const noexcept;
    int DimensionCount() const noexcept { return static_cast<int>(LowArray.size()); }
    TAbsElement *EnsureBaseType() noexcept {
        if (!BaseType) BaseType = PasType;
        return BaseType;
    }
    // Records the type the element is declared in, as a member of that type.
    void SetNestedOuter(TPascalType *outer);
    bool IsDeclaredResultVar() const noexcept {
        return HasFlag(TElementFlag::ResultVar) && !IsLocNone(DeclBegins);
    }
    // A value of a managed type (long string, dynamic array, interface, record of managed fields).
    bool IsManaged() const;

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
    TPascalType() noexcept : TAbsTypedElement(ClassTag), ImplementersStamp(NewImplementersStamp()) {}

    void Clear() override;
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    std::string GetFullName() const override { return GetName(); }
    TAbsElement *GetSteeringType() const override { return const_cast<TPascalType *>(this); }
    // A type's owner is its ancestor: it is stored, never registered.
    void SetOwner(TAbsBaseElement *newOwner) override { Owner = newOwner; }
    // Classes and interfaces get TObject and IInterface as default ancestors.
    void SetPasTypeKind(std::uint8_t kind) override;

    // ---- Members.
    void AddMember(TAbsBaseElement *member);
    void RemoveMember(std::int32_t nameId);
    // Removes the element itself (not another of its name) from both lists.
    void RemoveMemberEntry(const TAbsBaseElement *member);
    // The member named `nameId` as seen from `context` (may be nil), with `modules` (may be nil) the module
    // indexes whose helpers count, later ones preferred; `argCount` -1 for any.
    TAbsBaseElement *FindMember(std::int32_t nameId, const TAbsElement *context,
                                const std::vector<TModIndex> *modules, bool searchHelpers, int argCount,
                                bool membersFirst) const;
    TAbsBaseElement *FindMemberOfKind(std::int32_t nameId, std::uint8_t idKind, bool classLevelOnly) const;
    TAbsBaseElement *FindConstructorForArgs(int argCount) const;
    bool HasOperatorNamed(std::int32_t nameId) const;
    void CopyMembersFrom(const TPascalType *source);
    void UpdateManagedFieldFlags();

    // ---- Helpers and interfaces.
    void AddHelper(TPascalType *helper);
    bool IsHelper() const noexcept { return Helps != nullptr; }
    // This type's helpers, then its ancestors', each once.
    void CollectHelpers(std::vector<TPascalType *> &list) const;
    void AddInterface(TPascalType *i);
    const std::vector<TPascalType *> &GetInterfaces() const noexcept { return Interfaces; }
    bool ImplementsInterface(const TPascalType *i) const noexcept;
    bool HasInterfaces() const noexcept { return !Interfaces.empty(); }
    int GetInterfaceCount() const noexcept { return static_cast<int>(Interfaces.size()); }
    bool InterfacesHaveMember(std::int32_t nameId) const;
    bool IsMemberOfSelfOrHelper(const TAbsElement *member) const noexcept;
    bool IsMemberOfHierarchy(const TAbsElement *member) const noexcept;
    bool IsFormClassByMembers() const;

    // ---- Generic instantiation.
    // Rebuilds both member lists with copies of the source's members made through the handler.
    void AssignMembersInstantiated(const TPascalType &source, TObjectHandler *objectHandler);
    // In every typed member: the type and base type `oldType` become `newType`.
    void ReplaceTypeInMembers(const TAbsElement *oldType, TAbsBaseElement *newType);

    TMembers ClassMembers{true, this};
    TPascalProperty *DefaultProperty = nullptr;
    std::vector<TPascalProperty *> EventProperties;
    TPascalType *Helps = nullptr;
    std::vector<TPascalType *> HelpedBy;
    TMembers Members{false, this};
    // Changes whenever the set of types that list this one among their interfaces may have changed:
    // a type adds it, or this object is cleared. Unique over all types and all their states.
    std::uint64_t ImplementersStamp;

    // A fresh value for ImplementersStamp.
    static std::uint64_t NewImplementersStamp() noexcept;
    // Changes whenever a type with interfaces is cleared (its interfaces no longer count).
    static std::uint64_t InterfaceListsGeneration() noexcept;

private:
    // Only through AddInterface, Assign and Clear: each keeps the stamps above up to date.
    std::vector<TPascalType *> Interfaces;

    void AddHelperAt(TPascalType *helper, int depth);
    bool HasHelpersInChain() const noexcept;
};

// The predefined TObject and IInterface of the current build (set by NewRootPascalType).
extern TPascalType *RootObjectType;
extern TPascalType *RootInterfaceType;

// The element `member` belongs to `type` or one of its descendants, or to a helper of one of them.
bool IsMemberOfDescendantOrHelper(const TPascalType *type, const TAbsElement *member) noexcept;

// ---- Variable-like elements.
class TAbsPascalVariable : public TAbsTypedElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::AbsPascalVariable;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstant;

    void Clear() override;
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    TAbsElement *GetSteeringType() const override;
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;
    bool HasCRef() const override;

    void AddFieldInstance(TPascalFieldInstance *fi) { FieldInstances.push_back(fi); }
    void AddPropertyInstance(TPascalPropertyInstance *pi) { PropertyInstances.push_back(pi); }
    TPascalFieldInstance *FindFieldInstance(std::int32_t nameId) const noexcept;
    TPascalPropertyInstance *FindPropertyInstance(std::int32_t nameId) const noexcept;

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
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    // The owner's full name, ".", the name (Customer.Address.City).
    std::string GetFullName() const override;
    bool IsUsed() const override;

    bool HasPropInOwnerChain = false;
    TPascalField *StrucField = nullptr;
};

class TPascalPropertyInstance : public TPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalPropertyInstance;
    static constexpr TElemClass LastDescendant = TElemClass::PascalPropertyInstance;
    TPascalPropertyInstance() noexcept : TPascalVariable(ClassTag) {}
    void Clear() override;
    void DumpTo(TStringList &lines, int indent) const override;
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;
    // Passes a use on to the property's accessors as reached through the owning variable.
    void AddAccessorRefs(TLoc loc, TRefKinds kinds, TParserContext *context);

    TPascalProperty *Prop = nullptr;
};

class TPascalField : public TAbsPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalField;
    static constexpr TElemClass LastDescendant = TElemClass::PascalProperty;
    TPascalField() noexcept : TAbsPascalVariable(ClassTag) {}
    void Clear() override;
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;
    bool IsUsedFromOtherModule() const override;
    bool IsUsedInInterfacePart() const override;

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
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;
    // Passes a use on to the read or write accessor.
    void AddAccessorRefs(TLoc loc, TRefKinds kinds, TParserContext *context);
    bool HasReadAccessor() const noexcept { return ReadObj != nullptr; }
    bool HasWriteAccessor() const noexcept { return WriteObj != nullptr; }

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
    // "var S : string": the kind prefix, the name and the type's name.
    std::string GetDisplayName() const override;
    // Also true on the lines of the routine's implementation heading.
    bool IsAtLoc(TLoc loc) const noexcept override;
    void SetPasTypeKind(std::uint8_t kind) override { PasTypeKind = kind; }

    // The kind is one of the flags 46 to 52, kept mutually exclusive; 0 = none.
    void SetParamKind(std::uint8_t kind) noexcept {
        Flags.ExcludeRange(ParamKindFirst, ParamKindLast);
        if (kind != 0) Flags.Include(kind);
    }
    std::uint8_t GetParamKind() const noexcept { return Flags.FirstOf(ParamKindFirst, ParamKindLast); }
    bool IsUntyped() const noexcept;
    bool IsVarOrOut() const noexcept;
    bool SameKind(const TPascalParameter &other) const noexcept {
        return GetParamKind() == other.GetParamKind();
    }
    bool SameAs(const TPascalParameter &other) const noexcept;
    // The position in the routine's parameter list; -1 when not there.
    int GetIndex() const noexcept;
    bool IsInterfaceMethodParam() const noexcept;
};

class TPascalConstant : public TAbsPascalVariable {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalConstant;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstant;
    TPascalConstant() noexcept : TAbsPascalVariable(ClassTag) {}
    void Clear() override;
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;
    bool IsUsedInInterfacePart() const override;

    std::uint16_t EnumOrdinal = 0;
    std::int32_t ValueKey = -1; // id in the literal table; -1 = none
};

// The field instance of structure field `field` reached through `variable`, made on first use.
TPascalFieldInstance *GetFieldInstance(TPascalField *field, TAbsPascalVariable *variable);
// A new property instance of `prop` reached through `variable` (the caller lists it in the context).
TPascalPropertyInstance *CreatePropertyInstance(TPascalProperty *prop, TAbsPascalVariable *variable);
// For a member of a type: the member of the same name in the nearest ancestor; nil when none.
TAbsBaseElement *FindInheritedMember(const TAbsBaseElement *member);

// ---- Routines.
class TAbsSubprog : public TAbsBaseElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::AbsSubprog;
    static constexpr TElemClass LastDescendant = TElemClass::PascalDestructor;

    void Clear() override;
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    TLoc GetDefinitionLoc() const noexcept override { return ImplementationBeginsLoc; }
    TLoc GetEndLoc() const noexcept override { return CodeEndsLoc; }
    bool ContainsLoc(TLoc loc) const noexcept override;
    bool IsUsed() const override;
    void SetOwner(TAbsBaseElement *newOwner) override;
    // Assignments to the routine's name are not uses; neither are uses of a routine that is not
    // implemented yet outside declarations.
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;
    // Same name, and pairwise the same parameter kinds and types.
    virtual bool HasSameSignature(const TAbsSubprog *other) const;

    std::vector<TPascalParameter *> &GetParams() noexcept { return Params; }
    int GetParamCount() const noexcept { return static_cast<int>(Params.size()); }
    int ParamCount() const noexcept { return GetParamCount(); }
    // std::out_of_range outside 0 .. count - 1.
    TPascalParameter *GetParam(int index) const { return Params.at(static_cast<std::size_t>(index)); }
    int GetDefaultParamCount() const noexcept;
    int GetRequiredParamCount() const noexcept;
    bool AcceptsArgCount(int n) const noexcept;
    int GetCallsCount() const noexcept { return static_cast<int>(Calls.size()); }
    int GetCalledByCount() const noexcept { return static_cast<int>(CalledBy.size()); }
    bool IsOnlyCalledBySelf() const noexcept;
    // -1 without a body; else the code lines of the body as the source module counts them.
    int GetCodeLineCount() const;
    int GetDecisionPoints() const;
    bool IsBodyShort() const noexcept { return CodeEndsLoc.Line - CodeBeginsLoc.Line <= 1; }
    // Enters `callee` in Calls and this routine in the callee's CalledBy, each once.
    void AddCall(TAbsSubprog *callee);

    // A hash index beside a long Calls or CalledBy list, so that a routine called from thousands of places
    // is entered once per caller without a scan of all its callers. It takes in the entries appended to
    // the list since its last use; whoever replaces or empties the list drops the index.
    struct TListIndex {
        std::unordered_set<const TAbsSubprog *> Entries;
        std::size_t Indexed = 0;
    };

    std::array<std::uint16_t, 3> WorkCounters{};
    std::vector<TAbsSubprog *> CalledBy;
    std::vector<TAbsSubprog *> Calls;
    std::unique_ptr<TListIndex> CalledByIndex;
    std::unique_ptr<TListIndex> CallsIndex;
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

// The routine implements an interface method.
bool ImplementsInterfaceMethod(const TAbsElement *m) noexcept;

// The main, initialization or finalization block of a module.
class TModuleBlock : public TAbsSubprog {
public:
    static constexpr TElemClass ClassTag = TElemClass::ModuleBlock;
    static constexpr TElemClass LastDescendant = TElemClass::ModuleBlock;
    TModuleBlock() noexcept : TAbsSubprog(ClassTag) {}
    TModIndex GetModIdx() const noexcept override { return DeclBegins.ModIndex; }
    std::string GetFullName() const override;
    void DumpTo(TStringList &lines, int indent) const override;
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
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;

    TAbsElement *ImplInterfaceProcedure = nullptr;
};

class TPascalFunction : public TAbsSubprog {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalFunction;
    static constexpr TElemClass LastDescendant = TElemClass::PascalConstructor;
    TPascalFunction();
    ~TPascalFunction() override;
    void Clear() override;
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    TAbsElement *GetSteeringType() const override;
    // An assignment to the function's name sets its result.
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;
    bool HasSameSignature(const TAbsSubprog *other) const override;
    // Records a call whose result is discarded.
    void AddCalledAsProcRef(TLoc loc, TParserContext *context);
    TAbsBaseElement *GetResultType() const noexcept { return ResultVar->PasType; }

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
    void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                TParserContext *context) override;
    void DumpTo(TStringList &lines, int indent) const override;
    void AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) override;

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
    bool IsUsed() const override { return true; }
};

class TPascalDestructor : public TAbsSubprog {
public:
    static constexpr TElemClass ClassTag = TElemClass::PascalDestructor;
    static constexpr TElemClass LastDescendant = TElemClass::PascalDestructor;
    TPascalDestructor() noexcept : TAbsSubprog(ClassTag) {}
    bool IsUsed() const override { return true; }
};

} // namespace tav

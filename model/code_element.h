// The root of the code-element class tree: the interned name with its case mask, the declaration
// location, the directive and flag sets with their accessors, and the pooling contract (blank
// construction, Clear, Assign).
//
// Elements live in the process-wide pools for the life of the process; every link between elements is a
// non-owning raw pointer. Exact-class and descendant tests use the class tag, numbered in preorder of the
// tree, so "X or a descendant" is one range test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exceptions.h"
#include "model/element_enums.h"
#include "model/locations.h"

namespace tav {

class TStringList;
class TObjectHandler;
class TParserContext;

// Raised when an element is asked to copy an element of another branch of the class tree.
class EInvalidCast : public Exception {
public:
    EInvalidCast() : Exception("Invalid class typecast") {}
};

// The classes of the tree in preorder; each class's descendants follow it directly.
enum class TElemClass : std::uint8_t {
    AbsElement,
    DfmObject,
    Module,
    AbsBaseElement,
    JumpLabel,
    AbsTypedElement,
    PascalType,
    AbsPascalVariable,
    PascalVariable,
    PascalFieldInstance,
    PascalPropertyInstance,
    PascalField,
    PascalProperty,
    PascalParameter,
    PascalConstant,
    AbsSubprog,
    ModuleBlock,
    PascalProcedure,
    PascalStrucProcedure,
    PascalFunction,
    PascalStrucFunction,
    PascalOperator,
    PascalConstructor,
    PascalDestructor,
};

// The class name of a tag ("TPascalType").
const char *ElemClassName(TElemClass tag) noexcept;

class TAbsElement {
public:
    static constexpr TElemClass ClassTag = TElemClass::AbsElement;
    static constexpr TElemClass LastDescendant = TElemClass::PascalDestructor;

    virtual ~TAbsElement() = default;
    TAbsElement(const TAbsElement &) = delete;
    TAbsElement &operator=(const TAbsElement &) = delete;

    TElemClass ElemClass() const noexcept { return FClass; }
    const char *ClassName() const noexcept { return ElemClassName(FClass); }

    // Sets the location, then the name when it is not empty (the two-argument construction).
    void Init(std::string_view name, TLoc loc);

    // ---- Virtual operations.
    virtual std::string GetDisplayName() const { return GetName(); }
    virtual TModIndex GetModIdx() const noexcept;
    virtual std::string GetFullName() const { return GetName(); }
    virtual TLoc GetDefinitionLoc() const noexcept { return DeclBegins; }
    virtual TLoc GetEndLoc() const noexcept { return {DeclBegins.ModIndex, DeclEndLine}; }
    virtual bool IsAtLoc(TLoc loc) const noexcept { return DeclaredAt(loc); }
    // Returns the element to its blank state for reuse by its pool.
    virtual void Clear();
    // Makes this element a copy of `source` declared at `newLoc`.
    virtual void Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                        TParserContext *context);
    virtual std::string GetDebugText() const;
    virtual bool ContainsLoc(TLoc loc) const noexcept;
    // Appends the debug lines of the element, each starting with `indent` blanks.
    virtual void DumpTo(TStringList &lines, int indent) const;

    // ---- Names.
    // Interns the ASCII-lower-cased name in the identifier table and records which of the first 64
    // characters are capitals; an empty name changes nothing.
    void SetName(std::string_view name);
    // The name as declared (generic declarations show their parameters, see the source).
    std::string GetName() const;
    // The name as GetName() makes it, without copying a kept name: a view of the kept name (kept now where
    // GetName() keeps it), or else of `scratch` holding the name built.
    std::string_view ReadName(std::string &scratch) const;
    std::string GetModuleName() const;
    std::string GetShortModuleName() const;

    // ---- Locations.
    void SetDeclLoc(TLoc loc) noexcept;
    std::int32_t GetDeclLine() const noexcept { return DeclBegins.Line; }
    bool DeclaredAt(TLoc loc) const noexcept { return IsDeclared() && DeclBegins == loc; }

    // ---- Flags.
    bool HasFlag(TElementFlag f) const noexcept { return Flags.Has(f); }
    void SetFlag(TElementFlag f, bool on) noexcept { Flags.Set(f, on); }

    void SetFlag1(bool on) noexcept { SetFlag(TElementFlag::Flag1, on); }
    bool IsFlag2() const noexcept { return HasFlag(TElementFlag::Flag2); }
    void SetFlag2(bool on) noexcept { SetFlag(TElementFlag::Flag2, on); }
    void SetFlag3(bool on) noexcept { SetFlag(TElementFlag::Flag3, on); }
    bool IsDeclared() const noexcept { return HasFlag(TElementFlag::Declared); }
    void SetDeclared(bool on) noexcept { SetFlag(TElementFlag::Declared, on); }
    bool IsPredefined() const noexcept { return HasFlag(TElementFlag::Predefined); }
    void SetPredefined(bool on) noexcept { SetFlag(TElementFlag::Predefined, on); }
    bool IsDeclaredOrPredefined() const noexcept { return IsDeclared() || IsPredefined(); }
    // For true includes Intrinsic and Predefined; for false changes nothing.
    void MarkIntrinsic(bool on) noexcept;
    void SetMustKeep(bool on) noexcept { SetFlag(TElementFlag::MustKeep, on); }
    bool IsLocalScope() const noexcept { return HasFlag(TElementFlag::Local_Scope); }
    bool IsNestedConstant() const noexcept { return HasFlag(TElementFlag::NestedConstant); }
    void SetNestedConstant(bool on) noexcept { SetFlag(TElementFlag::NestedConstant, on); }
    bool IsAbsoluteSource() const noexcept { return HasFlag(TElementFlag::AbsoluteSource); }
    void SetAbsoluteSource(bool on) noexcept { SetFlag(TElementFlag::AbsoluteSource, on); }
    bool IsExceptionVar() const noexcept { return HasFlag(TElementFlag::ExceptionVar); }
    void SetExceptionVar(bool on) noexcept { SetFlag(TElementFlag::ExceptionVar, on); }
    bool IsFormInherited() const noexcept { return HasFlag(TElementFlag::IsFormInherited); }
    void SetFormInherited(bool on) noexcept { SetFlag(TElementFlag::IsFormInherited, on); }
    void SetDfmParent(bool on) noexcept { SetFlag(TElementFlag::DfmParent, on); }
    void SetShowAccelChar(bool on) noexcept { SetFlag(TElementFlag::ShowAccelChar, on); }
    void SetTabStop(bool on) noexcept { SetFlag(TElementFlag::TabStop, on); }
    bool IsFormRef() const noexcept { return HasFlag(TElementFlag::FormRef); }
    void SetFormRef(bool on) noexcept { SetFlag(TElementFlag::FormRef, on); }
    bool IsImplemented() const noexcept { return HasFlag(TElementFlag::Implemented); }
    void SetImplemented(bool on) noexcept { SetFlag(TElementFlag::Implemented, on); }
    void SetClassMethod(bool on) noexcept { SetFlag(TElementFlag::ClassMethod, on); }
    void SetInheritedCalled(bool on) noexcept { SetFlag(TElementFlag::InheritedCalled, on); }
    void SetHasDotMember(bool on) noexcept { SetFlag(TElementFlag::HasDotMember, on); }
    void SetHasFocusControl(bool on) noexcept { SetFlag(TElementFlag::HasFocusControl, on); }
    void SetHasHint(bool on) noexcept { SetFlag(TElementFlag::HasHint, on); }
    void SetHasOnClickEvent(bool on) noexcept { SetFlag(TElementFlag::HasOnClickEvent, on); }
    void SetFlag72(bool on) noexcept { SetFlag(TElementFlag::Flag72, on); }
    bool IsForLoopVar() const noexcept { return HasFlag(TElementFlag::ForLoopVar); }
    // With true the last use also becomes a write (the loop statement writes its variable).
    void SetForLoopVar(bool on);
    void SetAbstractClass(bool on) noexcept { SetFlag(TElementFlag::AbstractClass, on); }
    void SetSealedClass(bool on) noexcept { SetFlag(TElementFlag::SealedClass, on); }
    bool HasField() const noexcept { return HasFlag(TElementFlag::HasField); }
    void SetHasField(bool on) noexcept { SetFlag(TElementFlag::HasField, on); }
    void SetHasGUID(bool on) noexcept { SetFlag(TElementFlag::HasGUID, on); }
    void SetHasNestedConstants(bool on) noexcept { SetFlag(TElementFlag::HasNestedConstants, on); }
    void SetHasNestedTypes(bool on) noexcept { SetFlag(TElementFlag::HasNestedTypes, on); }
    void SetNestedType(bool on) noexcept { SetFlag(TElementFlag::NestedType, on); }
    bool IsForward() const noexcept { return HasDirective(Directives, TDirective::Forward); }
    void SetCalledAsFunc(bool on) noexcept { SetFlag(TElementFlag::CalledAsFunc, on); }
    void SetNameAsResult(bool on) noexcept { SetFlag(TElementFlag::NameAsResult, on); }
    void SetClassVar(bool on) noexcept { SetFlag(TElementFlag::ClassVar, on); }
    void SetClassProperty(bool on) noexcept { SetFlag(TElementFlag::ClassProperty, on); }
    bool IsVariantField() const noexcept { return HasFlag(TElementFlag::VariantField); }
    void SetVariantField(bool on) noexcept { SetFlag(TElementFlag::VariantField, on); }
    void SetEnumerated(bool on) noexcept { SetFlag(TElementFlag::Enumerated, on); }
    void SetInlineConst(bool on) noexcept { SetFlag(TElementFlag::InlineConst, on); }
    bool IsResourceString() const noexcept { return HasFlag(TElementFlag::ResourceString); }
    void SetResourceString(bool on) noexcept { SetFlag(TElementFlag::ResourceString, on); }
    bool HasDefaultParam() const noexcept { return HasFlag(TElementFlag::DefaultParam); }
    void SetDefaultParam(bool on) noexcept { SetFlag(TElementFlag::DefaultParam, on); }
    bool IsInlineVar() const noexcept { return HasFlag(TElementFlag::InlineVar); }
    void SetInlineVar(bool on) noexcept { SetFlag(TElementFlag::InlineVar, on); }
    void SetThreadVar(bool on) noexcept { SetFlag(TElementFlag::ThreadVar, on); }
    bool IsProcTypeSub() const noexcept { return HasFlag(TElementFlag::ProcTypeSub); }
    void SetProcTypeSub(bool on) noexcept { SetFlag(TElementFlag::ProcTypeSub, on); }
    bool IsTypedConstant() const noexcept { return HasFlag(TElementFlag::TypedConstant); }
    void SetTypedConstant(bool on) noexcept { SetFlag(TElementFlag::TypedConstant, on); }
    void SetShowHint(bool on) noexcept { SetFlag(TElementFlag::ShowHint, on); }
    void SetParentShowHint(bool on) noexcept { SetFlag(TElementFlag::ParentShowHint, on); }
    void SetPossiblyUsed(bool on) noexcept { SetFlag(TElementFlag::PossiblyUsed, on); }

    // ---- Codes kept in flag groups: a setter clears its group, then sets the member (1 to 95; 0 leaves
    // the group empty).
    void SetModuleKind(std::uint8_t kind) noexcept { SetGroupMember(ModuleKindFirst, ModuleKindLast, kind); }
    void SetScope(std::uint8_t scope) noexcept { SetGroupMember(ScopeFirst, ScopeLast, scope); }
    void SetVisibility(std::uint8_t v) noexcept { SetGroupMember(VisibilityFirst, VisibilityLast, v); }
    void SetZeroInitKind(std::uint8_t kind) noexcept {
        SetGroupMember(ZeroInitKindFirst, ZeroInitKindLast, kind);
    }
    void SetBlockKind(std::uint8_t kind) noexcept { SetGroupMember(BlockKindFirst, BlockKindLast, kind); }
    std::uint8_t GetScope() const noexcept { return Flags.FirstOf(ScopeFirst, ScopeLast); }
    std::uint8_t GetVisibility() const noexcept { return Flags.FirstOf(VisibilityFirst, VisibilityLast); }
    std::uint8_t GetBlockKind() const noexcept { return Flags.FirstOf(BlockKindFirst, BlockKindLast); }
    std::string GetScopeName() const;
    std::string GetVisibilityText() const;

    // ---- Fields.
    TLoc DeclBegins = LocNone;
    std::int32_t DeclEndLine = -1;
    TDirectives Directives = 0;
    TElementFlags Flags;
    std::int32_t NameId = 0; // 0 = no name
    mutable std::string CachedName;
    std::int32_t Tag = 0;
    std::uint64_t CaseMask = 0;
    // Set once the element is added to a member list (and never cleared): its name ids from then on are
    // noted as member names (NoteMemberName).
    bool FiledAsMember = false;

protected:
    // The blank element (what the pools make).
    explicit TAbsElement(TElemClass tag) noexcept : FClass(tag) {}

private:
    void SetGroupMember(unsigned first, unsigned last, std::uint8_t member) noexcept {
        Flags.ExcludeRange(first, last);
        if (member != 0) Flags.Include(member);
    }

    TElemClass FClass;
};

// ---- Class tests by tag.

// `e` is of class T or a descendant.
template <class T> bool IsA(const TAbsElement *e) noexcept {
    return e && e->ElemClass() >= T::ClassTag && e->ElemClass() <= T::LastDescendant;
}
// `e` is exactly of class T.
template <class T> bool IsExactly(const TAbsElement *e) noexcept {
    return e && e->ElemClass() == T::ClassTag;
}
template <class T> T *As(TAbsElement *e) noexcept {
    return IsA<T>(e) ? static_cast<T *>(e) : nullptr;
}
template <class T> const T *As(const TAbsElement *e) noexcept {
    return IsA<T>(e) ? static_cast<const T *>(e) : nullptr;
}

// The element's name is not empty, equals `s` without regard to case and differs from it with case.
bool NameDiffersInCaseOnly(const TAbsElement *element, std::string_view s);

// GetName() without regard to case, read without building it: the cached name, or the interned text of
// the name id (empty when the current table holds no such id). False for a generic declaration, whose
// name is built of more than its id, and for nil.
bool NameTextInPlace(const TAbsElement *element, std::string_view &text) noexcept;

// "<" and the names of the generic parameters joined by "," and ">" ("?" for a missing one); empty for an
// element without parameters.
std::string GenericParamsText(const TAbsElement *element);
// The element's name cut before its first "<", then "<", the arguments' names ("?" for a missing one)
// joined by "," and ">"; the bare name for no arguments.
std::string MakeGenericInstanceName(const TAbsElement *element, const std::vector<TAbsElement *> &args);

// Counts the renames of named elements (a name id replaced by another); indexes by name id that were made
// before a rename are made again.
extern std::uint64_t NameChangeCount;

// Interns a name and computes its case mask (bit i: character i is "A".."Z", i < 64).
std::uint64_t NameCaseMask(std::string_view name) noexcept;
// Applies a case mask to a lower-case text.
std::string ApplyCaseMask(std::string_view lower, std::uint64_t mask);

} // namespace tav

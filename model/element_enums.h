// The enumerations that describe every code element: element flags, declaration directives, identifier
// kinds and type kinds. Their ordinals are stored and compared as numbers everywhere, so they are fixed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// ---- Element flags (ordinals 1 to 88; 0, 4 to 9 and 72 carry no member).

enum class TElementFlag : std::uint8_t {
    Flag1 = 1,
    Flag2 = 2,
    Flag3 = 3,
    Declared = 10,
    Intrinsic = 11,
    Predefined = 12,
    MustKeep = 13,
    ZeroInitField = 14,
    Probably_ZeroInitField = 15,
    ZeroInitString = 16,
    Probably_ZeroInitString = 17,
    Program_Module = 18,
    Package_Module = 19,
    Library = 20,
    Unit = 21,
    Main_Block = 22,
    Init_Block = 23,
    Final_Block = 24,
    System_Scope = 25,
    Interfaced_Scope = 26,
    ModuleGlobal_Scope = 27,
    Local_Scope = 28,
    Private = 29,
    StrictPrivate = 30,
    Protected = 31,
    StrictProtected = 32,
    Public = 33,
    Published = 34,
    Automated = 35,
    PublicPublished = 36, // text "Public/Published"
    BadClassScopeOrder = 37,
    AbstractClass = 38,
    SealedClass = 39,
    ClassVar = 40,
    ClassProperty = 41,
    HasNestedConstants = 42,
    HasNestedTypes = 43,
    NestedConstant = 44,
    NestedType = 45,
    ValParam = 46,
    ConstParam = 47,
    UntypedConstParam = 48,
    VarParam = 49,
    UntypedVarParam = 50,
    OutParam = 51,
    UntypedOutParam = 52,
    AbsoluteSource = 53,
    ClassInstantiated = 54,
    DefaultParam = 55,
    ExceptionVar = 56,
    IsFormInherited = 57,
    DfmParent = 58,
    ShowAccelChar = 59,
    TabStop = 60,
    FormRef = 61,
    Implemented = 62,
    ClassMethod = 63,
    CalledAsFunc = 64,
    InheritedCalled = 65,
    HasDotMember = 66,
    HasField = 67,
    HasFocusControl = 68,
    HasGUID = 69,
    HasHint = 70,
    HasOnClickEvent = 71,
    Flag72 = 72, // no name in the flag texts
    ForLoopVar = 73,
    InlineConst = 74,
    InlineVar = 75,
    ThreadVar = 76,
    Enumerated = 77,
    ProcTypeSub = 78,
    ResourceString = 79,
    ResultVar = 80,
    TypedConstant = 81,
    VariantField = 82,
    AllFieldsManaged = 83,
    RecordWithManagedField = 84,
    NameAsResult = 85,
    ShowHint = 86,
    ParentShowHint = 87,
    PossiblyUsed = 88,
};

constexpr std::uint8_t Ord(TElementFlag f) noexcept {
    return static_cast<std::uint8_t>(f);
}

// The first and last member of the flag groups that double as codes.
constexpr std::uint8_t ModuleKindFirst = 18, ModuleKindLast = 21;
constexpr std::uint8_t BlockKindFirst = 22, BlockKindLast = 24;
constexpr std::uint8_t ScopeFirst = 25, ScopeLast = 28;
constexpr std::uint8_t VisibilityFirst = 29, VisibilityLast = 36;
constexpr std::uint8_t ParamKindFirst = 46, ParamKindLast = 52;
constexpr std::uint8_t ZeroInitKindFirst = 14, ZeroInitKindLast = 17;

// A set of element flags: bit n stands for ordinal n; 96 bits, of which 89 to 95 stay clear in practice.
class TElementFlags {
public:
    static constexpr unsigned BitCount = 96;

    constexpr bool Has(unsigned n) const noexcept {
        return n < BitCount && (FWords[n >> 6] >> (n & 63)) & 1u;
    }
    constexpr bool Has(TElementFlag f) const noexcept { return Has(Ord(f)); }
    constexpr void Include(unsigned n) noexcept {
        if (n < BitCount) FWords[n >> 6] |= std::uint64_t(1) << (n & 63);
    }
    constexpr void Include(TElementFlag f) noexcept { Include(Ord(f)); }
    constexpr void Exclude(unsigned n) noexcept {
        if (n < BitCount) FWords[n >> 6] &= ~(std::uint64_t(1) << (n & 63));
    }
    constexpr void Exclude(TElementFlag f) noexcept { Exclude(Ord(f)); }
    constexpr void Set(TElementFlag f, bool on) noexcept { on ? Include(f) : Exclude(f); }
    // Clears the members first..last (inclusive).
    constexpr void ExcludeRange(unsigned first, unsigned last) noexcept {
        for (unsigned n = first; n <= last; ++n)
            Exclude(n);
    }
    // The first member of first..last that is set, 0 when none is.
    constexpr std::uint8_t FirstOf(unsigned first, unsigned last) const noexcept {
        for (unsigned n = first; n <= last; ++n)
            if (Has(n)) return static_cast<std::uint8_t>(n);
        return 0;
    }
    constexpr bool Empty() const noexcept { return FWords[0] == 0 && FWords[1] == 0; }
    constexpr void Clear() noexcept { FWords[0] = FWords[1] = 0; }
    constexpr bool operator==(const TElementFlags &) const noexcept = default;

private:
    std::uint64_t FWords[2] = {0, 0};
};

// ---- Directives: bit numbers 0 to 63 in a 64-bit set (0, 3, 12 and 61 to 63 carry no member).

enum class TDirective : std::uint8_t {
    Absolute = 1,
    Abstract = 2,
    AsmCode = 4,
    AsmMacro = 5,
    Assembler = 6,
    Automated = 7,
    Cdecl = 8,
    DefaultProp = 9,
    DefaultValue = 10,
    Delayed = 11,
    Deprecated = 13,
    Dispid = 14,
    Dynamic = 15,
    Experimental = 16,
    Export = 17,
    Exports = 18,
    External = 19,
    Far = 20,
    Final = 21,
    Forward = 22,
    Implements = 23,
    Index = 24,
    InlineCode = 25,
    InlineMacro = 26,
    Interrupt = 27,
    Library = 28,
    Local = 29,
    Message = 30,
    Name = 31,
    Near = 32,
    Inline = 33,
    Nodefault = 34,
    Noreturn = 35,
    Operator = 36,
    Overload = 37,
    Override = 38,
    Pascal = 39,
    Platform = 40,
    Private = 41,
    Protected = 42,
    Public = 43,
    Published = 44,
    Read = 45,
    Readonly = 46,
    Register = 47,
    Reintroduce = 48,
    Remove = 49,
    Resident = 50,
    Safecall = 51,
    Sealed = 52,
    Static = 53,
    Stdcall = 54,
    Stored = 55,
    Unsafe = 56,
    Varargs = 57,
    Virtual = 58,
    Write = 59,
    Writeonly = 60,
};

using TDirectives = std::uint64_t;

constexpr TDirectives DirectiveBit(TDirective d) noexcept {
    return TDirectives(1) << static_cast<unsigned>(d);
}
constexpr bool HasDirective(TDirectives set, TDirective d) noexcept {
    return (set & DirectiveBit(d)) != 0;
}

// ---- Identifier kinds (0 to 34; 13, 14, 18, 21 and 25 have no debug name).

enum TPascalIdKind : std::uint8_t {
    ikUnknown = 0,
    ikClassConstructor = 1,
    ikClassDestructor = 2,
    ikClassField = 3,
    ikClassFunction = 4,
    ikClassOperator = 5,
    ikClassProcedure = 6,
    ikClassProp = 7,
    ikConst = 8,
    ikConstructor = 9,
    ikDestructor = 10,
    ikDispInterfaceFunc = 11,
    ikDispInterfaceProc = 12,
    ikFunction = 15,
    ikInterfaceFunc = 16,
    ikInterfaceProc = 17,
    ikLabel = 19,
    ikModule = 20,
    ikOperator = 22,
    ikParam = 23,
    ikProcedure = 24,
    ikRecordConstructor = 26,
    ikRecordDestructor = 27,
    ikRecField = 28,
    ikRecordFunction = 29,
    ikRecordOperator = 30,
    ikRecordProcedure = 31,
    ikRecordProp = 32,
    ikType = 33,
    ikVar = 34,
};

// ---- Type kinds (0 to 49).

enum TPasTypeKind : std::uint8_t {
    ktUnknown = 0,
    ktAnsiChar,
    ktAnsiString,
    ktArrayDyn,
    ktArrayStat,
    ktBoolean,
    ktByteBool,
    ktClass,
    ktClassRef,
    ktClassUndefined,
    ktComp, // 10
    ktCurrency,
    ktDispInterface,
    ktDispInterfaceUndefined,
    ktDouble,
    ktEnum,
    ktExtended,
    ktFileTyped,
    ktFileUntyped,
    ktFloat,
    ktInt8, // 20
    ktInt16,
    ktInt32,
    ktInt64,
    ktInterface,
    ktInterfaceUndefined,
    ktLongBool,
    ktOldObject,
    ktOleVariant,
    ktPAnsiChar,
    ktPointer, // 30
    ktProceduralType,
    ktPWideChar,
    ktReal,
    ktReal48,
    ktRecord,
    ktSet,
    ktShortString,
    ktSimple,
    ktSingle,
    ktSubrange, // 40
    ktUInt8,
    ktUInt16,
    ktUInt32,
    ktUInt64,
    ktUnicodeString,
    ktVariant,
    ktWideChar,
    ktWideString,
    ktWordBool, // 49
};

constexpr unsigned TypeKindCount = 50;

// ---- Texts of the debug dumps.

// The member name; "???" for every value without one (and for 56 and 83).
std::string ElementFlagName(std::uint8_t flag);
// The ik name; "??? <n>" for a value without a member.
std::string PascalIdKindName(std::uint8_t kind);
// The kt name; "??? <n>" for 50 to 255.
std::string PasTypeKindName(std::uint8_t kind);
// The inverses of the two above over 0 to ikVar and 0 to TypeKindCount - 1: the kind whose name is `name`,
// -1 for none.
int PascalIdKindOfName(std::string_view name);
int PasTypeKindOfName(std::string_view name) noexcept;
// The parameter kind as a parameter dump writes it; empty for a value that is no parameter kind.
std::string ParamKindDebugName(std::uint8_t kind);
// The names of the set flags joined by "," (VariantField before TypedConstant; 56 and 83 left out).
std::string ElementFlagsDebugText(const TElementFlags &flags);
// The debug texts of the directives, each with its leading blank; DefaultValue before DefaultProp.
std::string DirectiveDebugText(TDirectives directives);

} // namespace tav

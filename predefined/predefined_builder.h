// The predefined-element builder: the operations through which every predefined identifier of a target
// comes into existence (declared at the System location, marked predefined or intrinsic, typed, owned,
// listed in the build's element lists and entered in the predefined registry by name id), the type
// resolution the tables rely on, and the process-wide well-known type and routine pointers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/dyn_arrays.h"
#include "foundation/exceptions.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "predefined/table_rows.h"

namespace tav {

// Raised when a type name is resolved while the build knows no type at all.
class EPredefinedTypeMissing : public Exception {
public:
    using Exception::Exception;
};

// The location of every predefined element: module 1 (System), line 0.
inline constexpr TLoc PredefinedLoc{1, 0};

// The simple types, in the order of the base list every target's list is cut from.
enum class TSimpleType : std::uint8_t {
    AnsiChar,
    AnsiString,
    Boolean,
    Byte,
    ByteBool,
    Cardinal,
    Char,
    Comp,
    Currency,
    Double,
    Extended,
    Int64,
    Integer,
    LongBool,
    LongInt,
    LongWord,
    NativeInt,
    NativeUInt,
    OleVariant,
    OpenString,
    Real,
    Real48,
    ShortInt,
    ShortString,
    Single,
    SmallInt,
    Text,
    TextFile,
    UInt64,
    UnicodeString,
    Variant,
    WideChar,
    WideString,
    Word,
    WordBool,
    PAnsiChar,
    PChar,
    Pointer,
    PWideChar,
};
inline constexpr std::size_t SimpleTypeCount = 39;
std::string_view SimpleTypeName(TSimpleType t) noexcept;

// The well-known type pointers of the current target; nil where the target has no such type.
struct TPredefinedTypes {
    std::array<TPascalType *, SimpleTypeCount> Simple{};
    TPascalType *TObject = nullptr;
    TPascalType *IInterface = nullptr;
    TPascalType *TMethod = nullptr;
    TPascalType *TInterfacedObject = nullptr;
    // Classes of the class library, stored when the parser meets them in the units that declare them.
    TPascalType *TControl = nullptr;
    TPascalType *TList = nullptr;
    TPascalType *TStringList = nullptr;
    TPascalType *TDataSet = nullptr;
    TPascalType *TCustomADODataSet = nullptr;
    TPascalType *TCustomSQLDataSet = nullptr;
    TPascalType *TFDCustomCommand = nullptr;
    TPascalType *TFDRDBMSDataSet = nullptr;

    TPascalType *Get(TSimpleType t) const noexcept { return Simple[static_cast<std::size_t>(t)]; }
};

// The well-known routine pointers. A field with several overloads has one pointer per overload.
enum class TRoutineField : std::uint8_t {
    Addr,
    Append,
    Assign,
    Assigned,
    AssignFile,
    AtomicCmpExchange,
    AtomicDecrement,
    AtomicExchange,
    AtomicIncrement,
    Break,
    BlockRead,
    BlockWrite,
    BuiltInArcTan,
    BuiltInArcTan2,
    BuiltInCos,
    BuiltInLn,
    BuiltInXPlus1,
    BuiltInLog10,
    BuiltInLog2,
    BuiltInSin,
    BuiltInSqrt,
    BuiltInTan,
    Close,
    CloseFile,
    Continue,
    Dec,
    Default,
    Delete,
    Dispose,
    Eof,
    Eoln,
    Erase,
    Exclude,
    Exit,
    Fail,
    FilePos,
    FileSize,
    FillChar,
    Finalize,
    Flush,
    FreeMem,
    GetDir,
    GetMem,
    GetTypeKind,
    Halt,
    HasWeakRef,
    Hi,
    High,
    Inc,
    Include,
    Initialize,
    IsConstValue,
    IsManagedType,
    Length,
    Lo,
    Low,
    MemoryBarrier,
    Move,
    MulDivInt64,
    New,
    Ord,
    Read,
    Readln,
    ReallocMem,
    Rename,
    Reset,
    ReturnAddress,
    Rewrite,
    Seek,
    SeekEof,
    SeekEoln,
    SetLength,
    SetString,
    SetTextBuf,
    SizeOf,
    Truncate,
    TypeHandle,
    Val,
    VarCast,
    VarCopy,
    Write,
    Writeln,
    // Written by the declaration tables and the parser.
    AllocMem,
    GetMemory,
    Free,
    Format,
    LoadLibrary,
    LoadPackage,
    Count_
};
inline constexpr std::size_t RoutineFieldCount = static_cast<std::size_t>(TRoutineField::Count_);
inline constexpr int MaxRoutineOverloads = 6;

std::string_view RoutineFieldName(TRoutineField f) noexcept;
// The number of pointers of a field (1 to 6).
int RoutineFieldPointerCount(TRoutineField f) noexcept;
// The field of a name as the tables write it; false when there is none.
bool RoutineFieldByName(std::string_view name, TRoutineField &field) noexcept;

struct TPredefinedRoutines {
    std::array<std::array<TAbsElement *, MaxRoutineOverloads>, RoutineFieldCount> Slots{};

    // Pointer n (1-based) of a field.
    TAbsElement *Get(TRoutineField f, int n = 1) const noexcept {
        return Slots[static_cast<std::size_t>(f)][static_cast<std::size_t>(n - 1)];
    }
    void Set(TRoutineField f, int n, TAbsElement *e) noexcept {
        Slots[static_cast<std::size_t>(f)][static_cast<std::size_t>(n - 1)] = e;
    }
    // Whether `e` (not nil) is one of the pointers of the field.
    bool Is(TRoutineField f, const TAbsElement *e) const noexcept;
    void Clear() noexcept { Slots = {}; }
};

// The result of a type-name resolution.
struct TResolvedType {
    TPascalType *Type = nullptr;
    std::uint8_t Kind = ktUnknown;
};

// Everything the builder and the rebuild keep between calls, for the worker thread of the build.
struct TPredefinedState {
    TPredefinedState();

    // Predefined elements by name id; the element entered last under a name wins.
    TDynPointerArray<TAbsElement> ElementRegistry;
    TPredefinedTypes Types;
    TPredefinedRoutines Routines;
    TPascalVariable *SelfVariable = nullptr;
    TPascalType *GenericParamType = nullptr;
    // The element lists the builder appends to; nil: those of the current analysis context.
    TIdLists *Lists = nullptr;

    // The type list's index by lower-case display name (first entry wins), caught up on every lookup.
    struct TTypeIndex {
        const TIdList *List = nullptr;
        int Indexed = 0;
        std::uint64_t NameChanges = 0;
        std::unordered_map<std::string, TPascalType *> ByName;
    } TypeIndex;

    std::span<TAbsElement *const> Registry() const noexcept {
        return {ElementRegistry.begin(), ElementRegistry.end()};
    }
    // The registry entry of a name id; nil outside.
    TAbsElement *Registered(std::int32_t nameId) const noexcept;
    // The registry entry of a name (interned lower-case); nil when the name is unknown.
    TAbsElement *RegisteredByName(std::string_view name) const;
};

TPredefinedState &Predefined();

// The list the builder appends to.
TIdList &PredefinedList(TIdListIndex index);

// ---- Type names.
// Maps the tables' internal type names ("_ShortStr", ...) to real type names; any other name unchanged.
std::string_view NormalizeInternalTypeName(std::string_view typeName) noexcept;
// The special words string/file/array/set/object/pointer, then the first listed type of that display
// name, else the type added last; raises EPredefinedTypeMissing with no type listed at all.
TResolvedType ResolvePredefinedType(std::string_view typeName);

// ---- Builder operations. Every type name passes through NormalizeInternalTypeName first.
using TParamSpan = std::span<const TRoutineTableParam>;

TPascalConstant *AddPredefinedConstant(std::string_view name, std::uint8_t kind, bool intrinsic,
                                       TAbsBaseElement *owner, bool hasValue, std::string_view value);
TPascalConstant *AddIntrinsicConstant(std::string_view name, std::uint8_t kind);
TPascalVariable *AddPredefinedVariable(std::string_view name, std::string_view typeName,
                                       TDirectives directives, bool intrinsic);
TPascalVariable *AddIntrinsicVariable(std::string_view name, std::string_view typeName);
TPascalType *AddPredefinedType(std::string_view name, std::uint8_t kind, bool intrinsic, int genericCount,
                               TPascalType *nestedOuter, TAbsElement *baseType, std::uint8_t baseKind);
TPascalType *AddSimpleType(std::string_view name, std::uint8_t kind, TAbsElement *baseType,
                           std::uint8_t baseKind);
TPascalType *AddRootType(std::string_view name, std::uint8_t kind);
TPascalField *AddRecordField(std::string_view name, std::string_view typeName, TAbsBaseElement *owner,
                             std::uint8_t visibility, TDirectives directives);
TPascalFunction *AddPredefinedFunction(std::string_view name, TParamSpan params, std::string_view resultType,
                                       TDirectives directives, bool intrinsic);
TPascalFunction *AddIntrinsicFunction(std::string_view name, TParamSpan params, std::string_view resultType,
                                      TDirectives directives);
TPascalProcedure *AddPredefinedProcedure(std::string_view name, TParamSpan params, TDirectives directives,
                                         bool intrinsic);
TPascalProcedure *AddIntrinsicProcedure(std::string_view name, TParamSpan params, TDirectives directives);
void AddPredefinedParameters(TAbsSubprog *routine, TParamSpan params, bool intrinsic);
// Nil for a kind no method class takes (nothing is made then).
TAbsSubprog *AddPredefinedMethod(std::uint8_t kind, std::string_view name, TAbsBaseElement *owner,
                                 TParamSpan params, std::uint8_t visibility, bool classMethod,
                                 TDirectives directives, std::string_view resultType);

} // namespace tav

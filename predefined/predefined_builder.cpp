#include "predefined/predefined_builder.h"

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_pools.h"

#include <algorithm>

namespace tav {

namespace {

constexpr std::array<std::string_view, SimpleTypeCount> kSimpleTypeNames = {
    "AnsiChar",  "AnsiString",    "Boolean",     "Byte",       "ByteBool",   "Cardinal",   "Char",
    "Comp",      "Currency",      "Double",      "Extended",   "Int64",      "Integer",    "LongBool",
    "LongInt",   "LongWord",      "NativeInt",   "NativeUInt", "OleVariant", "OpenString", "Real",
    "Real48",    "ShortInt",      "ShortString", "Single",     "SmallInt",   "Text",       "TextFile",
    "UInt64",    "UnicodeString", "Variant",     "WideChar",   "WideString", "Word",       "WordBool",
    "PAnsiChar", "PChar",         "Pointer",     "PWideChar",
};

struct TRoutineFieldInfo {
    std::string_view Name;
    int Count;
};

constexpr std::array<TRoutineFieldInfo, RoutineFieldCount> kRoutineFields = {{
    {"Addr", 1},
    {"Append", 1},
    {"Assign", 3},
    {"Assigned", 1},
    {"AssignFile", 3},
    {"AtomicCmpExchange", 6},
    {"AtomicDecrement", 2},
    {"AtomicExchange", 3},
    {"AtomicIncrement", 2},
    {"Break", 1},
    {"BlockRead", 1},
    {"BlockWrite", 1},
    {"BuiltInArcTan", 3},
    {"BuiltInArcTan2", 3},
    {"BuiltInCos", 3},
    {"BuiltInLn", 3},
    {"BuiltInXPlus1", 3},
    {"BuiltInLog10", 3},
    {"BuiltInLog2", 3},
    {"BuiltInSin", 3},
    {"BuiltInSqrt", 3},
    {"BuiltInTan", 3},
    {"Close", 1},
    {"CloseFile", 1},
    {"Continue", 1},
    {"Dec", 1},
    {"Default", 1},
    {"Delete", 1},
    {"Dispose", 1},
    {"Eof", 2},
    {"Eoln", 1},
    {"Erase", 1},
    {"Exclude", 1},
    {"Exit", 1},
    {"Fail", 1},
    {"FilePos", 2},
    {"FileSize", 1},
    {"FillChar", 1},
    {"Finalize", 2},
    {"Flush", 1},
    {"FreeMem", 1},
    {"GetDir", 1},
    {"GetMem", 1},
    {"GetTypeKind", 1},
    {"Halt", 1},
    {"HasWeakRef", 1},
    {"Hi", 1},
    {"High", 1},
    {"Inc", 1},
    {"Include", 1},
    {"Initialize", 2},
    {"IsConstValue", 1},
    {"IsManagedType", 1},
    {"Length", 1},
    {"Lo", 1},
    {"Low", 1},
    {"MemoryBarrier", 1},
    {"Move", 1},
    {"MulDivInt64", 2},
    {"New", 1},
    {"Ord", 1},
    {"Read", 1},
    {"Readln", 1},
    {"ReallocMem", 1},
    {"Rename", 2},
    {"Reset", 1},
    {"ReturnAddress", 1},
    {"Rewrite", 1},
    {"Seek", 1},
    {"SeekEof", 1},
    {"SeekEoln", 1},
    {"SetLength", 2},
    {"SetString", 1},
    {"SetTextBuf", 2},
    {"SizeOf", 1},
    {"Truncate", 1},
    {"TypeHandle", 1},
    {"Val", 1},
    {"VarCast", 1},
    {"VarCopy", 1},
    {"Write", 1},
    {"Writeln", 1},
    {"AllocMem", 1},
    {"GetMemory", 1},
    {"Free", 1},
    {"Format", 2},
    {"LoadLibrary", 1},
    {"LoadPackage", 1},
}};

struct TInternalName {
    std::string_view Internal;
    std::string_view Real;
};
constexpr std::array<TInternalName, 9> kInternalNames = {{
    {"_AnsiChr", "AnsiChar"},
    {"_AnsiStr", "AnsiString"},
    {"_PAnsiChr", "PAnsiChar"},
    {"_PAnsiStr", "PAnsiString"},
    {"_PContext", "Pointer"},
    {"_PShortStr", "PShortString"},
    {"_RawByteStr", "RawByteString"},
    {"_ShortStr", "ShortString"},
    {"_WideStr", "WideString"},
}};

TIdLists &BuildLists() {
    TPredefinedState &s = Predefined();
    if (s.Lists) return *s.Lists;
    if (!AnalysisGlobals) throw Exception("No analysis context for the predefined identifiers");
    return AnalysisGlobals->IdLists;
}

void Register(TAbsElement *e) {
    if (e->NameId > 0) Predefined().ElementRegistry.SetItem(e->NameId, e);
}

void Mark(TAbsElement *e, bool intrinsic) {
    if (intrinsic)
        e->MarkIntrinsic(true);
    else
        e->SetPredefined(true);
}

// Resolves a type name as every builder operation does: the internal names first mapped to real ones.
TResolvedType ResolveTableType(std::string_view typeName) {
    return ResolvePredefinedType(NormalizeInternalTypeName(typeName));
}

void SetType(TAbsTypedElement *e, const TResolvedType &t) {
    e->SetPasType(t.Type);
    e->SetPasTypeKind(t.Kind);
}

void CatchUpTypeIndex(TPredefinedState::TTypeIndex &index, const TIdList &types) {
    if (index.List != &types || index.Indexed > types.GetCount() || index.NameChanges != NameChangeCount) {
        index.List = &types;
        index.Indexed = 0;
        index.NameChanges = NameChangeCount;
        index.ByName.clear();
    }
    for (; index.Indexed < types.GetCount(); ++index.Indexed) {
        auto *type = static_cast<TPascalType *>(types.GetItem(index.Indexed));
        if (type) index.ByName.try_emplace(AsciiLowerCase(type->GetDisplayName()), type);
    }
}

} // namespace

std::string_view SimpleTypeName(TSimpleType t) noexcept {
    return kSimpleTypeNames[static_cast<std::size_t>(t)];
}

std::string_view RoutineFieldName(TRoutineField f) noexcept {
    return f < TRoutineField::Count_ ? kRoutineFields[static_cast<std::size_t>(f)].Name : std::string_view();
}

int RoutineFieldPointerCount(TRoutineField f) noexcept {
    return f < TRoutineField::Count_ ? kRoutineFields[static_cast<std::size_t>(f)].Count : 0;
}

bool RoutineFieldByName(std::string_view name, TRoutineField &field) noexcept {
    for (std::size_t i = 0; i < kRoutineFields.size(); ++i)
        if (kRoutineFields[i].Name == name) {
            field = static_cast<TRoutineField>(i);
            return true;
        }
    return false;
}

bool TPredefinedRoutines::Is(TRoutineField f, const TAbsElement *e) const noexcept {
    if (!e) return false;
    const auto &slots = Slots[static_cast<std::size_t>(f)];
    return std::find(slots.begin(), slots.end(), e) != slots.end();
}

TPredefinedState::TPredefinedState() : ElementRegistry(1024, 1024, false) {}

TAbsElement *TPredefinedState::Registered(std::int32_t nameId) const noexcept {
    if (nameId <= 0 || nameId >= ElementRegistry.GetCount()) return nullptr;
    return ElementRegistry.GetItem(nameId);
}

TAbsElement *TPredefinedState::RegisteredByName(std::string_view name) const {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return nullptr;
    int id = AnalysisGlobals->Identifiers->IndexOf(name);
    return id < 0 ? nullptr : Registered(id);
}

TPredefinedState &Predefined() {
    static TPredefinedState state;
    return state;
}

TIdList &PredefinedList(TIdListIndex index) {
    return *BuildLists()[index];
}

std::string_view NormalizeInternalTypeName(std::string_view typeName) noexcept {
    if (typeName.empty() || typeName[0] != '_') return typeName;
    for (const TInternalName &n : kInternalNames)
        if (SameTextAscii(n.Internal, typeName)) return n.Real;
    return typeName;
}

TResolvedType ResolvePredefinedType(std::string_view typeName) {
    TResolvedType result;
    if (typeName.empty()) return result;
    if (SameTextAscii(typeName, "string")) {
        const int target = AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
        result.Kind = target < 2 ? ktShortString : target < 15 ? ktAnsiString : ktUnicodeString;
        return result;
    }
    if (SameTextAscii(typeName, "file")) return {nullptr, ktFileUntyped};
    if (SameTextAscii(typeName, "array")) return {nullptr, ktArrayDyn};
    if (SameTextAscii(typeName, "set")) return {nullptr, ktSet};
    if (SameTextAscii(typeName, "object")) return {nullptr, ktOldObject};
    if (SameTextAscii(typeName, "pointer")) return {Predefined().Types.Get(TSimpleType::Pointer), ktPointer};

    const TIdList &types = PredefinedList(ilTypes);
    if (types.GetCount() == 0)
        throw EPredefinedTypeMissing("Predefined type \"" + std::string(typeName) + "\" missing");
    TPredefinedState::TTypeIndex &index = Predefined().TypeIndex;
    CatchUpTypeIndex(index, types);
    thread_local std::string lower; // no string made per lookup
    AsciiLowerInto(typeName, lower);
    auto it = index.ByName.find(lower);
    TPascalType *type = it != index.ByName.end()
                            ? it->second
                            : static_cast<TPascalType *>(types.GetItem(types.GetCount() - 1));
    return {type, type ? type->PasTypeKind : std::uint8_t(ktUnknown)};
}

TPascalConstant *AddPredefinedConstant(std::string_view name, std::uint8_t kind, bool intrinsic,
                                       TAbsBaseElement *owner, bool hasValue, std::string_view value) {
    TPascalConstant *c = NewPascalConstant(name, PredefinedLoc, Ord(TElementFlag::System_Scope), kind);
    Mark(c, intrinsic);
    if (owner) c->SetOwner(owner);
    if (hasValue) c->ValueKey = AnalysisGlobals->Literals->Add(value);
    PredefinedList(ilConstants).Add(c); // a fresh element: never in the list yet
    Register(c);
    return c;
}

TPascalConstant *AddIntrinsicConstant(std::string_view name, std::uint8_t kind) {
    return AddPredefinedConstant(name, kind, true, nullptr, false, "");
}

TPascalVariable *AddPredefinedVariable(std::string_view name, std::string_view typeName,
                                       TDirectives directives, bool intrinsic) {
    TPascalVariable *v = NewPascalVariable(name, PredefinedLoc, Ord(TElementFlag::System_Scope));
    TResolvedType t = ResolveTableType(typeName);
    Mark(v, intrinsic);
    v->Directives = directives;
    SetType(v, t);
    PredefinedList(ilVariables).Add(v);
    Register(v);
    return v;
}

TPascalVariable *AddIntrinsicVariable(std::string_view name, std::string_view typeName) {
    return AddPredefinedVariable(name, typeName, 0, true);
}

TPascalType *AddPredefinedType(std::string_view name, std::uint8_t kind, bool intrinsic, int genericCount,
                               TPascalType *nestedOuter, TAbsElement *baseType, std::uint8_t baseKind) {
    TPascalType *t = NewPascalType(name, PredefinedLoc, Ord(TElementFlag::System_Scope), kind);
    Mark(t, intrinsic);
    if (genericCount > 0) {
        t->SetNumGenericParams(static_cast<std::uint8_t>(std::min(genericCount, 255)));
        for (int i = 0; i < genericCount; ++i)
            t->AddGenericParam(Predefined().GenericParamType);
    }
    if (nestedOuter) t->SetNestedOuter(nestedOuter);
    if (baseType) t->BaseType = baseType;
    t->BaseTypeKind = baseKind;
    if (SameTextAscii(name, "T")) return t;
    PredefinedList(ilTypes).Add(t);
    Register(t);
    return t;
}

TPascalType *AddSimpleType(std::string_view name, std::uint8_t kind, TAbsElement *baseType,
                           std::uint8_t baseKind) {
    return AddPredefinedType(name, kind, true, 0, nullptr, baseType, baseKind);
}

TPascalType *AddRootType(std::string_view name, std::uint8_t kind) {
    TPascalType *t = NewRootPascalType(name, PredefinedLoc, Ord(TElementFlag::System_Scope), kind);
    t->SetPredefined(true);
    if (kind == ktClass)
        Predefined().Types.TObject = t;
    else
        Predefined().Types.IInterface = t;
    PredefinedList(ilTypes).Add(t);
    Register(t);
    return t;
}

TPascalField *AddRecordField(std::string_view name, std::string_view typeName, TAbsBaseElement *owner,
                             std::uint8_t visibility, TDirectives directives) {
    TPascalField *f = NewPascalField(name, PredefinedLoc, Ord(TElementFlag::System_Scope), visibility, false);
    f->SetPredefined(true);
    TResolvedType t = ResolveTableType(typeName);
    f->Directives = directives;
    SetType(f, t);
    f->SetOwner(owner);
    if (owner) owner->SetHasField(true);
    return f;
}

void AddPredefinedParameters(TAbsSubprog *routine, TParamSpan params, bool intrinsic) {
    routine->GetParams().reserve(routine->GetParams().size() + params.size());
    for (const TRoutineTableParam &p : params) {
        const std::uint8_t kind = static_cast<std::uint8_t>(Ord(TElementFlag::ValParam) + (p.Kind - '.'));
        TPascalParameter *param =
            NewPascalParameter(p.Name, PredefinedLoc, Ord(TElementFlag::System_Scope), kind);
        Mark(param, intrinsic);
        param->SubprogOwner = routine;
        SetType(param, ResolveTableType(p.TypeName));
        param->SetDefaultParam(p.Optional);
        routine->GetParams().push_back(param);
    }
}

TPascalFunction *AddPredefinedFunction(std::string_view name, TParamSpan params, std::string_view resultType,
                                       TDirectives directives, bool intrinsic) {
    TPascalFunction *f = NewPascalFunction(name, PredefinedLoc, Ord(TElementFlag::System_Scope));
    TResolvedType t = ResolveTableType(resultType);
    f->Directives = directives;
    Mark(f, intrinsic);
    SetType(f->ResultVar.get(), t);
    // Add and AddUnique agree here: the element is fresh from its pool.
    PredefinedList(ilFunctions).Add(f);
    Register(f);
    AddPredefinedParameters(f, params, intrinsic);
    return f;
}

TPascalFunction *AddIntrinsicFunction(std::string_view name, TParamSpan params, std::string_view resultType,
                                      TDirectives directives) {
    return AddPredefinedFunction(name, params, resultType, directives, true);
}

TPascalProcedure *AddPredefinedProcedure(std::string_view name, TParamSpan params, TDirectives directives,
                                         bool intrinsic) {
    TPascalProcedure *p = NewPascalProcedure(name, PredefinedLoc, Ord(TElementFlag::System_Scope));
    p->Directives = directives;
    Mark(p, intrinsic);
    PredefinedList(ilProcedures).Add(p);
    Register(p);
    AddPredefinedParameters(p, params, intrinsic);
    return p;
}

TPascalProcedure *AddIntrinsicProcedure(std::string_view name, TParamSpan params, TDirectives directives) {
    return AddPredefinedProcedure(name, params, directives, true);
}

TAbsSubprog *AddPredefinedMethod(std::uint8_t kind, std::string_view name, TAbsBaseElement *owner,
                                 TParamSpan params, std::uint8_t visibility, bool classMethod,
                                 TDirectives directives, std::string_view resultType) {
    const std::uint8_t scope = Ord(TElementFlag::System_Scope);
    TAbsSubprog *m = nullptr;
    TPascalStrucFunction *withResult = nullptr;
    switch (kind) {
    case ikClassConstructor:
    case ikConstructor:
    case ikRecordConstructor:
        m = NewPascalConstructor(name, PredefinedLoc, scope, classMethod, visibility);
        PredefinedList(ilConstructors).Add(m);
        break;
    case ikClassDestructor:
    case ikDestructor:
    case ikRecordDestructor:
        m = NewPascalDestructor(name, PredefinedLoc, scope, classMethod, visibility);
        PredefinedList(ilDestructors).Add(m);
        break;
    case ikClassFunction:
    case ikRecordFunction:
    case ikInterfaceFunc:
        withResult = NewPascalStrucFunction(name, PredefinedLoc, scope,
                                            kind != ikInterfaceFunc && classMethod, visibility, false);
        m = withResult;
        PredefinedList(ilStrucFunctions).Add(m);
        break;
    case ikClassProcedure:
    case ikRecordProcedure:
    case ikInterfaceProc:
        m = NewPascalStrucProcedure(name, PredefinedLoc, scope, kind != ikInterfaceProc && classMethod,
                                    visibility);
        PredefinedList(ilStrucProcedures).Add(m);
        break;
    case ikClassOperator:
    case ikOperator:
    case ikRecordOperator:
        withResult = NewPascalOperator(name, PredefinedLoc, scope, visibility);
        m = withResult;
        PredefinedList(ilOperators).Add(m);
        break;
    default:
        return nullptr; // no table passes another kind
    }
    AddPredefinedParameters(m, params, false);
    m->SetPredefined(true);
    m->Directives = directives;
    if (withResult && !resultType.empty()) SetType(withResult->ResultVar.get(), ResolveTableType(resultType));
    m->SetOwner(owner);
    return m;
}

} // namespace tav

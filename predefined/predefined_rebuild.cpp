#include "predefined/predefined_rebuild.h"

#include "model/analysis_globals.h"
#include "model/well_known.h"
#include "parser/keywords.h"
#include "predefined/decl_table_rows.h"
#include "predefined/predefined_builder.h"
#include "predefined/routine_queries.h"
#include "predefined/simple_types.h"
#include "predefined/table_interpreter.h"
#include "source/expression_tokens.h"

#include <algorithm>
#include <array>

namespace tav {

namespace {

constexpr std::array<int, 32> kLongPointers64 = {51,  58,  65,  72,  75,  80,  83,  84,  85,  90,  93,
                                                 94,  95,  100, 101, 103, 104, 105, 106, 111, 112, 114,
                                                 115, 116, 117, 120, 121, 123, 124, 125, 126, 127};

struct TPointerFix {
    std::string_view Name;
    bool HasBase; // the base is the simple type Base; otherwise see the special rows
    TSimpleType Base;
    std::uint8_t Kind;
};

using ST = TSimpleType;
constexpr TPointerFix kPointerFixes[] = {
    {"pshortstring", true, ST::ShortString, ktShortString},
    {"pansistring", true, ST::AnsiString, ktAnsiString},
    {"pwidestring", true, ST::WideString, ktWideString},
    {"punicodestring", true, ST::UnicodeString, ktUnicodeString},
    {"pstring", true, ST::UnicodeString, ktUnicodeString},
    {"pucs2char", true, ST::WideChar, ktWideChar},
    {"pucs4char", true, ST::Cardinal, ktUInt32},
    {"putf8string", true, ST::AnsiString, ktAnsiString},
    {"plongint", true, ST::LongInt, ktInt32}, // ktInt64 on the targets of kLongPointers64
    {"pinteger", true, ST::Integer, ktInt32},
    {"pcardinal", true, ST::Cardinal, ktUInt32},
    {"pword", true, ST::Word, ktUInt16},
    {"psmallint", true, ST::SmallInt, ktInt16},
    {"pbyte", true, ST::Byte, ktUInt8},
    {"pshortint", true, ST::ShortInt, ktInt8},
    {"puint32", true, ST::Cardinal, ktUInt32},
    {"pint64", true, ST::Int64, ktInt64},
    {"puint64", true, ST::UInt64, ktUInt64},
    {"plongword", true, ST::LongWord, ktUInt32}, // ktUInt64 on the targets of kLongPointers64
    {"psingle", true, ST::Single, ktSingle},
    {"pdouble", true, ST::Double, ktDouble},
    {"pdate", true, ST::Double, ktDouble},
    {"pwordbool", true, ST::WordBool, ktWordBool},
    {"ppointer", true, ST::Pointer, ktPointer},
    {"pboolean", true, ST::Boolean, ktBoolean},
    {"pfixedint", true, ST::Integer, ktInt32},
    {"pfixeduint", true, ST::Cardinal, ktUInt32},
    {"putf8char", true, ST::AnsiChar, ktAnsiChar},
    {"pvardata", false, ST::AnsiChar, ktRecord}, // base: the type "tvardata"
};

void SetExpressionHooks() {
    SetReservedWordTest(&IsReservedWord); // the reserved words the build selected for its target
    const TPredefinedRoutines &r = Predefined().Routines;
    PredefinedIntrinsicElements = {r.Get(TRoutineField::Assigned), r.Get(TRoutineField::High),
                                   r.Get(TRoutineField::Length),   r.Get(TRoutineField::Low),
                                   r.Get(TRoutineField::Ord),      r.Get(TRoutineField::SizeOf)};
}

} // namespace

bool HasLongPointers64(int targetCode) noexcept {
    return std::find(kLongPointers64.begin(), kLongPointers64.end(), targetCode) != kLongPointers64.end();
}

void CreateGenericParameterType() {
    Predefined().GenericParamType = AddPredefinedType("T", ktUnknown, false, 0, nullptr, nullptr, ktUnknown);
}

void FixPredefinedPointerTypes() {
    const TIdList &types = PredefinedList(ilTypes);
    const TPredefinedTypes &known = Predefined().Types;
    const bool long64 = HasLongPointers64(AnalysisGlobals->TargetCode);
    for (const TPointerFix &fix : kPointerFixes) {
        auto *pointer = As<TPascalType>(types.FindByName(fix.Name));
        if (!pointer) continue;
        std::uint8_t kind = fix.Kind;
        if (long64 && fix.Name == "plongint") kind = ktInt64;
        if (long64 && fix.Name == "plongword") kind = ktUInt64;
        pointer->BaseType = fix.HasBase ? known.Get(fix.Base) : types.FindByName("tvardata");
        pointer->BaseTypeKind = kind;
    }
}

void InitPredefinedIdentifiers(TIdLists &lists) {
    TPredefinedState &state = Predefined();
    state.Lists = &lists;
    state.ElementRegistry.Clear();
    state.TypeIndex = {};
    state.GenericParamType = nullptr;
    ::tav::MarkCreatedFreedArgument = nullptr; // the model's hook, set again below
    PredefinedIntrinsicElements = {};
    try {
        AddPredefinedTypesForTarget();
        AddIntrinsicRoutinesForTarget();
        CreateGenericParameterType();
        RunDeclTable(DeclRunTableForTarget(AnalysisGlobals->TargetCode));
        FixPredefinedPointerTypes();
        TPascalVariable *self = AddPredefinedVariable("Self", "TObject", 0, false);
        self->SetPredefined(false);
        self->SetDeclared(true);
        state.SelfVariable = self;
    } catch (...) {
        state.Lists = nullptr;
        throw;
    }
    state.Lists = nullptr;
    SetExpressionHooks();
    ::tav::MarkCreatedFreedArgument = &MarkPredefinedCreatedFreed;
}

} // namespace tav

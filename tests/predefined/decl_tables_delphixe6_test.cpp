// The Delphi XE6 System declaration tables: the rows that set them apart, their column totals, and what their
// type texts resolve to when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

// Column totals of a table: value texts, class methods, method and routine directives, parameters with a
// default and untyped parameters.
struct TColumnTotals {
    int Values = 0;
    int ClassMethods = 0;
    int MethodsWithDirectives = 0;
    std::map<std::string, int> RoutineDirectives;
    int Defaults = 0;
    int Untyped = 0;
    bool operator==(const TColumnTotals &) const = default;
};

TColumnTotals Totals(const std::vector<TDeclTableRow> &rows, int region) {
    TColumnTotals t;
    for (const TDeclTableRow &r : rows) {
        if (r.Region != region) continue;
        t.Values += r.HasValue;
        t.ClassMethods += r.ClassMethod;
        if (r.Operation == TDeclOperation::AddPredefinedMethod) t.MethodsWithDirectives += !r.Directives.empty();
        if (r.Operation == TDeclOperation::AddPredefinedFunction || r.Operation == TDeclOperation::AddPredefinedProcedure)
            for (const std::string &d : r.Directives)
                ++t.RoutineDirectives[d];
        for (const TDeclTableParam &p : r.Params) {
            t.Defaults += p.Optional;
            t.Untyped += p.TypeName.empty();
        }
    }
    return t;
}

TEST(DeclTablesDelphiXE6, ColumnTotalsPerHalf) {
    struct TCase {
        const char *Table;
        int Region;
        TColumnTotals Totals;
    };
    // clang-format off
    const TCase cases[] = {
        {"delphixe6_win64", 1, {77, 104, 102, {{"Cdecl", 2}, {"Overload", 2}, {"Stdcall", 2}}, 10, 9}},
        {"delphixe6_win64", 2, {25, 0, 0,
                                {{"Overload", 76}, {"Deprecated", 13}, {"Platform", 5}, {"Stdcall", 7}, {"Cdecl", 7}},
                                12, 4}},
    };
    // clang-format on
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " R" + std::to_string(c.Region));
        const TColumnTotals t = Totals(Rows(c.Table), c.Region);
        EXPECT_EQ(t.Values, c.Totals.Values);
        EXPECT_EQ(t.ClassMethods, c.Totals.ClassMethods);
        EXPECT_EQ(t.MethodsWithDirectives, c.Totals.MethodsWithDirectives);
        EXPECT_EQ(t.RoutineDirectives, c.Totals.RoutineDirectives);
        EXPECT_EQ(t.Defaults, c.Totals.Defaults);
        EXPECT_EQ(t.Untyped, c.Totals.Untyped);
    }
}

// Each half opens and closes on the same rows in every XE6 table.
TEST(DeclTablesDelphiXE6, HalvesOpenAndCloseOnTheirRows) {
    for (const char *table : {"delphixe6_win64"}) {
        SCOPED_TRACE(table);
        const auto &rows = Rows(table);
        const auto seam = std::find_if(rows.begin(), rows.end(), [](const TDeclTableRow &r) { return r.Region == 2; });
        ASSERT_NE(seam, rows.end());
        EXPECT_EQ(seam->Name, "AcquireExceptionObject");
        EXPECT_EQ(seam->Operation, TDeclOperation::AddPredefinedFunction);
        EXPECT_EQ((seam - 1)->Name, "GetPackageInfoTable");
        EXPECT_EQ((seam - 1)->Kind, "ktProceduralType");
        EXPECT_EQ(rows.back().Name, "UnicodeFromLocaleChars");
    }
    EXPECT_EQ(Rows("delphixe6_win64").front().Name, "ModuleIsLib");
}

TEST(DeclTablesDelphiXE6, Win64TellingRows) {
    const auto &rows = Rows("delphixe6_win64");
    struct TValue {
        const char *Name;
        int Nth;
        const char *Text; // nullptr: no value text
    } values[] = {
        {"RTLVersion", 1, "27.00"},   {"S_FALSE", 1, "$00000001"},   {"varTypeMask", 1, "$0FFF"},
        {"vmtArcOffset", 1, "0"},     {"vmtSelfPtr", 1, nullptr},    {"NumSmallBlockTypes", 1, "46"},
        {"YieldThreshold", 1, "10"},  {"hfMonitorOffset", 1, "0"},   {"ferTOWARDZERO", 1, "$6000"},
        {"ferALLROUND", 1, "$6000"},  {"sLineBreak", 1, nullptr},    {"feeDENORMALOPERAND", 1, nullptr},
        {"femALLEXCEPT", 1, "$1F80"}, {"tfCRLF", 1, "$1"},           {"PtrToNil", 1, nullptr},
    };
    for (const TValue &v : values) {
        SCOPED_TRACE(v.Name);
        const TDeclTableRow *row = Find(rows, v.Name, v.Nth);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Operation, TDeclOperation::AddPredefinedConstant);
        EXPECT_EQ(row->Kind, "ktUnknown");
        EXPECT_TRUE(row->Intrinsic);
        EXPECT_EQ(row->HasValue, v.Text != nullptr);
        if (v.Text) {
            EXPECT_EQ(row->Value, v.Text);
        }
    }

    struct TKind {
        const char *Name;
        int Nth;
        const char *Kind;
    } kinds[] = {
        {"IntPtr", 1, "ktInt64"},         {"UIntPtr", 1, "ktUInt64"},       {"THandle", 1, "ktUInt64"},
        {"HINST", 1, "ktUnknown"},        {"HINST", 2, "ktUInt64"},         {"PackageInfo", 1, "ktUnknown"},
        {"PackageInfo", 2, "ktPointer"},  {"PInitContext", 1, "ktUnknown"}, {"PInitContext", 2, "ktPointer"},
        {"OleVariant", 1, "ktUnknown"},   {"TVarOp", 1, "ktInt32"},         {"MarshaledAString", 1, "ktPAnsiChar"},
    };
    for (const TKind &k : kinds) {
        const TDeclTableRow *row = Find(rows, k.Name, k.Nth);
        ASSERT_NE(row, nullptr) << k.Name << " " << k.Nth;
        EXPECT_EQ(row->Kind, k.Kind) << k.Name << " " << k.Nth;
    }

    // TObject: the C++ ABI slots follow Destroy; all members public but GetDisposed and CheckDisposed.
    const auto tobject = Members(rows, "TObject");
    ASSERT_EQ(tobject.size(), 39u);
    const auto names = Names(tobject);
    const auto destroy = std::find(names.begin(), names.end(), "Destroy");
    ASSERT_NE(destroy, names.end());
    EXPECT_EQ(std::vector<std::string>(destroy + 1, destroy + 4),
              (std::vector<std::string>{"CPP_ABI_1", "CPP_ABI_2", "CPP_ABI_3"}));
    for (const TDeclTableRow *m : tobject)
        EXPECT_EQ(m->Visibility, m->Name == "GetDisposed" || m->Name == "CheckDisposed" ? "Protected" : "Public")
            << m->Name;

    // The eight TMonitor methods without any visibility flag.
    std::vector<std::string> hidden;
    for (const TDeclTableRow *m : Members(rows, "TMonitor"))
        if (m->Operation == TDeclOperation::AddPredefinedMethod && m->Visibility.empty()) hidden.push_back(m->Name);
    EXPECT_EQ(hidden, (std::vector<std::string>{"Destroy", "TryEnter", "Wait", "Pulse", "PulseAll", "GetFieldAddress",
                                                "GetMonitor", "SetDefaultSpinCount"}));
    EXPECT_EQ(Members(rows, "TMonitor").size(), 38u);
    const TDeclTableRow *monitor = Find(rows, "TMonitor");
    for (const char *nested : {"PWaitingThread", "TWaitingThread", "TSpinWait", "TSpinLock"})
        EXPECT_EQ(Find(rows, nested)->OwnerRow, monitor->Number) << nested;

    // The generic twins and the generic method of TMarshal.
    EXPECT_EQ(Find(rows, "IEnumerator", 1)->GenericCount, 0);
    EXPECT_EQ(Find(rows, "IEnumerator", 2)->GenericCount, 1);
    EXPECT_EQ(Find(rows, "GetEnumerator", 2)->TypeName, "IEnumerator<1>");
    EXPECT_EQ(Find(rows, "GetEnumerator", 2)->OwnerRow, Find(rows, "IEnumerable", 2)->Number);
    EXPECT_EQ(ParamText(*Find(rows, "FixArray<1>")), "/Arr:TArray<1>");
    EXPECT_EQ(Members(rows, "TMarshal").size(), 69u);
    EXPECT_EQ(ParamText(*Find(rows, "ReadStringAsAnsi", 2)), ".CodePage:Word;.Ptr:TPtrWrapper;.Len:Integer?");

    // Late records: the float records and their operators, a record without members, private fields.
    EXPECT_EQ(Members(rows, "TSingleRec").size(), 22u);
    EXPECT_EQ(Names(Members(rows, "TDoubleRec")), (std::vector<std::string>{"aDouble", "Explicit", "Explicit"}));
    EXPECT_TRUE(Members(rows, "TExtendedRec").empty());
    for (const TDeclTableRow *m : Members(rows, "TExtended80Rec"))
        if (m->Name == "Explicit") {
            EXPECT_EQ(m->MethodKind, "ikOperator");
            EXPECT_TRUE(m->Directives.empty());
        }
    EXPECT_EQ(Find(rows, "aExtended80Exp")->Visibility, "Private");
    EXPECT_EQ(Members(rows, "TInitContext").size(), 9u);
    EXPECT_EQ(Find(rows, "ExitDllJmpBuf")->TypeName, "__TExitDllJumpBuf");
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 29u);
    EXPECT_EQ(Members(rows, "TVariantManager").size(), 44u);

    // Routines: stdcall resource functions but UnlockResource, overload on single rows, untyped parameters.
    for (const char *name : {"FindResource", "LoadResource", "SizeofResource", "LockResource", "FreeResource"})
        EXPECT_EQ(Find(rows, name)->Directives, (std::vector<std::string>{"Stdcall"})) << name;
    EXPECT_TRUE(Find(rows, "UnlockResource")->Directives.empty());
    EXPECT_EQ(Find(rows, "GetMemoryManager", 1)->Directives, (std::vector<std::string>{"Deprecated", "Overload"}));
    EXPECT_EQ(Find(rows, "GetMemoryManager", 2)->Directives, (std::vector<std::string>{"Overload"}));
    EXPECT_EQ(Find(rows, "Tangent")->Directives, (std::vector<std::string>{"Overload"}));
    EXPECT_EQ(ParamText(*Find(rows, "MoveChars")), "0Source;2Dest;.Length:Integer");
    EXPECT_EQ(Find(rows, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(Find(rows, "DllProcEx")->Directives, (std::vector<std::string>{"Absolute"}));
    EXPECT_EQ(Find(rows, "HPrevInst")->Directives, (std::vector<std::string>{"Deprecated"}));
    int utf8Encode = 0;
    for (const TDeclTableRow &r : rows)
        if (r.Name == "UTF8Encode") {
            EXPECT_TRUE(r.HasDirective("Overload"));
            ++utf8Encode;
        }
    EXPECT_EQ(utf8Encode, 4);
    EXPECT_EQ(ParamText(*Find(rows, "UnicodeFromLocaleChars")),
              ".CodePage:Cardinal;.Flags:Cardinal;.LocaleStr:_PAnsiChr;.LocaleStrLen:Integer;"
              ".UnicodeStr:PWideChar;.UnicodeStrLen:Integer");
}

// What the XE6 rows' type texts find while the table runs, and the well-known elements it fills.
TEST_F(RebuildTest, DelphiXE6TypeTextsResolveAtTheirRow) {
    for (int target : {36}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        // Only Free and GetMemory are stored; TMethod has its row but no pointer.
        EXPECT_EQ(s.Types.TMethod, nullptr);
        EXPECT_NE(Type("TMethod"), nullptr);
        EXPECT_EQ(s.Types.TInterfacedObject, nullptr);
        EXPECT_EQ(s.Routines.Get(TRoutineField::AllocMem), nullptr);
        EXPECT_EQ(s.Routines.Get(TRoutineField::Move), nullptr);
        auto *free = As<TAbsSubprog>(s.Routines.Get(TRoutineField::Free));
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->Owner, s.Types.TObject);
        auto *getMemory = As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_TRUE(IsInquiryRoutine(getMemory));

        // The first HINST, PInitContext and PackageInfo (without kind) win over the later rows of those names.
        TPascalType *hinst = Type("HINST");
        ASSERT_NE(hinst, nullptr);
        EXPECT_EQ(hinst->PasTypeKind, ktUnknown);
        TPascalType *libModule = Type("TLibModule");
        ASSERT_NE(libModule, nullptr);
        for (const char *field : {"Instance", "CodeInstance", "DataInstance", "ResInstance"})
            EXPECT_EQ(As<TPascalField>(Member(libModule, field))->PasType, hinst) << field;
        TPascalType *initContext = Type("TInitContext");
        ASSERT_NE(initContext, nullptr);
        EXPECT_EQ(As<TPascalField>(Member(initContext, "OuterContext"))->PasTypeKind, ktUnknown);
        EXPECT_EQ(As<TPascalField>(Member(initContext, "InitTable"))->PasTypeKind, ktUnknown);
        // An undefined field type falls back to the type added last: the record that owns the field.
        EXPECT_EQ(As<TPascalField>(Member(initContext, "ExitDllJmpBuf"))->PasType, initContext);
        // The OleVariant row of the table does not hide the simple type.
        EXPECT_EQ(Type("OleVariant")->PasTypeKind, ktOleVariant);
        // Internal names map to their types, in fields and parameters alike.
        EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VChar"))->PasType, Type("AnsiChar"));
        EXPECT_EQ(As<TPascalField>(Member(Type("TFileRec"), "BufPtr"))->PasType, Type("PAnsiChar"));
        auto *unload = As<TAbsSubprog>(Registered("UnloadDelayLoadedDLL2"));
        ASSERT_NE(unload, nullptr);
        EXPECT_EQ(unload->GetParam(0)->PasType, Type("PAnsiChar"));
        // TObject's methods name TClass before its row: they get TObject, the type added last then.
        auto *classType = As<TPascalStrucFunction>(Member(s.Types.TObject, "ClassType"));
        ASSERT_NE(classType, nullptr);
        EXPECT_EQ(classType->GetResultType(), s.Types.TObject);
        // The generic array parameter finds the generic TArray.
        auto *fixArray = As<TAbsSubprog>(Member(Type("TMarshal"), "FixArray<1>"));
        ASSERT_NE(fixArray, nullptr);
        const TAbsElement *arr = fixArray->GetParam(0)->PasType;
        ASSERT_NE(arr, nullptr);
        EXPECT_EQ(arr->GetName(), "TArray<1>");
        EXPECT_EQ(fixArray->GetParam(0)->PasTypeKind, ktArrayDyn);
    }
}

} // namespace
} // namespace tav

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
        if (r.Operation == TDeclOperation::AddPredefinedMethod)
            t.MethodsWithDirectives += !r.Directives.empty();
        if (r.Operation == TDeclOperation::AddPredefinedFunction ||
            r.Operation == TDeclOperation::AddPredefinedProcedure)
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
        {"delphixe6_win32", 1, {89, 104, 99, {{"Cdecl", 2}, {"Overload", 2}, {"Stdcall", 2}}, 10, 9}},
        {"delphixe6_win32", 2, {25, 0, 0,
                                {{"Cdecl", 7}, {"Deprecated", 15}, {"Overload", 76}, {"Platform", 5}, {"Stdcall", 7}},
                                12, 4}},
        {"delphixe6_win64", 1, {77, 104, 102, {{"Cdecl", 2}, {"Overload", 2}, {"Stdcall", 2}}, 10, 9}},
        {"delphixe6_win64", 2, {25, 0, 0,
                                {{"Overload", 76}, {"Deprecated", 13}, {"Platform", 5}, {"Stdcall", 7}, {"Cdecl", 7}},
                                12, 4}},
        {"delphixe6_osx", 1, {89, 104, 99, {{"Cdecl", 2}, {"Overload", 2}, {"Platform", 1}}, 10, 9}},
        {"delphixe6_osx", 2, {30, 0, 0, {{"Cdecl", 7}, {"Deprecated", 12}, {"Overload", 81}, {"Platform", 4}}, 12, 4}},
        {"delphixe6_iossimulator", 1, {84, 105, 98, {{"Cdecl", 2}, {"Overload", 2}, {"Platform", 1}}, 10, 11}},
        {"delphixe6_iossimulator", 2, {30, 0, 0, {{"Cdecl", 7}, {"Deprecated", 12}, {"Overload", 81}, {"Platform", 7}},
                                       12, 4}},
        {"delphixe6_iosdevice", 1, {72, 105, 101, {{"Cdecl", 2}, {"Overload", 2}}, 10, 11}},
        {"delphixe6_iosdevice", 2, {27, 0, 0, {{"Cdecl", 7}, {"Deprecated", 12}, {"Overload", 81}, {"Platform", 3}}, 12, 4}},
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

// Where each table starts, where its second half starts and where it ends.
TEST(DeclTablesDelphiXE6, HalvesOpenAndCloseOnTheirRows) {
    struct TCase {
        const char *Table;
        const char *First, *LastOfFirstHalf, *FirstOfSecondHalf, *Last;
    } cases[] = {
        {"delphixe6_win32", "ModuleIsLib", "WriteStringAsUtf8", "TChunkStatus", "UnicodeFromLocaleChars"},
        {"delphixe6_win64", "ModuleIsLib", "GetPackageInfoTable", "AcquireExceptionObject",
         "UnicodeFromLocaleChars"},
        {"delphixe6_osx", "ExeBaseAddress", "GetPackageInfoTable", "AcquireExceptionObject", "CP_UTF8"},
        {"delphixe6_iossimulator", "ExeBaseAddress", "GetPackageInfoTable", "AcquireExceptionObject",
         "CP_UTF8"},
        {"delphixe6_iosdevice", "ExeBaseAddress", "GetPackageInfoTable", "AcquireExceptionObject", "CP_UTF8"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        const auto &rows = Rows(c.Table);
        const auto seam =
            std::find_if(rows.begin(), rows.end(), [](const TDeclTableRow &r) { return r.Region == 2; });
        ASSERT_NE(seam, rows.end());
        EXPECT_EQ(rows.front().Name, c.First);
        EXPECT_EQ((seam - 1)->Name, c.LastOfFirstHalf);
        EXPECT_EQ(seam->Name, c.FirstOfSecondHalf);
        EXPECT_EQ(rows.back().Name, c.Last);
    }
    EXPECT_EQ(Rows("delphixe6_osx").back().Value, "65001");
}

const char *const kTables[] = {"delphixe6_win32", "delphixe6_win64", "delphixe6_osx",
                               "delphixe6_iossimulator", "delphixe6_iosdevice"};

// Cells that differ from table to table, and rows only some tables have.
TEST(DeclTablesDelphiXE6, RowsThatSetTheTablesApart) {
    struct TValueCase {
        const char *Name;
        const char *Values[5]; // per kTables; nullptr: no value text; "-": no such row
    } values[] = {
        {"RTLVersion", {"27.00", "27.00", "27.00", "27.00", "27.00"}},
        {"NumSmallBlockTypes", {"55", "46", "55", "55", "46"}},
        {"vmtParent", {"0", nullptr, "0", "0", nullptr}},
        {"vmtEquals", {nullptr, nullptr, nullptr, nullptr, nullptr}},
        {"vmtArcOffset", {"0", "0", "0", nullptr, nullptr}},
        {"vtString", {"4", "4", "4", nullptr, nullptr}},
        {"femALLEXCEPT", {"$003F", "$1F80", "$003F", "$003F", "$9F00"}},
        {"ferTOWARDZERO", {"$0C00", "$6000", "$0C00", "$0C00", "$00C00000"}},
        {"ferALLROUND", {"$0C00", "$6000", "$0C00", "$0C00", "$00C00000"}},
        {"feeDENORMALOPERAND", {nullptr, nullptr, nullptr, nullptr, "-"}},
        {"feeFLUSHTOZERO", {"-", "-", "-", "-", nullptr}},
        {"CPUi386", {"2", "2", "2", "2", "-"}},
        {"tfCRLF", {"$1", "$1", "$1", "$1", "$1"}},
        {"CP_UTF8", {"-", "-", "65001", "65001", "65001"}},
        {"objDisposedFlag", {"-", "-", "-", nullptr, nullptr}},
    };
    for (const TValueCase &c : values)
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(c.Name) + " " + kTables[i]);
            const TDeclTableRow *row = Find(Rows(kTables[i]), c.Name);
            if (c.Values[i] && std::string_view(c.Values[i]) == "-") {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Operation, TDeclOperation::AddPredefinedConstant);
            EXPECT_EQ(row->HasValue, c.Values[i] != nullptr);
            if (c.Values[i]) {
                EXPECT_EQ(row->Value, c.Values[i]);
            }
        }

    struct TKindCase {
        const char *Name;
        int Nth;
        const char *Kinds[5]; // nullptr: no such row
    } kinds[] = {
        {"IntPtr", 1, {"ktInt32", "ktInt64", "ktInt32", "ktInt32", "ktInt32"}},
        {"THandle", 1, {"ktUInt32", "ktUInt64", "ktUInt32", "ktUInt32", "ktUInt32"}},
        {"HINST", 1, {"ktUnknown", "ktUnknown", "ktUInt32", "ktUInt32", "ktUnknown"}},
        {"HINST", 2, {"ktUInt32", "ktUInt64", nullptr, nullptr, "ktUInt32"}},
        {"MarshaledAString", 1, {"ktPAnsiChar", "ktPAnsiChar", "ktPAnsiChar", "ktUnknown", "ktUnknown"}},
        {"PShortString", 1, {"ktPointer", "ktPointer", "ktPointer", nullptr, nullptr}},
        {"TVarArgList", 1, {nullptr, "ktPointer", nullptr, nullptr, "ktPointer"}},
        {"TUnwinder", 1, {nullptr, nullptr, "ktRecord", "ktRecord", nullptr}},
        {"TRaisedException", 1, {nullptr, nullptr, "ktRecord", "ktRecord", nullptr}},
        {"TUnwindReasonCode", 1, {nullptr, nullptr, nullptr, nullptr, "ktEnum"}},
        {"CheckForCyclesProc", 1, {nullptr, nullptr, nullptr, "ktProceduralType", "ktProceduralType"}},
        {"TExceptionPointers", 1, {nullptr, "ktRecord", nullptr, nullptr, nullptr}},
        {"ImgDelayDescr", 1, {"ktRecord", "ktRecord", nullptr, nullptr, nullptr}},
    };
    for (const TKindCase &c : kinds)
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Nth) + " " + kTables[i]);
            const TDeclTableRow *row = Find(Rows(kTables[i]), c.Name, c.Nth);
            if (!c.Kinds[i]) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Kind, c.Kinds[i]);
        }

    struct TMemberCase {
        const char *Type;
        int Counts[5];
    } members[] = {
        {"TObject", {36, 39, 36, 43, 46}},     {"TInterfacedObject", {7, 7, 7, 3, 3}},
        {"TInitContext", {12, 9, 10, 10, 7}},  {"TLibModule", {7, 7, 12, 12, 10}},
        {"TExceptionRecord", {8, 8, 0, 0, 7}}, {"TRuntimeError", {29, 29, 31, 31, 31}},
        {"TVarRec", {18, 18, 18, 14, 14}},     {"TResStringRec", {2, 2, 2, 2, 1}},
        {"TMonitor", {38, 38, 38, 38, 38}},    {"TSingleRec", {22, 22, 22, 22, 22}},
    };
    for (const TMemberCase &c : members)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(static_cast<int>(Members(Rows(kTables[i]), c.Type).size()), c.Counts[i])
                << c.Type << " " << kTables[i];

    // Rows whose kind or directives differ by target.
    struct TRoutineCase {
        const char *Name;
        const char *Ops[5]; // "f" function, "p" procedure, "v" variable, nullptr: no such row
        const char *Directives[5];
    } routines[] = {
        {"FPower10",
         {"p", "f", "p", "p", "f"},
         {"Deprecated", "Deprecated", "Deprecated", "Deprecated", "Deprecated"}},
        {"UTF8CompareLocale", {"v", "v", "f", "f", "f"}, {"", "", "", "", ""}},
        {"SetUTF8CompareLocale",
         {"p", "p", "f", "f", "f"},
         {"Platform", "Platform", "Platform", "Platform", "Platform"}},
        {"FindResource", {"f", "f", "f", "f", "f"}, {"Stdcall", "Stdcall", "", "", ""}},
        {"GetLastError", {"f", "f", "f", "f", "f"}, {"Stdcall", "Stdcall", "", "", ""}},
        {"Reset8087CW", {"p", "p", "p", "p", nullptr}, {"", "", "", "Platform", ""}},
        {"SetFPSCR", {nullptr, nullptr, nullptr, nullptr, "p"}, {"", "", "", "", "Platform"}},
        {"RaiseList", {"f", nullptr, nullptr, nullptr, nullptr}, {"Deprecated", "", "", "", ""}},
        {"GetTextStart", {nullptr, nullptr, "f", "f", nullptr}, {"", "", "Platform", "Platform", ""}},
        {"GetUnwinder", {nullptr, nullptr, "p", "p", nullptr}, {"", "", "", "", ""}},
        {"ModuleCacheID", {nullptr, nullptr, "f", "f", "f"}, {"", "", "", "", ""}},
        {"CmdLine", {"v", "v", nullptr, nullptr, nullptr}, {"Platform", "Platform", "", "", ""}},
        {"TypeImportsTable", {nullptr, nullptr, nullptr, nullptr, "v"}, {"", "", "", "", "Platform"}},
    };
    for (const TRoutineCase &c : routines)
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(c.Name) + " " + kTables[i]);
            const TDeclTableRow *row = Find(Rows(kTables[i]), c.Name);
            if (!c.Ops[i]) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            const TDeclOperation op = *c.Ops[i] == 'f'   ? TDeclOperation::AddPredefinedFunction
                                      : *c.Ops[i] == 'p' ? TDeclOperation::AddPredefinedProcedure
                                                         : TDeclOperation::AddPredefinedVariable;
            EXPECT_EQ(row->Operation, op);
            std::vector<std::string> expected;
            if (*c.Directives[i]) expected.push_back(c.Directives[i]);
            EXPECT_EQ(row->Directives, expected);
        }
}

TEST(DeclTablesDelphiXE6, Win64TellingRows) {
    const auto &rows = Rows("delphixe6_win64");
    struct TValue {
        const char *Name;
        int Nth;
        const char *Text; // nullptr: no value text
    } values[] = {
        {"RTLVersion", 1, "27.00"},   {"S_FALSE", 1, "$00000001"}, {"varTypeMask", 1, "$0FFF"},
        {"vmtArcOffset", 1, "0"},     {"vmtSelfPtr", 1, nullptr},  {"NumSmallBlockTypes", 1, "46"},
        {"YieldThreshold", 1, "10"},  {"hfMonitorOffset", 1, "0"}, {"ferTOWARDZERO", 1, "$6000"},
        {"ferALLROUND", 1, "$6000"},  {"sLineBreak", 1, nullptr},  {"feeDENORMALOPERAND", 1, nullptr},
        {"femALLEXCEPT", 1, "$1F80"}, {"tfCRLF", 1, "$1"},         {"PtrToNil", 1, nullptr},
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
        {"IntPtr", 1, "ktInt64"},         {"UIntPtr", 1, "ktUInt64"},
        {"THandle", 1, "ktUInt64"},       {"HINST", 1, "ktUnknown"},
        {"HINST", 2, "ktUInt64"},         {"PackageInfo", 1, "ktUnknown"},
        {"PackageInfo", 2, "ktPointer"},  {"PInitContext", 1, "ktUnknown"},
        {"PInitContext", 2, "ktPointer"}, {"OleVariant", 1, "ktUnknown"},
        {"TVarOp", 1, "ktInt32"},         {"MarshaledAString", 1, "ktPAnsiChar"},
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
        EXPECT_EQ(m->Visibility,
                  m->Name == "GetDisposed" || m->Name == "CheckDisposed" ? "Protected" : "Public")
            << m->Name;

    // The eight TMonitor methods without any visibility flag.
    std::vector<std::string> hidden;
    for (const TDeclTableRow *m : Members(rows, "TMonitor"))
        if (m->Operation == TDeclOperation::AddPredefinedMethod && m->Visibility.empty())
            hidden.push_back(m->Name);
    EXPECT_EQ(hidden, (std::vector<std::string>{"Destroy", "TryEnter", "Wait", "Pulse", "PulseAll",
                                                "GetFieldAddress", "GetMonitor", "SetDefaultSpinCount"}));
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
    EXPECT_EQ(Names(Members(rows, "TDoubleRec")),
              (std::vector<std::string>{"aDouble", "Explicit", "Explicit"}));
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
    for (const char *name :
         {"FindResource", "LoadResource", "SizeofResource", "LockResource", "FreeResource"})
        EXPECT_EQ(Find(rows, name)->Directives, (std::vector<std::string>{"Stdcall"})) << name;
    EXPECT_TRUE(Find(rows, "UnlockResource")->Directives.empty());
    EXPECT_EQ(Find(rows, "GetMemoryManager", 1)->Directives,
              (std::vector<std::string>{"Deprecated", "Overload"}));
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

// Rows of the OSX and iOS tables that their edits of the Win64 rows place or fill.
TEST(DeclTablesDelphiXE6, OSXAndIOSRows) {
    const auto &osx = Rows("delphixe6_osx");
    const auto &sim = Rows("delphixe6_iossimulator");
    const auto &dev = Rows("delphixe6_iosdevice");
    // OSX: VclInit takes a LongInt, the delay-load run is gone, the unwinder record has untyped fields.
    EXPECT_EQ(ParamText(*Find(osx, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(Find(osx, "VclExit")->Number + 1, Find(osx, "GetThisModuleHandle")->Number);
    EXPECT_EQ(Find(osx, "DelayLoadInfo"), nullptr);
    for (const TDeclTableRow *f : Members(osx, "TUnwinder")) {
        EXPECT_EQ(f->Operation, TDeclOperation::AddRecordField);
        EXPECT_TRUE(f->TypeName.empty()) << f->Name;
    }
    EXPECT_EQ(Names(Members(osx, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "ImplGetter"}));
    const auto osxObject = Names(Members(osx, "TObject"));
    const auto destroy = std::find(osxObject.begin(), osxObject.end(), "Destroy");
    ASSERT_NE(destroy, osxObject.end());
    EXPECT_EQ(*(destroy + 1), "GetDisposed");
    EXPECT_EQ(ParamText(*Find(osx, "BeginThread")),
              ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;"
              "1ThreadId:TThreadID");
    EXPECT_EQ(Find(osx, "BeginThread")->TypeName, "Integer");
    EXPECT_EQ(Find(osx, "ArgValues")->TypeName, "_PPAnsiChr");
    const auto libModule = Members(osx, "TLibModule");
    ASSERT_EQ(libModule.size(), 12u);
    for (std::size_t i = 0; i < libModule.size(); ++i)
        EXPECT_EQ(libModule[i]->HasDirective("Platform"), i >= 7) << libModule[i]->Name;
    EXPECT_EQ(
        Names(Members(osx, "TInitContext")),
        (std::vector<std::string>{"OuterContext", "InitTable", "InitCount", "Module", "DLLSaveEBP",
                                  "DLLSaveEBX", "DLLSaveESI", "DLLSaveEDI", "DLLInitState", "ThreadID"}));
    const auto runtimeErrors = Names(Members(osx, "TRuntimeError"));
    const auto quit = std::find(runtimeErrors.begin(), runtimeErrors.end(), "reQuit");
    ASSERT_NE(quit, runtimeErrors.end());
    EXPECT_EQ(*(quit - 1), "reNoMonitorSupport");
    EXPECT_EQ(*(quit + 2), "rePlatformNotImplemented");
    int stringRefCount = 0;
    for (const TDeclTableRow &r : osx)
        stringRefCount += r.Name == "StringRefCount";
    EXPECT_EQ(stringRefCount, 3);
    EXPECT_EQ(ParamText(*Find(osx, "LocaleCharsFromUnicode", 2)).substr(0, 22), "/LocaleName:_AnsiStr;.");

    // iOS Simulator: the reference-counting members of TObject, fewer string types, a protected destructor.
    const std::vector<std::string> simObject = Names(Members(sim, "TObject"));
    EXPECT_EQ(std::vector<std::string>(simObject.begin() + 8, simObject.begin() + 10),
              (std::vector<std::string>{"__ObjAddRef", "__ObjRelease"}));
    EXPECT_EQ(std::vector<std::string>(simObject.begin() + 22, simObject.begin() + 25),
              (std::vector<std::string>{"objDestroyingFlag", "objDisposedFlag", "FRefCount"}));
    EXPECT_EQ(simObject.back(), "__SetDisposed");
    const TDeclTableRow *tobject = Find(sim, "TObject");
    for (const TDeclTableRow *m : Members(sim, "TObject"))
        if (m->Name == "Destroy" || m->Name == "FRefCount" || m->Name.starts_with("__M") ||
            m->Name.starts_with("__S")) {
            EXPECT_EQ(m->Visibility, "Protected") << m->Name;
        }
    EXPECT_EQ(ParamText(*Find(sim, "__SetDisposed")), "0Obj");
    EXPECT_TRUE(Find(sim, "__SetDisposed")->ClassMethod);
    EXPECT_EQ(Find(sim, "objDestroyingFlag")->OwnerRow, tobject->Number);
    EXPECT_EQ(Names(Members(sim, "TInterfacedObject")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    EXPECT_EQ(Find(sim, "VolatileAttribute")->Number + 1, Find(sim, "CheckForCyclesProc")->Number);
    EXPECT_EQ(Find(sim, "VObject")->TypeName, "Pointer");
    for (const char *name : {"PAnsiString", "PWideString", "UTF8String", "PUTF8String", "RawByteString",
                             "PRawByteString", "PPAnsiChar"})
        EXPECT_EQ(Find(sim, name), nullptr) << name;
    EXPECT_TRUE(Find(sim, "SetMXCSRExceptionFlag")->Directives.empty());

    // iOS Device: the C++ ABI slots come back protected, the floating-point status is FPSCR based.
    EXPECT_EQ(dev[0].Name, "ExeBaseAddress");
    EXPECT_EQ(dev[1].Name, "TlsStart");
    EXPECT_EQ(Find(dev, "TypeImportsTable")->TypeName, "array");
    EXPECT_EQ(Find(dev, "TextStartAdj"), nullptr);
    EXPECT_EQ(Find(dev, "VclInit")->Number + 1, Find(dev, "HINST")->Number);
    for (const char *name : {"CPP_ABI_1", "CPP_ABI_2", "CPP_ABI_3"}) {
        const TDeclTableRow *row = Find(dev, name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->Visibility, "Protected") << name;
        EXPECT_EQ(row->Directives, (std::vector<std::string>{"Virtual"})) << name;
        EXPECT_EQ(Find(sim, name), nullptr) << name;
    }
    EXPECT_EQ(Names(Members(dev, "TResStringRec")), (std::vector<std::string>{"Key"}));
    EXPECT_EQ(Find(dev, "Key")->TypeName, "MarshaledAString");
    EXPECT_EQ(Names(Members(dev, "TInitContext")),
              (std::vector<std::string>{"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module",
                                        "DLLInitState", "ThreadID"}));
    EXPECT_EQ(Members(dev, "TUnwindReasonCode").size(), 10u);
    EXPECT_EQ(Find(dev, "exception_cleanup")->TypeName, "_Unwind_Exception_Cleanup_Fn");
    EXPECT_EQ(Find(dev, "ExceptObjProc")->TypeName, "TGetExceptionObject");
    EXPECT_EQ(ParamText(*Find(dev, "FPower10")), ".val:Extended;.power:Integer");
}

// Win32 rows the description fixes, and rows whose open columns came from the Win64 table.
TEST(DeclTablesDelphiXE6, Win32Rows) {
    const auto &rows = Rows("delphixe6_win32");
    const auto &w64 = Rows("delphixe6_win64");
    struct TPinned {
        int Number;
        const char *Name;
        TDeclOperation Operation;
    } pinned[] = {
        {13, "HINST", TDeclOperation::AddPredefinedType},
        {14, "PackageInfo", TDeclOperation::AddPredefinedType},
        {172, "TObject", TDeclOperation::AddRootType},
        {231, "TMethod", TDeclOperation::AddPredefinedType},
        {711, "WriteStringAsUtf8", TDeclOperation::AddPredefinedMethod},
        {738, "PackageInfo", TDeclOperation::AddPredefinedType},
        {817, "HINST", TDeclOperation::AddPredefinedType},
        {1146, "FPower10", TDeclOperation::AddPredefinedProcedure},
        {1153, "GetMemory", TDeclOperation::AddPredefinedFunction},
    };
    for (const TPinned &p : pinned) {
        SCOPED_TRACE(p.Number);
        EXPECT_EQ(rows[p.Number - 1].Name, p.Name);
        EXPECT_EQ(rows[p.Number - 1].Operation, p.Operation);
    }
    EXPECT_TRUE(rows[230].PointerName.empty()); // TMethod has its row but no pointer
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(rows, "SetRaiseList")), ".NewPtr:Pointer");
    EXPECT_EQ(Find(rows, "SetDliFailureHook2")->TypeName, "TDelayedLoadHook");
    EXPECT_EQ(ParamText(*Find(rows, "LoadAllImportsForDll")), ".szDll:_PAnsiChr");
    const auto ptrWrapper = Members(rows, "TPtrWrapper");
    ASSERT_GE(ptrWrapper.size(), 3u);
    EXPECT_EQ(ParamText(*ptrWrapper[2]),
              ".AValue:Pointer"); // the second constructor: row 635 but the parameter
    EXPECT_EQ(Find(rows, "Empty")->TypeName, "TGUID");
    EXPECT_TRUE(Find(rows, "Empty")->ClassMethod);
    EXPECT_EQ(ParamText(*Find(rows, "Tangent")), "/X:Double");
    EXPECT_EQ(Find(rows, "Mark")->Directives, (std::vector<std::string>{"Deprecated"}));
    EXPECT_EQ(Find(rows, "ExceptObject", 2)->TypeName, "Pointer"); // the field of TExceptionRecord
    // Rows whose parameters and results the description leaves open have those of the Win64 table.
    for (const char *name :
         {"DisposeOf", "ClassNameIs", "SetSpinCount", "FixString", "SysGetMem", "ParamStr", "Utf8ToUnicode",
          "FindHInstance", "UniqueString", "DynArrayBounds", "GetUILanguages"}) {
        const TDeclTableRow *w32 = Find(rows, name);
        const TDeclTableRow *win64 = Find(w64, name);
        ASSERT_NE(w32, nullptr) << name;
        EXPECT_EQ(ParamText(*w32), ParamText(*win64)) << name;
        EXPECT_EQ(w32->TypeName, win64->TypeName) << name;
    }
    // FPower10 is a procedure here: its open columns come from the OSX procedure of that name.
    EXPECT_TRUE(Find(rows, "FPower10")->Params.empty());
    int pos = 0;
    for (const TDeclTableRow &r : rows)
        pos += r.Name == "Pos";
    EXPECT_EQ(pos, 4);
}

// The Android table: the XE5 Win32 rows with the Android edits, in eight sections.
TEST(DeclTablesDelphiXE6, AndroidRows) {
    const auto &rows = Rows("delphixe6_android");
    std::vector<std::string> firsts;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i].Region != rows[i - 1].Region) firsts.push_back(rows[i].Name);
    EXPECT_EQ(firsts,
              (std::vector<std::string>{"ExeBaseAddress", "TClass", "IInterface", "PMemoryManager",
                                        "TChunkStatus", "TFileRec", "PResStringRec", "PInitContext"}));
    EXPECT_EQ(rows.back().Name, "LibICUSuffix");
    EXPECT_EQ(rows[1].Name, "TlsStart");
    EXPECT_EQ(Find(rows, "RTLVersion")->Value, "27.00");
    EXPECT_EQ(Find(rows, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(rows, "THandle")->Kind, "ktUInt32");
    EXPECT_EQ(Find(rows, "MarshaledAString")->Kind, "ktUnknown");
    for (const char *name : {"vtChar", "vtString", "vtPChar", "vtAnsiString", "vmtArcOffset", "vmtParent"})
        EXPECT_FALSE(Find(rows, name)->HasValue) << name;
    EXPECT_EQ(Find(rows, "vtExtended")->Value, "3");
    EXPECT_EQ(Find(rows, "hfMonitorOffset")->Value, "0");
    EXPECT_EQ(Find(rows, "vmtParent")->Number + 1, Find(rows, "vmtObjAddRef")->Number);
    EXPECT_EQ(Find(rows, "VclInit")->Number + 1, Find(rows, "HINST")->Number);
    EXPECT_EQ(Find(rows, "TImageThunkData"), nullptr);
    // TObject: 43 methods, two flag constants and the reference count.
    const auto tobject = Members(rows, "TObject");
    EXPECT_EQ(tobject.size(), 46u);
    EXPECT_EQ(std::count_if(
                  tobject.begin(), tobject.end(),
                  [](const TDeclTableRow *r) { return r->Operation == TDeclOperation::AddPredefinedMethod; }),
              43);
    for (const TDeclTableRow *m : tobject) {
        const std::string_view n = m->Name;
        const bool isProtected = n == "Destroy" || n.starts_with("CPP_ABI_") || n == "GetDisposed" ||
                                 n == "CheckDisposed" || n == "FRefCount" || n == "__MarkDestroying" ||
                                 n == "__SetDisposed";
        if (m->Operation != TDeclOperation::AddPredefinedConstant) {
            EXPECT_EQ(m->Visibility, isProtected ? "Protected" : "Public") << n;
        }
    }
    EXPECT_EQ(Names(Members(rows, "TInterfacedObject")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    EXPECT_EQ(Members(rows, "TVarRec").size(), 14u);
    EXPECT_EQ(Find(rows, "VObject")->TypeName, "Pointer");
    EXPECT_EQ(Find(rows, "CheckForCyclesProc")->Kind, "ktProceduralType");
    // Section 5: no stdcall, the collator and locale functions, the thread attribute record.
    const TDeclTableRow *collator = Find(rows, "UTF8CompareCollator");
    ASSERT_NE(collator, nullptr);
    EXPECT_EQ(collator->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(collator->TypeName, "Pointer");
    EXPECT_EQ(Find(rows, "UTF8CompareLocale")->TypeName, "MarshaledAString");
    EXPECT_EQ(Find(rows, "SetUTF8CompareLocale")->Directives, (std::vector<std::string>{"Platform"}));
    for (const TDeclTableRow &r : rows)
        if (r.Region == 5) {
            EXPECT_FALSE(r.HasDirective("Stdcall")) << r.Name;
        }
    EXPECT_EQ(Members(rows, "pthread_attr_t").size(), 6u);
    EXPECT_TRUE(Members(rows, "TThreadAttr").empty());
    EXPECT_EQ(Find(rows, "RaiseList"), nullptr);
    EXPECT_EQ(Find(rows, "CmdLine"), nullptr);
    // Section 6: FPSCR routines, three more TLibModule fields, GetModuleFileName last.
    EXPECT_EQ(Find(rows, "feeALLEXCEPT")->Value, "$009F");
    EXPECT_EQ(Find(rows, "ferALLROUND")->Value, "$00C00000");
    EXPECT_FALSE(Find(rows, "femFLUSHTOZERO")->HasValue);
    EXPECT_EQ(Find(rows, "feeDENORMALOPERAND"), nullptr);
    EXPECT_EQ(Find(rows, "GetFPSCR")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(rows, "Set8087CW"), nullptr);
    const auto libModule = Members(rows, "TLibModule");
    ASSERT_EQ(libModule.size(), 10u);
    EXPECT_TRUE(libModule[9]->HasDirective("Platform"));
    EXPECT_FALSE(libModule[6]->HasDirective("Platform"));
    EXPECT_EQ(Find(rows, "GetModuleFileName")->Number + 1, Find(rows, "PResStringRec")->Number);
    // Sections 7 and 8.
    EXPECT_EQ(Names(Members(rows, "TResStringRec")), (std::vector<std::string>{"Key"}));
    EXPECT_EQ(Members(rows, "TInitContext").size(), 7u);
    EXPECT_EQ(Members(rows, "TUnwindException").size(), 12u);
    EXPECT_EQ(Members(rows, "TExceptionRecord").size(), 7u);
    EXPECT_EQ(Find(rows, "ExceptObject", 2)->TypeName, "TObject");
    EXPECT_EQ(Find(rows, "ExceptObjProc")->TypeName, "TGetExceptionObject");
    EXPECT_EQ(Find(rows, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_TRUE(Find(rows, "GetLastError")->Directives.empty());
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Find(rows, "CP_UTF8")->Value, "65001");
}

// What the XE6 rows' type texts find while a table runs, and the well-known elements it fills.
TEST_F(RebuildTest, DelphiXE6TypeTextsResolveAtTheirRow) {
    auto field = [this](const char *type, const char *name) {
        TPascalType *owner = Type(type);
        return owner ? As<TPascalField>(Member(owner, name)) : nullptr;
    };
    for (int target : {35, 36, 37, 38, 39, 40}) {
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
        // The first HINST wins over a later row of that name; a table without an early one has one HINST.
        TPascalType *hinst = Type("HINST");
        ASSERT_NE(hinst, nullptr);
        EXPECT_EQ(hinst->PasTypeKind, target == 37 || target == 39 ? ktUInt32 : ktUnknown);
        for (const char *name : {"Instance", "CodeInstance", "DataInstance", "ResInstance"})
            EXPECT_EQ(field("TLibModule", name)->PasType, hinst) << name;
        // PInitContext and PackageInfo: the early placeholders win over the later pointer types.
        EXPECT_EQ(field("TInitContext", "InitTable")->PasTypeKind, ktUnknown);
        // The OleVariant row of the table does not hide the simple type.
        EXPECT_EQ(Type("OleVariant")->PasTypeKind, ktOleVariant);
    }

    Rebuild(36);
    TPascalType *initContext = Type("TInitContext");
    ASSERT_NE(initContext, nullptr);
    EXPECT_EQ(field("TInitContext", "OuterContext")->PasTypeKind, ktUnknown);
    // An undefined field type falls back to the type added last: the record that owns the field.
    EXPECT_EQ(field("TInitContext", "ExitDllJmpBuf")->PasType, initContext);
    // Internal names map to their types, in fields and parameters alike.
    EXPECT_EQ(field("TVarRec", "VChar")->PasType, Type("AnsiChar"));
    EXPECT_EQ(field("TFileRec", "BufPtr")->PasType, Type("PAnsiChar"));
    auto *unload = As<TAbsSubprog>(Registered("UnloadDelayLoadedDLL2"));
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(unload->GetParam(0)->PasType, Type("PAnsiChar"));

    Rebuild(35);
    EXPECT_EQ(field("TVarRec", "VClass")->PasType, Type("TClass"));
    EXPECT_EQ(field("TPackageTypeInfo", "UnitNames")->PasType, Type("PShortString"));
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
    EXPECT_EQ(As<TPascalType>(Registered("HINST"))->PasTypeKind, ktUInt32); // the name binds the later row

    Rebuild(37);
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
    // _PPAnsiChr names no type: the type added last before the row.
    EXPECT_EQ(As<TPascalVariable>(Registered("ArgValues"))->PasType, Type("TRaiseExceptionProc"));
    EXPECT_EQ(field("TFileRec", "BufPtr")->PasType, Type("PAnsiChar"));
    EXPECT_EQ(field("TUnwinder", "ClosestHandler")->PasType, nullptr);
    EXPECT_EQ(As<TPascalVariable>(Registered("envp"))->PasType, Type("PPChar"));

    Rebuild(39);
    // No PShortString and no PAnsiChar for the iOS targets: the record that was added last.
    EXPECT_EQ(Type("PShortString"), nullptr);
    EXPECT_EQ(field("TPackageTypeInfo", "UnitNames")->PasType, Type("TPackageTypeInfo"));
    EXPECT_EQ(field("TFileRec", "BufPtr")->PasType, Type("TFileRec"));
    EXPECT_EQ(field("TVarRec", "VObject")->PasTypeKind, ktPointer);
    EXPECT_EQ(As<TPascalVariable>(Registered("ArgValues"))->PasType, Type("TRaiseExceptionProc"));

    Rebuild(38);
    // VclInit names HINST one row before the HINST row: the type added last, the first PackageInfo.
    auto *vclInit = As<TAbsSubprog>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_EQ(Type("PackageInfo")->PasTypeKind, ktUnknown);
    EXPECT_EQ(field("TResStringRec", "Key")->PasType, Type("MarshaledAString"));
    EXPECT_EQ(field("TUnwindException", "exception_cleanup")->PasType, Type("TUnwindException"));
    EXPECT_EQ(As<TPascalVariable>(Registered("ExceptObjProc"))->PasType, Type("TGetExceptionObject"));
    EXPECT_EQ(As<TPascalVariable>(Registered("TlsStart"))->PasTypeKind, ktInt32);
    EXPECT_EQ(As<TPascalVariable>(Registered("TypeImportsTable"))->PasTypeKind, ktArrayDyn);

    Rebuild(40);
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_EQ(field("TPackageTypeInfo", "UnitNames")->PasType, Type("TPackageTypeInfo"));
    EXPECT_EQ(As<TPascalVariable>(Registered("ArgValues"))->PasType, Type("TRaiseExceptionProc"));
    auto *locale = As<TPascalFunction>(Registered("UTF8CompareLocale"));
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->GetResultType(), Type("MarshaledAString"));
    EXPECT_EQ(field("pthread_attr_t", "stack_size")->PasType, Type("TSize_T"));
    EXPECT_EQ(field("TUnwindException", "exception_cleanup")->PasType, Type("TUnwindException"));
    EXPECT_EQ(field("TUnwindException", "private_1")->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalVariable>(Registered("ExceptObjProc"))->PasType, Type("TGetExceptionObject"));
    EXPECT_EQ(field("TResStringRec", "Key")->PasType, Type("MarshaledAString"));
}

} // namespace
} // namespace tav

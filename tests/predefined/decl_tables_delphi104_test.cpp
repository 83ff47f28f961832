// The Delphi 10.4 System declaration tables (Win32, Win64, OSX 64-bit): the rows that set the three targets
// apart, and what their type texts resolve to when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

const char *const kTables104[] = {"delphi104_win32", "delphi104_win64", "delphi104_osx64"};

// Rows per operation of each whole table.
TEST(DeclTablesDelphi104, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
        int ValueTexts;
    };
    // clang-format off
    const TCase cases[] = {
        //  table              var const type root field proc func meth   values
        {"delphi104_win32", {83, 238, 251, 2, 277, 91, 135, 218}, 123},
        {"delphi104_win64", {83, 240, 255, 2, 276, 90, 134, 221}, 111},
        {"delphi104_osx64", {80, 255, 244, 2, 264, 80, 133, 222}, 113},
    };
    // clang-format on
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        const auto &rows = Rows(c.Table);
        EXPECT_EQ(OperationCounts(rows), c.Counts);
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TDeclTableRow &r) { return r.HasValue; }),
                  c.ValueTexts);
    }
}

TEST(DeclTablesDelphi104, CodesWithoutATable) {
    for (int code : {88, 89}) {
        EXPECT_EQ(DeclDispatchFor(code), nullptr) << code;
        EXPECT_TRUE(DeclTableForTarget(code).empty()) << code;
    }
}

// The version constant and the areas' first rows, the same seams in all three tables.
TEST(DeclTablesDelphi104, VersionAndAreaSeams) {
    const std::vector<std::string> seams = {"TCustomAttribute", "", "TMarshal", "HRSRC", "TFloatSpecial"};
    for (const char *table : kTables104) {
        SCOPED_TRACE(table);
        const auto &rows = Rows(table);
        const TDeclTableRow *rtl = Find(rows, "RTLVersion");
        ASSERT_NE(rtl, nullptr);
        EXPECT_EQ(rtl->Value, "34.00");
        EXPECT_EQ(Find(rows, "RTLVersion111"), nullptr);
        EXPECT_EQ(Find(rows, "TCustomAttributeClass"), nullptr);
        EXPECT_EQ(Find(rows, "TNoRefCountObject"), nullptr);
        EXPECT_EQ(Find(rows, "UTF8IdentLength"), nullptr);
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].Region != rows[i - 1].Region) {
                const std::string &expected = seams[static_cast<std::size_t>(rows[i - 1].Region) - 1];
                if (expected.empty())
                    EXPECT_EQ(rows[i - 1].Name, "TClassHelperBaseClass");
                else
                    EXPECT_EQ(rows[i].Name, expected);
            }
    }
    EXPECT_EQ(Rows("delphi104_win32")[400].Name, "PShortString");
    EXPECT_EQ(Rows("delphi104_osx64")[373].Name, "PUnicodeString");
    EXPECT_EQ(Rows("delphi104_win64").back().Name, "IsICUAvailable");
    EXPECT_EQ(Rows("delphi104_osx64").back().Name, "LibCPP");
    EXPECT_EQ(Rows("delphi104_osx64").back().Value, "stdc++");
}

// Kinds and value texts that differ between the targets.
TEST(DeclTablesDelphi104, TargetDifferences) {
    struct TCase {
        const char *Name;
        int Nth;
        std::array<const char *, 3> Kinds; // Win32, Win64, OSX 64
    } kinds[] = {
        {"IntPtr", 1, {"ktInt32", "ktInt64", "ktInt32"}},
        {"UIntPtr", 1, {"ktUInt32", "ktUInt64", "ktUInt32"}},
        {"THandle", 1, {"ktUInt32", "ktUInt64", "ktUInt32"}},
        {"HRSRC", 1, {"ktUInt32", "ktUInt64", "ktUInt32"}},
        {"UTF8Char", 1, {"ktAnsiChar", "ktAnsiChar", "ktUnknown"}},
        {"RawByteString", 1, {"ktAnsiString", "ktAnsiString", "ktUnknown"}},
        // Windows declares HINST twice: an open start-up type and the resource handle
        {"HINST", 1, {"ktUnknown", "ktUnknown", "ktUInt32"}},
        {"HINST", 2, {"ktUInt32", "ktUInt64", nullptr}},
        {"TVarArgList", 1, {nullptr, "ktPointer", "ktRecord"}},
        {"TThreadID", 1, {"ktUInt32", "ktUInt32", "ktUInt32"}},
    };
    for (const TCase &c : kinds)
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(std::string(kTables104[t]) + " " + c.Name);
            const TDeclTableRow *row = Find(Rows(kTables104[t]), c.Name, c.Nth);
            if (!c.Kinds[t]) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Kind, c.Kinds[t]);
        }

    struct TValue {
        const char *Name;
        std::array<const char *, 3> Values; // nullptr: no value text
    } values[] = {
        {"vmtArcOffset", {"0", "0", nullptr}},
        {"vmtSelfPtr", {"0", nullptr, nullptr}},
        {"vmtParent", {"0", nullptr, nullptr}},
        {"hfMonitorOffset", {"0", "0", "0"}},
        {"vtString", {"4", "4", nullptr}},
        {"varUInt32", {"$0013", "$0013", "$0013"}},
        {"NumSmallBlockTypes", {"55", "46", "55"}},
        {"femALLEXCEPT", {"$003F", "$1F80", "$003F"}},
        {"ferTOWARDZERO", {"$0C00", "$6000", "$0C00"}},
        {"feeDENORMALOPERAND", {nullptr, nullptr, nullptr}},
        {"S_FALSE", {"$00000001", "$00000001", "$00000001"}},
        {"CP_UTF8", {"65001", "65001", "65001"}},
    };
    for (const TValue &c : values)
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(std::string(kTables104[t]) + " " + c.Name);
            const TDeclTableRow *row = Find(Rows(kTables104[t]), c.Name);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->HasValue, c.Values[t] != nullptr);
            if (c.Values[t]) {
                EXPECT_EQ(row->Value, c.Values[t]);
            }
        }

    // Win64 and OSX move feeDENORMALOPERAND next to femDENORMALOPERAND.
    const char *before[] = {"feeALLEXCEPT", "femALLEXCEPT", "femALLEXCEPT"};
    for (int t = 0; t < 3; ++t) {
        const auto &rows = Rows(kTables104[t]);
        const TDeclTableRow *fee = Find(rows, "feeDENORMALOPERAND");
        EXPECT_EQ(rows[fee->Number - 2].Name, before[t]) << kTables104[t];
    }
}

// Record and class shapes the targets build differently.
TEST(DeclTablesDelphi104, MembersPerTarget) {
    struct TCase {
        const char *Type;
        std::array<std::size_t, 3> Members; // Win32, Win64, OSX 64
    } cases[] = {
        {"TObject", {36, 39, 46}},
        {"TInterfacedObject", {10, 10, 3}},
        {"TVarRec", {18, 18, 17}},
        {"TRuntimeError", {29, 29, 31}},
        {"TInitContext", {12, 9, 8}},
        {"TExceptionRecord", {8, 8, 7}},
        {"TResStringRec", {2, 2, 1}},
        {"TLibModule", {7, 7, 10}},
        {"TMonitor", {4 + 9 + 29, 4 + 9 + 29, 4 + 9 + 29}},
        {"TMarshal", {69, 69, 69}},
    };
    for (const TCase &c : cases)
        for (int t = 0; t < 3; ++t) {
            const auto &rows = Rows(kTables104[t]);
            // TObject's members name the root type row; nested types of TMonitor count as its members
            std::size_t members = 0;
            const TDeclTableRow *type = Find(rows, c.Type);
            ASSERT_NE(type, nullptr) << c.Type;
            for (const TDeclTableRow &r : rows)
                members += r.OwnerRow == type->Number;
            EXPECT_EQ(members, c.Members[t]) << kTables104[t] << " " << c.Type;
        }

    const auto &osx = Rows("delphi104_osx64");
    EXPECT_EQ(Names(Members(osx, "TMachEHData")),
              (std::vector<std::string>{"eh_port_masks", "eh_ports", "eh_behaviors", "eh_flavors",
                                        "eh_portcnt", "Get", "Apply"}));
    EXPECT_EQ(osx.front().Name, "MAX_EXCEPTION_PORTS");
    EXPECT_EQ(Names(Members(osx, "TVarArgList")), (std::vector<std::string>{"__F1", "__F2", "__F3", "__F4"}));
    EXPECT_TRUE(Members(Rows("delphi104_win64"), "TVarArgList").empty());
    EXPECT_EQ(Find(osx, "PImageThunkData"), nullptr);
    EXPECT_EQ(Find(osx, "PShortString"), nullptr);
    EXPECT_EQ(Find(osx, "DLLShutdown"), nullptr);
    for (const char *name : {"InstanceVar", "InitTable", "GOT"}) {
        const TDeclTableRow *row = Find(osx, name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(OwnerName(osx, *row), "TLibModule");
        EXPECT_EQ(row->Directives, std::vector<std::string>{"Platform"});
    }
}

// Full rows the descriptions single out, and rows whose kind differs per target.
TEST(DeclTablesDelphi104, TellingRows) {
    struct TCase {
        const char *Table;
        const char *Name;
        int Nth;
        TDeclOperation Operation;
        const char *Params;
        const char *Type;
        std::vector<std::string> Directives;
    } cases[] = {
        {"delphi104_win32",
         "VclInit",
         1,
         TDeclOperation::AddPredefinedProcedure,
         ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean",
         "",
         {"Cdecl"}},
        {"delphi104_win64",
         "VclInit",
         1,
         TDeclOperation::AddPredefinedProcedure,
         ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean",
         "",
         {"Cdecl"}},
        {"delphi104_osx64",
         "VclInit",
         1,
         TDeclOperation::AddPredefinedProcedure,
         ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean",
         "",
         {"Cdecl"}},
        {"delphi104_win32",
         "SetDliNotifyHook2",
         1,
         TDeclOperation::AddPredefinedFunction,
         ".HookProc:TDelayedLoadHook",
         "TDelayedLoadHook",
         {}},
        {"delphi104_win32",
         "MonitorEnter",
         1,
         TDeclOperation::AddPredefinedFunction,
         "/AObject:TObject;.Timeout:Cardinal?",
         "Boolean",
         {}},
        {"delphi104_win32",
         "GetCPUID",
         1,
         TDeclOperation::AddPredefinedFunction,
         ".FunctionID:UInt32;.SubFunctionID:UInt32?",
         "TCPUIDRec",
         {"Platform"}},
        {"delphi104_win32", "FPower10", 1, TDeclOperation::AddPredefinedProcedure, "", "", {"Deprecated"}},
        {"delphi104_win64",
         "FPower10",
         1,
         TDeclOperation::AddPredefinedFunction,
         ".val:Extended;.power:Integer",
         "Extended",
         {"Deprecated"}},
        {"delphi104_osx64",
         "FPower10",
         1,
         TDeclOperation::AddPredefinedFunction,
         ".val:Extended;.power:Integer",
         "Extended",
         {"Deprecated"}},
        {"delphi104_win32",
         "GetLastError",
         1,
         TDeclOperation::AddPredefinedFunction,
         "",
         "Integer",
         {"Stdcall"}},
        {"delphi104_osx64", "GetLastError", 1, TDeclOperation::AddPredefinedFunction, "", "Integer", {}},
        {"delphi104_win64",
         "FindResource",
         1,
         TDeclOperation::AddPredefinedFunction,
         ".ModuleHandle:HMODULE;.ResourceName:PChar;.ResourceType:PChar",
         "TResourceHandle",
         {"Stdcall"}},
        {"delphi104_osx64",
         "FindResource",
         1,
         TDeclOperation::AddPredefinedFunction,
         ".ModuleHandle:HMODULE;.ResourceName:PChar;.ResourceType:PChar",
         "TResourceHandle",
         {}},
        {"delphi104_osx64",
         "BeginThread",
         1,
         TDeclOperation::AddPredefinedFunction,
         ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID",
         "Integer",
         {}},
        {"delphi104_osx64", "GetThisModuleHandle", 1, TDeclOperation::AddPredefinedFunction, "", "", {}},
        {"delphi104_osx64", "UTF8CompareLocale", 1, TDeclOperation::AddPredefinedFunction, "", "Pointer", {}},
        {"delphi104_osx64",
         "SetUTF8CompareLocale",
         1,
         TDeclOperation::AddPredefinedFunction,
         "/LocaleName:UnicodeString",
         "Boolean",
         {"Platform"}},
        {"delphi104_win32",
         "SetUTF8CompareLocale",
         1,
         TDeclOperation::AddPredefinedProcedure,
         "",
         "",
         {"Platform"}},
        {"delphi104_osx64",
         "LocaleCharsFromUnicode",
         2,
         TDeclOperation::AddPredefinedFunction,
         "/LocaleName:_AnsiStr;.Flags:Cardinal;.UnicodeStr:PWideChar;.UnicodeStrLen:Integer;"
         ".LocaleStr:_PAnsiChr;.LocaleStrLen:Integer;.DefaultChar:_PAnsiChr;.UsedDefaultChar:PLongBool",
         "Integer",
         {"Overload"}},
        {"delphi104_osx64",
         "StringRefCount",
         3,
         TDeclOperation::AddPredefinedFunction,
         "/S:_WideStr",
         "Integer",
         {"Overload"}},
        {"delphi104_win32",
         "GetMemory",
         1,
         TDeclOperation::AddPredefinedFunction,
         ".Size:NativeInt",
         "Pointer",
         {"Cdecl"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + c.Name);
        const TDeclTableRow *row = Find(Rows(c.Table), c.Name, c.Nth);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Operation, c.Operation);
        EXPECT_EQ(ParamText(*row), c.Params);
        EXPECT_EQ(row->TypeName, c.Type);
        EXPECT_EQ(row->Directives, c.Directives);
        EXPECT_FALSE(row->Intrinsic);
    }

    for (const char *table : kTables104)
        EXPECT_EQ(ParamText(*Find(Rows(table), "Move")),
                  ".Src:TPtrWrapper;.Dest:TPtrWrapper;.Count:NativeInt")
            << table;

    // The methods the targets add to TObject.
    const auto &osx = Rows("delphi104_osx64");
    const TDeclTableRow *setDisposed = Find(osx, "__SetDisposed");
    ASSERT_NE(setDisposed, nullptr);
    EXPECT_EQ(ParamText(*setDisposed), "0Obj");
    EXPECT_EQ(setDisposed->Visibility, "Protected");
    EXPECT_TRUE(setDisposed->ClassMethod);
    EXPECT_EQ(Find(osx, "CPP_ABI_1")->Visibility, "Protected");
    EXPECT_EQ(Find(Rows("delphi104_win64"), "CPP_ABI_1")->Visibility, "Public");
    EXPECT_EQ(Find(Rows("delphi104_win32"), "CPP_ABI_1"), nullptr);
    const TDeclTableRow *get = Find(osx, "Get");
    EXPECT_EQ(ParamText(*get), ".task:uint32;.mask:uint32");
    EXPECT_LT(get->Number, Find(osx, "uint32")->Number);
}

const char *const kMobile104[] = {"delphi104_iossimulator", "delphi104_iosdevice64", "delphi104_android32",
                                  "delphi104_android64"};

// The mobile tables: the iOS simulator table in full, the others as its variants.
TEST(DeclTablesDelphi104, MobileTargetDifferences) {
    struct TValue {
        const char *Name;
        std::array<const char *, 4>
            Values; // iOS simulator, iOS device, Android 32, Android 64; nullptr: none
    } values[] = {
        {"NumSmallBlockTypes", {"55", "46", "46", "46"}},
        {"vmtSelfPtr", {"0", nullptr, nullptr, nullptr}},
        {"hfMonitorOffset", {"0", "0", "0", "0"}},
        {"vtString", {nullptr, nullptr, nullptr, nullptr}},
        {"MAX_EXCEPTION_PORTS", {"16", "16", nullptr, nullptr}},
        {"feeALLEXCEPT", {"$003F", "$009F", "$009F", "$009F"}},
        {"ferTOWARDZERO", {"$0C00", "$00C00000", "$3", "$3"}},
        {"feeFLUSHTOZERO", {nullptr, nullptr, nullptr, nullptr}},
        {"LibCPP", {"stdc++", "c++", "c++_static", "c++_static"}},
        {"LibCPP_ABI", {nullptr, nullptr, "c++abi", "c++abi"}},
    };
    // Rows a table lacks have no value and are checked by name below.
    const std::vector<std::pair<const char *, int>> absent = {{"MAX_EXCEPTION_PORTS", 2},
                                                              {"MAX_EXCEPTION_PORTS", 3},
                                                              {"feeFLUSHTOZERO", 0},
                                                              {"LibCPP_ABI", 0},
                                                              {"LibCPP_ABI", 1}};
    for (const TValue &c : values)
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(std::string(kMobile104[t]) + " " + c.Name);
            const TDeclTableRow *row = Find(Rows(kMobile104[t]), c.Name);
            if (std::find(absent.begin(), absent.end(), std::make_pair(c.Name, t)) != absent.end()) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->HasValue, c.Values[t] != nullptr);
            if (c.Values[t]) {
                EXPECT_EQ(row->Value, c.Values[t]);
            }
        }

    struct TMembers {
        const char *Type;
        std::array<std::size_t, 4> Members;
    } members[] = {
        {"TObject", {43, 46, 46, 46}},      {"TInterfaceEntry", {4, 5, 4, 5}},
        {"TExceptionRecord", {0, 7, 7, 7}}, {"TInitContext", {10, 7, 7, 7}},
        {"TResStringRec", {2, 1, 1, 1}},    {"pthread_attr_t", {1, 1, 6, 6}},
    };
    for (const TMembers &c : members)
        for (int t = 0; t < 4; ++t) {
            const auto &rows = Rows(kMobile104[t]);
            const TDeclTableRow *type = Find(rows, c.Type);
            ASSERT_NE(type, nullptr) << kMobile104[t] << " " << c.Type;
            const auto count = std::count_if(rows.begin(), rows.end(), [type](const TDeclTableRow &r) {
                return r.OwnerRow == type->Number;
            });
            EXPECT_EQ(static_cast<std::size_t>(count), c.Members[t]) << kMobile104[t] << " " << c.Type;
        }
    EXPECT_EQ(Find(Rows("delphi104_android64"), "TVarArgList")->Kind, "ktRecord");
    EXPECT_EQ(Find(Rows("delphi104_android32"), "TVarArgList")->Kind, "ktPointer");
    EXPECT_EQ(Find(Rows("delphi104_iossimulator"), "TVarArgList"), nullptr);
    EXPECT_NE(Find(Rows("delphi104_android32"), "IsLeafFunction"), nullptr);
    EXPECT_EQ(Find(Rows("delphi104_android64"), "IsLeafFunction"), nullptr);
    EXPECT_EQ(Find(Rows("delphi104_iosdevice64"), "TUnwinder"), nullptr);
    EXPECT_NE(Find(Rows("delphi104_iossimulator"), "TUnwinder"), nullptr);

    // Every mobile table stores Free, TMethod and GetMemory only; TMarshal.Move takes its wrappers by value.
    for (const char *table : kMobile104) {
        SCOPED_TRACE(table);
        const auto &rows = Rows(table);
        for (const TDeclTableRow &r : rows)
            EXPECT_TRUE(r.PointerName != "TInterfacedObject" && r.PointerName != "AllocMem" &&
                        r.PointerName != "Move")
                << r.Name;
        EXPECT_EQ(Find(rows, "RTLVersion")->Value, "34.00");
        EXPECT_EQ(ParamText(*Find(rows, "Move")), ".Src:TPtrWrapper;.Dest:TPtrWrapper;.Count:NativeInt");
        const TDeclTableRow *vclInit = Find(rows, "VclInit");
        const bool simulator = std::string(table) == "delphi104_iossimulator";
        EXPECT_EQ(ParamText(*vclInit), simulator
                                           ? ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean"
                                           : ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
        if (!simulator) {
            EXPECT_EQ(rows[vclInit->Number].Name, "HINST");
        }
    }
}

// The Linux64 table is the Delphi 10.3 Win32 table with its edits: rows at their stated places.
TEST(DeclTablesDelphi104, Linux64Rows) {
    const auto &rows = Rows("delphi104_linux64");
    EXPECT_EQ(OperationCounts(rows), (std::array<int, 8>{81, 249, 246, 2, 268, 80, 134, 221}));
    struct TCase {
        int Number;
        const char *Name;
        const char *Kind;
        const char *Value; // nullptr: no value text
    } cases[] = {
        {1, "ExeBaseAddress", "ktUnknown", nullptr},
        {6, "TlsIndex", "", nullptr},
        {25, "HINST", "ktUnknown", nullptr},
        {28, "RTLVersion", "ktUnknown", "34.00"},
        {38, "IntPtr", "ktInt64", nullptr},
        {98, "vmtArcOffset", "ktUnknown", "0"},
        {99, "CPP_ABI_ADJUST", "ktUnknown", nullptr},
        {230, "mkNoOperator", "ktUnknown", "16"},
        {240, "TThreadID", "ktUInt64", nullptr},
        {423, "THandle", "ktUInt64", nullptr},
        {532, "NumSmallBlockTypes", "ktUnknown", "46"},
        {618, "TVarArgList", "ktRecord", nullptr},
        {744, "TChunkStatus", "ktEnum", nullptr},
        {848, "HINST", "ktUInt64", nullptr},
        {874, "TSize_T", "ktUInt32", nullptr},
        {964, "feeDENORMALOPERAND", "ktUnknown", nullptr},
        {1281, "LibCPP", "ktUnknown", "stdc++"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TDeclTableRow &row = rows[static_cast<std::size_t>(c.Number) - 1];
        EXPECT_EQ(row.Name, c.Name);
        EXPECT_EQ(row.Kind, c.Kind);
        EXPECT_EQ(row.HasValue, c.Value != nullptr);
        if (c.Value) {
            EXPECT_EQ(row.Value, c.Value);
        }
    }
    EXPECT_EQ(rows[5].TypeName, "Cardinal");
    EXPECT_EQ(ParamText(rows[23]), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(rows[184].Name, "IsEmpty");
    EXPECT_EQ(rows[184].MethodKind, "ikRecordFunction");
    EXPECT_EQ(Names(Members(rows, "pthread_attr_t")),
              (std::vector<std::string>{"__detachstate", "__schedpolicy", "__schedparam", "__inheritsched",
                                        "__scope", "__guardsize", "__stackaddr_set", "__stackaddr",
                                        "__stacksize"}));
    EXPECT_EQ(Members(rows, "TUnwindException").size(), 5u);
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Members(rows, "TInitContext").size(), 8u);
    EXPECT_NE(Find(rows, "InvokeRecordInitializerArray"), nullptr);
    EXPECT_EQ(Find(rows, "InvokeRecordConstructor"), nullptr);
    EXPECT_EQ(Find(rows, "PImageThunkData"), nullptr);
    const TDeclTableRow *setLocale = Find(rows, "SetUTF8CompareLocale");
    EXPECT_EQ(setLocale->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*setLocale), "/LocaleName:UnicodeString");
    EXPECT_TRUE(Find(rows, "GetLastError")->Directives.empty());
}

// What the type texts of the three tables resolve to when their rows run.
TEST_F(RebuildTest, Delphi104TypeTextsResolveAtTheirRow) {
    Rebuild(95);
    TPascalType *mach = Type("TMachEHData");
    ASSERT_NE(mach, nullptr);
    // Get names uint32 before its row: both parameters take the record, the type added last.
    auto *get = As<TAbsSubprog>(Member(mach, "Get"));
    ASSERT_NE(get, nullptr);
    ASSERT_EQ(get->GetParamCount(), 2);
    EXPECT_EQ(get->GetParam(0)->PasType, mach);
    EXPECT_EQ(get->GetParam(1)->PasType, mach);
    TPascalType *uint32 = Type("uint32");
    ASSERT_NE(uint32, nullptr);
    EXPECT_EQ(As<TPascalVariable>(Registered("RTLExceptionPort"))->PasType, uint32);
    // The CPUID fields' UInt32 finds the lower-case uint32 first.
    EXPECT_EQ(As<TPascalField>(Member(Type("TCPUIDRec"), "EAX"))->PasType, uint32);
    EXPECT_NE(Member(Predefined().Types.TObject, "FRefCount"), nullptr);
    EXPECT_EQ(Member(Type("TInterfacedObject"), "FRefCount"), nullptr);

    Rebuild(87);
    auto *vclInit = As<TAbsSubprog>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("HINST"));
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt64);
    // OuterContext finds the earlier, open PInitContext.
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);

    Rebuild(86);
    vclInit = As<TAbsSubprog>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("LongInt"));
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt32);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktPointer);
    // The resource handle HINST of the second area loses to the open start-up type of the first.
    TPascalType *libModule = Type("TLibModule");
    ASSERT_NE(libModule, nullptr);
    EXPECT_EQ(As<TPascalField>(Member(libModule, "Instance"))->PasType, Type("HINST"));
    EXPECT_EQ(As<TPascalField>(Member(libModule, "Instance"))->PasTypeKind, ktUnknown);
}

// Mobile type texts: the lower-case uint32 of the Apple tables catches a later UInt32.
TEST_F(RebuildTest, Delphi104MobileTypeTextsResolveAtTheirRow) {
    for (int target : {90, 91, 92, 93}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        EXPECT_EQ(Predefined().Types.TInterfacedObject, nullptr);
        EXPECT_EQ(Predefined().Routines.Get(TRoutineField::AllocMem), nullptr);
        auto *getMemory = As<TPascalFunction>(Predefined().Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory->GetName(), "GetMemory");
        EXPECT_EQ(Predefined().Types.TMethod, Type("TMethod"));
        TPascalType *varData = Type("TVarData");
        ASSERT_NE(varData, nullptr);
        auto *vuint32 = As<TPascalField>(Member(varData, "VUInt32"));
        ASSERT_NE(vuint32, nullptr);
        EXPECT_EQ(vuint32->PasTypeKind, target <= 91 ? ktUnknown : ktUInt32);
    }
    Rebuild(93);
    TPascalType *varArgList = Type("TVarArgList");
    ASSERT_NE(varArgList, nullptr);
    EXPECT_EQ(varArgList->PasTypeKind, ktRecord);
    EXPECT_EQ(As<TPascalField>(Member(varArgList, "__GR_Offs"))->PasType, Type("Integer"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TInterfaceEntry"), "_Filler"))->PasTypeKind, ktUInt32);
    Rebuild(90);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInterfaceEntry"), "_Filler"))->PasType, Type("uint32"));
}

// Linux64: names before their rows, and the first of two types of one name.
TEST_F(RebuildTest, Delphi104Linux64TypeTextsResolveAtTheirRow) {
    Rebuild(94);
    auto *vclInit = As<TAbsSubprog>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    // HINST comes only with the next row: hInst takes PackageInfo, the type added last.
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TWaitingThread"), "Thread"))->PasTypeKind, ktUInt64);
    TPascalType *libModule = Type("TLibModule");
    ASSERT_NE(libModule, nullptr);
    EXPECT_EQ(As<TPascalField>(Member(libModule, "Instance"))->PasTypeKind, ktUnknown);
    auto *argValues = As<TPascalVariable>(Registered("ArgValues"));
    ASSERT_NE(argValues, nullptr);
    EXPECT_EQ(argValues->PasType, Type("TRaiseExceptionProc"));
    EXPECT_EQ(Predefined().Types.TInterfacedObject, Type("TInterfacedObject"));
    EXPECT_NE(Predefined().Routines.Get(TRoutineField::Move), nullptr);
}

// Every Delphi 10.4 Windows and OSX table fills all six well-known elements.
TEST_F(RebuildTest, DeclarationPointersOfTheDelphi104Targets) {
    for (int target : {86, 87, 95}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        EXPECT_EQ(Predefined().Types.TMethod, Type("TMethod"));
        ExpectHandedOverMemoryRoutines();
    }
    for (int target : {88, 89}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        EXPECT_EQ(Predefined().Types.TObject, nullptr);
        EXPECT_EQ(Predefined().Types.TInterfacedObject, nullptr);
        EXPECT_EQ(Predefined().Routines.Get(TRoutineField::AllocMem), nullptr);
        EXPECT_EQ(Predefined().Routines.Get(TRoutineField::GetMemory), nullptr);
    }
}

} // namespace
} // namespace tav

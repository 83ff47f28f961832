// The Delphi 11 System declaration tables: the rows that set them apart from each other and from the
// Delphi 12 tables they resemble.
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;

// Rows per operation of each whole table.
TEST(DeclTablesDelphi11, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
    };
    // clang-format off
    const TCase cases[] = {
        //  table              var const type root field proc func meth
        {"delphi11_win32",    {85, 241, 253, 2, 277, 91, 140, 218}},
        {"delphi11_win64",    {85, 243, 257, 2, 276, 90, 141, 221}},
        {"delphi11_osx64",    {80, 258, 246, 2, 264, 80, 138, 222}},
        {"delphi11_osxarm64", {76, 250, 249, 2, 257, 81, 138, 223}},
        {"delphi11_iosdevice64",    {75, 253, 246, 2, 255, 81, 138, 222}},
        {"delphi11_iossimulator64", {80, 244, 244, 2, 266, 91, 145, 219}},
        {"delphi11_android32",      {79, 251, 243, 2, 260, 82, 140, 220}},
        {"delphi11_android64",      {80, 251, 247, 2, 262, 82, 138, 220}},
        {"delphi11_linux64",        {82, 252, 248, 2, 268, 81, 139, 221}},
    };
    // clang-format on
    for (const TCase &c : cases)
        EXPECT_EQ(OperationCounts(Rows(c.Table)), c.Counts) << c.Table;
}

// The version constants: one value text, three bare names, no Delphi 12 names.
TEST(DeclTablesDelphi11, VersionConstants) {
    for (const char *table :
         {"delphi11_win32", "delphi11_win64", "delphi11_osx64", "delphi11_osxarm64", "delphi11_iosdevice64",
          "delphi11_iossimulator64", "delphi11_android32", "delphi11_android64", "delphi11_linux64"}) {
        SCOPED_TRACE(table);
        const auto &rows = Rows(table);
        const TDeclTableRow *rtl = Find(rows, "RTLVersion");
        ASSERT_NE(rtl, nullptr);
        EXPECT_EQ(rtl->Value, "35.00");
        int n = 1;
        for (const char *name : {"RTLVersion111", "RTLVersion112", "RTLVersion113"}) {
            const TDeclTableRow &row = rows[rtl->Number - 1 + n++];
            EXPECT_EQ(row.Name, name);
            EXPECT_EQ(row.Operation, TDeclOperation::AddPredefinedConstant);
            EXPECT_EQ(row.Kind, "ktUnknown");
            EXPECT_FALSE(row.HasValue);
            EXPECT_TRUE(row.Intrinsic);
        }
        EXPECT_EQ(Find(rows, "RTLVersion121"), nullptr);
        EXPECT_EQ(Find(rows, "GetRTLVersion"), nullptr);
        EXPECT_EQ(Find(rows, "GetCompilerVersion"), nullptr);
    }
}

// Declarations the Delphi 12 tables have and Delphi 11 does not, and the visibility set that owns nothing.
TEST(DeclTablesDelphi11, Win32RowsThatDifferFromDelphi12) {
    const auto &w32 = Rows("delphi11_win32");
    for (const char *name : {"TVisibilityClass", "PInterface", "TestAVX", "PExceptionPointers",
                             "TExceptionPointers", "ContextRecord"})
        EXPECT_EQ(Find(w32, name), nullptr) << name;

    const TDeclTableRow *set = Find(w32, "TVisibilityClasses");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Kind, "ktSet");
    int n = 1;
    for (const char *name :
         {"vcPrivate", "vcProtected", "vcPublic", "vcPublished", "DefaultMethodRttiVisibility",
          "DefaultFieldRttiVisibility", "DefaultPropertyRttiVisibility"}) {
        const TDeclTableRow &row = w32[set->Number - 1 + n++];
        EXPECT_EQ(row.Name, name);
        EXPECT_EQ(row.OwnerRow, 0) << name;
    }
    EXPECT_EQ(w32[set->Number + 7].Name, "TArray");

    // DisposeOf is not yet deprecated.
    EXPECT_EQ(Find(Rows("delphi12_win32"), "DisposeOf")->Directives,
              (std::vector<std::string>{"Deprecated"}));
    for (const char *table : {"delphi11_win32", "delphi11_win64", "delphi11_osx64", "delphi11_osxarm64"})
        EXPECT_TRUE(Find(Rows(table), "DisposeOf")->Directives.empty()) << table;

    EXPECT_EQ(Find(Rows("delphi12_win32"), "Handle")->TypeName, "THandle");
    const auto fileRec = Members(w32, "TFileRec");
    ASSERT_FALSE(fileRec.empty());
    EXPECT_EQ(fileRec.front()->Name, "Handle");
    EXPECT_EQ(fileRec.front()->TypeName, "NativeInt");
    EXPECT_EQ(
        Names(Members(w32, "TExceptionRecord")),
        (std::vector<std::string>{"ExceptionCode", "ExceptionFlags", "ExceptionRecord", "ExceptionAddress",
                                  "NumberParameters", "ExceptionInformation", "ExceptAddr", "ExceptObject"}));
}

// Win64 and the two OSX tables against Win32 and each other, at the rows their descriptions single out.
TEST(DeclTablesDelphi11, TargetDifferences) {
    const auto &w32 = Rows("delphi11_win32");
    const auto &w64 = Rows("delphi11_win64");
    const auto &osx = Rows("delphi11_osx64");
    const auto &arm = Rows("delphi11_osxarm64");
    struct TKindCase {
        const char *Name;
        int Nth;
        const char *Win32, *Win64, *Osx, *Arm; // nullptr: no such row
    } kinds[] = {
        {"IntPtr", 1, "ktInt32", "ktInt64", "ktInt32", "ktInt32"},
        {"UIntPtr", 1, "ktUInt32", "ktUInt64", "ktUInt32", "ktUInt32"},
        {"UTF8Char", 1, "ktAnsiChar", "ktAnsiChar", "ktUnknown", "ktAnsiChar"},
        {"HINST", 2, "ktUInt32", "ktUInt64", nullptr, "ktUInt32"},
        {"TVarArgList", 1, nullptr, "ktPointer", "ktRecord", "ktPointer"},
        {"CheckForCyclesProc", 1, nullptr, nullptr, "ktProceduralType", nullptr},
        {"PExceptionPointers", 1, nullptr, "ktPointer", nullptr, nullptr},
        {"TUnwindReasonCode", 1, nullptr, nullptr, "ktEnum", "ktEnum"},
    };
    for (const TKindCase &c : kinds) {
        SCOPED_TRACE(c.Name);
        const std::pair<const std::vector<TDeclTableRow> *, const char *> tables[] = {
            {&w32, c.Win32}, {&w64, c.Win64}, {&osx, c.Osx}, {&arm, c.Arm}};
        for (auto [rows, kind] : tables) {
            const TDeclTableRow *row = Find(*rows, c.Name, c.Nth);
            if (!kind) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Kind, kind);
        }
    }

    // The OSX tables open with the exception-port record and a lower-case uint32 ahead of UInt32, which every
    // later UInt32 type text therefore finds.
    for (const auto *rows : {&osx, &arm}) {
        EXPECT_EQ((*rows)[0].Name, "MAX_EXCEPTION_PORTS");
        EXPECT_EQ((*rows)[0].Value, "16");
        EXPECT_EQ(Names(Members(*rows, "TMachEHData")),
                  (std::vector<std::string>{"eh_port_masks", "eh_ports", "eh_behaviors", "eh_flavors",
                                            "eh_portcnt", "Get", "Apply"}));
        EXPECT_LT(Find(*rows, "uint32")->Number, Find(*rows, "UInt32")->Number);
        EXPECT_EQ(Find(*rows, "uint32")->Kind, "ktUnknown");
    }
    // OSX ARM declares HINST right after VclInit, whose parameter names it.
    const TDeclTableRow *vclInit = Find(arm, "VclInit");
    EXPECT_EQ(ParamText(*vclInit), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(arm[vclInit->Number].Name, "HINST");
    EXPECT_EQ(ParamText(*Find(osx, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");

    // Where TObject's reference count lives: on OSX 64 in TObject, on OSX ARM in TInterfacedObject.
    const TDeclTableRow *osxCount = Find(osx, "FRefCount");
    EXPECT_EQ(osx[osxCount->OwnerRow - 1].Name, "TObject");
    EXPECT_EQ(Names(Members(arm, "TInterfacedObject")),
              (std::vector<std::string>{"objDestroyingFlag", "GetRefCount", "FRefCount", "QueryInterface",
                                        "_AddRef", "_Release", "AfterConstruction", "BeforeDestruction",
                                        "__MarkDestroying", "NewInstance"}));
    EXPECT_EQ(Find(arm, "__SetDisposed"), nullptr);

    EXPECT_EQ(Names(Members(w64, "TInitContext")),
              (std::vector<std::string>{"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module",
                                        "ExitProcessTLS", "DLLInitState", "ThreadID", "ExitDllJmpBuf"}));
    EXPECT_EQ(Names(Members(w64, "TExceptionPointers")), (std::vector<std::string>{"ContextRecord"}));
    EXPECT_EQ(Find(w32, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(w64, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
}

// The mobile and Linux tables at the rows that tell them apart.
TEST(DeclTablesDelphi11, MobileAndLinuxDifferences) {
    const auto &ios = Rows("delphi11_iosdevice64");
    const auto &sim = Rows("delphi11_iossimulator64");
    const auto &a32 = Rows("delphi11_android32");
    const auto &a64 = Rows("delphi11_android64");
    const auto &linux = Rows("delphi11_linux64");

    EXPECT_EQ(ios[0].Name, "MAX_EXCEPTION_PORTS");
    EXPECT_EQ(ios[0].Value, "16");
    for (const auto *rows : {&sim, &a32, &a64, &linux})
        EXPECT_EQ((*rows)[0].Name, "ExeBaseAddress");

    struct TValueCase {
        const char *Name;
        const char *Ios, *Sim, *A32, *A64, *Linux; // nullptr: no value text
    } values[] = {
        {"NumSmallBlockTypes", "46", "55", "46", "46", "46"},
        {"vtString", nullptr, nullptr, nullptr, "4", "4"},
    };
    for (const TValueCase &c : values) {
        SCOPED_TRACE(c.Name);
        const std::pair<const std::vector<TDeclTableRow> *, const char *> tables[] = {
            {&ios, c.Ios}, {&sim, c.Sim}, {&a32, c.A32}, {&a64, c.A64}, {&linux, c.Linux}};
        for (auto [rows, value] : tables) {
            const TDeclTableRow *row = Find(*rows, c.Name);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->HasValue, value != nullptr);
            if (value) {
                EXPECT_EQ(row->Value, value);
            }
        }
    }

    // Android 32-bit has no filler in the interface entry; the 64-bit tables have it.
    EXPECT_EQ(Names(Members(a32, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "ImplGetter"}));
    EXPECT_EQ(Members(a64, "TInterfaceEntry").size(), 5u);
    EXPECT_EQ(Members(ios, "TInterfaceEntry").size(), 5u);

    // The device table names HINST in VclInit one row before declaring it.
    const TDeclTableRow *vclInit = Find(ios, "VclInit");
    EXPECT_EQ(vclInit->Params[2].TypeName, "HINST");
    EXPECT_GT(Find(ios, "HINST")->Number, vclInit->Number);

    // Linux64 collates UTF-8 through UTF8CompareCollator; UTF8CompareLocale names the locale.
    EXPECT_LT(Find(linux, "UTF8CompareCollator")->Number, Find(linux, "UTF8CompareLocale")->Number);
    EXPECT_EQ(Find(linux, "UTF8CompareLocale")->TypeName, "MarshaledAString");
    EXPECT_EQ(Find(ios, "UTF8CompareLocale")->TypeName, "Pointer");
    EXPECT_EQ(Names(Members(linux, "TInterfacedObject")).size(), 10u);
    EXPECT_EQ(Members(ios, "TInterfacedObject").size(), 3u);
}

// OSX ARM keeps the OSX 64 rows of the module list and the memory-manager records in every column.
TEST(DeclTablesDelphi11, OsxArmSharesSectionsWithOsx) {
    const auto &osx = Rows("delphi11_osx64");
    const auto &arm = Rows("delphi11_osxarm64");
    for (int region : {4, 7}) {
        std::vector<const TDeclTableRow *> a, b;
        for (const TDeclTableRow &r : osx)
            if (r.Region == region) a.push_back(&r);
        for (const TDeclTableRow &r : arm)
            if (r.Region == region) b.push_back(&r);
        ASSERT_EQ(a.size(), b.size()) << region;
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(a[i]->Name);
            EXPECT_EQ(a[i]->Name, b[i]->Name);
            EXPECT_EQ(a[i]->Operation, b[i]->Operation);
            EXPECT_EQ(a[i]->MethodKind, b[i]->MethodKind);
            EXPECT_EQ(OwnerName(osx, *a[i]), OwnerName(arm, *b[i]));
            EXPECT_EQ(ParamText(*a[i]), ParamText(*b[i]));
            EXPECT_EQ(a[i]->TypeName, b[i]->TypeName);
            EXPECT_EQ(a[i]->Kind, b[i]->Kind);
            EXPECT_EQ(a[i]->Visibility, b[i]->Visibility);
            EXPECT_EQ(a[i]->ClassMethod, b[i]->ClassMethod);
            EXPECT_EQ(a[i]->Directives, b[i]->Directives);
            EXPECT_EQ(a[i]->Value, b[i]->Value);
        }
    }
}

// Rows with every column that sets them apart.
TEST(DeclTablesDelphi11, TellingRows) {
    struct TCase {
        const char *Table;
        const char *Name;
        int Nth;
        const char *Params;
        const char *Type;
        std::vector<std::string> Directives;
    } cases[] = {
        {"delphi11_win32", "UnloadDelayLoadedDLL2", 1, ".szDll:_PAnsiChr", "", {"Stdcall"}},
        {"delphi11_win32",
         "VclInit",
         1,
         ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean",
         "",
         {"Cdecl"}},
        {"delphi11_win32",
         "Pos",
         1,
         "/SubStr:_ShortStr;/Str:_ShortStr;.Offset:Integer?",
         "Integer",
         {"Overload"}},
        {"delphi11_win32", "StringOfChar", 2, ".Ch:_AnsiChr;.Count:Integer", "_AnsiStr", {"Overload"}},
        {"delphi11_win32",
         "DynArrayIndex",
         1,
         ".P:Pointer;/Indices:array;.TypInfo:Pointer",
         "Pointer",
         {"Overload"}},
        {"delphi11_win32",
         "LocaleCharsFromUnicode",
         1,
         ".CodePage:Cardinal;.Flags:Cardinal;.UnicodeStr:PWideChar;.UnicodeStrLen:Integer;.LocaleStr:_"
         "PAnsiChr;"
         ".LocaleStrLen:Integer;.DefaultChar:_PAnsiChr;.UsedDefaultChar:PLongBool",
         "Integer",
         {"Overload"}},
        {"delphi11_win64", "FPower10", 1, ".val:Extended;.power:Integer", "Extended", {"Deprecated"}},
        {"delphi11_win64",
         "FindResource",
         1,
         ".ModuleHandle:HMODULE;.ResourceName:PChar;.ResourceType:PChar",
         "TResourceHandle",
         {"Stdcall"}},
        {"delphi11_osx64",
         "FindResource",
         1,
         ".ModuleHandle:HMODULE;.ResourceName:PChar;.ResourceType:PChar",
         "TResourceHandle",
         {}},
        {"delphi11_osx64",
         "BeginThread",
         1,
         ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID",
         "Integer",
         {}},
        {"delphi11_osx64", "GetLastError", 1, "", "Integer", {}},
        {"delphi11_osxarm64", "SetFPSCR", 1, ".NewFlag:UInt32", "", {"Platform"}},
        {"delphi11_osxarm64", "GetFPSCR", 1, "", "UInt32", {"Platform"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + c.Name);
        const TDeclTableRow *row = Find(Rows(c.Table), c.Name, c.Nth);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ParamText(*row), c.Params);
        EXPECT_EQ(row->TypeName, c.Type);
        EXPECT_EQ(row->Directives, c.Directives);
    }
}

// Constants whose value texts the descriptions single out.
TEST(DeclTablesDelphi11, ValueTexts) {
    struct TCase {
        const char *Table;
        const char *Name;
        const char *Value; // nullptr: no value text
    } cases[] = {
        {"delphi11_win32", "varLongWord", "$0013"},
        {"delphi11_win32", "varUInt32", "$0013"},
        {"delphi11_win32", "vtString", "4"},
        {"delphi11_win32", "vmtSelfPtr", "0"},
        {"delphi11_win32", "hfMonitorOffset", "0"},
        {"delphi11_win32", "vmtEquals", nullptr},
        {"delphi11_win32", "CP_UTF8", "65001"},
        {"delphi11_win32", "femALLEXCEPT", "$003F"},
        {"delphi11_win64", "vmtSelfPtr", nullptr},
        {"delphi11_win64", "vmtArcOffset", "0"},
        {"delphi11_win64", "femALLEXCEPT", "$1F80"},
        {"delphi11_win64", "NumSmallBlockTypes", "46"},
        {"delphi11_osx64", "vtString", nullptr},
        {"delphi11_osx64", "vmtArcOffset", nullptr},
        {"delphi11_osx64", "LibCPP", "stdc++"},
        {"delphi11_osx64", "PTHREAD_ATTR_SIZE", "36"},
        {"delphi11_osxarm64", "vtString", "4"},
        {"delphi11_osxarm64", "LibCPP", "c++"},
        {"delphi11_osxarm64", "feeALLEXCEPT", "$009F"},
        {"delphi11_osxarm64", "ferTOWARDZERO", "$00C00000"},
        {"delphi11_osxarm64", "feeFLUSHTOZERO", nullptr},
        {"delphi11_osxarm64", "NumSmallBlockTypes", "46"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + c.Name);
        const TDeclTableRow *row = Find(Rows(c.Table), c.Name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->HasValue, c.Value != nullptr);
        if (c.Value) {
            EXPECT_EQ(row->Value, c.Value);
        }
    }
}

} // namespace
} // namespace tav

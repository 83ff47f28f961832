// The Delphi XE7 System declaration tables: the rows that set the targets apart, and what the builder makes
// of their type texts.
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;

using TNames = std::vector<std::string>;

// A constant's value text, nullptr for a constant without value.
struct TValue {
    const char *Name;
    const char *Value;
};

template <std::size_t N>
void ExpectValues(const std::vector<TDeclTableRow> &rows, const TValue (&values)[N]) {
    for (const TValue &v : values) {
        const TDeclTableRow *row = Find(rows, v.Name);
        ASSERT_NE(row, nullptr) << v.Name;
        EXPECT_EQ(row->HasValue, v.Value != nullptr) << v.Name;
        if (v.Value) {
            EXPECT_EQ(row->Value, v.Value) << v.Name;
        }
    }
}

// The first row of each name has the same parameters, result and directives in both tables.
void ExpectSameSignatures(const std::vector<TDeclTableRow> &base, const std::vector<TDeclTableRow> &rows,
                          std::initializer_list<const char *> names) {
    for (const char *name : names) {
        const TDeclTableRow *a = Find(base, name), *b = Find(rows, name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(ParamText(*a), ParamText(*b)) << name;
        EXPECT_EQ(a->TypeName, b->TypeName) << name;
        EXPECT_EQ(a->Directives, b->Directives) << name;
    }
}

// Method rows per kind and class flag, parameters per kind, and member visibilities of the first half of
// the Win32 table, where the counts are told in full.
TEST(DeclTablesDelphiXE7, Win32FirstHalfCounts) {
    std::map<std::string, int> methods, params, visibility;
    int defaults = 0;
    for (const TDeclTableRow &r : Rows("delphixe7_win32")) {
        if (r.Region != 1) continue;
        if (r.Operation == TDeclOperation::AddPredefinedMethod) {
            ++methods[r.MethodKind + (r.ClassMethod ? " class" : "")];
            ++visibility["method " + r.Visibility];
        }
        if (r.Operation == TDeclOperation::AddRecordField) ++visibility["field " + r.Visibility];
        for (const TDeclTableParam &p : r.Params) {
            ++params[std::string(1, p.Kind)];
            defaults += p.Optional;
        }
    }
    EXPECT_EQ(methods, (std::map<std::string, int>{{"ikClassFunction", 15},
                                                   {"ikClassFunction class", 47},
                                                   {"ikClassProcedure", 11},
                                                   {"ikClassProcedure class", 39},
                                                   {"ikConstructor", 9},
                                                   {"ikDestructor", 1},
                                                   {"ikInterfaceFunc", 15},
                                                   {"ikInterfaceProc", 1},
                                                   {"ikOperator", 10},
                                                   {"ikRecordFunction", 8},
                                                   {"ikRecordFunction class", 10},
                                                   {"ikRecordProcedure", 10},
                                                   {"ikRecordProcedure class", 9}}));
    EXPECT_EQ(params, (std::map<std::string, int>{
                          {".", 200}, {"/", 70}, {"1", 3}, {"3", 1}, {"0", 1}, {"2", 4}, {"4", 5}}));
    EXPECT_EQ(defaults, 10);
    EXPECT_EQ(visibility, (std::map<std::string, int>{{"field Public", 204},
                                                      {"field Private", 4},
                                                      {"field Protected", 2},
                                                      {"field ", 2},
                                                      {"method Public", 93},
                                                      {"method PublicPublished", 69},
                                                      {"method Private", 8},
                                                      {"method Protected", 8},
                                                      {"method ", 7}}));
}

TEST(DeclTablesDelphiXE7, Win32Rows) {
    const auto &rows = Rows("delphixe7_win32");
    EXPECT_EQ(rows.front().Name, "ModuleIsLib");
    EXPECT_EQ(rows.back().Name, "UnicodeFromLocaleChars");
    // The second half opens right after the procedural type that closes the first.
    const TDeclTableRow *acquire = Find(rows, "AcquireExceptionObject");
    EXPECT_EQ(acquire->Number, 772);
    EXPECT_EQ(acquire->Region, 2);
    EXPECT_EQ(rows[acquire->Number - 2].Name, "GetPackageInfoTable");

    const TValue values[] = {{"RTLVersion", "28.00"},         {"S_FALSE", "$00000001"},
                             {"NumSmallBlockTypes", "55"},    {"vmtParent", "0"},
                             {"vmtEquals", nullptr},          {"hfFieldSize", nullptr},
                             {"hfMonitorOffset", "0"},        {"INFINITE", nullptr},
                             {"PtrToNil", nullptr},           {"YieldThreshold", "10"},
                             {"fmClosed", "$D7B0"},           {"tfCRLF", "$1"},
                             {"feeDENORMALOPERAND", nullptr}, {"femALLEXCEPT", "$003F"},
                             {"ferTOWARDZERO", "$0C00"},      {"ferALLROUND", "$0C00"},
                             {"sLineBreak", nullptr}};
    ExpectValues(rows, values);
    // Free constants after a set or plain type; the thresholds and enumeration values have owners.
    for (const char *name : {"vcPrivate", "DefaultPropertyRttiVisibility", "opAdd", "opCmpGE"})
        EXPECT_EQ(Find(rows, name)->OwnerRow, 0) << name;
    EXPECT_EQ(OwnerName(rows, *Find(rows, "Sleep0Threshold")), "TSpinWait");
    EXPECT_EQ(OwnerName(rows, *Find(rows, "objDestroyingFlag")), "TInterfacedObject");
    EXPECT_EQ(Members(rows, "TTypeKind").size(), 22u);
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 29u);

    // Duplicated names stay separate rows in row order.
    EXPECT_EQ(Find(rows, "PackageInfo", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "PackageInfo", 2)->Kind, "ktPointer");
    EXPECT_EQ(Find(rows, "HINST", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "HINST", 2)->Kind, "ktUInt32");
    EXPECT_EQ(Find(rows, "OleVariant")->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "IntPtr")->Kind, "ktInt32");

    // Members of the core types, in order and owned by them.
    EXPECT_EQ(Names(Members(rows, "TGUID")), (TNames{"D1", "D2", "D3", "D4", "Equal", "NotEqual", "Empty"}));
    EXPECT_EQ(Members(rows, "TMonitor").size(), 38u);
    EXPECT_EQ(Names(Members(rows, "TSpinLock")), (TNames{"FLock", "Enter", "Exit"}));
    EXPECT_EQ(Members(rows, "TInterfacedObject").size(), 10u);
    EXPECT_EQ(Members(rows, "IDispatch").size(), 4u);
    EXPECT_EQ(Members(rows, "TMarshal").size(), 69u);
    EXPECT_TRUE(Members(rows, "TExtendedRec").empty());
    EXPECT_EQ(Names(Members(rows, "TDoubleRec")), (TNames{"aDouble", "Explicit", "Explicit"}));
    const TDeclTableRow *monitorDestroy = Find(rows, "Destroy", 2);
    EXPECT_EQ(OwnerName(rows, *monitorDestroy), "TMonitor");
    EXPECT_EQ(monitorDestroy->Visibility, "Private");

    struct TSignature {
        const char *Name;
        int Nth;
        const char *Params;
        const char *Result;
        std::vector<std::string> Directives;
    } signatures[] = {
        {"VclInit", 1, ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean", "", {"Cdecl"}},
        {"LoadAllImportsForDll", 1, ".szDll:_PAnsiChr", "", {"Stdcall"}},
        {"GetEnumerator", 1, "", "IEnumerator", {}},
        {"GetEnumerator", 2, "", "IEnumerator<1>", {}},
        {"FixArray<1>", 1, "/Arr:TArray<1>", "TPtrWrapper", {"Overload"}},
        {"UnsafeAddrOf", 1, "2Value", "TPtrWrapper", {}},
        {"Copy",
         16,
         ".Src:TPtrWrapper;.Dest:TArray<TPtrWrapper>;.StartIndex:Integer;.Count:Integer",
         "",
         {"Overload"}},
        {"WriteStringAsAnsi",
         4,
         ".Ptr:TPtrWrapper;.Ofs:NativeInt;/Value:UnicodeString;.MaxCharsIncNull:Integer;.CodePage:Word",
         "",
         {"Overload"}},
        {"WriteStringAsUtf8",
         2,
         ".Ptr:TPtrWrapper;.Ofs:NativeInt;/Value:UnicodeString;.MaxCharsIncNull:Integer",
         "",
         {"Overload"}},
        {"UnlockResource", 1, ".ResData:HGLOBAL", "LongBool", {}},
        {"FindResource",
         1,
         ".ModuleHandle:HMODULE;.ResourceName:PChar;.ResourceType:PChar",
         "TResourceHandle",
         {"Stdcall"}},
        {"Pos", 4, "/SubStr:_RawByteStr;/Str:_RawByteStr;.Offset:Integer?", "Integer", {"Overload"}},
        {"UTF8Encode", 3, "/US:UnicodeString;1B:array", "", {"Overload"}},
        {"FPower10", 1, "", "", {"Deprecated"}},
        {"Random", 2, "", "Extended", {"Overload"}},
        {"Flush", 1, "1t:Text", "Integer", {}},
        {"Explicit", 1, ".a:Extended", "TSingleRec", {}},
        // filled from the sibling table, with the directives of the row
        {"LoadResource", 1, ".ModuleHandle:HMODULE;.ResHandle:TResourceHandle", "HGLOBAL", {"Stdcall"}},
        {"GetMemoryManager", 2, "1MemMgrEx:TMemoryManagerEx", "", {"Overload"}},
    };
    for (const TSignature &s : signatures) {
        SCOPED_TRACE(std::string(s.Name) + " " + std::to_string(s.Nth));
        const TDeclTableRow *row = Find(rows, s.Name, s.Nth);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ParamText(*row), s.Params);
        EXPECT_EQ(row->TypeName, s.Result);
        EXPECT_EQ(row->Directives, s.Directives);
    }
    // The second half's routines: the filled ones keep the totals of the listed ones, 28 without parameters,
    // a default only on the 12 rows that show one, and no out parameter.
    int routines = 0, withoutParams = 0, withDefault = 0, outParams = 0;
    for (const TDeclTableRow &r : rows) {
        if (r.Region != 2 || (r.Operation != TDeclOperation::AddPredefinedFunction &&
                              r.Operation != TDeclOperation::AddPredefinedProcedure))
            continue;
        ++routines;
        withoutParams += r.Params.empty();
        withDefault +=
            std::any_of(r.Params.begin(), r.Params.end(), [](const auto &p) { return p.Optional; });
        outParams +=
            std::count_if(r.Params.begin(), r.Params.end(), [](const auto &p) { return p.Kind == '3'; });
        if (r.Operation == TDeclOperation::AddPredefinedFunction) {
            EXPECT_FALSE(r.TypeName.empty()) << r.Name;
        }
    }
    EXPECT_EQ(routines, 196);
    EXPECT_EQ(withoutParams, 28);
    EXPECT_EQ(withDefault, 12);
    EXPECT_EQ(outParams, 0);
    // The field type texts stand as written; the builder maps them.
    EXPECT_EQ(Find(rows, "VChar")->TypeName, "_AnsiChr");
    EXPECT_EQ(Find(rows, "UnitNames")->TypeName, "_PShortStr");
}

TEST(DeclTablesDelphiXE7, Win64Differences) {
    const auto &w32 = Rows("delphixe7_win32");
    const auto &rows = Rows("delphixe7_win64");
    TNames firstTypes;
    for (const TDeclTableRow &r : rows)
        if (r.AddsType() && firstTypes.size() < 3) firstTypes.push_back(r.Name);
    EXPECT_EQ(firstTypes, (TNames{"PInitContext", "PackageInfo", "HINST"}));
    EXPECT_EQ(Find(rows, "dbkFCallWrapperAddr")->Number, 12);
    EXPECT_EQ(Find(rows, "IntPtr")->Kind, "ktInt64");
    EXPECT_EQ(Find(rows, "UIntPtr")->Kind, "ktUInt64");
    EXPECT_EQ(Find(rows, "THandle")->Kind, "ktUInt64");
    EXPECT_EQ(Find(rows, "UInt32")->Kind, "ktUInt32");
    EXPECT_EQ(Find(rows, "HINST", 2)->Kind, "ktUInt64");
    EXPECT_FALSE(Find(rows, "vmtSelfPtr")->HasValue);
    EXPECT_FALSE(Find(rows, "vmtParent")->HasValue);
    EXPECT_EQ(Find(rows, "vmtArcOffset")->Value, "0");
    EXPECT_EQ(Find(rows, "hfMonitorOffset")->Value, "0");
    EXPECT_EQ(Find(rows, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(rows, "femALLEXCEPT")->Value, "$1F80");
    EXPECT_EQ(Find(rows, "ferALLROUND")->Value, "$6000");
    EXPECT_EQ(Find(rows, "feeALLEXCEPT")->Value, "$003F");
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");

    const auto tobject = Names(Members(rows, "TObject"));
    const auto destroy = std::find(tobject.begin(), tobject.end(), "Destroy");
    ASSERT_NE(destroy, tobject.end());
    EXPECT_EQ(TNames(destroy + 1, destroy + 5),
              (TNames{"CPP_ABI_1", "CPP_ABI_2", "CPP_ABI_3", "GetDisposed"}));
    EXPECT_EQ(Names(Members(rows, "TInterfaceEntry")),
              (TNames{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));
    EXPECT_EQ(Members(rows, "TInitContext").size(), 9u);
    EXPECT_EQ(Find(rows, "ExitDllJmpBuf")->TypeName, "__TExitDllJumpBuf");
    EXPECT_EQ(Names(Members(rows, "TExceptionPointers")), TNames{"ContextRecord"});
    EXPECT_EQ(Find(rows, "RaiseList"), nullptr);
    EXPECT_EQ(Find(rows, "SetRaiseList"), nullptr);
    EXPECT_EQ(Find(rows, "RaiseExceptionProc")->TypeName, "TRaiseExceptionProc");
    const TDeclTableRow *power = Find(rows, "FPower10");
    EXPECT_EQ(power->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*power), ".val:Extended;.power:Integer");
    EXPECT_EQ(power->TypeName, "Extended");
    EXPECT_EQ(rows[power->Number].Name, "Power10");
    // Rows the Win64 table leaves alone keep every column of the Win32 row.
    ExpectSameSignatures(w32, rows,
                         {"BeginThread", "SetMemoryManager", "LocaleCharsFromUnicode", "Explicit"});
}

TEST(DeclTablesDelphiXE7, OSXDifferences) {
    const auto &rows = Rows("delphixe7_osx");
    EXPECT_EQ(rows.front().Name, "ExeBaseAddress");
    EXPECT_FALSE(rows.front().HasValue);
    EXPECT_EQ(rows[1].Name, "ModuleIsLib");
    EXPECT_EQ(rows.back().Name, "LibCPP");
    EXPECT_EQ(rows.back().Value, "stdc++");
    EXPECT_EQ(Find(rows, "AcquireExceptionObject")->Number, 732);
    for (const char *name : {"DelayLoadHelper", "dliNotification", "TImgDelayDescr", "LoadAllImportsForDll",
                             "RaiseList", "TCVModInfo", "CmdLine", "GetHeapStatus", "SystemThreadFuncProc",
                             "GetResourceModuleName", "TExceptClsProc"})
        EXPECT_EQ(Find(rows, name), nullptr) << name;
    // One HINST only, in the second half; PInitContext first as a placeholder.
    EXPECT_EQ(Find(rows, "HINST")->Kind, "ktUInt32");
    EXPECT_EQ(Find(rows, "HINST", 2), nullptr);
    EXPECT_EQ(Find(rows, "PInitContext", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "PInitContext", 2)->Kind, "ktPointer");

    EXPECT_EQ(Members(rows, "TUnwinder").size(), 5u);
    EXPECT_TRUE(Members(rows, "TExceptionRecord").empty());
    EXPECT_TRUE(Members(rows, "TThreadAttr").empty());
    EXPECT_EQ(Names(Members(rows, "pthread_attr_t")), TNames{"__sig"});
    EXPECT_EQ(Members(rows, "TRaisedException").size(), 8u);
    EXPECT_EQ(Members(rows, "TLibModule").size(), 12u);
    EXPECT_EQ(Names(Members(rows, "TInitContext")),
              (TNames{"OuterContext", "InitTable", "InitCount", "Module", "DLLSaveEBP", "DLLSaveEBX",
                      "DLLSaveESI", "DLLSaveEDI", "DLLInitState", "ThreadID"}));
    const auto errors = Names(Members(rows, "TRuntimeError"));
    ASSERT_EQ(errors.size(), 31u);
    EXPECT_EQ(errors[27], "reQuit");
    EXPECT_EQ(errors[28], "reCodesetConversion");

    const TDeclTableRow *compare = Find(rows, "UTF8CompareLocale");
    EXPECT_EQ(compare->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(compare->TypeName, "Pointer");
    EXPECT_EQ(ParamText(*Find(rows, "SetUTF8CompareLocale")), "/LocaleName:UnicodeString");
    EXPECT_EQ(ParamText(*Find(rows, "BeginThread")),
              ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID");
    EXPECT_EQ(Find(rows, "BeginThread")->TypeName, "Integer");
    for (const char *name : {"FindResource", "FreeResource", "GetLastError", "SetLastError"})
        EXPECT_TRUE(Find(rows, name)->Directives.empty()) << name;
    EXPECT_EQ(ParamText(*Find(rows, "StringRefCount", 3)), "/S:_WideStr");
    EXPECT_EQ(Find(rows, "ArgValues")->TypeName, "_PPAnsiChr");
    EXPECT_EQ(ParamText(*Find(rows, "UnicodeFromLocaleChars", 2)).substr(0, 21), "/LocaleName:_AnsiStr;");
}

// The iOS device table, told by row numbers: seams, values, members and the rows filled from the sibling.
TEST(DeclTablesDelphiXE7, IOSDeviceRows) {
    const auto &rows = Rows("delphixe7_iosdevice32");
    struct TPinned {
        int Number;
        const char *Name;
        TDeclOperation Operation;
        const char *Owner; // "" for none
    } pinned[] = {
        {1, "ExeBaseAddress", TDeclOperation::AddPredefinedConstant, ""},
        {19, "HINST", TDeclOperation::AddPredefinedType, ""},
        {170, "__SetDisposed", TDeclOperation::AddPredefinedMethod, "TObject"},
        {271, "Wait", TDeclOperation::AddPredefinedMethod, "TMonitor"},
        {520, "OleVariant", TDeclOperation::AddPredefinedType, ""},
        {688, "WriteStringAsUtf8", TDeclOperation::AddPredefinedMethod, "TMarshal"},
        {689, "TChunkStatus", TDeclOperation::AddPredefinedType, ""},
        {979, "Key", TDeclOperation::AddRecordField, "TResStringRec"},
        {1086, "ExceptObject", TDeclOperation::AddRecordField, "TExceptionRecord"},
        {1134, "GetMemory", TDeclOperation::AddPredefinedFunction, ""},
        {1187, "LibCPP", TDeclOperation::AddPredefinedConstant, ""},
    };
    for (const TPinned &p : pinned) {
        const TDeclTableRow &row = rows[p.Number - 1];
        EXPECT_EQ(row.Name, p.Name) << p.Number;
        EXPECT_EQ(row.Operation, p.Operation) << p.Number;
        EXPECT_EQ(OwnerName(rows, row), p.Owner) << p.Number;
    }
    EXPECT_EQ(rows[688].Region, 2);
    EXPECT_EQ(rows[687].Region, 1);

    const TValue values[] = {{"RTLVersion", "28.00"},
                             {"vtInteger", "0"},
                             {"vtChar", nullptr},
                             {"hfFieldSize", nullptr},
                             {"hfMonitorOffset", "0"},
                             {"vmtParent", nullptr},
                             {"NumSmallBlockTypes", "46"},
                             {"feeFLUSHTOZERO", nullptr},
                             {"feeALLEXCEPT", "$009F"},
                             {"femALLEXCEPT", "$9F00"},
                             {"ferTOWARDZERO", "$00C00000"},
                             {"ferALLROUND", "$00C00000"},
                             {"LibCPP", "c++"},
                             {"CPPExceptionPersonality", nullptr}};
    ExpectValues(rows, values);
    for (const char *name : {"PShortString", "RawByteString", "PPAnsiChar", "TCVModInfo", "Test8086",
                             "GetMXCSR", "TUnwinder", "GetUnwinder"})
        EXPECT_EQ(Find(rows, name), nullptr) << name;

    EXPECT_EQ(Names(Members(rows, "TInterfacedObject")), (TNames{"QueryInterface", "_AddRef", "_Release"}));
    for (const TDeclTableRow *m : Members(rows, "TInterfacedObject"))
        EXPECT_EQ(m->Visibility, "Protected") << m->Name;
    const auto tobject = Members(rows, "TObject");
    EXPECT_EQ(tobject[25]->Name, "objDestroyingFlag");
    EXPECT_FALSE(tobject[26]->HasValue);
    EXPECT_EQ(Members(rows, "TVarRec").size(), 14u);
    EXPECT_EQ(Find(rows, "VObject")->TypeName, "Pointer");
    EXPECT_EQ(Members(rows, "TUnwindReasonCode").size(), 10u);
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Members(rows, "TExceptionRecord").size(), 7u);
    EXPECT_EQ(Members(rows, "TInitContext").size(), 7u);
    int instanceMethods = 0;
    for (const TDeclTableRow *m : Members(rows, "TMarshal"))
        instanceMethods += !m->ClassMethod;
    EXPECT_EQ(instanceMethods, 1);
    const TDeclTableRow *encode = Find(rows, "UTF8Encode", 3);
    EXPECT_EQ(encode->Number, 915);
    EXPECT_EQ(encode->Operation, TDeclOperation::AddPredefinedProcedure);

    struct TSignature {
        int Number;
        const char *Params;
        const char *Result;
    } signatures[] = {
        {18, ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean", ""},
        {142, "2Message", ""}, // like row 141
        {170, "0Obj", "Boolean"},
        {318, "", "Integer"},
        {649, ".Ptr:TPtrWrapper;.Ofs:NativeInt?", "TPtrWrapper"},
        {1127, ".val:Extended;.power:Integer", "Extended"},
        {1179,
         ".CodePage:Cardinal;.Flags:Cardinal;.UnicodeStr:PWideChar;.UnicodeStrLen:Integer;.LocaleStr:_"
         "PAnsiChr;"
         ".LocaleStrLen:Integer;.DefaultChar:_PAnsiChr;.UsedDefaultChar:PLongBool",
         "Integer"},
        // filled from the sibling table
        {159, ".AClass:TClass", "Boolean"},
        {818, ".ExitCode:Integer", ""},
        {1122, ".typeInfo:Pointer", "Integer"},
    };
    for (const TSignature &s : signatures) {
        const TDeclTableRow &row = rows[s.Number - 1];
        EXPECT_EQ(ParamText(row), s.Params) << s.Number;
        EXPECT_EQ(row.TypeName, s.Result) << s.Number;
    }
    // Every function has a result once the open rows are filled.
    for (const TDeclTableRow &r : rows)
        if (r.Operation == TDeclOperation::AddPredefinedFunction) {
            EXPECT_FALSE(r.TypeName.empty()) << r.Number;
        }
}

// The iOS simulator table: the device rows with the simulator's edits, at their new row numbers.
TEST(DeclTablesDelphiXE7, IOSSimulatorRows) {
    const auto &rows = Rows("delphixe7_iossimulator");
    const auto &device = Rows("delphixe7_iosdevice32");
    for (const char *name : {"TlsStart", "TVarArgList", "CPP_ABI_1", "DefaultFPSCR", "GetFPSCR",
                             "feeFLUSHTOZERO", "TUnwindReasonCode", "_URC_FAILURE", "CPPExceptionPersonality",
                             "TGetExceptionObject", "ExceptObjProc", "Key"})
        EXPECT_EQ(Find(rows, name), nullptr) << name;
    EXPECT_EQ(Find(rows, "HINST")->Number, 802);
    EXPECT_EQ(Find(rows, "HINST")->Kind, "ktUInt32");
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(rows[145].Name, "GetDisposed");
    EXPECT_EQ(rows[144].Name, "Destroy");
    EXPECT_EQ(rows[685].Name, "TChunkStatus");
    const TValue values[] = {{"vmtArcOffset", nullptr},    {"CPP_ABI_ADJUST", "0"},
                             {"vmtParent", "0"},           {"vmtObjAddRef", nullptr},
                             {"NumSmallBlockTypes", "55"}, {"CPUPentium", "4"},
                             {"feeINVALID", "$0001"},      {"feeDENORMALOPERAND", nullptr},
                             {"ferTONEAREST", "$0000"},    {"ferALLROUND", "$0C00"},
                             {"LibCPP", "stdc++"}};
    ExpectValues(rows, values);
    EXPECT_EQ(rows.back().Name, "LibCPP");
    EXPECT_EQ(Names(Members(rows, "TResStringRec")), (TNames{"Module", "Identifier"}));
    EXPECT_TRUE(Members(rows, "TExceptionRecord").empty());
    EXPECT_EQ(Names(Members(rows, "TInitContext")),
              (TNames{"OuterContext", "InitTable", "InitCount", "Module", "DLLSaveEBP", "DLLSaveEBX",
                      "DLLSaveESI", "DLLSaveEDI", "DLLInitState", "ThreadID"}));
    EXPECT_EQ(Members(rows, "TUnwinder").size(), 5u);
    EXPECT_EQ(Members(rows, "TRaisedException").size(), 8u);
    const TDeclTableRow *power = Find(rows, "FPower10");
    EXPECT_EQ(power->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(power->Params.empty());
    EXPECT_EQ(ParamText(rows[power->Number]), ".val:Extended;.power:Integer");
    EXPECT_TRUE(Find(rows, "SetMXCSRExceptionFlag")->Directives.empty());
    EXPECT_EQ(Find(rows, "SetMXCSR")->Directives, (std::vector<std::string>{"Platform"}));
    // Unchanged rows keep every column of the device row, the listed signatures among them.
    ExpectSameSignatures(
        device, rows, {"BeginThread", "Pos", "LocaleCharsFromUnicode", "InString", "SetUTF8CompareLocale"});
}

// The Android table: the iOS device rows with six edits in the second half.
TEST(DeclTablesDelphiXE7, AndroidRows) {
    const auto &rows = Rows("delphixe7_android");
    const auto &device = Rows("delphixe7_iosdevice32");
    const TDeclTableRow *collator = Find(rows, "UTF8CompareCollator");
    ASSERT_NE(collator, nullptr);
    EXPECT_EQ(collator->Number, 769);
    EXPECT_EQ(collator->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_TRUE(collator->Params.empty());
    EXPECT_EQ(collator->TypeName, "Pointer");
    EXPECT_EQ(Find(rows, "UTF8CompareLocale")->TypeName, "MarshaledAString");
    EXPECT_EQ(Find(device, "UTF8CompareCollator"), nullptr);
    EXPECT_EQ(Find(device, "UTF8CompareLocale")->TypeName, "Pointer");
    for (const char *name : {"PTHREAD_ATTR_SIZE", "SCHED_PARAM_SIZE", "TSchedParam", "__sig"})
        EXPECT_EQ(Find(rows, name), nullptr) << name;
    EXPECT_EQ(Find(rows, "TSize_T")->Kind, "ktUInt32");
    EXPECT_EQ(Names(Members(rows, "pthread_attr_t")),
              (TNames{"flags", "stack_base", "stack_size", "guard_size", "sched_policy", "sched_priority"}));
    EXPECT_EQ(Find(rows, "guard_size")->TypeName, "TSize_T");
    const auto unwind = Members(rows, "TUnwindException");
    ASSERT_EQ(unwind.size(), 12u);
    EXPECT_EQ(unwind[4]->Name, "reserved");
    EXPECT_EQ(unwind[5]->Name, "barrier_cache_sp");
    EXPECT_EQ(unwind[11]->Name, "reserved1");
    TNames last;
    for (auto it = rows.end() - 5; it != rows.end(); ++it)
        last.push_back(it->Name);
    EXPECT_EQ(last, (TNames{"DelphiActivity", "HICUUC", "HICUI18N", "LibICUSuffix", "LibCPP"}));
    EXPECT_EQ(rows.back().Value, "gnustl_static");
    EXPECT_TRUE(rows[rows.size() - 2].Directives.empty());
    // The rows taken over keep the device rows' columns, filled ones included.
    ExpectSameSignatures(device, rows,
                         {"GetMemory", "BeginThread", "Pos", "InheritsFrom", "EndThread", "DynArrayDim"});
}

} // namespace

namespace testing {
namespace {

// Type texts find the first earlier type of their name: placeholders win over later namesakes.
TEST_F(RebuildTest, DelphiXE7TypeTextsResolveAtTheirRow) {
    Rebuild(41);
    EXPECT_EQ(Predefined().Types.TInterfacedObject, Type("TInterfacedObject"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VString"))->PasType, Type("PShortString"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VChar"))->PasType, Type("AnsiChar"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktPointer);
    EXPECT_EQ(As<TPascalProcedure>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));

    Rebuild(42);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt64);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalProcedure>(Registered("VclInit"))->GetParam(2)->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUnknown);

    Rebuild(43);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);
    auto *compare = As<TPascalFunction>(Registered("UTF8CompareLocale"));
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->GetResultType(), Type("Pointer"));

    // iOS Device: hInst names HINST one row before it and falls back to the type listed last.
    Rebuild(44);
    EXPECT_EQ(As<TPascalProcedure>(Registered("VclInit"))->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(Predefined().Types.TInterfacedObject, nullptr);

    // iOS Simulator: the only HINST is the one of the second half.
    Rebuild(45);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalProcedure>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
}

} // namespace
} // namespace testing
} // namespace tav

// The Delphi 12 System declaration tables: the rows that set them apart from each other and from the
// Delphi 13 tables they resemble.
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;

// Rows per operation of each whole table.
TEST(DeclTablesDelphi12, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
    };
    // clang-format off
    const TCase cases[] = {
        //  table                      var const type root field proc func meth
        {"delphi12_win32",          {86, 241, 257, 2, 278, 91, 142, 218}},
        {"delphi12_win64",          {86, 243, 259, 2, 276, 90, 143, 221}},
        {"delphi12_osx64",          {81, 258, 248, 2, 264, 80, 140, 222}},
        {"delphi12_osxarm64",       {76, 250, 251, 2, 257, 81, 140, 223}},
        {"delphi12_iosdevice64",    {75, 253, 248, 2, 255, 81, 140, 222}},
        {"delphi12_iossimulator64", {81, 244, 246, 2, 266, 91, 147, 219}},
        {"delphi12_android32",      {79, 251, 245, 2, 260, 82, 142, 220}},
        {"delphi12_android64",      {80, 251, 249, 2, 262, 82, 140, 220}},
        {"delphi12_linux64",        {83, 252, 250, 2, 268, 81, 141, 221}},
    };
    // clang-format on
    for (const TCase &c : cases)
        EXPECT_EQ(OperationCounts(Rows(c.Table)), c.Counts) << c.Table;
}

TEST(DeclTablesDelphi12, VersionConstants) {
    for (const char *table :
         {"delphi12_win32", "delphi12_win64", "delphi12_osx64", "delphi12_osxarm64", "delphi12_iosdevice64",
          "delphi12_iossimulator64", "delphi12_android32", "delphi12_android64", "delphi12_linux64"}) {
        SCOPED_TRACE(table);
        const auto &rows = Rows(table);
        const TDeclTableRow *rtl = Find(rows, "RTLVersion");
        ASSERT_NE(rtl, nullptr);
        EXPECT_EQ(rtl->Value, "36.00");
        EXPECT_EQ(rtl->Kind, "ktUnknown");
        int n = 1;
        for (const char *name : {"RTLVersion121", "RTLVersion122", "RTLVersion123"}) {
            const TDeclTableRow &row = rows[rtl->Number - 1 + n++];
            EXPECT_EQ(row.Name, name);
            EXPECT_EQ(row.Operation, TDeclOperation::AddPredefinedConstant);
            EXPECT_EQ(row.Kind, "ktBoolean");
            EXPECT_EQ(row.Value, "True");
            EXPECT_TRUE(row.Intrinsic);
        }
        EXPECT_EQ(Find(rows, "RTLVersion131"), nullptr);
    }
}

// Win64 is Win32 with a known set of changed, moved and new rows: every other row keeps all its columns.
TEST(DeclTablesDelphi12, Win64FollowsTheWin32RowMap) {
    const auto &w32 = Rows("delphi12_win32");
    const auto &w64 = Rows("delphi12_win64");
    struct TRange {
        int From, To, Shift; // Win32 rows From..To are Win64 rows From+Shift..To+Shift
    };
    // clang-format off
    const TRange map[] = {
        {1, 13, 0}, {14, 14, 4}, {15, 15, 2}, {16, 16, 3}, {17, 204, 3}, {205, 241, 6}, {242, 665, 7},
        {666, 1006, 8}, {1007, 1007, 14}, {1008, 1013, 7}, {1014, 1191, 8}, {1196, 1198, 4}, {1199, 1315, 5},
    };
    // clang-format on
    // Win32 rows whose Win64 counterpart differs in a column; the Win32 rows 1192-1195 are dropped.
    const std::vector<int> changed = {16,   86,   90,   147,  148,  149,  150,  151,  152,  153, 154, 155,
                                      156,  157,  158,  471,  580,  834,  901,  902,  903,  904, 905, 1008,
                                      1009, 1010, 1011, 1012, 1013, 1016, 1017, 1018, 1019, 1260};
    int compared = 0;
    for (const TRange &range : map)
        for (int row = range.From; row <= range.To; ++row) {
            const TDeclTableRow &a = w32[row - 1];
            const TDeclTableRow &b = w64[row + range.Shift - 1];
            SCOPED_TRACE(std::to_string(row) + " " + a.Name);
            ASSERT_EQ(a.Name, b.Name);
            EXPECT_EQ(OwnerName(w32, a), OwnerName(w64, b));
            if (std::find(changed.begin(), changed.end(), row) != changed.end()) continue;
            EXPECT_EQ(a.Operation, b.Operation);
            EXPECT_EQ(a.MethodKind, b.MethodKind);
            EXPECT_EQ(ParamText(a), ParamText(b));
            EXPECT_EQ(a.TypeName, b.TypeName);
            EXPECT_EQ(a.Kind, b.Kind);
            EXPECT_EQ(a.Visibility, b.Visibility);
            EXPECT_EQ(a.ClassMethod, b.ClassMethod);
            EXPECT_EQ(a.Directives, b.Directives);
            EXPECT_EQ(a.HasValue, b.HasValue);
            EXPECT_EQ(a.Value, b.Value);
            EXPECT_EQ(a.PointerName, b.PointerName);
            ++compared;
        }
    EXPECT_EQ(compared, 1315 - 4 - static_cast<int>(changed.size()));

    // The new rows of Win64, where the map leaves gaps.
    const std::vector<std::pair<int, const char *>> added = {
        {14, "FSSegBase"},  {15, "GSSegBase"},    {16, "PInitContext"},
        {208, "CPP_ABI_1"}, {209, "CPP_ABI_2"},   {210, "CPP_ABI_3"},
        {248, "_Filler"},   {673, "TVarArgList"}, {1203, "ExitDllJmpBuf"}};
    for (auto [row, name] : added)
        EXPECT_EQ(w64[row - 1].Name, name) << row;
}

TEST(DeclTablesDelphi12, Win64ChangedRows) {
    const auto &w32 = Rows("delphi12_win32");
    const auto &w64 = Rows("delphi12_win64");
    struct TKindCase {
        const char *Name;
        int Nth;
        const char *Win32, *Win64;
    } kinds[] = {
        {"IntPtr", 1, "ktInt32", "ktInt64"},    {"UIntPtr", 1, "ktUInt32", "ktUInt64"},
        {"THandle", 1, "ktUInt32", "ktUInt64"}, {"HINST", 1, "ktUnknown", "ktUnknown"},
        {"HINST", 2, "ktUInt32", "ktUInt64"},   {"HGLOBAL", 1, "ktUInt32", "ktUInt64"},
        {"Int32", 1, "ktInt32", "ktInt32"},     {"PInitContext", 1, "ktPointer", "ktUnknown"},
    };
    for (const TKindCase &c : kinds) {
        EXPECT_EQ(Find(w32, c.Name, c.Nth)->Kind, c.Win32) << c.Name;
        EXPECT_EQ(Find(w64, c.Name, c.Nth)->Kind, c.Win64) << c.Name;
    }
    EXPECT_EQ(Find(w32, "FSSegBase"), nullptr);
    EXPECT_FALSE(Find(w64, "FSSegBase")->HasValue);
    EXPECT_EQ(Find(w64, "PackageInfo")->Number + 1, Find(w64, "HINST")->Number);
    EXPECT_EQ(ParamText(*Find(w32, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(w64, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(Find(w32, "vmtSelfPtr")->Value, "0");
    EXPECT_FALSE(Find(w64, "vmtSelfPtr")->HasValue);
    EXPECT_EQ(Find(w64, "vmtArcOffset")->Value, "0");
    EXPECT_EQ(Find(w32, "NumSmallBlockTypes")->Value, "55");
    EXPECT_EQ(Find(w64, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(w32, "RaiseExceptionProc")->TypeName, "Pointer");
    EXPECT_EQ(Find(w64, "RaiseExceptionProc")->TypeName, "TRaiseExceptionProc");
    EXPECT_EQ(Names(Members(w64, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));

    // The floating-point masks move to the SSE register's bits, the denormal flags sit together.
    std::vector<std::string> order;
    for (int row = Find(w64, "Random", 2)->Number + 1; w64[row - 1].Name != "FClearExcept"; ++row)
        order.push_back(w64[row - 1].Name + "=" + (w64[row - 1].HasValue ? w64[row - 1].Value : "-"));
    EXPECT_EQ(order, (std::vector<std::string>{"feeINEXACT=$0020", "feeUNDERFLOW=$0010", "feeOVERFLOW=$0008",
                                               "feeDIVBYZERO=$0004", "feeINVALID=$0001", "feeALLEXCEPT=$003F",
                                               "femINEXACT=$1000", "femUNDERFLOW=$0800", "femOVERFLOW=$0400",
                                               "femDIVBYZERO=$0200", "femINVALID=$0080", "femALLEXCEPT=$1F80",
                                               "feeDENORMALOPERAND=-", "femDENORMALOPERAND=-",
                                               "ferTONEAREST=$0000", "ferUPWARD=$4000", "ferDOWNWARD=$2000",
                                               "ferTOWARDZERO=$6000", "ferALLROUND=$6000"}));
    EXPECT_EQ(Find(w32, "femALLEXCEPT")->Value, "$003F");
    EXPECT_EQ(Find(w32, "ferALLROUND")->Value, "$0C00");

    EXPECT_EQ(Members(w32, "TInitContext").size(), 12u);
    EXPECT_EQ(Names(Members(w64, "TInitContext")),
              (std::vector<std::string>{"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module",
                                        "ExitProcessTLS", "DLLInitState", "ThreadID", "ExitDllJmpBuf"}));
    EXPECT_EQ(Find(w64, "ExitDllJmpBuf")->TypeName, "__TExitDllJumpBuf");

    const TDeclTableRow *fpower32 = Find(w32, "FPower10");
    EXPECT_EQ(fpower32->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(fpower32->Params.empty());
    const TDeclTableRow *fpower64 = Find(w64, "FPower10");
    EXPECT_EQ(fpower64->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*fpower64), ".val:Extended;.power:Integer");
    EXPECT_EQ(fpower64->TypeName, "Extended");
    EXPECT_EQ(fpower64->Directives, (std::vector<std::string>{"Deprecated"}));
    EXPECT_TRUE(Find(w64, "Power10")->Directives.empty());
}

// Rows whose columns the telling rows give, with every column.
TEST(DeclTablesDelphi12, TellingRows) {
    struct TCase {
        const char *Table;
        const char *Name;
        int Nth;
        const char *Params;
        const char *Type;
        std::vector<std::string> Directives;
        const char *Pointer;
    } cases[] = {
        {"delphi12_win32", "UnloadDelayLoadedDLL2", 1, ".szDll:_PAnsiChr", "", {"Stdcall"}, ""},
        {"delphi12_win32", "MonitorEnter", 1, "/AObject:TObject;.Timeout:Cardinal?", "Boolean", {}, ""},
        {"delphi12_win32",
         "GetCPUID",
         1,
         ".FunctionID:UInt32;.SubFunctionID:UInt32?",
         "TCPUIDRec",
         {"Platform"},
         ""},
        {"delphi12_win32",
         "GetMemoryManager",
         1,
         "1MemMgr:TMemoryManager",
         "",
         {"Deprecated", "Overload"},
         ""},
        {"delphi12_win32", "GetHeapStatus", 1, "", "THeapStatus", {"Deprecated", "Platform"}, ""},
        {"delphi12_win32", "Move", 2, "0Source;2Dest;.Count:NativeInt", "", {}, "Move"},
        {"delphi12_win32", "AllocMem", 3, ".Size:NativeInt", "Pointer", {}, "AllocMem"},
        {"delphi12_win32", "UpCase", 1, ".Ch:_AnsiChr", "_AnsiChr", {"Overload"}, ""},
        {"delphi12_win32",
         "Pos",
         1,
         "/SubStr:_ShortStr;/Str:_ShortStr;.Offset:Integer?",
         "Integer",
         {"Overload"},
         ""},
        {"delphi12_win32", "DoubleToComp", 1, ".Value:Double;1Result:Comp", "", {"Cdecl"}, ""},
        {"delphi12_win32",
         "LocaleCharsFromUnicode",
         1,
         ".CodePage:Cardinal;.Flags:Cardinal;.UnicodeStr:PWideChar;.UnicodeStrLen:Integer;.LocaleStr:_"
         "PAnsiChr;"
         ".LocaleStrLen:Integer;.DefaultChar:_PAnsiChr;.UsedDefaultChar:PLongBool",
         "Integer",
         {"Overload"},
         ""},
        {"delphi12_win64", "GetMemory", 1, ".Size:NativeInt", "Pointer", {"Cdecl"}, "GetMemory"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + c.Name);
        const TDeclTableRow *row = Find(Rows(c.Table), c.Name, c.Nth);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->IsRoutine());
        EXPECT_EQ(ParamText(*row), c.Params);
        EXPECT_EQ(row->TypeName, c.Type);
        EXPECT_EQ(row->Directives, c.Directives);
        EXPECT_EQ(row->PointerName, c.Pointer);
    }
    // The floating-point records: TSingleRec has one field and 21 methods, none a class method.
    const auto single = Members(Rows("delphi12_win32"), "TSingleRec");
    ASSERT_EQ(single.size(), 22u);
    EXPECT_EQ(single[0]->Visibility, "Private");
    EXPECT_EQ(single[20]->MethodKind, "ikOperator");
    EXPECT_EQ(ParamText(*single[20]), ".a:Extended");
    EXPECT_EQ(single[20]->TypeName, "TSingleRec");
    for (const TDeclTableRow *m : single)
        EXPECT_FALSE(m->ClassMethod) << m->Name;
    EXPECT_TRUE(Members(Rows("delphi12_win32"), "TExtendedRec").empty());
}

// The OSX ARM and iOS tables against the OSX64 table they are told as changes to.
TEST(DeclTablesDelphi12, AppleTargets) {
    const auto &osx = Rows("delphi12_osx64");
    const auto &arm = Rows("delphi12_osxarm64");
    const auto &dev = Rows("delphi12_iosdevice64");
    const auto &sim = Rows("delphi12_iossimulator64");
    EXPECT_EQ(osx.front().Name, "MAX_EXCEPTION_PORTS");
    EXPECT_EQ(sim.front().Name, "ExeBaseAddress");
    EXPECT_EQ(Find(osx, "UTF8String")->Kind, "ktUnknown");
    EXPECT_EQ(Find(arm, "UTF8String")->Kind, "ktAnsiString");
    EXPECT_EQ(Find(arm, "UTF8Char")->Kind, "ktAnsiChar");
    EXPECT_EQ(Find(dev, "UTF8String")->Kind, "ktUnknown");

    // TVarArgList: a record with four fields on OSX64, a pointer type on ARM and the device, absent on the
    // simulator.
    EXPECT_EQ(Find(osx, "TVarArgList")->Kind, "ktRecord");
    EXPECT_EQ(Members(osx, "TVarArgList").size(), 4u);
    for (const auto *rows : {&arm, &dev}) {
        EXPECT_EQ(Find(*rows, "TVarArgList")->Kind, "ktPointer");
        EXPECT_TRUE(Members(*rows, "TVarArgList").empty());
        EXPECT_EQ(Find(*rows, "__F1"), nullptr);
    }
    EXPECT_EQ(Find(sim, "TVarArgList"), nullptr);

    EXPECT_FALSE(Find(osx, "vmtSelfPtr")->HasValue);
    EXPECT_EQ(Find(sim, "vmtSelfPtr")->Value, "0");
    EXPECT_EQ(Find(sim, "vmtParent")->Value, "0");
    EXPECT_FALSE(Find(sim, "vmtArcOffset")->HasValue);
    EXPECT_EQ(Find(arm, "vmtArcOffset")->Value, "0");
    EXPECT_EQ(Find(osx, "LibCPP")->Value, "stdc++");
    EXPECT_EQ(Find(arm, "LibCPP")->Value, "c++");
    EXPECT_EQ(Find(dev, "LibCPP")->Value, "c++");
    EXPECT_EQ(Find(arm, "FSSegBase"), nullptr);
    EXPECT_NE(Find(osx, "FSSegBase"), nullptr);

    // VclInit names HINST, which the row right after it adds.
    for (const auto *rows : {&arm, &dev}) {
        const TDeclTableRow *vclInit = Find(*rows, "VclInit");
        EXPECT_EQ(ParamText(*vclInit), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
        EXPECT_EQ((*rows)[vclInit->Number].Name, "HINST");
        EXPECT_EQ((*rows)[vclInit->Number].Kind, "ktUnknown");
    }

    // ARM: TObject without the reference-count members, TInterfacedObject with its own.
    EXPECT_EQ(Find(arm, "__ObjAddRef"), nullptr);
    EXPECT_EQ(Find(arm, "TInterfacedObject")->Number + 1, Find(arm, "objDestroyingFlag")->Number);
    EXPECT_EQ(Members(arm, "TInterfacedObject").size(), 10u);
    EXPECT_EQ(Members(osx, "TInterfacedObject").size(), 3u);
    EXPECT_EQ(Find(arm, "DisposeOf")->Directives, (std::vector<std::string>{"Deprecated"}));
    EXPECT_EQ(Members(arm, "TVarRec").size(), 18u);
    EXPECT_EQ(Members(arm, "TVarRec")[3]->Name, "VString");
    EXPECT_EQ(Members(arm, "TVarRec")[3]->TypeName, "_PShortStr");
    EXPECT_EQ(Find(arm, "VObject")->TypeName, "TObject");
    EXPECT_EQ(Find(arm, "CheckForCyclesProc"), nullptr);

    // The floating-point environment of the ARM targets.
    for (const auto *rows : {&arm, &dev}) {
        EXPECT_EQ(Find(*rows, "femALLEXCEPT")->Value, "$9F00");
        EXPECT_EQ(Find(*rows, "ferUPWARD")->Value, "$00400000");
        EXPECT_FALSE(Find(*rows, "feeFLUSHTOZERO")->HasValue);
        EXPECT_EQ(Find(*rows, "feeDENORMALOPERAND"), nullptr);
        EXPECT_EQ(Find(*rows, "GetCPUID"), nullptr);
        const TDeclTableRow *setFpscr = Find(*rows, "SetFPSCR");
        EXPECT_EQ(ParamText(*setFpscr), ".NewFlag:UInt32");
        EXPECT_EQ((*rows)[setFpscr->Number - 2].Name, "FGetExceptMask");
        EXPECT_EQ((*rows)[setFpscr->Number].Name, "GetFPSCR");
        EXPECT_EQ(Find(*rows, "DefaultFPSCR")->Directives, (std::vector<std::string>{"Platform"}));
    }
    EXPECT_EQ(Find(osx, "femALLEXCEPT")->Value, Find(sim, "femALLEXCEPT")->Value);

    // The simulator: unwinder routines, x87 and MXCSR routines, the raised-exception record.
    EXPECT_EQ(Names(Members(sim, "TUnwinder")),
              (std::vector<std::string>{"RaiseException", "RegisterIPLookup", "UnregisterIPLookup",
                                        "DelphiLookup", "ClosestHandler"}));
    EXPECT_EQ(ParamText(*Find(sim, "SysRegisterIPLookupFunc")),
              ".StartAddr:NativeUInt;.EndAddr:NativeUInt;.Context:Pointer;.GOT:NativeUInt;"
              ".UnwinderLookup:TUnwinderLookup");
    EXPECT_EQ(
        Names(Members(sim, "TInitContext")),
        (std::vector<std::string>{"OuterContext", "InitTable", "InitCount", "Module", "DLLSaveEBP",
                                  "DLLSaveEBX", "DLLSaveESI", "DLLSaveEDI", "DLLInitState", "ThreadID"}));
    EXPECT_EQ(Members(sim, "TRaisedException").size(), 8u);
    EXPECT_TRUE(Members(sim, "TExceptionRecord").empty());
    EXPECT_EQ(Find(sim, "TUnwindException"), nullptr);
    EXPECT_EQ(Names(Members(sim, "TResStringRec")), (std::vector<std::string>{"Module", "Identifier"}));
    EXPECT_EQ(Find(sim, "CodeSegStart")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(sim, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(osx, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(sim, "feeALLEXCEPT")->Number + 1, Find(sim, "feeDENORMALOPERAND")->Number);
    EXPECT_EQ(Find(sim, "TlsStart"), nullptr);
    EXPECT_EQ(Members(sim, "TInterfaceEntry").size(), 4u);
    EXPECT_EQ(Members(dev, "TInitContext").size(), 7u);
}

// The Android 64-bit and Linux64 tables against the Android 32-bit one.
TEST(DeclTablesDelphi12, AndroidAndLinuxTargets) {
    const auto &a32 = Rows("delphi12_android32");
    const auto &a64 = Rows("delphi12_android64");
    const auto &lnx = Rows("delphi12_linux64");
    EXPECT_FALSE(Find(a32, "vtString")->HasValue);
    EXPECT_EQ(Find(a64, "vtString")->Value, "4");
    EXPECT_EQ(Find(a32, "VarToWStrProc"), nullptr);
    EXPECT_EQ(Find(a64, "VarToWStrProc")->Number + 1, Find(a64, "VarToUStrProc")->Number);
    EXPECT_EQ(Find(a32, "LibCPP")->Value, "c++_static");
    EXPECT_EQ(Find(lnx, "LibCPP")->Value, "stdc++");
    EXPECT_EQ(Find(lnx, "LibCPP_ABI"), nullptr);
    EXPECT_EQ(Find(a32, "TlsIndex")->TypeName, "Integer");
    EXPECT_EQ(Find(lnx, "TlsIndex")->TypeName, "Cardinal");
    EXPECT_EQ(Find(a32, "UTF8String")->Kind, "ktUnknown");
    EXPECT_EQ(Find(lnx, "UTF8String")->Kind, "ktAnsiString");
    EXPECT_EQ(Find(a32, "THandle")->Kind, "ktUInt32");
    EXPECT_EQ(Find(lnx, "THandle")->Kind, "ktUInt64");
    EXPECT_EQ(Find(lnx, "HINST", 2)->Kind, "ktUInt64");
    EXPECT_EQ(Find(lnx, "HINST", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(a32, "ExeBaseAddress")->Number, 1);
    EXPECT_EQ(Find(a32, "UTF8CompareLocale")->TypeName, "MarshaledAString");
    EXPECT_EQ(Find(a32, "UTF8CompareLocaleName"), nullptr);
    EXPECT_EQ(Find(lnx, "UTF8CompareLocale")->Number + 1, Find(lnx, "UTF8CompareLocaleName")->Number);

    // The unwinding records and routines.
    EXPECT_EQ(Members(a32, "TUnwindException").size(), 12u);
    EXPECT_EQ(Names(Members(lnx, "TUnwindException")),
              (std::vector<std::string>{"exception_class", "exception_cleanup", "private_1", "private_2",
                                        "reserved"}));
    EXPECT_EQ(ParamText(*Find(a32, "AllocateExceptionFrame")), "/Obj:TObject;.Address:NativeUInt");
    EXPECT_EQ(Find(a64, "AllocateExceptionFrame"), nullptr);
    EXPECT_EQ(Find(a64, "ExceptObjProc")->Number + 1, Find(a64, "StringElementSize")->Number);
    const TDeclTableRow *openString = Find(a64, "OpenString");
    ASSERT_NE(openString, nullptr);
    EXPECT_EQ(openString->Kind, "ktUnknown");
    EXPECT_EQ(a64[openString->Number - 2].Name, "UniqueString");
    EXPECT_EQ(a64[openString->Number].Name, "Pos");
    EXPECT_EQ(Find(lnx, "OpenString"), nullptr);
    EXPECT_EQ(Members(lnx, "TInitContext").back()->Name, "ExitDllJmpBuf");
    EXPECT_EQ(Members(a32, "TInitContext").size(), 7u);

    // TObject's reference counting moves to TInterfacedObject on Linux64.
    EXPECT_EQ(Members(a32, "TInterfacedObject").size(), 3u);
    EXPECT_EQ(Names(Members(lnx, "TInterfacedObject")),
              (std::vector<std::string>{"objDestroyingFlag", "GetRefCount", "FRefCount", "QueryInterface",
                                        "_AddRef", "_Release", "AfterConstruction", "BeforeDestruction",
                                        "__MarkDestroying", "NewInstance"}));
    EXPECT_EQ(Members(lnx, "TObject").back()->Name, "NewInstance");
    EXPECT_EQ(Members(a32, "TObject").back()->Name, "__SetDisposed");
    EXPECT_EQ(Find(lnx, "DisposeOf")->Directives, (std::vector<std::string>{"Deprecated"}));
    EXPECT_EQ(Find(lnx, "Destroy")->Visibility, "Public");
    EXPECT_EQ(Find(a32, "Destroy")->Visibility, "Protected");

    // Pointer types of single-byte strings exist on 114 and 115 only.
    EXPECT_EQ(Find(a32, "PShortString"), nullptr);
    EXPECT_EQ(Find(a64, "PShortString")->Number + 3, Find(a64, "PUnicodeString")->Number);
    EXPECT_EQ(Members(a32, "TVarRec").size(), 17u);
    EXPECT_EQ(Members(a64, "TVarRec")[3]->Name, "VString");
    EXPECT_EQ(Find(lnx, "VObject")->TypeName, "TObject");
    EXPECT_EQ(Find(a32, "TVarArgList")->Kind, "ktPointer");
    EXPECT_EQ(Names(Members(lnx, "TVarArgList")), (std::vector<std::string>{"__F1", "__F2", "__F3", "__F4"}));

    // Threads, processor identification and the floating-point environment.
    EXPECT_EQ(Members(a32, "pthread_attr_t").size(), 6u);
    EXPECT_EQ(Members(lnx, "pthread_attr_t").size(), 9u);
    EXPECT_EQ(Members(lnx, "pthread_attr_t")[2]->TypeName, "TSchedParam");
    EXPECT_EQ(Find(a32, "GetCPUID"), nullptr);
    EXPECT_EQ(ParamText(*Find(lnx, "GetCPUID")), ".FunctionID:UInt32;.SubFunctionID:UInt32?");
    EXPECT_EQ(Find(lnx, "CPUCount")->Number - 5, Find(lnx, "Test8086")->Number);
    EXPECT_EQ(Find(a32, "DefaultFPSCR")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(lnx, "DefaultFPSCR"), nullptr);
    EXPECT_EQ(Find(a32, "ferALLROUND")->Value, "$3");
    EXPECT_EQ(Find(lnx, "ferALLROUND")->Value, "$0C00");
    EXPECT_EQ(Find(a32, "femALLEXCEPT")->Value, "$9F00");
    std::vector<std::string> order;
    for (int row = Find(lnx, "feeINEXACT")->Number; lnx[row - 1].Name != "FClearExcept"; ++row)
        order.push_back(lnx[row - 1].Name);
    EXPECT_EQ(order, (std::vector<std::string>{"feeINEXACT", "feeUNDERFLOW", "feeOVERFLOW", "feeDIVBYZERO",
                                               "feeINVALID", "feeALLEXCEPT", "femINEXACT", "femUNDERFLOW",
                                               "femOVERFLOW", "femDIVBYZERO", "femINVALID", "femALLEXCEPT",
                                               "feeDENORMALOPERAND", "femDENORMALOPERAND", "ferTONEAREST",
                                               "ferUPWARD", "ferDOWNWARD", "ferTOWARDZERO", "ferALLROUND"}));
    EXPECT_EQ(Find(lnx, "SetFPSCR"), nullptr);
    EXPECT_EQ(Find(a64, "SetFPSCR")->Directives, (std::vector<std::string>{"Platform"}));
}

} // namespace
} // namespace tav

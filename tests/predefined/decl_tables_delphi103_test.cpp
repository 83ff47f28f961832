// The Delphi 10.3 System declaration tables: the rows that set them apart from each other and from the
// newer tables, and what the builder makes of their type texts.
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;

// Rows per operation of each whole table.
TEST(DeclTablesDelphi103, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
    };
    // clang-format off
    const TCase cases[] = {
        //  table               var const type root field proc func meth
        {"delphi103_win32",    {83, 237, 251, 2, 277, 91, 135, 217}},
        {"delphi103_win64", {83, 239, 255, 2, 276, 90, 134, 220}},
        {"delphi103_osx", {80, 237, 245, 2, 267, 91, 140, 219}},
        {"delphi103_iosdevice32", {74, 250, 244, 2, 255, 81, 133, 221}},
        {"delphi103_iosdevice64", {74, 249, 244, 2, 255, 81, 133, 221}},
        {"delphi103_iossimulator", {79, 240, 242, 2, 266, 91, 140, 218}},
        {"delphi103_osx64", {80, 254, 244, 2, 264, 80, 133, 221}},
        {"delphi103_android32", {77, 246, 241, 2, 260, 81, 135, 219}},
        {"delphi103_android64", {77, 247, 241, 2, 266, 81, 133, 219}},
        {"delphi103_linux64", {81, 248, 246, 2, 268, 80, 134, 220}},
    };
    // clang-format on
    for (const TCase &c : cases)
        EXPECT_EQ(OperationCounts(Rows(c.Table)), c.Counts) << c.Table;
}

TEST(DeclTablesDelphi103, Win32TellingRows) {
    const auto &rows = Rows("delphi103_win32");
    const TDeclTableRow *rtl = Find(rows, "RTLVersion");
    ASSERT_NE(rtl, nullptr);
    EXPECT_EQ(rtl->Value, "33.00");
    EXPECT_EQ(Find(rows, "RTLVersion121"), nullptr);

    const TDeclTableRow &getMemory = rows[1247 - 1];
    EXPECT_EQ(getMemory.Name, "GetMemory");
    EXPECT_EQ(getMemory.Directives, (std::vector<std::string>{"Cdecl"}));
    EXPECT_EQ(getMemory.PointerName, "GetMemory");

    // The class-layout offsets up to vmtParent pass "0", the later ones no value at all.
    EXPECT_EQ(Find(rows, "vmtArcOffset")->Value, "0");
    EXPECT_EQ(Find(rows, "vmtParent")->Value, "0");
    EXPECT_FALSE(Find(rows, "vmtEquals")->HasValue);
    EXPECT_FALSE(Find(rows, "hfFieldSize")->HasValue);
    EXPECT_EQ(Find(rows, "hfMonitorOffset")->Value, "0");
    EXPECT_EQ(Find(rows, "varUInt32")->Value, Find(rows, "varLongWord")->Value);

    // Two HINST and two PackageInfo types: the early ones of unknown kind, the later ones typed.
    EXPECT_EQ(Find(rows, "HINST", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "HINST", 2)->Kind, "ktUInt32");
    EXPECT_EQ(Find(rows, "PackageInfo", 2)->Kind, "ktPointer");
    EXPECT_EQ(Find(rows, "IntPtr")->Kind, "ktInt32");

    // TMarshal's copy and write methods take their operands by value, the generic parameters as written.
    EXPECT_EQ(ParamText(*Find(rows, "Copy")),
              ".Src:TArray<Byte>;.StartIndex:Integer;.Dest:TPtrWrapper;.Count:Integer");
    EXPECT_EQ(ParamText(*Find(rows, "WritePtr")), ".Ptr:TPtrWrapper;.Ofs:NativeInt;.Value:TPtrWrapper");
    EXPECT_EQ(Find(rows, "FixArray<1>")->OwnerRow, Find(rows, "TMarshal")->Number);

    // Generic namesakes own their own members; the records after the description records own none.
    EXPECT_EQ(Names(Members(rows, "IEnumerator", 1)),
              (std::vector<std::string>{"GetCurrent", "MoveNext", "Reset"}));
    EXPECT_EQ(Names(Members(rows, "IEnumerator", 2)), (std::vector<std::string>{"GetCurrent"}));
    for (const char *name : {"TImgDelayDescr", "TDelayLoadProc", "TDelayLoadInfo", "TExtendedRec"})
        EXPECT_TRUE(Members(rows, name).empty()) << name;
    EXPECT_EQ(Members(rows, "IDispatch").size(), 4u);
    EXPECT_EQ(Members(rows, "TVariantManager").size(), 44u);
    // The monitor's nested types are enclosed by it; its own fields and methods follow them.
    const int monitor = Find(rows, "TMonitor")->Number;
    for (const char *name : {"PWaitingThread", "TWaitingThread", "TSpinWait", "TSpinLock"})
        EXPECT_EQ(Find(rows, name)->OwnerRow, monitor) << name;
    EXPECT_EQ(Find(rows, "FQueueLock")->OwnerRow, monitor);
}

// Win64 and OSX are Win32 with edits: a few rows of each edit group, with their columns.
TEST(DeclTablesDelphi103, Win64AndOsxEdits) {
    const auto &w32 = Rows("delphi103_win32");
    const auto &w64 = Rows("delphi103_win64");
    const auto &osx = Rows("delphi103_osx");
    EXPECT_EQ(w64[786 - 1].Name, "TChunkStatus");
    EXPECT_EQ(w64[786 - 1].Region, 2);
    EXPECT_EQ(w64[785 - 1].Name, "WriteStringAsUtf8");
    EXPECT_EQ(osx[743 - 1].Name, "TChunkStatus");
    EXPECT_EQ(w32.back().Name, "IsICUAvailable");
    EXPECT_EQ(w64.back().Name, "IsICUAvailable");
    EXPECT_EQ(osx.back().Name, "LibCPP");
    EXPECT_EQ(osx.back().Value, "stdc++");

    struct TKindCase {
        const char *Name;
        int Nth;
        const char *Win32, *Win64;
    } kinds[] = {
        {"IntPtr", 1, "ktInt32", "ktInt64"},    {"UIntPtr", 1, "ktUInt32", "ktUInt64"},
        {"THandle", 1, "ktUInt32", "ktUInt64"}, {"HINST", 2, "ktUInt32", "ktUInt64"},
        {"HGLOBAL", 1, "ktUInt32", "ktUInt64"}, {"Int32", 1, "ktInt32", "ktInt32"},
    };
    for (const TKindCase &c : kinds) {
        EXPECT_EQ(Find(w32, c.Name, c.Nth)->Kind, c.Win32) << c.Name;
        EXPECT_EQ(Find(w64, c.Name, c.Nth)->Kind, c.Win64) << c.Name;
    }
    EXPECT_EQ(ParamText(*Find(w64, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(Find(w64, "PInitContext")->Kind, "ktUnknown");
    EXPECT_FALSE(Find(w64, "vmtSelfPtr")->HasValue);
    EXPECT_EQ(Find(w64, "vmtArcOffset")->Value, "0");
    EXPECT_EQ(Find(w32, "NumSmallBlockTypes")->Value, "55");
    EXPECT_EQ(Find(w64, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(w64, "RaiseExceptionProc")->TypeName, "TRaiseExceptionProc");
    EXPECT_EQ(Find(w64, "RaiseList"), nullptr);
    EXPECT_EQ(Names(Members(w64, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));
    EXPECT_EQ(Names(Members(w64, "TInitContext")),
              (std::vector<std::string>{"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module",
                                        "ExitProcessTLS", "DLLInitState", "ThreadID", "ExitDllJmpBuf"}));
    EXPECT_EQ(Find(w64, "femALLEXCEPT")->Number + 1, Find(w64, "feeDENORMALOPERAND")->Number);
    EXPECT_EQ(Find(w64, "femINEXACT")->Value, "$1000");
    EXPECT_EQ(Find(w64, "ferALLROUND")->Value, "$6000");
    const TDeclTableRow *fpower = Find(w64, "FPower10");
    EXPECT_EQ(fpower->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*fpower), ".val:Extended;.power:Integer");
    EXPECT_EQ(Find(w32, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);

    // OSX opens with the exception-port record and the lower-case uint32 its methods name.
    EXPECT_EQ(osx[0].Name, "ExeBaseAddress");
    EXPECT_EQ(Names(Members(osx, "TMachEHData")),
              (std::vector<std::string>{"eh_port_masks", "eh_ports", "eh_behaviors", "eh_flavors",
                                        "eh_portcnt", "Get", "Apply"}));
    EXPECT_EQ(Find(osx, "uint32")->Number, 11);
    EXPECT_EQ(Find(osx, "RTLExceptionPort")->TypeName, "uint32");
    EXPECT_EQ(Find(osx, "TDelayedLoadHook"), nullptr);
    EXPECT_EQ(Find(osx, "HINST")->Kind, "ktUInt32");
    EXPECT_TRUE(Find(osx, "FindResource")->Directives.empty());
    EXPECT_EQ(Find(osx, "SystemThreadFuncProc"), nullptr);
    EXPECT_EQ(Find(osx, "BeginThreadProc")->TypeName, "TBeginThreadProc");
    EXPECT_TRUE(Members(osx, "TExceptionRecord").empty());
    const TDeclTableRow *compareLocale = Find(osx, "UTF8CompareLocale");
    EXPECT_EQ(compareLocale->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*Find(osx, "SetUTF8CompareLocale")), "/LocaleName:UnicodeString");
}

// The iOS tables and OSX 64 are one base table with per-target edits.
TEST(DeclTablesDelphi103, IOSAndOsx64Edits) {
    const auto &dev32 = Rows("delphi103_iosdevice32");
    const auto &dev64 = Rows("delphi103_iosdevice64");
    const auto &sim = Rows("delphi103_iossimulator");
    const auto &osx64 = Rows("delphi103_osx64");
    EXPECT_EQ(dev32[0].Name, "ExeBaseAddress");
    EXPECT_EQ(dev64[0].Name, "MAX_EXCEPTION_PORTS");
    EXPECT_EQ(osx64[0].Name, "MAX_EXCEPTION_PORTS");
    for (const auto *rows : {&dev32, &dev64, &sim, &osx64}) {
        EXPECT_EQ(rows->back().Name, "LibCPP");
        EXPECT_EQ(Find(*rows, "IntPtr")->Kind, "ktInt32");
        EXPECT_EQ(Find(*rows, "uint32")->Kind, "ktUnknown");
    }
    EXPECT_EQ(dev32.back().Value, "c++");
    EXPECT_EQ(sim.back().Value, "stdc++");
    EXPECT_EQ(osx64.back().Value, "stdc++");

    // The simulator has no CPP_ABI methods, so three members fewer; its offsets pass "0".
    EXPECT_EQ(Find(sim, "CPP_ABI_1"), nullptr);
    EXPECT_EQ(Find(sim, "vmtParent")->Value, "0");
    EXPECT_FALSE(Find(dev32, "vmtParent")->HasValue);
    EXPECT_FALSE(Find(sim, "vmtArcOffset")->HasValue);
    EXPECT_EQ(ParamText(*Find(sim, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(Find(sim, "HINST")->Kind, "ktUInt32");
    EXPECT_EQ(Find(dev32, "HINST")->Kind, "ktUnknown");

    // Device 64 adds the interface entry's filler and drops the unwind record's reserved field.
    EXPECT_EQ(Members(dev32, "TInterfaceEntry").size(), 4u);
    EXPECT_EQ(Members(dev64, "TInterfaceEntry").size(), 5u);
    EXPECT_EQ(Members(dev32, "TUnwindException").size(), 5u);
    EXPECT_EQ(Members(dev64, "TUnwindException").size(), 4u);

    // OSX 64: TVarArgList is a record of four fields, the x86 values and the segment-base constants.
    const TDeclTableRow *varArgs = Find(osx64, "TVarArgList");
    EXPECT_EQ(varArgs->Kind, "ktRecord");
    EXPECT_EQ(Names(Members(osx64, "TVarArgList")),
              (std::vector<std::string>{"__F1", "__F2", "__F3", "__F4"}));
    EXPECT_EQ(Find(dev32, "TVarArgList")->Kind, "ktPointer");
    EXPECT_EQ(Find(osx64, "FSSegBase")->Number, Find(osx64, "PtrToNil")->Number + 1);
    EXPECT_EQ(Find(dev32, "FSSegBase"), nullptr);
    EXPECT_EQ(Find(osx64, "NumSmallBlockTypes")->Value, "55");
    EXPECT_EQ(Find(dev32, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(osx64, "femINEXACT")->Value, "$0020");
    EXPECT_EQ(Find(osx64, "GetFPSCR"), nullptr);
    EXPECT_NE(Find(dev32, "GetFPSCR"), nullptr);
    EXPECT_EQ(Find(osx64, "ExitDllJmpBuf")->OwnerRow, Find(osx64, "TInitContext")->Number);
    EXPECT_EQ(ParamText(*Find(osx64, "GetCPUID")), ".FunctionID:UInt32;.SubFunctionID:UInt32?");
}


// Android 32: the Delphi 10.4 rows without what 10.4 added, with the 10.3 values.
TEST(DeclTablesDelphi103, Android32TellingRows) {
    const auto &rows = Rows("delphi103_android32");
    EXPECT_EQ(rows[0].Name, "ExeBaseAddress");
    EXPECT_EQ(rows[0].Operation, TDeclOperation::AddPredefinedConstant);
    EXPECT_FALSE(rows[0].HasValue);
    EXPECT_EQ(rows.back().Name, "LibCPP");
    EXPECT_EQ(rows.back().Value, "gnustl_static");
    EXPECT_EQ(Find(rows, "RTLVersion")->Value, "33.00");
    EXPECT_FALSE(Find(rows, "vtString")->HasValue);
    EXPECT_EQ(Find(rows, "ferTOWARDZERO")->Value, "$00C00000");
    EXPECT_EQ(Find(rows, "IntPtr")->Kind, "ktInt32");
    EXPECT_EQ(Find(rows, "UTF8String")->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "TVarArgList")->Kind, "ktPointer");
    for (const char *missing : {"IsEmpty", "mkNoOperator", "LibCPP_ABI", "InvokeRecordInitializer"})
        EXPECT_EQ(Find(rows, missing), nullptr) << missing;
    // TMarshal takes its arrays and wrappers by value; the open-array UTF8ToString is not deprecated.
    EXPECT_EQ(ParamText(*Find(rows, "Copy", 2)),
              ".Src:TPtrWrapper;.Dest:TArray<Byte>;.StartIndex:Integer;.Count:Integer");
    const TDeclTableRow *utf8ToString = Find(rows, "UTF8ToString", 4);
    EXPECT_EQ(utf8ToString->Directives, (std::vector<std::string>{"Overload"}));
    EXPECT_EQ(ParamText(*Find(rows, "InvokeRecordConstructorArray")),
              ".Dest:Pointer;.TypeInfo:Pointer;.ElemCount:NativeUInt");

    // TGUID: four fields, two operators, Empty and the two Create overloads.
    EXPECT_EQ(Names(Members(rows, "TGUID")),
              (std::vector<std::string>{"D1", "D2", "D3", "D4", "Equal", "NotEqual", "Empty", "Create",
                                        "Create"}));
    EXPECT_EQ(Names(Members(rows, "HPPGENAttribute")),
              (std::vector<std::string>{"mkNoDefine", "mkAccessible", "mkFriend", "mkNonPackage", "Create",
                                        "Create"}));
    EXPECT_EQ(Members(rows, "TInterfaceEntry").size(), 4u);
    EXPECT_EQ(Members(rows, "TInterfacedObject").size(), 3u);

    // TObject keeps the reference-count members and its protected destructor.
    const auto tobject = Members(rows, "TObject");
    EXPECT_EQ(tobject.back()->Name, "__SetDisposed");
    EXPECT_TRUE(tobject.back()->ClassMethod);
    EXPECT_EQ(Find(rows, "Destroy")->Visibility, "Protected");
    EXPECT_EQ(Find(rows, "FRefCount")->OwnerRow, Find(rows, "TObject")->Number);
}

// Android 64 and Linux64 are the Android 32 rows with their own edits.
TEST(DeclTablesDelphi103, Android64AndLinux64Edits) {
    const auto &a32 = Rows("delphi103_android32");
    const auto &a64 = Rows("delphi103_android64");
    const auto &lnx = Rows("delphi103_linux64");

    // Both 64-bit tables put a filler between the interface offset and the getter.
    for (const auto *rows : {&a64, &lnx}) {
        EXPECT_EQ(Names(Members(*rows, "TInterfaceEntry")),
                  (std::vector<std::string>{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));
        EXPECT_EQ(Find(*rows, "_Filler")->TypeName, "UInt32");
        EXPECT_EQ(Find(*rows, "TVarArgList")->Kind, "ktRecord");
        EXPECT_EQ(Find(*rows, "AllocateExceptionFrame"), nullptr);
        EXPECT_EQ(Find(*rows, "IsLeafFunction"), nullptr);
    }
    EXPECT_NE(Find(a32, "IsLeafFunction"), nullptr);
    EXPECT_EQ(Names(Members(a64, "TVarArgList")),
              (std::vector<std::string>{"__Stack", "__GR_Top", "__VR_Top", "__GR_Offs", "__VR_Offs"}));
    EXPECT_EQ(Names(Members(lnx, "TVarArgList")), (std::vector<std::string>{"__F1", "__F2", "__F3", "__F4"}));

    // Value texts that differ per target; nullptr: the row has no value.
    struct TValue {
        const char *Name;
        std::array<const char *, 3> Values; // Android 32, Android 64, Linux64
    } values[] = {
        {"ferTONEAREST", {"$00000000", "$0", "$0000"}}, {"ferUPWARD", {"$00400000", "$1", "$0800"}},
        {"ferALLROUND", {"$00C00000", "$3", "$0C00"}},  {"feeINEXACT", {"$0010", "$0010", "$0020"}},
        {"femALLEXCEPT", {"$9F00", "$9F00", "$003F"}},  {"vtString", {nullptr, nullptr, "4"}},
        {"vmtArcOffset", {nullptr, nullptr, "0"}},      {"LibCPP", {"gnustl_static", "c++_static", "stdc++"}},
    };
    const std::array<const std::vector<TDeclTableRow> *, 3> tables = {&a32, &a64, &lnx};
    for (const TValue &c : values)
        for (std::size_t t = 0; t < tables.size(); ++t) {
            const TDeclTableRow *row = Find(*tables[t], c.Name);
            ASSERT_NE(row, nullptr) << c.Name << " " << t;
            EXPECT_EQ(row->HasValue, c.Values[t] != nullptr) << c.Name << " " << t;
            if (c.Values[t]) {
                EXPECT_EQ(row->Value, c.Values[t]) << c.Name << " " << t;
            }
        }
    EXPECT_EQ(a64.back().Name, "LibCPP_ABI");
    EXPECT_EQ(a64.back().Value, "c++abi");
    EXPECT_EQ(lnx.back().Name, "LibCPP");

    // Linux64: 64-bit handles and pointer-sized integers, ANSI character kinds.
    EXPECT_EQ(Find(lnx, "IntPtr")->Kind, "ktInt64");
    EXPECT_EQ(Find(lnx, "UIntPtr")->Kind, "ktUInt64");
    EXPECT_EQ(Find(lnx, "PUTF8Char")->Kind, "ktPAnsiChar");
    EXPECT_EQ(Find(lnx, "UTF8String")->Kind, "ktAnsiString");
    EXPECT_EQ(Find(lnx, "TThreadID")->Kind, "ktUInt64");
    EXPECT_EQ(Find(lnx, "HINST", 2)->Kind, "ktUInt64");
    EXPECT_EQ(Find(lnx, "HINST")->Kind, "ktUnknown");
    EXPECT_EQ(Find(lnx, "TlsIndex")->TypeName, "Cardinal");
    EXPECT_EQ(Find(lnx, "CheckForCyclesProc"), nullptr);
    EXPECT_EQ(Find(lnx, "DefaultFPSCR"), nullptr);
    EXPECT_EQ(Find(lnx, "feeFLUSHTOZERO"), nullptr);
    EXPECT_FALSE(Find(lnx, "feeDENORMALOPERAND")->HasValue);
    EXPECT_EQ(Find(lnx, "DelphiActivity"), nullptr);
    EXPECT_EQ(Find(lnx, "TypeImportsTable")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(ParamText(*Find(lnx, "GetCPUID")), ".FunctionID:UInt32;.SubFunctionID:UInt32?");
    EXPECT_EQ(Find(lnx, "GetCPUID")->Number, Find(lnx, "CPUIDTable")->Number + 1);

    // The reference count moves from TObject to TInterfacedObject.
    const auto tobject = Members(lnx, "TObject");
    EXPECT_EQ(tobject.back()->Name, "NewInstance");
    EXPECT_EQ(Find(lnx, "Destroy")->Visibility, "Public");
    EXPECT_EQ(Names(Members(lnx, "TInterfacedObject")),
              (std::vector<std::string>{"objDestroyingFlag", "GetRefCount", "FRefCount", "QueryInterface",
                                        "_AddRef", "_Release", "AfterConstruction", "BeforeDestruction",
                                        "__MarkDestroying", "NewInstance"}));
    EXPECT_EQ(Members(lnx, "TVarRec").size(), 18u);
    EXPECT_EQ(Find(lnx, "VString", 2)->TypeName, "_PShortStr");
    EXPECT_EQ(Names(Members(lnx, "pthread_attr_t")).at(2), "__schedparam");
    EXPECT_EQ(Members(lnx, "pthread_attr_t").size(), 9u);
    EXPECT_EQ(Members(lnx, "TUnwindException").size(), 5u);
    EXPECT_EQ(Members(lnx, "TInitContext").size(), 8u);
}

} // namespace

namespace testing {
namespace {

// Type texts that match no earlier type take the type added last.
TEST_F(RebuildTest, Delphi103Win32TypeTextsResolveAtTheirRow) {
    Rebuild(76);
    // The builder maps internal names in every type text, so "_PAnsiChr" finds the simple type.
    auto *unload = As<TPascalProcedure>(Registered("UnloadDelayLoadedDLL2"));
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(unload->GetParam(0)->PasType, Type("PAnsiChar"));

    TPascalType *tobject = Predefined().Types.TObject;
    auto *classType = As<TPascalStrucFunction>(Member(tobject, "ClassType"));
    ASSERT_NE(classType, nullptr);
    EXPECT_EQ(classType->GetResultType(), tobject);

    TPascalType *varRec = Type("TVarRec");
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VChar"))->PasType, Type("AnsiChar"));
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VString"))->PasType, Type("PShortString"));

    // HINST finds the first type of that name, of unknown kind, not the ktUInt32 one added later.
    auto *instance = As<TPascalField>(Member(Type("TLibModule"), "Instance"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->PasTypeKind, ktUnknown);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt32);
}

TEST_F(RebuildTest, Delphi103Win64AndOsxTypeTextsResolveAtTheirRow) {
    Rebuild(77);
    TPascalType *initContext = Type("TInitContext");
    ASSERT_NE(initContext, nullptr);
    // "__TExitDllJumpBuf" names no type: the field gets its own record, the type added last.
    EXPECT_EQ(As<TPascalField>(Member(initContext, "ExitDllJmpBuf"))->PasType, initContext);
    // The early PInitContext of unknown kind wins over the pointer type added later.
    EXPECT_EQ(As<TPascalField>(Member(initContext, "OuterContext"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalVariable>(Registered("RaiseExceptionProc"))->PasTypeKind, ktProceduralType);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt64);

    // On OSX the lower-case uint32 of the exception-port record comes first, so a later UInt32 finds it.
    Rebuild(78);
    TPascalType *uint32 = Type("uint32");
    ASSERT_NE(uint32, nullptr);
    EXPECT_EQ(uint32->PasTypeKind, ktUnknown);
    auto *port = As<TPascalVariable>(Registered("RTLExceptionPort"));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->PasType, uint32);
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarData"), "VUInt32"))->PasType, uint32);
    // No early HINST here: the module fields find the 32-bit one.
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUInt32);
}

TEST_F(RebuildTest, Delphi103IOSAndOsx64TypeTextsResolveAtTheirRow) {
    // VclInit names HINST one row before it is added and falls back to PackageInfo.
    Rebuild(79);
    auto *vclInit = As<TPascalProcedure>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_EQ(vclInit->GetParam(2)->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VChar"))->PasType, Type("TVarRec"));
    Rebuild(81);
    EXPECT_EQ(As<TPascalProcedure>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
    // OSX 64 has the ANSI simple types, so the mapped field types find them.
    Rebuild(85);
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VChar"))->PasType, Type("AnsiChar"));
    EXPECT_NE(Member(Type("TVarArgList"), "__F4"), nullptr);
}

TEST_F(RebuildTest, Delphi103Android32TypeTextsResolveAtTheirRow) {
    Rebuild(82);
    // HINST is added one row after VclInit: its parameter takes PackageInfo.
    auto *vclInit = As<TPascalProcedure>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("PackageInfo"));
    // TClass and "_ShortStr" are unknown to the TObject members: both take TObject, the type added last.
    TPascalType *tobject = Predefined().Types.TObject;
    EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "ClassType"))->GetResultType(), tobject);
    auto *fieldAddress = As<TPascalStrucFunction>(Member(tobject, "FieldAddress"));
    ASSERT_NE(fieldAddress, nullptr);
    EXPECT_EQ(fieldAddress->GetParam(0)->PasType, tobject);
    // No ANSI simple types here: PUTF8Char keeps no base type.
    EXPECT_EQ(Type("PUTF8Char")->BaseType, nullptr);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt32);
    EXPECT_NE(Predefined().Routines.Get(TRoutineField::GetMemory), nullptr);
    EXPECT_EQ(Predefined().Types.TMethod, Type("TMethod"));
}

TEST_F(RebuildTest, Delphi103Linux64TypeTextsResolveAtTheirRow) {
    Rebuild(84);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt64);
    // Linux64 has the ANSI simple types: the mapped field types and the pointer fix-up find them.
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VString"))->PasType, Type("PShortString"));
    EXPECT_EQ(Type("PUTF8Char")->BaseType, Type("AnsiChar"));
    EXPECT_EQ(As<TPascalField>(Member(Type("pthread_attr_t"), "__schedparam"))->PasType, Type("TSchedParam"));
    // The TObject members are gone; TInterfacedObject carries the reference count.
    EXPECT_EQ(Member(Predefined().Types.TObject, "__ObjAddRef"), nullptr);
    EXPECT_NE(Member(Type("TInterfacedObject"), "GetRefCount"), nullptr);
    Rebuild(83);
    EXPECT_NE(Member(Type("TVarArgList"), "__VR_Offs"), nullptr);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInterfaceEntry"), "_Filler"))->PasType, Type("UInt32"));
}

} // namespace
} // namespace testing
} // namespace tav

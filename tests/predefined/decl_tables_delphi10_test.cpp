// The Delphi 10 System declaration tables: the rows that set the targets apart, and what their type texts
// resolve to when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

const char *const kTables[] = {"delphi10_win64", "delphi10_osx", "delphi10_iosdevice32",
                               "delphi10_iosdevice64"};

// Rows pinned by number: the first and last row of each half and the rows the tables move about.
TEST(DeclTablesDelphi10, PinnedRows) {
    struct TCase {
        const char *Table;
        int Number;
        const char *Name;
        TDeclOperation Operation;
        const char *Owner; // name of the owner row, "" for none
    } cases[] = {
        {"delphi10_win64", 1, "ModuleIsLib", TDeclOperation::AddPredefinedVariable, ""},
        {"delphi10_win64", 182, "Free", TDeclOperation::AddPredefinedMethod, "TObject"},
        {"delphi10_win64", 778, "WriteStringAsUtf8", TDeclOperation::AddPredefinedMethod, "TMarshal"},
        {"delphi10_win64", 779, "TChunkStatus", TDeclOperation::AddPredefinedType, ""},
        {"delphi10_win64", 1266, "UnicodeFromLocaleChars", TDeclOperation::AddPredefinedFunction, ""},
        {"delphi10_osx", 1, "ExeBaseAddress", TDeclOperation::AddPredefinedConstant, ""},
        {"delphi10_osx", 22, "GetThisModuleHandle", TDeclOperation::AddPredefinedFunction, ""},
        {"delphi10_osx", 721, "TChunkStatus", TDeclOperation::AddPredefinedType, ""},
        {"delphi10_osx", 836, "HINST", TDeclOperation::AddPredefinedType, ""},
        {"delphi10_osx", 1016, "CodeSegEnd", TDeclOperation::AddRecordField, "TLibModule"},
        {"delphi10_osx", 1236, "LibCPP", TDeclOperation::AddPredefinedConstant, ""},
        {"delphi10_iosdevice32", 2, "TlsStart", TDeclOperation::AddPredefinedVariable, ""},
        {"delphi10_iosdevice32", 19, "HINST", TDeclOperation::AddPredefinedType, ""},
        {"delphi10_iosdevice32", 156, "FRefCount", TDeclOperation::AddRecordField, "TObject"},
        {"delphi10_iosdevice32", 803, "HINST", TDeclOperation::AddPredefinedType, ""},
        {"delphi10_iosdevice32", 1100, "reserved", TDeclOperation::AddRecordField, "TUnwindException"},
        {"delphi10_iosdevice32", 1117, "ExceptObjProc", TDeclOperation::AddPredefinedVariable, ""},
        {"delphi10_iosdevice64", 193, "_Filler", TDeclOperation::AddRecordField, "TInterfaceEntry"},
        {"delphi10_iosdevice64", 715, "WriteStringAsUtf8", TDeclOperation::AddPredefinedMethod, "TMarshal"},
        {"delphi10_iosdevice64", 716, "TChunkStatus", TDeclOperation::AddPredefinedType, ""},
        {"delphi10_iosdevice64", 1101, "PUnwindException", TDeclOperation::AddPredefinedType, ""},
        {"delphi10_iosdevice64", 1215, "LibCPP", TDeclOperation::AddPredefinedConstant, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + std::to_string(c.Number));
        const auto &rows = Rows(c.Table);
        const TDeclTableRow &row = rows[static_cast<std::size_t>(c.Number - 1)];
        EXPECT_EQ(row.Name, c.Name);
        EXPECT_EQ(row.Operation, c.Operation);
        EXPECT_EQ(OwnerName(rows, row), c.Owner);
    }
}

// Kinds and value texts that differ between the four targets; nullptr where the table has no such row
// (kinds) or the row has no value text (values).
TEST(DeclTablesDelphi10, KindsAndValuesPerTarget) {
    struct TKindCase {
        const char *Name;
        int Nth;
        const char *Kinds[4];
    } kinds[] = {
        {"IntPtr", 1, {"ktInt64", "ktInt32", "ktInt32", "ktInt32"}},
        {"UIntPtr", 1, {"ktUInt64", "ktUInt32", "ktUInt32", "ktUInt32"}},
        {"THandle", 1, {"ktUInt64", "ktUInt32", "ktUInt32", "ktUInt32"}},
        {"MarshaledAString", 1, {"ktPAnsiChar", "ktPAnsiChar", "ktUnknown", "ktUnknown"}},
        {"HINST", 1, {"ktUnknown", "ktUInt32", "ktUnknown", "ktUnknown"}},
        {"HINST", 2, {"ktUInt64", nullptr, "ktUInt32", "ktUInt32"}},
        {"UTF8String", 1, {"ktAnsiString", "ktAnsiString", nullptr, nullptr}},
        {"TVarArgList", 1, {"ktPointer", nullptr, "ktPointer", "ktPointer"}},
    };
    for (const TKindCase &c : kinds)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(kTables[i]) + " " + c.Name + " " + std::to_string(c.Nth));
            const TDeclTableRow *row = Find(Rows(kTables[i]), c.Name, c.Nth);
            if (!c.Kinds[i]) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Kind, c.Kinds[i]);
        }

    struct TValueCase {
        const char *Name;
        const char *Values[4];
    } values[] = {
        {"RTLVersion", {"30.00", "30.00", "30.00", "30.00"}},
        {"vmtArcOffset", {"0", "0", nullptr, nullptr}},
        {"vmtSelfPtr", {nullptr, "0", nullptr, nullptr}},
        {"vtChar", {"2", "2", nullptr, nullptr}},
        {"vtWideChar", {"9", "9", "9", "9"}},
        {"NumSmallBlockTypes", {"46", "55", "46", "46"}},
        {"femALLEXCEPT", {"$1F80", "$003F", "$9F00", "$9F00"}},
        {"feeALLEXCEPT", {"$003F", "$003F", "$009F", "$009F"}},
        {"ferALLROUND", {"$6000", "$0C00", "$00C00000", "$00C00000"}},
        {"LibCPP", {nullptr, "stdc++", "c++", "c++"}},
    };
    for (const TValueCase &c : values)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(kTables[i]) + " " + c.Name);
            const TDeclTableRow *row = Find(Rows(kTables[i]), c.Name);
            if (!row) {
                EXPECT_EQ(c.Values[i], nullptr); // LibCPP is not a Win64 row at all
                continue;
            }
            EXPECT_EQ(row->HasValue, c.Values[i] != nullptr);
            if (c.Values[i]) {
                EXPECT_EQ(row->Value, c.Values[i]);
            }
        }
    EXPECT_EQ(Find(Rows("delphi10_win64"), "LibCPP"), nullptr);
}

// Member runs that the edits between the tables reshape.
TEST(DeclTablesDelphi10, MemberRuns) {
    const auto &w64 = Rows("delphi10_win64");
    const auto &osx = Rows("delphi10_osx");
    const auto &ios32 = Rows("delphi10_iosdevice32");
    const auto &ios64 = Rows("delphi10_iosdevice64");
    const std::vector<std::string> entry = {"IID", "VTable", "IOffset", "_Filler", "ImplGetter"};
    const std::vector<std::string> entryWithoutFiller = {"IID", "VTable", "IOffset", "ImplGetter"};
    EXPECT_EQ(Names(Members(w64, "TInterfaceEntry")), entry);
    EXPECT_EQ(Names(Members(osx, "TInterfaceEntry")), entryWithoutFiller);
    EXPECT_EQ(Names(Members(ios32, "TInterfaceEntry")), entryWithoutFiller);
    EXPECT_EQ(Names(Members(ios64, "TInterfaceEntry")), entry);
    EXPECT_EQ(Find(ios64, "_Filler")->TypeName, "UInt32");

    const std::vector<std::string> unwind = {"exception_class", "exception_cleanup", "private_1",
                                             "private_2"};
    auto withReserved = unwind;
    withReserved.push_back("reserved");
    EXPECT_EQ(Names(Members(ios32, "TUnwindException")), withReserved);
    EXPECT_EQ(Names(Members(ios64, "TUnwindException")), unwind);
    EXPECT_EQ(Find(osx, "TUnwindException"), nullptr);

    // iOS moves the reference count into TObject and leaves TInterfacedObject its interface methods.
    for (const auto *rows : {&ios32, &ios64}) {
        const auto members = Members(*rows, "TInterfacedObject");
        ASSERT_EQ(Names(members), (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
        for (const TDeclTableRow *m : members) {
            EXPECT_EQ(m->Visibility, "Protected");
            EXPECT_EQ(m->Directives, (std::vector<std::string>{"Stdcall"}));
        }
        const TDeclTableRow *destroy = Find(*rows, "Destroy");
        EXPECT_EQ(destroy->MethodKind, "ikDestructor");
        EXPECT_EQ(destroy->Visibility, "Protected");
        EXPECT_EQ(ParamText(*Find(*rows, "__MarkDestroying")), "0Obj");
        EXPECT_TRUE(Find(*rows, "__SetDisposed")->ClassMethod);
        EXPECT_EQ(Names(Members(*rows, "TExceptionRecord")).size(), 7u);
    }
    EXPECT_EQ(Members(w64, "TInterfacedObject").size(), 10u);
    EXPECT_EQ(Members(osx, "TInterfacedObject").size(), 10u);
    EXPECT_TRUE(Members(osx, "TExceptionRecord").empty());
    EXPECT_EQ(Members(w64, "TExceptionRecord").size(), 8u);

    EXPECT_EQ(
        Names(Members(osx, "TInitContext")),
        (std::vector<std::string>{"OuterContext", "InitTable", "InitCount", "Module", "DLLSaveEBP",
                                  "DLLSaveEBX", "DLLSaveESI", "DLLSaveEDI", "DLLInitState", "ThreadID"}));
    EXPECT_EQ(Names(Members(ios32, "TInitContext")),
              (std::vector<std::string>{"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module",
                                        "DLLInitState", "ThreadID"}));
    EXPECT_EQ(Names(Members(ios32, "TResStringRec")), (std::vector<std::string>{"Key"}));
    // Only the OSX and iOS tables give the module record fields a directive; iOS keeps three of five.
    int platformFields = 0;
    for (const TDeclTableRow *m : Members(osx, "TLibModule"))
        platformFields += m->HasDirective("Platform") ? 1 : 0;
    EXPECT_EQ(platformFields, 5);
    EXPECT_EQ(Members(ios32, "TLibModule").size(), 10u);
    EXPECT_EQ(Members(Rows("delphi10_osx"), "TRuntimeError").size(), 31u);
    EXPECT_EQ(Members(w64, "TRuntimeError").size(), 29u);
}

// Routine rows whose columns change from one table to the next.
TEST(DeclTablesDelphi10, RoutineColumns) {
    const auto &w64 = Rows("delphi10_win64");
    const auto &osx = Rows("delphi10_osx");
    const auto &ios32 = Rows("delphi10_iosdevice32");
    EXPECT_EQ(ParamText(*Find(w64, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(osx, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(ios32, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(Find(w64, "DllProcEx")->Directives, (std::vector<std::string>{"Absolute"}));

    const TDeclTableRow *beginThread = Find(w64, "BeginThread");
    EXPECT_EQ(beginThread->TypeName, "THandle");
    EXPECT_EQ(ParamText(*beginThread),
              ".SecurityAttributes:Pointer;.StackSize:LongWord;.ThreadFunc:TThreadFunc;"
              ".Parameter:Pointer;.CreationFlags:LongWord;1ThreadId:TThreadID");
    beginThread = Find(osx, "BeginThread");
    EXPECT_EQ(beginThread->TypeName, "Integer");
    EXPECT_EQ(ParamText(*beginThread), ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;"
                                       "1ThreadId:TThreadID");

    const TDeclTableRow *getModuleHandle = Find(osx, "GetThisModuleHandle");
    EXPECT_TRUE(getModuleHandle->Params.empty());
    EXPECT_EQ(getModuleHandle->TypeName, "");

    // FPower10 is a function on Win64 and iOS and a procedure without parameters on OSX.
    EXPECT_EQ(Find(w64, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(osx, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(Find(osx, "FPower10")->Params.empty());
    EXPECT_EQ(ParamText(*Find(ios32, "FPower10")), ".val:Extended;.power:Integer");

    // The Windows resource and error routines are stdcall on Win64 only; UnlockResource never is.
    for (const char *name : {"FindResource", "FreeResource", "GetLastError", "SetLastError"}) {
        EXPECT_EQ(Find(w64, name)->Directives, (std::vector<std::string>{"Stdcall"})) << name;
        EXPECT_TRUE(Find(osx, name)->Directives.empty()) << name;
    }
    EXPECT_TRUE(Find(w64, "UnlockResource")->Directives.empty());
    EXPECT_EQ(ParamText(*Find(osx, "StringRefCount", 3)), "/S:_WideStr");
    EXPECT_EQ(Find(w64, "StringRefCount", 3), nullptr);
    EXPECT_EQ(Find(ios32, "SetFPSCR")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(ios32, "Set8087CW"), nullptr);
}

// The Win32 table is told against the Delphi 10.1 iOS Device 64-bit table: the rows it takes back from the
// Windows side.
TEST(DeclTablesDelphi10, Win32Rows) {
    const auto &rows = Rows("delphi10_win32");
    EXPECT_EQ(rows.front().Name, "ModuleIsLib");
    EXPECT_EQ(rows.back().Name, "UnicodeFromLocaleChars");
    EXPECT_EQ(ParamText(rows.back()).substr(0, 18), ".CodePage:Cardinal");
    EXPECT_EQ(Find(rows, "UnicodeFromLocaleChars", 2), nullptr);
    struct TValueCase {
        const char *Name;
        const char *Value;
    } values[] = {{"RTLVersion", "30.00"}, {"NumSmallBlockTypes", "55"}, {"vtString", "4"},
                  {"vmtParent", "0"},      {"feeINEXACT", "$0020"},      {"ferUPWARD", "$0800"}};
    for (const TValueCase &c : values)
        EXPECT_EQ(Find(rows, c.Name)->Value, c.Value) << c.Name;
    EXPECT_FALSE(Find(rows, "feeDENORMALOPERAND")->HasValue);
    for (const char *absent : {"ExeBaseAddress", "TMachEHData", "GetThisModuleHandle", "vmtObjAddRef",
                               "UTF8Char", "CheckForCyclesProc", "TVarArgList", "DefaultFPSCR",
                               "feeFLUSHTOZERO", "TUnwindException", "MoveArray", "ModuleCacheID", "LibCPP"})
        EXPECT_EQ(Find(rows, absent), nullptr) << absent;

    // HINST stands before PackageInfo and is declared again with the resource handles; VclInit takes LongInt.
    const TDeclTableRow *hinst = Find(rows, "HINST");
    EXPECT_EQ(hinst->Kind, "ktUnknown");
    EXPECT_EQ(rows[static_cast<std::size_t>(hinst->Number)].Name, "PackageInfo");
    EXPECT_EQ(Find(rows, "HINST", 2)->Kind, "ktUInt32");
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");

    EXPECT_EQ(Names(Members(rows, "TInterfacedObject")),
              (std::vector<std::string>{"objDestroyingFlag", "GetRefCount", "FRefCount", "QueryInterface",
                                        "_AddRef", "_Release", "AfterConstruction", "BeforeDestruction",
                                        "__MarkDestroying", "NewInstance"}));
    EXPECT_EQ(Names(Members(rows, "TAggregatedObject")),
              (std::vector<std::string>{"FController", "GetController", "Create"}));
    EXPECT_EQ(Find(rows, "FController")->TypeName, "Pointer");
    const auto varRec = Members(rows, "TVarRec");
    ASSERT_EQ(varRec.size(), 18u);
    EXPECT_EQ(varRec[3]->Name, "VString");
    EXPECT_EQ(varRec[3]->TypeName, "_PShortStr");
    EXPECT_EQ(Names(Members(rows, "TResStringRec")), (std::vector<std::string>{"Module", "Identifier"}));
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 29u);
    EXPECT_EQ(Members(rows, "TInitContext").size(), 12u);
    EXPECT_EQ(Members(rows, "TExceptionRecord").size(), 8u);
    EXPECT_EQ(Find(rows, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(rows, "GetHeapStatus")->Directives, (std::vector<std::string>{"Deprecated", "Platform"}));
    EXPECT_EQ(Find(rows, "SetUTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(rows, "UTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedVariable);
    EXPECT_EQ(Find(rows, "FindResource")->Directives, (std::vector<std::string>{"Stdcall"}));
    EXPECT_TRUE(Find(rows, "UnlockResource")->Directives.empty());
    // A routine whose parameters the description leaves open carries those of the Win64 table.
    EXPECT_EQ(ParamText(*Find(rows, "ParamStr")), ParamText(*Find(Rows("delphi10_win64"), "ParamStr")));
    EXPECT_EQ(Find(rows, "ParamStr")->TypeName, "UnicodeString");
}

// What the rows' type texts find while a Delphi 10 table runs, and the well-known elements it fills.
TEST_F(RebuildTest, Delphi10TypeTextsResolveAtTheirRow) {
    for (int target : {54, 55, 56, 57, 58}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        ASSERT_NE(s.Types.TObject, nullptr);
        EXPECT_EQ(s.Types.TMethod, Type("TMethod"));
        auto *free = As<TAbsSubprog>(s.Routines.Get(TRoutineField::Free));
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->Owner, s.Types.TObject);
        // These tables keep no pointer to the memory routines or to TInterfacedObject; Win32 keeps GetMemory.
        EXPECT_EQ(s.Types.TInterfacedObject, nullptr);
        EXPECT_EQ(s.Routines.Get(TRoutineField::GetMemory) != nullptr, target == 54);
        EXPECT_EQ(s.Routines.Get(TRoutineField::AllocMem), nullptr);

        // HINST: the first row of the name is found, the last one registered.
        TPascalType *hinst = Type("HINST");
        ASSERT_NE(hinst, nullptr);
        auto *registered = As<TPascalType>(Registered("HINST"));
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(registered->PasTypeKind, target == 55 ? ktUInt64 : ktUInt32);
        EXPECT_EQ(hinst->PasTypeKind, target == 56 ? ktUInt32 : ktUnknown);
        EXPECT_EQ(hinst == registered, target == 56);

        // The generic twins: the plain IEnumerator is found first and is the result of GetEnumerator.
        TPascalType *enumerable = Type("IEnumerable");
        ASSERT_NE(enumerable, nullptr);
        auto *getEnumerator = As<TPascalStrucFunction>(Member(enumerable, "GetEnumerator"));
        ASSERT_NE(getEnumerator, nullptr);
        EXPECT_EQ(getEnumerator->GetResultType(), Type("IEnumerator"));
        EXPECT_EQ(Type("IEnumerator")->NumGenericParams, 0);
    }

    Rebuild(58);
    // VclInit names HINST one row before it is declared: it takes the type added last, PackageInfo.
    auto *vclInit = As<TAbsSubprog>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("PackageInfo"));
    TPascalType *entry = Type("TInterfaceEntry");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(As<TPascalField>(Member(entry, "_Filler"))->PasType, Type("UInt32"));
    EXPECT_EQ(As<TPascalField>(Member(entry, "_Filler"))->PasTypeKind, ktUInt32);

    for (int target : {54, 56}) {
        Rebuild(target);
        EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt")) << target;
    }
    // The Win32 field VString names _PShortStr, which the field builder maps to the PShortString row.
    TPascalType *varRec = Type("TVarRec");
    ASSERT_NE(varRec, nullptr);
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VString"))->PasType, Type("PShortString"));

    Rebuild(56);
    auto *getThisModuleHandle = As<TPascalFunction>(Registered("GetThisModuleHandle"));
    ASSERT_NE(getThisModuleHandle, nullptr);
    EXPECT_EQ(getThisModuleHandle->GetResultType(), nullptr);
}

// The iOS Simulator and Android tables are told against the Delphi XE8 Win32 table, Android against the
// simulator: rows and members that tell the three apart.
TEST(DeclTablesDelphi10, SimulatorAndAndroidRows) {
    const auto &sim = Rows("delphi10_iossimulator");
    const auto &android = Rows("delphi10_android");
    EXPECT_EQ(sim[0].Name, "ExeBaseAddress");
    EXPECT_EQ(sim[1].Name, "ModuleIsLib");
    EXPECT_EQ(android[1].Name, "TlsStart");
    EXPECT_EQ(Find(android, "TlsIndex")->TypeName, "Integer");
    EXPECT_EQ(Find(sim, "TlsIndex")->TypeName, "LongWord");
    EXPECT_EQ(sim.back().Name, "LibCPP");
    EXPECT_EQ(sim.back().Value, "stdc++");
    EXPECT_EQ(android.back().Value, "gnustl_static");

    struct TValueCase {
        const char *Name;
        const char *Sim, *Android; // nullptr: no value text
    } values[] = {
        {"RTLVersion", "30.00", "30.00"},     {"vmtSelfPtr", "0", nullptr},
        {"vmtArcOffset", nullptr, nullptr},   {"vtString", nullptr, nullptr},
        {"NumSmallBlockTypes", "55", "46"},   {"feeALLEXCEPT", "$003F", "$009F"},
        {"femALLEXCEPT", "$003F", "$9F00"},   {"ferTONEAREST", "$0000", "$00000000"},
        {"PTHREAD_ATTR_SIZE", "36", nullptr}, {"CP_UTF8", "65001", "65001"},
    };
    for (const TValueCase &c : values) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Find(sim, c.Name)->HasValue, c.Sim != nullptr);
        if (c.Sim) {
            EXPECT_EQ(Find(sim, c.Name)->Value, c.Sim);
        }
        if (!std::string_view(c.Name).starts_with("PTHREAD")) {
            EXPECT_EQ(Find(android, c.Name)->HasValue, c.Android != nullptr);
            if (c.Android) {
                EXPECT_EQ(Find(android, c.Name)->Value, c.Android);
            }
        }
    }
    EXPECT_EQ(Find(android, "PTHREAD_ATTR_SIZE"), nullptr);

    // Rows one of the two has and the other lacks.
    for (const char *name : {"TextStartAdj", "TUnwinder", "GetUnwinder", "Test8086", "CPUi386", "Set8087CW",
                             "TRaisedException", "feeDENORMALOPERAND", "CodeSegEnd"}) {
        EXPECT_NE(Find(sim, name), nullptr) << name;
        EXPECT_EQ(Find(android, name), nullptr) << name;
    }
    for (const char *name :
         {"TSize_T", "DefaultFPSCR", "UTF8CompareCollator", "SetFPSCR", "GetFPSCR", "TVarArgList",
          "TUnwindException", "feeFLUSHTOZERO", "JavaMachine", "CPP_ABI_1"}) {
        EXPECT_EQ(Find(sim, name), nullptr) << name;
        EXPECT_NE(Find(android, name), nullptr) << name;
    }
    EXPECT_EQ(Find(android, "CPP_ABI_1")->Visibility, "Protected");

    // Member runs that the edits reshape.
    EXPECT_TRUE(Members(sim, "TExceptionRecord").empty());
    EXPECT_EQ(Members(android, "TExceptionRecord").size(), 7u);
    EXPECT_EQ(Members(sim, "TRaisedException").size(), 8u);
    EXPECT_EQ(Members(android, "TUnwindException").size(), 12u);
    EXPECT_EQ(Names(Members(sim, "pthread_attr_t")), (std::vector<std::string>{"__sig"}));
    EXPECT_EQ(Names(Members(android, "pthread_attr_t")),
              (std::vector<std::string>{"flags", "stack_base", "stack_size", "guard_size", "sched_policy",
                                        "sched_priority"}));
    EXPECT_EQ(Members(sim, "TLibModule").size(), 12u);
    EXPECT_EQ(Members(android, "TLibModule").size(), 10u);
    EXPECT_EQ(Names(Members(android, "TResStringRec")), (std::vector<std::string>{"Key"}));
    EXPECT_EQ(
        Names(Members(sim, "TInitContext")),
        (std::vector<std::string>{"OuterContext", "InitTable", "InitCount", "Module", "DLLSaveEBP",
                                  "DLLSaveEBX", "DLLSaveESI", "DLLSaveEDI", "DLLInitState", "ThreadID"}));
    EXPECT_EQ(Members(android, "TInitContext").size(), 7u);
    EXPECT_EQ(Names(Members(sim, "AlignAttribute")), (std::vector<std::string>{"FAlign", "Create"}));
    EXPECT_EQ(Members(sim, "TVarRec").size(), 14u);
    EXPECT_EQ(Members(sim, "TRuntimeError").size(), 31u);

    // Routines whose kind or columns differ.
    EXPECT_EQ(Find(sim, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(ParamText(*Find(android, "FPower10")), ".val:Extended;.power:Integer");
    EXPECT_EQ(Find(sim, "UTF8CompareLocale")->TypeName, "Pointer");
    EXPECT_EQ(Find(android, "UTF8CompareLocale")->TypeName, "MarshaledAString");
    EXPECT_EQ(ParamText(*Find(sim, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(android, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    for (const auto *rows : {&sim, &android}) {
        EXPECT_EQ(ParamText(*Find(*rows, "StringRefCount", 3)), "/S:_WideStr");
        EXPECT_TRUE(Find(*rows, "GetLastError")->Directives.empty());
        EXPECT_EQ(ParamText(*Find(*rows, "BeginThread")),
                  ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID");
    }
    // HINST: none in the simulator's first section, a placeholder after VclInit on Android.
    EXPECT_EQ(Find(sim, "HINST")->Kind, "ktUInt32");
    EXPECT_EQ(Find(sim, "HINST", 2), nullptr);
    EXPECT_EQ(Find(android, "HINST")->Kind, "ktUnknown");
    EXPECT_EQ(android[static_cast<std::size_t>(Find(android, "HINST")->Number - 2)].Name, "VclInit");
}

// The simulator and Android tables hand over TMethod, TInterfacedObject and the memory routines.
TEST_F(RebuildTest, Delphi10SimulatorAndAndroidPointersAndTypeTexts) {
    for (int target : {59, 60}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        EXPECT_EQ(Predefined().Types.TMethod, Type("TMethod"));
        ExpectHandedOverMemoryRoutines();

        // HINST texts of the module record find the first type of that name: the simulator's only one
        // (ktUInt32), Android's placeholder after VclInit.
        TPascalType *libModule = Type("TLibModule");
        ASSERT_NE(libModule, nullptr);
        auto *instance = As<TPascalField>(Member(libModule, "Instance"));
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->PasType, Type("HINST"));
        EXPECT_EQ(instance->PasTypeKind, target == 59 ? ktUInt32 : ktUnknown);
        // OuterContext names PInitContext, which the first section declares without a kind.
        auto *outer = As<TPascalField>(Member(Type("TInitContext"), "OuterContext"));
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->PasTypeKind, ktUnknown);
    }
}

} // namespace
} // namespace tav

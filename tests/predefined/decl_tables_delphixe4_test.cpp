// The Delphi XE4 System declaration tables: the rows that set the five targets apart, and what their type
// texts resolve to when the rows run.
#include "model/element_tests.h"
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

// Win32 (close to the Delphi XE5 iOS Device table), then Win64, OSX, iOS Simulator and iOS Device, each close
// to the one before.
const char *const kTables[] = {"delphixe4_win32", "delphixe4_win64", "delphixe4_osx", "delphixe4_iossimulator",
                               "delphixe4_iosdevice32"};

TEST(DeclTablesDelphiXE4, KindsAndValuesByTarget) {
    // clang-format off
    const TPerTable kinds[] = {
        //  name            nth  Win32          Win64          OSX            iOS Sim      iOS Device
        {"IntPtr",           1, {"ktInt32",     "ktInt64",     "ktInt32",     "ktInt32",   "ktInt32"}},
        {"UIntPtr",          1, {"ktUInt32",    "ktUInt64",    "ktUInt32",    "ktUInt32",  "ktUInt32"}},
        {"THandle",          1, {"ktUInt32",    "ktUInt64",    "ktUInt32",    "ktUInt32",  "ktUInt32"}},
        {"MarshaledAString", 1, {"ktPAnsiChar", "ktPAnsiChar", "ktPAnsiChar", "ktUnknown", "ktUnknown"}},
        {"HINST",            1, {"ktUnknown",   "ktUnknown",   "ktUInt32",    "ktUInt32",  "ktUnknown"}},
        {"HINST",            2, {"ktUInt32",    "ktUInt64",    nullptr,       nullptr,     "ktUInt32"}},
        {"PShortString",     1, {"ktPointer",   "ktPointer",   "ktPointer",   nullptr,     nullptr}},
        {"TVarArgList",      1, {nullptr,       "ktPointer",   nullptr,       nullptr,     "ktPointer"}},
    };
    const TPerTable values[] = {
        {"RTLVersion",         1, {"25.00", "25.00", "25.00", "25.00", "25.00"}},
        {"vmtSelfPtr",         1, {"0",     "0",     "0",     "0",     "0"}},
        {"vmtArcOffset",       1, {"0",     "0",     "0",     "",      ""}},
        {"NumSmallBlockTypes", 1, {"55",    "46",    "55",    "55",    "46"}},
        {"feeINEXACT",         1, {"$0020", "$0020", "$0020", "$0020", "$0010"}},
        {"femALLEXCEPT",       1, {"$003F", "$1F80", "$003F", "$003F", "$9F00"}},
        {"ferTONEAREST",       1, {"$0000", "$0000", "$0000", "$0000", "$00000000"}},
        {"ferALLROUND",        1, {"$0C00", "$6000", "$0C00", "$0C00", "$00C00000"}},
        {"feeFLUSHTOZERO",     1, {nullptr, nullptr, nullptr, nullptr, ""}},
        {"CP_UTF8",            1, {nullptr, nullptr, "65001", "65001", "65001"}},
    };
    // clang-format on
    ExpectKindsAndValues(kTables, kinds, values);
}

TEST(DeclTablesDelphiXE4, RowsThatSetTheTargetsApart) {
    const auto &w64 = Rows("delphixe4_win64");
    const auto &osx = Rows("delphixe4_osx");
    const auto &sim = Rows("delphixe4_iossimulator");
    const auto &dev = Rows("delphixe4_iosdevice32");

    // The first rows: Win64 opens with the module variables, the others with ExeBaseAddress; only the device
    // has TlsStart, only OSX and the simulator the text-segment declarations.
    EXPECT_EQ(w64[0].Name, "ModuleIsLib");
    EXPECT_EQ(osx[0].Name, "ExeBaseAddress");
    EXPECT_EQ(osx[0].Operation, TDeclOperation::AddPredefinedConstant);
    EXPECT_FALSE(osx[0].HasValue);
    EXPECT_EQ(dev[1].Name, "TlsStart");
    EXPECT_EQ(dev[1].TypeName, "NativeInt");
    EXPECT_EQ(Find(sim, "TlsStart"), nullptr);
    EXPECT_EQ(Find(dev, "GetTextStart"), nullptr);
    EXPECT_EQ(Find(sim, "GetTextStart")->Directives, std::vector<std::string>{"Platform"});
    const TDeclTableRow *dllProcEx = Find(w64, "DllProcEx");
    EXPECT_EQ(dllProcEx->Directives, std::vector<std::string>{"Absolute"});
    EXPECT_TRUE(dllProcEx->TypeName.empty());

    // VclInit's hInst: HINST on Win64 and on the device (named a row before the device adds it), LongInt on
    // Win32, OSX and the simulator.
    const char *hinst[] = {"LongInt", "HINST", "LongInt", "LongInt", "HINST"};
    for (int t = 0; t < 5; ++t) {
        const TDeclTableRow *vclInit = Find(Rows(kTables[t]), "VclInit");
        ASSERT_EQ(vclInit->Params.size(), 4u);
        EXPECT_EQ(vclInit->Params[2].TypeName, hinst[t]) << kTables[t];
        EXPECT_EQ(vclInit->Directives, std::vector<std::string>{"Cdecl"});
    }
    EXPECT_EQ(Find(dev, "VclInit")->Number + 1, Find(dev, "HINST")->Number);

    // The delay-load block is Windows only.
    for (const char *name : {"dliNotification", "DelayLoadInfo", "SetDliNotifyHook2", "FSSegBase", "_Filler"}) {
        EXPECT_NE(Find(w64, name), nullptr) << name;
        EXPECT_EQ(Find(osx, name), nullptr) << name;
    }
    EXPECT_EQ(Names(Members(w64, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));
    EXPECT_EQ(Members(osx, "TInterfaceEntry").size(), 4u);

    // The iOS tables count references in TObject: FRefCount is a protected field there, and
    // TInterfacedObject keeps only its interface methods.
    const TDeclTableRow *refCount = Find(sim, "FRefCount");
    ASSERT_NE(refCount, nullptr);
    EXPECT_EQ(refCount->Operation, TDeclOperation::AddRecordField);
    EXPECT_EQ(OwnerName(sim, *refCount), "TObject");
    EXPECT_EQ(refCount->Visibility, "Protected");
    EXPECT_EQ(OwnerName(w64, *Find(w64, "FRefCount")), "TInterfacedObject");
    EXPECT_EQ(Members(w64, "TInterfacedObject").size(), 7u);
    EXPECT_EQ(Names(Members(sim, "TInterfacedObject")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    EXPECT_EQ(Find(osx, "Destroy")->Visibility, "Public");
    EXPECT_EQ(Find(sim, "Destroy")->Visibility, "Protected");
    const TDeclTableRow *markDestroying = Find(dev, "__MarkDestroying");
    EXPECT_TRUE(markDestroying->ClassMethod);
    EXPECT_EQ(ParamText(*markDestroying), "0Obj");
    EXPECT_EQ(Find(sim, "VObject")->TypeName, "Pointer");
    EXPECT_EQ(Find(osx, "VObject")->TypeName, "TObject");

    // TMonitor: members without visibility between private ones.
    const auto monitor = Members(w64, "TMonitor");
    ASSERT_EQ(monitor.size(), 36u);
    EXPECT_EQ(Find(w64, "TryEnter")->Visibility, "");
    EXPECT_EQ(OwnerName(w64, *Find(w64, "Enter", 2)), "TMonitor");
    EXPECT_EQ(Find(w64, "Enter", 2)->Visibility, "Private");

    // Routines whose form changes from target to target.
    const TDeclTableRow *fpower[] = {Find(w64, "FPower10"), Find(osx, "FPower10"), Find(sim, "FPower10"),
                                     Find(dev, "FPower10")};
    EXPECT_EQ(fpower[0]->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(fpower[1]->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(fpower[2]->Params.empty());
    EXPECT_EQ(ParamText(*fpower[3]), ".val:Extended;.power:Integer");
    for (const TDeclTableRow *row : fpower)
        EXPECT_EQ(row->Directives, std::vector<std::string>{"Deprecated"});
    EXPECT_EQ(Find(w64, "UTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedVariable);
    EXPECT_EQ(Find(osx, "UTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*Find(osx, "BeginThread")),
              ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID");
    for (const char *name : {"FindResource", "FreeResource", "GetLastError"}) {
        EXPECT_EQ(Find(w64, name)->Directives, std::vector<std::string>{"Stdcall"}) << name;
        EXPECT_TRUE(Find(osx, name)->Directives.empty()) << name;
    }
    EXPECT_TRUE(Find(w64, "UnlockResource")->Directives.empty());
    EXPECT_TRUE(Find(osx, "Reset8087CW")->Directives.empty());
    EXPECT_EQ(Find(sim, "Reset8087CW")->Directives, std::vector<std::string>{"Platform"});
    EXPECT_EQ(Find(dev, "Reset8087CW"), nullptr);
    EXPECT_EQ(Find(dev, "GetFPSCR")->Directives, std::vector<std::string>{"Platform"});
    // The math overloads: one const Double, result Double, overload.
    for (const char *name : {"Int", "Sqrt", "LnXPlus1"}) {
        const TDeclTableRow *row = Find(w64, name);
        EXPECT_EQ(ParamText(*row), "/X:Double") << name;
        EXPECT_EQ(row->TypeName, "Double") << name;
        EXPECT_EQ(row->Directives, std::vector<std::string>{"Overload"}) << name;
    }

    // Member lists the differences change.
    EXPECT_EQ(Members(w64, "TInitContext").size(), 8u);
    EXPECT_EQ(Names(Members(dev, "TInitContext")),
              (std::vector<std::string>{"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module",
                                        "DLLSaveEBP", "DLLSaveEBX", "DLLSaveESI", "DLLSaveEDI", "DLLInitState",
                                        "ThreadID"}));
    EXPECT_EQ(Members(w64, "TLibModule").size(), 7u);
    EXPECT_EQ(Members(osx, "TLibModule").size(), 12u);
    EXPECT_EQ(Members(dev, "TLibModule").back()->Name, "GOT");
    EXPECT_EQ(Members(dev, "TLibModule").size(), 10u);
    EXPECT_EQ(Names(Members(dev, "TResStringRec")), std::vector<std::string>{"Key"});
    EXPECT_EQ(Members(w64, "TExceptionRecord").size(), 8u);
    EXPECT_TRUE(Members(sim, "TExceptionRecord").empty());
    EXPECT_EQ(Members(dev, "TExceptionRecord").size(), 7u);
    EXPECT_EQ(Members(dev, "TUnwindReasonCode").size(), 9u);
    EXPECT_EQ(Members(osx, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Members(w64, "TRuntimeError").size(), 29u);

    // The halves meet at PMemoryManager (at TChunkStatus in Win32); the tables end on the code pages or the locale routines.
    EXPECT_EQ(Find(Rows("delphixe4_win32"), "TChunkStatus")->Number, 710);
    EXPECT_EQ(Rows("delphixe4_win32")[709].Region, 2);
    for (const char *table : {"delphixe4_win64", "delphixe4_osx", "delphixe4_iossimulator", "delphixe4_iosdevice32"}) {
        const auto &rows = Rows(table);
        const TDeclTableRow *memoryManager = Find(rows, "PMemoryManager");
        EXPECT_EQ(memoryManager->Region, 2) << table;
        EXPECT_EQ(rows[memoryManager->Number - 2].Region, 1) << table;
    }
    EXPECT_EQ(w64.back().Name, "UnicodeFromLocaleChars");
    EXPECT_EQ(sim.back().Name, "CP_UTF8");
}

// Win32 against the Delphi XE5 iOS Device table: the desktop declarations come back, the
// reference counting leaves TObject, and the mobile unwinder and floating-point status rows go.
TEST(DeclTablesDelphiXE4, Win32RowsThatDifferFromTheXE5Device) {
    const auto &w32 = Rows("delphixe4_win32");
    EXPECT_EQ(w32[0].Name, "ModuleIsLib");
    // HINST moves ahead of PackageInfo; PInitContext comes only as the pointer type of the second half.
    EXPECT_EQ(w32[12].Name, "HINST");
    EXPECT_EQ(w32[13].Name, "PackageInfo");
    EXPECT_EQ(Find(w32, "PInitContext")->Kind, "ktPointer");
    EXPECT_EQ(Find(w32, "PInitContext")->Region, 2);
    for (const char *name : {"ExeBaseAddress", "TlsStart", "TypeImportsTable", "GetThisModuleHandle", "vmtObjAddRef",
                             "objDisposedFlag", "CheckForCyclesProc", "FDefaultSpinCount", "SetDefaultSpinCount",
                             "TUnwindReasonCode", "DefaultFPSCR", "GetFPSCR", "reQuit", "ModuleCacheID", "GetACP"})
        EXPECT_EQ(Find(w32, name), nullptr) << name;
    // The delay-load block of Win64, whole.
    const TDeclTableRow *unload = Find(w32, "UnloadDelayLoadedDLL2");
    EXPECT_EQ(unload->Number, 70);
    EXPECT_EQ(unload->Directives, std::vector<std::string>{"Stdcall"});
    EXPECT_EQ(Names(Members(w32, "DelayLoadInfo")), Names(Members(Rows("delphixe4_win64"), "DelayLoadInfo")));
    // TObject: 36 methods and no field, Destroy public; TInterfacedObject counts the references.
    const auto tobject = Members(w32, "TObject");
    EXPECT_EQ(tobject.size(), 36u);
    for (const TDeclTableRow *r : tobject)
        EXPECT_EQ(r->Operation, TDeclOperation::AddPredefinedMethod) << r->Name;
    EXPECT_EQ(Find(w32, "Destroy")->Visibility, "Public");
    const auto intfObject = Members(w32, "TInterfacedObject");
    ASSERT_EQ(intfObject.size(), 7u);
    EXPECT_EQ(intfObject[0]->Name, "FRefCount");
    EXPECT_EQ(intfObject[0]->Visibility, "Protected");
    EXPECT_EQ(intfObject[6]->Name, "NewInstance");
    EXPECT_TRUE(intfObject[6]->ClassMethod);
    EXPECT_EQ(intfObject[6]->Directives, std::vector<std::string>{"Override"});
    EXPECT_EQ(Find(w32, "VObject")->TypeName, "TObject");
    // The second half.
    const TDeclTableRow *utf8Locale = Find(w32, "UTF8CompareLocale");
    EXPECT_EQ(utf8Locale->Operation, TDeclOperation::AddPredefinedVariable);
    EXPECT_EQ(utf8Locale->TypeName, "Cardinal");
    EXPECT_EQ(Find(w32, "SetUTF8CompareLocale"), nullptr);
    EXPECT_EQ(Find(w32, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(ParamText(*Find(w32, "BeginThread")), ".SecurityAttributes:Pointer;.StackSize:LongWord;"
                                                    ".ThreadFunc:TThreadFunc;.Parameter:Pointer;"
                                                    ".CreationFlags:LongWord;1ThreadId:TThreadID");
    EXPECT_EQ(Find(w32, "BeginThread")->TypeName, "THandle");
    for (const char *name : {"FindResource", "FreeResource", "GetLastError", "SetLastError"})
        EXPECT_EQ(Find(w32, name)->Directives, std::vector<std::string>{"Stdcall"}) << name;
    EXPECT_TRUE(Find(w32, "UnlockResource")->Directives.empty());
    EXPECT_EQ(Find(w32, "GetHeapStatus")->Directives, (std::vector<std::string>{"Deprecated", "Platform"}));
    EXPECT_FALSE(Find(w32, "feeDENORMALOPERAND")->HasValue);
    EXPECT_EQ(Members(w32, "TRuntimeError").size(), 29u);
    EXPECT_EQ(Members(w32, "TRuntimeError").back()->Name, "reObjectDisposed");
    EXPECT_EQ(Names(Members(w32, "TResStringRec")), (std::vector<std::string>{"Module", "Identifier"}));
    EXPECT_EQ(Members(w32, "TInitContext").back()->Name, "ThreadID");
    EXPECT_EQ(Find(w32, "ExceptionInformation")->TypeName, "array");
    EXPECT_EQ(Find(w32, "StringRefCount", 3), nullptr);
    EXPECT_EQ(Find(w32, "Pos", 4)->Params.size(), 3u);
    // The last two rows keep overload though they are the only rows of their names.
    EXPECT_EQ(w32.back().Name, "UnicodeFromLocaleChars");
    EXPECT_EQ(w32.back().Directives, std::vector<std::string>{"Overload"});
    EXPECT_EQ(Find(w32, "LocaleCharsFromUnicode", 2), nullptr);
}

// What the rows make when they run: the kept elements and the type texts that resolve by the fallback.
TEST_F(RebuildTest, DelphiXE4RowsResolveAtTheirRow) {
    for (int target : {24, 25, 26, 27, 28}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        ASSERT_NE(s.Types.TObject, nullptr);
        EXPECT_EQ(s.Types.TMethod, nullptr);
        auto *free = As<TAbsBaseElement>(s.Routines.Get(TRoutineField::Free));
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->Owner, s.Types.TObject);
        // The function AllocMem, not the TMemoryManagerEx field or the TMarshal method of that name.
        auto *allocMem = As<TPascalFunction>(s.Routines.Get(TRoutineField::AllocMem));
        ASSERT_NE(allocMem, nullptr);
        EXPECT_EQ(allocMem->Owner, nullptr);
        auto *move = As<TPascalProcedure>(s.Routines.Get(TRoutineField::Move));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->GetParamCount(), 3);
        EXPECT_NE(As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory)), nullptr);
        // FRefCount is a protected member of TObject on iOS only.
        TAbsBaseElement *refCount = Member(s.Types.TObject, "FRefCount");
        EXPECT_EQ(refCount != nullptr, target == 27 || target == 28);
        if (refCount) {
            EXPECT_TRUE(IsField(refCount));
            EXPECT_TRUE(IsProtected(refCount));
        }
        // PInitContext and PackageInfo: the early placeholders win over the later pointer types.
        EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "InitTable"))->PasTypeKind, ktUnknown);
    }

    Rebuild(24);
    // VclInit names LongInt; the builder maps the internal name _PAnsiChr of a parameter as that of a field.
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
    EXPECT_EQ(As<TAbsSubprog>(Registered("UnloadDelayLoadedDLL2"))->GetParam(0)->PasType, Type("PAnsiChar"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VChar"))->PasType, Type("AnsiChar"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VObject"))->PasType, Predefined().Types.TObject);
    // No PInitContext before the pointer type: OuterContext gets it.
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktPointer);

    Rebuild(25);
    auto *dllProcEx = As<TPascalVariable>(Registered("DllProcEx"));
    ASSERT_NE(dllProcEx, nullptr);
    EXPECT_TRUE(IsAbsolute(dllProcEx));
    EXPECT_EQ(dllProcEx->PasType, nullptr);
    // The field maps _AnsiChr to AnsiChar; a parameter keeps the internal name and falls back.
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VChar"))->PasType, Type("AnsiChar"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VString"))->PasType, Type("PShortString"));
    // VclInit names HINST after the placeholder of that name: the parameter gets it.
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("HINST"));
    EXPECT_EQ(Type("HINST")->PasTypeKind, ktUnknown);

    Rebuild(26);
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
    // HINST comes once, in the second half: TLibModule's Instance gets it.
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUInt32);

    Rebuild(27);
    // VclInit names HINST one row before the device adds it: the parameter takes the type added last.
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_NE(As<TPascalVariable>(Registered("TlsStart")), nullptr);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUnknown);
}

} // namespace
} // namespace tav

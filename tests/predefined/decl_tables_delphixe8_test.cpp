// The Delphi XE8 System declaration tables: the rows that set the targets apart, and what their type texts
// resolve to and hand to the well-known pointers when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

struct TXE8Table {
    const char *Table;
    int Code;
    // variable, constant, type, root type, field, procedure, function, method
    std::array<int, 8> Counts;
    bool StoresMemoryRoutines; // AllocMem and Move besides Free and GetMemory
};

// clang-format off
const TXE8Table kTables[] = {
    //  table                   code   var const type root field proc func meth
    {"delphixe8_win32",         47,  {78, 232, 243, 2, 272, 81, 131, 217}, true},
    {"delphixe8_win64",         48,  {79, 234, 247, 2, 271, 80, 130, 220}, true},
    {"delphixe8_osx",           49,  {73, 234, 234, 2, 257, 81, 135, 217}, false},
    {"delphixe8_iosdevice32",   50,  {68, 247, 230, 2, 246, 71, 129, 219}, false},
    {"delphixe8_iosdevice64",   51,  {68, 247, 230, 2, 246, 71, 129, 219}, false},
    {"delphixe8_iossimulator",  52,  {73, 237, 227, 2, 253, 81, 135, 216}, false},
    {"delphixe8_android",       53,  {72, 244, 230, 2, 256, 71, 130, 219}, true},
};
// clang-format on

TEST(DeclTablesDelphiXE8, CountsPerOperation) {
    for (const TXE8Table &t : kTables) {
        SCOPED_TRACE(t.Table);
        const auto &rows = Rows(t.Table);
        EXPECT_EQ(OperationCounts(rows), t.Counts);
        EXPECT_EQ(DefaultParams(rows), 25);
        EXPECT_EQ(Find(rows, "RTLVersion")->Value, "29.00");
        // None of the XE8 tables hands TMethod or TInterfacedObject to a pointer.
        for (const char *name : {"TMethod", "TInterfacedObject"}) {
            const TDeclTableRow *row = Find(rows, name);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_FALSE(row->FillsPointer()) << name;
        }
    }
}

// What XE8 Win32 lacks or has otherwise than the Delphi 10.1 Win32 table it shares most rows with.
TEST(DeclTablesDelphiXE8, Win32TellingRows) {
    const auto &w32 = Rows("delphixe8_win32");
    for (const char *absent : {"dbkFCallWrapperAddr", "UTF8Char", "PUTF8Char", "AlignAttribute", "MoveArray",
                               "CopyRecord", "MoveRecord", "FinalizeRecord", "CP_ACP", "CP_UTF8"})
        EXPECT_EQ(Find(w32, absent), nullptr) << absent;

    // TAggregatedObject keeps its controller as a plain pointer behind a getter.
    const auto aggregated = Members(w32, "TAggregatedObject");
    ASSERT_EQ(Names(aggregated), (std::vector<std::string>{"FController", "GetController", "Create"}));
    EXPECT_EQ(aggregated[0]->TypeName, "Pointer");
    EXPECT_EQ(aggregated[0]->Visibility, "Private");
    EXPECT_EQ(aggregated[1]->MethodKind, "ikClassFunction");
    EXPECT_EQ(aggregated[1]->TypeName, "IInterface");
    EXPECT_EQ(aggregated[1]->Visibility, "Private");

    // The pointer types follow the string type they point to.
    EXPECT_EQ(Find(w32, "PUTF8String")->Number, Find(w32, "UTF8String")->Number + 1);
    EXPECT_EQ(Find(w32, "PRawByteString")->Number, Find(w32, "RawByteString")->Number + 1);
    EXPECT_EQ(Members(w32, "TInterfaceEntry").size(), 4u);
    EXPECT_EQ(Find(w32, "HINST", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(w32, "HINST", 2)->Kind, "ktUInt32");
    EXPECT_EQ(Find(w32, "NumSmallBlockTypes")->Value, "55");
    EXPECT_EQ(Find(w32, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Members(w32, "TInitContext").size(), 12u);
}

TEST(DeclTablesDelphiXE8, Win64Differences) {
    const auto &w64 = Rows("delphixe8_win64");
    // The start-up head: the segment constants and the early PInitContext before PackageInfo and HINST.
    std::vector<std::string> head;
    for (int i = 11; i < 20; ++i)
        head.push_back(w64[i].Name);
    EXPECT_EQ(head, (std::vector<std::string>{"dbkFCallWrapperAddr", "PtrToNil", "FSSegBase", "GSSegBase",
                                              "PInitContext", "PackageInfo", "HINST", "VclInit", "VclExit"}));
    EXPECT_EQ(ParamText(*Find(w64, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(Find(w64, "IntPtr")->Kind, "ktInt64");
    EXPECT_FALSE(Find(w64, "vmtSelfPtr")->HasValue);
    EXPECT_EQ(Find(w64, "vmtArcOffset")->Value, "0");
    EXPECT_EQ(Names(Members(w64, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "ImplGetter", "_Filler"}));
    EXPECT_EQ(Find(w64, "THandle")->Kind, "ktUInt64");
    EXPECT_EQ(Find(w64, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(w64, "TVarArgList")->Number, Find(w64, "PMemoryManager")->Number - 1);
    EXPECT_EQ(Find(w64, "RaiseList"), nullptr);
    EXPECT_EQ(Find(w64, "RaiseExceptionProc")->TypeName, "TRaiseExceptionProc");
    EXPECT_EQ(Find(w64, "HINST", 2)->Kind, "ktUInt64");
    EXPECT_EQ(Find(w64, "femALLEXCEPT")->Value, "$1F80");
    EXPECT_EQ(Find(w64, "ferTONEAREST")->Value, "$0000");
    const auto initContext = Members(w64, "TInitContext");
    ASSERT_EQ(initContext.size(), 9u);
    EXPECT_EQ(initContext.back()->Name, "ExitDllJmpBuf");
    EXPECT_EQ(Names(Members(w64, "TExceptionPointers")), (std::vector<std::string>{"ContextRecord"}));
    const TDeclTableRow *power10 = Find(w64, "FPower10");
    EXPECT_EQ(power10->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*power10), ".val:Extended;.power:Integer");
    EXPECT_EQ(power10->Directives, (std::vector<std::string>{"Deprecated"}));
}

// The OSX rows and the iOS tables made from them.
TEST(DeclTablesDelphiXE8, MobileAndOsxTellingRows) {
    const auto &osx = Rows("delphixe8_osx");
    const auto &ios32 = Rows("delphixe8_iosdevice32");
    const auto &ios64 = Rows("delphixe8_iosdevice64");
    const auto &sim = Rows("delphixe8_iossimulator");

    EXPECT_EQ(osx[0].Name, "ExeBaseAddress");
    EXPECT_EQ(osx[0].Operation, TDeclOperation::AddPredefinedConstant);
    EXPECT_EQ(ios32[1].Name, "TlsStart");
    EXPECT_EQ(Find(osx, "GetTextStart")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(ios32, "GetTextStart"), nullptr);
    EXPECT_EQ(Find(sim, "GetTextStart")->Directives, (std::vector<std::string>{"Platform"}));

    // The device tables add an early HINST right after VclInit, which names it before its row.
    for (const auto *rows : {&ios32, &ios64}) {
        const TDeclTableRow *vclInit = Find(*rows, "VclInit");
        EXPECT_EQ(ParamText(*vclInit), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
        EXPECT_EQ((*rows)[vclInit->Number].Name, "HINST");
        EXPECT_EQ((*rows)[vclInit->Number].Kind, "ktUnknown");
    }
    EXPECT_EQ(ParamText(*Find(osx, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");

    struct TValueCase {
        const char *Name;
        const char *Osx, *Ios32, *Sim; // nullptr: the row has no value text
    };
    // clang-format off
    const TValueCase values[] = {
        {"vtChar",             "2",      nullptr,     nullptr},
        {"vmtArcOffset",       "0",      nullptr,     nullptr},
        {"vmtSelfPtr",         "0",      nullptr,     "0"},
        {"NumSmallBlockTypes", "55",     "46",        "55"},
        {"feeALLEXCEPT",       "$003F",  "$009F",     "$003F"},
        {"ferTOWARDZERO",      "$0C00",  "$00C00000", "$0C00"},
        {"LibCPP",             "stdc++", "c++",       "stdc++"},
    };
    // clang-format on
    for (const TValueCase &c : values) {
        SCOPED_TRACE(c.Name);
        const char *expected[] = {c.Osx, c.Ios32, c.Sim};
        const std::vector<TDeclTableRow> *tables[] = {&osx, &ios32, &sim};
        for (int i = 0; i < 3; ++i) {
            const TDeclTableRow *row = Find(*tables[i], c.Name);
            ASSERT_NE(row, nullptr) << i;
            EXPECT_EQ(row->HasValue, expected[i] != nullptr) << i;
            if (expected[i]) {
                EXPECT_EQ(row->Value, expected[i]) << i;
            }
        }
    }

    // TObject keeps the reference count on iOS; the simulator lacks the three CPP_ABI methods.
    EXPECT_EQ(Members(osx, "TObject").size(), 36u);
    EXPECT_EQ(Members(ios32, "TObject").size(), 46u);
    const auto simObject = Members(sim, "TObject");
    ASSERT_EQ(simObject.size(), 43u);
    std::map<std::string, const TDeclTableRow *> simByName;
    for (const TDeclTableRow *r : simObject)
        simByName.emplace(r->Name, r);
    EXPECT_EQ(simByName.count("CPP_ABI_1"), 0u);
    EXPECT_EQ(simByName.at("Destroy")->Visibility, "Protected");
    EXPECT_EQ(simByName.at("objDisposedFlag")->Operation, TDeclOperation::AddPredefinedConstant);
    EXPECT_EQ(simByName.at("FRefCount")->Visibility, "Protected");
    EXPECT_EQ(ParamText(*simByName.at("__SetDisposed")), "0Obj");
    EXPECT_TRUE(simByName.at("__SetDisposed")->ClassMethod);
    EXPECT_EQ(simByName.at("__ObjAddRef")->Directives, (std::vector<std::string>{"Virtual"}));
    EXPECT_EQ(Names(Members(sim, "TInterfacedObject")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    EXPECT_EQ(Find(sim, "CheckForCyclesProc")->Kind, "ktProceduralType");
    EXPECT_EQ(Find(osx, "CheckForCyclesProc"), nullptr);

    // No types over the one-byte strings on iOS; TVarRec loses their fields.
    for (const char *absent : {"UTF8String", "RawByteString", "PShortString", "PPAnsiChar"}) {
        EXPECT_NE(Find(osx, absent), nullptr) << absent;
        EXPECT_EQ(Find(ios32, absent), nullptr) << absent;
        EXPECT_EQ(Find(sim, absent), nullptr) << absent;
    }
    EXPECT_EQ(Find(sim, "MarshaledAString")->Kind, "ktUnknown");
    EXPECT_EQ(Find(osx, "MarshaledAString")->Kind, "ktPAnsiChar");
    EXPECT_EQ(Members(osx, "TVarRec").size(), 18u);
    EXPECT_EQ(Members(sim, "TVarRec").size(), 14u);
    EXPECT_EQ(Find(ios32, "VObject")->TypeName, "Pointer");
    EXPECT_EQ(Find(ios32, "TVarArgList")->Number, Find(ios32, "PMemoryManager")->Number - 1);
    EXPECT_EQ(Find(sim, "TVarArgList"), nullptr);

    // The 8087 routines are platform-only on the simulator; the device has the FPSCR instead.
    for (const char *name : {"Reset8087CW", "Set8087CW", "Get8087CW"}) {
        EXPECT_TRUE(Find(osx, name)->Directives.empty()) << name;
        EXPECT_EQ(Find(sim, name)->Directives, (std::vector<std::string>{"Platform"})) << name;
        EXPECT_EQ(Find(ios32, name), nullptr) << name;
    }
    EXPECT_EQ(ParamText(*Find(ios32, "SetFPSCR")), ".NewFlag:UInt32");
    EXPECT_EQ(Find(ios32, "DefaultFPSCR")->TypeName, "UInt32");

    // Exceptions go through the unwinding interface on the device.
    EXPECT_EQ(Find(ios32, "TUnwinder"), nullptr);
    EXPECT_EQ(Find(ios32, "TRaisedException"), nullptr);
    EXPECT_EQ(Members(ios32, "TUnwindReasonCode").size(), 10u);
    EXPECT_EQ(Members(ios32, "TExceptionRecord").size(), 7u);
    EXPECT_TRUE(Members(osx, "TExceptionRecord").empty());
    EXPECT_EQ(Names(Members(ios32, "TResStringRec")), (std::vector<std::string>{"Key"}));
    EXPECT_EQ(Names(Members(ios32, "TInitContext")),
              (std::vector<std::string>{"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module",
                                        "DLLInitState", "ThreadID"}));

    // iOS 64-bit: one field more in TInterfaceEntry, one fewer in TUnwindException.
    EXPECT_EQ(Names(Members(ios64, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));
    EXPECT_EQ(Members(ios32, "TUnwindException").size(), 5u);
    EXPECT_EQ(Names(Members(ios64, "TUnwindException")),
              (std::vector<std::string>{"exception_class", "exception_cleanup", "private_1", "private_2"}));
}

// Android: the part listed name by name, with the routines whose columns come from the iOS device table.
TEST(DeclTablesDelphiXE8, AndroidTellingRows) {
    const auto &android = Rows("delphixe8_android");
    const auto &ios32 = Rows("delphixe8_iosdevice32");
    EXPECT_EQ(android[0].Name, "ExeBaseAddress");
    EXPECT_EQ(android[1].Name, "TlsStart");
    EXPECT_EQ(Find(android, "TlsIndex")->TypeName, "Integer");
    EXPECT_EQ(Find(ios32, "TlsIndex")->TypeName, "LongWord");
    EXPECT_EQ(android[738].Name, "GetPackageInfoTable");
    EXPECT_EQ(android[739].Name, "AcquireExceptionObject");
    EXPECT_EQ(android.back().Name, "LibCPP");
    EXPECT_EQ(android.back().Value, "gnustl_static");
    EXPECT_EQ(Members(android, "TObject").size(), 46u);
    EXPECT_EQ(Members(android, "TMonitor").size(), 38u);
    EXPECT_EQ(Members(android, "TUnwindException").size(), 12u);
    EXPECT_TRUE(Members(android, "TThreadAttr").empty());
    EXPECT_EQ(Find(android, "DelphiActivity")->TypeName, "Pointer");
    EXPECT_EQ(Find(android, "CPPExceptionPersonality1"), nullptr);
    const auto runtimeErrors = Names(Members(android, "TRuntimeError"));
    ASSERT_EQ(runtimeErrors.size(), 31u);
    EXPECT_EQ(runtimeErrors.back(), "reObjectDisposed");

    // Rows the description gives in full.
    EXPECT_EQ(ParamText(*Find(android, "SetLineBreakStyle")), "1T:Text;.Style:TTextLineBreakStyle");
    EXPECT_EQ(ParamText(*Find(android, "Random", 1)), "/ARange:Integer");
    EXPECT_EQ(Find(android, "Random", 2)->TypeName, "Extended");
    EXPECT_EQ(ParamText(*Find(android, "UTF8ToString", 4)), "/S:array");
    EXPECT_EQ(ParamText(*Find(android, "BuildUp")), "/SignFlag:Boolean;/Mantissa:UInt64;/Exponent:Integer");

    // Rows whose parameters and results the description leaves open take those of the same routine of the
    // iOS device table, the nearest complete table of the same compiler.
    struct TFilled {
        const char *Name;
        int Nth;
    } filled[] = {{"ExceptObject", 1},          {"SysGetMem", 1}, {"ChDir", 2},
                  {"StringElementSize", 3},     {"Pos", 3},       {"FreeMemory", 1},
                  {"UnicodeFromLocaleChars", 1}};
    for (const TFilled &f : filled) {
        SCOPED_TRACE(f.Name);
        const TDeclTableRow *row = Find(android, f.Name, f.Nth);
        const TDeclTableRow *source = Find(ios32, f.Name, f.Nth);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(ParamText(*row), ParamText(*source));
        EXPECT_EQ(row->TypeName, source->TypeName);
        EXPECT_EQ(row->Directives, source->Directives);
    }
    EXPECT_EQ(Find(android, "ExceptObject")->TypeName, "TObject");
    EXPECT_EQ(ParamText(*Find(android, "StringElementSize", 3)), "/S:_WideStr");
    // The one routine no XE8 table declares takes the Delphi 10.1 Android row.
    EXPECT_EQ(Find(ios32, "UTF8CompareCollator"), nullptr);
    EXPECT_EQ(Find(android, "UTF8CompareCollator")->TypeName, "Pointer");
}

TEST_F(RebuildTest, DelphiXE8HandsOverItsRowsAndResolvesTheirTypeTexts) {
    for (const TXE8Table &t : kTables) {
        SCOPED_TRACE(t.Table);
        Rebuild(t.Code);
        const TPredefinedState &s = Predefined();
        ASSERT_NE(s.Types.TObject, nullptr);
        EXPECT_EQ(s.Types.TMethod, nullptr);
        EXPECT_EQ(s.Types.TInterfacedObject, nullptr);
        EXPECT_NE(Type("TMethod"), nullptr);
        auto *free = As<TAbsSubprog>(s.Routines.Get(TRoutineField::Free));
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->GetName(), "Free");
        EXPECT_NE(As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory)), nullptr);
        // AllocMem and Move go to the System routines, not to the methods of TMarshal added before them.
        auto *allocMem = As<TPascalFunction>(s.Routines.Get(TRoutineField::AllocMem));
        auto *move = As<TPascalProcedure>(s.Routines.Get(TRoutineField::Move));
        if (t.StoresMemoryRoutines) {
            ASSERT_NE(allocMem, nullptr);
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(move->GetParamCount(), 3);
        } else {
            EXPECT_EQ(allocMem, nullptr);
            EXPECT_EQ(move, nullptr);
        }
        // Where the start-up rows add an early HINST (no kind), it is the one later texts find; OSX and the
        // simulator have only the handle type.
        const bool earlyHinst = t.Code != 49 && t.Code != 52;
        EXPECT_EQ(Type("HINST")->PasTypeKind, earlyHinst ? ktUnknown : ktUInt32);
        // GetInterface names TGUID before its row: it takes the type added last, TObject.
        auto *getInterface = As<TAbsSubprog>(Member(s.Types.TObject, "GetInterface"));
        ASSERT_NE(getInterface, nullptr);
        EXPECT_EQ(getInterface->GetParam(0)->PasType, s.Types.TObject);
    }

    Rebuild(51);
    // _Filler finds the table's UInt32 alias.
    auto *filler = As<TPascalField>(Member(Type("TInterfaceEntry"), "_Filler"));
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(filler->PasType, Type("UInt32"));
    EXPECT_EQ(filler->PasTypeKind, ktUInt32);

    Rebuild(50);
    // hInst of VclInit names HINST one row before it exists: it gets PackageInfo, the type added last.
    auto *vclInit = As<TAbsSubprog>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TResStringRec"), "Key"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUnknown);

    Rebuild(48);
    // The later PInitContext row does not shadow the early one.
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);
    Rebuild(47);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktPointer);
}

} // namespace
} // namespace tav

// The Delphi XE3 and XE2 System declaration tables: the rows that carry a decision, and what their type texts
// resolve to when the rows run.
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

TEST(DeclTablesDelphiXE3, Win32ConstantOwners) {
    const auto &rows = Rows("delphixe3_win32");
    // The seven dliNotification constants are its members; vcPrivate and the op constants are unit-level.
    EXPECT_EQ(Members(rows, "dliNotification").size(), 7u);
    EXPECT_EQ(Find(rows, "vcPublished")->OwnerRow, 0);
    EXPECT_TRUE(Members(rows, "TVarOp").empty());
}

TEST(DeclTablesDelphiXE3, Win32MembersAndRoutines) {
    const auto &rows = Rows("delphixe3_win32");
    // TObject: 33 methods, no DisposeOf; the two FieldAddress rows differ in their parameter's type text.
    const auto tobject = Members(rows, "TObject");
    ASSERT_EQ(tobject.size(), 33u);
    EXPECT_EQ(Find(rows, "DisposeOf"), nullptr);
    EXPECT_EQ(ParamText(*Find(rows, "FieldAddress", 1)), "/Name:_ShortStr");
    EXPECT_EQ(ParamText(*Find(rows, "FieldAddress", 2)), "/Name:UnicodeString");

    // TMonitor: 28 methods; seven without visibility, three private, Create a class record function.
    int none = 0, privates = 0, methods = 0;
    for (const TDeclTableRow *m : Members(rows, "TMonitor")) {
        if (m->Operation != TDeclOperation::AddPredefinedMethod) continue;
        ++methods;
        none += m->Visibility.empty() ? 1 : 0;
        privates += m->Visibility == "Private" ? 1 : 0;
        if (m->Name == "Create") {
            EXPECT_EQ(m->MethodKind, "ikRecordFunction");
            EXPECT_TRUE(m->ClassMethod);
            EXPECT_EQ(m->TypeName, "PMonitor");
        }
    }
    EXPECT_EQ(methods, 28);
    EXPECT_EQ(none, 7);
    EXPECT_EQ(privates, 3);
    EXPECT_EQ(ParamText(*Find(rows, "MonitorEnter")), "/AObject:TObject;.Timeout:Cardinal?");

    // TMarshal: a constructor and 68 class methods; the 16 Copy rows pair each array type both ways.
    const auto marshal = Members(rows, "TMarshal");
    ASSERT_EQ(marshal.size(), 69u);
    EXPECT_EQ(marshal[0]->MethodKind, "ikConstructor");
    EXPECT_FALSE(marshal[0]->ClassMethod);
    EXPECT_EQ(marshal[0]->Visibility, "PublicPublished");
    EXPECT_EQ(ParamText(*Find(rows, "Copy", 13)), ".Src:TArray<Int64>;.StartIndex:Integer;.Dest:TPtrWrapper;.Count:Integer");
    EXPECT_EQ(ParamText(*Find(rows, "Copy", 16)), ".Src:TPtrWrapper;.Dest:TArray<TPtrWrapper>;.StartIndex:Integer;.Count:Integer");
    EXPECT_EQ(ParamText(*Find(rows, "ReadPtr")), ".Ptr:TPtrWrapper;.Ofs:NativeInt?");
    EXPECT_EQ(Find(rows, "AsAnsi")->TypeName, "_AnsiStr");

    // Directive sets of the last section: UnlockResource stands between stdcall rows without one.
    EXPECT_EQ(Find(rows, "LockResource")->Directives, std::vector<std::string>{"Stdcall"});
    EXPECT_TRUE(Find(rows, "UnlockResource")->Directives.empty());
    EXPECT_EQ(Find(rows, "GetMemoryManager", 1)->Directives, (std::vector<std::string>{"Deprecated", "Overload"}));
    EXPECT_EQ(Find(rows, "GetMemoryManager", 2)->Directives, std::vector<std::string>{"Overload"});
    EXPECT_EQ(Find(rows, "GetHeapStatus")->Directives, (std::vector<std::string>{"Deprecated", "Platform"}));
    for (int nth = 1; nth <= 4; ++nth) {
        const TDeclTableRow *pos = Find(rows, "Pos", nth);
        ASSERT_EQ(pos->Params.size(), 3u);
        EXPECT_TRUE(pos->Params[2].Optional);
        EXPECT_EQ(pos->Directives, std::vector<std::string>{"Overload"});
    }
    // FPower10 is a procedure here, without parameters; the TSingleHelper methods are private.
    EXPECT_EQ(Find(rows, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(rows, "InternalGetBytes")->Visibility, "Private");
    EXPECT_EQ(Names(Members(rows, "TDoubleHelper")), (std::vector<std::string>{"Epsilon", "MaxValue", "MinValue"}));
}

// Win32 first, then the tables told as its differences: XE3 Win64 and OSX, XE2 Win32 and Win64.
const char *const kTables[] = {"delphixe3_win32", "delphixe3_win64", "delphixe3_osx", "delphixe2_win32",
                               "delphixe2_win64"};

TEST(DeclTablesDelphiXE3, KindsAndValuesByTarget) {
    // clang-format off
    const TPerTable kinds[] = {
        //  name          nth  XE3 Win32    XE3 Win64    XE3 OSX      XE2 Win32    XE2 Win64
        {"IntPtr",         1, {"ktInt32",  "ktInt64",  "ktInt32",  "ktInt32",  "ktInt64"}},
        {"UIntPtr",        1, {"ktUInt32", "ktUInt64", "ktUInt32", "ktUInt32", "ktUInt64"}},
        {"THandle",        1, {"ktUInt32", "ktUInt64", "ktUInt32", "ktUInt32", "ktUInt64"}},
        {"HINST",          1, {"ktUnknown", "ktUnknown", "ktUInt32", "ktUnknown", "ktUnknown"}},
        {"HINST",          2, {"ktUInt32", "ktUInt64", nullptr,    "ktUInt32", "ktUInt64"}},
        {"PInitContext",   1, {"ktPointer", "ktUnknown", "ktUnknown", "ktPointer", "ktUnknown"}},
        {"TMarshal",       1, {"ktClass",  "ktClass",  "ktClass",  nullptr,    nullptr}},
        {"TVarArgList",    1, {nullptr,    "ktPointer", nullptr,   nullptr,    nullptr}},
        {"TSingleHelper",  1, {"ktRecord", "ktRecord", "ktRecord", nullptr,    nullptr}},
        {"TUnwinder",      1, {nullptr,    nullptr,    "ktRecord", nullptr,    nullptr}},
        {"PackageInfo",    1, {"ktUnknown", "ktUnknown", "ktUnknown", "ktUnknown", "ktUnknown"}},
        {"PackageInfo",    2, {"ktPointer", "ktPointer", "ktPointer", "ktPointer", "ktPointer"}},
        {"TThreadID",      1, {"ktUInt32", "ktUInt32", "ktUInt32", "ktUInt32", "ktUInt32"}},
        {"HRESULT",        1, {"ktInt32",  "ktInt32",  "ktInt32",  "ktInt32",  "ktInt32"}},
        {"PUCS2Char",      1, {"ktPWideChar", "ktPWideChar", "ktPWideChar", "ktPWideChar", "ktPWideChar"}},
        {"OleVariant",     1, {"ktUnknown", "ktUnknown", "ktUnknown", "ktUnknown", "ktUnknown"}},
    };
    const TPerTable values[] = {
        {"RTLVersion",         1, {"24.00", "24.00", "24.00", "23.00", "23.00"}},
        {"vmtSelfPtr",         1, {"0",     "0",     "0",     "88",    "176"}},
        {"vmtParent",          1, {"0",     "0",     "0",     "48",    "96"}},
        {"vmtArcOffset",       1, {"0",     "0",     "0",     nullptr, nullptr}},
        {"NumSmallBlockTypes", 1, {"55",    "46",    "55",    "55",    "55"}},
        {"FSSegBase",          1, {nullptr, "",      nullptr, nullptr, ""}},
        {"ExeBaseAddress",     1, {nullptr, nullptr, "",      nullptr, nullptr}},
        {"CP_UTF8",            1, {nullptr, nullptr, "65001", nullptr, nullptr}},
        // hexadecimal texts keep their digits and capitals; "" = a constant without a value text
        {"varError",           1, {"$000A", "$000A", "$000A", "$000A", "$000A"}},
        {"S_FALSE",            1, {"$00000001", "$00000001", "$00000001", "$00000001", "$00000001"}},
        {"vmtEquals",          1, {"",      "",      "",      "",      ""}},
        {"hfMonitorOffset",    1, {"0",     "0",     "0",     "0",     "0"}},
        {"YieldThreshold",     1, {"10",    "10",    "10",    "10",    "10"}},
        {"Sleep0Threshold",    1, {"5",     "5",     "5",     "5",     "5"}},
        {"INFINITE",           1, {"",      "",      "",      "",      ""}},
        {"sLineBreak",         1, {"",      "",      "",      "",      ""}},
        {"MaxValue",           2, {"1.7976931348623157081e+308", "1.7976931348623157081e+308",
                                   "1.7976931348623157081e+308", nullptr, nullptr}},
        {"NaN",                1, {"",      "",      "",      nullptr, nullptr}},
    };
    // clang-format on
    ExpectKindsAndValues(kTables, kinds, values);
}

TEST(DeclTablesDelphiXE3, RowsThatSetTheTargetsApart) {
    const auto &w64 = Rows("delphixe3_win64");
    const auto &osx = Rows("delphixe3_osx");
    const auto &xe2 = Rows("delphixe2_win32");
    const auto &xe2w64 = Rows("delphixe2_win64");

    // VclInit's hInst: LongInt on Win32, HINST (the placeholder before it) on Win64.
    EXPECT_EQ(Find(Rows("delphixe3_win32"), "VclInit")->Params[2].TypeName, "LongInt");
    EXPECT_EQ(Find(w64, "VclInit")->Params[2].TypeName, "HINST");
    EXPECT_EQ(Find(xe2w64, "VclInit")->Params[2].TypeName, "HINST");
    EXPECT_EQ(Names(Members(w64, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));
    EXPECT_EQ(Find(w64, "RaiseList"), nullptr);
    EXPECT_EQ(Find(w64, "RaiseExceptionProc")->TypeName, "TRaiseExceptionProc");
    EXPECT_EQ(Members(w64, "TInitContext").size(), 8u);
    const TDeclTableRow *fpower = Find(w64, "FPower10");
    EXPECT_EQ(fpower->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(ParamText(*fpower), ".val:Extended;.power:Integer");

    // OSX: no delay loading, no TExceptionRecord fields; UTF8CompareLocale a function; no stdcall.
    EXPECT_EQ(osx.front().Name, "ExeBaseAddress");
    EXPECT_EQ(osx.back().Name, "CP_UTF8");
    for (const char *name : {"TImageThunkData", "dliNotification", "GetHeapStatus", "CmdLine", "TSystemThreadFuncProc"})
        EXPECT_EQ(Find(osx, name), nullptr) << name;
    EXPECT_TRUE(Members(osx, "TExceptionRecord").empty());
    EXPECT_EQ(Find(osx, "UTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedFunction);
    for (const char *name : {"FindResource", "LockResource", "FreeResource", "GetLastError", "SetLastError"})
        EXPECT_TRUE(Find(osx, name)->Directives.empty()) << name;
    EXPECT_EQ(ParamText(*Find(osx, "BeginThread")),
              ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID");
    EXPECT_EQ(ParamText(*Find(osx, "StringRefCount", 3)), "/S:_WideStr");
    EXPECT_EQ(Find(osx, "reQuit")->Number + 2, Find(osx, "rePlatformNotImplemented")->Number);

    // XE2: declared type names only, TMonitor's Enter and Exit after Destroy, math on Extended, Pos without
    // Offset.
    for (const TDeclTableRow &r : xe2) {
        EXPECT_FALSE(r.TypeName.starts_with("_")) << r.Number;
        for (const TDeclTableParam &p : r.Params)
            EXPECT_FALSE(p.TypeName.starts_with("_")) << r.Number;
    }
    std::vector<std::string> monitor;
    for (const TDeclTableRow *m : Members(xe2, "TMonitor"))
        if (m->Operation == TDeclOperation::AddPredefinedMethod && !m->ClassMethod) monitor.push_back(m->Name);
    EXPECT_EQ(monitor, (std::vector<std::string>{"QueueWaiter", "RemoveWaiter", "DequeueWaiter", "GetEvent",
                                                 "CheckOwningThread", "Destroy", "Enter", "Exit", "TryEnter",
                                                 "Wait", "Pulse", "PulseAll"}));
    EXPECT_EQ(ParamText(*Find(xe2, "MonitorEnter")), ".AObject:TObject;.Timeout:Cardinal?");
    EXPECT_EQ(Find(xe2, "MemoryBarrier")->Number, Find(xe2, "MonitorPulseAll")->Number + 1);
    EXPECT_EQ(Names(Members(xe2, "TExtended80Rec")), (std::vector<std::string>{"Frac", "_Exp", "Explicit", "Explicit"}));
    EXPECT_EQ(ParamText(*Find(xe2, "Pos", 2)), "/SubStr:UnicodeString;/Str:UnicodeString");
    EXPECT_EQ(ParamText(*Find(xe2, "Int")), "/X:Extended");
    EXPECT_TRUE(Find(xe2, "Int")->Directives.empty());
    EXPECT_EQ(ParamText(*Find(xe2w64, "SineCosine")), "/X:Double;1Sin:Double;1Cos:Double");
    EXPECT_EQ(Find(xe2w64, "Int")->Directives, std::vector<std::string>{"Overload"});
}

// What the rows make when they run: the kept elements and the type texts that resolve by the fallback.
TEST_F(RebuildTest, DelphiXE3Win32RowsResolveAtTheirRow) {
    Rebuild(21);
    const TPredefinedState &s = Predefined();
    ASSERT_NE(s.Types.TObject, nullptr);

    // HINST and PackageInfo: later rows name the early placeholders, the registry keeps the later types.
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "InitTable"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalType>(Registered("HINST"))->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalType>(Registered("PackageInfo"))->PasTypeKind, ktPointer);
    // TObject's methods name TClass before its row: the type added last, TObject itself.
    auto *classType = As<TPascalStrucFunction>(Member(s.Types.TObject, "ClassType"));
    ASSERT_NE(classType, nullptr);
    EXPECT_EQ(classType->GetResultType(), s.Types.TObject);
    // Fields map the internal type names; IntPtr is 32-bit here.
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VString"))->PasType, Type("PShortString"));
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt32);
    // The enumeration constants count from 0 in row order.
    EXPECT_EQ(As<TPascalConstant>(Registered("dliNoteEndProcessing"))->EnumOrdinal, 6);
}

TEST_F(RebuildTest, DelphiXE3AndXE2TablesKeepTheirFourElements) {
    for (int target : {18, 19, 21, 22, 23}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        ASSERT_NE(s.Types.TObject, nullptr);
        ASSERT_NE(s.Types.IInterface, nullptr);
        auto *free = As<TAbsBaseElement>(s.Routines.Get(TRoutineField::Free));
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->Owner, s.Types.TObject);
        auto *allocMem = As<TPascalFunction>(s.Routines.Get(TRoutineField::AllocMem));
        ASSERT_NE(allocMem, nullptr);
        EXPECT_EQ(allocMem->Owner, nullptr);
        EXPECT_EQ(s.Types.TMethod, nullptr);
        auto *move = As<TPascalProcedure>(s.Routines.Get(TRoutineField::Move));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->GetParamCount(), 3);
        EXPECT_NE(As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory)), nullptr);
        // The handle types follow the pointer size.
        EXPECT_EQ(As<TPascalType>(Registered("THandle"))->PasTypeKind,
                  target == 19 || target == 22 ? ktUInt64 : ktUInt32);
    }
    // OSX declares HINST once: TLibModule's Instance gets the ktUInt32 type.
    Rebuild(23);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUInt32);
    // XE3 Win64: ContextRecord's internal name maps to Pointer; OuterContext gets the early placeholder.
    Rebuild(22);
    EXPECT_EQ(As<TPascalField>(Member(Type("TExceptionPointers"), "ContextRecord"))->PasType, Type("Pointer"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);
    // XE2 Win32 names PAnsiChar where XE3 passes an internal name.
    Rebuild(18);
    EXPECT_EQ(As<TPascalField>(Member(Type("ImgDelayDescr"), "szName"))->PasType, Type("PAnsiChar"));
}

} // namespace
} // namespace tav

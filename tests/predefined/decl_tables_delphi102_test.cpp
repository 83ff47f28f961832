// The Delphi 10.2 System declaration tables: the rows that set the targets apart, and what the builder makes
// of their type texts.
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;

// Rows per operation of each whole table.
TEST(DeclTablesDelphi102, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
    };
    // clang-format off
    const TCase cases[] = {
        //  table                   var const type root field proc func meth
        {"delphi102_win32",       {80, 236, 246, 2, 277, 87, 134, 217}},
        {"delphi102_win64",       {80, 238, 250, 2, 276, 86, 133, 220}},
        {"delphi102_osx",         {77, 236, 239, 2, 267, 88, 139, 219}},
        {"delphi102_iosdevice32", {71, 249, 238, 2, 255, 78, 132, 221}},
        {"delphi102_iosdevice64", {71, 249, 238, 2, 255, 78, 132, 221}},
        {"delphi102_iossimulator", {76, 239, 236, 2, 266, 88, 139, 218}},
        {"delphi102_android",     {74, 245, 236, 2, 260, 78, 132, 219}},
        {"delphi102_linux64",     {77, 250, 238, 2, 267, 77, 133, 219}},
    };
    // clang-format on
    for (const TCase &c : cases)
        EXPECT_EQ(OperationCounts(Rows(c.Table)), c.Counts) << c.Table;
}

// Rows per operation of the two halves of the Win32 table and of the sections of the mobile and Linux
// tables whose counts are told per target.
TEST(DeclTablesDelphi102, CountsPerRegion) {
    struct TCase {
        const char *Table;
        int Region;
        std::array<int, 8> Counts;
    };
    // clang-format off
    const TCase cases[] = {
        //  table                 region  var const type root field proc func meth
        {"delphi102_win32",        1, {17, 158, 182, 2, 208,  8,   8, 190}},
        {"delphi102_win32",        2, {63,  78,  64, 0,  69, 79, 126,  27}},
        {"delphi102_iosdevice64",  1, {17,  92,  25, 0,   5,  3,   1,   2}},
        {"delphi102_iossimulator", 1, {17,  92,  24, 0,   5,  3,   2,   2}},
        {"delphi102_android",      1, {14,  91,  23, 0,   0,  3,   1,   0}},
        {"delphi102_linux64",      1, {15,  93,  23, 0,   0,  3,   1,   0}},
        {"delphi102_iosdevice64",  2, { 0,  15,  29, 1,  34,  4,   4,  94}},
        {"delphi102_iossimulator", 2, { 0,  15,  29, 1,  33,  4,   4,  91}},
        {"delphi102_iosdevice64",  5, {44,  10,  23, 0,   8,  1,  12,  69}},
        {"delphi102_iossimulator", 5, {50,  13,  28, 0,  17,  6,  18,  69}},
        {"delphi102_linux64",      5, {49,  13,  24, 0,  12,  1,  14,  69}},
        {"delphi102_iosdevice64",  6, { 8,  26,  23, 0,  35, 39,  63,   0}},
        {"delphi102_iossimulator", 6, { 8,  26,  23, 0,  38, 43,  64,   0}},
        {"delphi102_android",      6, { 8,  24,  23, 0,  38, 39,  63,   0}},
        {"delphi102_linux64",      6, { 8,  24,  24, 0,  42, 38,  62,   0}},
        {"delphi102_iosdevice64",  8, { 0,  35,   2, 0,   0, 28,  41,   0}},
        {"delphi102_iossimulator", 8, { 0,  35,   2, 0,   0, 29,  40,   0}},
    };
    // clang-format on
    for (const TCase &c : cases) {
        std::vector<TDeclTableRow> region;
        for (const TDeclTableRow &r : Rows(c.Table))
            if (r.Region == c.Region) region.push_back(r);
        EXPECT_EQ(OperationCounts(region), c.Counts) << c.Table << " R" << c.Region;
    }
}

// Member rows per method kind of the Win64, OSX and iOS 32-bit tables.
TEST(DeclTablesDelphi102, MethodKinds) {
    const std::map<std::string, int> shared = {{"ikConstructor", 13},
                                               {"ikDestructor", 1},
                                               {"ikOperator", 16},
                                               {"ikInterfaceFunc", 15},
                                               {"ikInterfaceProc", 1}};
    struct TCase {
        const char *Table;
        int ClassFunctions, ClassProcedures, RecordFunctions, RecordProcedures;
    } cases[] = {
        {"delphi102_win64", 61, 53, 32, 28},
        {"delphi102_osx", 61, 50, 33, 29},
        {"delphi102_iosdevice32", 62, 51, 33, 29},
    };
    for (const TCase &c : cases) {
        std::map<std::string, int> kinds;
        for (const TDeclTableRow &r : Rows(c.Table))
            if (r.Operation == TDeclOperation::AddPredefinedMethod) ++kinds[r.MethodKind];
        std::map<std::string, int> expected = shared;
        expected["ikClassFunction"] = c.ClassFunctions;
        expected["ikClassProcedure"] = c.ClassProcedures;
        expected["ikRecordFunction"] = c.RecordFunctions;
        expected["ikRecordProcedure"] = c.RecordProcedures;
        EXPECT_EQ(kinds, expected) << c.Table;
    }
}

// Row `number` of a table, after checking its name and (unless empty) its kind.
const TDeclTableRow &CheckedRow(const std::vector<TDeclTableRow> &rows, int number, const char *name,
                                const char *kind) {
    const TDeclTableRow &row = rows[number - 1];
    EXPECT_EQ(row.Name, name);
    if (*kind) {
        EXPECT_EQ(row.Kind, kind);
    }
    return row;
}

// Placeholders, word-size kinds and values where the three tables part ways.
TEST(DeclTablesDelphi102, Win64OsxAndIOS32Rows) {
    struct TCase {
        const char *Table;
        int Number;
        const char *Name;
        const char *Kind;  // "" when not compared
        const char *Value; // "" when not compared, "~" for no value text
    } cases[] = {
        {"delphi102_win64", 1, "ModuleIsLib", "", ""},
        {"delphi102_win64", 18, "HINST", "ktUnknown", ""},
        {"delphi102_win64", 76, "RTLVersion", "ktUnknown", "32.00"},
        {"delphi102_win64", 86, "IntPtr", "ktInt64", ""},
        {"delphi102_win64", 156, "vmtParent", "", "~"},
        {"delphi102_win64", 466, "THandle", "ktUInt64", ""},
        {"delphi102_win64", 892, "HINST", "ktUInt64", ""},
        {"delphi102_osx", 1, "ExeBaseAddress", "ktUnknown", "~"},
        {"delphi102_osx", 11, "uint32", "ktUnknown", ""},
        {"delphi102_osx", 37, "RTLVersion", "", "32.00"},
        {"delphi102_osx", 50, "UInt32", "ktUInt32", ""},
        {"delphi102_osx", 117, "vmtParent", "", "0"},
        {"delphi102_osx", 531, "NumSmallBlockTypes", "", "55"},
        {"delphi102_osx", 861, "HINST", "ktUInt32", ""},
        {"delphi102_osx", 1267, "LibCPP", "", "stdc++"},
        {"delphi102_iosdevice32", 11, "uint32", "ktUnknown", ""},
        {"delphi102_iosdevice32", 33, "VclInit", "", ""},
        {"delphi102_iosdevice32", 34, "HINST", "ktUnknown", ""},
        {"delphi102_iosdevice32", 91, "vtString", "", "~"},
        {"delphi102_iosdevice32", 533, "NumSmallBlockTypes", "", "46"},
        {"delphi102_iosdevice32", 828, "HINST", "ktUInt32", ""},
        {"delphi102_iosdevice32", 1246, "LibCPP", "", "c++"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + std::to_string(c.Number));
        const TDeclTableRow &row = CheckedRow(Rows(c.Table), c.Number, c.Name, c.Kind);
        if (std::string_view(c.Value) == "~") {
            EXPECT_FALSE(row.HasValue);
        } else if (*c.Value) {
            EXPECT_EQ(row.Value, c.Value);
        }
    }
    // OSX declares HINST once; the lower-case uint32 comes before UInt32 on OSX and iOS.
    EXPECT_EQ(Find(Rows("delphi102_osx"), "HINST", 2), nullptr);
    EXPECT_EQ(Find(Rows("delphi102_win64"), "uint32"), nullptr);

    const auto &win64 = Rows("delphi102_win64");
    EXPECT_EQ(ParamText(*Find(win64, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(Rows("delphi102_osx"), "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(Find(win64, "DllProcEx")->Directives, std::vector<std::string>{"Absolute"});
    EXPECT_EQ(Names(Members(win64, "TDelayLoadInfo")), std::vector<std::string>{});
    EXPECT_EQ(Members(win64, "DelayLoadInfo").size(), 8u);
    EXPECT_EQ(Members(win64, "TInterfaceEntry").size(), 5u);
    for (const char *table : {"delphi102_osx", "delphi102_iosdevice32"}) {
        SCOPED_TRACE(table);
        const auto &rows = Rows(table);
        const TDeclTableRow *module = Find(rows, "GetThisModuleHandle");
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->Operation, TDeclOperation::AddPredefinedFunction);
        EXPECT_TRUE(module->TypeName.empty());
        EXPECT_EQ(Find(rows, "DelayLoadHelper"), nullptr);
        EXPECT_EQ(Members(rows, "TInterfaceEntry").size(), 4u);
        EXPECT_EQ(ParamText(*Find(rows, "BeginThread")),
                  ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID");
        EXPECT_EQ(Find(rows, "UTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedFunction);
        EXPECT_EQ(Find(rows, "StringRefCount", 3)->Params[0].TypeName, "_WideStr");
        EXPECT_EQ(Find(rows, "GetLastError")->Directives, std::vector<std::string>{});
        const auto errors = Names(Members(rows, "TRuntimeError"));
        EXPECT_EQ(errors.size(), 31u);
    }
    EXPECT_EQ(Members(win64, "TRuntimeError").size(), 29u);
    EXPECT_EQ(Find(win64, "GetLastError")->Directives, std::vector<std::string>{"Stdcall"});

    // OSX: no C++ ABI slots in TObject, FPower10 a procedure, the raised-exception record.
    const auto &osx = Rows("delphi102_osx");
    const auto osxObject = Names(Members(osx, "TObject"));
    EXPECT_EQ(std::count(osxObject.begin(), osxObject.end(), "CPP_ABI_1"), 0);
    EXPECT_EQ(Find(osx, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(Members(osx, "TExceptionRecord").empty());
    EXPECT_EQ(Members(osx, "TRaisedException").size(), 8u);

    // iOS 32-bit: reference-counted TObject, no ANSI pointer aliases, the FPSCR in place of x87 and MXCSR.
    const auto &ios = Rows("delphi102_iosdevice32");
    std::map<std::string, const TDeclTableRow *> iosObject;
    for (const TDeclTableRow *r : Members(ios, "TObject"))
        iosObject.emplace(r->Name, r);
    EXPECT_EQ(iosObject.at("Destroy")->Visibility, "Protected");
    EXPECT_EQ(iosObject.at("objDestroyingFlag")->Operation, TDeclOperation::AddPredefinedConstant);
    EXPECT_EQ(iosObject.at("FRefCount")->Operation, TDeclOperation::AddRecordField);
    EXPECT_TRUE(iosObject.at("__SetDisposed")->ClassMethod);
    EXPECT_EQ(Names(Members(ios, "TInterfacedObject")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    for (const char *name :
         {"PShortString", "PPAnsiChar", "GetCPUID", "Default8087CW", "Reset8087CW", "GetMXCSR"})
        EXPECT_EQ(Find(ios, name), nullptr) << name;
    for (const char *name : {"UTF8Char", "MarshaledAString", "UTF8String", "RawByteString"})
        EXPECT_EQ(Find(ios, name)->Kind, "ktUnknown") << name;
    EXPECT_EQ(Find(ios, "DefaultFPSCR")->Directives, std::vector<std::string>{"Platform"});
    EXPECT_EQ(Names(Members(ios, "TResStringRec")), std::vector<std::string>{"Key"});
}

// The Win32 table: the Android 32-bit rows with the Windows runtime's start-up, exception, processor and
// thread declarations.
TEST(DeclTablesDelphi102, Win32Rows) {
    const auto &rows = Rows("delphi102_win32");
    struct TCase {
        int Number;
        const char *Name;
        const char *Kind;     // "" when not compared
        const char *TypeName; // "" when not compared, "~" for none
        const char *Value;    // "" when not compared, "~" for no value text
    } cases[] = {
        {1, "ModuleIsLib", "", "Boolean", ""},
        {14, "HINST", "ktUnknown", "", ""},
        {73, "RTLVersion", "", "", "32.00"},
        {153, "vmtParent", "", "", "0"},
        {567, "NumSmallBlockTypes", "", "", "55"},
        {820, "ExceptObjProc", "", "Pointer", ""},
        {877, "UTF8CompareLocale", "", "Cardinal", ""},
        {886, "HINST", "ktUInt32", "", ""},
        {1226, "FPower10", "", "~", ""},
        {1279, "IsICUAvailable", "", "Boolean", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Number);
        const TDeclTableRow &row = CheckedRow(rows, c.Number, c.Name, c.Kind);
        if (std::string_view(c.TypeName) == "~") {
            EXPECT_TRUE(row.TypeName.empty());
        } else if (*c.TypeName) {
            EXPECT_EQ(row.TypeName, c.TypeName);
        }
        if (std::string_view(c.Value) == "~") {
            EXPECT_FALSE(row.HasValue);
        } else if (*c.Value) {
            EXPECT_EQ(row.Value, c.Value);
        }
    }
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_LT(Find(rows, "HINST")->Number, Find(rows, "VclInit")->Number);
    for (const char *name :
         {"ExeBaseAddress", "TlsStart", "TGetExceptionObject", "feeFLUSHTOZERO", "LibCPP", "TUnwindException",
          "GetACP", "TRandom32Proc", "InvokeRecordConstructor", "pthread_attr_t"})
        EXPECT_EQ(Find(rows, name), nullptr) << name;
    for (const char *name : {"UTF8String", "RawByteString"})
        EXPECT_EQ(Find(rows, name)->Kind, "ktAnsiString") << name;
    EXPECT_EQ(Find(rows, "UTF8Char")->Kind, "ktAnsiChar");
    EXPECT_EQ(Find(rows, "VString", 2)->TypeName, "_PShortStr"); // TVarData's VString comes first

    const auto tobject = Members(rows, "TObject");
    EXPECT_EQ(tobject.size(), 36u);
    for (const TDeclTableRow *m : tobject) {
        EXPECT_NE(m->Name, "FRefCount");
        if (m->Name == "Destroy") {
            EXPECT_EQ(m->Visibility, "Public");
        }
    }
    EXPECT_EQ(Names(Members(rows, "TInterfacedObject")),
              (std::vector<std::string>{"objDestroyingFlag", "GetRefCount", "FRefCount", "QueryInterface",
                                        "_AddRef", "_Release", "AfterConstruction", "BeforeDestruction",
                                        "__MarkDestroying", "NewInstance"}));
    EXPECT_EQ(Members(rows, "IDispatch").size(), 4u);
    EXPECT_EQ(Names(Members(rows, "TResStringRec")), (std::vector<std::string>{"Module", "Identifier"}));
    EXPECT_EQ(Members(rows, "TLibModule").back()->Name, "Reserved");
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 29u);
    for (const char *name : {"szName", "hmod", "szProcName", "szDll", "hmodCur"})
        EXPECT_TRUE(Find(rows, name)->TypeName.empty()) << name;

    // The exception hooks follow ErrorProc, ExceptObjProc among them.
    const TDeclTableRow *cls = Find(rows, "ExceptClsProc");
    EXPECT_EQ(rows[cls->Number].Name, "ExceptObjProc");
    EXPECT_EQ(Find(rows, "SetUTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(ParamText(*Find(rows, "GetCPUID")), ".FunctionID:UInt32;.SubFunctionID:UInt32?");
    EXPECT_EQ(ParamText(*Find(rows, "BeginThread")),
              ".SecurityAttributes:Pointer;.StackSize:LongWord;.ThreadFunc:TThreadFunc;.Parameter:Pointer;"
              ".CreationFlags:LongWord;1ThreadId:TThreadID");
    EXPECT_EQ(Find(rows, "BeginThread")->TypeName, "THandle");
    for (const char *name : {"FindResource", "LoadResource", "LockResource", "FreeResource", "GetLastError"})
        EXPECT_EQ(Find(rows, name)->Directives, std::vector<std::string>{"Stdcall"}) << name;
    EXPECT_TRUE(Find(rows, "UnlockResource")->Directives.empty());
    EXPECT_FALSE(Find(rows, "feeDENORMALOPERAND")->HasValue);
    EXPECT_EQ(Find(rows, "femDIVBYZERO")->Value, Find(rows, "feeDIVBYZERO")->Value);
    EXPECT_EQ(Find(rows, "ferALLROUND")->Value, "$0C00");
}

// The iOS 64-bit, simulator, Android and Linux64 tables: one run of sections, told per target.
TEST(DeclTablesDelphi102, MobileAndLinuxRows) {
    struct TCase {
        const char *Table;
        int Number;
        const char *Name;
        const char *Kind;  // "" when not compared
        const char *Value; // "" when not compared, "~" for no value text
    } cases[] = {
        {"delphi102_iosdevice64", 11, "uint32", "ktUnknown", ""},
        {"delphi102_iosdevice64", 34, "HINST", "ktUnknown", ""},
        {"delphi102_iosdevice64", 117, "vmtParent", "", "~"},
        {"delphi102_iosdevice64", 1246, "LibCPP", "", "c++"},
        {"delphi102_iossimulator", 117, "vmtParent", "", "0"},
        {"delphi102_iossimulator", 530, "NumSmallBlockTypes", "", "55"},
        {"delphi102_iossimulator", 1264, "LibCPP", "", "stdc++"},
        {"delphi102_android", 21, "HINST", "ktUnknown", ""},
        {"delphi102_android", 841, "TSize_T", "ktUInt32", ""},
        {"delphi102_android", 1246, "LibCPP", "", "gnustl_static"},
        {"delphi102_linux64", 18, "FSSegBase", "ktUnknown", "~"},
        {"delphi102_linux64", 37, "IntPtr", "ktInt64", ""},
        {"delphi102_linux64", 245, "TThreadID", "ktUInt64", ""},
        {"delphi102_linux64", 416, "THandle", "ktUInt64", ""},
        {"delphi102_linux64", 609, "TVarArgList", "ktRecord", ""},
        {"delphi102_linux64", 838, "HINST", "ktUInt64", ""},
        {"delphi102_linux64", 1263, "LibCPP", "", "stdc++"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + std::to_string(c.Number));
        const TDeclTableRow &row = CheckedRow(Rows(c.Table), c.Number, c.Name, c.Kind);
        if (std::string_view(c.Value) == "~") {
            EXPECT_FALSE(row.HasValue);
        } else if (*c.Value) {
            EXPECT_EQ(row.Value, c.Value);
        }
    }
    const auto &device = Rows("delphi102_iosdevice64");
    EXPECT_EQ(Members(device, "TInterfaceEntry").size(), 5u);
    EXPECT_EQ(Members(device, "TUnwindException").size(), 4u);
    EXPECT_EQ(Find(device, "TVarArgList")->Kind, "ktPointer");

    const auto &simulator = Rows("delphi102_iossimulator");
    EXPECT_EQ(ParamText(*Find(simulator, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(Find(simulator, "HINST", 2), nullptr);
    EXPECT_TRUE(Members(simulator, "TExceptionRecord").empty());
    EXPECT_EQ(Members(simulator, "TRaisedException").size(), 8u);
    EXPECT_EQ(Members(simulator, "TObject").size(), 43u);
    EXPECT_EQ(Find(simulator, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(simulator, "SetMXCSRExceptionFlag")->Directives, std::vector<std::string>{});
    EXPECT_EQ(Find(simulator, "GetMXCSR")->Directives, std::vector<std::string>{"Platform"});
    EXPECT_EQ(Names(Members(simulator, "TResStringRec")), (std::vector<std::string>{"Module", "Identifier"}));

    const auto &android = Rows("delphi102_android");
    EXPECT_EQ(Names(Members(android, "pthread_attr_t")),
              (std::vector<std::string>{"flags", "stack_base", "stack_size", "guard_size", "sched_policy",
                                        "sched_priority"}));
    EXPECT_EQ(Members(android, "TUnwindException").size(), 12u);
    EXPECT_EQ(Find(android, "UTF8CompareLocaleName"), nullptr);
    EXPECT_EQ(Find(android, "TSchedParam"), nullptr);
    EXPECT_EQ(Find(android, "CPPExceptionPersonality1"), nullptr);
    std::vector<std::string> last;
    for (auto it = android.end() - 9; it != android.end() - 1; ++it)
        last.push_back(it->Name);
    EXPECT_EQ(last, (std::vector<std::string>{"CP_UTF8", "DelphiActivity", "JavaMachine", "JavaContext",
                                              "HICUUC", "HICUI18N", "LibICUSuffix", "IsICUAvailable"}));
    EXPECT_EQ(android.back().Name, "LibCPP");

    const auto &linux64 = Rows("delphi102_linux64");
    EXPECT_EQ(Names(Members(linux64, "TVarArgList")),
              (std::vector<std::string>{"__F1", "__F2", "__F3", "__F4"}));
    EXPECT_EQ(Names(Members(linux64, "TSchedParam")), std::vector<std::string>{"sched_priority"});
    EXPECT_EQ(Members(linux64, "pthread_attr_t").size(), 9u);
    EXPECT_EQ(Members(linux64, "TInitContext").back()->Name, "ExitDllJmpBuf");
    EXPECT_EQ(Find(linux64, "DefaultFPEnv")->Directives, std::vector<std::string>{"Platform"});
    EXPECT_EQ(Find(linux64, "SetFPSCR"), nullptr);
    EXPECT_EQ(Find(linux64, "Default8087CW"), nullptr);
    // The denormal constants come as a pair between the masks and the rounding modes.
    const TDeclTableRow *denormal = Find(linux64, "feeDENORMALOPERAND");
    EXPECT_EQ(linux64[denormal->Number - 2].Name, "femALLEXCEPT");
    EXPECT_EQ(linux64[denormal->Number].Name, "femDENORMALOPERAND");
}

} // namespace

namespace testing {
namespace {

// Type texts that match no earlier type take the type added last; placeholders win over later namesakes.
TEST_F(RebuildTest, Delphi102Win64OsxAndIOS32TypeTextsResolveAtTheirRow) {
    Rebuild(69);
    // The simple types, then the table's types and root types in row order.
    EXPECT_EQ(List(ilTypes).GetCount(), 291);
    TPascalType *method = Type("TMethod");
    EXPECT_EQ(Predefined().Types.TMethod, method);
    EXPECT_NE(As<TPascalField>(Member(method, "Code")), nullptr);
    auto *vclInit = As<TPascalProcedure>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("HINST"));
    EXPECT_EQ(vclInit->GetParam(2)->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);

    for (int target : {70, 71}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        EXPECT_EQ(List(ilTypes).GetCount(), target == 70 ? 280 : 273);
        TPascalType *machData = Type("TMachEHData");
        auto *get = As<TPascalStrucFunction>(Member(machData, "Get"));
        ASSERT_NE(get, nullptr);
        EXPECT_EQ(get->GetParam(0)->PasType, machData);
        TPascalType *uint32 = Type("uint32");
        EXPECT_EQ(uint32->PasTypeKind, ktUnknown);
        EXPECT_EQ(As<TPascalVariable>(Registered("RTLExceptionPort"))->PasType, uint32);
        EXPECT_EQ(As<TPascalField>(Member(Type("TVarData"), "VUInt32"))->PasType, uint32);
        auto *module = As<TPascalFunction>(Registered("GetThisModuleHandle"));
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->GetResultType(), nullptr);
    }
    // iOS: VclInit names HINST one row before it is added and falls back to PackageInfo.
    vclInit = As<TPascalProcedure>(Registered("VclInit"));
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VChar"))->PasType, Type("TVarRec"));
    Rebuild(70);
    EXPECT_EQ(As<TPascalProcedure>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUInt32);
}

// The Win32 table's placeholder HINST stands before VclInit, whose hInst is a LongInt anyway.
TEST_F(RebuildTest, Delphi102Win32TypeTextsResolveAtTheirRow) {
    Rebuild(68);
    EXPECT_EQ(As<TPascalProcedure>(Registered("VclInit"))->GetParam(1)->PasType, Type("Boolean"));
    EXPECT_EQ(As<TPascalProcedure>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VString"))->PasType, Type("PShortString"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TCVModInfo"), "ModName"))->PasType, Type("PAnsiChar"));
    EXPECT_EQ(Type("PShortString")->BaseType, Type("ShortString"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TResStringRec"), "Module"))->PasType, nullptr);
    EXPECT_EQ(Predefined().Types.TInterfacedObject, nullptr);
}

// The mobile and Linux tables fill all six well-known elements; the simulator and device keep the early
// uint32.
TEST_F(RebuildTest, Delphi102MobileAndLinuxTypeTextsResolveAtTheirRow) {
    for (int target : {72, 73, 74, 75}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        EXPECT_EQ(s.Types.TMethod, Type("TMethod"));
        ExpectHandedOverMemoryRoutines();
        EXPECT_NE(s.Routines.Get(TRoutineField::Free), nullptr);
        EXPECT_EQ(Type("IntPtr")->PasTypeKind, target == 75 ? ktInt64 : ktInt32);
        TPascalType *vuint32 =
            As<TPascalType>(As<TPascalField>(Member(Type("TVarData"), "VUInt32"))->PasType);
        ASSERT_NE(vuint32, nullptr);
        EXPECT_EQ(vuint32->PasTypeKind, target <= 73 ? ktUnknown : ktUInt32);
        // PackageInfo and PInitContext: the early placeholders win over the later pointer types.
        EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "InitTable"))->PasTypeKind, ktUnknown);
    }
}

} // namespace
} // namespace testing
} // namespace tav

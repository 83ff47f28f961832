// The Delphi 10.1 System declaration tables: the rows that set the targets apart, and what their type texts
// resolve to when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

const char *const kDesktopTables[] = {"delphi101_win32", "delphi101_win64", "delphi101_osx",
                                      "delphi101_iosdevice32"};

// Rows per operation of each whole table, its value texts and its parameters with a default.
TEST(DeclTablesDelphi101, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
    };
    // clang-format off
    const TCase cases[] = {
        //  table                    var const type root field proc func meth
        {"delphi101_win32",       {79, 235, 246, 2, 273, 85, 131, 217}},
        {"delphi101_win64",       {79, 237, 250, 2, 272, 84, 130, 220}},
        {"delphi101_osx",         {76, 235, 239, 2, 263, 86, 136, 219}},
        {"delphi101_iosdevice32", {70, 248, 239, 2, 255, 76, 130, 221}},
    };
    // clang-format on
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        const auto &rows = Rows(c.Table);
        EXPECT_EQ(OperationCounts(rows), c.Counts);
        EXPECT_EQ(DefaultParams(rows), 25);
    }
}

// The four tables come from one run of rows, each row with the targets that have it. Rows are paired across
// the tables by region, operation, name, owner name and occurrence; four namesakes of one region pair up
// with each other here (the two PackageInfo and VclInit rows of the start-up region, feeDENORMALOPERAND of
// Win64 with that of Win32 and OSX, the second StringRefCount of OSX and iOS with the one of all targets),
// so their groups move into "all four" and the shared groups next to them.
TEST(DeclTablesDelphi101, TargetSetGroups) {
    using TKey = std::tuple<int, int, std::string, std::string, int>;
    std::map<TKey, unsigned> targets; // bit i: kDesktopTables[i]
    for (unsigned i = 0; i < 4; ++i) {
        const auto &rows = Rows(kDesktopTables[i]);
        std::map<TKey, int> seen;
        for (const TDeclTableRow &r : rows) {
            TKey key{r.Region, static_cast<int>(r.Operation), r.Name, OwnerName(rows, r), 0};
            std::get<4>(key) = ++seen[key];
            targets[key] |= 1u << i;
        }
    }
    std::map<unsigned, int> groups;
    for (const auto &[key, set] : targets)
        ++groups[set];
    enum : unsigned { W32 = 1, W64 = 2, OSX = 4, IOS = 8 };
    const std::map<unsigned, int> expected = {
        {W32 | W64 | OSX | IOS, 1129 + 2},
        {W32 | W64, 87},
        {OSX | IOS, 52},
        {IOS, 43 - 1},         // VclInit of iOS with the one of the three others
        {OSX, 34},
        {W32 | W64 | OSX, 33}, // loses VclInit, gains StringRefCount of Win32 and Win64
        {W32 | W64 | IOS, 10},
        {W64, 8 - 1},          // feeDENORMALOPERAND
        {W32 | OSX, 7 - 2},    // PackageInfo, feeDENORMALOPERAND
        {W64 | IOS, 6 - 1},    // PackageInfo
        {W32, 2},
        {W64 | OSX | IOS, 1},
    };
    EXPECT_EQ(groups, expected);
}

// Rows whose cells differ by target, and rows only some targets have.
TEST(DeclTablesDelphi101, TellingRows) {
    const auto &w32 = Rows("delphi101_win32");
    const auto &w64 = Rows("delphi101_win64");
    const auto &osx = Rows("delphi101_osx");
    const auto &ios = Rows("delphi101_iosdevice32");

    struct TKindCase {
        const char *Name;
        int Nth;
        const char *W32, *W64, *Osx, *Ios;
    } kinds[] = {
        {"IntPtr", 1, "ktInt32", "ktInt64", "ktInt32", "ktInt32"},
        {"UIntPtr", 1, "ktUInt32", "ktUInt64", "ktUInt32", "ktUInt32"},
        {"THandle", 1, "ktUInt32", "ktUInt64", "ktUInt32", "ktUInt32"},
        {"UTF8Char", 1, "ktAnsiChar", "ktAnsiChar", "ktAnsiChar", "ktUnknown"},
        {"UTF8String", 1, "ktAnsiString", "ktAnsiString", "ktAnsiString", "ktUnknown"},
        {"RawByteString", 1, "ktAnsiString", "ktAnsiString", "ktAnsiString", "ktUnknown"},
        {"HINST", 1, "ktUnknown", "ktUnknown", "ktUInt32", "ktUnknown"},
        {"HINST", 2, "ktUInt32", "ktUInt64", nullptr, "ktUInt32"},
    };
    for (const TKindCase &c : kinds) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Nth));
        const char *expected[] = {c.W32, c.W64, c.Osx, c.Ios};
        const std::vector<TDeclTableRow> *tables[] = {&w32, &w64, &osx, &ios};
        for (int i = 0; i < 4; ++i) {
            const TDeclTableRow *row = Find(*tables[i], c.Name, c.Nth);
            if (!expected[i]) {
                EXPECT_EQ(row, nullptr) << kDesktopTables[i];
                continue;
            }
            ASSERT_NE(row, nullptr) << kDesktopTables[i];
            EXPECT_EQ(row->Kind, expected[i]) << kDesktopTables[i];
        }
    }

    // Per-target value texts; (none) where the row has no value.
    struct TValueCase {
        const char *Name;
        const char *W32, *W64, *Osx, *Ios;
    } values[] = {
        {"RTLVersion", "31.00", "31.00", "31.00", "31.00"},
        {"vtString", "4", "4", "4", nullptr},
        {"vmtSelfPtr", "0", nullptr, "0", nullptr},
        {"NumSmallBlockTypes", "55", "46", "55", "46"},
        {"femALLEXCEPT", "$003F", "$1F80", "$003F", "$9F00"},
        {"LibCPP", "", "", "stdc++", "c++"},
    };
    for (const TValueCase &c : values) {
        SCOPED_TRACE(c.Name);
        const char *expected[] = {c.W32, c.W64, c.Osx, c.Ios};
        const std::vector<TDeclTableRow> *tables[] = {&w32, &w64, &osx, &ios};
        for (int i = 0; i < 4; ++i) {
            const TDeclTableRow *row = Find(*tables[i], c.Name);
            if (expected[i] && !*expected[i]) {
                EXPECT_EQ(row, nullptr) << kDesktopTables[i];
                continue;
            }
            ASSERT_NE(row, nullptr) << kDesktopTables[i];
            EXPECT_EQ(row->HasValue, expected[i] != nullptr) << kDesktopTables[i];
            if (expected[i]) {
                EXPECT_EQ(row->Value, expected[i]) << kDesktopTables[i];
            }
        }
    }

    // BeginThread has a result and a parameter list per pair of targets.
    for (const auto *rows : {&w32, &w64}) {
        const TDeclTableRow *beginThread = Find(*rows, "BeginThread");
        EXPECT_EQ(beginThread->TypeName, "THandle");
        EXPECT_EQ(ParamText(*beginThread), ".SecurityAttributes:Pointer;.StackSize:LongWord;.ThreadFunc:TThreadFunc;"
                                           ".Parameter:Pointer;.CreationFlags:LongWord;1ThreadId:TThreadID");
    }
    for (const auto *rows : {&osx, &ios}) {
        const TDeclTableRow *beginThread = Find(*rows, "BeginThread");
        EXPECT_EQ(beginThread->TypeName, "Integer");
        EXPECT_EQ(ParamText(*beginThread), ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;"
                                           "1ThreadId:TThreadID");
    }
    EXPECT_EQ(ParamText(*Find(w32, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(w64, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(ios, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    // The last StringRefCount takes the byte string on Windows and the wide string elsewhere.
    EXPECT_EQ(ParamText(*Find(w64, "StringRefCount", 2)), "/S:_RawByteStr");
    EXPECT_EQ(Find(w64, "StringRefCount", 3), nullptr);
    EXPECT_EQ(ParamText(*Find(osx, "StringRefCount", 3)), "/S:_WideStr");
    EXPECT_EQ(Find(w32, "RaiseExceptionProc")->TypeName, "Pointer");
    EXPECT_EQ(Find(w64, "RaiseExceptionProc")->TypeName, "TRaiseExceptionProc");
    EXPECT_EQ(Find(osx, "RaiseExceptionProc"), nullptr);
    for (const auto &[rows, type] : {std::pair{&w64, "Pointer"}, std::pair{&ios, "TObject"}}) {
        const auto members = Members(*rows, "TExceptionRecord");
        const auto exceptObject = std::find_if(members.begin(), members.end(),
                                               [](const TDeclTableRow *r) { return r->Name == "ExceptObject"; });
        ASSERT_NE(exceptObject, members.end());
        EXPECT_EQ((*exceptObject)->TypeName, type);
    }
    EXPECT_EQ(Find(osx, "VObject")->TypeName, "TObject");
    EXPECT_EQ(Find(ios, "VObject")->TypeName, "Pointer");

    // Windows resource and error routines are stdcall on Win32 and Win64 only.
    for (const char *name : {"FindResource", "LoadResource", "FreeResource", "GetLastError", "SetLastError"}) {
        EXPECT_EQ(Find(w32, name)->Directives, (std::vector<std::string>{"Stdcall"})) << name;
        EXPECT_EQ(Find(w64, name)->Directives, (std::vector<std::string>{"Stdcall"})) << name;
        EXPECT_TRUE(Find(osx, name)->Directives.empty()) << name;
        EXPECT_TRUE(Find(ios, name)->Directives.empty()) << name;
    }
    EXPECT_EQ(Find(w32, "FindResource")->TypeName, "TResourceHandle");

    // TObject: Destroy and the C++ ABI slots are protected on iOS only; the ABI slots are Win64 and iOS rows.
    const int tobjectIos = Find(ios, "TObject")->Number;
    for (const char *name : {"Destroy", "CPP_ABI_1", "CPP_ABI_3"}) {
        const TDeclTableRow *row = Find(ios, name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->OwnerRow, tobjectIos) << name;
        EXPECT_EQ(row->Visibility, "Protected") << name;
        EXPECT_EQ(Find(w64, name)->Visibility, "Public") << name;
    }
    EXPECT_EQ(Find(w32, "CPP_ABI_1"), nullptr);
    EXPECT_EQ(Find(osx, "CPP_ABI_1"), nullptr);
    EXPECT_EQ(Find(w32, "Destroy")->Visibility, "Public");
    EXPECT_EQ(Names(Members(ios, "TObject")).size(), 46u);

    // Target-specific runs: delay-load records on Windows, the exception-port record on OSX and iOS.
    EXPECT_EQ(Members(w64, "ImgDelayDescr").size(), 8u);
    EXPECT_EQ(Find(osx, "ImgDelayDescr"), nullptr);
    EXPECT_EQ(Names(Members(osx, "TMachEHData")),
              (std::vector<std::string>{"eh_port_masks", "eh_ports", "eh_behaviors", "eh_flavors", "eh_portcnt",
                                        "Get", "Apply"}));
    EXPECT_EQ(Find(w32, "TMachEHData"), nullptr);
    EXPECT_EQ(Find(osx, "GetTextStart")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(ios, "TlsStart")->TypeName, "NativeInt");
    EXPECT_EQ(Find(osx, "TlsStart"), nullptr);
    EXPECT_EQ(Find(osx, "GetThisModuleHandle")->TypeName, "");
}

// What the rows' type texts find while a Delphi 10.1 table runs, and the well-known elements it fills.
TEST_F(RebuildTest, Delphi101TypeTextsResolveAtTheirRow) {
    for (int target : {61, 62, 63, 64}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        TPascalType *hinst = Type("HINST"); // the first type of that name
        ASSERT_NE(hinst, nullptr);
        auto *registered = As<TPascalType>(Registered("HINST"));
        ASSERT_NE(registered, nullptr);
        // The later HINST row registers; texts after the first row still find the first.
        EXPECT_EQ(registered->PasTypeKind, target == 62 ? ktUInt64 : ktUInt32);
        EXPECT_EQ(hinst->PasTypeKind, target == 63 ? ktUInt32 : ktUnknown);
        TPascalType *libModule = Type("TLibModule");
        ASSERT_NE(libModule, nullptr);
        EXPECT_EQ(As<TPascalField>(Member(libModule, "Instance"))->PasType, hinst);

        EXPECT_EQ(Predefined().Types.TMethod, Type("TMethod"));
        EXPECT_EQ(Predefined().Types.TInterfacedObject, nullptr);
        EXPECT_EQ(Predefined().Routines.Get(TRoutineField::AllocMem), nullptr);
        auto *getMemory = As<TPascalFunction>(Predefined().Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory->GetName(), "GetMemory");
        // Create passes its class name as result, which a constructor does not take.
        auto *create = As<TPascalConstructor>(Member(Predefined().Types.TObject, "Create"));
        ASSERT_NE(create, nullptr);
    }

    Rebuild(63);
    TPascalType *mach = Type("TMachEHData");
    ASSERT_NE(mach, nullptr);
    // Get names uint32 before its row: both parameters take the record, the type added last.
    auto *get = As<TAbsSubprog>(Member(mach, "Get"));
    ASSERT_NE(get, nullptr);
    ASSERT_EQ(get->GetParamCount(), 2);
    EXPECT_EQ(get->GetParam(0)->PasType, mach);
    EXPECT_EQ(get->GetParam(1)->PasType, mach);
    EXPECT_EQ(As<TPascalVariable>(Registered("RTLExceptionPort"))->PasType, Type("uint32"));
    EXPECT_EQ(As<TPascalVariable>(Registered("CoverageLibraryName"))->PasTypeKind, ktArrayDyn);
    // VclInit's hInst is LongInt here.
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));

    Rebuild(61);
    // The enumeration values count from 0 in their type.
    TPascalType *notification = Type("dliNotification");
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->Members.GetCount(), 7);
    EXPECT_EQ(As<TPascalConstant>(Member(notification, "dliStartProcessing"))->EnumOrdinal, 0);
    EXPECT_EQ(As<TPascalConstant>(Member(notification, "dliNoteEndProcessing"))->EnumOrdinal, 6);
    // The builder maps the internal name _PAnsiChr of a routine parameter like that of a field.
    auto *unload = As<TAbsSubprog>(Registered("UnloadDelayLoadedDLL2"));
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(unload->GetParam(0)->PasType, Type("PAnsiChar"));
    EXPECT_EQ(unload->GetParam(0)->PasTypeKind, ktPAnsiChar);
    EXPECT_EQ(Type("TImgDelayDescr")->Members.GetCount(), 0);

    Rebuild(64);
    // iOS lacks PAnsiChar: PUTF8Char gets its base kind without a base type.
    TPascalType *putf8 = Type("PUTF8Char");
    ASSERT_NE(putf8, nullptr);
    EXPECT_EQ(putf8->BaseType, nullptr);
    EXPECT_EQ(putf8->BaseTypeKind, ktAnsiChar);
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("PackageInfo"));
}

int CountIf(const std::vector<TDeclTableRow> &rows, bool (*pred)(const TDeclTableRow &)) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), pred));
}

const char *const kMobileTables[] = {"delphi101_iosdevice64", "delphi101_iossimulator", "delphi101_android"};

// Rows per operation of the mobile tables and the totals of their columns.
TEST(DeclTablesDelphi101, MobileCountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
        int ValueTexts;
        int Params;
    };
    // clang-format off
    const TCase cases[] = {
        //  table                     var const type root field proc func meth   values params
        {"delphi101_iosdevice64",  {70, 248, 239, 2, 255, 76, 130, 221}, 108, 617},
        {"delphi101_iossimulator", {75, 238, 236, 2, 262, 86, 136, 218}, 123, 630},
        {"delphi101_android",      {73, 244, 237, 2, 260, 75, 130, 219}, 105, 613},
    };
    // clang-format on
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        const auto &rows = Rows(c.Table);
        EXPECT_EQ(OperationCounts(rows), c.Counts);
        EXPECT_EQ(CountIf(rows, [](const TDeclTableRow &r) { return r.HasValue; }), c.ValueTexts);
        int params = 0, untyped = 0;
        for (const TDeclTableRow &r : rows)
            for (const TDeclTableParam &p : r.Params) {
                ++params;
                untyped += p.TypeName.empty() ? 1 : 0;
            }
        EXPECT_EQ(params, c.Params);
        EXPECT_EQ(untyped, 16);
        EXPECT_EQ(DefaultParams(rows), 25);
        EXPECT_EQ(CountIf(rows, [](const TDeclTableRow &r) { return r.ClassMethod; }), 107);
        // Each section opens and closes with the same rows on the three targets.
        const std::vector<std::string> first = {"ExeBaseAddress", "TClass", "PUnicodeString", "PMemoryManager",
                                                "TThreadFunc", "TFloatSpecial"};
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || rows[i].Region != rows[i - 1].Region) {
                EXPECT_EQ(rows[i].Name, first[static_cast<std::size_t>(rows[i].Region) - 1]);
            }
        EXPECT_EQ(rows.back().Name, "LibCPP");
    }
}

// Rows that set the three mobile targets apart, and the routine rows filled from the iOS 32-bit table.
TEST(DeclTablesDelphi101, MobileTellingRows) {
    const auto &dev = Rows("delphi101_iosdevice64");
    const auto &sim = Rows("delphi101_iossimulator");
    const auto &android = Rows("delphi101_android");
    const std::vector<TDeclTableRow> *tables[] = {&dev, &sim, &android};

    struct TValueCase {
        const char *Name;
        const char *Values[3]; // nullptr: no value text; "" : no such row
    } values[] = {
        {"RTLVersion", {"31.00", "31.00", "31.00"}},
        {"vtString", {nullptr, nullptr, nullptr}},
        {"vmtSelfPtr", {nullptr, "0", nullptr}},
        {"NumSmallBlockTypes", {"46", "55", "46"}},
        {"ferTONEAREST", {"$00000000", "$0000", "$00000000"}},
        {"femINVALID", {"$0100", "$0001", "$0100"}},
        {"feeFLUSHTOZERO", {nullptr, "", nullptr}},
        {"feeDENORMALOPERAND", {"", nullptr, ""}},
        {"CPUi386", {"", "2", ""}},
        {"CPPExceptionPersonality1", {nullptr, "", ""}},
        {"LibCPP", {"c++", "stdc++", "gnustl_static"}},
    };
    for (const TValueCase &c : values)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(c.Name) + " " + kMobileTables[i]);
            const TDeclTableRow *row = Find(*tables[i], c.Name);
            if (c.Values[i] && !*c.Values[i]) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Operation, TDeclOperation::AddPredefinedConstant);
            EXPECT_EQ(row->HasValue, c.Values[i] != nullptr);
            if (c.Values[i]) {
                EXPECT_EQ(row->Value, c.Values[i]);
            }
        }

    for (const auto *rows : tables) {
        EXPECT_EQ(Find(*rows, "IntPtr")->Kind, "ktInt32");
        EXPECT_EQ(Find(*rows, "UIntPtr")->Kind, "ktUInt32");
        EXPECT_EQ(Find(*rows, "UTF8String")->Kind, "ktUnknown");
        EXPECT_EQ(Find(*rows, "Destroy")->Visibility, "Protected");
        EXPECT_EQ(Members(*rows, "TExtendedRec").size(), 0u);
    }
    EXPECT_EQ(Find(dev, "TlsIndex")->TypeName, "LongWord");
    EXPECT_EQ(Find(android, "TlsIndex")->TypeName, "Integer");
    EXPECT_EQ(Find(android, "TMachEHData"), nullptr);
    EXPECT_EQ(Find(sim, "TlsStart"), nullptr);
    EXPECT_EQ(ParamText(*Find(sim, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(Find(sim, "HINST")->Kind, "ktUInt32");
    EXPECT_EQ(Find(android, "HINST")->Kind, "ktUnknown");
    EXPECT_EQ(Find(sim, "CPP_ABI_1"), nullptr);
    EXPECT_EQ(Names(Members(dev, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));
    EXPECT_EQ(Names(Members(sim, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "ImplGetter"}));
    EXPECT_EQ(Find(sim, "TVarArgList"), nullptr);
    EXPECT_EQ(Find(dev, "TVarArgList")->Kind, "ktPointer");
    EXPECT_EQ(Members(dev, "TExceptionRecord").size(), 7u);
    EXPECT_EQ(Members(sim, "TExceptionRecord").size(), 0u);
    EXPECT_EQ(Members(sim, "TRaisedException").size(), 8u);
    EXPECT_EQ(Find(dev, "TRaisedException"), nullptr);
    EXPECT_EQ(Names(Members(sim, "TResStringRec")), (std::vector<std::string>{"Module", "Identifier"}));
    EXPECT_EQ(Find(dev, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(sim, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(Find(sim, "FPower10")->Params.empty());
    EXPECT_TRUE(Find(sim, "SetMXCSRExceptionFlag")->Directives.empty());
    EXPECT_EQ(Find(sim, "GetMXCSR")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(dev, "UTF8CompareLocale")->TypeName, "Pointer");
    EXPECT_EQ(Find(android, "UTF8CompareLocale")->TypeName, "MarshaledAString");
    EXPECT_EQ(Find(android, "UTF8CompareLocaleName"), nullptr);
    EXPECT_EQ(Names(Members(android, "pthread_attr_t")),
              (std::vector<std::string>{"flags", "stack_base", "stack_size", "guard_size", "sched_policy",
                                        "sched_priority"}));
    EXPECT_EQ(Find(android, "TSchedParam"), nullptr);
    EXPECT_EQ(Members(android, "TUnwindException").size(), 12u);
    EXPECT_EQ(Members(dev, "TUnwindException").size(), 4u);
    EXPECT_EQ(Find(android, "LibICUSuffix")->TypeName, "UnicodeString");

    // Routine rows whose parameters and results the mobile description leaves open: the same routine of the
    // iOS 32-bit table, on all three targets.
    struct TFilled {
        const char *Name;
        const char *Params;
        const char *Result;
    } filled[] = {
        {"ParamStr", ".Index:Integer", "UnicodeString"},
        {"SetInOutRes", ".NewValue:Integer", ""},
        {"FSetRound", ".NewRound:UInt32", "UInt32"},
        {"WideCharLenToString", ".Source:PWideChar;.SourceLen:Integer", "UnicodeString"},
        {"GetDynaMethod", ".vmt:TClass;.selector:SmallInt", "Pointer"},
        {"FindResourceHInstance", ".Instance:HINST", "HINST"},
        {"GetModuleFileName", ".Module:HMODULE;.Buffer:PChar;.BufLen:Integer", "Integer"},
    };
    const auto &ios32 = Rows("delphi101_iosdevice32");
    for (const TFilled &f : filled)
        for (const auto *rows : {&ios32, &dev, &sim, &android}) {
            SCOPED_TRACE(f.Name);
            const TDeclTableRow *row = Find(*rows, f.Name);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(ParamText(*row), f.Params);
            EXPECT_EQ(row->TypeName, f.Result);
            EXPECT_TRUE(row->Directives.empty());
        }
}

// What the type texts of the mobile tables find while the rows run.
TEST_F(RebuildTest, Delphi101MobileTypeTextsResolveAtTheirRow) {
    for (int target : {65, 66, 67}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        EXPECT_EQ(Predefined().Types.TMethod, Type("TMethod"));
        auto *getMemory = As<TPascalFunction>(Predefined().Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory->GetName(), "GetMemory");
        // The HINST fields of TLibModule find the first HINST: the open one of section 1 where there is one.
        TPascalType *libModule = Type("TLibModule");
        ASSERT_NE(libModule, nullptr);
        EXPECT_EQ(As<TPascalField>(Member(libModule, "Instance"))->PasTypeKind, target == 66 ? ktUInt32 : ktUnknown);
        // UInt32 finds the lower-case uint32 of the exception-port record where the table has it.
        auto *getRound = As<TPascalFunction>(Registered("FGetRound"));
        ASSERT_NE(getRound, nullptr);
        EXPECT_EQ(getRound->ResultVar->PasTypeKind, target == 67 ? ktUInt32 : ktUnknown);
        EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);
    }
    EXPECT_EQ(As<TPascalVariable>(Registered("TlsIndex"))->PasTypeKind, ktInt32);
}

} // namespace
} // namespace tav

// The Delphi 2005 to 2007 System declaration tables: the Win32 table of 2005, the .NET tables and the later
// versions made from it, and what their type texts resolve to when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

// Rows per operation, constants with a value text and with an owner, and the routine names registered twice.
TEST(DeclTablesDelphi2005, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
        int Valued;
        int Owned;
        int Overloaded;
        int Defaults;
    };
    // clang-format off
    const TCase cases[] = {
        //  table               var const type root field proc func meth  valued owned overloaded defaults
        {"delphi2005_win32",  {58, 128, 133, 2, 177, 44,  60, 42},  85, 27, 13, 1},
        {"delphi2005_dotnet", {54, 128, 136, 2, 176, 44,  58, 42},  84, 27, 13, 1},
        {"delphi2006_win32",  {61, 136, 143, 2, 192, 50,  69, 42},  86, 34, 15, 1},
        {"delphi2006_dotnet", {55, 136, 144, 2, 191, 46,  62, 42},  85, 34, 15, 1},
        {"delphi2007_win32",  {62, 136, 143, 2, 192, 50,  69, 42},  86, 34, 15, 1},
        {"delphi2007_dotnet", {56, 136, 144, 2, 191, 46,  62, 42},  85, 34, 15, 1},
        {"delphi2009_win32",  {69, 147, 172, 2, 210, 60,  96, 82},  90, 36, 26, 3},
        {"delphi2010_win32",  {73, 160, 193, 2, 238, 65, 105, 82},  90, 42, 26, 3},
    };
    // clang-format on
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        const auto &rows = Rows(c.Table);
        EXPECT_EQ(OperationCounts(rows), c.Counts);
        int valued = 0, owned = 0;
        std::map<std::string, int> routines;
        for (const TDeclTableRow &r : rows) {
            if (r.Operation == TDeclOperation::AddPredefinedConstant) {
                valued += r.HasValue ? 1 : 0;
                owned += r.OwnerRow ? 1 : 0;
            }
            if (r.IsRoutine()) ++routines[r.Name];
        }
        EXPECT_EQ(valued, c.Valued);
        EXPECT_EQ(owned, c.Owned);
        int twice = 0;
        for (const auto &[name, count] : routines) {
            if (count == 1) continue;
            ++twice;
            for (const TDeclTableRow &r : rows) {
                if (r.IsRoutine() && r.Name == name) {
                    EXPECT_TRUE(r.HasDirective("Overload")) << name;
                }
            }
        }
        EXPECT_EQ(twice, c.Overloaded);
        // CheckOwner of LoadResourceModule has a default everywhere; Timeout of MonitorEnter and Convert of
        // SetCodePage from Delphi 2009 on.
        std::vector<std::string> defaults;
        for (const TDeclTableRow &r : rows)
            for (const TDeclTableParam &p : r.Params)
                if (p.Optional) defaults.push_back(r.Name + "." + p.Name);
        EXPECT_EQ(static_cast<int>(defaults.size()), c.Defaults);
        EXPECT_NE(std::find(defaults.begin(), defaults.end(), "LoadResourceModule.CheckOwner"), defaults.end());
    }
}

TEST(DeclTablesDelphi2005, Win32Rows) {
    const auto &rows = Rows("delphi2005_win32");
    EXPECT_EQ(Find(rows, "RTLVersion")->Value, "17.00");
    // sLineBreak is the pilcrow, one character, not a line break.
    const TDeclTableRow *lineBreak = Find(rows, "sLineBreak");
    EXPECT_EQ(lineBreak->Number, 453);
    EXPECT_EQ(lineBreak->Value, "\u00b6");
    // PackageInfo twice: first without kind, later a pointer.
    EXPECT_EQ(Find(rows, "PackageInfo", 1)->Number, 12);
    EXPECT_EQ(Find(rows, "PackageInfo", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "PackageInfo", 2)->Number, 387);
    EXPECT_EQ(Find(rows, "PackageInfo", 2)->Kind, "ktPointer");
    EXPECT_EQ(Find(rows, "PUCS2Char")->Kind, "ktPWideChar");
    // TObject's Free is a plain class procedure and no table pointer; Destroy is the one destructor.
    const auto tobject = Members(rows, "TObject");
    ASSERT_EQ(tobject.size(), 25u);
    EXPECT_EQ(tobject[1]->Name, "Free");
    EXPECT_EQ(tobject[1]->MethodKind, "ikClassProcedure");
    EXPECT_FALSE(tobject[1]->FillsPointer());
    EXPECT_EQ(std::count_if(tobject.begin(), tobject.end(),
                            [](const TDeclTableRow *r) { return r->MethodKind == "ikDestructor"; }),
              1);
    EXPECT_EQ(ParamText(*Find(rows, "GetInterface")), "/IID:TGUID;4Obj");
    EXPECT_EQ(Find(rows, "SafeCallException")->Directives, std::vector<std::string>{"Virtual"});
    EXPECT_EQ(Find(rows, "QueryInterface", 3)->Directives, (std::vector<std::string>{"Stdcall", "Virtual"}));
    EXPECT_EQ(Find(rows, "_Create")->Visibility, "Protected");
    EXPECT_EQ(Find(rows, "FController")->Visibility, "Private");
    // The deprecated three-parameter UTF-8 routines come before the Cardinal forms.
    EXPECT_EQ(Find(rows, "UnicodeToUtf8", 1)->Directives, (std::vector<std::string>{"Deprecated", "Overload"}));
    EXPECT_EQ(ParamText(*Find(rows, "UnicodeToUtf8", 2)),
              ".Dest:PChar;.MaxDestBytes:Cardinal;.Source:PWideChar;.SourceChars:Cardinal");
    EXPECT_EQ(ParamText(*Find(rows, "LoadResourceModule")), ".ModuleName:PChar;.CheckOwner:Boolean?");
    EXPECT_EQ(ParamText(*Find(rows, "Move")), "0Source;2Dest;.Count:Integer");
    const TDeclTableRow *getMemory = Find(rows, "GetMemory");
    EXPECT_EQ(getMemory->Number, 609);
    EXPECT_EQ(getMemory->PointerName, "GetMemory");
    EXPECT_EQ(getMemory->Directives, std::vector<std::string>{"Cdecl"});
    EXPECT_EQ(Find(rows, "GetHeapStatus")->Directives, std::vector<std::string>{"Platform"});
    EXPECT_EQ(Find(rows, "DllProcEx")->Directives, std::vector<std::string>{"Absolute"});
    EXPECT_EQ(Find(rows, "envp")->Directives, std::vector<std::string>{"Platform"});
    // Member lists of the records that the steps spell out.
    EXPECT_EQ(Members(rows, "TVarData").size(), 28u);
    EXPECT_EQ(Members(rows, "TVarRec").size(), 16u);
    EXPECT_EQ(Members(rows, "TVariantManager").size(), 43u);
    EXPECT_EQ(Names(Members(rows, "TMethod")), (std::vector<std::string>{"Code", "Data"}));
    EXPECT_EQ(Names(Members(rows, "TMemoryManager")), (std::vector<std::string>{"GetMem", "FreeMem", "ReallocMem"}));
    const auto initContext = Members(rows, "TInitContext");
    ASSERT_EQ(initContext.size(), 11u);
    EXPECT_EQ(initContext[2]->TypeName, "PackageInfo");
    EXPECT_EQ(initContext[9]->Name, "ExitProcessTLS");
    EXPECT_EQ(Names(Members(rows, "TTextLineBreakStyle")), (std::vector<std::string>{"tlbsLF", "tlbsCRLF"}));
    const auto errors = Members(rows, "TRuntimeError");
    ASSERT_EQ(errors.size(), 25u);
    EXPECT_EQ(errors.front()->Name, "reNone");
    EXPECT_EQ(errors.back()->Name, "reSafeCallError");
    // The variant operations carry values and no owner; the vmt offsets fall by 4, then have none.
    EXPECT_TRUE(Members(rows, "TVarOp").empty());
    EXPECT_EQ(Find(rows, "opCmpGE")->Value, "19");
    EXPECT_EQ(Find(rows, "vmtParent")->Value, "36");
    EXPECT_FALSE(Find(rows, "vmtSafeCallException")->HasValue);
    EXPECT_EQ(rows.back().Name, "SetLastError");
    EXPECT_EQ(rows.back().Directives, std::vector<std::string>{"Stdcall"});
}

// The .NET tables: the Win32 table of their version less the native memory, thread and exception hooks.
TEST(DeclTablesDelphi2005, DotNetRowsThatDifferFromWin32) {
    struct TCase {
        const char *DotNet;
        const char *Win32;
        int Comp; // the row of the type Comp
        std::vector<std::string> Removed;
    } cases[] = {
        {"delphi2005_dotnet",
         "delphi2005_win32",
         601,
         {"ExceptClsProc", "ExceptObjProc", "RaiseExceptionProc", "RTLUnwindProc", "GetHeapStatus", "BeginThread",
          "ExitProcessTLS"}},
        {"delphi2006_dotnet",
         "delphi2006_win32",
         639,
         {"ExceptClsProc", "ExceptObjProc", "RaiseExceptionProc", "RTLUnwindProc", "GetHeapStatus",
          "GetMemoryManagerState", "GetMemoryMap", "GetMinimumBlockAlignment", "SetMinimumBlockAlignment",
          "AttemptToUseSharedMemoryManager", "ShareMemoryManager", "TSystemThreadFuncProc", "TSystemThreadEndProc",
          "SystemThreadFuncProc", "SystemThreadEndProc", "BeginThread", "ExitProcessTLS",
          "SetMultiByteConversionCodePage"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.DotNet);
        const auto &rows = Rows(c.DotNet);
        const auto &win32 = Rows(c.Win32);
        for (const std::string &name : c.Removed) {
            EXPECT_EQ(Find(rows, name), nullptr) << name;
            EXPECT_NE(Find(win32, name), nullptr) << name;
        }
        EXPECT_FALSE(Find(rows, "sLineBreak")->HasValue);
        EXPECT_EQ(Find(rows, "RTLVersion")->Value, Find(win32, "RTLVersion")->Value);
        for (const char *name : {"GetLastError", "SetLastError"})
            EXPECT_TRUE(Find(rows, name)->Directives.empty()) << name;
        const auto varData = Members(rows, "TVarData");
        EXPECT_EQ(varData[8]->Name, "VCurrency");
        EXPECT_EQ(varData[8]->TypeName, "");
        // Variant and Currency stand before OleVariant, Comp between CompToDouble and DoubleToComp.
        const TDeclTableRow *variant = Find(rows, "Variant");
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(rows[variant->Number].Name, "Currency");
        EXPECT_EQ(rows[variant->Number + 1].Name, "OleVariant");
        const TDeclTableRow &comp = rows[c.Comp - 1];
        EXPECT_EQ(comp.Name, "Comp");
        EXPECT_EQ(comp.Kind, "ktUnknown");
        EXPECT_EQ(rows[c.Comp - 2].Name, "CompToDouble");
        EXPECT_EQ(rows[c.Comp].Name, "DoubleToComp");
        EXPECT_EQ(Find(win32, "Comp"), nullptr);
        EXPECT_EQ(Find(rows, "ExceptionClass")->Number, Find(rows, "ErrorProc")->Number + 1);
        EXPECT_EQ(Members(rows, "TInitContext").size(), 10u);
        // The memory-manager records stay although no routine of the table names them.
        EXPECT_NE(Find(rows, "THeapStatus"), nullptr);
    }
    // RegisterExpectedMemoryLeak is left only as a field of TMemoryManagerEx in the 2006 .NET table.
    const TDeclTableRow *leak = Find(Rows("delphi2006_dotnet"), "RegisterExpectedMemoryLeak");
    EXPECT_EQ(leak->Operation, TDeclOperation::AddRecordField);
    EXPECT_EQ(Find(Rows("delphi2006_dotnet"), "RegisterExpectedMemoryLeak", 2), nullptr);
    // Delphi 8 runs the 2005 .NET table through an operation of its own.
    const TDeclDispatchEntry *delphi8 = DeclDispatchFor(8);
    ASSERT_NE(delphi8, nullptr);
    EXPECT_EQ(delphi8->Operation, "AddPredefinedDeclsDelphi8DotNet");
    EXPECT_EQ(&DeclTableForTarget(8), &DeclTableForTarget(10));
}

TEST(DeclTablesDelphi2005, Delphi2006Rows) {
    const auto &rows = Rows("delphi2006_win32");
    EXPECT_EQ(Find(rows, "RTLVersion")->Value, "18.00");
    EXPECT_EQ(Find(rows, "sLineBreak")->Value, "\u00b6");
    EXPECT_EQ(Find(rows, "NumSmallBlockTypes")->Number, 281);
    EXPECT_EQ(Find(rows, "NumSmallBlockTypes")->Value, "55");
    EXPECT_EQ(Members(rows, "TVariantManager")[32]->Name, "OleVarFromInt64"); // right after OleVarFromInt
    EXPECT_EQ(Members(rows, "TVariantManager").size(), 44u);
    const auto ex = Members(rows, "TMemoryManagerEx");
    EXPECT_EQ(Names(ex),
              (std::vector<std::string>{"AllocMem", "RegisterExpectedMemoryLeak", "UnregisterExpectedMemoryLeak"}));
    for (const TDeclTableRow *f : ex)
        EXPECT_EQ(f->TypeName, "") << f->Name;
    EXPECT_EQ(Names(Members(rows, "TMemoryManager")), (std::vector<std::string>{"GetMem", "FreeMem", "ReallocMem"}));
    EXPECT_EQ(Names(Members(rows, "TChunkStatus")),
              (std::vector<std::string>{"csUnallocated", "csAllocated", "csReserved", "csSysAllocated",
                                        "csSysReserved"}));
    EXPECT_EQ(Names(Members(rows, "TMinimumBlockAlignment")), (std::vector<std::string>{"mba8Byte", "mba16Byte"}));
    EXPECT_EQ(Members(rows, "TMemoryManagerState").size(), 7u);
    // The older memory-manager procedures turn deprecated and get overloads for the extended record.
    struct TCase {
        const char *Name;
        int Nth;
        int Number;
        const char *Params;
        std::vector<std::string> Directives;
    } cases[] = {
        {"GetMemoryManager", 1, 490, "1MemMgr:TMemoryManager", {"Deprecated", "Overload"}},
        {"SetMemoryManager", 1, 491, "/MemMgr:TMemoryManager", {"Deprecated", "Overload"}},
        {"GetMemoryManager", 2, 492, "1MemMgrEx:TMemoryManagerEx", {"Overload"}},
        {"SetMemoryManager", 2, 493, "/MemMgrEx:TMemoryManagerEx", {"Overload"}},
        {"AllocMem", 2, 501, ".Size:Cardinal", {}},
        {"AllocMemCount", 1, 502, "", {"Deprecated"}},
        {"ReportMemoryLeaksOnShutdown", 1, 504, "", {}},
        {"GetHeapStatus", 1, 505, "", {"Deprecated", "Platform"}},
        {"SystemThreadEndProc", 1, 518, "", {}},
        {"SetMultiByteConversionCodePage", 1, 695, ".CodePage:Integer", {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Number);
        const TDeclTableRow *row = Find(rows, c.Name, c.Nth);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Number, c.Number);
        EXPECT_EQ(ParamText(*row), c.Params);
        EXPECT_EQ(row->Directives, c.Directives);
    }
    // Free and TMethod are stored from this version on; TMethod's fields still follow it.
    EXPECT_EQ(rows[82].PointerName, "TObjectFree");
    EXPECT_EQ(rows[124].PointerName, "TMethod");
    EXPECT_EQ(rows[125].OwnerRow, 125);
    EXPECT_EQ(Find(rows, "PackageInfo", 2)->Number, 418);
}

// The 2007 tables are those of 2006 with one variable more, every other row unchanged.
TEST(DeclTablesDelphi2005, Delphi2007AddsOneVariable) {
    struct TCase {
        const char *Table;
        const char *Base;
        int Number;
    } cases[] = {{"delphi2007_win32", "delphi2006_win32", 505}, {"delphi2007_dotnet", "delphi2006_dotnet", 503}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        const auto &rows = Rows(c.Table);
        const auto &base = Rows(c.Base);
        ASSERT_EQ(rows.size(), base.size() + 1);
        const TDeclTableRow &added = rows[c.Number - 1];
        EXPECT_EQ(added.Name, "NeverSleepOnMMThreadContention");
        EXPECT_EQ(added.Operation, TDeclOperation::AddPredefinedVariable);
        EXPECT_EQ(added.TypeName, "Boolean");
        EXPECT_EQ(rows[c.Number - 2].Name, "ReportMemoryLeaksOnShutdown");
        for (std::size_t i = 0; i < base.size(); ++i) {
            const TDeclTableRow &r = rows[i < static_cast<std::size_t>(c.Number - 1) ? i : i + 1];
            const TDeclTableRow &b = base[i];
            SCOPED_TRACE(b.Name);
            EXPECT_EQ(r.Name, b.Name);
            EXPECT_EQ(r.Operation, b.Operation);
            EXPECT_EQ(r.TypeName, b.TypeName);
            EXPECT_EQ(r.Kind, b.Kind);
            EXPECT_EQ(r.Value, b.Value);
            EXPECT_EQ(r.Directives, b.Directives);
            EXPECT_EQ(ParamText(r), ParamText(b));
            EXPECT_EQ(r.PointerName, b.PointerName);
            EXPECT_EQ(OwnerName(rows, r), OwnerName(base, b));
        }
    }
}

TEST_F(RebuildTest, Delphi2005TypeTextsResolveAtTheirRow) {
    for (int target : {9, 10, 11, 13}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        TPascalType *tobject = Predefined().Types.TObject;
        ASSERT_NE(tobject, nullptr);
        // TObject's methods name TClass and TGUID before their rows: they get TObject, the type added last.
        EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "ClassType"))->GetResultType(), tobject);
        EXPECT_EQ(As<TAbsSubprog>(Member(tobject, "GetInterface"))->GetParam(0)->PasType, tobject);
        // QueryInterface of IInterface comes after TGUID.
        auto *query = As<TAbsSubprog>(Member(Predefined().Types.IInterface, "QueryInterface"));
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->GetParam(0)->PasType, Type("TGUID"));
        // PackageInfo: texts find the first row, the registry holds the second.
        TPascalType *packageInfo = Type("PackageInfo");
        ASSERT_NE(packageInfo, nullptr);
        EXPECT_EQ(packageInfo->PasTypeKind, ktUnknown);
        EXPECT_EQ(As<TPascalType>(Registered("PackageInfo"))->PasTypeKind, ktPointer);
        EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "InitTable"))->PasType, packageInfo);
        auto *getMemory = As<TPascalFunction>(Predefined().Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory->GetName(), "GetMemory");
        EXPECT_EQ(Predefined().Types.TMethod != nullptr, target >= 11);
        EXPECT_EQ(Registered("NeverSleepOnMMThreadContention") != nullptr, target == 13);
    }

    // In the .NET table CompToDouble names Comp one row before it: it gets TDLLProcEx.
    Rebuild(10);
    auto *compToDouble = As<TAbsSubprog>(Registered("CompToDouble"));
    ASSERT_NE(compToDouble, nullptr);
    EXPECT_EQ(compToDouble->GetParam(0)->PasType, Type("TDLLProcEx"));
    auto *doubleToComp = As<TAbsSubprog>(Registered("DoubleToComp"));
    ASSERT_NE(doubleToComp, nullptr);
    EXPECT_EQ(doubleToComp->GetParam(1)->PasType, Registered("Comp"));
    EXPECT_EQ(doubleToComp->GetParam(1)->PasTypeKind, ktUnknown);
    EXPECT_EQ(Registered("BeginThread"), nullptr);
}

TEST(DeclTablesDelphi2005, Delphi2009Rows) {
    const auto &rows = Rows("delphi2009_win32");
    struct TCase {
        const char *Name;
        const char *Value; // "~" for none
    } values[] = {
        {"RTLVersion", "20.00"}, {"varUnknown", "$000D"}, {"varUInt64", "$0015"}, {"varUString", "$0102"},
        {"vtUnicodeString", "17"}, {"vmtSelfPtr", "88"},  {"vmtParent", "48"},    {"vmtEquals", "~"},
        {"hfMonitorOffset", "0"},  {"S_FALSE", "$00000001"}, {"tfCRLF", "$1"},    {"sLineBreak", "~"},
        {"INFINITE", "~"},         {"NumSmallBlockTypes", "55"},
    };
    for (const TCase &c : values) {
        SCOPED_TRACE(c.Name);
        const TDeclTableRow *row = Find(rows, c.Name);
        ASSERT_NE(row, nullptr);
        if (std::string_view(c.Value) == "~")
            EXPECT_FALSE(row->HasValue);
        else
            EXPECT_EQ(row->Value, c.Value);
    }
    // The generic twins: the plain interface first, the one with a type parameter after it.
    for (const char *name : {"IEnumerator", "IEnumerable", "IComparable"}) {
        EXPECT_EQ(Find(rows, name, 1)->GenericCount, 0) << name;
        EXPECT_EQ(Find(rows, name, 2)->GenericCount, 1) << name;
    }
    EXPECT_EQ(Find(rows, "IEquatable")->GenericCount, 1);
    EXPECT_EQ(Members(rows, "IEnumerable", 2)[0]->TypeName, "IEnumerator<1>");
    EXPECT_EQ(Members(rows, "IEnumerator", 2)[0]->TypeName, "T");
    // TMonitor encloses its waiting-thread types; its fields follow their rows.
    const TDeclTableRow *monitor = Find(rows, "TMonitor");
    EXPECT_EQ(Find(rows, "PWaitingThread")->OwnerRow, monitor->Number);
    EXPECT_EQ(Find(rows, "TWaitingThread")->OwnerRow, monitor->Number);
    EXPECT_EQ(Names(Members(rows, "TWaitingThread")), (std::vector<std::string>{"Next", "Thread", "WaitEvent"}));
    const auto monitorMembers = Members(rows, "TMonitor");
    ASSERT_EQ(monitorMembers.size(), 31u); // six fields and 25 methods; the nested types are no members
    EXPECT_EQ(monitorMembers[0]->Name, "FLockCount");
    EXPECT_EQ(std::count_if(monitorMembers.begin(), monitorMembers.end(),
                            [](const TDeclTableRow *r) { return r->ClassMethod; }),
              13);
    const auto tobject = Members(rows, "TObject");
    ASSERT_EQ(tobject.size(), 31u);
    EXPECT_TRUE(std::all_of(tobject.begin(), tobject.end(),
                            [](const TDeclTableRow *r) { return r->Visibility == "PublicPublished"; }));
    EXPECT_EQ(ParamText(*Find(rows, "MonitorEnter")), ".AObject:TObject;.Timeout:Cardinal?");
    EXPECT_EQ(ParamText(*Find(rows, "UTF8ToString", 4)), "/S:array");
    EXPECT_EQ(Find(rows, "UTF8ToString", 5), nullptr);
    EXPECT_EQ(Members(rows, "TRuntimeError").back()->Name, "reNoMonitorSupport");
    EXPECT_EQ(Members(rows, "TInitContext").back()->Name, "PkgLoaderLock");
    EXPECT_EQ(rows.back().Name, "SetMultiByteConversionCodePage");
}

TEST(DeclTablesDelphi2005, Delphi2010RowsThatDifferFrom2009) {
    const auto &rows = Rows("delphi2010_win32");
    EXPECT_EQ(Find(rows, "RTLVersion")->Value, "21.00");
    const auto tobject = Members(rows, "TObject");
    ASSERT_EQ(tobject.size(), 31u);
    EXPECT_TRUE(
        std::all_of(tobject.begin(), tobject.end(), [](const TDeclTableRow *r) { return r->Visibility == "Public"; }));
    // The visibility classes stand before TObject and belong to no type; TArray has one type parameter.
    const TDeclTableRow *set = Find(rows, "TVisibilityClasses");
    EXPECT_EQ(set->Kind, "ktSet");
    EXPECT_TRUE(Members(rows, "TVisibilityClasses").empty());
    EXPECT_EQ(rows[set->Number + 7].Name, "TArray");
    EXPECT_EQ(rows[set->Number + 7].GenericCount, 1);
    EXPECT_EQ(rows[set->Number + 8].Name, "TObject");
    EXPECT_EQ(Names(Members(rows, "PackageInfoTable")), (std::vector<std::string>{"UnitInfo", "TypeInfo"}));
    EXPECT_EQ(Names(Members(rows, "TLibModule")),
              (std::vector<std::string>{"Next", "Instance", "CodeInstance", "DataInstance", "ResInstance", "TypeInfo",
                                        "Reserved"}));
    EXPECT_EQ(Members(rows, "TInitContext").back()->Name, "ThreadID");
    EXPECT_EQ(Find(rows, "PkgLoaderLock"), nullptr);
    EXPECT_LT(Find(rows, "PPackageTypeInfo")->Number, Find(rows, "TPackageTypeInfo")->Number);
    // The routines placed among the 2009 rows.
    const std::pair<const char *, const char *> placed[] = {
        {"IsVariantManagerSet", "GetDynaMethod"}, {"FindResourceHInstance", "GetResourceModuleName"},
        {"TDLLProcEx", "SetAnsiString"},          {"Pos", "InitializeArray"},
        {"DynArrayDim", "DynArraySize"},          {"SetMultiByteConversionCodePage", "GetUILanguages"}};
    for (const auto &[before, name] : placed)
        EXPECT_EQ(rows[Find(rows, before)->Number].Name, name) << name;
    // The delay-load run: the fieldless T-records are types of their own.
    EXPECT_EQ(Members(rows, "dliNotification").size(), 6u);
    EXPECT_EQ(Members(rows, "ImgDelayDescr").size(), 8u);
    for (const char *name : {"TImgDelayDescr", "TDelayLoadProc", "TDelayLoadInfo"})
        EXPECT_TRUE(Members(rows, name).empty()) << name;
    EXPECT_EQ(Members(rows, "DelayLoadInfo")[4]->TypeName, "TDelayLoadProc");
    EXPECT_EQ(rows.back().Name, "UnloadDelayLoadedDLL");
    EXPECT_EQ(rows.back().Directives, std::vector<std::string>{"Stdcall"});
    EXPECT_EQ(ParamText(*Find(rows, "GetUILanguages")), "/LANGID:Word");
}

TEST_F(RebuildTest, Delphi2009And2010RebuildInTurn) {
    for (int target : {15, 16, 15}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        EXPECT_EQ(Registered("GetDynaMethod") != nullptr, target == 16);
        EXPECT_EQ(Registered("TCustomAttribute") != nullptr, target == 16);
        TPascalType *tobject = Predefined().Types.TObject;
        EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "ClassParent"))->GetResultType(), tobject);
        EXPECT_EQ(Predefined().Types.TMethod, Type("TMethod"));
        auto *free = Predefined().Routines.Get(TRoutineField::Free);
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free, Member(tobject, "Free"));
        // The members of the generic interfaces name T, which takes the interface itself.
        TPascalType *enumerator = As<TPascalType>(List(ilTypes).FindByName("IEnumerator<1>"));
        ASSERT_NE(enumerator, nullptr);
        EXPECT_EQ(As<TPascalStrucFunction>(Member(enumerator, "GetCurrent"))->GetResultType(), enumerator);
        TPascalType *enumerable = As<TPascalType>(List(ilTypes).FindByName("IEnumerable<1>"));
        ASSERT_NE(enumerable, nullptr);
        EXPECT_EQ(As<TPascalStrucFunction>(Member(enumerable, "GetEnumerator"))->GetResultType(), enumerator);
        // Nested waiting-thread types resolve by name for the monitor's own rows.
        EXPECT_EQ(As<TPascalField>(Member(Type("TMonitor"), "FWaitQueue"))->PasType, Type("PWaitingThread"));
    }
}

} // namespace
} // namespace tav

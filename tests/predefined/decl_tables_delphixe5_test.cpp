// The Delphi XE5 System declaration tables: the rows that set them apart from their neighbours, and what
// their type texts resolve to when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

int DefaultParams(const std::vector<TDeclTableRow> &rows) {
    int n = 0;
    for (const TDeclTableRow &r : rows)
        for (const TDeclTableParam &p : r.Params)
            n += p.Optional ? 1 : 0;
    return n;
}

// Rows per operation of each whole table.
TEST(DeclTablesDelphiXE5, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
        int DefaultParams;
    };
    // clang-format off
    const TCase cases[] = {
        //  table              var const type root field proc func meth  defaults
        {"delphixe5_win32", {78, 199, 234, 2, 267, 77, 131, 207}, 22},
        {"delphixe5_win64", {79, 201, 239, 2, 266, 76, 130, 212}, 22},
        {"delphixe5_osx",   {74, 200, 225, 2, 252, 77, 135, 207}, 22},
        {"delphixe5_iosdevice32", {69, 212, 220, 2, 249, 67, 129, 211}, 22},
        {"delphixe5_iossimulator", {74, 204, 218, 2, 252, 77, 135, 208}, 22},
        {"delphixe5_android",     {73, 210, 220, 2, 259, 68, 130, 211}, 22},
    };
    // clang-format on
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        const auto &rows = Rows(c.Table);
        EXPECT_EQ(OperationCounts(rows), c.Counts);
        EXPECT_EQ(DefaultParams(rows), c.DefaultParams);
    }
}

// Rows that the neighbouring Delphi 10.1 table has in another form, or not at all.
TEST(DeclTablesDelphiXE5, Win32TellingRows) {
    const auto &w32 = Rows("delphixe5_win32");
    EXPECT_EQ(Find(w32, "RTLVersion")->Value, "26.00");
    EXPECT_EQ(Find(w32, "TlsIndex")->TypeName, "Integer");
    EXPECT_EQ(Find(w32, "InstanceSize")->TypeName, "LongInt");
    for (const char *gone : {"dbkFCallWrapperAddr", "FixedInt", "PUTF8Char", "StoredAttribute", "TTypeKind",
                             "tkUnknown", "GetRefCount", "TExtended80RecW", "DynArrayCopy", "CP_UTF8"})
        EXPECT_EQ(Find(w32, gone), nullptr) << gone;

    // Value texts: the twelve VMT offsets of Win32 are "0", the later ones have none.
    EXPECT_EQ(Find(w32, "vmtSelfPtr")->Value, "0");
    EXPECT_EQ(Find(w32, "vmtParent")->Value, "0");
    EXPECT_FALSE(Find(w32, "vmtEquals")->HasValue);
    EXPECT_EQ(Find(w32, "S_FALSE")->Value, "$00000001");
    EXPECT_FALSE(Find(w32, "E_NOTIMPL")->HasValue);
    EXPECT_EQ(Find(w32, "NumSmallBlockTypes")->Value, "55");

    // The five attribute classes have no members; TMonitor's Create is a public record function, its
    // instance Destroy has no visibility at all.
    for (const char *attribute :
         {"TCustomAttribute", "WeakAttribute", "UnsafeAttribute", "RefAttribute", "VolatileAttribute"}) {
        EXPECT_EQ(Find(w32, attribute)->Kind, "ktClass") << attribute;
        EXPECT_TRUE(Members(w32, attribute).empty()) << attribute;
    }
    const auto monitor = Members(w32, "TMonitor");
    EXPECT_EQ(monitor.size(), 38u);
    const TDeclTableRow *create = Find(w32, "Create", 2);
    EXPECT_EQ(create->OwnerRow, Find(w32, "TMonitor")->Number);
    EXPECT_EQ(create->MethodKind, "ikRecordFunction");
    EXPECT_EQ(create->Visibility, "Public");
    const TDeclTableRow *destroy = Find(w32, "Destroy", 2);
    EXPECT_EQ(destroy->OwnerRow, Find(w32, "TMonitor")->Number);
    EXPECT_EQ(destroy->Visibility, "");
    EXPECT_FALSE(destroy->ClassMethod);

    // TInterfacedObject has its reference count and six methods; TAggregatedObject keeps the controller as a
    // plain pointer behind GetController.
    EXPECT_EQ(Names(Members(w32, "TInterfacedObject")),
              (std::vector<std::string>{"FRefCount", "QueryInterface", "_AddRef", "_Release",
                                        "AfterConstruction", "BeforeDestruction", "NewInstance"}));
    EXPECT_EQ(Names(Members(w32, "TAggregatedObject")),
              (std::vector<std::string>{"FController", "GetController", "Create"}));
    EXPECT_EQ(Find(w32, "FController")->TypeName, "Pointer");
    EXPECT_EQ(Find(w32, "GetController")->Visibility, "Private");
    EXPECT_EQ(Members(w32, "TInterfaceEntry").size(), 4u);
    EXPECT_EQ(Names(Members(w32, "TDynArrayTypeInfo")),
              (std::vector<std::string>{"kind", "name", "elSize", "elType", "varType"}));
    EXPECT_EQ(Find(w32, "kind")->TypeName, "Byte");
    EXPECT_EQ(Find(w32, "LoadResourceModule")->TypeName, "LongWord");
    EXPECT_TRUE(Members(w32, "TExtendedRec").empty());

    // The table ends with the locale routines, GetMemory stands among the cdecl helpers of the last section.
    EXPECT_EQ(w32.back().Name, "UnicodeFromLocaleChars");
    const TDeclTableRow *getMemory = Find(w32, "GetMemory");
    EXPECT_EQ(getMemory->PointerName, "GetMemory");
    EXPECT_EQ(getMemory->Region, 8);
}

// The Win64 and OSX tables against the Win32 one: the rows each moves, adds, drops or changes.
TEST(DeclTablesDelphiXE5, TargetDifferences) {
    const auto &w32 = Rows("delphixe5_win32");
    const auto &w64 = Rows("delphixe5_win64");
    const auto &osx = Rows("delphixe5_osx");

    // The start-up rows after PtrToNil, and the first row of the OSX table.
    auto namesFrom = [](const std::vector<TDeclTableRow> &rows, const char *first, std::size_t count) {
        std::vector<std::string> names;
        for (std::size_t i = Find(rows, first)->Number - 1; names.size() < count; ++i)
            names.push_back(rows[i].Name);
        return names;
    };
    EXPECT_EQ(namesFrom(w32, "PtrToNil", 5),
              (std::vector<std::string>{"PtrToNil", "HINST", "PackageInfo", "VclInit", "VclExit"}));
    EXPECT_EQ(namesFrom(w64, "PtrToNil", 8),
              (std::vector<std::string>{"PtrToNil", "FSSegBase", "GSSegBase", "PInitContext", "PackageInfo",
                                        "HINST", "VclInit", "VclExit"}));
    EXPECT_EQ(namesFrom(osx, "PtrToNil", 6),
              (std::vector<std::string>{"PtrToNil", "PInitContext", "PackageInfo", "VclInit", "VclExit",
                                        "GetThisModuleHandle"}));
    EXPECT_EQ(osx.front().Name, "ExeBaseAddress");
    EXPECT_EQ(ParamText(*Find(w64, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(ParamText(*Find(osx, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");

    struct TKindCase {
        const char *Name;
        int Nth;
        const char *W32, *W64, *Osx; // nullptr: no such row
    } kinds[] = {
        {"IntPtr", 1, "ktInt32", "ktInt64", "ktInt32"},
        {"UIntPtr", 1, "ktUInt32", "ktUInt64", "ktUInt32"},
        {"CppLongInt", 1, "ktInt32", "ktInt32", "ktInt32"},
        {"THandle", 1, "ktUInt32", "ktUInt64", "ktUInt32"},
        {"HINST", 1, "ktUnknown", "ktUnknown", "ktUInt32"},
        {"HINST", 2, "ktUInt32", "ktUInt64", nullptr},
        {"HGLOBAL", 1, "ktUInt32", "ktUInt64", "ktUInt32"},
        {"PInitContext", 1, "ktPointer", "ktUnknown", "ktUnknown"},
        {"TVarArgList", 1, nullptr, "ktPointer", nullptr},
        {"ImgDelayDescr", 1, "ktRecord", "ktRecord", nullptr},
        {"TUnwinder", 1, nullptr, nullptr, "ktRecord"},
        {"_TExitDllException", 1, nullptr, "ktClass", nullptr},
        {"TRaisedException", 1, nullptr, nullptr, "ktRecord"},
    };
    for (const TKindCase &c : kinds) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Nth));
        const char *expected[] = {c.W32, c.W64, c.Osx};
        const std::vector<TDeclTableRow> *tables[] = {&w32, &w64, &osx};
        for (int i = 0; i < 3; ++i) {
            const TDeclTableRow *row = Find(*tables[i], c.Name, c.Nth);
            if (!expected[i]) {
                EXPECT_EQ(row, nullptr) << i;
                continue;
            }
            ASSERT_NE(row, nullptr) << i;
            EXPECT_EQ(row->Kind, expected[i]) << i;
        }
    }

    // Value texts per target; nullptr where the row has no value.
    struct TValueCase {
        const char *Name;
        const char *W32, *W64, *Osx;
    } values[] = {
        {"RTLVersion", "26.00", "26.00", "26.00"},   {"vmtArcOffset", "0", "0", "0"},
        {"vmtSelfPtr", "0", nullptr, "0"},           {"vmtParent", "0", nullptr, "0"},
        {"hfMonitorOffset", "0", "0", "0"},          {"NumSmallBlockTypes", "55", "46", "55"},
        {"femALLEXCEPT", "$003F", "$1F80", "$003F"}, {"ferTOWARDZERO", "$0C00", "$6000", "$0C00"},
        {"feeALLEXCEPT", "$003F", "$003F", "$003F"}, {"femDENORMALOPERAND", nullptr, nullptr, nullptr},
    };
    for (const TValueCase &c : values) {
        SCOPED_TRACE(c.Name);
        const char *expected[] = {c.W32, c.W64, c.Osx};
        const std::vector<TDeclTableRow> *tables[] = {&w32, &w64, &osx};
        for (int i = 0; i < 3; ++i) {
            const TDeclTableRow *row = Find(*tables[i], c.Name);
            ASSERT_NE(row, nullptr) << i;
            EXPECT_EQ(row->HasValue, expected[i] != nullptr) << i;
            if (expected[i]) {
                EXPECT_EQ(row->Value, expected[i]) << i;
            }
        }
    }

    // TObject gains the three C++ ABI slots after Destroy on Win64 only.
    const auto tobject64 = Names(Members(w64, "TObject"));
    const auto destroy = std::find(tobject64.begin(), tobject64.end(), "Destroy");
    ASSERT_NE(destroy, tobject64.end());
    EXPECT_EQ(std::vector<std::string>(destroy + 1, destroy + 4),
              (std::vector<std::string>{"CPP_ABI_1", "CPP_ABI_2", "CPP_ABI_3"}));
    EXPECT_EQ(Find(w64, "CPP_ABI_2")->Directives, (std::vector<std::string>{"Virtual"}));
    EXPECT_EQ(Find(osx, "CPP_ABI_1"), nullptr);
    EXPECT_EQ(Names(Members(w64, "TInterfaceEntry")),
              (std::vector<std::string>{"IID", "VTable", "IOffset", "_Filler", "ImplGetter"}));

    // Section five: Win64 drops the raise list and types the raise hook; OSX swaps in its unwinder, thread
    // attributes and locale function.
    EXPECT_EQ(Find(w64, "RaiseList"), nullptr);
    EXPECT_EQ(Find(w64, "RaiseExceptionProc")->TypeName, "TRaiseExceptionProc");
    EXPECT_EQ(Find(osx, "RaiseExceptionProc"), nullptr);
    EXPECT_EQ(Find(osx, "CmdLine"), nullptr);
    EXPECT_EQ(Find(osx, "ArgValues")->TypeName, "_PPAnsiChr");
    EXPECT_EQ(Find(osx, "UTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(osx, "SetUTF8CompareLocale")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(ParamText(*Find(osx, "BeginThread")),
              ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID");
    EXPECT_EQ(Find(osx, "BeginThread")->TypeName, "Integer");
    EXPECT_EQ(Find(osx, "PTHREAD_ATTR_SIZE")->Value, "36");
    EXPECT_TRUE(Members(osx, "TThreadAttr").empty());
    EXPECT_EQ(Find(osx, "GetHeapStatus"), nullptr);
    for (const char *name : {"FindResource", "FreeResource", "GetLastError", "SetLastError"}) {
        EXPECT_EQ(Find(w64, name)->Directives, (std::vector<std::string>{"Stdcall"})) << name;
        EXPECT_TRUE(Find(osx, name)->Directives.empty()) << name;
    }

    // Section six: five platform fields of TLibModule on OSX, and GetModuleFileName closing the section.
    const auto libModule = Members(osx, "TLibModule");
    ASSERT_EQ(libModule.size(), 12u);
    EXPECT_EQ(libModule[7]->Name, "InstanceVar");
    EXPECT_EQ(libModule[11]->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(osx, "GetResourceModuleName"), nullptr);
    const TDeclTableRow *moduleFileName = Find(osx, "GetModuleFileName");
    EXPECT_EQ(moduleFileName->Region, 6);
    EXPECT_EQ(osx[moduleFileName->Number].Region, 7);

    // Section eight: TInitContext's fields, FPower10, the exception records and the runs OSX adds.
    EXPECT_EQ(Members(w32, "TInitContext").size(), 12u);
    EXPECT_EQ(Names(Members(w64, "TInitContext")),
              (std::vector<std::string>{"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module",
                                        "ExitProcessTLS", "DLLInitState", "ThreadID"}));
    EXPECT_EQ(Members(osx, "TInitContext").size(), 10u);
    EXPECT_EQ(Find(w32, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(w64, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(osx, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(w64, "ContextRecord")->TypeName, "_PContext");
    EXPECT_TRUE(Members(osx, "TExceptionRecord").empty());
    EXPECT_EQ(Members(w64, "TExceptionRecord").size(), 8u);
    EXPECT_EQ(Members(osx, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Members(w64, "TRuntimeError").size(), 29u);
    EXPECT_EQ(ParamText(*Find(osx, "StringRefCount", 3)), "/S:_WideStr");
    EXPECT_EQ(Find(w64, "StringRefCount", 3), nullptr);
    EXPECT_EQ(w64.back().Name, "UnicodeFromLocaleChars");
    EXPECT_EQ(osx.back().Name, "CP_UTF8");
    EXPECT_EQ(osx.back().Value, "65001");
}

// The iOS Device table, told row by row: pinned rows of both halves, namesakes and the rows set apart.
TEST(DeclTablesDelphiXE5, IOSDeviceRows) {
    const auto &rows = Rows("delphixe5_iosdevice32");
    struct TPinned {
        int Number;
        const char *Name;
        TDeclOperation Operation;
        const char *Kind; // "" where the row has none
    } pinned[] = {
        {1, "ExeBaseAddress", TDeclOperation::AddPredefinedConstant, "ktUnknown"},
        {2, "TlsStart", TDeclOperation::AddPredefinedVariable, ""},
        {17, "PInitContext", TDeclOperation::AddPredefinedType, "ktUnknown"},
        {20, "HINST", TDeclOperation::AddPredefinedType, "ktUnknown"},
        {35, "MarshaledAString", TDeclOperation::AddPredefinedType, "ktUnknown"},
        {125, "TObject", TDeclOperation::AddRootType, "ktClass"},
        {153, "FRefCount", TDeclOperation::AddRecordField, ""},
        {210, "CheckForCyclesProc", TDeclOperation::AddPredefinedType, "ktProceduralType"},
        {283, "IInterface", TDeclOperation::AddRootType, "ktInterface"},
        {543, "TVarArgList", TDeclOperation::AddPredefinedType, "ktPointer"},
        {664, "WriteStringAsUtf8", TDeclOperation::AddPredefinedMethod, ""},
        {665, "TChunkStatus", TDeclOperation::AddPredefinedType, "ktEnum"},
        {691, "PackageInfo", TDeclOperation::AddPredefinedType, "ktPointer"},
        {754, "HINST", TDeclOperation::AddPredefinedType, "ktUInt32"},
        {1021, "PInitContext", TDeclOperation::AddPredefinedType, "ktPointer"},
        {1056, "DelphiExceptionPersonality", TDeclOperation::AddPredefinedConstant, "ktUnknown"},
        {1159, "CP_UTF8", TDeclOperation::AddPredefinedConstant, "ktUnknown"},
    };
    for (const TPinned &p : pinned) {
        SCOPED_TRACE(p.Name);
        const TDeclTableRow &row = rows[p.Number - 1];
        EXPECT_EQ(row.Name, p.Name);
        EXPECT_EQ(row.Operation, p.Operation);
        EXPECT_EQ(row.Kind, p.Kind);
        EXPECT_EQ(row.Region, p.Number <= 664 ? 1 : 2);
    }
    EXPECT_EQ(rows[1].TypeName, "NativeInt");
    EXPECT_EQ(Find(rows, "RTLVersion")->Value, "26.00");
    EXPECT_EQ(Find(rows, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(rows, "ferTOWARDZERO")->Value, "$00C00000");
    EXPECT_EQ(Find(rows, "ferALLROUND")->Value, "$00C00000");
    EXPECT_FALSE(Find(rows, "femFLUSHTOZERO")->HasValue);
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");

    // TObject: 43 methods, two constants and the reference count; the destructor and the ABI slots are
    // protected, two hidden class methods close it.
    const auto tobject = Members(rows, "TObject");
    ASSERT_EQ(tobject.size(), 46u);
    EXPECT_EQ(tobject.back()->Name, "__SetDisposed");
    EXPECT_TRUE(tobject.back()->ClassMethod);
    EXPECT_EQ(ParamText(*tobject.back()), "0Obj");
    EXPECT_EQ(Find(rows, "Destroy")->Visibility, "Protected");
    EXPECT_EQ(Find(rows, "__ObjAddRef")->Directives, (std::vector<std::string>{"Virtual"}));
    EXPECT_EQ(Find(rows, "objDisposedFlag")->OwnerRow, 125);
    // TInterfacedObject has its three interface methods only; the count lives in TObject.
    EXPECT_EQ(Names(Members(rows, "TInterfacedObject")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    EXPECT_EQ(Find(rows, "VObject")->TypeName, "Pointer");

    // Second half: the runtime variables of the device, the modules' platform fields, the unwinding records.
    EXPECT_EQ(Find(rows, "ArgValues")->TypeName, "_PPAnsiChr");
    EXPECT_EQ(Find(rows, "DefaultFPSCR")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(rows, "CmdLine"), nullptr);
    EXPECT_EQ(Members(rows, "TLibModule").size(), 10u);
    EXPECT_EQ(Names(Members(rows, "TResStringRec")), (std::vector<std::string>{"Key"}));
    EXPECT_EQ(Members(rows, "TUnwindReasonCode").size(), 10u);
    EXPECT_EQ(Find(rows, "exception_cleanup")->TypeName, "_Unwind_Exception_Cleanup_Fn");
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Members(rows, "TInitContext").size(), 11u);
    EXPECT_EQ(Find(rows, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(rows, "SetFPSCR")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_EQ(Find(rows, "GetLastError")->Directives, (std::vector<std::string>{}));
    int defaults = 0;
    for (const TDeclTableRow &r : rows)
        if (r.Region == 2)
            for (const TDeclTableParam &p : r.Params)
                defaults += p.Optional ? 1 : 0;
    EXPECT_EQ(defaults, 12);
}

// The iOS Simulator and Android tables against the iOS Device one: rows at the seams of their row maps, and
// the rows each leaves out, adds or changes.
TEST(DeclTablesDelphiXE5, MobileDifferencesFromTheIOSDeviceTable) {
    const auto &dev = Rows("delphixe5_iosdevice32");
    const auto &sim = Rows("delphixe5_iossimulator");
    const auto &droid = Rows("delphixe5_android");
    struct TSeam {
        const std::vector<TDeclTableRow> *Rows;
        int Number;
        const char *Name;
    } seams[] = {
        // clang-format off
        {&sim, 2, "ModuleIsLib"},         {&sim, 13, "dbkFCallWrapperAddr"}, {&sim, 16, "GetTextStart"},
        {&sim, 17, "PtrToNil"},           {&sim, 21, "VclExit"},             {&sim, 146, "GetDisposed"},
        {&sim, 454, "NumSmallBlockTypes"}, {&sim, 540, "PMemoryManager"},   {&sim, 660, "WriteStringAsUtf8"},
        {&sim, 671, "PUnwinder"},         {&sim, 741, "Test8086"},           {&sim, 756, "CPUi386"},
        {&sim, 777, "HINST"},             {&sim, 875, "feeDENORMALOPERAND"}, {&sim, 897, "Reset8087CW"},
        {&sim, 956, "CodeSegStart"},      {&sim, 985, "Module"},             {&sim, 1066, "PRaisedException"},
        {&sim, 1078, "StringElementSize"}, {&sim, 1111, "FPower10"},         {&sim, 1170, "CP_UTF8"},
        {&droid, 2, "TlsStart"},          {&droid, 13, "CoverageLibraryName"}, {&droid, 14, "PtrToNil"},
        {&droid, 662, "WriteStringAsUtf8"}, {&droid, 743, "UTF8CompareCollator"}, {&droid, 779, "TSize_T"},
        {&droid, 786, "sched_priority"},  {&droid, 787, "TThreadAttr"},      {&droid, 1054, "barrier_cache_sp"},
        {&droid, 1061, "PUnwindException"}, {&droid, 1166, "CP_UTF8"},      {&droid, 1173, "LibICUSuffix"},
        // clang-format on
    };
    for (const TSeam &seam : seams) {
        EXPECT_EQ((*seam.Rows)[seam.Number - 1].Name, seam.Name) << seam.Number;
        EXPECT_EQ((*seam.Rows)[seam.Number - 1].Region,
                  seam.Number <= (seam.Rows == &sim ? 660 : 662) ? 1 : 2)
            << seam.Number;
    }

    // iOS Simulator, first half: LongInt for hInst, no first HINST, the VMT offsets valued, no C++ ABI slots.
    EXPECT_EQ(ParamText(*Find(sim, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(Find(sim, "HINST")->Kind, "ktUInt32");
    EXPECT_EQ(Find(sim, "HINST", 2), nullptr);
    EXPECT_EQ(Find(sim, "vmtSelfPtr")->Value, "0");
    EXPECT_FALSE(Find(sim, "vmtArcOffset")->HasValue);
    EXPECT_FALSE(Find(sim, "vmtObjAddRef")->HasValue);
    EXPECT_FALSE(Find(dev, "vmtSelfPtr")->HasValue);
    EXPECT_EQ(Find(sim, "CPP_ABI_1"), nullptr);
    EXPECT_EQ(Find(sim, "TVarArgList"), nullptr);
    for (const char *gone :
         {"TlsStart", "TypeImportsTable", "DefaultFPSCR", "SetFPSCR", "feeFLUSHTOZERO", "TUnwindReasonCode",
          "_URC_FAILURE", "TUnwindException", "DelphiExceptionPersonality", "TRaiseExceptObjProc", "Key"})
        EXPECT_EQ(Find(sim, gone), nullptr) << gone;
    // Second half: the x87 and SSE controls come back, the exception record loses its fields.
    EXPECT_EQ(Find(sim, "feeALLEXCEPT")->Value, "$003F");
    EXPECT_EQ(Find(sim, "ferTONEAREST")->Value, "$0000");
    EXPECT_EQ(Find(sim, "ferALLROUND")->Value, "$0C00");
    EXPECT_TRUE(Find(sim, "SetMXCSRExceptionFlag")->Directives.empty());
    EXPECT_EQ(Find(sim, "GetMXCSR")->Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_TRUE(Members(sim, "TExceptionRecord").empty());
    EXPECT_EQ(Members(sim, "TRaisedException").size(), 8u);
    EXPECT_EQ(Names(Members(sim, "TResStringRec")), (std::vector<std::string>{"Module", "Identifier"}));
    EXPECT_EQ(Members(sim, "TLibModule").size(), 12u);
    EXPECT_EQ(Members(sim, "TInitContext").size(), 10u);
    const TDeclTableRow *power = Find(sim, "FPower10");
    EXPECT_EQ(power->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(power->Params.empty());
    EXPECT_EQ(power->Directives, (std::vector<std::string>{"Deprecated"}));

    // Android: two variables fewer at the head, its own thread attributes and unwind fields, and the
    // activity and ICU variables at the end.
    EXPECT_EQ(Find(droid, "dbkFCallWrapperAddr"), nullptr);
    EXPECT_EQ(Find(droid, "UTF8CompareLocale")->TypeName, "MarshaledAString");
    EXPECT_EQ(Find(dev, "UTF8CompareLocale")->TypeName, "Pointer");
    EXPECT_EQ(Find(droid, "PTHREAD_ATTR_SIZE"), nullptr);
    EXPECT_EQ(Names(Members(droid, "pthread_attr_t")),
              (std::vector<std::string>{"flags", "stack_base", "stack_size", "guard_size", "sched_policy",
                                        "sched_priority"}));
    EXPECT_EQ(Find(droid, "stack_size")->TypeName, "TSize_T");
    EXPECT_EQ(Members(droid, "TUnwindException").size(), 12u);
    EXPECT_EQ(Find(droid, "InitEvents")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(droid, "HICUUC")->TypeName, "NativeUInt");
}

// What the rows' type texts find while the XE5 Win32 table runs, and the well-known elements it fills.
TEST_F(RebuildTest, DelphiXE5Win32TypeTextsResolveAtTheirRow) {
    Rebuild(29);
    const TPredefinedState &s = Predefined();
    TPascalType *tobject = s.Types.TObject;
    ASSERT_NE(tobject, nullptr);
    auto *free = As<TAbsSubprog>(s.Routines.Get(TRoutineField::Free));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free, Member(tobject, "Free"));
    EXPECT_EQ(free->GetParamCount(), 0);
    ASSERT_NE(s.Routines.Get(TRoutineField::GetMemory), nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::GetMemory)->GetName(), "GetMemory");
    // TMethod, TInterfacedObject, AllocMem and Move are left unstored.
    EXPECT_EQ(s.Types.TMethod, nullptr);
    EXPECT_EQ(s.Types.TInterfacedObject, nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::AllocMem), nullptr);

    // Names that the TObject rows use before section two makes them take TObject, the type listed last.
    for (const char *name : {"ClassType", "ClassParent"})
        EXPECT_EQ(As<TPascalFunction>(Member(tobject, name))->GetResultType(), tobject) << name;
    // The rows pass the internal name _ShortStr as written; the builder maps it to the simple type.
    auto *fieldAddress = As<TAbsSubprog>(Member(tobject, "FieldAddress"));
    ASSERT_NE(fieldAddress, nullptr);
    EXPECT_EQ(fieldAddress->GetParam(0)->PasType, Type("ShortString"));
    EXPECT_EQ(As<TAbsSubprog>(Member(tobject, "FieldAddress", 2))->GetParam(0)->PasType,
              Type("UnicodeString"));

    // The placeholder HINST and PackageInfo of the first section are the ones later rows find.
    TPascalType *hinst = Type("HINST");
    ASSERT_NE(hinst, nullptr);
    EXPECT_EQ(hinst->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasType, hinst);
    EXPECT_EQ(As<TPascalType>(Registered("HINST"))->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "InitTable"))->PasType, Type("PackageInfo"));
    EXPECT_EQ(Type("PackageInfo")->PasTypeKind, ktUnknown);

    // The generic interface twins, and the "T" texts that take the generic interface made just above.
    TPascalType *comparable = Type("IComparable<1>");
    ASSERT_NE(comparable, nullptr);
    EXPECT_NE(comparable, Type("IComparable"));
    EXPECT_EQ(As<TAbsSubprog>(Member(comparable, "CompareTo"))->GetParam(0)->PasType, comparable);
    EXPECT_EQ(Type("IEnumerator")->Members.GetCount() + Type("IEnumerator")->ClassMembers.GetCount(), 3);

    // TVarRec's internal field names map to the types they stand for.
    TPascalType *varRec = Type("TVarRec");
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VString"))->PasType, Type("PShortString"));
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VChar"))->PasType, Type("AnsiChar"));
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt32);
    EXPECT_EQ(Type("THandle")->PasTypeKind, ktUInt32);
}

// The iOS Device table: its slots, and the type texts that take the type listed last.
TEST_F(RebuildTest, DelphiXE5IOSDeviceTypeTextsResolveAtTheirRow) {
    Rebuild(32);
    const TPredefinedState &s = Predefined();
    TPascalType *tobject = s.Types.TObject;
    ASSERT_NE(tobject, nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::Free), Member(tobject, "Free"));
    auto *allocMem = s.Routines.Get(TRoutineField::AllocMem);
    ASSERT_NE(allocMem, nullptr);
    EXPECT_EQ(allocMem->GetName(), "AllocMem");
    auto *move = As<TAbsSubprog>(s.Routines.Get(TRoutineField::Move));
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->GetParamCount(), 3);
    EXPECT_EQ(move->GetParam(0)->PasType, nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::GetMemory)->GetName(), "GetMemory");
    EXPECT_EQ(s.Types.TMethod, nullptr);

    // HINST names the placeholder of the first half; VclInit, which names it a row early, takes PackageInfo.
    TPascalType *hinst = Type("HINST");
    ASSERT_NE(hinst, nullptr);
    EXPECT_EQ(hinst->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasType, hinst);
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("PackageInfo"));
    // The target has no AnsiChar: TVarRec's character fields fall back to the record itself.
    TPascalType *varRec = Type("TVarRec");
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VChar"))->PasType, varRec);
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VClass"))->PasType, Type("TClass"));
    EXPECT_EQ(As<TPascalFunction>(Member(tobject, "ClassType"))->GetResultType(), tobject);
    TPascalType *unwind = Type("TUnwindException");
    EXPECT_EQ(As<TPascalField>(Member(unwind, "exception_cleanup"))->PasType, unwind);
}

// The simulator names HINST only in its second half: the module fields find that type.
TEST_F(RebuildTest, DelphiXE5MobileTypeTextsResolveAtTheirRow) {
    Rebuild(33);
    TPascalType *hinst = Type("HINST");
    ASSERT_NE(hinst, nullptr);
    EXPECT_EQ(hinst->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasType, hinst);
    EXPECT_EQ(As<TAbsSubprog>(Registered("VclInit"))->GetParam(2)->PasType, Type("LongInt"));
    EXPECT_EQ(As<TAbsSubprog>(Predefined().Routines.Get(TRoutineField::Move))->GetParamCount(), 3);

    Rebuild(34);
    TPascalType *attr = Type("pthread_attr_t");
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(As<TPascalField>(Member(attr, "stack_size"))->PasType, Type("TSize_T"));
    EXPECT_EQ(Type("TSize_T")->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalVariable>(Registered("TlsStart"))->PasType, Type("NativeInt"));
    EXPECT_EQ(Predefined().Routines.Get(TRoutineField::GetMemory)->GetName(), "GetMemory");
}

} // namespace
} // namespace tav

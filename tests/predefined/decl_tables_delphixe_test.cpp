// The Delphi XE System declaration table: its counts, the rows that carry a decision, and what their type
// texts resolve to when the rows run.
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

TEST(DeclTablesDelphiXE, Win32CountsPerOperation) {
    const auto &rows = Rows("delphixe_win32");
    // variable, constant, type, root type, field, procedure, function, method
    EXPECT_EQ(OperationCounts(rows), (std::array<int, 8>{72, 164, 206, 2, 250, 67, 110, 91}));
    int valued = 0, owned = 0;
    std::map<std::string, int> fieldVisibility, methodVisibility;
    int classLevel = 0, generic = 0, nested = 0;
    for (const TDeclTableRow &r : rows) {
        switch (r.Operation) {
        case TDeclOperation::AddPredefinedConstant:
            valued += r.HasValue ? 1 : 0;
            owned += r.OwnerRow ? 1 : 0;
            break;
        case TDeclOperation::AddRecordField: ++fieldVisibility[r.Visibility]; break;
        case TDeclOperation::AddPredefinedMethod:
            ++methodVisibility[r.Visibility];
            classLevel += r.ClassMethod ? 1 : 0;
            break;
        case TDeclOperation::AddPredefinedType:
            generic += r.GenericCount;
            nested += r.OwnerRow ? 1 : 0;
            break;
        default: break;
        }
    }
    EXPECT_EQ(valued, 92);
    EXPECT_EQ(owned, 46);
    EXPECT_EQ(fieldVisibility, (std::map<std::string, int>{{"Public", 245}, {"Private", 3}, {"Protected", 2}}));
    EXPECT_EQ(methodVisibility,
              (std::map<std::string, int>{{"Public", 76}, {"Protected", 5}, {"Private", 1}, {"", 9}}));
    EXPECT_EQ(classLevel, 31);
    EXPECT_EQ(generic, 5);
    EXPECT_EQ(nested, 4);
    EXPECT_EQ(DefaultParams(rows), 4);
}

TEST(DeclTablesDelphiXE, Win32Rows) {
    const auto &rows = Rows("delphixe_win32");
    struct TCase {
        int Number;
        const char *Name;
        const char *Kind;  // "" when not compared
        const char *Value; // "" when not compared, "~" for no value text
    } cases[] = {
        {6, "HInstance", "", ""},
        {12, "HINST", "ktUnknown", ""},
        {16, "RTLVersion", "ktUnknown", "22.00"},
        {70, "vmtSelfPtr", "", "88"},
        {80, "vmtParent", "", "48"},
        {81, "vmtEquals", "", "~"},
        {97, "hfMonitorOffset", "", "0"},
        {106, "TArray", "ktArrayDyn", ""},
        {107, "TObject", "ktClass", ""},
        {109, "Free", "", ""},
        {230, "S_FALSE", "", "$00000001"},
        {231, "E_NOINTERFACE", "", "~"},
        {234, "IInterface", "ktInterface", ""},
        {466, "OleVariant", "ktUnknown", ""},
        {634, "sLineBreak", "", "~"},
        {637, "HINST", "ktUInt32", ""},
        {676, "tfCRLF", "", "$1"},
        {869, "GetMemory", "", ""},
        {962, "UnicodeFromLocaleChars", "", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Number);
        const TDeclTableRow &row = rows[c.Number - 1];
        EXPECT_EQ(row.Name, c.Name);
        if (*c.Kind) {
            EXPECT_EQ(row.Kind, c.Kind);
        }
        if (std::string_view(c.Value) == "~") {
            EXPECT_FALSE(row.HasValue);
        } else if (*c.Value) {
            EXPECT_EQ(row.Value, c.Value);
        }
    }
    EXPECT_EQ(rows[5].TypeName, "LongWord");
    EXPECT_EQ(rows[108].PointerName, "TObjectFree");
    EXPECT_EQ(rows[868].PointerName, "GetMemory");
    EXPECT_EQ(ParamText(rows[868]), ".Size:Integer");
    EXPECT_EQ(rows[868].Directives, std::vector<std::string>{"Cdecl"});
    EXPECT_EQ(Find(rows, "TMethod")->PointerName, "");
    const TDeclTableRow *dllProcEx = Find(rows, "DllProcEx");
    EXPECT_EQ(dllProcEx->TypeName, "");
    EXPECT_EQ(dllProcEx->Directives, std::vector<std::string>{"Absolute"});
    EXPECT_EQ(Find(rows, "CoverageLibraryName")->TypeName, "array");
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(Find(rows, "GetHeapStatus")->Directives, (std::vector<std::string>{"Deprecated", "Platform"}));
    EXPECT_EQ(Find(rows, "UnicodeToUtf8", 1)->Directives, (std::vector<std::string>{"Deprecated", "Overload"}));
    EXPECT_EQ(Find(rows, "QueryInterface", 3)->Directives, (std::vector<std::string>{"Stdcall", "Virtual"}));
    EXPECT_EQ(ParamText(*Find(rows, "SetCodePage")), "1S:RawByteString;.CodePage:Word;.Convert:Boolean?");
    EXPECT_EQ(ParamText(*Find(rows, "UTF8ToString", 4)), "/S:array");
    EXPECT_EQ(ParamText(*Find(rows, "Invoke")),
              ".DispID:Integer;/IID:TGUID;.LocaleID:Integer;.Flags:Word;2Params;.VarResult:Pointer;"
              ".ExcepInfo:Pointer;.ArgErr:Pointer");
}

TEST(DeclTablesDelphiXE, Win32Members) {
    const auto &rows = Rows("delphixe_win32");
    // TMonitor: seven fields and 27 methods after its nested types, nine of them without visibility.
    const auto monitor = Members(rows, "TMonitor");
    ASSERT_EQ(monitor.size(), 34u);
    EXPECT_EQ(monitor.front()->Name, "FLockCount");
    EXPECT_EQ(monitor[6]->Name, "FQueueLock");
    EXPECT_EQ(monitor[6]->TypeName, "TSpinLock");
    std::vector<std::string> noVisibility;
    for (const TDeclTableRow *m : monitor)
        if (m->Visibility.empty()) noVisibility.push_back(m->Name);
    EXPECT_EQ(noVisibility, (std::vector<std::string>{"Destroy", "Enter", "Exit", "TryEnter", "Wait", "Pulse",
                                                      "PulseAll", "GetFieldAddress", "GetMonitor"}));
    const TDeclTableRow *monitorNumber = Find(rows, "TMonitor");
    for (const char *nested : {"PWaitingThread", "TWaitingThread", "TSpinWait", "TSpinLock"})
        EXPECT_EQ(Find(rows, nested)->OwnerRow, monitorNumber->Number) << nested;
    EXPECT_EQ(Names(Members(rows, "TSpinWait")),
              (std::vector<std::string>{"YieldThreshold", "Sleep1Threshold", "Sleep0Threshold", "FCount", "Reset",
                                        "SpinCycle"}));
    EXPECT_EQ(Names(Members(rows, "TSpinLock")), (std::vector<std::string>{"FLock", "Enter", "Exit"}));

    // Enumeration values are members of their type; the visibility classes are not members of their set.
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 28u);
    EXPECT_EQ(Members(rows, "dliNotification").size(), 6u);
    EXPECT_TRUE(Members(rows, "TVisibilityClasses").empty());
    EXPECT_EQ(Find(rows, "vcPublished")->OwnerRow, 0);

    // Types without members, and the one field of TTextRec.
    for (const char *name : {"TImgDelayDescr", "TDelayLoadProc", "TDelayLoadInfo", "TCustomAttribute",
                             "TInterfacedClass", "IUnknown", "IInvokable"})
        EXPECT_TRUE(Members(rows, name).empty()) << name;
    EXPECT_EQ(Names(Members(rows, "TTextRec")), std::vector<std::string>{"Buffer"});
    EXPECT_EQ(Members(rows, "TVariantManager").size(), 44u);
    EXPECT_EQ(Members(rows, "TVarData").size(), 30u);

    // TObject: 31 methods, no disposal or qualified name; constructors pass their own type as result text.
    const auto tobject = Members(rows, "TObject");
    ASSERT_EQ(tobject.size(), 31u);
    EXPECT_EQ(Find(rows, "DisposeOf"), nullptr);
    EXPECT_EQ(Find(rows, "QualifiedClassName"), nullptr);
    EXPECT_EQ(tobject.back()->Name, "NewInstance");
    EXPECT_EQ(Find(rows, "_Create")->TypeName, "TClassHelperBase");
    EXPECT_EQ(Find(rows, "Create", 2)->TypeName, "PMonitor");
    EXPECT_EQ(Find(rows, "Create", 3)->MethodKind, "ikConstructor");
    EXPECT_EQ(Find(rows, "Create", 3)->TypeName, "TAggregatedObject");
    // The generic interfaces follow their plain twins and name T and "IEnumerator<1>".
    EXPECT_EQ(Find(rows, "IEnumerable", 2)->GenericCount, 1);
    EXPECT_EQ(Members(rows, "IEnumerable", 2).front()->TypeName, "IEnumerator<1>");
    EXPECT_EQ(ParamText(*Members(rows, "IComparable", 2).front()), ".Value:T");
}

// What the rows make when they run: the kept elements and the type texts that resolve by the fallback.
TEST_F(RebuildTest, DelphiXEWin32RowsResolveAtTheirRow) {
    Rebuild(17);
    const TPredefinedState &s = Predefined();
    TPascalType *tobject = s.Types.TObject;
    ASSERT_NE(tobject, nullptr);
    ASSERT_NE(s.Types.IInterface, nullptr);
    EXPECT_EQ(s.Types.IInterface, Type("IInterface"));

    // Free and GetMemory are kept; TMethod, AllocMem and Move are not.
    EXPECT_EQ(s.Routines.Get(TRoutineField::Free), Member(tobject, "Free"));
    auto *getMemory = As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory));
    ASSERT_NE(getMemory, nullptr);
    EXPECT_EQ(getMemory->GetName(), "GetMemory");
    EXPECT_EQ(s.Types.TMethod, nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::AllocMem), nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::Move), nullptr);

    // TObject names TClass, TGUID and HRESULT before their rows: they take TObject, the type added last.
    EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "ClassType"))->GetResultType(), tobject);
    EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "SafeCallException"))->GetResultType(), tobject);
    EXPECT_EQ(As<TAbsSubprog>(Member(tobject, "GetInterface"))->GetParam(0)->PasType, tobject);
    EXPECT_EQ(As<TAbsSubprog>(Member(tobject, "InheritsFrom"))->GetParam(0)->PasType, tobject);
    // "string" is the Unicode string of this target, without a type element.
    auto *toString = As<TPascalStrucFunction>(Member(tobject, "ToString"));
    ASSERT_NE(toString, nullptr);
    EXPECT_EQ(toString->GetResultType(), nullptr);

    // The plain IEnumerable's GetEnumerator finds the plain IEnumerator, registered first.
    TPascalType *enumerator = Type("IEnumerator");
    ASSERT_NE(enumerator, nullptr);
    EXPECT_FALSE(enumerator->IsGenericDeclaration());
    EXPECT_EQ(As<TPascalStrucFunction>(Member(Type("IEnumerable"), "GetEnumerator"))->GetResultType(), enumerator);
    // T is in no list: GetCurrent of the generic IEnumerator takes that interface, the type added last.
    TPascalType *genericEnumerator = As<TPascalType>(List(ilTypes).FindByName("IEnumerator<1>"));
    ASSERT_NE(genericEnumerator, nullptr);
    EXPECT_EQ(As<TPascalStrucFunction>(Member(genericEnumerator, "GetCurrent"))->GetResultType(),
              genericEnumerator);

    // HINST and PackageInfo: texts find the early placeholders, the registry keeps the later types.
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "InitTable"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalType>(Registered("HINST"))->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalType>(Registered("PackageInfo"))->PasTypeKind, ktPointer);
    EXPECT_EQ(As<TPascalType>(Registered("OleVariant"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(Type("OleVariant")->PasTypeKind, ktOleVariant);

    // Names the intrinsic routines registered first belong to the table's elements afterwards.
    EXPECT_NE(As<TPascalVariable>(Registered("CmdLine")), nullptr);
    EXPECT_NE(As<TPascalFunction>(Registered("Flush")), nullptr);
    EXPECT_NE(As<TPascalConstant>(Registered("fmInOut")), nullptr);

    // Constants owned by their type are its members, counted from 0.
    EXPECT_EQ(As<TPascalConstant>(Registered("rePlatformNotImplemented"))->EnumOrdinal, 27);
    EXPECT_EQ(As<TPascalConstant>(Registered("Sleep0Threshold"))->Owner, Type("TSpinWait"));
    EXPECT_EQ(As<TPascalConstant>(Registered("vcPublic"))->Owner, nullptr);
}

TEST(DeclTablesDelphiXE, XE2OSXCountsAndEnds) {
    const auto &rows = Rows("delphixe2_osx");
    EXPECT_EQ(OperationCounts(rows), (std::array<int, 8>{73, 178, 214, 2, 250, 73, 129, 111}));
    int valued = 0, owned = 0, platformFields = 0;
    for (const TDeclTableRow &r : rows) {
        if (r.Operation == TDeclOperation::AddPredefinedConstant) {
            valued += r.HasValue ? 1 : 0;
            owned += r.OwnerRow ? 1 : 0;
        }
        if (r.Operation == TDeclOperation::AddRecordField && !r.Directives.empty()) {
            EXPECT_EQ(OwnerName(rows, r), "TLibModule") << r.Name;
            EXPECT_EQ(r.Directives, std::vector<std::string>{"Platform"}) << r.Name;
            ++platformFields;
        }
    }
    EXPECT_EQ(valued, 100);
    EXPECT_EQ(owned, 51);
    EXPECT_EQ(platformFields, 5);
    EXPECT_EQ(rows.front().Name, "ExeBaseAddress");
    EXPECT_FALSE(rows.front().HasValue);
    EXPECT_EQ(rows.back().Name, "CP_UTF8");
    EXPECT_EQ(rows.back().Value, "65001");
    EXPECT_EQ(Find(rows, "RTLVersion")->Value, "23.00");
}

TEST(DeclTablesDelphiXE, XE2OSXRowsThatDifferFromXE) {
    const auto &rows = Rows("delphixe2_osx");
    // The placeholder behind PtrToNil is PInitContext here; HINST has one row, between the handle types.
    EXPECT_EQ(Find(rows, "PtrToNil")->Number + 1, Find(rows, "PInitContext")->Number);
    EXPECT_EQ(Find(rows, "PInitContext", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "PInitContext", 2)->Kind, "ktPointer");
    EXPECT_EQ(Find(rows, "HINST", 1)->Kind, "ktUInt32");
    EXPECT_EQ(Find(rows, "HINST", 2), nullptr);
    EXPECT_EQ(Find(rows, "HInstance")->TypeName, "");
    EXPECT_EQ(Find(rows, "MainInstance")->TypeName, "THandle");

    for (const char *name : {"CmdShow", "CmdLine", "RaiseList", "GetHeapStatus", "GetResourceModuleName",
                             "TCVModInfo", "PImageThunkData", "dliNotification", "DelayLoadHelper",
                             "UnloadDelayLoadedDLL", "ExcFrame", "TSystemThreadFuncProc", "TExceptClsProc"})
        EXPECT_EQ(Find(rows, name), nullptr) << name;
    // UTF8CompareLocale is a function; the two leak routines remain only as fields.
    const TDeclTableRow *locale = Find(rows, "UTF8CompareLocale");
    EXPECT_EQ(locale->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(locale->TypeName, "Pointer");
    EXPECT_EQ(Find(rows, "UTF8CompareLocale", 2), nullptr);
    EXPECT_EQ(Find(rows, "RegisterExpectedMemoryLeak")->Operation, TDeclOperation::AddRecordField);
    EXPECT_EQ(Find(rows, "RegisterExpectedMemoryLeak", 2), nullptr);

    EXPECT_TRUE(Find(rows, "GetLastError")->Directives.empty());
    EXPECT_TRUE(Find(rows, "SetLastError")->Directives.empty());
    EXPECT_EQ(Find(rows, "FPower10")->Directives, std::vector<std::string>{"Deprecated"});
    EXPECT_EQ(Find(rows, "CopyArray")->Number + 1, Find(rows, "FinalizeArray")->Number);
    EXPECT_EQ(ParamText(*Find(rows, "CopyArray")), ".Dest:Pointer;.Source:Pointer;.TypeInfo:Pointer;.Count:NativeInt");
    EXPECT_EQ(ParamText(*Find(rows, "BeginThread")),
              ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID");
    EXPECT_EQ(ParamText(*Find(rows, "SysRegisterIPLookupFunc")),
              ".StartAddr:LongInt;.EndAddr:LongInt;.Context:Pointer;.GOT:LongInt;.UnwinderLookup:TUnwinderLookup");
    EXPECT_EQ(ParamText(*Find(rows, "LocaleCharsFromUnicode", 2)),
              "/LocaleName:AnsiString;.Flags:Cardinal;.UnicodeStr:PWideChar;.UnicodeStrLen:Integer;"
              ".LocaleStr:PAnsiChar;.LocaleStrLen:Integer;.DefaultChar:PAnsiChar;.UsedDefaultChar:PLongBool");
    EXPECT_EQ(ParamText(*Find(rows, "StringRefCount", 3)), "/S:WideString");
    EXPECT_EQ(Find(rows, "FindResourceHInstance")->TypeName, "HINST");

    // TMonitor: CacheLineSize between the instance-level methods and the class-level ones; one Private method.
    const auto monitor = Members(rows, "TMonitor");
    ASSERT_EQ(monitor.size(), 36u);
    std::vector<std::string> around;
    std::vector<std::string> privates;
    for (std::size_t i = 0; i < monitor.size(); ++i) {
        if (monitor[i]->Name == "CacheLineSize") {
            ASSERT_GT(i, 0u);
            around = {monitor[i - 1]->Name, monitor[i + 1]->Name};
            EXPECT_FALSE(monitor[i - 1]->ClassMethod);
            EXPECT_TRUE(monitor[i + 1]->ClassMethod);
        }
        if (monitor[i]->Visibility == "Private") privates.push_back(monitor[i]->Name + ParamText(*monitor[i]));
    }
    EXPECT_EQ(around, (std::vector<std::string>{"PulseAll", "Spin"}));
    EXPECT_EQ(privates, std::vector<std::string>{"Destroy.AObject:TObject"});

    // The two Explicit operators of each floating-point record: no directive, told apart by their types.
    for (const char *record : {"TSingleRec", "TDoubleRec", "TExtended80Rec"}) {
        SCOPED_TRACE(record);
        std::vector<const TDeclTableRow *> ops;
        for (const TDeclTableRow *m : Members(rows, record))
            if (m->Name == "Explicit") ops.push_back(m);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ParamText(*ops[0]), ".a:Extended");
        EXPECT_EQ(ops[0]->TypeName, record);
        EXPECT_EQ(ParamText(*ops[1]), std::string(".a:") + record);
        EXPECT_EQ(ops[1]->TypeName, "Extended");
        EXPECT_TRUE(ops[0]->Directives.empty() && ops[1]->Directives.empty());
    }
    EXPECT_EQ(Members(rows, "TSingleRec").size(), 15u);
    EXPECT_EQ(Members(rows, "TFloatSpecial").size(), 9u);
    const auto errors = Names(Members(rows, "TRuntimeError"));
    ASSERT_EQ(errors.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(errors.end() - 3, errors.end()),
              (std::vector<std::string>{"reQuit", "reCodesetConversion", "rePlatformNotImplemented"}));
    for (const char *name : {"TExceptionRecord", "TThreadAttr", "TExtendedRec"})
        EXPECT_TRUE(Members(rows, name).empty()) << name;
    EXPECT_EQ(Members(rows, "TTextRec").size(), 6u);
    EXPECT_EQ(Members(rows, "TInitContext").size(), 10u);
}

TEST_F(RebuildTest, DelphiXE2OSXRowsResolveAtTheirRow) {
    Rebuild(20);
    const TPredefinedState &s = Predefined();
    ASSERT_NE(s.Types.TObject, nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::Free), Member(s.Types.TObject, "Free"));
    auto *getMemory = As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory));
    ASSERT_NE(getMemory, nullptr);
    EXPECT_EQ(getMemory->GetParam(0)->PasType, Type("NativeInt"));
    EXPECT_EQ(s.Types.TMethod, nullptr);

    // OuterContext names the first PInitContext, the placeholder; the registry keeps the pointer type.
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalType>(Registered("PInitContext"))->PasTypeKind, ktPointer);
    // HINST has one row: the module fields and FindHInstance get the ktUInt32 type.
    TPascalType *hinst = Type("HINST");
    ASSERT_NE(hinst, nullptr);
    EXPECT_EQ(hinst->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalField>(Member(Type("TLibModule"), "Instance"))->PasType, hinst);
    EXPECT_EQ(As<TPascalFunction>(Registered("FindHInstance"))->GetResultType(), hinst);
    // "string" results of the new TObject methods have no type element.
    EXPECT_EQ(As<TPascalStrucFunction>(Member(s.Types.TObject, "UnitScope"))->GetResultType(), nullptr);
    EXPECT_NE(As<TPascalConstant>(Registered("reCodesetConversion")), nullptr);
    EXPECT_EQ(As<TPascalConstant>(Registered("reCodesetConversion"))->Owner, Type("TRuntimeError"));

    // CmdLine is neither an intrinsic routine nor a declaration of this target, while XE names it.
    EXPECT_EQ(Registered("CmdLine"), nullptr);
    EXPECT_NE(As<TPascalFunction>(Registered("Flush")), nullptr);
}

} // namespace
} // namespace tav

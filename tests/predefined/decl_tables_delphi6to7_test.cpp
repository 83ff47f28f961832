// The Delphi 6 and Delphi 7 System declaration tables: counts, the rows that carry a decision, the rows
// Delphi 7 adds or changes, and what their type texts resolve to when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

// Rows per operation, constants with a value text and with an owner, untyped variables and fields, fields
// of the word "array".
TEST(DeclTablesDelphi6to7, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
        int Valued;
        int Owned;
        int UntypedVariables;
        int UntypedFields;
        int ArrayFields;
    };
    // clang-format off
    const TCase cases[] = {
        //  table           var const type root field proc func meth  valued owned untyped-var untyped-field array
        {"delphi6_win32", {52, 127, 130, 2, 172, 44, 46, 41},  97, 27,  5, 49, 8},
        {"delphi7_win32", {58, 128, 132, 2, 176, 44, 46, 41},  85, 27, 10, 49, 9},
    };
    // clang-format on
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        const auto &rows = Rows(c.Table);
        EXPECT_EQ(OperationCounts(rows), c.Counts);
        int valued = 0, owned = 0, untypedVariables = 0, untypedFields = 0, arrayFields = 0;
        for (const TDeclTableRow &r : rows) {
            if (r.Operation == TDeclOperation::AddPredefinedConstant) {
                valued += r.HasValue ? 1 : 0;
                owned += r.OwnerRow ? 1 : 0;
            }
            if (r.Operation == TDeclOperation::AddPredefinedVariable) untypedVariables += r.TypeName.empty();
            if (r.Operation == TDeclOperation::AddRecordField) {
                untypedFields += r.TypeName.empty();
                arrayFields += r.TypeName == "array";
            }
        }
        EXPECT_EQ(valued, c.Valued);
        EXPECT_EQ(owned, c.Owned);
        EXPECT_EQ(untypedVariables, c.UntypedVariables);
        EXPECT_EQ(untypedFields, c.UntypedFields);
        EXPECT_EQ(arrayFields, c.ArrayFields);
        // One parameter of the whole table has a default: CheckOwner of LoadResourceModule.
        EXPECT_EQ(DefaultParams(rows), 1);
        EXPECT_EQ(ParamText(*Find(rows, "LoadResourceModule")), ".ModuleName:PChar;.CheckOwner:Boolean?");
        // GetMemory is stored; Free is declared but not stored.
        EXPECT_EQ(Find(rows, "GetMemory")->PointerName, "GetMemory");
        EXPECT_EQ(Find(rows, "Free")->PointerName, "");
        EXPECT_EQ(Members(rows, "TRuntimeError").size(), 25u);
        EXPECT_EQ(Names(Members(rows, "TTextLineBreakStyle")),
                  (std::vector<std::string>{"tlbsLF", "tlbsCRLF"}));
    }
}

TEST(DeclTablesDelphi6to7, Delphi6TellingRows) {
    const auto &rows = Rows("delphi6_win32");
    struct TCase {
        const char *Name;
        int Nth;
        const char *Params;
        const char *Type;
        std::vector<std::string> Directives;
        const char *Value; // "~": no value text
    } cases[] = {
        {"RTLVersion", 1, "", "", {}, "14.1"},
        {"sLineBreak", 1, "", "", {}, "\u00b6"},
        {"varShortInt", 1, "", "", {}, "$0010"},
        {"varStrArg", 1, "", "", {}, "$0048"},
        {"vtInt64", 1, "", "", {}, "16"},
        {"vmtSelfPtr", 1, "", "", {}, "-76"},
        {"vmtDestroy", 1, "", "", {}, "-4"},
        {"vmtQueryInterface", 1, "", "", {}, "0"},
        {"vmtCreateObject", 1, "", "", {}, "12"},
        {"S_FALSE", 1, "", "", {}, "$00000001"},
        {"E_NOTIMPL", 1, "", "", {}, "~"},
        {"opCmpGE", 1, "", "", {}, "19"},
        {"fmInOut", 1, "", "", {}, "$D7B3"},
        {"tfCRLF", 1, "", "", {}, "$1"},
        {"DllProcEx", 1, "", "", {"Absolute"}, "~"},
        {"HPrevInst", 1, "", "LongWord", {"Deprecated"}, "~"},
        {"envp", 1, "", "PPChar", {"Platform"}, "~"},
        {"UnicodeToUtf8",
         1,
         ".Dest:PChar;.Source:PWideChar;.MaxBytes:Integer",
         "Integer",
         {"Deprecated", "Overload"},
         "~"},
        {"UnicodeToUtf8",
         2,
         ".Dest:PChar;.MaxDestBytes:Cardinal;.Source:PWideChar;.SourceChars:Cardinal",
         "Cardinal",
         {"Overload"},
         "~"},
        {"Move", 1, "0Source;2Dest;.Count:Integer", "", {}, "~"},
        {"GetMemory", 1, ".Size:Integer", "Pointer", {"Cdecl"}, "~"},
        {"GetVariantManager", 1, "1VarMgr:TVariantManager", "", {}, "~"},
        {"GetHeapStatus", 1, "", "THeapStatus", {"Platform"}, "~"},
        {"Flush", 1, "1t:Text", "Integer", {}, "~"},
        {"SetLastError", 1, ".ErrorCode:Integer", "", {"Stdcall"}, "~"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Nth));
        const TDeclTableRow *r = Find(rows, c.Name, c.Nth);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(ParamText(*r), c.Params);
        EXPECT_EQ(r->TypeName, c.Type);
        EXPECT_EQ(r->Directives, c.Directives);
        EXPECT_EQ(r->HasValue, std::string_view(c.Value) != "~");
        if (r->HasValue) {
            EXPECT_EQ(r->Value, c.Value);
        }
    }
    EXPECT_EQ(rows.back().Name, "SetLastError");

    // The root types and the classes and interfaces named after them, with their members in order.
    EXPECT_EQ(Names(Members(rows, "IInterface")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    EXPECT_EQ(Names(Members(rows, "TInterfacedObject")),
              (std::vector<std::string>{"FRefCount", "QueryInterface", "_AddRef", "_Release",
                                        "AfterConstruction", "BeforeDestruction", "NewInstance"}));
    const TDeclTableRow *contained = Members(rows, "TContainedObject").at(0);
    EXPECT_EQ(contained->Visibility, "Protected");
    EXPECT_EQ(contained->Directives, (std::vector<std::string>{"Stdcall", "Virtual"}));
    EXPECT_EQ(Members(rows, "TAggregatedObject").at(0)->Visibility, "Private");
    // The last twelve methods of TObject are class methods.
    const auto tobject = Members(rows, "TObject");
    ASSERT_EQ(tobject.size(), 25u);
    for (std::size_t i = 0; i < tobject.size(); ++i)
        EXPECT_EQ(tobject[i]->ClassMethod, i >= 13) << tobject[i]->Name;
    EXPECT_EQ(tobject[12]->MethodKind, "ikDestructor");

    // PackageInfo twice: a placeholder of no kind in group 2, the pointer after PackageInfoTable.
    EXPECT_EQ(Find(rows, "PackageInfo", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "PackageInfo", 1)->Region, 2);
    EXPECT_EQ(Find(rows, "PackageInfo", 2)->Kind, "ktPointer");
    EXPECT_EQ(Find(rows, "PackageInfo", 2)->Number,
              Find(rows, "PackageInfoTable")->Number + 3); // after 2 fields
    EXPECT_EQ(Find(rows, "OleVariant")->Kind, "ktUnknown");
    EXPECT_EQ(Members(rows, "TVarData").size(), 27u);
    EXPECT_EQ(Members(rows, "TVariantManager").size(), 43u);
}

// Delphi 7 is Delphi 6 with 13 rows added and 17 changed; every shared row keeps its place.
TEST(DeclTablesDelphi6to7, Delphi7RowsThatDifferFromDelphi6) {
    const auto &d6 = Rows("delphi6_win32");
    const auto &d7 = Rows("delphi7_win32");
    auto same = [](const TDeclTableRow &a, const TDeclTableRow &b) {
        return a.Operation == b.Operation && a.Name == b.Name && a.Region == b.Region;
    };
    auto columns = [](const TDeclTableRow &r) {
        return std::make_tuple(r.MethodKind, ParamText(r), r.TypeName, r.Kind, r.Visibility, r.ClassMethod,
                               r.Directives, r.HasValue, r.Value, r.PointerName);
    };
    std::vector<std::string> added, changed;
    std::size_t j = 0;
    for (const TDeclTableRow &r6 : d6) {
        while (j < d7.size() && !same(d7[j], r6))
            added.push_back(d7[j++].Name);
        ASSERT_LT(j, d7.size()) << r6.Name;
        if (columns(d7[j]) != columns(r6)) changed.push_back(d7[j].Name);
        ++j;
    }
    for (; j < d7.size(); ++j)
        added.push_back(d7[j].Name);
    EXPECT_EQ(added,
              (std::vector<std::string>{"CoverageLibraryName", "PtrToNil", "RawData", "TCVModInfo", "ModName",
                                        "LibName", "UserData", "PCVModInfo", "VarClearProc", "VarAddRefProc",
                                        "VarCopyProc", "VarToLStrProc", "VarToWStrProc"}));
    EXPECT_EQ(changed, (std::vector<std::string>{"RTLVersion", "vmtSafeCallException", "vmtAfterConstruction",
                                                 "vmtBeforeDestruction", "vmtDispatch", "vmtDefaultHandler",
                                                 "vmtNewInstance", "vmtFreeInstance", "vmtDestroy",
                                                 "vmtQueryInterface", "vmtAddRef", "vmtRelease",
                                                 "vmtCreateObject", "VError", "GetVariantManager",
                                                 "SetVariantManager", "IsVariantManagerSet"}));

    EXPECT_EQ(Find(d7, "RTLVersion")->Value, "15.00");
    EXPECT_EQ(Find(d7, "vmtParent")->Value, "-36");
    EXPECT_FALSE(Find(d7, "vmtSafeCallException")->HasValue);
    EXPECT_FALSE(Find(d7, "PtrToNil")->HasValue);
    EXPECT_EQ(Find(d7, "CoverageLibraryName")->TypeName, "array");
    EXPECT_EQ(Find(d7, "VError")->TypeName, "HRESULT");
    EXPECT_EQ(Members(d7, "TVarData").back()->Name, "RawData");
    EXPECT_EQ(Find(d7, "IsVariantManagerSet")->Directives, (std::vector<std::string>{"Deprecated"}));
    // Where the added runs stand: between DataMark and PackageInfo, after ExceptAddr, after envp.
    auto after = [&d7](const char *name) { return d7[Find(d7, name)->Number].Name; };
    EXPECT_EQ(after("DataMark"), "CoverageLibraryName");
    EXPECT_EQ(after("PtrToNil"), "PackageInfo");
    EXPECT_EQ(after("ExceptAddr"), "TCVModInfo");
    EXPECT_EQ(after("PCVModInfo"), "SetInOutRes");
    EXPECT_EQ(after("envp"), "VarClearProc");
    EXPECT_EQ(after("VarToWStrProc"), "CPUi386");
    for (const TDeclTableRow *f : Members(d7, "TCVModInfo"))
        EXPECT_EQ(f->TypeName, "PChar") << f->Name;
}

TEST_F(RebuildTest, Delphi6And7TypeTextsResolveAtTheirRow) {
    Rebuild(1); // Delphi 1 stores its Free; the parses after it must not see it
    for (int target : {6, 7}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        TPascalType *tobject = s.Types.TObject;
        TPascalType *intf = s.Types.IInterface;
        ASSERT_NE(tobject, nullptr);
        ASSERT_NE(intf, nullptr);
        EXPECT_EQ(intf->GetName(), "IInterface");
        EXPECT_EQ(s.Routines.Get(TRoutineField::Free), nullptr);
        EXPECT_EQ(s.Types.TMethod, nullptr);
        auto *getMemory = As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory, Registered("GetMemory"));

        // TObject's methods name TClass, TGUID, HRESULT and the interface-table pointers before their rows:
        // they get TObject, the type made last. Later rows find the table's own types.
        EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "ClassType"))->GetResultType(), tobject);
        EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "SafeCallException"))->GetResultType(), tobject);
        EXPECT_EQ(As<TAbsSubprog>(Member(tobject, "GetInterface"))->GetParam(0)->PasType, tobject);
        EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "GetInterfaceTable"))->GetResultType(), tobject);
        auto *query = As<TPascalStrucFunction>(Member(intf, "QueryInterface"));
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->GetParam(0)->PasType, Type("TGUID"));
        EXPECT_EQ(query->GetResultType(), Type("HRESULT"));
        EXPECT_EQ(As<TPascalField>(Member(Type("TInterfaceEntry"), "IID"))->PasType, Type("TGUID"));
        EXPECT_EQ(As<TPascalVariable>(Registered("ExceptionClass"))->PasType, Type("TClass"));

        // No row names an ancestor: classes take the root class, interfaces the root interface.
        for (const char *name : {"TInterfacedObject", "TAggregatedObject", "TContainedObject"})
            EXPECT_EQ(Type(name)->Owner, tobject) << name;
        for (const char *name : {"IUnknown", "IInvokable", "IDispatch"})
            EXPECT_EQ(Type(name)->Owner, intf) << name;

        // PackageInfo: texts find the first row, the registry holds the second.
        TPascalType *packageInfo = Type("PackageInfo");
        ASSERT_NE(packageInfo, nullptr);
        EXPECT_EQ(packageInfo->PasTypeKind, ktUnknown);
        EXPECT_EQ(As<TPascalType>(Registered("PackageInfo"))->PasTypeKind, ktPointer);
        EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "InitTable"))->PasType, packageInfo);
        // OleVariant: the simple type comes first in the list.
        EXPECT_NE(Type("OleVariant")->PasTypeKind, ktUnknown);

        auto *error = As<TPascalField>(Member(Type("TVarData"), "VError"));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->PasType, target == 6 ? Type("LongWord") : Type("HRESULT"));
        EXPECT_EQ(Registered("TCVModInfo") != nullptr, target == 7);
        // fmClosed twice: the intrinsic constant without a value, then the table's with one.
        int fmClosed = 0;
        for (int i = 0; i < List(ilConstants).GetCount(); ++i)
            fmClosed += List(ilConstants).GetItem(i)->GetName() == "fmClosed";
        EXPECT_EQ(fmClosed, 2);
        EXPECT_GE(As<TPascalConstant>(Registered("fmClosed"))->ValueKey, 0);
    }
}

} // namespace
} // namespace tav

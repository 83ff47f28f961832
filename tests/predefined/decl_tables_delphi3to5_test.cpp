// The System declaration tables of Delphi 3, 4 and 5: IUnknown as the root interface, the rows each
// release adds or changes, and what their type texts resolve to when the rows run.
#include "model/well_known.h"
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;
using testing::RebuildTest;

std::string Joined(const std::vector<std::string> &items) {
    std::string text;
    for (const std::string &s : items)
        text += (text.empty() ? "" : ",") + s;
    return text;
}

// Rows whose columns are easy to get wrong: the roots, forward type names, changed types and kinds, the
// visibility and directive exceptions, value texts and the one stored routine.
TEST(DeclTablesDelphi3to5, TellingRows) {
    struct TCase {
        const char *Table;
        int Number;
        const char *Name;
        TDeclOperation Operation;
        const char *Params;
        const char *Type;
        const char *Kind;       // type and constant rows
        const char *Visibility; // fields and methods
        const char *Directives;
        const char *Value;   // "~": no value text
        const char *Pointer; // "": none
    } cases[] = {
        {"delphi3_win32", 5, "HInstance", TDeclOperation::AddPredefinedVariable, "", "LongInt", "", "", "",
         "~", ""},
        {"delphi3_win32", 25, "varByRef", TDeclOperation::AddPredefinedConstant, "", "", "ktUnknown", "", "",
         "$4000", ""},
        {"delphi3_win32", 42, "vmtSelfPtr", TDeclOperation::AddPredefinedConstant, "", "", "ktUnknown", "",
         "", "-64", ""},
        {"delphi3_win32", 62, "TObject", TDeclOperation::AddRootType, "", "", "ktClass", "", "", "~",
         "TObject"},
        {"delphi3_win32", 64, "Free", TDeclOperation::AddPredefinedMethod, "", "", "", "PublicPublished", "",
         "~", ""},
        {"delphi3_win32", 67, "Dispatch", TDeclOperation::AddPredefinedMethod, "2Message", "", "",
         "PublicPublished", "", "~", ""},
        {"delphi3_win32", 69, "GetInterface", TDeclOperation::AddPredefinedMethod, "/IID:TGUID;4Obj",
         "Boolean", "", "PublicPublished", "", "~", ""},
        {"delphi3_win32", 92, "D4", TDeclOperation::AddRecordField, "", "array", "", "Public", "", "~", ""},
        {"delphi3_win32", 102, "IUnknown", TDeclOperation::AddRootType, "", "", "ktInterface", "", "", "~",
         "IInterface"},
        {"delphi3_win32", 110, "Invoke", TDeclOperation::AddPredefinedMethod,
         ".DispID:Integer;/"
         "IID:TGUID;.LocaleID:Integer;.Flags:Word;2Params;.VarResult:Pointer;.ExcepInfo:Pointer;"
         ".ArgErr:Pointer",
         "Integer", "", "PublicPublished", "Stdcall", "~", ""},
        {"delphi3_win32", 112, "FRefCount", TDeclOperation::AddRecordField, "", "Integer", "", "Private", "",
         "~", ""},
        {"delphi3_win32", 113, "QueryInterface", TDeclOperation::AddPredefinedMethod, "/IID:TGUID;4Obj",
         "Integer", "", "Protected", "Stdcall", "~", ""},
        {"delphi3_win32", 193, "UnitEntryTable", TDeclOperation::AddPredefinedType, "", "", "ktArrayStat", "",
         "", "~", ""},
        {"delphi3_win32", 246, "Move", TDeclOperation::AddPredefinedProcedure, "0Source;2Dest;.Count:Integer",
         "", "", "", "", "~", ""},
        {"delphi3_win32", 304, "Module", TDeclOperation::AddRecordField, "", "", "", "Public", "", "~", ""},
        {"delphi3_win32", 308, "OleVariant", TDeclOperation::AddPredefinedType, "", "", "ktUnknown", "", "",
         "~", ""},
        {"delphi4_win32", 27, "varAny", TDeclOperation::AddPredefinedConstant, "", "", "ktUnknown", "", "",
         "$0101", ""},
        {"delphi4_win32", 48, "vmtSelfPtr", TDeclOperation::AddPredefinedConstant, "", "", "ktUnknown", "",
         "", "-76", ""},
        {"delphi4_win32", 62, "vmtDispatch", TDeclOperation::AddPredefinedConstant, "", "", "ktUnknown", "",
         "", "-20", ""},
        {"delphi4_win32", 78, "SafeCallException", TDeclOperation::AddPredefinedMethod,
         ".ExceptObject:TObject;.ExceptAddr:Pointer", "HRESULT", "", "PublicPublished", "Virtual", "~", ""},
        {"delphi4_win32", 81, "Dispatch", TDeclOperation::AddPredefinedMethod, "2Message", "", "",
         "PublicPublished", "Virtual", "~", ""},
        {"delphi4_win32", 98, "HRESULT", TDeclOperation::AddPredefinedType, "", "", "ktUInt32", "", "", "~",
         ""},
        {"delphi4_win32", 125, "FRefCount", TDeclOperation::AddRecordField, "", "Integer", "", "Protected",
         "", "~", ""},
        {"delphi4_win32", 129, "BeforeDestruction", TDeclOperation::AddPredefinedMethod, "", "", "", "Public",
         "Override", "~", ""},
        {"delphi4_win32", 219, "RaiseList", TDeclOperation::AddPredefinedFunction, "", "Pointer", "", "", "",
         "~", ""},
        {"delphi4_win32", 257, "EmptyParam", TDeclOperation::AddPredefinedVariable, "", "", "", "", "", "~",
         ""},
        {"delphi4_win32", 268, "BeginThread", TDeclOperation::AddPredefinedFunction,
         ".SecurityAttributes:Pointer;.StackSize:LongWord;.ThreadFunc:TThreadFunc;.Parameter:Pointer;"
         ".CreationFlags:LongWord;1ThreadId:LongWord",
         "Integer", "", "", "", "~", ""},
        {"delphi4_win32", 324, "FindResourceHInstance", TDeclOperation::AddPredefinedFunction,
         ".Instance:LongWord", "LongInt", "", "", "", "~", ""},
        {"delphi4_win32", 342, "DoubleToComp", TDeclOperation::AddPredefinedProcedure,
         ".adouble:Double;1result:Comp", "", "", "", "Cdecl", "~", ""},
        {"delphi4_win32", 345, "GetMemory", TDeclOperation::AddPredefinedFunction, ".Size:Integer", "Pointer",
         "", "", "Cdecl", "~", "GetMemory"},
        {"delphi5_win32", 26, "varStrArg", TDeclOperation::AddPredefinedConstant, "", "", "ktUnknown", "", "",
         "$0048", ""},
        {"delphi5_win32", 99, "HRESULT", TDeclOperation::AddPredefinedType, "", "", "ktInt32", "", "", "~",
         ""},
        {"delphi5_win32", 132, "NewInstance", TDeclOperation::AddPredefinedMethod, "", "TObject", "",
         "Public", "Override", "~", ""},
        {"delphi5_win32", 324, "Proc", TDeclOperation::AddRecordField, "", "TModuleUnloadProcLW", "",
         "Public", "", "~", ""},
        {"delphi5_win32", 332, "LoadResourceModule", TDeclOperation::AddPredefinedFunction,
         ".ModuleName:PChar", "LongWord", "", "", "", "~", ""},
        {"delphi5_win32", 335, "EnumModules", TDeclOperation::AddPredefinedProcedure,
         ".Func:TEnumModuleFuncLW;.Data:Pointer", "", "", "", "Overload", "~", ""},
        {"delphi5_win32", 356, "GetMemory", TDeclOperation::AddPredefinedFunction, ".Size:Integer", "Pointer",
         "", "", "Cdecl", "~", "GetMemory"},
        {"delphi5_win32", 358, "ReallocMemory", TDeclOperation::AddPredefinedFunction,
         ".P:Pointer;.Size:Integer", "Pointer", "", "", "Cdecl", "~", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + std::to_string(c.Number));
        const auto &rows = Rows(c.Table);
        ASSERT_LE(c.Number, static_cast<int>(rows.size()));
        const TDeclTableRow &r = rows[c.Number - 1];
        EXPECT_EQ(r.Name, c.Name);
        EXPECT_EQ(r.Operation, c.Operation);
        EXPECT_EQ(ParamText(r), c.Params);
        EXPECT_EQ(r.TypeName, c.Type);
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_EQ(r.Visibility, c.Visibility);
        EXPECT_EQ(Joined(r.Directives), c.Directives);
        EXPECT_EQ(r.HasValue, std::string(c.Value) != "~");
        if (r.HasValue) {
            EXPECT_EQ(r.Value, c.Value);
        }
        EXPECT_EQ(r.PointerName, c.Pointer);
    }
}

// TObject's methods per release: Delphi 4 adds two and moves Dispatch behind them, now virtual; Free stays
// unstored in all three.
TEST(DeclTablesDelphi3to5, TObjectAndTInterfacedObjectMembers) {
    std::vector<std::string> delphi3;
    for (std::string_view names =
             "Create Free CleanupInstance ClassType Dispatch FieldAddress GetInterface "
             "SafeCallException DefaultHandler FreeInstance Destroy InitInstance ClassName "
             "ClassNameIs ClassParent ClassInfo InstanceSize InheritsFrom MethodAddress "
             "MethodName GetInterfaceEntry GetInterfaceTable NewInstance";
         !names.empty();) {
        const std::size_t end = std::min(names.find(' '), names.size());
        delphi3.emplace_back(names.substr(0, end));
        names.remove_prefix(std::min(end + 1, names.size()));
    }
    std::vector<std::string> delphi4 = delphi3;
    delphi4.erase(std::find(delphi4.begin(), delphi4.end(), "Dispatch"));
    const auto safeCall = std::find(delphi4.begin(), delphi4.end(), "SafeCallException");
    delphi4.insert(safeCall + 1, {"AfterConstruction", "BeforeDestruction", "Dispatch"});
    EXPECT_EQ(Names(Members(Rows("delphi3_win32"), "TObject")), delphi3);
    EXPECT_EQ(Names(Members(Rows("delphi4_win32"), "TObject")), delphi4);
    EXPECT_EQ(Names(Members(Rows("delphi5_win32"), "TObject")), delphi4);
    EXPECT_EQ(Names(Members(Rows("delphi3_win32"), "TInterfacedObject")),
              (std::vector<std::string>{"FRefCount", "QueryInterface", "_AddRef", "_Release"}));
    EXPECT_EQ(Names(Members(Rows("delphi5_win32"), "TInterfacedObject")),
              (std::vector<std::string>{"FRefCount", "QueryInterface", "_AddRef", "_Release",
                                        "AfterConstruction", "BeforeDestruction", "NewInstance"}));
    for (const char *table : {"delphi3_win32", "delphi4_win32", "delphi5_win32"}) {
        SCOPED_TRACE(table);
        const auto &rows = Rows(table);
        std::vector<std::string> virtuals;
        for (const TDeclTableRow *m : Members(rows, "TObject")) {
            EXPECT_EQ(m->Visibility, "PublicPublished") << m->Name;
            if (Joined(m->Directives) == "Virtual") virtuals.push_back(m->Name);
        }
        EXPECT_EQ(virtuals.size(), std::string_view(table) == "delphi3_win32" ? 5u : 8u);
        EXPECT_EQ(Find(rows, "Free")->PointerName, "");
        for (const TDeclTableRow *m : Members(rows, "IUnknown"))
            EXPECT_EQ(m->MethodKind, "ikInterfaceFunc") << m->Name;
    }
}

// Each release against the one before it, by operation, owner and name: what went and how much came.
TEST(DeclTablesDelphi3to5, EachReleaseAddsAndRemovesWhatItStates) {
    using TKey = std::tuple<TDeclOperation, std::string, std::string>;
    auto keys = [](const char *table) {
        std::map<TKey, int> m;
        const auto &rows = Rows(table);
        for (const TDeclTableRow &r : rows)
            ++m[{r.Operation, OwnerName(rows, r), r.Name}];
        return m;
    };
    struct TStep {
        const char *Base;
        const char *Table;
        int Added;
        std::vector<std::string> Removed;
    } steps[] = {
        {"delphi3_win32", "delphi4_win32", 39, {"InOutRes", "RaiseList"}},
        {"delphi4_win32", "delphi5_win32", 11, {}},
    };
    for (const TStep &s : steps) {
        SCOPED_TRACE(s.Table);
        const auto base = keys(s.Base);
        const auto next = keys(s.Table);
        int added = 0;
        std::vector<std::string> removed;
        for (const auto &[key, n] : next) {
            const auto it = base.find(key);
            added += n - (it == base.end() ? 0 : std::min(n, it->second));
        }
        for (const auto &[key, n] : base) {
            const auto it = next.find(key);
            if (it == next.end() || it->second < n) removed.push_back(std::get<2>(key));
        }
        EXPECT_EQ(added, s.Added);
        EXPECT_EQ(removed, s.Removed);
    }
}

TEST_F(RebuildTest, Delphi3RootInterfaceIsIUnknown) {
    Rebuild(4); // Delphi 4 stores GetMemory; the Delphi 3 parse after it must not see it
    Rebuild(3);
    const TPredefinedState &s = Predefined();
    ASSERT_NE(s.Types.TObject, nullptr);
    TPascalType *iunknown = Type("IUnknown");
    ASSERT_NE(iunknown, nullptr);
    EXPECT_EQ(s.Types.IInterface, iunknown);
    EXPECT_EQ(iunknown->Owner, nullptr);
    EXPECT_EQ(Type("IInterface"), nullptr);
    EXPECT_EQ(Type("IDispatch")->Owner, iunknown);
    EXPECT_EQ(Type("TInterfacedObject")->Owner, s.Types.TObject);
    EXPECT_EQ(s.Routines.Get(TRoutineField::Free), nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::GetMemory), nullptr);

    // TClass and TGUID named before their rows get TObject, the type made last; named after them, their rows.
    TPascalType *guid = Type("TGUID");
    ASSERT_NE(guid, nullptr);
    auto *getInterface = As<TAbsSubprog>(Member(s.Types.TObject, "GetInterface"));
    EXPECT_EQ(getInterface->GetParam(0)->PasType, s.Types.TObject);
    EXPECT_EQ(As<TPascalFunction>(Member(s.Types.TObject, "ClassType"))->GetResultType(), s.Types.TObject);
    EXPECT_EQ(As<TAbsSubprog>(Member(iunknown, "QueryInterface"))->GetParam(0)->PasType, guid);
    EXPECT_EQ(As<TPascalVariable>(Registered("ExceptionClass"))->PasType, Type("TClass"));
    EXPECT_EQ(As<TPascalField>(Member(guid, "D4"))->PasTypeKind, ktArrayDyn);

    // Two OleVariant types: the simple one first, and a type text finds it.
    int oleVariants = 0;
    for (int i = 0; i < List(ilTypes).GetCount(); ++i)
        oleVariants += List(ilTypes).GetItem(i)->GetName() == "OleVariant";
    EXPECT_EQ(oleVariants, 2);
    EXPECT_EQ(Type("OleVariant")->PasTypeKind, ktOleVariant);
    // The pointer fix-ups after the table reach the table's PVarData.
    EXPECT_EQ(Type("PVarData")->BaseType, Type("TVarData"));
}

TEST_F(RebuildTest, Delphi4And5TypeHRESULTAndStoreGetMemory) {
    for (auto [target, hresultKind] : {std::pair{4, ktUInt32}, {5, ktInt32}}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        EXPECT_EQ(s.Types.IInterface, Type("IUnknown"));
        EXPECT_EQ(s.Routines.Get(TRoutineField::Free), nullptr);
        auto *getMemory = As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory, Registered("GetMemory"));

        // SafeCallException names HRESULT before its row: TObject. The interface methods after it get it.
        TPascalType *hresult = Type("HRESULT");
        ASSERT_NE(hresult, nullptr);
        EXPECT_EQ(hresult->PasTypeKind, hresultKind);
        EXPECT_EQ(As<TPascalFunction>(Member(s.Types.TObject, "SafeCallException"))->GetResultType(),
                  s.Types.TObject);
        auto *query = As<TPascalFunction>(Member(Type("IUnknown"), "QueryInterface"));
        EXPECT_EQ(query->GetResultType(), hresult);
        EXPECT_EQ(query->ResultVar->PasTypeKind, hresultKind);

        // RaiseList is a function now, InOutRes no variable of the table; EmptyParam has no type.
        EXPECT_NE(As<TPascalFunction>(Registered("RaiseList")), nullptr);
        EXPECT_EQ(List(ilVariables).FindByName("RaiseList"), nullptr);
        auto *emptyParam = As<TPascalVariable>(Registered("EmptyParam"));
        ASSERT_NE(emptyParam, nullptr);
        EXPECT_EQ(emptyParam->PasType, nullptr);
        EXPECT_EQ(emptyParam->PasTypeKind, ktUnknown);
        EXPECT_EQ(Type("PInt64")->BaseType, Type("Int64"));
    }
    // Delphi 5's module-list overloads: both of each pair listed, the older signature first.
    TIdList &procedures = List(ilProcedures);
    int enumModules = 0;
    for (int i = 0; i < procedures.GetCount(); ++i)
        enumModules += procedures.GetItem(i)->GetName() == "EnumModules";
    EXPECT_EQ(enumModules, 2);
    auto *first = As<TAbsSubprog>(procedures.FindByName("EnumModules"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParam(0)->PasType, Type("TEnumModuleFunc"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TModuleUnloadRec"), "Proc"))->PasType,
              Type("TModuleUnloadProcLW"));
}

} // namespace
} // namespace tav

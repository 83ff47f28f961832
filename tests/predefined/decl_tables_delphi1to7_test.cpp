// The System declaration tables of the early compilers: the rows that set them apart, and what their type
// texts resolve to when the rows run.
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

// Rows whose columns are easy to get wrong: empty type names, constants without a value, the stored Free.
TEST(DeclTablesDelphi1, TellingRows) {
    const auto &rows = Rows("delphi1_win16");
    struct TCase {
        int Number;
        const char *Name;
        TDeclOperation Operation;
        const char *Params;
        const char *Type;
        bool ClassMethod;
        std::vector<std::string> Directives;
    } cases[] = {
        {2, "Create", TDeclOperation::AddPredefinedMethod, "", "TObject", false, {}},
        {3, "Destroy", TDeclOperation::AddPredefinedMethod, "", "", false, {"Virtual"}},
        {7, "DefaultHandler", TDeclOperation::AddPredefinedMethod, "2Message", "", false, {"Virtual"}},
        {9, "FieldAddress", TDeclOperation::AddPredefinedMethod, "/Name", "Pointer", false, {}},
        {10, "NewInstance", TDeclOperation::AddPredefinedMethod, "", "TObject", true, {"Virtual"}},
        {15, "InstanceSize", TDeclOperation::AddPredefinedMethod, "", "Word", true, {}},
        {17, "MethodAddress", TDeclOperation::AddPredefinedMethod, "/Name", "Pointer", true, {}},
        {34, "VExtended", TDeclOperation::AddRecordField, "", "", false, {}},
        {39, "VClass", TDeclOperation::AddRecordField, "", "TClass", false, {}},
        {60, "Input", TDeclOperation::AddPredefinedVariable, "", "Text", false, {}},
        {63, "FSafeDivideR", TDeclOperation::AddPredefinedProcedure, "", "", false, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TDeclTableRow &r = rows[c.Number - 1];
        EXPECT_EQ(r.Name, c.Name);
        EXPECT_EQ(r.Operation, c.Operation);
        EXPECT_EQ(ParamText(r), c.Params);
        EXPECT_EQ(r.TypeName, c.Type);
        EXPECT_EQ(r.ClassMethod, c.ClassMethod);
        EXPECT_EQ(r.Directives, c.Directives);
    }
    for (const TDeclTableRow *m : Members(rows, "TObject"))
        EXPECT_EQ(m->Visibility, "PublicPublished") << m->Name;
    for (const TDeclTableRow *f : Members(rows, "TVarRec"))
        EXPECT_EQ(f->Visibility, "Public") << f->Name;

    // Twenty run-time values as constants, four of them without a value text.
    std::vector<std::string> withoutValue;
    for (int n = 40; n <= 59; ++n) {
        const TDeclTableRow &r = rows[n - 1];
        EXPECT_EQ(r.Operation, TDeclOperation::AddPredefinedConstant) << r.Name;
        if (!r.HasValue) withoutValue.push_back(r.Name);
    }
    EXPECT_EQ(withoutValue, (std::vector<std::string>{"ExitProc", "ErrorAddr", "HeapError", "CmdLine"}));
    EXPECT_EQ(Find(rows, "SelectorInc")->Value, "$1000");
    EXPECT_EQ(Find(rows, "HInstance")->Value, "0");
    EXPECT_EQ(Find(rows, "vtClass")->Value, "8");
    EXPECT_EQ(Find(rows, "TClass", 2), nullptr); // the second TClass comes from the intrinsic routines
}

TEST_F(RebuildTest, Delphi1RowsResolveAgainstTheIntrinsicRoutines) {
    Rebuild(1);
    const TPredefinedState &s = Predefined();
    ASSERT_NE(s.Types.TObject, nullptr);
    EXPECT_EQ(s.Types.IInterface, nullptr);
    auto *free = As<TAbsSubprog>(Member(s.Types.TObject, "Free"));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::Free), free);
    EXPECT_EQ(s.Routines.Get(TRoutineField::GetMemory), nullptr);

    // TClass twice: the intrinsic one first, and every type text of the table finds that one.
    std::vector<TPascalType *> classRefs;
    for (int i = 0; i < List(ilTypes).GetCount(); ++i)
        if (auto *t = As<TPascalType>(List(ilTypes).GetItem(i)); t && t->GetName() == "TClass") classRefs.push_back(t);
    ASSERT_EQ(classRefs.size(), 2u);
    EXPECT_EQ(Type("TClass"), classRefs[0]);
    EXPECT_EQ(As<TPascalFunction>(Member(s.Types.TObject, "ClassType"))->GetResultType(), classRefs[0]);
    TPascalType *varRec = Type("TVarRec");
    ASSERT_NE(varRec, nullptr);
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VClass"))->PasType, classRefs[0]);
    // An empty type name gives no type and no kind.
    auto *extended = As<TPascalField>(Member(varRec, "VExtended"));
    EXPECT_EQ(extended->PasType, nullptr);
    EXPECT_EQ(extended->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalFunction>(Member(s.Types.TObject, "ClassName"))->ResultVar->PasTypeKind, ktShortString);

    // HInstance: the intrinsic variable stays in its list beside the table's constant.
    EXPECT_NE(As<TPascalConstant>(Registered("HInstance")), nullptr);
    EXPECT_NE(As<TPascalVariable>(List(ilVariables).FindByName("HInstance")), nullptr);

    // A later parse for a target without a table finds neither the root class nor Free.
    Rebuild(0);
    EXPECT_EQ(Predefined().Types.TObject, nullptr);
    EXPECT_EQ(Predefined().Routines.Get(TRoutineField::Free), nullptr);
}

TEST(DeclTablesDelphi2, TellingRows) {
    const auto &rows = Rows("delphi2_win32");
    struct TCase {
        int Number;
        const char *Name;
        const char *Params;
        const char *Type;
        const char *Value; // "~": no value text
    } cases[] = {
        {1, "varEmpty", "", "", "$0000"},
        {14, "varUnknown", "", "", "$000D"},
        {15, "varByte", "", "", "$0011"},
        {19, "varByRef", "", "", "$4000"},
        {33, "vtVariant", "", "", "13"},
        {40, "FieldAddress", "/Name:ShortString", "Pointer", "~"},
        {111, "GetMem", "", "", "~"},
        {167, "BeginThread",
         ".SecurityAttributes:Pointer;.StackSize:Integer;.ThreadFunc:TThreadFunc;.Parameter:Pointer;"
         ".CreationFlags:Integer;1ThreadId:Integer",
         "Integer", "~"},
        {170, "Move", "0Source;2Dest;.Count:Integer", "", "~"},
        {193, "VarArrayCreate", "/Bounds:array;.VarType:Integer", "Variant", "~"},
        {202, "VarDispProc", "", "", "~"},
        {203, "UniqueString", "1str:AnsiString", "", "~"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TDeclTableRow &r = rows[c.Number - 1];
        EXPECT_EQ(r.Name, c.Name);
        EXPECT_EQ(ParamText(r), c.Params);
        EXPECT_EQ(r.TypeName, c.Type);
        EXPECT_EQ(r.HasValue, std::string(c.Value) != "~");
        if (r.HasValue) {
            EXPECT_EQ(r.Value, c.Value);
        }
    }
    // Free is declared but not stored; the root class is the only pointer the table fills.
    EXPECT_EQ(Find(rows, "Free")->PointerName, "");
    EXPECT_EQ(Names(Members(rows, "TMemoryManager")), (std::vector<std::string>{"GetMem", "FreeMem", "ReallocMem"}));
}

TEST_F(RebuildTest, Delphi2TClassBeforeItsRowGetsTheRootClass) {
    Rebuild(1); // Delphi 1 stores its Free; the Delphi 2 parse after it must not see it
    Rebuild(2);
    const TPredefinedState &s = Predefined();
    ASSERT_NE(s.Types.TObject, nullptr);
    EXPECT_EQ(s.Types.IInterface, nullptr);
    EXPECT_EQ(s.Routines.Get(TRoutineField::Free), nullptr);
    TPascalType *classRef = Type("TClass");
    ASSERT_NE(classRef, nullptr);
    EXPECT_EQ(classRef->PasTypeKind, ktClassRef);
    // Named before row 54: the type made last, TObject. Named after it: the TClass of the table.
    EXPECT_EQ(As<TPascalFunction>(Member(s.Types.TObject, "ClassType"))->GetResultType(), s.Types.TObject);
    EXPECT_EQ(As<TPascalFunction>(Member(s.Types.TObject, "ClassParent"))->GetResultType(), s.Types.TObject);
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarRec"), "VClass"))->PasType, classRef);
    EXPECT_EQ(As<TPascalVariable>(Registered("ExceptionClass"))->PasType, classRef);
    // The table's variables stand beside the intrinsic functions of the same names.
    EXPECT_NE(As<TPascalVariable>(Registered("CmdLine")), nullptr);
    EXPECT_NE(As<TAbsSubprog>(List(ilFunctions).FindByName("CmdLine")), nullptr);
    auto *bounds = As<TPascalField>(Member(Type("TVarArray"), "Bounds"));
    EXPECT_EQ(bounds->PasType, nullptr);
    EXPECT_EQ(bounds->PasTypeKind, ktArrayDyn);
    EXPECT_EQ(As<TPascalField>(Member(Type("TMemoryManager"), "GetMem"))->PasTypeKind, ktUnknown);
}

} // namespace
} // namespace tav

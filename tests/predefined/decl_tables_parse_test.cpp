// A unit parsed for every target that runs a System declaration table: the names it uses resolve to the
// elements that the table (or the intrinsic routines) made.
#include "parser/code_parser_fixture.h"
#include "predefined/decl_table_rows.h"
#include "predefined/predefined_builder.h"
#include "predefined/routine_queries.h"

namespace tav::testing {
namespace {

TEST_F(CodeParserTest, AUnitResolvesThePredefinedDeclarationsOfEveryTable) {
    const std::string text = "unit U;\n"
                             "interface\n"
                             "implementation\n"
                             "procedure P(const G: TGUID);\n"
                             "var O: TObject;\n"
                             "  I: IInterface;\n"
                             "begin\n"
                             "  if Length('ab') = 0 then Exit;\n"
                             "  if HInstance = 0 then O := nil;\n"
                             "end;\n"
                             "end.\n";
    WithReportedModule = true;
    int targets = 0;
    for (int target = 0; target < kRoutineTargetCount; ++target) {
        if (!DeclDispatchFor(target)) continue;
        SCOPED_TRACE(target);
        ++targets;
        ASSERT_NO_THROW(Parse(text, target));
        const TPredefinedState &s = Predefined();
        auto variable = [this](std::string_view name) -> TAbsElement * {
            for (TPascalVariable *v : Parser->Variables)
                if (v->GetName() == name) return v->PasType;
            return nullptr;
        };
        TAbsSubprog *p = Routine("P");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->GetParamCount(), 1);
        EXPECT_EQ(p->GetParam(0)->PasType, s.RegisteredByName("TGUID"));
        EXPECT_EQ(variable("O"), s.Types.TObject);
        EXPECT_EQ(variable("I"), s.Types.IInterface);
        EXPECT_EQ(Parser->UnresolvedTypeRefs->GetCount(), 0);
        // The routines and the variable of the statements are the predefined ones the symbol tables start with.
        for (const char *name : {"Length", "Exit", "HInstance", "TGUID"}) {
            const TAbsElement *e = s.RegisteredByName(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_TRUE(e->IsPredefined()) << name;
        }
        EXPECT_EQ(s.RegisteredByName("Length"), s.Routines.Get(TRoutineField::Length));
        EXPECT_EQ(s.RegisteredByName("Exit"), s.Routines.Get(TRoutineField::Exit));
        EXPECT_NE(As<TPascalVariable>(s.RegisteredByName("HInstance")), nullptr);
    }
    EXPECT_EQ(targets, 112);
}

} // namespace
} // namespace tav::testing

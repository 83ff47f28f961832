// A unit parsed for every target that runs a System declaration table: the names it uses resolve to the
// elements that the table (or the intrinsic routines) made.
#include "parser/code_parser_fixture.h"
#include "predefined/decl_table_rows.h"
#include "predefined/predefined_builder.h"
#include "predefined/routine_queries.h"

#include <algorithm>
#include <string>

namespace tav::testing {
namespace {

// The unit below for one target: the root interface and TGUID only where its table declares them (the
// early tables have neither, or IUnknown as the root interface).
struct TUnitFor {
    std::string Text;
    std::string RootInterface; // empty: the table has none
    bool HasTGUID = false;
};

TUnitFor UnitFor(int target) {
    TUnitFor u;
    for (const TDeclTableRow &r : DeclTableForTarget(target)) {
        if (r.Operation == TDeclOperation::AddRootType && r.Kind == "ktInterface") u.RootInterface = r.Name;
        if (r.AddsType() && r.Name == "TGUID") u.HasTGUID = true;
    }
    u.Text = "unit U;\n"
             "interface\n"
             "implementation\n"
             "procedure P(" +
             std::string(u.HasTGUID ? "const G: TGUID" : "G: Integer") +
             ");\n"
             "var O: TObject;\n" +
             (u.RootInterface.empty() ? std::string() : "  I: " + u.RootInterface + ";\n") +
             "begin\n"
             "  if Length('ab') = 0 then Exit;\n"
             "  if HInstance = 0 then O := nil;\n"
             "end;\n"
             "end.\n";
    return u;
}

TEST_F(CodeParserTest, AUnitResolvesThePredefinedDeclarationsOfEveryTable) {
    WithReportedModule = true;
    int targets = 0;
    for (int target = 0; target < kRoutineTargetCount; ++target) {
        if (!DeclDispatchFor(target)) continue;
        SCOPED_TRACE(target);
        ++targets;
        const TUnitFor unit = UnitFor(target);
        ASSERT_NO_THROW(Parse(unit.Text, target));
        const TPredefinedState &s = Predefined();
        auto variable = [this](std::string_view name) -> TAbsElement * {
            for (TPascalVariable *v : Parser->Variables)
                if (v->GetName() == name) return v->PasType;
            return nullptr;
        };
        TAbsSubprog *p = Routine("P");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->GetParamCount(), 1);
        if (unit.HasTGUID) {
            EXPECT_EQ(p->GetParam(0)->PasType, s.RegisteredByName("TGUID"));
        }
        EXPECT_EQ(variable("O"), s.Types.TObject);
        ASSERT_NE(s.Types.TObject, nullptr);
        if (!unit.RootInterface.empty()) {
            EXPECT_EQ(variable("I"), s.Types.IInterface);
            EXPECT_EQ(s.RegisteredByName(unit.RootInterface), s.Types.IInterface);
        } else {
            EXPECT_EQ(s.Types.IInterface, nullptr);
        }
        EXPECT_EQ(Parser->UnresolvedTypeRefs->GetCount(), 0);
        // The routines and the variable of the statements are the predefined ones the symbol tables start with.
        for (const char *name : {"Length", "Exit", "HInstance"}) {
            const TAbsElement *e = s.RegisteredByName(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_TRUE(e->IsPredefined()) << name;
        }
        EXPECT_EQ(s.RegisteredByName("Length"), s.Routines.Get(TRoutineField::Length));
        EXPECT_EQ(s.RegisteredByName("Exit"), s.Routines.Get(TRoutineField::Exit));
        // HInstance is the intrinsic variable, or the table's constant declared after it where there is one.
        const auto &rows = DeclTableForTarget(target);
        const bool hinstanceConstant =
            std::any_of(rows.begin(), rows.end(), [](const TDeclTableRow &r) {
                return r.Name == "HInstance" && r.Operation == TDeclOperation::AddPredefinedConstant;
            });
        if (hinstanceConstant) {
            EXPECT_NE(As<TPascalConstant>(s.RegisteredByName("HInstance")), nullptr);
        } else {
            EXPECT_NE(As<TPascalVariable>(s.RegisteredByName("HInstance")), nullptr);
        }
    }
    EXPECT_EQ(targets, 121);
}

} // namespace
} // namespace tav::testing

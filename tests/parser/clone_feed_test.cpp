// The code parser feeds the duplicate-code token map: the tokens of the statements of reported routines,
// with a range per routine and per statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parser/clone_code_manager.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav {
namespace {

using CloneFeedTest = testing::CodeParserTest;

TEST_F(CloneFeedTest, StatementsOfRoutinesFillTheMap) {
    Parse("unit U;\ninterface\nimplementation\n"
          "procedure P;\nvar A, B: Integer;\nbegin\n  if A = 1 then B := 2 else B := 3;\n  A := 4;\nend;\n"
          "procedure Q;\nbegin\n  P;\nend;\n"
          "end.\n",
          20, false, "U");
    const TCloneCodeManager &map = *Context->CloneCodeManager;
    const TCloneTokenArray &tokens = map.GetTokens();
    ASSERT_EQ(map.GetModules().size(), 1u);
    const TCloneModule &module = *map.GetModules()[0];
    EXPECT_EQ(module.ModIndex, 2);
    ASSERT_EQ(module.Subs.size(), 2u);
    const TCloneSub &p = module.Subs[0];
    EXPECT_EQ(p.Subprog, Routine("P"));
    EXPECT_EQ(module.Subs[1].Subprog, Routine("Q"));
    EXPECT_EQ(p.Last, module.Subs[1].First - 1);
    // Statements start after then and after else, and at the next statement.
    std::vector<std::uint64_t> before;
    for (const TCloneStatement &s : p.Statements)
        if (s.First > 0) before.push_back(tokens[std::size_t(s.First - 1)]);
    EXPECT_NE(std::find(before.begin(), before.end(), 50u), before.end());
    EXPECT_NE(std::find(before.begin(), before.end(), 16u), before.end());
    ASSERT_FALSE(p.Statements.empty());
    const TCloneStatement &last = p.Statements.back();
    EXPECT_EQ(last.Line, 7);
    // A := 4, without the ";": the resolved name stands for its variable's type, a bound routine (no type)
    // for 0.
    const TAbsBaseElement *a = nullptr;
    for (TPascalVariable *v : Parser->Variables)
        if (v->GetName() == "A") a = v;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::vector<std::uint64_t>(tokens.begin() + last.First, tokens.begin() + p.Last + 1),
              (std::vector<std::uint64_t>{TCloneCodeManager::ElementIdentity(a->PasType), 4, 35}));
    const TCloneSub &q = module.Subs[1];
    EXPECT_EQ(tokens[std::size_t(q.First)], 0u); // P
}

} // namespace
} // namespace tav

#include "parser/overload_call_stack.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "machinery_fixture.h"
#include "model/element_pools.h"

namespace tav {
namespace {

struct ValueCase {
    std::uint8_t Kind;
    const char *Text;
    std::int64_t Int;
    double Float;
};

TEST(OverloadCallParam, ReadsLiteralValues) {
    const ValueCase cases[] = {
        {ArgKind::Integer, "42", 42, 0},  {ArgKind::Integer, "-7", -7, 0}, {ArgKind::Integer, "2*3+1", 7, 0},
        {ArgKind::Integer, "abc", 0, 0},  {ArgKind::Float, "1.5", 0, 1.5}, {ArgKind::Float, "1.5e2", 0, 150},
        {ArgKind::Float, "1/4", 0, 0.25}, {ArgKind::Float, "abc", 0, 0},   {ArgKind::Element, "12", 0, 0},
    };
    // A locale whose decimal separator is "," must not change the reading.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const ValueCase &c : cases) {
        TOverloadCallParam p({0, 1});
        p.Kind = c.Kind;
        p.SetValueText(c.Text);
        EXPECT_EQ(p.IntValue, c.Int) << c.Text;
        EXPECT_DOUBLE_EQ(p.FloatValue, c.Float) << c.Text;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

class OverloadCallsTest : public testing::MachineryTest {};

TEST_F(OverloadCallsTest, ContainsNeedsRoutineAndCallerToMatch) {
    TPascalProcedure *routine = NewPascalProcedure("P", {0, 1}, 27);
    TPascalProcedure *caller1 = NewPascalProcedure("A", {0, 2}, 27);
    TPascalProcedure *caller2 = NewPascalProcedure("B", {0, 3}, 27);
    TOverloadCallsStack stack;
    stack.Push(std::make_unique<TOverloadCall>(routine, caller1));
    stack.Push(std::make_unique<TOverloadCall>(caller2, nullptr));
    EXPECT_TRUE(stack.Contains(routine, caller1));
    EXPECT_FALSE(stack.Contains(routine, caller2));
    EXPECT_FALSE(stack.Contains(routine, nullptr));
    EXPECT_TRUE(stack.Contains(caller2, nullptr));

    auto call = stack.Pop();
    ASSERT_TRUE(call);
    call->Params.push_back(std::make_unique<TOverloadCallParam>(TLoc{0, 3}));
    call->Params.back()->AddElement(routine, 2);
    EXPECT_EQ(call->Params.back()->RefCounts, std::vector<int>{2});
    EXPECT_EQ(stack.Count(), 1);
    stack.Pop();
    EXPECT_EQ(stack.Pop(), nullptr);
}

} // namespace
} // namespace tav

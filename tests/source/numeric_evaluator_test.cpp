#include "source/numeric_evaluator.h"

#include "foundation/string_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tav {
namespace {

TEST(NumEvaluator, IntegerResults) {
    struct Case {
        const char *text;
        int64_t value;
    } cases[] = {
        {"7 div 2", 3},      {"-7 div 2", -3},
        {"-7 mod 2", -1},    {"7 / 2", 4},
        {"5 / 2", 2},        {"2^3^2", 512},
        {"-2^2", -4},        {"(1 + 2) * 3", 9},
        {"1 shl 65", 2},     {"10 shr 1", 5},
        {"-1 shr 63", 1},    {"round(2.5)", 2},
        {"round(3.5)", 4},   {"hi(258)", 1},
        {"lo(258)", 2},      {"not(0)", -1},
        {"pi", 3},           {"sqr(3)", 9},
        {"1 OR 2", 3},       {"6 And 3", 2},
        {"5 xor 1", 4},      {"2 * (3 + 4) div 2", 7},
        {"trunc(-2.7)", -2}, {"", 0},
        {"1e-13", 0},        {"(-2^63) mod -1", 0},
    };
    for (const Case &c : cases) {
        bool error = true;
        EXPECT_EQ(EvaluateIntExpression(c.text, error), c.value) << c.text;
        EXPECT_FALSE(error) << c.text;
    }
}

TEST(NumEvaluator, RealResults) {
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"7 / 2", 3.5},  {".5 + 1", 1.5}, {"2.5e3", 2500}, {"pi", 3.141592653589793}, {"frac(-2.5)", -0.5},
        {"int(2.7)", 2}, {"sqrt(16)", 4}, {"2^-1", 0.5},   {"1.5E-2", 0.015},         {"1e-400", 0},
    };
    for (const Case &c : cases) {
        bool error = true;
        EXPECT_DOUBLE_EQ(EvaluateFloatExpression(c.text, error), c.value) << c.text;
        EXPECT_FALSE(error) << c.text;
    }
}

// Every malformed or failing text ends as an error code; none throws, hangs or overflows the stack.
TEST(NumEvaluator, ErrorsAreReportedNeverThrown) {
    std::string deep(100000, '(');
    std::string signs(100000, '-');
    std::string powers;
    for (int i = 0; i < 50000; ++i)
        powers += "2^";
    powers += "1";
    struct Case {
        std::string text;
        int code; // the last code set
    } cases[] = {
        {"1/0", neArithmetic},
        {"0/0", neArithmetic},
        {"1 div 0", neArithmetic},
        {"1 mod 0", neArithmetic},
        {"(-2^63) div -1", neArithmetic},
        {"(1", neStructure},
        {"1 +", neStructure},
        {"abs(-1)", neStructure},
        {"not 5", neStructure},
        {"1.2.3", neMalformedNumber},
        {"1ex", neStructure},
        {"x", neStructure},
        {"1 ! 2", neStructure},
        {"1e999999999", neArithmetic},
        {"1e99999999999999999999999", neArithmetic},
        {"10^400", neArithmetic},
        {"sqrt(-1)", neArithmetic},
        {"ln(0)", neArithmetic},
        {"exp(1000)", neArithmetic},
        {"round(1e300)", neArithmetic},
        {"1e300 div 1", neArithmetic},
        {"sqrt(4", neRightParenExpected},
        {"inf", neStructure},
        {"nan", neStructure},
        {"0x1F", neStructure},
        {std::string("1\0"
                     "2",
                     3),
         neStructure},
        {"\xC3\xA9", neStructure},
        {deep + "1", neStructure},
        {signs + "1", neStructure},
        {powers, neStructure},
    };
    for (const Case &c : cases) {
        std::string label = c.text.substr(0, 30);
        TNumEvaluator evaluator(c.text);
        EXPECT_NO_THROW(evaluator.Evaluate()) << label;
        EXPECT_NE(evaluator.ErrorCode(), 0) << label;
        bool error = false;
        EXPECT_NO_THROW(EvaluateIntExpression(c.text, error)) << label;
        EXPECT_TRUE(error) << label;
        EXPECT_NO_THROW(EvaluateFloatExpression(c.text, error)) << label;
        EXPECT_TRUE(error) << label;
    }
}

TEST(NumEvaluator, SpecificErrorCodes) {
    struct Case {
        const char *text;
        int code;
    } cases[] = {
        {"1/0", neArithmetic}, {"1.2.3", neMalformedNumber},     {"(1", neStructure},
        {"1 +", neStructure},  {"sqrt(4", neRightParenExpected},
    };
    for (const Case &c : cases) {
        TNumEvaluator evaluator(c.text);
        evaluator.Evaluate();
        EXPECT_EQ(evaluator.ErrorCode(), c.code) << c.text;
    }
}

TEST(NumEvaluator, OperatorWordsAreReplacedInsideWordsToo) {
    EXPECT_EQ(TNumEvaluator::PrepareText("7 DIV 2 or 1 Xor 3"), "7 & 2 ] 1 @ 3");
    EXPECT_EQ(TNumEvaluator::PrepareText("floor"), "flo]");
}

TEST(NumEvaluator, NumberReader) {
    struct Case {
        const char *text;
        double value;
        int errorPos;
    } cases[] = {
        {"12", 12, 0}, {"-1.5", -1.5, 0}, {"5.", 5, 0},  {"2e3  ", 2000, 0},           {"1.2.3", 0, 4},
        {"1e", 0, 3},  {"", 0, 1},        {"inf", 0, 1}, {"1e999999999", INFINITY, 0},
    };
    for (const Case &c : cases) {
        double value = -99;
        int errorPos = -1;
        StrToNumber(c.text, value, errorPos);
        EXPECT_EQ(errorPos, c.errorPos) << c.text;
        if (c.errorPos == 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(NumEvaluator, FunctionTable) {
    EXPECT_EQ(FindMathFunction("arctan"), 0);
    EXPECT_EQ(FindMathFunction("sqrt"), 14);
    EXPECT_EQ(FindMathFunction("abs"), -1);
    EXPECT_EQ(FindMathFunction("SQRT"), -1);
    EXPECT_FALSE(IsEvaluatorFunctionName(-1));
}

} // namespace
} // namespace tav

namespace tav {
namespace {

TEST(NumEvaluator, RegisteredFunctionNamesKeepTheirIds) {
    TStringTable identifiers(false);
    int sqrtId = identifiers.Add("Sqrt"); // interned earlier, in another spelling
    int otherId = identifiers.Add("other");
    RegisterEvaluatorFunctionNames(identifiers);
    EXPECT_TRUE(IsEvaluatorFunctionName(sqrtId));
    EXPECT_EQ(identifiers.IndexOf("sqrt"), sqrtId);
    EXPECT_TRUE(IsEvaluatorFunctionName(identifiers.IndexOf("ABS")));
    EXPECT_TRUE(IsEvaluatorFunctionName(identifiers.IndexOf("trunc")));
    EXPECT_FALSE(IsEvaluatorFunctionName(otherId));
    EXPECT_FALSE(IsEvaluatorFunctionName(-1));
    int count = identifiers.GetCount();
    RegisterEvaluatorFunctionNames(identifiers);
    EXPECT_EQ(identifiers.GetCount(), count);
}

} // namespace
} // namespace tav

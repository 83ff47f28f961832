#include "source/expression_tokens.h"

#include "foundation/string_table.h"
#include "source/number_text.h"
#include "source/numeric_evaluator.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ExprTokens, KindOfText) {
    TStringTable identifiers(false);
    RegisterEvaluatorFunctionNames(identifiers);
    TTokenWordContext context{&identifiers, [](std::string_view s) { return s == "mod" || s == "string"; }};
    struct Case {
        const char *text;
        TExprToken kind;
    } cases[] = {
        {"$1F", etConstHexInteger},
        {"31", etConstInteger},
        {"1.5", etConstFloat},
        {"1E5", etConstInteger},
        {".", etDot},
        {"E", etSymbol},
        {"'a'", etConstString},
        {"'", etSymbol},
        {"AND", etAnd},
        {"Xor", etXor},
        {"true", etConstBoolean},
        {"FALSE", etConstBoolean},
        {"mod", etKeyword},
        {"sqrt", etMathFunc},
        {"ABS", etMathFunc},
        {"foo", etSymbol},
        {"(", etUnkLeftParen},
        {")", etUnkRightParen},
        {"<", etUnkLeftChevron},
        {">", etUnkRightChevron},
        {"=", etEqual},
        {"/", etDiv},
        {"*", etMultiply},
        {"@", etAddressOf},
        {";", etSemicolon},
        {"div", etIntegerDiv},
        {"nil", etNil},
        {"inf", etSymbol},
        {"nan", etSymbol},
        {"0x1F", etSymbol},
        {"$", etSymbol},
        {"1e", etSymbol},
        {"99999999999999999999", etConstInteger},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TokenDisplayName(TokenKindOfText(c.text, context)), TokenDisplayName(c.kind)) << c.text;
    // Without a build's tables a function name is just a symbol.
    EXPECT_EQ(TokenKindOfText("sqrt", {}), etSymbol);
}

TEST(ExprTokens, DisplayNamesAndBlanks) {
    EXPECT_EQ(TokenDisplayName(etNone), "etNone");
    EXPECT_EQ(TokenDisplayName(etUnkLeftParen), "et?");
    EXPECT_EQ(TokenDisplayName(etXor), "etXor");
    EXPECT_EQ(TokenDisplayName(etFiller4), "et?");
    EXPECT_EQ(TokenDisplayName(etLessOrEqual), "etLessOrEqual");
    EXPECT_TRUE(TokensNeedBlank(etSymbol, etLeftParen));
    EXPECT_FALSE(TokensNeedBlank(etLeftParen, etNot));
    EXPECT_TRUE(TokensNeedBlank(etNot, etLeftParen));
    EXPECT_TRUE(TokensNeedBlank(etConstInteger, etNone));
    EXPECT_FALSE(TokensNeedBlank(etConstInteger, etPlus));
}

TEST(NumberText, StrictReaders) {
    struct IntCase {
        const char *text;
        bool ok;
        int64_t value;
    } ints[] = {
        {"123", true, 123},
        {"-5", true, -5},
        {"$1F", true, 31},
        {"$FFFFFFFFFFFFFFFF", true, -1},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"0x1F", false, 0},
        {" 1", false, 0},
        {"$", false, 0},
        {"1.0", false, 0},
        {"", false, 0},
        {"$10000000000000000", false, 0},
    };
    for (const IntCase &c : ints) {
        int64_t v = 0;
        EXPECT_EQ(TryTextToInt64(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    struct FloatCase {
        const char *text;
        bool ok;
        double value;
    } floats[] = {
        {"1.5", true, 1.5},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"-2e3", true, -2000},
        {"1e-400", true, 0},
        {"1e400", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
        {"1,5", false, 0},
        {".", false, 0},
        {"E", false, 0},
        {"1e", false, 0},
        {"", false, 0},
        {" 1", false, 0},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001e-300",
         true, 0},
        {"100000000000000000000000000000000000000000000000000000000000000000000000000e300", false, 0},
    };
    for (const FloatCase &c : floats) {
        double v = -1;
        EXPECT_EQ(TryTextToFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

} // namespace
} // namespace tav

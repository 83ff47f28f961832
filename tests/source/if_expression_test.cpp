#include "source/if_expression.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tav {
namespace {

TStringList List(std::initializer_list<const char *> items) {
    TStringList list(dupIgnore, true);
    for (const char *s : items)
        list.Add(s);
    return list;
}

struct IfCase {
    const char *expression;
    int target;
    bool result;
};

void ExpectResults(std::initializer_list<IfCase> cases, const TStringList &symbols,
                   const TStringList &trueExpressions, const TDeclaredTest &declared = {}) {
    for (const IfCase &c : cases) {
        TIfExpressionInputs inputs{&symbols, &trueExpressions, c.target, declared};
        EXPECT_EQ(ReduceIfExpression(c.expression, inputs), c.result) << c.expression << " / " << c.target;
    }
}

TEST(IfExpression, SymbolsVersionsAndSizes) {
    TStringList symbols = List({"A", "DEBUG", "X"});
    TStringList none;
    ExpectResults(
        {
            {"DEFINED(A) AND NOT DEFINED(B)", 15, true},
            {"defined( debug )", 15, true},
            {"DEFINED(DEBUGX)", 15, false},
            {"NOT DEFINED(B)", 15, true},
            {"NOT DEFINED(A)", 15, false},
            {"CompilerVersion >= 20", 15, true},
            {"CompilerVersion >= 20", 14, false},
            {"(CompilerVersion >= 20.0)", 15, true},
            {"CompilerVersion >= Twenty", 15, false},
            {"CompilerVersion <> 20", 15, false},
            {"CompilerVersion<23", 15, true},
            {"RTLVersion >= 18.5", 13, true},
            {"RTLVersion > 18.5", 13, false},
            {"CompilerVersion >= 20 AND Defined(X)", 15, true},
            {"SizeOf(Pointer) = 8", 119, true},
            {"SizeOf(Pointer) = 8", 118, false},
            {"SizeOf(Pointer) = 4", 118, true},
            {"SizeOf (Pointer)=8", 119, false},
            {"SizeOf(LongInt) = SizeOf(NativeInt)", 118, true},
            {"SizeOf(LongInt) = SizeOf(NativeInt)", 119, false},
            {"", 15, false},
            {"SomethingElse", 15, false},
        },
        symbols, none);
}

// Folding follows the compiler's precedence: NOT, then AND, then OR and XOR from left to right.
TEST(IfExpression, OperatorPrecedence) {
    TStringList symbols = List({"A"});
    TStringList none;
    ExpectResults(
        {
            {"TRUE OR FALSE AND FALSE", 15, true},
            {"FALSE AND FALSE OR TRUE", 15, true},
            {"NOT TRUE AND FALSE", 15, false},
            {"NOT (DEFINED(A) AND DEFINED(B))", 15, true},
            {"NOT(DEFINED(A))", 15, false},
            {"NOT NOT TRUE", 15, true},
            {"TRUE XOR TRUE OR TRUE", 15, true},
            {"TRUE XOR (TRUE OR TRUE)", 15, false},
            {"((TRUE) AND (FALSE OR TRUE))", 15, true},
            {"FALSE OR TRUE) AND FALSE", 15, false},
            {"UNKNOWN AND TRUE OR TRUE", 15, false},
            {"TRUEX OR TRUE", 15, false},
        },
        symbols, none);
}

TEST(IfExpression, ExpressionsDeclaredTrueByTheProject) {
    TStringList symbols;
    TStringList trueExpressions;
    trueExpressions.Add("MyConst > 3");
    trueExpressions.Add("");
    ExpectResults(
        {
            {"MyConst > 3", 15, true},
            {"myconst > 3", 15, true},
            {"MyConst>3", 15, false},
            {"MyConst > 3 AND DEFINED(NOPE)", 15, false},
        },
        symbols, trueExpressions);
}

TEST(IfExpression, DeclarationTests) {
    TStringList none;
    TDeclaredTest declared = [](std::string_view name) { return name == "TOBJECT"; };
    ExpectResults(
        {
            {"Declared(TObject)", 15, true},
            {"Declared( TObject )", 15, true},
            {"Declared(Foo)", 15, false},
            {"NOT Declared(Foo)", 15, true},
            {"NOT Declared(TObject)", 15, false},
            {"DECLARED(", 15, false},
            {"DECLARED(TObject", 15, false},
            {"DECLARED()", 15, false},
            {"DEFINED(", 15, false},
            {"NOT DEFINED(", 15, true},
        },
        none, none, declared);
}

TEST(IfExpression, VersionPatternStopsAtFirstUnreadableNumber) {
    std::string x = "COMPILERVERSION >= X AND COMPILERVERSION >= 20";
    ReplaceVersionComparisons(TVersionOperator::GreaterOrEqual, "COMPILERVERSION >=", x, 20);
    EXPECT_EQ(x, "COMPILERVERSION >= X AND COMPILERVERSION >= 20");
    x = "COMPILERVERSION >= 20) AND X";
    ReplaceVersionComparisons(TVersionOperator::GreaterOrEqual, "COMPILERVERSION >=", x, 20);
    EXPECT_EQ(x, "TRUE) AND X");
}

TEST(IfExpression, LongTextsEnd) {
    std::string longText;
    for (int i = 0; i < 250; ++i)
        longText += "NOT DECLARED(X AND DEFINED( ";
    TStringList none;
    TIfExpressionInputs inputs{&none, &none, 15, {}};
    EXPECT_FALSE(ReduceIfExpression(longText, inputs));
    std::string folded = "TRUE";
    for (int i = 0; i < 500; ++i)
        folded = "(" + folded + " AND TRUE)";
    EXPECT_TRUE(ReduceIfExpression(folded, inputs));
    std::string huge = "TRUE";
    while (huge.size() <= MaxIfExpressionLength)
        huge += " AND TRUE";
    EXPECT_FALSE(ReduceIfExpression(huge, inputs));
}

} // namespace
} // namespace tav

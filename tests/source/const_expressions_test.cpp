#include "source/const_expressions.h"

#include "foundation/string_table.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "source/expr_manager.h"

#include <gtest/gtest.h>

#include "model/model_fixture.h"

#include <initializer_list>
#include <memory>

namespace tav {
namespace {

class ConstExpressionTest : public testing::ModelTest {
protected:
    void TearDown() override {
        SetReservedWordTest(nullptr);
        testing::ModelTest::TearDown();
    }

    TBaseExpression *Create(std::initializer_list<const char *> tokens, TExprKind kind = ekConDec) {
        for (const char *t : tokens)
            Manager().AddToken(t);
        return Manager().CreateExpression({0, 3}, kind, 0, nullptr, false);
    }
    TExprManager &Manager() { return *Context->ExprManager; }
    std::string Literal(int id) { return Context->Literals->GetString(id); }
};

TEST_F(ConstExpressionTest, NewManagerHoldsOnlyThePlaceholder) {
    ASSERT_EQ(Manager().GetExpressions().size(), 1u);
    EXPECT_FALSE(Manager().GetExpressions()[0]->IsLiteral());
    EXPECT_FALSE(Manager().GetExpressions()[0]->IsExpression());
    EXPECT_EQ(Manager().IsRecording(), 0);
    EXPECT_EQ(Manager().CreateExpression({0, 1}, ekIdx, 0, nullptr, false), nullptr);
}

TEST_F(ConstExpressionTest, LiteralsFromOneOrTwoTokens) {
    struct Case {
        std::initializer_list<const char *> tokens;
        TExprResultType type;
        const char *valueText;
    } cases[] = {
        {{"-", "5"}, rtInt64, "-5"},  {{"-", "2.5"}, rtFloat, "-2.5"}, {{"[", "]"}, rtEmptySet, "[]"},
        {{"'abc'"}, rtString, "abc"}, {{"True"}, rtBoolean, "True"},   {{"false"}, rtBoolean, "False"},
        {{"$1F"}, rtInt64, "31"},     {{"1E5"}, rtFloat, "100000"},    {{"nil"}, rtNil, "nil"},
        {{"[]"}, rtEmptySet, "[]"},   {{"7", "end"}, rtInt64, "7"},    {{"'it''s'"}, rtString, "it''s"},
    };
    for (const Case &c : cases) {
        TBaseExpression *e = Create(c.tokens);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsLiteral()) << *c.tokens.begin();
        EXPECT_EQ(e->GetResultType(), c.type) << *c.tokens.begin();
        EXPECT_EQ(Literal(e->GetValueId()), c.valueText) << *c.tokens.begin();
        EXPECT_TRUE(e->Flags & efLiteralMade);
        EXPECT_EQ(e->Id, int(Manager().GetExpressions().size()) - 1);
    }
    EXPECT_TRUE(Manager().GetTokens().Count() == 0);
    EXPECT_FALSE(Create({"5"}, ekParam)->Flags & efLiteralMade);
}

TEST_F(ConstExpressionTest, OnlyIntegerLiteralsHaveAnIntegerValue) {
    EXPECT_EQ(Create({"-", "5"})->GetInt64Value(), -5);
    struct Case {
        const char *token;
        const char *message;
    } cases[] = {
        {"2.5", "Error not TFloatExpression"},         {"True", "Error not TBooleanExpression"},
        {"nil", "Error not TNilExpression"},           {"[]", "Error not TEmptySetExpression"},
        {"'s'", "Error not TLiteralStringExpression"},
    };
    for (const Case &c : cases) {
        try {
            Create({c.token})->GetInt64Value();
            ADD_FAILURE() << c.token;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(ConstExpressionTest, TokensAreClassified) {
    SetReservedWordTest([](std::string_view w) { return w == "string" || w == "mod"; });
    TPascalFunction *f = NewPascalFunction("F", {0, 1}, 0);
    TPascalConstant *c = NewPascalConstant("C", {0, 1}, 0, 0);
    struct Case {
        std::vector<const char *> tokens;
        std::vector<TExprToken> kinds;
        const char *text;
        std::uint16_t flags;
    } cases[] = {
        {{"a", "<", "=", "b"}, {etSymbol, etLessOrEqual, etSymbol}, "a<=b", efChevron},
        {{"a", "<", ">", "b"}, {etSymbol, etNotEqual, etSymbol}, "a<>b", efChevron},
        {{"a", ">", "=", "b"}, {etSymbol, etGreaterOrEqual, etSymbol}, "a>=b", efChevron},
        {{"F", "(", "(", "C", ")", ")"},
         {etSubCall, etLeftSubParen, etLeftParen, etConstSymbol, etRightParen, etRightSubParen},
         "F((C))",
         efCall | efCallParen | efGroupParen | efConstant},
        {{"$10", "mod", "x"}, {etConstInteger, etKeyword, etSymbol}, "16mod x", 0},
        {{"[", "]", "+", "s", ",", "string"},
         {etEmptySet, etPlus, etSymbol, etComma, etType},
         "[]+s,string",
         efComma | efBracket},
        {{"x", "and", "not", "y"}, {etSymbol, etAnd, etNot, etSymbol}, "x and not y", 0},
    };
    for (const Case &k : cases) {
        for (const char *t : k.tokens)
            Manager().AddToken(t);
        Manager().BindIdentifier(f);
        Manager().BindIdentifier(c);
        auto *e = dynamic_cast<TExpression *>(Manager().CreateExpression({0, 2}, ekAss, 0, nullptr, true));
        ASSERT_NE(e, nullptr) << k.text;
        EXPECT_EQ(e->TokenKinds, k.kinds) << k.text;
        EXPECT_EQ(e->ParsedKinds, k.kinds) << k.text;
        EXPECT_EQ(e->GetText(), k.text);
        EXPECT_EQ(e->Flags & ~efParserFlag, k.flags) << k.text;
        EXPECT_TRUE(e->Flags & efParserFlag);
    }
}

TEST_F(ConstExpressionTest, EndTokensAndOwnersByLevel) {
    TPascalVariable *v = NewPascalVariable("V", {0, 1}, 0);
    TBaseExpression *outer = Create({"1", "+", "2"});
    outer->Level = 0;
    outer->Owner = v;
    Manager().AddToken("x");
    Manager().AddToken("+");
    Manager().AddToken("y");
    TBaseExpression *inner = Manager().CreateExpression({0, 4}, ekIdx, 1, nullptr, false);
    EXPECT_EQ(inner->Owner, v);
    TBaseExpression *onlyEnd = Create({"end"});
    ASSERT_TRUE(onlyEnd->IsExpression());
    EXPECT_TRUE(static_cast<TExpression *>(onlyEnd)->TokenIds.empty());
    Manager().AddToken("a");
    Manager().AddToken("");
    Manager().AddToken("b");
    Manager().RemoveLastToken();
    EXPECT_EQ(Manager().GetTokens().Count(), 1);
    EXPECT_EQ(ExprKindName(ekWhileCond), "WhileCond");
    EXPECT_EQ(ExprKindName(13), "");
    EXPECT_EQ(ExprResultTypeName(rtString), "String");
}

TEST_F(ConstExpressionTest, ShortTexts) {
    EXPECT_NE(Create({"-", "5"})->GetShortText().find("ConDec ID="), std::string::npos);
    EXPECT_NE(Create({"'abc'"})->GetShortText().find(" 'abc'"), std::string::npos);
    TBaseExpression *e = Create({"a", "+", "b"});
    EXPECT_NE(e->GetShortText().find("\"a+b\" -> ??"), std::string::npos) << e->GetShortText();
    EXPECT_TRUE(e->HasUnresolvedSymbols());
    EXPECT_EQ(Manager().GetExpressions()[0]->GetText(), "!");
}

} // namespace
} // namespace tav

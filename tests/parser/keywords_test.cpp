#include <gtest/gtest.h>

#include <string>

#include "parser/keywords.h"

namespace tav {
namespace {

// One row: a text, whether it is asked as a reserved word (K) or a directive (D), and its code at each of
// a list of targets.
struct KeywordCase {
    const char *Text;
    char Lookup; // 'K' KeywordCode, 'D' DirectiveCode
    std::initializer_list<std::pair<int, int>> CodeAtTarget;
};

const KeywordCase KeywordCases[] = {
    {"begin", 'K', {{0, 10}, {1, 10}, {3, 10}, {127, 10}}},
    {"BEGIN", 'K', {{0, 10}, {20, 10}}},
    {"Begin", 'K', {{0, 10}}},
    {"interrupt", 'K', {{0, 53}, {1, 53}, {2, 53}, {3, 0}, {119, 0}}},
    {"resourcestring", 'K', {{0, 0}, {2, 0}, {3, 96}, {119, 96}}},
    {"dispinterface", 'K', {{2, 0}, {3, 23}}},
    {"try", 'K', {{0, 0}, {1, 111}}},
    {"finalization", 'K', {{1, 0}, {2, 38}}},
    {"threadvar", 'K', {{1, 0}, {2, 109}}},
    {"implementation", 'K', {{0, 45}}},
    {"constructor", 'K', {{0, 15}}},
    {"as", 'K', {{0, 0}, {1, 6}}},
    {"x", 'K', {{0, 0}, {20, 0}}},       // one character
    {"implementations", 'K', {{20, 0}}}, // fifteen characters
    {"&begin", 'K', {{20, 0}}},
    {"begin1", 'K', {{20, 0}}},
    {"b\xC3\xA9gin", 'K', {{20, 0}}}, // non-ASCII text is never a reserved word
    {"operator", 'K', {{20, 0}}},     // a directive, not a reserved word
    {"operator", 'D', {{0, 0}, {7, 0}, {8, 70}, {9, 0}, {10, 70}, {127, 70}}},
    {"Operator", 'D', {{8, 70}}},
    {"dependency",
     'D',
     {{26, 0},
      {27, 18},
      {28, 18},
      {29, 0},
      {32, 18},
      {33, 18},
      {38, 18},
      {39, 18},
      {44, 18},
      {45, 18},
      {46, 0}}},
    {"delayed", 'D', {{15, 0}, {16, 18}, {27, 18}}},
    {"winapi", 'D', {{15, 0}, {16, 121}}},
    {"read", 'D', {{0, 0}, {1, 87}}},
    {"stored", 'D', {{1, 103}}},
    {"stdcall", 'D', {{1, 0}, {2, 104}}},
    {"out", 'D', {{2, 0}, {3, 72}}},
    {"overload", 'D', {{3, 0}, {4, 73}}},
    {"platform", 'D', {{5, 0}, {6, 78}}},
    {"library", 'D', {{5, 0}, {6, 56}}},
    {"sealed", 'D', {{7, 0}, {8, 101}, {9, 101}}},
    {"absolute", 'D', {{0, 1}, {127, 1}}},
    {"begin", 'D', {{20, 0}}},
    // Every length from 2 to 14, in any case; a high byte in either half of the word.
    {"DO", 'K', {{20, 25}}},
    {"sHr", 'K', {{20, 100}}},
    {"WITH", 'K', {{20, 122}}},
    {"rAiSe", 'K', {{0, 0}, {20, 86}}},
    {"DOWNTO", 'K', {{20, 26}}},
    {"Finally", 'K', {{20, 39}}},
    {"FUNCTION", 'K', {{20, 42}}},
    {"INHERITED", 'K', {{20, 49}}},
    {"Destructor", 'K', {{20, 21}}},
    {"CONSTRUCTOR", 'K', {{20, 15}}},
    {"FINALIZATION", 'K', {{20, 38}}},
    {"DispInterface", 'K', {{20, 23}}},
    {"IMPLEMENTATION", 'K', {{20, 45}}},
    {"implementatio\xC3", 'K', {{20, 0}}},
    {"imp\xC3" "ementation", 'K', {{20, 0}}},
    {"func\xC3ion", 'K', {{20, 0}}},
    {"functio", 'K', {{20, 0}}},
    {"implementatioN_", 'K', {{20, 0}}},
};

TEST(Keywords, CodesPerTarget) {
    for (const KeywordCase &c : KeywordCases) {
        for (auto [target, expected] : c.CodeAtTarget) {
            InitKeywordsForTarget(static_cast<std::uint8_t>(target));
            const int code = c.Lookup == 'K' ? KeywordCode(c.Text) : DirectiveCode(c.Text);
            EXPECT_EQ(code, expected) << c.Lookup << " \"" << c.Text << "\" at target " << target;
        }
    }
}

// The lookup reads only the bytes of the text it is given, not those after it.
TEST(Keywords, TextIsAPartOfALongerOne) {
    InitKeywordsForTarget(20);
    const std::string_view line = "beginning ends withal implementations";
    EXPECT_EQ(KeywordCode(line.substr(0, 5)), Kw::Begin);
    EXPECT_EQ(KeywordCode(line.substr(10, 3)), Kw::End);
    EXPECT_EQ(KeywordCode(line.substr(15, 4)), Kw::With);
    EXPECT_EQ(KeywordCode(line.substr(22, 14)), Kw::Implementation);
    EXPECT_EQ(KeywordCode(line.substr(10, 2)), 0);
    EXPECT_EQ(KeywordCode(line.substr(11, 2)), 0); // "nd"
}

TEST(Keywords, TargetAbove127KeepsTheReservedWordsButTrimsDirectives) {
    InitKeywordsForTarget(1);
    InitKeywordsForTarget(200);
    EXPECT_EQ(KeywordCode("interrupt"), 53); // still Delphi 1's words
    EXPECT_EQ(DirectiveCode("operator"), 0);
    EXPECT_EQ(DirectiveCode("winapi"), 121);
}

TEST(Keywords, IdentifierIdsAndWordOperators) {
    for (int code : {0, 6, 47, 54, 69})
        EXPECT_FALSE(HasNoIdentifierId(static_cast<TKeywordCode>(code))) << code;
    for (int code : {1, 29, 71, 72, 125})
        EXPECT_TRUE(HasNoIdentifierId(static_cast<TKeywordCode>(code))) << code;
    int operators = 0;
    for (int code = 0; code < 256; ++code)
        operators += IsWordOperator(static_cast<TKeywordCode>(code)) ? 1 : 0;
    EXPECT_EQ(operators, 9);
    EXPECT_TRUE(IsWordOperator(Kw::Xor));
    EXPECT_FALSE(IsWordOperator(Kw::Div));
    EXPECT_FALSE(IsWordOperator(Kw::As));
}

TEST(Keywords, KindTexts) {
    EXPECT_EQ(TTokenKindText(TToken::toEndOfFile), "<EOF>");
    EXPECT_EQ(TTokenKindText(TToken::toSymbol), "toSymbol");
    EXPECT_EQ(TTokenKindText(TToken::toAssignment), ":=");
    EXPECT_EQ(TTokenKindText(TToken::toAt), "@");
    EXPECT_EQ(TTokenKindText(static_cast<TToken>(30)), "");
    EXPECT_TRUE(IsOperatorOrEqualsKind(TToken::toRightChevron));
    EXPECT_FALSE(IsOperatorOrEqualsKind(TToken::toAssignment));
}

} // namespace
} // namespace tav

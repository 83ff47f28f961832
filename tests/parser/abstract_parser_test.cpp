#include <gtest/gtest.h>

#include <string>

#include "foundation/exceptions.h"
#include "foundation/raised_text.h"
#include "parser/abstract_parser.h"
#include "parser/parser_fixture.h"
#include "project/target_codes.h"

namespace tav {
namespace {

class AbstractParserTest : public testing::ParserTest {
protected:
    TAbstractParser &Parse(const std::string &text, int target = 20) {
        SetTarget(target);
        Parser = std::make_unique<TAbstractParser>("U");
        Parser->StartModule(Source("U", text));
        return *Parser;
    }
    std::string ErrorOf(const std::function<void()> &call) { return RaisedText<EOwnHandledError>(call); }

    std::unique_ptr<TAbstractParser> Parser;
};

TEST_F(AbstractParserTest, SyntaxErrorText) {
    std::string text;
    for (int row = 1; row <= 11; ++row)
        text += "a" + std::to_string(row) + ";\r\n";
    TAbstractParser &p = Parse(text + "x e\r\nz;\r\n");
    for (int i = 0; i < 23; ++i)
        p.NextToken();
    ASSERT_EQ(p.Token().Text, "x");
    const std::string message = ErrorOf([&] { p.ExpectSemicolon(); });
    EXPECT_EQ(message.substr(0, message.find("...")),
              "Syntax error type #6 (e) at U row 12\r\n\r\nFormat: ANSI\r\nCompiler: " + TargetCodeName(20) +
                  "\r\nToken: toSymbol\r\n\r\n");
    EXPECT_TRUE(message.ends_with(
        "...\r\n2     a2;\r\n3     a3;\r\n4     a4;\r\n5     a5;\r\n6     a6;\r\n"
        "7     a7;\r\n8     a8;\r\n9     a9;\r\n10    a10;\r\n11    a11;\r\n12    x e\r\n..."))
        << message;
}

TEST_F(AbstractParserTest, ErrorAtTheEndReportsTheLastLine) {
    TAbstractParser &p = Parse("a\r\nb\r\n");
    p.NextToken();
    p.NextToken();
    const std::string message = ErrorOf([&] { p.ExpectSemicolon(); });
    EXPECT_TRUE(message.starts_with("Syntax error type #6 () at U row 2\r\n")) << message;
    EXPECT_TRUE(message.find("Token: <EOF>") != std::string::npos);
    EXPECT_TRUE(message.ends_with("2     b\r\n..."));
    TAbstractParser &empty = Parse("");
    EXPECT_TRUE(
        ErrorOf([&] { empty.ExpectSemicolon(); }).starts_with("Syntax error type #6 () at U row 1\r\n"));
    EXPECT_EQ(ErrorOf([&] { Parse("begin").Error(12); }),
              "Error loading module U.\r\nCheck that the file format is ANSI or UTF8.");
}

TEST_F(AbstractParserTest, TokenizerErrorsNameTheFileAndRowOfTheLine) {
    SetTarget(20);
    Parser = std::make_unique<TAbstractParser>("U");
    // The locator answers the lines as those of an include file.
    Parser->StartModule(Source("inc/defs.inc", std::string("a\r\nb\0", 5)));
    EXPECT_EQ(ErrorOf([&] {
                  for (;;)
                      Parser->NextToken();
              }),
              "Invalid character NUL in inc/defs.inc on line 2");
}

TEST_F(AbstractParserTest, GroupsAndQualifiedNames) {
    TAbstractParser &p = Parse("[1, [2, 3]] (a, (b)) x");
    p.NextToken();
    EXPECT_EQ(p.ReadBracketed(), "[1,[2,3]]");
    EXPECT_EQ(p.Token().Kind, TToken::toRightBrack);
    p.NextToken();
    EXPECT_EQ(p.ReadParenthesized(), "(a,(b))");
    TAbstractParser &open = Parse("[1, [2]");
    open.NextToken();
    EXPECT_TRUE(ErrorOf([&] { open.ReadBracketed(); }).starts_with("Syntax error type #1 "));
    TAbstractParser &openPar = Parse("(1");
    openPar.NextToken();
    EXPECT_TRUE(ErrorOf([&] { openPar.ReadParenthesized(); }).starts_with("Syntax error type #2 "));

    TAbstractParser &q = Parse("uses System.SysUtils, A.B.C;");
    q.NextToken();
    EXPECT_EQ(q.ReadQualifiedName(), "System.SysUtils");
    q.NextToken();
    EXPECT_EQ(q.ReadQualifiedName(), "A.B.C");
    EXPECT_EQ(q.Token().Text, "C");
    EXPECT_EQ(q.Token().PreviousText, ".");
    EXPECT_EQ(Parse("x -1", 0).ReadQualifiedName(), "x");
    TAbstractParser &ansi = Parse("-1", 0);
    EXPECT_EQ(ansi.ReadQualifiedName(), "-1");
    EXPECT_EQ(Parse("-1", 20).ReadQualifiedName(), "-1");
}

// The previous text outlives a look past the current statement, even when the current statement is one
// token ("begin") and the previous one was read two fills ago; after a skip over whole statements there
// is none.
TEST_F(AbstractParserTest, PreviousTextOutlivesALookAhead) {
    const std::string comment(3 * TTokenTextArena::BlockSize, 'c');
    TAbstractParser &p = Parse("x {" + comment + "} y; begin z := 1;");
    for (int i = 0; i < 5; ++i) // the comment is a token of its own
        p.NextToken();
    ASSERT_EQ(p.Token().Text, "begin");
    EXPECT_EQ(p.StatementBuf().PeekNext().Text, "z"); // fills
    EXPECT_EQ(p.Token().PreviousText, ";");
    EXPECT_EQ(p.Context().PreviousTokenText, ";");
    EXPECT_EQ(p.Context().TokenText, "begin");
    p.NextToken();
    EXPECT_EQ(p.Token().PreviousText, "begin");

    TAbstractParser &q = Parse("unit U; interface uses A; type T = Integer; implementation end.");
    q.NextToken();
    q.NextToken();
    ASSERT_TRUE(q.StatementBuf().SkipToImplementation());
    q.ReadCurrentToken();
    EXPECT_EQ(q.Token().Text, "implementation");
    EXPECT_EQ(q.Context().TokenText, "implementation");
    EXPECT_EQ(q.Token().PreviousText, "");
    q.NextToken();
    EXPECT_EQ(q.Token().PreviousText, "implementation");
}

// A skip that finds no implementation reads every arena of the buffer again, and a released buffer frees
// them: the current texts, here one in an arena block of its own, must survive both.
TEST_F(AbstractParserTest, TextsOutliveAFailedSkipAndTheBufferRelease) {
    const std::string name(2 * TTokenTextArena::BlockSize, 'n');
    TAbstractParser &p = Parse("unit " + name + "; interface x; y; z; end.");
    p.NextToken();
    p.NextToken();
    ASSERT_EQ(p.Token().Text, name);
    const auto expectTexts = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(p.Token().Text, name);
        EXPECT_EQ(p.Token().PreviousText, "unit");
        EXPECT_EQ(p.Context().TokenText, name);
        EXPECT_EQ(p.Context().PreviousTokenText, "unit");
    };
    EXPECT_FALSE(p.SkipToImplementation());
    expectTexts("after the failed skip");
    p.FreeStatementBuf();
    expectTexts("after the release");
    // A new pass reads from the start with a new buffer.
    p.StartModule(Again());
    p.NextToken();
    EXPECT_EQ(p.Token().Text, "unit");
    EXPECT_EQ(p.Token().PreviousText, name);
}

TEST_F(AbstractParserTest, ExpectationsAndTargets) {
    EXPECT_TRUE(
        ErrorOf([&] { Parse("begin").ExpectIdentifier(); }).starts_with("Syntax error type #8 (begin)"));
    EXPECT_TRUE(ErrorOf([&] { Parse(";").ExpectIdentifier(); }).starts_with("Syntax error type #9 (;)"));
    EXPECT_NO_THROW(Parse("on").ExpectIdentifier());
    EXPECT_TRUE(ErrorOf([&] { Parse("end").ExpectKeyword(Kw::Begin); }).starts_with("Syntax error type #3 "));
    EXPECT_NO_THROW(Parse("BEGIN").ExpectKeyword(Kw::Begin));
    EXPECT_TRUE(
        ErrorOf([&] { Parse("x").ExpectKind(TToken::toColon); }).starts_with("Syntax error type #7 "));
    TAbstractParser &p = Parse("x ;");
    p.ReadOptionalSemicolon();
    EXPECT_FALSE(p.Token().Advance);
    p.ReadOptionalSemicolon();
    EXPECT_TRUE(p.Token().Advance);

    TAbstractParser &t = Parse("x", 6);
    EXPECT_TRUE(ErrorOf([&] { t.CheckMinTarget(7); }).starts_with("Syntax error type #4 "));
    EXPECT_NO_THROW(t.CheckMinTarget(6));
    TTargetSet targets;
    EXPECT_TRUE(ErrorOf([&] { t.CheckTargetSet(targets); }).starts_with("Syntax error type #5 "));
    targets.set(6);
    EXPECT_NO_THROW(t.CheckTargetSet(targets));
}

TEST_F(AbstractParserTest, IdentifierIdsAndLastIdentifier) {
    TAbstractParser &p = Parse("Foo begin in\r\n1 foo");
    p.ModIndex = 4;
    p.NextToken();
    const int id = p.Token().IdentId;
    EXPECT_EQ(Context->Identifiers->GetString(id), "foo");
    EXPECT_EQ(p.Token().LastIdentLoc, (TLoc{4, 0}));
    p.NextToken();
    EXPECT_EQ(p.Token().IdentId, -1);
    p.NextToken();
    EXPECT_EQ(Context->Identifiers->GetString(p.Token().IdentId), "in");
    p.NextToken();
    EXPECT_EQ(p.Token().IdentId, -1);
    p.NextToken();
    EXPECT_EQ(p.Token().IdentId, id);
    EXPECT_EQ(p.Token().LastIdentLoc, (TLoc{4, 1}));
    EXPECT_EQ(p.Location(), (TLoc{4, 1}));
}

} // namespace
} // namespace tav

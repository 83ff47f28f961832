#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/raised_text.h"
#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;
using ::testing::ElementsAre;

class LinePrepassTest : public ModuleTestBase {
protected:
    TCodeLines &Scan(std::initializer_list<std::string> lines, int target = 119) {
        Context->TargetCode = std::uint8_t(target);
        TSourceModule &module = ModuleWithLines("Unit1", lines);
        Module = &module;
        module.Lines->Preprocess();
        return *module.Lines;
    }
    std::string ErrorOf(std::initializer_list<std::string> lines) {
        return RaisedText<EOwnHandledError>([&] { Scan(lines); });
    }
    std::vector<std::string> TextOf(const TCodeLines &lines) {
        std::vector<std::string> texts;
        for (int i = 0; i < lines.GetCount(); ++i)
            texts.emplace_back(lines.GetLine(i));
        return texts;
    }

    TSourceModule *Module = nullptr;
};

TEST_F(LinePrepassTest, SingleLines) {
    struct Case {
        const char *line;
        int target;
        const char *text;
        TCodeLineStatus status;
        const char *comment;
    } cases[] = {
        {"{ a } x := 1; { b }", 119, "  x := 1;  ", stPartCommentCurly, " a } x := 1; { b "},
        {"x := 1; // note", 2, "x := 1;", stPartCommentSlash, " note"},
        {"x := 1; // note", 1, "x := 1; // note", stCode, ""},
        {"// only", 119, "", stCommentSlash, " only"},
        {"(* a *) x", 119, "  x", stPartCommentAsterisk, " a *) x"},
        {"{ text }.", 119, ".", stCommentCurly, " text }."},
        {"{ text }x", 119, " x", stPartCommentCurly, " text }x"},
        {"{}", 119, " ", stCommentCurly, "}"},
        {");", 119, ");", stBlank, ""},
        {"   ", 119, "   ", stBlank, ""},
        {"s := 'a { b';", 119, "s := 'a { b';", stCode, ""},
        {"{$DEFINE X}", 119, " ", stBlank, ""},
        {"x := 1; {$R+} y", 119, "x := 1;   y", stCode, ""},
        // A closer right after a character outside the Basic Multilingual Plane still closes the comment.
        {"{ \xF0\x9F\x98\x80} x", 119, "  x", stPartCommentCurly, " \xF0\x9F\x98\x80} x"},
    };
    for (const Case &c : cases) {
        TCodeLines &lines = Scan({c.line}, c.target);
        EXPECT_EQ(lines.GetLine(0), c.text) << c.line;
        EXPECT_EQ(lines.GetStatus(0), c.status) << c.line;
        EXPECT_EQ(lines.GetComment(0), c.comment) << c.line;
    }
}

TEST_F(LinePrepassTest, WhatEndsALongRunIsFoundAtAnyColumn) {
    // Long runs of plain text are passed over in blocks: what ends the run is found wherever it stands
    // in or after a block, and the next line's text is not taken for part of the line.
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string run(n, 'x');
        const std::string at = "at column " + std::to_string(n);
        TCodeLines &lines = Scan({run + "{c}", run, "{d}", run + " string[2]", run + "'{'// e"});
        EXPECT_THAT(TextOf(lines), ElementsAre(run + " ", run, " ", run + " string[2]", run + "'{'"))
            << at;
        EXPECT_EQ(lines.GetComment(0), "c") << at;
        EXPECT_EQ(lines.GetStatus(1), n == 0 ? stBlank : stCode) << at;
        EXPECT_EQ(lines.GetComment(4), " e") << at;
        // Inactive text is blanked up to what ends the run, and "end." still cuts the store.
        TCodeLines &inactive =
            Scan({"{$IFDEF NOTDEFINED}", run + "s.(*c*)" + run, "{$ENDIF}", run + " end.", "x"});
        EXPECT_THAT(TextOf(inactive),
                    ElementsAre(" ", std::string(n + 3, ' ') + std::string(n, ' '), " ", run + " end."))
            << at;
    }
}

TEST_F(LinePrepassTest, CommentOverSeveralLines) {
    TCodeLines &lines = Scan({"x := 1; { start", "middle", "end } y := 2;", "z;"});
    EXPECT_THAT(TextOf(lines), ElementsAre("x := 1; ", "", " y := 2;", "z;"));
    EXPECT_EQ(lines.GetStatus(0), stPartCommentCurly);
    EXPECT_EQ(lines.GetStatus(1), stCommentCurly);
    EXPECT_EQ(lines.GetStatus(2), stPartCommentCurly);
    EXPECT_EQ(lines.GetComment(0), " start\r\nmiddle\r\nend ");
    EXPECT_EQ(lines.GetComment(1), "");
}

TEST_F(LinePrepassTest, EachCommentKeepsItsOwnText) {
    TCodeLines &lines = Scan({"a; // one", "{ two } b;", "(* three", "four *) c; { five }", "d;"});
    EXPECT_THAT(TextOf(lines), ElementsAre("a;", "  b;", "", " c;  ", "d;"));
    EXPECT_EQ(lines.GetCommentCount(), 4);
    EXPECT_EQ(lines.GetComment(0), " one");
    EXPECT_EQ(lines.GetComment(1), " two } b;");
    EXPECT_EQ(lines.GetComment(2), " three\r\nfour ");
    EXPECT_EQ(lines.GetComment(3), " five ");
    EXPECT_EQ(lines.GetComment(4), "");
}

TEST_F(LinePrepassTest, InactiveTextIsBlanked) {
    TCodeLines &lines = Scan({"a;", "{$IFDEF NOTDEFINED}", "b; { c }", "{$ELSE}", "d;", "{$ENDIF}"});
    EXPECT_THAT(TextOf(lines), ElementsAre("a;", " ", "    ", " ", "d;", " "));
    EXPECT_EQ(lines.GetStatus(2), stInvalid);
    EXPECT_EQ(lines.GetComment(2), " c ");
    EXPECT_EQ(lines.GetStatus(4), stCode);
    // A line with code before its inactive part.
    TCodeLines &mixed = Scan({"a; {$IFDEF NOTDEFINED} b;", "{$ENDIF}"});
    EXPECT_EQ(mixed.GetStatus(0), stPartInvalid);
}

TEST_F(LinePrepassTest, SwitchesInInactiveTextDoNotApply) {
    MakeHandler("", {"H+"});
    TCodeLines &lines = Scan({"{$IFDEF NOTDEFINED}", "{$H-}", "{$ENDIF}", "s: string;"});
    EXPECT_EQ(lines.GetLine(3), "s: string;");
}

TEST_F(LinePrepassTest, EndMarkerCutsTheStore) {
    TCodeLines &lines = Scan({"unit U;", "end.", "garbage {", "more"});
    EXPECT_THAT(TextOf(lines), ElementsAre("unit U;", "end."));
    // An open block before the marker is not reported.
    TCodeLines &open = Scan({"{$IFNDEF X}", "END. rest", "{$ENDIF}"});
    EXPECT_THAT(TextOf(open), ElementsAre(" ", "END."));
    // Not the marker: part of a longer word, after "&", in a literal or a comment.
    for (const char *line : {"Backend.", "&end.", "'end.'", "{ end. }"}) {
        TCodeLines &other = Scan({line, "x;"});
        EXPECT_EQ(other.GetCount(), 2) << line;
    }
    // The marker on the last but one line removes exactly the last line.
    EXPECT_EQ(Scan({"a;", "end.", "b;"}).GetCount(), 2);
}

TEST_F(LinePrepassTest, ShortStringUnderHMinus) {
    struct Case {
        const char *line;
        const char *text;
    } cases[] = {
        {"s: string;", "s: ShortString;"},
        {"procedure f(s: String);", "procedure f(s: ShortString);"},
        {"s: string[20];", "s: string[20];"},
        {"x: MyString;", "x: MyString;"},
        {"t = string; u = string;", "t = ShortString; u = ShortString;"},
    };
    MakeHandler("", {"H-"});
    for (const Case &c : cases)
        EXPECT_EQ(Scan({c.line}).GetLine(0), c.text) << c.line;
    MakeHandler("", {"H+"});
    EXPECT_EQ(Scan({"s: string;"}).GetLine(0), "s: string;");
    // The word spans lines: the edit goes to the line of the word.
    MakeHandler("", {"H-"});
    EXPECT_THAT(TextOf(Scan({"s: string", ";"})), ElementsAre("s: ShortString", ";"));
    // A line that grew is scanned and cut further, and the lines around it keep their text.
    TCodeLines &grown = Scan({"s: string; {c} x", "t: string; // y", "u: string;"});
    EXPECT_THAT(TextOf(grown), ElementsAre("s: ShortString;   x", "t: ShortString;", "u: ShortString;"));
    EXPECT_EQ(grown.GetComment(0), "c} x");
    EXPECT_EQ(grown.GetComment(1), " y");
    EXPECT_EQ(grown.GetText(), "s: ShortString;   x\r\nt: ShortString;\r\nu: ShortString;\r\n");
}

// The parsers read the store through one text of its lines: lines cut or grown by the pre-pass, lines of
// every length around the block size of the copy, and a change after a read show as GetText gives them.
TEST_F(LinePrepassTest, ReaderGivesTheLinesAsTheyStand) {
    const auto readAll = [](const ILineSource &source, std::size_t chunk) {
        TLineSourceReader reader(source);
        std::string text, buffer(chunk, '\0');
        while (std::size_t n = reader.Read(buffer.data(), chunk))
            text.append(buffer.data(), n);
        return text;
    };
    // A line comment cut to nothing leaves its two characters between the lines before and after it.
    std::vector<std::string> rows = {"s: string; {c} x", "a; // gone", "//", "x;", "", "(* one", "two *) y;"};
    for (std::size_t n = 0; n <= 34; ++n)
        rows.push_back(std::string(n, char('a' + n % 26)));
    rows.push_back("t: string;");
    MakeHandler("", {"H-"});
    Context->TargetCode = 119;
    TCodeLines &lines = *ModuleWithLines("Unit1", {}).Lines;
    for (const std::string &row : rows)
        lines.AddLine(row, 0, 0, 0);
    EXPECT_EQ(readAll(lines, 5), lines.GetText());
    lines.Preprocess();
    const std::string text = lines.GetText();
    ASSERT_THAT(text, ::testing::StartsWith("s: ShortString;   x\r\na;\r\n\r\nx;\r\n"));
    ASSERT_THAT(text, ::testing::EndsWith("\r\nt: ShortString;\r\n"));
    for (std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(4096)})
        EXPECT_EQ(readAll(lines, chunk), text) << "chunk " << chunk;
    // A seek to any offset reads on from there; past the end it fails.
    for (std::size_t offset = 0; offset <= text.size() + 1; offset += 3) {
        TLineSourceReader reader(lines);
        char first[2];
        ASSERT_EQ(reader.Read(first, 2), 2u);
        ASSERT_EQ(reader.Seek(offset), offset <= text.size()) << offset;
        std::string rest(text.size(), '\0');
        rest.resize(reader.Read(rest.data(), rest.size()));
        EXPECT_EQ(rest, text.substr(offset <= text.size() ? offset : 2)) << offset;
    }
    lines.AddLine("added", 0, 0, 0);
    EXPECT_EQ(readAll(lines, 4096), text + "added\r\n");
    lines.DeleteLine(0);
    EXPECT_EQ(readAll(lines, 4096), text.substr(text.find('\n') + 1) + "added\r\n");
}

TEST_F(LinePrepassTest, MultiLineLiterals) {
    std::initializer_list<std::string> text = {"s := '''", "  { not a comment } // nor this", "  ''';",
                                               "x; // c"};
    TCodeLines &modern = Scan(text, 119);
    EXPECT_EQ(modern.GetLine(1), "  { not a comment } // nor this");
    EXPECT_EQ(modern.GetLine(3), "x;");
    TCodeLines &older = Scan(text, 106);
    EXPECT_EQ(older.GetLine(1), "");
}

TEST_F(LinePrepassTest, ScopedEnumsPerLine) {
    TCodeLines &lines = Scan({"a;", "{$SCOPEDENUMS ON}", "b;", "{$SCOPEDENUMS OFF}", "c;"});
    EXPECT_FALSE(lines.GetScopedEnums(0));
    EXPECT_TRUE(lines.GetScopedEnums(1));
    EXPECT_TRUE(lines.GetScopedEnums(2));
    EXPECT_FALSE(lines.GetScopedEnums(4));
}

TEST_F(LinePrepassTest, ResourceAndFormFiles) {
    Scan({"{$R *.dfm}", "{$R extra.res}", "{$IFDEF NOTDEFINED}", "{$R other.res}", "{$ENDIF}"});
    EXPECT_TRUE(Module->HasFormFile);
    EXPECT_EQ(Module->FormFileName, "Unit1.dfm");
    EXPECT_EQ(Module->FormFileExt, ".dfm");
    EXPECT_THAT(test_support::Texts(Module->ResourceFiles), ElementsAre("extra.res"));
}

TEST_F(LinePrepassTest, ErrorTexts) {
    EXPECT_EQ(ErrorOf({"a;", "b;", "{ never closed", "c;"}), "Syntax error at row 3 in Unit1");
    EXPECT_EQ(ErrorOf({"(*$DEFINE X", "y"}), "Syntax error at row 1 in Unit1");
    EXPECT_EQ(ErrorOf({"{$IFDEF X}", "a;"}), "$ENDIF directive missing in /p/Unit1.pas");
    EXPECT_EQ(ErrorOf({"", "", "", "", "", "", "{$ELSE}"}),
              "Invalid compiler directive: '$ELSE' at row 7 in Unit1");
    MakeHandler("", {"H-"});
    EXPECT_EQ(ErrorOf({"a;", "s: string"}), "Syntax error at row 3 in Unit1");
    Context->BreakOnMissingInc = true;
    EXPECT_EQ(ErrorOf({"{$I x.inc}"}), "Cannot find x.inc referenced in Unit1");
    EXPECT_EQ(ErrorOf({"{$INCLUDE x.inc}"}), "Cannot find x.inc referenced in Unit1");
}

TEST_F(LinePrepassTest, LineQueries) {
    TCodeLines &lines = Scan({"a;", "", "// c", "b; // d", "{$IFDEF X}", "e;", "{$ENDIF}"});
    EXPECT_EQ(lines.CountCodeLines(0, 6), 2);
    EXPECT_EQ(lines.CountCodeLines(3, 0), 0);
    EXPECT_TRUE(lines.IsBlank(1));
    EXPECT_TRUE(lines.IsFullComment(2));
    EXPECT_TRUE(lines.IsPartComment(3));
    EXPECT_TRUE(lines.IsAnyComment(3));
    EXPECT_TRUE(lines.IsBlankOrFullComment(2));
    EXPECT_FALSE(lines.IsBlankOrFullComment(5));
    EXPECT_EQ(lines.IndexOfSourceLine(0, 3), 3);
    EXPECT_EQ(lines.IndexOfSourceLine(1, 3), -1);
}

} // namespace
} // namespace tav

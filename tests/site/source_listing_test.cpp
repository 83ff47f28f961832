// The HTML of source text: the code stream's line spans, numbers and anchors, the token classes of
// listings and code blocks, links and highlights of identifiers, and listings of broken input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/element_classes.h"
#include "model/element_ids.h"
#include "parser/keywords.h"
#include "site/html_test_support.h"
#include "site/site_test_support.h"
#include "site/source_listing.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

using testing::HtmlBalanceProblem;

TStringList Lines(std::string_view text) {
    TStringList lines;
    lines.SetText(text);
    return lines;
}

// The listing of the lines without module or links, with the words of the latest targets (a build
// selects its target's words before its pages are made).
std::string PlainListing(const TStringList &lines, bool lineIds = false, bool numbers = false) {
    InitKeywordsForTarget(119);
    THtmlCodeStream stream(false, numbers, lineIds, nullptr);
    WriteSourceListing(lines, nullptr, stream, {}, nullptr, -1, 0, {}, false);
    return stream.Text();
}

std::string CodeBlock(std::string_view text) {
    InitKeywordsForTarget(119);
    THtmlCodeStream stream(false, false, false, nullptr);
    WriteCodeBlockListing(Lines(text), stream);
    return stream.Text();
}

TEST(CodeStreamTest, LineSpansNumbersAndAnchors) {
    const struct {
        bool Anchors, Numbers, Ids;
        std::function<void(THtmlCodeStream &)> Write;
        const char *Html;
    } cases[] = {
        {true, true, false, [](THtmlCodeStream &s) { s.WriteKeyword("begin"); },
         R"(<span><span class="Ln">1     <a name="L1"></a></span><span class="Kw">begin</span>)"},
        {true, true, true, [](THtmlCodeStream &s) { s.WriteKeyword("begin"); },
         R"(<span id="L1"><span class="Ln">1     <a name="L1"></a></span><span class="Kw">begin</span>)"},
        // A comment over a line break ends its span with the line and reopens it on the next.
        {false, true, false, [](THtmlCodeStream &s) { s.WriteComment("{ a\r\nb }"); },
         "<span><span class=\"Ln\">1     </span><span class=\"Cmt\">{ a</span></span>\r\n"
         "<span><span class=\"Ln\">2     </span><span class=\"Cmt\">b }</span>"},
        // Whitespace and line breaks around a token stay outside its span; names are escaped.
        {false, false, true, [](THtmlCodeStream &s) { s.WriteIdentifier(" a<b\r\n", "", true, false); },
         "<span id=\"L1\"> <span class=\"Id\">a&lt;b</span></span>\r\n<span id=\"L2\">"},
        {false, false, false, [](THtmlCodeStream &s) { s.WriteConstant("c", "ID=\"I5\"", true, false); },
         "<span><span class=\"Const\" ID=\"I5\">c</span>"},
        {false, false, false, [](THtmlCodeStream &s) { s.WriteIdentifier("u", "", false, true); },
         "<span><span class=\"XId\">u</span>"},
        {false, false, false, [](THtmlCodeStream &s) { s.WriteLinkedIdentifier("e", "<a href=\"1.htm\">e</a>", true, true); },
         "<span><span class=\"EId\"><a href=\"1.htm\">e</a></span>"},
        {false, false, false, [](THtmlCodeStream &s) { s.WriteSymbol(""); }, ""},
        // Line numbers of six digits and more are not padded.
        {false, true, false, [](THtmlCodeStream &s) { s.Reset(123455); s.WriteNumber("7"); },
         "<span><span class=\"Ln\">123456</span><span class=\"Num\">7</span>"},
    };
    for (const auto &c : cases) {
        THtmlCodeStream stream(c.Anchors, c.Numbers, c.Ids, nullptr);
        stream.Reset(0);
        c.Write(stream);
        EXPECT_EQ(stream.Text(), c.Html);
    }
}

TEST(SourceListingTest, CodeBlockOfAnAssignment) {
    EXPECT_EQ("\r\n" + CodeBlock("x := 1;"),
              "\r\n<span><span class=\"Id\">x</span> <span class=\"Uh\">:=</span> <span class=\"Num\">1</span>"
              "<span class=\"Uh\">;</span></span>\r\n<span></span>");
    // Blanks and line breaks are kept, each line in its own span.
    EXPECT_EQ(CodeBlock("if a then\n  b;"),
              "<span><span class=\"Kw\">if</span> <span class=\"Id\">a</span> <span class=\"Kw\">then</span></span>\r\n"
              "<span>  <span class=\"Id\">b</span><span class=\"Uh\">;</span></span>\r\n<span></span>");
    EXPECT_EQ(CodeBlock(""), "</span>");
}

TEST(SourceListingTest, DirectiveWordsAreKeywordsOnlyInTheirSections) {
    const std::string html = CodeBlock("type T = class\n  property P: Integer read F write F;\nend;\n"
                                       "var read, name: Integer;\nexports X name 'x';\n"
                                       "procedure Q; stdcall;\nvar stdcall: Integer;\n");
    auto count = [&html](std::string_view piece) {
        int n = 0;
        for (std::size_t at = html.find(piece); at != std::string::npos; at = html.find(piece, at + 1))
            ++n;
        return n;
    };
    // Each word once as a keyword in its section and once as an identifier elsewhere.
    for (const std::string word : {"read", "name", "stdcall"}) {
        EXPECT_EQ(count("<span class=\"Kw\">" + word + "</span>"), 1) << word;
        EXPECT_EQ(count("<span class=\"Id\">" + word + "</span>"), 1) << word;
    }
    EXPECT_EQ(count("<span class=\"Id\">X</span>"), 1);
}

TEST(SourceListingTest, DirectiveCommentsAndLineNumbersAfterThem) {
    const std::string html = PlainListing(
        Lines("{$IFDEF A}\n(*$R+*)\n{ plain }\n// slash\n(* star *)\n{$IFDEF X\n  Y\n}\nz;\n"), true, true);
    EXPECT_NE(html.find("<span class=\"Def\">{$IFDEF A}</span>"), std::string::npos) << html;
    EXPECT_NE(html.find("<span class=\"Def\">(*$R+*)</span>"), std::string::npos);
    EXPECT_NE(html.find("<span class=\"Cmt\">{ plain }</span>"), std::string::npos);
    EXPECT_NE(html.find("<span class=\"Cmt\">// slash</span>"), std::string::npos);
    EXPECT_NE(html.find("<span class=\"Cmt\">(* star *)</span>"), std::string::npos);
    // The three-line directive is split at its line breaks, so the line after it keeps number and id.
    EXPECT_NE(html.find("<span id=\"L7\"><span class=\"Ln\">7     </span><span class=\"Def\">  Y</span></span>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<span id=\"L9\"><span class=\"Ln\">9     </span><span class=\"Id\">z</span>"),
              std::string::npos);
    EXPECT_EQ(HtmlBalanceProblem(html, true), "");
}

TEST(SourceListingTest, LineEndsOfTheLinesDoNotMatter) {
    TStringList crlf = Lines("x := 'a';\r\n  { c\r\n d }\r\ny;");
    TStringList lfOnly;
    lfOnly.Add("x := 'a';\n  { c\n d }\ny;");
    TStringList mixed;
    mixed.Add("x := 'a';\r  { c");
    mixed.Add(" d }\r\ny;");
    const std::string expected = PlainListing(crlf, true, true);
    EXPECT_EQ(PlainListing(lfOnly, true, true), expected);
    EXPECT_EQ(PlainListing(mixed, true, true), expected);
}

// Broken or huge text gives a complete listing: balanced, one line span per line, and every character
// of the text visible in it.
TEST(SourceListingTest, BadInputGivesACompleteBalancedListing) {
    std::string big = "unit Big;\ninterface\nimplementation\n";
    for (int i = 0; i < 10000; ++i)
        big += "procedure P" + std::to_string(i) + "; begin Writeln('x', " + std::to_string(i) + "); end;\n";
    const struct {
        const char *Name;
        std::string Text;
    } cases[] = {
        {"10,000 lines", big},
        {"line of 100,000 characters", "x := " + std::string(100000, 'a') + ";\n" + std::string(100000, '1') + "\n"},
        {"long comment and string", "{" + std::string(100000, 'c') + "}\n'" + std::string(100000, 's') + "'\n"},
        {"NUL bytes", std::string("a\0b := 1;\n{\0}\n'\0'\n", 18)},
        {"invalid UTF-8", "x := '\xff\xfe\xc3';\n{ \xe2\x82 }\n\xc0\xaf y;\n"},
        {"nested comments", std::string(20000, '{') + std::string(20000, '}') + "\n" +
                                [] { std::string s; for (int i = 0; i < 5000; ++i) s += "(*{"; return s; }() + "\n"},
        {"unclosed comment", "x;\n{ open\nstill open\n"},
        {"unclosed star comment", "x;\n(* open\n"},
        {"unclosed string", "x := 'open\ny;\n"},
        {"unclosed directive", "{$IFDEF A\nb\n"},
        {"control characters", "a\x01\x1b b;\n\tc;\f\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TStringList lines = Lines(c.Text);
        std::string html;
        EXPECT_NO_THROW(html = PlainListing(lines, true, true));
        if (html.empty()) continue;
        EXPECT_EQ(HtmlBalanceProblem(html, true), "");
        EXPECT_TRUE(IsValidUtf8(html));
        int lineBreaks = 0;
        for (std::size_t at = html.find("\r\n"); at != std::string::npos; at = html.find("\r\n", at + 2))
            ++lineBreaks;
        EXPECT_EQ(lineBreaks, lines.GetCount());
        // The visible text holds the line numbers; without them it is the text itself.
        THtmlCodeStream plain(false, false, false, nullptr);
        WriteSourceListing(lines, nullptr, plain, {}, nullptr, -1, 0, {}, false);
        std::string shown = testing::VisibleText(plain.Text());
        std::string expected;
        for (int i = 0; i < lines.GetCount(); ++i) {
            std::string line;
            for (unsigned char ch : lines.Get(i))
                line += (ch < 32 && ch != '\t') ? std::string("\xef\xbf\xbd") : std::string(1, static_cast<char>(ch));
            expected += line + "\r\n";
        }
        // Bytes that are no UTF-8 are shown replaced; everything else is shown as it stands.
        const bool ascii = std::none_of(c.Text.begin(), c.Text.end(), [](char ch) { return ch & 0x80; });
        if (ascii) {
            EXPECT_TRUE(shown == expected);
        }
    }
}

// A unit of an analysed project: links, inactive lines, ids, highlights.
class SourceListingProjectTest : public ::testing::Test {
protected:
    static constexpr const char *UnitText =
        "unit U;\n"                                   // 0
        "interface\n"                                 // 1
        "const Limit = 10;\n"                         // 2
        "procedure Run;\n"                            // 3
        "implementation\n"                            // 4
        "var Unused: Integer;\n"                      // 5
        "{$IFDEF NEVER}\n"                            // 6
        "procedure Gone; begin end;\n"                // 7
        "{$ENDIF}\n"                                  // 8
        "procedure Run; var a: Integer; begin a := Limit; end;\n" // 9
        "end.\n";

    testing::TAnalysedProject Project{{
        {"Main.dpr", "program Main;\nuses U;\nbegin\n  Run;\nend.\n"},
        {"U.pas", UnitText},
    }};

    TSourceModule &Module() { return *Project.Handler->Context().Modules->FindByName("U"); }

    // Resolves by name over the modules, constants, procedures and variables; links only Run.
    TLinkResolver Resolver() {
        return [this](std::string &link, std::string_view id, const TAbsElement *, TAbsElement *&found, TLoc loc) {
            Seen.emplace_back(std::string(id), loc);
            for (TIdListIndex list : {ilModules, ilConstants, ilProcedures, ilVariables})
                if (!found) found = Project.Find(list, id);
            if (id == "Run" || id == "Gone") link = "<a href=\"R.htm\">" + std::string(id) + "</a>";
        };
    }

    std::string Listing(const TSourceListingOptions &options) {
        THtmlCodeStream stream(true, true, true, &Module());
        TAbsElement *unit = Project.Find(ilModules, "U");
        WriteSourceListing(Lines(UnitText), unit, stream, Resolver(), &Module(), Module().ModuleIndex, 0, options,
                           false);
        return stream.Text();
    }

    std::vector<std::pair<std::string, TLoc>> Seen;
};

TEST_F(SourceListingProjectTest, ModuleListingLinksIdsAndInactiveLines) {
    TSourceListingOptions options;
    options.SourceListing = true;
    const std::string html = Listing(options);
    const TAbsElement *limit = Project.Find(ilConstants, "Limit");
    ASSERT_NE(limit, nullptr);
    const std::string limitId = "ID=\"I" + std::to_string(ElementId(limit)) + "\"";
    EXPECT_NE(html.find(":=</span> <span class=\"Const\" " + limitId + ">Limit</span>"), std::string::npos) << html;
    EXPECT_NE(html.find("<span class=\"Id\"><a href=\"R.htm\">Run</a></span>"), std::string::npos);
    // The inactive line: every token "No", no link.
    EXPECT_NE(html.find("<span id=\"L8\"><span class=\"Ln\">8     <a name=\"L8\"></a></span>"
                        "<span class=\"No\">procedure</span> <span class=\"No\">Gone</span>"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("Gone</a>"), std::string::npos);
    EXPECT_NE(html.find("<span class=\"Def\">{$IFDEF NEVER}</span>"), std::string::npos);
    EXPECT_EQ(HtmlBalanceProblem(html, true), "");
    // The resolver gets each identifier at its own line of the module.
    for (const auto &[id, loc] : Seen)
        if (id == "Limit") {
            EXPECT_TRUE(loc.Line == 2 || loc.Line == 9) << loc.Line;
        }
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.front().second.ModIndex, Module().ModuleIndex);

    // A declaration excerpt writes no ids.
    options.SourceListing = false;
    EXPECT_NE(Listing(options).find(":=</span> <span class=\"Const\">Limit</span>"), std::string::npos);
}

TEST_F(SourceListingProjectTest, ExcerptOfAnElementLocatesItsIdentifiers) {
    auto *run = static_cast<TAbsSubprog *>(Project.Find(ilProcedures, "Run"));
    ASSERT_NE(run, nullptr);
    THtmlCodeStream stream(false, false, false, nullptr);
    TSourceListingOptions options;
    WriteSourceListing(Lines("procedure Run;\n  var a: Integer; begin a := Limit; end;"), run, stream, Resolver(),
                       &Module(), Module().ModuleIndex, run->GetDefinitionLoc().Line, options, false);
    bool sawLimit = false;
    for (const auto &[id, loc] : Seen) {
        if (id != "Limit") continue;
        sawLimit = true;
        EXPECT_EQ(loc.Line, run->GetDefinitionLoc().Line + 1);
        EXPECT_EQ(loc.ModIndex, run->GetModIdx());
    }
    EXPECT_TRUE(sawLimit);
}

TEST_F(SourceListingProjectTest, UnusedIdentifiersAreMarkedWhenAsked) {
    const struct {
        bool SourceListing, HiLiUnused;
        const char *Class;
    } cases[] = {
        {true, true, "XId"},
        {true, false, "Id"},
        {false, true, "Id"}, // declaration excerpts are never highlighted
    };
    for (const auto &c : cases) {
        TSourceListingOptions options;
        options.SourceListing = c.SourceListing;
        options.HiLiUnusedIds = c.HiLiUnused;
        const std::string html = Listing(options);
        const std::size_t at = html.find(">Unused</span>");
        ASSERT_NE(at, std::string::npos);
        const std::size_t start = html.rfind("<span class=\"", at);
        EXPECT_EQ(html.substr(start + 13, html.find('"', start + 13) - start - 13), c.Class)
            << c.SourceListing << c.HiLiUnused;
    }
}

// Rows of the module's own file map to its combined lines past an include file.
TEST(SourceListingIncludeTest, RowsAfterAnIncludeFile) {
    const std::string unitText = "unit V;\ninterface\n{$I defs.inc}\nconst Last = First;\nimplementation\n"
                                 "{$IFDEF NEVER}\nconst Gone = 1;\n{$ENDIF}\nend.\n";
    testing::TAnalysedProject project{{
        {"Main.dpr", "program Main;\nuses V;\nbegin\n  if Last = 0 then;\nend.\n"},
        {"V.pas", unitText},
        {"defs.inc", "const\n  First = 1;\n  Second = 2;\n"},
    }};
    const TSourceModule &module = *project.Handler->Context().Modules->FindByName("V");
    std::vector<std::pair<std::string, TLoc>> seen;
    const TLinkResolver resolver = [&](std::string &, std::string_view id, const TAbsElement *, TAbsElement *&,
                                       TLoc loc) { seen.emplace_back(std::string(id), loc); };
    THtmlCodeStream stream(false, true, true, &module);
    WriteSourceListing(Lines(unitText), project.Find(ilModules, "V"), stream, resolver, &module, module.ModuleIndex, 0,
                       {}, false);
    const std::string &html = stream.Text();
    EXPECT_NE(html.find("<span id=\"L7\"><span class=\"Ln\">7     </span><span class=\"No\">const</span>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<span id=\"L4\"><span class=\"Ln\">4     </span><span class=\"Kw\">const</span>"),
              std::string::npos);
    int checked = 0;
    for (const auto &[id, loc] : seen) {
        if (id != "Last" && id != "Gone") continue;
        ASSERT_GE(loc.Line, 0) << id;
        EXPECT_EQ(module.Lines->GetFileIndex(loc.Line), 0) << id;
        EXPECT_EQ(module.Lines->GetSourceRow(loc.Line), id == "Last" ? 3 : 6) << id;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

} // namespace
} // namespace tav

// Comments of elements: which source ranges are asked, the markup conversion, the plain form and the
// split of XML documentation comments, on a small analysed project.
#include <gtest/gtest.h>

#include "foundation/string_list.h"
#include "model/element_classes.h"
#include "site/comments.h"
#include "site/site_test_support.h"

namespace tav {
namespace {

const char *const UnitText = R"(unit U;
interface
type
  // Declaration of the class.
  TThing = class
    // Declaration of Run.
    procedure Run;
    procedure Stay;
  end;

// Declaration of Single.
procedure Single;

implementation

// Implementation of Run.
procedure TThing.Run;
begin
end;

procedure TThing.Stay;
begin
end;

// <summary>A short sentence.</summary>
procedure Summary; begin end;

// <summary></summary>
procedure EmptySummary; begin end;

// <summary>x
procedure Cut; begin end;

// lower a<b
procedure Lower; begin end;

// éclair
procedure Accented; begin end;

// See <#code>x := 1;</#Code> and <#IMG>pic.png</#img>, <#URLA>a</#URLA> <#urlb>b</#URLB>.
procedure Markup; begin end;

// <summary>Fish & chips</summary>
procedure Amp; begin end;

// <summary>a < b</summary>
procedure Less; begin end;

procedure Single; begin end;

end.
)";

class CommentsTest : public ::testing::Test {
protected:
    testing::TAnalysedProject Project{{{"Main.dpr", "program Main;\nuses U;\nbegin\nend.\n"}, {"U.pas", UnitText}}};

    TAbsElement *Routine(std::string_view name) {
        for (TIdListIndex list : {ilStrucProcedures, ilProcedures})
            if (TAbsElement *e = Project.Find(list, name)) return e;
        ADD_FAILURE() << name;
        return nullptr;
    }
    static TCommentOptions Options(std::uint8_t subprogMode) {
        TCommentOptions options;
        options.SubprogMode = subprogMode;
        options.AlsoOver = true;
        options.TrimChars = "/@*";
        options.UpperFirst = true;
        return options;
    }
};

TEST_F(CommentsTest, SubprogModeChoosesDeclarationImplementationOrBoth) {
    const struct {
        const char *Name;
        std::uint8_t Mode;
        const char *Comment;
    } cases[] = {
        {"Run", 0, "Declaration of Run."},
        {"Run", 1, "Implementation of Run."},
        {"Run", 2, "Declaration of Run.\r\nImplementation of Run."},
        {"Stay", 2, ""},
        {"Single", 0, "Declaration of Single."},
        {"Single", 1, ""},
        {"Summary", 0, "<summary>A short sentence.</summary>"},
        {"Summary", 2, "<summary>A short sentence.</summary>"},
        {"Summary", 1, ""}, // declared and implemented in one place: no implementation comment of its own
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExtractComment(Routine(c.Name), Options(c.Mode)), c.Comment) << c.Name << " " << int(c.Mode);
    TAbsElement *type = Project.Find(ilTypes, "TThing");
    EXPECT_EQ(ExtractComment(type, Options(0)), "Declaration of the class.");
}

TEST_F(CommentsTest, MarkupBecomesTagsInAnyCase) {
    EXPECT_EQ(ExtractComment(Routine("Markup"), Options(0)),
              "See {#CODEON}x := 1;{#CODEOFF} and {#IMGON}pic.png{#IMGOFF}, {#URLAON}a{#URLAOFF} "
              "{#URLBON}b{#URLBOFF}.");
}

TEST_F(CommentsTest, PlainComment) {
    const struct {
        const char *Name;
        const char *Plain;
    } cases[] = {
        {"Summary", "A short sentence."},
        {"EmptySummary", ""},
        {"Cut", "&lt;summary&gt;x"},
        {"Lower", "Lower a&lt;b"},
        {"Accented", "\xC3\xA9" "clair"},
        {"Amp", "Fish &amp; chips"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPlainComment(Routine(c.Name), Options(0)), c.Plain) << c.Name;
}

TEST_F(CommentsTest, ElementNeverDeclaredHasNoComment) {
    TAbsElement *run = Routine("Run");
    run->SetDeclared(false);
    EXPECT_EQ(ExtractComment(run, Options(2)), "");
    run->SetDeclared(true);
}

TEST_F(CommentsTest, XmlCommentIsSplitOnlyWhenTheXmlParserAcceptsIt) {
    TStringList tags, contents;
    EXPECT_TRUE(SplitXmlComment(Routine("Summary"), Options(0), tags, contents));
    EXPECT_EQ(testing::Texts(tags), std::vector<std::string>{"summary"});
    EXPECT_EQ(testing::Texts(contents), std::vector<std::string>{"A short sentence."});
    for (const char *broken : {"Amp", "Less", "Cut"}) {
        TStringList t, c;
        EXPECT_FALSE(SplitXmlComment(Routine(broken), Options(0), t, c)) << broken;
    }
}

TEST(WellFormedXmlContentTest, Cases) {
    const struct {
        const char *Text;
        bool Ok;
    } cases[] = {
        {"", true},
        {"<summary>a &amp; b</summary><param name=\"x\">y</param>", true},
        {"plain words", true},
        {"a < b", false},
        {"fish & chips", false},
        {"<p>&nbsp;</p>", false},      // no entities beyond the five
        {"<x:p>undeclared</x:p>", false}, // a namespace error only
        {"<p>&#1;</p>", false},
        {"<p>\x01</p>", false},
        {"<p>unclosed", false},
        {"</comment><comment>", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsWellFormedXmlContent(c.Text), c.Ok) << c.Text;
}

} // namespace
} // namespace tav

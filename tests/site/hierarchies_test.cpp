// Tree diagrams of unit uses, units used by, calls and form components over analysed projects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "model/element_classes.h"
#include "site/hierarchies.h"
#include "site/html_test_support.h"
#include "site/module_queries.h"
#include "site/source_listing.h"
#include "site/site_test_support.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

using testing::HtmlBalanceProblem;

// Links written as "[Name]".
void BracketLink(std::string &html, const TAbsElement *e) {
    html = "[" + e->GetName() + "]";
}

// Main uses A and Y; A uses B and C; B uses C; Y uses A and B; C's routine calls itself. F holds a form.
class HierarchyTest : public ::testing::Test {
protected:
    testing::TAnalysedProject Project{{
        {"Main.dpr", "program Main;\nuses A, Y;\nbegin\n  ARun; YRun;\nend.\n"},
        {"A.pas", "unit A;\ninterface\nuses B, C;\nprocedure ARun;\nimplementation\n"
                  "procedure ARun; begin BRun; CRun; end;\nend.\n"},
        {"B.pas", "unit B;\ninterface\nuses C;\nprocedure BRun;\nimplementation\n"
                  "procedure BRun; begin CRun; end;\nend.\n"},
        {"C.pas", "unit C;\ninterface\nprocedure CRun;\nimplementation\n"
                  "procedure CRun; begin if False then CRun; end;\nend.\n"},
        {"Y.pas", "unit Y;\ninterface\nuses A, B, F;\nprocedure YRun;\nimplementation\n"
                  "procedure YRun; begin ARun; BRun; FormX := nil; end;\nend.\n"},
        {"F.pas", "unit F;\ninterface\ntype\n  TFormX = class\n    Panel1: TObject;\n    Button1: TObject;\n"
                  "    Label1: TObject;\n  end;\nvar FormX: TFormX;\nimplementation\n{$R *.dfm}\nend.\n"},
        {"F.dfm", "object FormX: TFormX\n  object Panel1: TPanel\n    object Button1: TButton\n    end\n  end\n"
                  "  object Label1: TLabel\n  end\nend\n"},
    }};

    TAbsElement *Unit(const char *name) { return Project.Find(ilModules, name); }
};

TEST_F(HierarchyTest, UsesDiagram) {
    EXPECT_EQ(ModuleUsesHierarchy(Unit("A"), 0, BracketLink),
              "<pre><font class=\"HierId\">\r\n</font><font class=\"HierIdEmp\">A</font><font class=\"HierId\">\r\n"
              "&nbsp;&#9500;[B]\r\n&nbsp;&#9474;&nbsp;&#9492;[C]\r\n&nbsp;&#9492;[C]\r\n</font></pre>\r\n");
    // A unit reached twice is expanded once; "..." only when it uses a selected unit.
    EXPECT_EQ(ModuleUsesHierarchy(Unit("Y"), 0, BracketLink),
              "<pre><font class=\"HierId\">\r\n</font><font class=\"HierIdEmp\">Y</font><font class=\"HierId\">\r\n"
              "&nbsp;&#9500;[A]\r\n&nbsp;&#9474;&nbsp;&#9500;[B]\r\n&nbsp;&#9474;&nbsp;&#9474;&nbsp;&#9492;[C]\r\n"
              "&nbsp;&#9474;&nbsp;&#9492;[C]\r\n&nbsp;&#9500;[B]...\r\n&nbsp;&#9492;[F]\r\n</font></pre>\r\n");
    // Depth 1: the unit and the units it uses directly.
    EXPECT_EQ(ModuleUsesHierarchy(Unit("A"), 1, BracketLink),
              "<pre><font class=\"HierId\">\r\n</font><font class=\"HierIdEmp\">A</font><font class=\"HierId\">\r\n"
              "&nbsp;&#9500;[B]\r\n&nbsp;&#9492;[C]\r\n</font></pre>\r\n");
    // Without a link maker the names are written.
    EXPECT_NE(ModuleUsesHierarchy(Unit("A"), 1, {}).find("&nbsp;&#9500;B\r\n"), std::string::npos);
    EXPECT_EQ(ModuleUsesHierarchy(Unit("C"), 0, BracketLink), "-");
}

TEST_F(HierarchyTest, UsedByDiagramLinesHaveEqualWidth) {
    const std::string html = ModuleUsedByHierarchy(Unit("C"), 0, {});
    ASSERT_TRUE(html.starts_with(HierarchyBegin)) << html;
    ASSERT_TRUE(html.ends_with(HierarchyEnd));
    const std::string body = html.substr(HierarchyBegin.size(), html.size() - HierarchyBegin.size() - HierarchyEnd.size());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < body.size();) {
        const std::size_t end = body.find("\r\n", start);
        lines.push_back(body.substr(start, end - start));
        start = end + 2;
    }
    // C; A (used by Main, Y); B (used by A, Y).
    ASSERT_GE(lines.size(), 5u) << html;
    const std::size_t width = testing::VisibleText(lines[0]).size();
    for (const std::string &line : lines)
        EXPECT_EQ(testing::VisibleText(line).size(), width) << line;
    EXPECT_TRUE(lines[0].ends_with("<font class=\"HierIdEmp\">C</font><font class=\"HierId\">"));
    // Level 2: width - name - 4 blanks, then the name, then two glyph columns.
    EXPECT_EQ(lines[2], NbspPadding(static_cast<int>(width) - 4 - 4) + "Main&#9508;&nbsp;&#9474;&nbsp;") << html;
    EXPECT_EQ(ModuleUsedByHierarchy(Unit("Main"), 0, BracketLink), "-");
}

TEST_F(HierarchyTest, CallTreeOfARecursiveRoutine) {
    auto *run = static_cast<TAbsSubprog *>(Project.Find(ilProcedures, "CRun"));
    ASSERT_NE(run, nullptr);
    THierarchyList list;
    THierarchyVisits visited;
    int maxLevel = 0;
    BuildCallTree(*Project.Handler, list, maxLevel, run, 0, false, false, true, visited);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].Visited);
    EXPECT_EQ(list[1].Element, run);
    EXPECT_EQ(list[1].Level, 1);
    EXPECT_TRUE(list[1].Recursive);
    EXPECT_TRUE(list[1].Visited);
    EXPECT_EQ(maxLevel, 2);
    EXPECT_EQ(HierarchyElementText(list[1], run, BracketLink, false), "..(rec)..");

    // Called by: each routine expanded once, the routine itself as the one recursive line.
    list.clear();
    visited.clear();
    BuildCallTree(*Project.Handler, list, maxLevel, run, 0, true, false, true, visited);
    int recursive = 0;
    std::set<const TAbsElement *> expanded;
    for (const THierarchyRec &r : list) {
        recursive += r.Recursive;
        if (!r.Visited) {
            EXPECT_TRUE(expanded.insert(r.Element).second) << r.Element->GetName();
        }
    }
    EXPECT_EQ(recursive, 1);
    EXPECT_TRUE(expanded.contains(Project.Find(ilProcedures, "YRun")));
}

// A call chain longer than a thread's stack would allow for one call per level.
TEST_F(HierarchyTest, VeryLongCallChain) {
    const auto *run = Project.Find(ilProcedures, "CRun");
    ASSERT_NE(run, nullptr);
    constexpr int length = 100000;
    std::vector<std::unique_ptr<TPascalProcedure>> chain;
    for (int i = 0; i < length; ++i) {
        chain.push_back(std::make_unique<TPascalProcedure>());
        chain.back()->DeclBegins = run->DeclBegins;
        chain.back()->SetDeclared(true);
        if (i > 0) chain[static_cast<std::size_t>(i) - 1]->Calls.push_back(chain.back().get());
    }
    THierarchyList list;
    THierarchyVisits visited;
    int maxLevel = 0;
    BuildCallTree(*Project.Handler, list, maxLevel, chain.front().get(), 0, false, false, true, visited);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(length));
    EXPECT_EQ(list.back().Level, length - 1);
    EXPECT_EQ(maxLevel, length);
}

TEST_F(HierarchyTest, FormDiagram) {
    EXPECT_EQ(FormHierarchy(Unit("F"), BracketLink, *Project.Handler),
              "<pre><font class=\"HierId\">\r\nFormX : [TFormX]\r\n&nbsp;&#9500;[Panel1] : TPanel\r\n"
              "&nbsp;&#9474;&nbsp;&#9492;[Button1] : TButton\r\n&nbsp;&#9492;[Label1] : TLabel\r\n</font></pre>\r\n");
    // On the form class's own page its name is not linked.
    EXPECT_NE(FormHierarchy(Project.Find(ilTypes, "TFormX"), BracketLink, *Project.Handler)
                  .find("\r\nFormX : TFormX\r\n&nbsp;&#9500;[Panel1] : TPanel\r\n"),
              std::string::npos);
    EXPECT_EQ(FormHierarchy(Unit("A"), BracketLink, *Project.Handler), "-");
}

TEST_F(HierarchyTest, ElementWithoutModuleGivesNoDiagram) {
    TModule loose;
    EXPECT_EQ(ModuleUsesHierarchy(&loose, 0, BracketLink), "-");
    EXPECT_EQ(ModuleUsedByHierarchy(&loose, 0, BracketLink), "-");
    EXPECT_EQ(FormHierarchy(&loose, BracketLink, *Project.Handler), "-");
    EXPECT_EQ(ModuleUsesHierarchy(nullptr, 0, BracketLink), "-");
}

// Names holding "<", "&" and a double quote come out escaped from every writer.
TEST_F(HierarchyTest, EveryWriterEscapesNames) {
    const std::string name = "a<&\"b", escaped = "a&lt;&amp;&quot;b";
    TSourceModuleList &modules = *Project.Handler->Context().Modules;
    for (const char *unit : {"A", "C"}) {
        TSourceModule *module = modules.FindByName(unit);
        ASSERT_NE(module, nullptr);
        Unit(unit)->SetName(std::string(unit) + name);
        module->Name = std::string(unit) + name;
    }
    TAbsElement *label = Project.Find(ilDfmObjects, "Label1");
    ASSERT_NE(label, nullptr);
    label->SetName("L" + name);
    static_cast<TDfmObject *>(label)->DfmType->SetName("T" + name);

    auto stream = [](const std::function<void(THtmlCodeStream &)> &write) {
        THtmlCodeStream s(false, false, false, nullptr);
        write(s);
        return s.Text();
    };
    TAbsElement *a = Project.Find(ilModules, "A" + name);
    TAbsElement *c = Project.Find(ilModules, "C" + name);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    const struct {
        const char *Writer;
        std::string Html, Expected;
    } cases[] = {
        {"uses, own name", ModuleUsesHierarchy(a, 0, {}), "A" + escaped},
        {"uses, other name", ModuleUsesHierarchy(Unit("B"), 0, {}), "C" + escaped},
        {"used by", ModuleUsedByHierarchy(c, 0, {}), "A" + escaped},
        {"form component", FormHierarchy(Unit("F"), {}, *Project.Handler), "L" + escaped + " : T" + escaped},
        {"element text", HierarchyElementText({c, 1, false, false, true}, nullptr, {}, false), "C" + escaped},
        {"identifier", stream([&](THtmlCodeStream &s) { s.WriteIdentifier(name, "", true, false); }), escaped},
        {"constant", stream([&](THtmlCodeStream &s) { s.WriteConstant(name, "", true, false); }), escaped},
        {"string", stream([&](THtmlCodeStream &s) { s.WriteStringLiteral("'" + name + "'"); }), "'" + escaped + "'"},
        {"symbol", stream([&](THtmlCodeStream &s) { s.WriteSymbol("<"); }), ">&lt;<"},
        {"comment", stream([&](THtmlCodeStream &s) { s.WriteComment("{" + name + "}"); }), "{" + escaped + "}"},
        {"directive", stream([&](THtmlCodeStream &s) { s.WriteDirectiveComment("{$I " + name + "}"); }),
         "{$I " + escaped + "}"},
    };
    for (const auto &row : cases) {
        EXPECT_NE(row.Html.find(row.Expected), std::string::npos) << row.Writer << ": " << row.Html;
        EXPECT_EQ(row.Html.find(name), std::string::npos) << row.Writer;
    }
}

} // namespace
} // namespace tav

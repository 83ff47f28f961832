// The site builder on a small analysed project with small templates of our own: the order of the pages
// and the queue that links extend, the templates by element kind, the support files, the tag errors with
// their full texts and error files, Stop, and the same pages and errors with one worker and with eight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "model/element_tests.h"
#include "project/build_test_support.h"
#include "project/progress.h"
#include "project/project_options.h"
#include "site/module_queries.h"
#include "site/project_xml.h"
#include "site/site_builder.h"
#include "site/site_test_support.h"
#include "site/xml_stream_writer.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using testing::TAnalysedProject;

const std::string TemplatesFixture = std::string(TAV_FIXTURES_DIR) + "/site/templates";

const char *const MainText = "program Main;\nuses U;\nbegin\n  Helper(Limit);\nend.\n";
const char *const UnitText = "unit U;\ninterface\ntype\n"
                             "  IShape = interface\n    procedure Draw;\n  end;\n"
                             "  TBase = class\n    procedure Run; virtual; abstract;\n  end;\n"
                             "  TMid = class(TBase)\n    procedure Run; override;\n  end;\n"
                             "  TLeaf = class(TMid)\n  end;\n"
                             "const\n  Limit = 10;\n"
                             "procedure Helper(Count: Integer);\n"
                             "implementation\n"
                             "procedure TMid.Run;\nbegin\nend;\n"
                             "procedure Helper(Count: Integer);\nbegin\nend;\n"
                             "end.\n";

// The file names and contents of a folder and its subfolders.
std::map<std::string, std::string> FolderFiles(const fs::path &folder) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = test_support::ReadFile(entry.path().string());
    return files;
}

class SiteBuilderTest : public ::testing::Test {
protected:
    SiteBuilderTest() : Project({{"Main.dpr", MainText}, {"U.pas", UnitText}}), Options("", false) {
        Options.Options.OutputRootDir = Project.Folder / "out";
        Options.Options.UseDefaultTemplates = false;
        Options.Options.PrimaryTemplates = {"Home.xsl"};
        Templates = Project.Folder / "templates";
        fs::copy(TemplatesFixture, Templates, fs::copy_options::recursive);
        Output = Options.Options.OutputRootDir + "/P/";
        fs::create_directories(Output);
        TXmlStreamWriter writer(true, true, TTextEncoding::Utf8);
        TProjectXmlParams params;
        params.ProjectName = "P";
        params.OutputFolder = Output;
        Project.Handler->SortElementLists();
        WriteProjectXml(*Project.Handler, writer, params, Options.Options, XmlOutput);
        writer.SaveToFile(Output + "P.xml");
    }
    ~SiteBuilderTest() override { CancelRequested = false; }

    TAbsElement *Find(TIdListIndex list, const char *name) const { return Project.Find(list, name); }

    std::unique_ptr<TSiteBuilder> NewBuilder(const std::vector<TAbsElement *> &pages, int workers = 1) {
        auto builder = std::make_unique<TSiteBuilder>(*Project.Handler, pages, Options, "P", "",
                                                      FindModuleElement(0), &Recorder, Templates);
        builder->WorkerCount = workers;
        return builder;
    }

    // Builds the site and returns the error text (empty when it succeeded).
    std::string Build(const std::vector<TAbsElement *> &pages, int workers = 1) {
        try {
            auto builder = NewBuilder(pages, workers);
            builder->LoadTemplates();
            builder->Build();
            Documents = builder->DocumentCount;
            return {};
        } catch (const Exception &e) {
            return e.Message();
        }
    }

    std::string Page(const TAbsElement *element) const {
        return test_support::ReadFile(Output + ElementIdText(element) + ".htm");
    }

    std::vector<std::string> Created() const {
        std::vector<std::string> created;
        for (const std::string &s : Recorder.Statuses)
            if (s.rfind("Creating ", 0) == 0) created.push_back(s.substr(9, s.find(' ', 9) - 9));
        return created;
    }

    TAnalysedProject Project;
    TDsProjectOptionsHandler Options;
    TProjectXmlOutput XmlOutput;
    std::string Templates;
    std::string Output;
    testing::TBuildRecorder Recorder;
    int Documents = 0;
};

// The fixed pages come first, then the main module, the page list without repeats, then the pages that
// links queued, in the order the links were written.
TEST_F(SiteBuilderTest, PagesComeInQueueOrderAndOncePerElement) {
    Options.Options.UseDefaultTemplates = true;
    for (const char *name : DefaultFixedPageTemplates)
        if (std::string(name) != "Home.xsl")
            fs::copy_file(Templates + "/Home.xsl", Templates + "/" + name, fs::copy_options::overwrite_existing);
    TAbsElement *leaf = Find(ilTypes, "TLeaf");
    TAbsElement *mid = Find(ilTypes, "TMid");
    TAbsElement *base = Find(ilTypes, "TBase");
    ASSERT_EQ(Build({leaf, leaf, leaf}), "");
    // The module page's class tree links TBase, TMid and TLeaf; TLeaf was queued already.
    const std::vector<std::string> expected = {
        "Home.htm", "Contents.htm", "Index.htm", "Overview.htm", "ClassIndex.htm", "IdentifierIndex.htm",
        "ModuleIndex.htm", "SubprogIndex.htm", "Settings.htm", ElementIdText(FindModuleElement(0)) + ".htm",
        ElementIdText(leaf) + ".htm", ElementIdText(base) + ".htm", ElementIdText(mid) + ".htm"};
    EXPECT_EQ(Created(), expected);
    EXPECT_EQ(Documents, 13);
    EXPECT_NE(test_support::ReadFile(Output + "Settings.htm").find("Settings.xsl"), std::string::npos);
    const std::string leafPage = Page(leaf);
    EXPECT_NE(leafPage.find("Class TLeaf"), std::string::npos) << leafPage;
    EXPECT_NE(leafPage.find("<p>" + ElementIdText(leaf) + ".htm "), std::string::npos) << leafPage;
    EXPECT_NE(leafPage.find("<a href=\"" + ElementIdText(mid) + ".htm\" title=\"U.TMid\">TMid</a>"),
              std::string::npos)
        << leafPage;
    EXPECT_NE(leafPage.find("HierIdEmp\">TLeaf<"), std::string::npos) << leafPage;
    EXPECT_FALSE(fs::exists(Output + "_ErrorPars.txt"));
}

TEST_F(SiteBuilderTest, TemplatePassAnswersSelfHasSourcePerElement) {
    TAbsElement *abstractRun = nullptr, *overrideRun = nullptr;
    const TIdList &procs = *Project.Handler->Context().IdLists[ilStrucProcedures];
    for (int i = 0; i < procs.GetCount(); ++i) {
        TAbsElement *p = procs.GetItem(i);
        if (p && p->GetName() == "Run") (IsAbstract(p) ? abstractRun : overrideRun) = p;
    }
    struct Case {
        TAbsElement *Element;
        const char *WithSource, *WithoutSource;
    } cases[] = {
        {FindModuleElement(0), "1", "0"},
        {Find(ilProcedures, "Helper"), "1", "0"},
        {abstractRun, "0", "0"},
        {overrideRun, "1", "0"},
        {Find(ilStrucProcedures, "Draw"), "0", "0"}, // a method of an interface
        {Find(ilTypes, "TMid"), "1", "0"},        // the per-page compiled class template
    };
    for (const bool include : {true, false}) {
        Options.Options.IncludeSourceCode = include;
        std::vector<TAbsElement *> pages;
        for (const Case &c : cases) {
            ASSERT_NE(c.Element, nullptr);
            pages.push_back(c.Element);
        }
        ASSERT_EQ(Build(pages), "");
        for (const Case &c : cases)
            EXPECT_NE(Page(c.Element).find(std::string("source ") + (include ? c.WithSource : c.WithoutSource)),
                      std::string::npos)
                << c.Element->GetName() << " " << include;
    }
}

TEST_F(SiteBuilderTest, SupportFilesAreCopiedButNotTemplatesOrHiddenFiles) {
    for (const bool subFolders : {true, false}) {
        fs::remove_all(Output + "img");
        fs::remove_all(Output + "common");
        Options.Options.CopyFilesInSubDirs = subFolders;
        std::ofstream(Templates + "/.hidden") << "x";
        std::ofstream(Templates + "/Upper.XSL") << "<x/>";
        ASSERT_EQ(Build({}), "");
        EXPECT_TRUE(fs::exists(Output + "site.css"));
        EXPECT_FALSE(fs::exists(Output + ".hidden"));
        EXPECT_FALSE(fs::exists(Output + "Upper.XSL"));
        EXPECT_FALSE(fs::exists(Output + "Home.xsl"));
        EXPECT_EQ(fs::exists(Output + "img/logo.png"), subFolders);
        EXPECT_FALSE(fs::exists(Output + "common/element.xsl"));
    }
}

// Each error names the document, the template, the element and the tag; the tag pass's input is kept.
TEST_F(SiteBuilderTest, PageErrorsNameTheirDocumentElementAndTag) {
    const std::string mainId = ElementIdText(FindModuleElement(0));
    const std::string moduleText = test_support::ReadFile(Templates + "/Module.xsl");
    const auto withBody = [&](const std::string &tag) {
        std::string text = moduleText;
        text.replace(text.find("<p>{#Template}</p>"), 18, "<p>" + tag + "</p>");
        return text;
    };
    const auto tagError = [&](const std::string &tag) {
        return ". Current document is " + Output + mainId + ".htm for template Module.xsl" +
               " while processing Main (TModule). A " + tag + " tag was processed for Main." + " See the files " +
               Output + "_Error*.txt for more information." + " Documents produced: 1";
    };
    struct Case {
        std::string Template; // the text of Module.xsl; empty: none
        std::string Message;
    } cases[] = {
        {withBody("{#ModCallsHier}"), "'' is not a valid integer value" + tagError("ModCallsHier")},
        {withBody("{#ModCallsHier 2}"), "'' is not a valid integer value" + tagError("ModCallsHier")},
        {withBody("{#ModCallsHierX}"), "'X' is not a valid integer value" + tagError("ModCallsHierX")},
        {"", "Template Module.xsl missing. Obj: Main FileName: . Current document is " + Output + mainId +
                 ".htm for template Module.xsl while processing Main (TModule)."},
    };
    for (const Case &c : cases) {
        fs::remove(Output + "_ErrorPars.txt");
        if (c.Template.empty())
            fs::remove(Templates + "/Module.xsl");
        else
            std::ofstream(Templates + "/Module.xsl", std::ios::binary | std::ios::trunc) << c.Template;
        EXPECT_EQ(Build({}), c.Message);
        EXPECT_EQ(fs::exists(Output + "_ErrorPars.txt"), !c.Template.empty());
        EXPECT_EQ(fs::exists(Output + mainId + ".htm"), false);
    }
    // The output pass's input is the transformation's result, with the tag still in it.
    EXPECT_NE(test_support::ReadFile(Output + "_ErrorTemp.txt").find("common/element.xsl"), std::string::npos);
}

TEST_F(SiteBuilderTest, BuildErrorsBeforeAnyPage) {
    const std::string empty = Project.Folder / "empty";
    fs::create_directories(empty);
    auto builder = std::make_unique<TSiteBuilder>(*Project.Handler, std::vector<TAbsElement *>{}, Options, "P", "",
                                                  nullptr, nullptr, empty);
    try {
        builder->LoadTemplates();
        ADD_FAILURE();
    } catch (const EOwnHandledError &e) {
        EXPECT_EQ(e.Message(), "No XSL templates found in " + empty + "/");
    }
    struct Case {
        std::string Extension;
        std::vector<std::string> Primary;
        bool Refused;
    } cases[] = {
        {"../x", {}, true},     {"h m", {}, true},         {"htm", {"../a.xsl"}, true},
        {"htm", {"a.txt"}, true}, {"htm", {"/a.xsl"}, true}, {"html5", {"Main.XSL", "b.xsl"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Extension);
        if (c.Refused)
            EXPECT_THROW(CheckSiteFileNames(c.Extension, c.Primary), EOwnHandledError);
        else
            EXPECT_NO_THROW(CheckSiteFileNames(c.Extension, c.Primary));
    }
}

TEST_F(SiteBuilderTest, StopEndsTheBuildWithTheCountOfPages) {
    Options.Options.PrimaryTemplates = {"Home.xsl", "Home.xsl", "Home.xsl", "Home.xsl"};
    for (const int workers : {1, 8}) {
        Recorder.Statuses.clear();
        // Stop is pressed while the third page is reported; its progress report ends the build.
        bool pressed = false;
        Recorder.OnStatusText = [&] {
            if (!pressed && Created().size() == 2) CancelRequested = pressed = true;
        };
        EXPECT_EQ(Build({}, workers), "Cancelled by user. Documents produced: 3") << workers;
        Recorder.OnStatusText = nullptr;
    }
}

// Tags whose parameters are part of their names, and the links of a listing: a parameter is never linked.
TEST_F(SiteBuilderTest, SourceTagsOnElementPages) {
    Options.Options.HyperlinkVariables = true;
    const auto setBody = [&](const std::string &name, const std::string &body) {
        std::string text = test_support::ReadFile(Templates + "/" + name);
        text.replace(text.find("<p>{#Template}</p>"), 18, "<p>" + body + "</p>");
        std::ofstream(Templates + "/" + name, std::ios::binary | std::ios::trunc) << text;
    };
    setBody("Module.xsl", "[{#ModCallsHier2}][{#ModCallsHier23}][{#DeclByIDFFFFFFF}][{#Init}]");
    setBody("Subprog.xsl", "[{#Source}]");
    TAbsElement *helper = Find(ilProcedures, "Helper");
    TAbsElement *unit = Find(ilModules, "U");
    ASSERT_EQ(Build({helper}), "");
    const std::string module = Page(FindModuleElement(0));
    const std::string diagram = "<pre><font class=\"HierId\">\r\n</font><font class=\"HierIdEmp\">Main</font>"
                                "<font class=\"HierId\">\r\n&nbsp;&#9492;<a href=\"" +
                                ElementIdText(unit) + ".htm\"";
    // Only the one digit after the word counts; no element has the id; Main has no initialization.
    EXPECT_NE(module.find("[" + diagram), std::string::npos) << module;
    EXPECT_NE(module.find("</pre>\r\n][" + diagram), std::string::npos) << module;
    EXPECT_NE(module.find("</pre>\r\n][][-]"), std::string::npos) << module;
    const std::string page = Page(helper);
    EXPECT_NE(page.find("<span class=\"Kw\">procedure</span> <span class=\"Id\">Helper</span>"), std::string::npos)
        << page;
    EXPECT_NE(page.find(">Count</span>"), std::string::npos) << page;
    EXPECT_EQ(page.find(">Count</a>"), std::string::npos) << page;
}

// The pages, and the error of the first failing page, do not depend on the number of workers.
TEST_F(SiteBuilderTest, EightWorkersMakeTheSamePagesAndErrorsAsOne) {
    std::vector<TAbsElement *> pages = XmlOutput.Pages;
    std::map<std::string, std::string> one;
    for (const int workers : {1, 8, 8}) {
        for (const auto &entry : fs::directory_iterator(Output))
            if (entry.path().filename() != "P.xml") fs::remove_all(entry.path());
        ASSERT_EQ(Build(pages, workers), "");
        std::map<std::string, std::string> files = FolderFiles(Output);
        if (workers == 1)
            one = std::move(files);
        else
            EXPECT_EQ(files, one);
    }
    std::string text = test_support::ReadFile(Templates + "/Subprog.xsl");
    text.replace(text.find("<p>{#Template}</p>"), 18, "<p>{#ModCalledByHier}</p>");
    std::ofstream(Templates + "/Subprog.xsl", std::ios::binary | std::ios::trunc) << text;
    std::string error;
    for (const int workers : {1, 8}) {
        const std::string message = Build(pages, workers);
        EXPECT_NE(message.find("A ModCalledByHier tag was processed"), std::string::npos) << message;
        if (workers == 1)
            error = message;
        else
            EXPECT_EQ(message, error);
    }
}

} // namespace
} // namespace tav

// Whole builds of the sample project and of a generated project of 200 units through the run handler:
// the output folder is byte for byte the same with one worker and with eight, and in two runs; pages of
// the sample made with the default templates match their stored copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/platform_folders.h"
#include "foundation/platform_test_support.h"
#include "html_test_support.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/project_handler.h"
#include "project/project_options.h"
#include "site/default_templates.h"
#include "source/module_parser.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

const std::string SampleProject =
    (fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "examples" / "Inventory" / "Inventory.twk").string();

std::map<std::string, std::string> FolderFiles(const fs::path &folder) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = test_support::ReadFile(entry.path().string());
    return files;
}

// A program using `count` units; unit I holds a class derived from unit I-1's, an enumeration, a routine
// calling unit I-1's and a constant.
std::string WriteGeneratedProject(const test_support::TTempFolder &folder, int count) {
    std::string uses;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i), p = std::to_string(i - 1);
        std::string unit = "unit U" + n + ";\ninterface\n" + (i > 1 ? "uses U" + p + ";\n" : "") + "type\n  TC" + n +
                           " = class" + (i > 1 ? "(TC" + p + ")" : "") + "\n    procedure Run" + n +
                           "(Value: Integer);\n  end;\n  TKind" + n + " = (k" + n + "None, k" + n + "Some);\nconst\n  Limit" + n + " = " + n + ";\nprocedure P" + n +
                           ";\nimplementation\nprocedure TC" + n + ".Run" + n + "(Value: Integer);\nbegin\nend;\n" +
                           "procedure P" + n + ";\nbegin\n" + (i > 1 ? "  P" + p + ";\n" : "") + "end;\nend.\n";
        folder.Write("U" + n + ".pas", unit);
        uses += (i > 1 ? ", U" : "U") + n;
    }
    folder.Write("Main.dpr", "program Main;\nuses " + uses + ";\nbegin\n  P" + std::to_string(count) + ";\nend.\n");
    TDsProjectOptionsHandler options(folder / "Gen.twk", false);
    options.ParserOptions.Path = "Main.dpr";
    options.ParserOptions.ProjSettingsMode = false;
    options.Save();
    return folder / "Gen.twk";
}

class SiteBuildTest : public ::testing::Test {
protected:
    SiteBuildTest() { UseCodeParserForModules(); }
    ~SiteBuildTest() override { SetModuleParserFactory(nullptr); }

    // One build of the project into a fresh output root; the files of its output folder.
    std::map<std::string, std::string> Build(const std::string &projectFile, int workers,
                                             const std::string &templatesDir = std::string(TAV_FIXTURES_DIR) +
                                                                               "/site/templates",
                                             const std::string &primary = "Home.xsl") {
        test_support::TTempFolder output;
        TDsProjectOptionsHandler defaults("", true);
        TDsProjectHandler project(projectFile, defaults, "");
        TDsProjectOptions &options = project.OptionsHandler.Options;
        options.OutputRootDir = output.Path().string();
        options.UseDefaultTemplates = false;
        options.TemplatesDir = templatesDir;
        options.PrimaryTemplates = {primary};
        options.KeepXML = false;
        project.SiteWorkerCount = workers;
        project.CreateCodeHandler();
        project.Parse();
        project.Build();
        project.FreeCodeHandler();
        EXPECT_GT(project.DocumentCount, 1);
        return FolderFiles(project.GetOutputFolder());
    }
};

TEST_F(SiteBuildTest, OneAndEightWorkersWriteTheSameFolder) {
    test_support::THomeSandbox home;
    test_support::TTempFolder generated;
    for (const std::string &projectFile : {SampleProject, WriteGeneratedProject(generated, 200)}) {
        SCOPED_TRACE(projectFile);
        const auto one = Build(projectFile, 1);
        EXPECT_GT(one.size(), 100u);
        EXPECT_EQ(Build(projectFile, 8), one);
        EXPECT_EQ(Build(projectFile, 8), one);
    }
}

// Every page the default templates make: the program's own markup balanced, every link with a text to
// follow (the routine of a procedural type has no name; an enumeration constant's declaration is written
// apart from the source listings).
TEST_F(SiteBuildTest, DefaultTemplatePagesAreBalancedAndEveryLinkHasAText) {
    test_support::THomeSandbox home;
    test_support::TTempFolder generated;
    const std::string templates =
        (fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "templates" / "default").string();
    const std::regex emptyLink(R"(<a href="[^"]*"( title="[^"]*")?></a>)");
    for (const std::string &projectFile : {SampleProject, WriteGeneratedProject(generated, 5)}) {
        SCOPED_TRACE(projectFile);
        const auto pages = Build(projectFile, 2, templates, "Index.xsl");
        int checked = 0;
        for (const auto &[name, html] : pages) {
            if (!name.ends_with(".htm")) continue;
            ++checked;
            EXPECT_EQ(testing::HtmlBalanceProblem(html, false), "") << name;
            EXPECT_FALSE(std::regex_search(html, emptyLink)) << name;
        }
        EXPECT_GT(checked, 20);
    }
}

// Home, Settings and the page of the module Inv.Services from a real build of the sample as its project
// file has it (the default templates, copied into the user's folder as at start-up; every tag filled in),
// against stored copies with date, version and paths masked. TAV_UPDATE_GOLDEN=1 rewrites the copies
// (tests/fixtures/site/pages/) instead of comparing.
TEST_F(SiteBuildTest, SamplePagesMatchTheirStoredCopies) {
    test_support::THomeSandbox home;
    ASSERT_GT(CopyDefaultTemplates(TAV_TEMPLATES_DIR, GetDocumentsSubfolder("Velkora", "Tarnwick", "Templates/Default/")), 0);
    test_support::TTempFolder output;
    TDsProjectOptionsHandler defaults("", true);
    TDsProjectHandler project(SampleProject, defaults, "");
    project.OptionsHandler.Options.OutputRootDir = output.Path().string();
    project.CreateCodeHandler();
    project.Parse();
    project.Build();
    project.FreeCodeHandler();
    const auto files = FolderFiles(project.GetOutputFolder());

    // Longer paths first: the home and output folders may lie inside one another's parents.
    std::vector<std::pair<std::string, std::string>> paths = {
        {fs::path(SampleProject).parent_path().string(), "<sample>"},
        {output.Path().string(), "<output>"},
        {home.Home().Path().string(), "<home>"}};
    std::sort(paths.begin(), paths.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    const auto masked = [&](std::string page) {
        for (const auto &[path, mask] : paths)
            for (std::size_t at = page.find(path); at != std::string::npos; at = page.find(path, at + mask.size()))
                page.replace(at, path.size(), mask);
        page = std::regex_replace(page, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"), "<date>");
        return std::regex_replace(page, std::regex(std::regex_replace(GetAppVersionText(), std::regex(R"(\.)"), R"(\.)")),
                                  "<version>");
    };
    std::map<std::string, std::string> pages = {{"Home.htm", ""}, {"Settings.htm", ""}, {"Module.htm", ""}};
    for (const auto &[name, html] : files) {
        if (name == "Home.htm" || name == "Settings.htm") pages[name] = masked(html);
        if (html.find("<h1><span class=\"kind\">Module</span> Inv.Services</h1>") != std::string::npos)
            pages["Module.htm"] = masked(html);
    }
    const char *update = std::getenv("TAV_UPDATE_GOLDEN");
    for (const auto &[name, page] : pages) {
        ASSERT_FALSE(page.empty()) << name;
        EXPECT_EQ(page.find("{#"), std::string::npos) << name << ": a tag left";
        const std::string golden = std::string(TAV_FIXTURES_DIR) + "/site/pages/" + name;
        if (update && std::string(update) == "1") {
            std::ofstream(golden, std::ios::binary) << page;
            continue;
        }
        EXPECT_EQ(page, test_support::ReadFile(golden)) << "page differs from " << golden;
    }
}

} // namespace
} // namespace tav

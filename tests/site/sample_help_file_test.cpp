// The sample project (examples/Inventory) built with its help file by the real compiler (chmcmd), the
// help file read back with a reader of its own (libchm-bin's enum_chmLib and extract_chmLib): every page,
// the stylesheet, the contents and the index are in it, byte for byte as in the site.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "foundation/platform_test_support.h"
#include "foundation/process.h"
#include "parser/module_code_parser.h"
#include "project/build_test_support.h"
#include "project/project_handler.h"
#include "source/module_parser.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TTempFolder;

const fs::path RepositoryFolder = fs::path(TAV_FIXTURES_DIR).parent_path().parent_path();

// The names of the files of a help file as the reader lists them ("/Home.htm").
std::set<std::string> ListedFiles(const std::string &chm, const TTempFolder &scratch) {
    TProgramRun run;
    run.OutputFile = scratch / "listing.txt";
    EXPECT_EQ(RunProgramAndWait({"enum_chmLib", chm}, run).ExitCode, 0);
    std::set<std::string> names;
    std::istringstream listing(ReadFile(scratch / "listing.txt"));
    for (std::string line; std::getline(listing, line);) {
        const std::size_t slash = line.find('/');
        if (line.find("normal file") != std::string::npos && slash != std::string::npos)
            names.insert(line.substr(slash));
    }
    return names;
}

// The Local targets of a sitemap file.
std::set<std::string> SitemapTargets(const std::string &file) {
    std::set<std::string> targets;
    std::istringstream lines(ReadFile(file));
    const std::string local = "<param name=\"Local\" value=\"";
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(local)) targets.insert(line.substr(local.size(), line.find('"', local.size()) - local.size()));
    return targets;
}

class SampleHelpFileTest : public ::testing::Test {
protected:
    SampleHelpFileTest() {
        fs::copy(RepositoryFolder / "examples/Inventory", Sample.Path(), fs::copy_options::recursive);
        fs::remove_all(Sample / "Output");
        const fs::path templates = Home.Home().Path() / "Documents/Tarnwick/Templates/Default";
        fs::create_directories(templates);
        fs::copy(RepositoryFolder / "templates/default", templates, fs::copy_options::recursive);
        UseCodeParserForModules();
    }
    ~SampleHelpFileTest() override { SetModuleParserFactory(nullptr); }

    // One build of the sample with its help file compiled; the status report written as a run does.
    void Build(bool justKeepChmFile, bool keepXml) {
        TDsProjectHandler project(Sample / "Inventory.twk", TDsProjectOptionsHandler("", true), "");
        TDsProjectOptions &options = project.OptionsHandler.Options;
        options.CreateChmProjectFiles = true;
        options.CompileChmProject = true;
        options.JustKeepChmFile = justKeepChmFile;
        options.KeepXML = keepXml;
        project.CreateCodeHandler(&Progress);
        project.Parse();
        project.Build();
        project.WriteStatusReport("");
        project.FreeCodeHandler();
        EXPECT_THAT(Progress.Warnings, ::testing::IsEmpty());
    }
    std::string Out() const { return Sample / "Output/Inventory"; }

    test_support::THomeSandbox Home;
    TTempFolder Sample;
    TTempFolder Scratch;
    testing::TBuildRecorder Progress;
};

TEST_F(SampleHelpFileTest, TheHelpFileHoldsTheSiteAndItsContents) {
    Build(false, false);
    const std::string chm = Out() + "/Inventory.chm";
    ASSERT_TRUE(fs::is_regular_file(chm));
    EXPECT_THAT(ReadFile(Out() + "/Inventory.log"), ::testing::HasSubstr("Writing CHM Inventory.chm"));

    const std::set<std::string> listed = ListedFiles(chm, Scratch);
    std::set<std::string> expected = {"/Home.htm", "/Index.htm", "/site.css", "/Inventory.hhc", "/Inventory.hhk"};
    const std::set<std::string> indexed = SitemapTargets(Out() + "/Inventory.hhk");
    EXPECT_GT(indexed.size(), 20u);
    for (const std::string &page : indexed)
        expected.insert("/" + page);
    for (const std::string &page : SitemapTargets(Out() + "/Inventory.hhc"))
        expected.insert("/" + page);
    for (const std::string &name : expected)
        EXPECT_TRUE(listed.contains(name)) << name;

    // The pages come out as they went in.
    TProgramRun run;
    run.OutputFile = Scratch / "extract.txt";
    ASSERT_EQ(RunProgramAndWait({"extract_chmLib", chm, Scratch / "pages"}, run).ExitCode, 0);
    int compared = 0;
    for (const auto &entry : fs::directory_iterator(Out())) {
        if (entry.path().extension() != ".htm") continue;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(listed.contains("/" + name)) << name;
        EXPECT_EQ(ReadFile(Scratch / ("pages/" + name)), ReadFile(entry.path().string())) << name;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

// Keeping only the help file also removes the data file that the options keep.
TEST_F(SampleHelpFileTest, JustTheHelpFileTheLogAndTheReportRemain) {
    fs::create_directories(Out());
    std::ofstream(Out() + "/.hidden") << "x";
    Build(true, true);
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(Out()))
        names.insert(entry.path().filename().string());
    EXPECT_THAT(names, ::testing::ElementsAre(".hidden", "Inventory.chm", "Inventory.log", "_Status.txt"));
    EXPECT_GT(fs::file_size(Out() + "/Inventory.chm"), 10000u);
}

} // namespace
} // namespace tav

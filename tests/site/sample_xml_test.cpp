// The data file of the sample project (examples/Inventory) written by the build steps around it: it reads
// back without error while the site is built, is deleted afterwards unless kept, is the same in two runs
// (dates aside) and matches the stored copy with dates, version and paths masked.
// TAV_UPDATE_GOLDEN=1 rewrites the stored copy (tests/fixtures/site/inventory.xml) instead of comparing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "foundation/platform_test_support.h"
#include "foundation/small_tools.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/project_options.h"
#include "site/project_xml.h"
#include "site/xml_test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

const std::string SampleFolder =
    (fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "examples" / "Inventory").string();
const std::string SampleProject = SampleFolder + "/Inventory.twk";

class SampleXmlTest : public ::testing::Test {
protected:
    SampleXmlTest() : Project(SampleProject, false) {
        UseCodeParserForModules();
        Project.Load();
    }
    ~SampleXmlTest() override { SetModuleParserFactory(nullptr); }

    // One build up to the data file; returns the file's bytes as the site step saw them.
    std::string Build(TXmlDataFile *seen = nullptr) {
        TCodeHandler handler;
        std::string config = Project.ParserOptions.BuildConfig;
        handler.Prepare(SampleProject, config, Project.ParserOptions);
        handler.Parse();
        TProjectXmlParams params;
        params.ProjectName = "Inventory";
        params.ProjectFile = SampleProject;
        params.OutputFolder = Output.Path().string();
        params.XmlFileName = Output / "Inventory.xml";
        std::string bytes;
        BuildWithXmlDataFile(handler, Project.Options, params, [&](TXmlDataFile &data) {
            bytes = test_support::ReadFile(data.FileName);
            if (seen) {
                seen->FileName = data.FileName;
                seen->Pages = data.Pages;
                seen->MainModuleEntry = data.MainModuleEntry;
            }
        });
        return bytes;
    }

    std::string Masked(std::string xml) const {
        auto replaceAll = [&xml](const std::string &from, const std::string &to) {
            for (std::size_t at = xml.find(from); at != std::string::npos; at = xml.find(from, at + to.size()))
                xml.replace(at, from.size(), to);
        };
        replaceAll(SampleFolder, "<sample>");
        replaceAll(Output.Path().string(), "<output>");
        replaceAll(Home.Home().Path().string(), "<home>");
        xml = std::regex_replace(xml, std::regex("<(DateTime|Modified|AppVersion)>[^<]*<"), "<$1>*<");
        return xml;
    }

    test_support::THomeSandbox Home;
    test_support::TTempFolder Output;
    TDsProjectOptionsHandler Project;
};

TEST_F(SampleXmlTest, FileIsReadableDuringTheSiteStepAndDeletedAfterwards) {
    TXmlDataFile seen;
    const std::string xml = Build(&seen);
    EXPECT_EQ(seen.FileName, Output.Path().string() + "/Inventory.xml");
    EXPECT_FALSE(fs::exists(seen.FileName));
    testing::TXmlDoc doc(xml);
    ASSERT_TRUE(doc.Ok);
    EXPECT_GT(doc.Count("/Items/Item[@kind='Module']"), 5);
    EXPECT_THAT(seen.MainModuleEntry, ::testing::StartsWith("Inventory;"));
    EXPECT_FALSE(seen.Pages.empty());

    Project.Options.KeepXML = true;
    Build();
    EXPECT_TRUE(fs::exists(seen.FileName));
}

TEST_F(SampleXmlTest, TwoRunsWithTwoSeedsGiveTheSameFileAndItMatchesTheStoredCopy) {
    SetRandomSeed(1);
    const std::string first = Masked(Build());
    SetRandomSeed(2);
    const std::string second = Masked(Build());
    EXPECT_EQ(first, second);
    const std::string golden = std::string(TAV_FIXTURES_DIR) + "/site/inventory.xml";
    if (const char *update = std::getenv("TAV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << first;
        GTEST_SKIP() << "stored data file rewritten";
    }
    EXPECT_EQ(first, test_support::ReadFile(golden)) << "data file differs from " << golden;
}

} // namespace
} // namespace tav

// The element dump program on a small project: the summary of a project file and of a main source, and
// the error of a missing file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "foundation/platform_test_support.h"
#include "project/project_options.h"

namespace tav {
namespace {

using test_support::ReadFile;
using test_support::TTempFolder;

namespace fs = std::filesystem;

// The program beside this test's folder in the build tree.
std::string DumpProgram() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "tav-dump").string();
}

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

TRun RunDump(const std::string &arguments, const TTempFolder &folder) {
    const std::string errFile = folder / "stderr.txt";
    const std::string command = "'" + DumpProgram() + "' " + arguments + " 2>'" + errFile + "'";
    TRun run;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = ReadFile(errFile);
    return run;
}

std::map<std::string, std::string> Summary(const std::string &out) {
    std::map<std::string, std::string> values;
    std::istringstream lines(out);
    std::string key, value;
    while (lines >> key >> value)
        values[key] = value;
    return values;
}

class TavDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(DumpProgram())) << "build tav-dump first: " << DumpProgram();
        Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
        Folder.Write("Lib/A.pas", "unit A;\ninterface\nuses B;\nimplementation\nend.\n");
        Folder.Write("Lib/B.pas", "unit B;\ninterface\nimplementation\nend.\n");
        TDsProjectOptionsHandler project(Folder / "Proj.twk", false);
        project.ParserOptions.Path = "Main.dpr";
        project.ParserOptions.SearchDirs = "Lib";
        project.ParserOptions.ProjSettingsMode = false;
        project.Save();
    }
    TTempFolder Folder;
};

TEST_F(TavDumpTest, SummaryOfAProjectFile) {
    const TRun run = RunDump("--summary '" + (Folder / "Proj.twk") + "'", Folder);
    EXPECT_EQ(run.Status, 0) << run.Err;
    const auto values = Summary(run.Out);
    std::vector<std::string> keys;
    for (const auto &[key, value] : values)
        keys.push_back(key);
    EXPECT_THAT(keys, ::testing::UnorderedElementsAre("modules", "lines", "elements", "references", "errors",
                                                      "seconds"));
    EXPECT_EQ(values.at("modules"), "4"); // Main, System, A, B
    EXPECT_EQ(values.at("errors"), "0");
}

TEST_F(TavDumpTest, MainSourceWithSearchFolderOptionAndTheModulesInTheElementDump) {
    // Without -I the units are not found but the parse goes on.
    const TRun run = RunDump(
        "-t 119 -I '" + (Folder / "Lib") + "' -D TRACE --elements '" + (Folder / "Main.dpr") + "'", Folder);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(run.Out, ::testing::HasSubstr("2 A " + (Folder / "Lib/A.pas")));
    EXPECT_THAT(run.Out, ::testing::HasSubstr("3 B " + (Folder / "Lib/B.pas")));
}

// The bundled sample project: every unit of its own is reached through the uses clauses and found in the
// search folders of its project file.
TEST_F(TavDumpTest, TheSampleProjectReachesAllItsUnits) {
    const std::string sample =
        (fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "examples" / "Inventory").string();
    const TRun summary = RunDump("--summary '" + sample + "/Inventory.twk'", Folder);
    EXPECT_EQ(summary.Status, 0) << summary.Err;
    EXPECT_EQ(Summary(summary.Out)["errors"], "0");
    const TRun dump = RunDump("--elements '" + sample + "/Inventory.twk'", Folder);
    EXPECT_EQ(dump.Status, 0) << dump.Err;
    for (const char *unit : {"Source/Core/Inv.Types.pas", "Source/Core/Inv.Model.pas",
                             "Source/Core/Inv.Repository.pas", "Source/Core/Inv.Services.pas",
                             "Source/UI/Inv.UI.MainForm.pas", "Source/UI/Inv.UI.QuantityDialog.pas"})
        EXPECT_THAT(dump.Out, ::testing::HasSubstr(" " + sample + "/" + unit + "\n")) << unit;
    EXPECT_THAT(dump.Out,
                ::testing::StartsWith("[Source modules]\n0 Inventory " + sample + "/Inventory.dpr\n"));
}

// The whole element dump of the sample project against its stored copy, with the sample's folder written
// as "<sample>". TAV_UPDATE_GOLDEN=1 rewrites the stored copy instead.
TEST_F(TavDumpTest, TheSampleProjectsElementsMatchTheGoldenDump) {
    const std::string sample =
        (fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "examples" / "Inventory").string();
    const TRun dump = RunDump("--elements '" + sample + "/Inventory.twk'", Folder);
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    std::string out = dump.Out;
    for (std::size_t at = out.find(sample); at != std::string::npos; at = out.find(sample, at))
        out.replace(at, sample.size(), "<sample>");
    const std::string golden = std::string(TAV_FIXTURES_DIR) + "/project/inventory_elements.txt";
    if (const char *update = std::getenv("TAV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << out;
        GTEST_SKIP() << "golden dump rewritten";
    }
    EXPECT_EQ(out, ReadFile(golden)) << "element dump differs from " << golden;
}

TEST_F(TavDumpTest, FailuresExitWithOneAndTheErrorText) {
    struct Case {
        std::string Arguments;
        int Status;
        std::string Error;
    } cases[] = {
        {"'" + (Folder / "Missing.twk") + "'", 1, "Cannot find " + (Folder / "Missing.twk")},
        {"'" + (Folder / "Missing.dpr") + "'", 1, "Cannot find " + (Folder / "Missing.dpr")},
        {"-t 200 x.dpr", 2, "target code"},
    };
    for (const Case &c : cases) {
        const TRun run = RunDump(c.Arguments, Folder);
        EXPECT_EQ(run.Status, c.Status) << c.Arguments;
        EXPECT_THAT(run.Err, ::testing::HasSubstr(c.Error)) << c.Arguments;
    }
}

} // namespace
} // namespace tav

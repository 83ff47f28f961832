// The batch run and the window's unattended run "/AUTO" of the program `tav` (started without a
// display): the command line, the unattended answers, and whole runs of the program on copies of the
// sample project (exit statuses, the status report, a stop by signal), with the sample's report checked
// against a stored copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/batch_run.h"
#include "foundation/app_info.h"
#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::THomeSandbox;
using test_support::TTempFolder;
using ::testing::HasSubstr;

const fs::path SampleFolder =
    fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "examples" / "Inventory";

TEST(BatchArguments, BatchRunsAreAskedForByTheOption) {
    struct Case {
        std::vector<std::string> Args;
        bool Batch;
        std::string File;
        bool Verbose;
    } cases[] = {
        {{"--batch", "p.twk"}, true, "p.twk", false},
        {{"p.twk", "--batch", "--verbose"}, true, "p.twk", true},
        {{"p.twk", "/AUTO"}, false, "", false},
        {{"p.twk"}, false, "", false},
        {{"--batch"}, false, "", false},
        {{"--batch", "a.twk", "b.twk"}, false, "", false},
        {{"--batch", "--fast", "p.twk"}, false, "", false},
        {{}, false, "", false},
    };
    for (const Case &c : cases) {
        TBatchArguments args;
        std::string problem;
        const std::string shown = ::testing::PrintToString(c.Args);
        EXPECT_EQ(ParseBatchArguments(c.Args, args, problem), c.Batch) << shown;
        EXPECT_EQ(args.ProjectFile, c.File) << shown;
        EXPECT_EQ(args.Verbose, c.Verbose) << shown;
        EXPECT_EQ(problem.empty(), c.Batch) << shown;
    }
}

TEST(UnattendedProgress, QuestionsGetNoWarningsGoToStandardErrorAndStatusOnlyWhenVerbose) {
    for (const bool verbose : {false, true}) {
        std::ostringstream err;
        TUnattendedProgress progress(err, verbose);
        EXPECT_FALSE(progress.AskYesNo("Delete *ALL* files (recursively) in /x?"));
        progress.StatusText("Loading ", "Main.dpr");
        progress.Warning("the help compiler cannot be found");
        EXPECT_EQ(err.str(), std::string(verbose ? "Loading Main.dpr\n" : "") +
                                 "Warning: the help compiler cannot be found\n");
    }
}

TEST(UnattendedProgress, ASignalStopsTheNextProgressReport) {
    std::ostringstream err;
    TUnattendedProgress progress(err, false);
    StopSignalled = true;
    EXPECT_THROW(progress.LineProgress(10, 1), ECancelled);
    EXPECT_THROW(progress.StatusText("a", "b"), ECancelled);
    StopSignalled = false;
    EXPECT_NO_THROW(progress.DocumentsProgress(1, 2));
}

struct TRun {
    int Status = -1; // exit status, or 128 + the signal that ended the program
    std::string Err;
};

// Runs the program beside this test's folder with the arguments; `onError` sees standard error as it
// grows and gets the program's process id.
TRun RunTav(const std::vector<std::string> &args,
            const std::function<void(pid_t, const std::string &)> &onError = nullptr) {
    const std::string program =
        (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "tav").string();
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // No display: the window's unattended run draws offscreen.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        dup2(pipeFds[1], 2);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    TRun run;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        run.Err.append(buffer, static_cast<std::size_t>(n));
        if (onError) onError(pid, run.Err);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// A copy of the sample project in a temporary folder, with HOME there too.
class BatchRunTest : public ::testing::Test {
protected:
    BatchRunTest() {
        fs::copy(SampleFolder, Folder.Path() / "Inventory", fs::copy_options::recursive);
        fs::remove_all(Sample() + "/Output");
    }
    // The site step of a build reads the user's default templates folder: small templates of the tests.
    void InstallTemplates() const {
        const fs::path folder = Home.Home() / "Documents/Tarnwick/Templates/Default";
        fs::create_directories(folder);
        fs::copy(std::string(TAV_FIXTURES_DIR) + "/site/templates", folder, fs::copy_options::recursive);
        for (const char *name : {"Contents.xsl", "Index.xsl", "Overview.xsl", "ClassIndex.xsl", "IdentifierIndex.xsl",
                                 "ModuleIndex.xsl", "SubprogIndex.xsl", "Settings.xsl"})
            fs::copy_file(folder / "Home.xsl", folder / name);
    }
    std::string Sample() const { return Folder / "Inventory"; }
    std::string ProjectFile() const { return Sample() + "/Inventory.twk"; }
    std::string StatusFile() const { return Sample() + "/Output/Inventory/_Status.txt"; }

    THomeSandbox Home;
    TTempFolder Folder;
};

TEST_F(BatchRunTest, TheSampleBuildsWithExitZeroErasingNothingAndItsProjectFileStaysAsItWas) {
    InstallTemplates();
    const std::string stored = ReadFile(ProjectFile());
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--batch", ProjectFile()},
                                                 std::vector<std::string>{ProjectFile(), "/AUTO"}}) {
        fs::remove_all(Sample() + "/Output");
        // The project asks before erasing its output folder: unattended, the answer is No.
        const std::string earlier = Sample() + "/Output/Inventory/earlier.htm";
        fs::create_directories(Sample() + "/Output/Inventory");
        std::ofstream(earlier) << "x";
        const TRun run = RunTav(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_TRUE(fs::exists(earlier));
        EXPECT_THAT(ReadFile(StatusFile()), HasSubstr("\r\nParse speed:"));
        EXPECT_EQ(ReadFile(ProjectFile()), stored);
    }
    // The start-up made the per-user folders.
    EXPECT_TRUE(fs::is_directory(Home.Home() / "Documents/Tarnwick/Templates/Default"));
    EXPECT_TRUE(fs::is_directory(Home.Home() / "Documents/Tarnwick/Projects/Output"));
    // ...and copied the default templates into the user's (empty) templates folder.
    EXPECT_TRUE(fs::is_regular_file(Home.Home() / "Documents/Tarnwick/Templates/Default/Home.xsl"));
    EXPECT_TRUE(fs::is_regular_file(Home.Home() / "Documents/Tarnwick/Templates/Default/site.css"));
}

TEST_F(BatchRunTest, AMissingMainFileFailsWithExitOneAndTheErrorInTheReport) {
    fs::remove(Sample() + "/Inventory.dpr");
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--batch", ProjectFile()},
                                                 std::vector<std::string>{ProjectFile(), "/AUTO"}}) {
        fs::remove_all(Sample() + "/Output");
        const TRun run = RunTav(args);
        EXPECT_EQ(run.Status, 1);
        const std::string error = "Cannot find " + Sample() + "/Inventory.dpr";
        EXPECT_EQ(run.Err, error + "\n");
        EXPECT_THAT(ReadFile(StatusFile()), HasSubstr("\r\nError:\r\n" + error + "\r\n"));
    }
}

TEST_F(BatchRunTest, ABadCommandLineOrAMissingProjectFileExitsWithTwoAndWritesNothing) {
    struct Case {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"--batch", Sample() + "/Missing.twk"}, "Cannot find " + Sample() + "/Missing.twk\n"},
        {{Sample() + "/Missing.twk", "/AUTO"}, "Cannot find " + Sample() + "/Missing.twk\n"},
        {{"--batch", "--bogus", ProjectFile()}, "tav: unknown option --bogus\n"},
        {{ProjectFile()}, "tav: no display for the window"},
        {{ProjectFile(), "/auto"}, "tav: no display for the window"},
        {{ProjectFile(), "/AUTO", "--bogus"}, "tav: unknown option --bogus\n"},
    };
    for (const Case &c : cases) {
        const TRun run = RunTav(c.Args);
        EXPECT_EQ(run.Status, 2) << c.Error;
        EXPECT_THAT(run.Err, ::testing::StartsWith(c.Error));
        EXPECT_FALSE(fs::exists(Sample() + "/Output")) << c.Error;
        EXPECT_FALSE(fs::exists(Home.Home() / "Documents")) << c.Error;
    }
}

// A stop by signal ends the run at its next progress report: exit 3 and the stop in the report. The
// parse of a long main file is under way when the signal comes.
TEST_F(BatchRunTest, SigintAndSigtermDuringTheParseCancelWithExitThree) {
    std::ostringstream program;
    program << "program Inventory;\nvar X: Integer;\nbegin\n  X := 0;\n";
    for (int i = 0; i < 300000; ++i)
        program << "  X := X + 1;\n";
    program << "end.\n";
    std::ofstream(Sample() + "/Inventory.dpr", std::ios::binary | std::ios::trunc) << program.str();
    const struct {
        int Signal;
        std::vector<std::string> Args;
    } cases[] = {
        {SIGINT, {"--batch", "--verbose", ProjectFile()}},
        {SIGTERM, {"--batch", "--verbose", ProjectFile()}},
        {SIGINT, {ProjectFile(), "/AUTO", "--verbose"}},
    };
    for (const auto &c : cases) {
        const int signal = c.Signal;
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        fs::remove_all(Sample() + "/Output");
        bool sent = false;
        const TRun run =
            RunTav(c.Args, [&](pid_t pid, const std::string &err) {
                if (!sent && err.find("Loading Inventory.dpr\n") != std::string::npos) {
                    kill(pid, signal);
                    sent = true;
                }
            });
        ASSERT_TRUE(sent) << run.Err;
        EXPECT_EQ(run.Status, 3) << run.Err;
        EXPECT_THAT(run.Err, ::testing::EndsWith("Cancelled by user\n"));
        EXPECT_THAT(ReadFile(StatusFile()), HasSubstr("\r\nError:\r\nCancelled by user\r\n"));
    }
}

// A stop by signal while the help compiler runs ends the compiler and the run: exit 3, the pages kept.
// The stand-in compiler (first on PATH) sends the signal itself and then waits.
TEST_F(BatchRunTest, ASignalWhileTheHelpCompilerRunsEndsItAndCancelsWithExitThree) {
    InstallTemplates();
    std::string project = ReadFile(ProjectFile());
    for (const std::string key : {"CreateChmProjectFiles=", "CompileChmProject="})
        project.replace(project.find(key + "0"), key.size() + 1, key + "1");
    std::ofstream(ProjectFile(), std::ios::binary | std::ios::trunc) << project;
    TTempFolder bin;
    const std::string compiler =
        bin.Write("chmcmd", "#!/bin/sh\necho $$ > '" + (bin / "pid") + "'\nkill -TERM $PPID\nexec sleep 60\n");
    fs::permissions(compiler, fs::perms::owner_all);
    test_support::TEnvGuard env;
    env.Set("PATH", bin.Path().string() + ":" + std::getenv("PATH"));

    const TRun run = RunTav({"--batch", ProjectFile()});
    EXPECT_EQ(run.Status, 3) << run.Err;
    EXPECT_THAT(run.Err, ::testing::EndsWith("Cancelled by user\n"));
    EXPECT_THAT(ReadFile(StatusFile()), HasSubstr("\r\nError:\r\nCancelled by user\r\n"));
    EXPECT_TRUE(fs::exists(Sample() + "/Output/Inventory/Home.htm"));
    // The compiler (by then "sleep") is gone.
    std::string pid = ReadFile(bin / "pid");
    ASSERT_FALSE(pid.empty());
    pid.pop_back();
    EXPECT_THAT(ReadFile("/proc/" + pid + "/cmdline"), ::testing::Not(::testing::StartsWith("sleep")));
}

// The sample's status report against its stored copy, with what differs from run to run masked: the
// sample's and the home folder, the version, and the parse time and rate. TAV_UPDATE_GOLDEN=1 rewrites
// the stored copy instead.
TEST_F(BatchRunTest, TheSamplesStatusReportMatchesTheGoldenReport) {
    InstallTemplates();
    const TRun run = RunTav({"--batch", ProjectFile()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::string report = ReadFile(StatusFile());
    auto replaceAll = [&report](const std::string &from, const std::string &to) {
        for (std::size_t at = report.find(from); at != std::string::npos;
             at = report.find(from, at + to.size()))
            report.replace(at, from.size(), to);
    };
    replaceAll(Sample(), "<sample>");
    replaceAll(Home.Home().Path().string(), "<home>");
    replaceAll("tav version " + GetAppVersionText(), "tav version <version>");
    report = std::regex_replace(report, std::regex(" lines in [0-9.]+ seconds  \\([0-9]+ lines/sec\\)"),
                                " lines in <seconds> seconds  (<rate> lines/sec)");
    report = std::regex_replace(report, std::regex(" documents in [0-9.]+ seconds[^\r]*"),
                                " documents in <seconds> seconds<rate>");
    const std::string golden = std::string(TAV_FIXTURES_DIR) + "/project/inventory_status.txt";
    if (const char *update = std::getenv("TAV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << report;
        GTEST_SKIP() << "golden status report rewritten";
    }
    EXPECT_EQ(report, ReadFile(golden)) << "status report differs from " << golden;
}

} // namespace
} // namespace tav

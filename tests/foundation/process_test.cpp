#include "foundation/process.h"

#include "foundation/app_info.h"
#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "foundation/raised_text.h"
#include "foundation/version_info.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tav {
namespace {

using test_support::ReadFile;
using test_support::TEnvGuard;
using test_support::TTempFolder;

// Polls until `done` holds or about two seconds have passed.
template <class Pred> bool WaitUntil(Pred done) {
    for (int i = 0; i < 200 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(RunProgramAndWait, ReturnsTheExitCode) {
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"/bin/sh", "-c", "exit 3"}, 3},
        {{"sh", "-c", "exit 0"}, 0}, // found on PATH
        {{"/bin/sh", "-c", "kill -9 $$"}, 128 + 9},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RunProgramAndWait(c.args), c.code) << c.args.back();
}

TEST(RunProgramAndWait, ChildStartsWithoutTheCallersBlockedSignals) {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    const int code = RunProgramAndWait({"/bin/sh", "-c", "kill -TERM $$; exit 0"});
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    EXPECT_EQ(code, 128 + SIGTERM);
}

TEST(RunProgramAndWait, WorkingFolderAndArgumentsAsGiven) {
    TTempFolder tmp;
    const std::string tricky = "two words; $(echo no) `x` 'q' \"dq\" \\ *";
    EXPECT_EQ(
        RunProgramAndWait({"/bin/sh", "-c", "printf %s \"$1\" > arg.txt; pwd -P > pwd.txt", "sh", tricky},
                          tmp.Path().string()),
        0);
    EXPECT_EQ(ReadFile(tmp / "arg.txt"), tricky);
    EXPECT_EQ(ReadFile(tmp / "pwd.txt"), fs::canonical(tmp.Path()).string() + "\n");
}

TEST(RunProgramAndWait, ProgramThatCannotStart) {
    TTempFolder tmp;
    const struct {
        std::vector<std::string> args;
        std::string folder, message;
    } cases[] = {
        {{"tav-no-such-program", "x"}, "", "Cannot start \"tav-no-such-program\": No such file or directory"},
        {{tmp / "missing"}, "", "Cannot start \"" + (tmp / "missing") + "\": No such file or directory"},
        {{"/bin/sh", "-c", "exit 0"},
         tmp / "no-folder",
         "Cannot start \"/bin/sh\" in folder \"" + (tmp / "no-folder") + "\": No such file or directory"},
        {{}, "", "Cannot start a program without a name"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RaisedText<EFileError>([&] { RunProgramAndWait(c.args, c.folder); }), c.message);
}

// Whether the process runs (a zombie waiting for its parent does not).
bool IsRunning(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z' && stat[end + 2] != 'X';
}

// A stoppable run: the stop flag and the descriptor that wakes the wait.
class StoppableRunTest : public ::testing::Test {
protected:
    StoppableRunTest() {
        EXPECT_EQ(pipe2(FWake, O_CLOEXEC | O_NONBLOCK), 0);
        Run.WorkingFolder = Tmp.Path().string();
        Run.OutputFile = Tmp / "out.txt";
        Run.WakeFd = FWake[0];
        Run.StopRequested = [this] { return Stop.load(); };
    }
    ~StoppableRunTest() override {
        close(FWake[0]);
        close(FWake[1]);
    }
    void Wake() { EXPECT_EQ(write(FWake[1], "x", 1), 1); }
    // Asks for the stop once the program has made the file "started".
    std::thread StopWhenStarted() {
        return std::thread([this] {
            WaitUntil([&] { return fs::exists(Tmp / "started"); });
            Stop = true;
            Wake();
        });
    }

    TTempFolder Tmp;
    TProgramRun Run;
    std::atomic<bool> Stop{false};

private:
    int FWake[2] = {-1, -1};
};

TEST_F(StoppableRunTest, OutputAndErrorGoIntoTheFileAndInputIsEmpty) {
    Tmp.Write("out.txt", "an older and longer output");
    const TProgramExit result = RunProgramAndWait({"/bin/sh", "-c", "echo out; echo err >&2; cat; exit 4"}, Run);
    EXPECT_EQ(result.ExitCode, 4);
    EXPECT_FALSE(result.Stopped);
    EXPECT_EQ(ReadFile(Tmp / "out.txt"), "out\nerr\n");
}

TEST_F(StoppableRunTest, AWakeUpWithoutAStopKeepsWaiting) {
    Wake();
    const TProgramExit result = RunProgramAndWait({"/bin/sh", "-c", "sleep 0.2; exit 5"}, Run);
    EXPECT_EQ(result.ExitCode, 5);
    EXPECT_FALSE(result.Stopped);
}

// The stop reaches the program and what it started; one that ignores SIGTERM gets SIGKILL after the
// grace time.
TEST_F(StoppableRunTest, AStopEndsTheProgramAndWhatItStarted) {
    const struct {
        std::string Name, Script;
        int ExitCode;
    } cases[] = {
        {"ends on SIGTERM", "sleep 60 & echo $! > child.pid; touch started; wait", 128 + SIGTERM},
        {"ignores SIGTERM", "trap '' TERM; sleep 60 & echo $! > child.pid; touch started; while :; do sleep 0.1; done",
         128 + SIGKILL},
    };
    Run.StopGraceMs = 300;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove(Tmp / "started");
        Stop = false;
        std::thread stopper = StopWhenStarted();
        const auto start = std::chrono::steady_clock::now();
        const TProgramExit result = RunProgramAndWait({"/bin/sh", "-c", c.Script}, Run);
        stopper.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_TRUE(result.Stopped);
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        const pid_t child = std::stoi(ReadFile(Tmp / "child.pid"));
        EXPECT_TRUE(WaitUntil([&] { return !IsRunning(child); })) << child;
    }
}

TEST(FindProgram, NamesWithAFolderAsGivenOthersOnPath) {
    TTempFolder bin, cwd;
    TEnvGuard env;
    env.Set("PATH", "::" + (bin / "none") + ":" + bin.Path().string());
    const std::string tool = bin.Write("tool", "#!/bin/sh\n");
    fs::permissions(tool, fs::perms::owner_all);
    bin.Write("plain", "#!/bin/sh\n");
    fs::create_directories(bin / "folder");
    const std::string local = cwd.Write("local", "#!/bin/sh\n");
    fs::permissions(local, fs::perms::owner_all);
    const fs::path previous = fs::current_path();
    fs::current_path(cwd.Path());
    const struct {
        std::string Name, Found;
    } cases[] = {
        {"tool", tool},
        {"plain", ""},  // not executable
        {"folder", ""}, // not a file
        {"local", ""},  // an empty PATH entry is not the current folder
        {"./local", "./local"},
        {bin / "plain", bin / "plain"}, // a path is taken as given; starting it is another matter
        {bin / "missing", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindProgram(c.Name), c.Found) << c.Name;
    fs::current_path(previous);
}

class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetBeepHandler([this] { ++FBeeps; });
        FEnv.Set("PATH", FBin.Path().string() + ":/usr/bin:/bin");
    }
    void TearDown() override { SetBeepHandler(nullptr); }

    // A stand-in for xdg-open that records its arguments and ends with `exitCode`.
    void FakeOpener(int exitCode) {
        const std::string script =
            FBin.Write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + (FBin / "args") + ".tmp\"\nmv \"" +
                                       (FBin / "args") + ".tmp\" \"" + (FBin / "args") + "\"\nexit " +
                                       std::to_string(exitCode) + "\n");
        fs::permissions(script, fs::perms::owner_all);
    }

    TTempFolder FBin;
    TEnvGuard FEnv;
    std::atomic<int> FBeeps{0};
};

TEST_F(OpenDocumentTest, PassesTheNameAsOneArgument) {
    FakeOpener(0);
    const std::string name = "/tmp/My Project; rm -rf $(HOME)/index.html";
    OpenDocument(name);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(FBin / "args"); }));
    EXPECT_EQ(ReadFile(FBin / "args"), name + "|");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(FBeeps, 0);
}

TEST_F(OpenDocumentTest, ANameIsNeverAnOption) {
    FakeOpener(0);
    OpenDocument("--help");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(FBin / "args"); }));
    EXPECT_EQ(ReadFile(FBin / "args"), "./--help|");
}

TEST_F(OpenDocumentTest, BeepsWhenTheOpenerFails) {
    FakeOpener(4);
    OpenDocument("/tmp/missing.html");
    EXPECT_TRUE(WaitUntil([&] { return FBeeps == 1; }));
}

TEST_F(OpenDocumentTest, BeepsWhenThereIsNoOpener) {
    FEnv.Set("PATH", FBin / "empty");
    OpenDocument("/tmp/x.html");
    EXPECT_EQ(FBeeps, 1);
    OpenDocument("");
    EXPECT_EQ(FBeeps, 1);
}

TEST(AppInfo, VersionAndProgramFile) {
    EXPECT_EQ(GetAppVersionText(),
              std::to_string(version_info::Major) + "." + std::to_string(version_info::Minor) + "." +
                  std::to_string(version_info::Release) + "." + std::to_string(version_info::Build));
    EXPECT_EQ(GetAppCopyright(), version_info::Copyright);
    EXPECT_EQ(GetExeFileName(), "test_foundation");
    EXPECT_TRUE(fs::exists(GetAppFolder() + "/" + GetExeFileName()));
    EXPECT_NE(GetAppFolder().back(), '/');
}

} // namespace
} // namespace tav

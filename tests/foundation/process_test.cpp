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

#include <pthread.h>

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

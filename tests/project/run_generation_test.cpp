// One whole build through RunGeneration: its outcome, the status report it leaves in every case, the
// status-mode switches, and progress interfaces that fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "foundation/exceptions.h"
#include "project/build_test_support.h"
#include "project/project_handler.h"
#include "project/project_test_support.h"
#include "project/run_generation.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::TBuildRecorder;
using testing::TSmallProject;

class RunGenerationTest : public ::testing::Test {
protected:
    std::string Report(const TDsProjectHandler &project) const {
        return ReadBytes(project.GetStatusFilePath());
    }

    testing::TCodeParserInUse ParserInUse;
    TSmallProject Small;
    TDsProjectOptionsHandler NoTemplate{"", true};
};

TEST_F(RunGenerationTest, ASuccessfulBuildWritesTheReportAndFreesTheDriver) {
    TDsProjectHandler project(Small.WriteProject("Proj.twk"), NoTemplate, "");
    TBuildRecorder progress;
    const TRunResult result = RunGeneration(project, progress, false);
    EXPECT_EQ(result.Outcome, TRunOutcome::Succeeded);
    EXPECT_EQ(result.ErrorText, "");
    EXPECT_THAT(progress.StatusModes, ElementsAre(true, false));
    EXPECT_EQ(project.CodeHandler, nullptr);
    EXPECT_GT(project.LinesParsed, 0);
    EXPECT_THAT(Report(project), HasSubstr("\r\nParse speed:              " +
                                           std::to_string(project.LinesParsed) + " lines in "));
    EXPECT_THAT(Report(project), ::testing::Not(HasSubstr("Error:")));
}

TEST_F(RunGenerationTest, FailuresAndStopsEndInTheReportsErrorBlock) {
    struct Case {
        std::string Name;
        std::function<void(TBuildRecorder &)> Arrange;
        TRunOutcome Outcome;
        std::string Error;
    } cases[] = {
        {"missing main file", [&](TBuildRecorder &) { fs::remove(Small.Folder / "Main.dpr"); },
         TRunOutcome::Failed, "Cannot find " + (Small.Folder / "Main.dpr")},
        {"stop during the parse", [](TBuildRecorder &p) { p.OnStatusText = [] { CancelRequested = true; }; },
         TRunOutcome::Cancelled, "Cancelled by user"},
        {"progress raising a standard error",
         [](TBuildRecorder &p) { p.OnStatusText = [] { throw std::runtime_error("progress broke"); }; },
         TRunOutcome::Failed, "progress broke"},
        {"progress raising something else", [](TBuildRecorder &p) { p.OnLineProgress = [] { throw 42; }; },
         TRunOutcome::Failed, "Unknown error"},
        {"status mode switch raising",
         [](TBuildRecorder &p) {
             p.OnStatusMode = [](bool building) {
                 if (building) throw EFileError("no display");
             };
         },
         TRunOutcome::Failed, "no display"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Small.Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
        TDsProjectHandler project(Small.WriteProject("Proj.twk"), NoTemplate, "");
        TBuildRecorder progress;
        c.Arrange(progress);
        const TRunResult result = RunGeneration(project, progress, true);
        EXPECT_EQ(result.Outcome, c.Outcome);
        EXPECT_EQ(result.ErrorText, c.Error);
        EXPECT_THAT(Report(project), HasSubstr("\r\nError:\r\n" + c.Error + "\r\n"));
        EXPECT_THAT(Report(project), ::testing::Not(HasSubstr("Parse speed:")));
        EXPECT_EQ(progress.StatusModes.back(), false);
        EXPECT_EQ(project.CodeHandler, nullptr);
        EXPECT_FALSE(CancelRequested);
    }
}

// When the report cannot be written after a failure, the report's error is the one given, with the
// build's own error after it.
TEST_F(RunGenerationTest, AReportThatCannotBeWrittenIsTheErrorPassedOn) {
    Small.Folder.Write("Out", "a file where the output root should be");
    TDsProjectHandler project(Small.WriteProject("Proj.twk"), NoTemplate, "");
    TBuildRecorder progress;
    const TRunResult result = RunGeneration(project, progress, false);
    EXPECT_EQ(result.Outcome, TRunOutcome::Failed);
    EXPECT_THAT(result.ErrorText,
                ::testing::StartsWith("Cannot create file \"" + project.GetStatusFilePath()));
    EXPECT_THAT(result.ErrorText, HasSubstr("\nCannot create folder \"" + project.GetOutputFolder()));
}

// A project without an output root writes nothing at the top of the file system.
TEST_F(RunGenerationTest, AnEmptyOutputRootFailsTheRunBeforeAnythingIsWritten) {
    TDsProjectHandler project(
        Small.WriteProject("Proj.twk", [](TDsProjectOptionsHandler &o) { o.Options.OutputRootDir = " "; }),
        NoTemplate, "");
    TBuildRecorder progress;
    const TRunResult result = RunGeneration(project, progress, false);
    EXPECT_EQ(result.Outcome, TRunOutcome::Failed);
    EXPECT_EQ(result.ErrorText, "\"Output root folder\" cannot be left blank");
    EXPECT_FALSE(fs::exists(project.GetOutputFolder()));
}

TEST_F(RunGenerationTest, TheProjectIsSavedOnlyAfterASuccessWhenAsked) {
    const std::string projectFile = Small.WriteProject("Proj.twk");
    fs::remove(Small.Folder / "Main.dpr");
    const std::string stored = ReadBytes(projectFile);
    {
        TDsProjectHandler failing(projectFile, NoTemplate, "");
        failing.OptionsHandler.Options.Description = "changed";
        TBuildRecorder progress;
        EXPECT_EQ(RunGeneration(failing, progress, true).Outcome, TRunOutcome::Failed);
        EXPECT_EQ(ReadBytes(projectFile), stored);
    }
    Small.Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
    for (const bool save : {false, true}) {
        TDsProjectHandler project(projectFile, NoTemplate, "");
        project.OptionsHandler.Options.Description = "changed";
        TBuildRecorder progress;
        EXPECT_EQ(RunGeneration(project, progress, save).Outcome, TRunOutcome::Succeeded);
        EXPECT_EQ(ReadBytes(projectFile).find("Description=changed") != std::string::npos, save) << save;
    }
}

} // namespace
} // namespace tav

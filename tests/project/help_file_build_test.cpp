// The help file step of a build through the run handler, with stand-in compilers (small scripts): which
// options write and compile the help project, a failed compile as a warning that keeps the site, the
// clean-up that leaves only the help file, and a Stop while the compiler runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "foundation/exceptions.h"
#include "project/build_test_support.h"
#include "project/progress.h"
#include "project/project_handler.h"
#include "project/project_test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using testing::TBuildRecorder;
using testing::TSmallProject;
using testing::TTempFolder;

class HelpFileBuildTest : public ::testing::Test {
protected:
    // A stand-in compiler running `body` in the output folder; it notes its start in Bin.
    std::string StandIn(const std::string &body) const {
        const std::string script =
            Bin.Write("compiler", "#!/bin/sh\ntouch '" + (Bin / "started") + "'\n" + body + "\n");
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    // The project "Proj" with the help options; a file ".keep" waits in its output folder.
    std::unique_ptr<TDsProjectHandler> Project(bool create, bool compile, bool justKeep, bool keepXml,
                                               const std::string &compiler) {
        const std::string file = Small.WriteProject("Proj.twk", [&](TDsProjectOptionsHandler &o) {
            o.Options.CreateChmProjectFiles = create;
            o.Options.CompileChmProject = compile;
            o.Options.JustKeepChmFile = justKeep;
            o.Options.KeepXML = keepXml;
        });
        Small.Folder.Write("Out/Proj/.keep");
        auto project = std::make_unique<TDsProjectHandler>(file, TDsProjectOptionsHandler("", true), compiler);
        project->CreateCodeHandler(&Progress);
        project->Parse();
        return project;
    }

    // The files and folders of the output folder, relative to it.
    std::set<std::string> OutputNames() const {
        std::set<std::string> names;
        for (const auto &entry : fs::recursive_directory_iterator(Out()))
            names.insert(fs::relative(entry.path(), Out()).string());
        return names;
    }
    std::string Out() const { return Small.Folder / "Out/Proj"; }

    testing::TCodeParserInUse ParserInUse;
    TSmallProject Small;
    TTempFolder Bin;
    TBuildRecorder Progress;
};

TEST_F(HelpFileBuildTest, TheOptionsDecideWhatIsWrittenCompiledAndKept) {
    const std::string success = "echo 'Writing CHM Proj.chm'; printf chm > Proj.chm";
    const std::string see = "; see " + Small.Folder / "Out/Proj/Proj.log";
    const struct {
        std::string Name;
        bool Create, Compile, JustKeep, KeepXml;
        std::string Body; // empty: no compiler at all
        bool Written, Started;
        std::string Warning;
        bool OnlyHelpFile, XmlKept;
    } cases[] = {
        {"no help project", false, true, true, false, success, false, false, "", false, false},
        {"project files only", true, false, true, false, success, true, false, "", false, false},
        {"compiled, site kept", true, true, false, true, success, true, true, "", false, true},
        {"compiled, only the help file kept", true, true, true, true, success, true, true, "", true, false},
        {"exit 1", true, true, true, false, "printf chm > Proj.chm; exit 1", true, true,
         "The help compiler ended with exit status 1" + see, false, false},
        {"no help file", true, true, true, false, "echo 'Writing CHM Proj.chm'", true, true,
         "The help compiler wrote no " + Small.Folder / "Out/Proj/Proj.chm" + see, false, false},
        {"no compiler", true, true, true, false, "", true, false, "Cannot find " + Bin / "compiler", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Small.Folder / "Out");
        fs::remove_all(Bin / "compiler");
        fs::remove(Bin / "started");
        const std::string compiler = c.Body.empty() ? Bin / "compiler" : StandIn(c.Body);
        Progress.Warnings.clear();
        const auto project = Project(c.Create, c.Compile, c.JustKeep, c.KeepXml, compiler);
        project->Build();

        EXPECT_EQ(fs::exists(Bin / "started"), c.Started);
        if (c.Warning.empty())
            EXPECT_THAT(Progress.Warnings, ::testing::IsEmpty());
        else
            EXPECT_THAT(Progress.Warnings, ::testing::ElementsAre(c.Warning));
        if (c.OnlyHelpFile) {
            EXPECT_THAT(OutputNames(), ::testing::ElementsAre(".keep", "Proj.chm", "Proj.log"));
            continue;
        }
        EXPECT_TRUE(fs::exists(Out() + "/Home.htm"));
        EXPECT_TRUE(fs::exists(Out() + "/.keep"));
        EXPECT_EQ(fs::exists(Out() + "/Proj.xml"), c.XmlKept);
        for (const char *ext : {".hhp", ".hhc", ".hhk"})
            EXPECT_EQ(fs::exists(Out() + "/Proj" + ext), c.Written) << ext;
        EXPECT_EQ(fs::exists(Out() + "/Proj.log"), c.Started);
    }
}

TEST_F(HelpFileBuildTest, AStopWhileTheCompilerRunsEndsTheBuildAndKeepsThePages) {
    const std::string compiler = StandIn("printf chm > Proj.chm; exec sleep 60");
    const auto project = Project(true, true, true, false, compiler);
    std::thread stopper([&] {
        for (int i = 0; i < 1000 && !fs::exists(Bin / "started"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        RequestCancel();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(project->Build(), ECancelled);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_THAT(Progress.Warnings, ::testing::IsEmpty());
    EXPECT_TRUE(fs::exists(Out() + "/Home.htm"));
    EXPECT_TRUE(fs::exists(Out() + "/Proj.hhp"));
    EXPECT_FALSE(fs::exists(Out() + "/Proj.chm"));
}

} // namespace
} // namespace tav

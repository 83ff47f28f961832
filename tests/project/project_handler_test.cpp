// The project run handler: the output folder and its guarded erase, the thinning of the element lists,
// the build configuration found by the preparation, and the project file's save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "model/element_lists.h"
#include "predefined/predefined_builder.h"
#include "project/build_test_support.h"
#include "project/code_handler.h"
#include "project/project_handler.h"
#include "project/project_test_support.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TBuildRecorder;
using testing::TCodeParserInUse;
using testing::TSmallProject;

class ProjectHandlerTest : public ::testing::Test {
protected:
    // Runs the first half of a build with the recorder.
    static void ParseWith(TDsProjectHandler &project, TBuildRecorder &progress) {
        project.CreateCodeHandler(&progress);
        project.Parse();
    }
    static TDsProjectOptionsHandler NoTemplate() { return TDsProjectOptionsHandler("", true); }

    TCodeParserInUse ParserInUse;
    TSmallProject Small;
};

// What the output folder holds after an erase: files in subfolders go, names beginning with "." stay,
// an emptied subfolder goes and one still holding a file stays.
TEST_F(ProjectHandlerTest, TheEraseAsksOnlyWhenBothOptionsAreOnAndDeletesOnlyOnYes) {
    struct Case {
        bool Erase, Ask, Answer;
        bool Asked, Erased;
    } cases[] = {
        {true, false, true, false, false},
        {false, true, true, false, false},
        {true, true, false, true, false},
        {true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "erase " << c.Erase << " ask " << c.Ask << " answer " << c.Answer);
        const std::string projectFile = Small.WriteProject("Proj.twk", [&](TDsProjectOptionsHandler &o) {
            o.Options.EraseExistingFiles = c.Erase;
            o.Options.AskBeforeErase = c.Ask;
        });
        const std::string out = Small.Folder / "Out/Proj";
        Small.Folder.Write("Out/Proj/old.htm");
        Small.Folder.Write("Out/Proj/sub/deep/old.htm");
        Small.Folder.Write("Out/Proj/kept/.hidden");
        Small.Folder.Write("Out/Proj/.settings");

        TDsProjectHandler project(projectFile, NoTemplate(), "");
        TBuildRecorder progress;
        progress.Answer = c.Answer;
        ParseWith(project, progress);

        if (c.Asked)
            EXPECT_THAT(progress.Questions,
                        ::testing::ElementsAre("Delete *ALL* files (recursively) in " + out + "?"));
        else
            EXPECT_THAT(progress.Questions, ::testing::IsEmpty());
        EXPECT_THAT(progress.Warnings, ::testing::IsEmpty());
        EXPECT_EQ(fs::exists(out + "/old.htm"), !c.Erased);
        EXPECT_EQ(fs::exists(out + "/sub"), !c.Erased);
        EXPECT_TRUE(fs::exists(out + "/kept/.hidden"));
        EXPECT_TRUE(fs::exists(out + "/.settings"));
        fs::remove_all(Small.Folder / "Out");
    }
}

// Folders that are not the project's own below the output root are never erased, and nothing is asked.
TEST_F(ProjectHandlerTest, AnOutputFolderOutsideItsOwnPlaceIsNotErasedAndTheBuildGoesOn) {
    const std::string root = Small.Folder / "Out";
    struct Case {
        std::string Name;
        std::string ProjectFile; // empty: never saved
        std::string Marker;
    } cases[] = {
        {"never saved", "", root + "/marker.txt"},
        {"named .", Small.Folder / "..twk", root + "/marker.txt"},
        {"named ..", Small.Folder / "...twk", Small.Folder / "marker.txt"},
        {"linked elsewhere", Small.Folder / "Linked.twk", Small.Folder / "Elsewhere/marker.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Small.Folder.Write("Out/marker.txt");
        Small.Folder.Write("marker.txt");
        Small.Folder.Write("Elsewhere/marker.txt");
        fs::create_directories(root);
        fs::create_symlink(Small.Folder / "Elsewhere", root + "/Linked");

        TDsProjectOptionsHandler template_ = TSmallProject::Options("");
        template_.ParserOptions.Path = Small.Folder / "Main.dpr";
        template_.Options.OutputRootDir = root;
        if (!c.ProjectFile.empty()) {
            template_.FileName = c.ProjectFile;
            template_.Save();
        }
        TDsProjectHandler project(c.ProjectFile, template_, "");
        TBuildRecorder progress;
        progress.Answer = true;
        ParseWith(project, progress);

        EXPECT_THAT(progress.Questions, ::testing::IsEmpty());
        ASSERT_EQ(progress.Warnings.size(), 1u);
        EXPECT_THAT(progress.Warnings[0], ::testing::StartsWith("Nothing was erased: "));
        EXPECT_TRUE(fs::exists(c.Marker));
        EXPECT_TRUE(project.CodeHandler->ParseCompleted());
        fs::remove_all(root);
    }
}

TEST_F(ProjectHandlerTest, ThePathsOfTheOutputFollowTheProjectName) {
    const std::string projectFile = Small.WriteProject("Proj.twk");
    const TDsProjectHandler project(projectFile, NoTemplate(), "");
    EXPECT_EQ(project.GetProjectName(), "Proj");
    EXPECT_EQ(project.GetOutputFolder(), Small.Folder / "Out/Proj");
    EXPECT_EQ(project.GetXmlFileName(), Small.Folder / "Out/Proj/Proj.xml");
    EXPECT_EQ(project.GetStatusFilePath(), Small.Folder / "Out/Proj/_Status.txt");

    // A project never saved has no name: its output folder is the output root itself.
    TDsProjectOptionsHandler template_ = TSmallProject::Options("");
    template_.Options.OutputRootDir = Small.Folder / "Root";
    const TDsProjectHandler unsaved("", template_, "");
    EXPECT_EQ(unsaved.GetProjectName(), "");
    EXPECT_EQ(unsaved.GetOutputFolder(), Small.Folder / "Root/");
    EXPECT_EQ(unsaved.GetXmlFileName(), Small.Folder / "Root//.xml");
}

// The lists hold only what the output reports: no predefined element, nothing of a module outside the
// report; the others keep their order.
TEST_F(ProjectHandlerTest, FilteringDropsPredefinedAndUnreportedElementsAndKeepsTheOrder) {
    Small.Folder.Write("Main.dpr", "program Main;\nuses A, B;\nvar X, Y: Integer;\nbegin\nend.\n");
    Small.Folder.Write("Hidden/B.pas", "unit B;\ninterface\nvar Z: Integer;\nimplementation\nend.\n");
    const std::string projectFile = Small.WriteProject("Proj.twk", [&](TDsProjectOptionsHandler &o) {
        o.ParserOptions.SearchDirs = "Hidden";
        o.ParserOptions.IdExcludeDirs = Small.Folder / "Hidden";
    });
    TDsProjectHandler project(projectFile, NoTemplate(), "");
    project.CreateCodeHandler();
    std::string config;
    project.CodeHandler->Prepare(projectFile, config, project.OptionsHandler.ParserOptions);
    project.CodeHandler->Parse();
    TIdLists &lists = project.CodeHandler->Context().IdLists;
    auto names = [](const TIdList &list) {
        std::vector<std::string> result;
        for (int i = 0; i < list.GetCount(); ++i)
            result.push_back(list.GetName(i));
        return result;
    };
    const std::vector<std::string> variables = names(*lists[ilVariables]);
    ASSERT_THAT(variables, ::testing::ElementsAre("X", "Y"));
    // Entries the output must not report: a predefined type and a variable of the unit outside the report.
    const TSourceModuleList &modules = *project.CodeHandler->Context().Modules;
    TAbsElement *hidden = nullptr;
    for (int m = 0; m < modules.GetCount(); ++m)
        if (modules.GetModuleName(m) == "B")
            for (TAbsElement *e : modules.GetModule(m)->InterfaceElements)
                if (e && e->GetName() == "Z") hidden = e;
    ASSERT_NE(hidden, nullptr);
    TAbsElement *integer = Predefined().RegisteredByName("integer");
    ASSERT_NE(integer, nullptr);
    ASSERT_TRUE(integer->IsPredefined());
    const std::vector<std::string> types = names(*lists[ilTypes]);
    lists[ilVariables]->Add(hidden);
    lists[ilTypes]->Add(integer);
    const std::vector<TAbsElement *> formObjects(lists[ilDfmObjects]->begin(), lists[ilDfmObjects]->end());

    project.FilterElementLists();

    EXPECT_EQ(names(*lists[ilVariables]), variables);
    EXPECT_EQ(names(*lists[ilTypes]), types);
    EXPECT_THAT(names(*lists[ilModules]), ::testing::ElementsAre("A", "Main")); // in the order of the parse
    for (int index = 0; index < IdListCount; ++index) {
        if (index == ilModuleBlocks) continue;
        for (int i = 0; i < lists[index]->GetCount(); ++i)
            EXPECT_FALSE(lists[index]->GetItem(i)->IsPredefined())
                << index << " " << lists[index]->GetName(i);
    }
    EXPECT_TRUE(std::equal(formObjects.begin(), formObjects.end(), lists[ilDfmObjects]->begin(),
                           lists[ilDfmObjects]->end()));
}

// The configuration read from the IDE project replaces the stored one in memory only; a save writes it.
TEST_F(ProjectHandlerTest, TheFoundBuildConfigurationReachesTheFileOnlyWithASave) {
    Small.Folder.Write("Main.dproj",
                       "<Project><PropertyGroup><Config Condition=\"'$(Config)'==''\">Release</Config>"
                       "</PropertyGroup></Project>\n");
    const std::string projectFile = Small.WriteProject("Proj.twk", [](TDsProjectOptionsHandler &o) {
        o.ParserOptions.ProjSettingsMode = true;
        o.Options.EraseExistingFiles = false;
    });
    const std::string before = ReadBytes(projectFile);
    const auto stamp = fs::last_write_time(projectFile);

    TDsProjectHandler project(projectFile, NoTemplate(), "");
    TBuildRecorder progress;
    ParseWith(project, progress);
    EXPECT_EQ(project.OptionsHandler.ParserOptions.BuildConfig, "Release");
    EXPECT_FALSE(project.Modified);

    project.Save(false);
    EXPECT_EQ(ReadBytes(projectFile), before);
    EXPECT_EQ(fs::last_write_time(projectFile), stamp);

    project.Save(true);
    EXPECT_THAT(ReadBytes(projectFile), ::testing::HasSubstr("BuildConfig=Release\r\n"));
    EXPECT_FALSE(project.Modified);
}

} // namespace
} // namespace tav

// The sample project (examples/Inventory) analysed by the driver: through its project file and through its
// IDE project file, which must give the build the same defines and the same modules; and the to-do items
// of the build, from the to-do file beside the main source and from the comments of the units.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "model/analysis_globals.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/project_options.h"
#include "project/source_todo.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

const std::string SampleFolder =
    (fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "examples" / "Inventory").string();
const std::string SampleProject = SampleFolder + "/Inventory.twk";

class SampleAnalysisTest : public ::testing::Test {
protected:
    SampleAnalysisTest() : Project(SampleProject, false) {
        UseCodeParserForModules();
        Project.Load();
    }
    ~SampleAnalysisTest() override { SetModuleParserFactory(nullptr); }

    // Prepares and parses the build with the options as they are now.
    void Analyse(TCodeHandler &handler) {
        std::string config = Project.ParserOptions.BuildConfig;
        handler.Prepare(SampleProject, config, Project.ParserOptions);
        handler.Parse();
    }

    static std::vector<std::string> LoadedModules(const TCodeHandler &handler) {
        std::vector<std::string> names;
        const TSourceModuleList &modules = *handler.Context().Modules;
        for (int i = 0; i < modules.GetCount(); ++i)
            if (modules.IsModuleLoaded(i)) names.push_back(modules.GetModule(i)->Name);
        return names;
    }

    TDsProjectOptionsHandler Project;
};

TEST_F(SampleAnalysisTest, TheIdeProjectFileGivesTheDefinesOfTheProjectFile) {
    const std::string projectDefines = Project.ParserOptions.Defines;
    ASSERT_FALSE(projectDefines.empty());
    std::vector<std::string> viaProjectFile;
    {
        TCodeHandler handler;
        Analyse(handler);
        EXPECT_EQ(handler.Defines, projectDefines);
        viaProjectFile = LoadedModules(handler);
    }

    // The IDE project file in place of the main source, without defines and search folders of our own:
    // its Debug configuration and its base settings supply both.
    Project.ParserOptions.Path = "Inventory.dproj";
    Project.ParserOptions.Defines.clear();
    Project.ParserOptions.SearchDirs.clear();
    TCodeHandler handler;
    Analyse(handler);
    EXPECT_EQ(handler.MainFile, SampleFolder + "/Inventory.dpr");
    EXPECT_EQ(handler.Defines, projectDefines);
    EXPECT_TRUE(handler.ParseCompleted());
    EXPECT_EQ(LoadedModules(handler), viaProjectFile);
    EXPECT_THAT(viaProjectFile, ::testing::Contains("Inv.UI.MainForm"));
}

TEST_F(SampleAnalysisTest, ToDoItemsComeFromTheToDoFileAndFromTheUnits) {
    TCodeHandler handler;
    Analyse(handler);
    const std::unique_ptr<TSourceTodoHandler> todos = handler.CollectTodoItems(true);
    EXPECT_EQ(todos->FileName(), SampleFolder + "/Inventory.todo");
    EXPECT_EQ(todos->CountForModule(-1), 5);
    const TSourceTodoItem *first = todos->FindFirst(-1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text, "Sign the installer before version 1.0 ships");

    const TSourceModuleList &modules = *handler.Context().Modules;
    const int services = modules.IndexOfName("Inv.Services");
    ASSERT_GE(services, 0);
    ASSERT_EQ(todos->CountForModule(services), 1);
    const TSourceTodoItem *item = todos->FindFirst(services);
    EXPECT_EQ(item->Priority, 1);
    EXPECT_EQ(item->Owner, "Peter");
    EXPECT_EQ(item->Category, "Stock");
    EXPECT_EQ(item->Text, "Reserve stock for open orders before it is issued");
    EXPECT_FALSE(item->Done);
    EXPECT_EQ(item->Line, 204); // line 205 of the unit

    const int model = modules.IndexOfName("Inv.Model");
    ASSERT_GE(model, 0);
    ASSERT_EQ(todos->CountForModule(model), 2);
    EXPECT_TRUE(todos->FindFirst(model)->Done);
    EXPECT_EQ(todos->FindNext(model)->Owner, "Marta");
    // Units the project does not own (System) have no source lines and give no items.
    EXPECT_EQ(todos->CountForModule(1), 0);
}

} // namespace
} // namespace tav

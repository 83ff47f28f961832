// Preparing a build: the output folder, the options copied into the build, the folder lists made
// absolute, the IDE option import and the directive handler with the build's defines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "foundation/string_helpers.h"
#include "model/analysis_globals.h"
#include "project/code_handler.h"
#include "project/format_calls.h"
#include "project/parser_options.h"
#include "source/directive_handler.h"

namespace tav {
namespace {

using test_support::TTempFolder;

namespace fs = std::filesystem;
using ::testing::ElementsAre;

const std::string IdeImportFixtures = std::string(TAV_FIXTURES_DIR) + "/ideimport";

std::vector<std::string> Folders(const std::string &list) {
    TStringList items;
    SplitSemicolonList(list, items, false);
    std::vector<std::string> folders;
    for (const TStringItem &item : items)
        folders.push_back(item.Text);
    return folders;
}

class CodeHandlerPrepareTest : public ::testing::Test {
protected:
    CodeHandlerPrepareTest() {
        Options.TargetCode = 119;
        Options.Path = "Main.dpr";
        Options.SearchDirs = "Lib;lib";
        Options.Defines = "TRACE";
        Options.FilesParsed = 1;
        Options.ProjSettingsMode = false;
        Folder.Write("Main.dpr", "program Main;\nbegin\nend.\n");
        fs::create_directories(Folder / "Lib");
    }
    void Prepare() { Handler.Prepare(ProjectFile(), Config, Options, Folder / "Output/Proj"); }
    std::string ProjectFile() const { return Folder / "Proj.twk"; }

    TTempFolder Folder;
    TParserOptions Options;
    std::string Config;
    TCodeHandler Handler;
};

TEST_F(CodeHandlerPrepareTest, CopiesTheOptionsMakesTheOutputFolderAndTheDirectiveHandler) {
    Prepare();
    EXPECT_TRUE(fs::is_directory(Folder / "Output/Proj"));
    EXPECT_EQ(Handler.MainFile, Folder / "Main.dpr");
    const TAnalysisGlobals &context = Handler.Context();
    EXPECT_EQ(context.TargetCode, 119);
    EXPECT_EQ(context.FilesParsed, 1);
    // The main file's folder first; "Lib" beside the project and beside the main source is one folder,
    // and "lib" differs only in case.
    EXPECT_THAT(Folders(context.SearchPath), ElementsAre(Folder.Path().string() + "/", Folder / "Lib"));
    EXPECT_EQ(Handler.Defines, "TRACE");
    ASSERT_NE(Handler.DirectiveHandler(), nullptr);
    EXPECT_GE(Handler.DirectiveHandler()->Symbols().IndexOf("TRACE"), 0);
    EXPECT_LT(Handler.DirectiveHandler()->Symbols().IndexOf("DEBUG"), 0);
    EXPECT_EQ(AnalysisGlobals, &context);
}

TEST_F(CodeHandlerPrepareTest, ImportedDefinesComeBeforeTheProjectsOnlyFromTarget1On) {
    fs::copy_file(IdeImportFixtures + "/Proj.dproj", Folder / "Main.dproj");
    Options.ProjSettingsMode = true;
    struct Case {
        int Target;
        bool Imported;
    } cases[] = {{119, true}, {0, false}};
    for (const Case &c : cases) {
        TCodeHandler handler;
        Options.TargetCode = static_cast<TTargetCode>(c.Target);
        std::string config;
        handler.Prepare(ProjectFile(), config, Options);
        if (c.Imported) {
            EXPECT_NE(handler.Defines.find("DEBUG"), std::string::npos) << handler.Defines;
            EXPECT_TRUE(handler.Defines.ends_with(";TRACE")) << handler.Defines;
            EXPECT_FALSE(config.empty());
        } else {
            EXPECT_EQ(handler.Defines, "TRACE");
        }
    }
}

TEST_F(CodeHandlerPrepareTest, AnIdeProjectFileIsReplacedByItsMainSource) {
    Folder.Write("Proj.dproj", "<Project>\n  <PropertyGroup>\n    <MainSource>Main.dpr</MainSource>\n"
                               "  </PropertyGroup>\n</Project>\n");
    Options.Path = "Proj.dproj";
    Prepare();
    EXPECT_EQ(Handler.MainFile, Folder / "Main.dpr");
}

TEST_F(CodeHandlerPrepareTest, FormatCallsLeftOpenByAFailedBuildAreForgotten) {
    FormatCallCollector().BeginCall(nullptr, {0, 1});
    Prepare();
    EXPECT_TRUE(FormatCallCollector().Empty());
}

TEST_F(CodeHandlerPrepareTest, AFailingDirectiveHandlerEndsThePreparation) {
    TDirectiveHandler::EnableTestHook(true);
    Options.IFExpressions = std::string(TDirectiveHandler::TestHookToken);
    EXPECT_THROW(Prepare(), Exception);
    TDirectiveHandler::EnableTestHook(false);
}

TEST_F(CodeHandlerPrepareTest, AMissingMainFileIsReportedByTheParse) {
    Options.Path = "Missing.dpr";
    Prepare();
    try {
        Handler.Parse();
        FAIL() << "no error";
    } catch (const EOwnHandledError &error) {
        EXPECT_EQ(error.Message(), "Cannot find " + (Folder / "Missing.dpr"));
    }
    EXPECT_FALSE(Handler.ParseCompleted());
}

} // namespace
} // namespace tav

// The settings file "tav.ini" (defaults, bounds against the screen, recent projects, what survives,
// bad files, a failed write) and the open project's status report and main document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/app_handler.h"
#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "project/project_handler.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TTempFolder;
using ::testing::HasSubstr;

constexpr TScreenSize Screen{800, 800};

// The positions of the section headers in the text, in the order asked for (-1 for a missing one).
std::vector<long> SectionPositions(const std::string &text, const std::vector<std::string> &sections) {
    std::vector<long> at;
    for (const std::string &section : sections) {
        const auto found = text.find("[" + section + "]\r\n");
        at.push_back(found == std::string::npos ? -1 : static_cast<long>(found));
    }
    return at;
}

TEST(AppSettings, WithoutAFileEverySettingTakesItsDefaultAndTheSaveWritesTheWholeFile) {
    TTempFolder folder;
    const std::string ini = folder / "tav.ini";
    {
        TDsAppHandler handler(ini, Screen);
        EXPECT_EQ(handler.LoadError(), "");
        const TDsAppOptions &o = handler.AppOptions();
        EXPECT_EQ(o.Left, -1);
        EXPECT_EQ(o.Top, -1);
        EXPECT_EQ(o.Height, 720);
        EXPECT_EQ(o.Width, 720);
        EXPECT_TRUE(o.ShowToolbar);
        EXPECT_TRUE(o.AutoSave);
        EXPECT_TRUE(o.LoadLastProject);
        EXPECT_EQ(o.FontName, "Courier New");
        EXPECT_EQ(o.FontSize, 8);
        EXPECT_EQ(o.ViewerColor, clInfoBk);
        EXPECT_EQ(o.ChmCompilerPath, "");
        EXPECT_TRUE(handler.RecentProjects.empty());
        handler.SaveSettings(-1, -1, 720, 720);
    }
    const std::string text = ReadFile(ini);
    const std::vector<long> at = SectionPositions(text, {"AppGeneral", "Viewer", "General", "Project", "Parser"});
    for (const long position : at)
        EXPECT_GE(position, 0) << text;
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
    EXPECT_THAT(text, Not(HasSubstr("[MRU]")));
    EXPECT_THAT(text, HasSubstr("\r\nViewerColor=-16777192\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nLoadLastProject=1\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("\r\nPath=")));
}

TEST(AppSettings, WindowBoundsAreCheckedAgainstTheScreen) {
    struct Case {
        const char *Key;
        int Stored;
        int Read;
    } cases[] = {
        {"Height", 479, 720}, {"Height", 480, 480}, {"Width", 599, 720}, {"Width", 600, 600},
        {"Left", 800, 800},   {"Left", 801, 100},   {"Left", -1, -1},    {"Left", -30, -30},
        {"Top", 800, 800},    {"Top", 801, 100},    {"Top", -1, -1},
    };
    for (const Case &c : cases) {
        TTempFolder folder;
        std::ofstream(folder / "tav.ini") << "[AppGeneral]\r\n" << c.Key << "=" << c.Stored << "\r\n";
        TDsAppHandler handler(folder / "tav.ini", Screen);
        const TDsAppOptions &o = handler.AppOptions();
        const std::string key = c.Key;
        const int read = key == "Height" ? o.Height : key == "Width" ? o.Width : key == "Left" ? o.Left : o.Top;
        EXPECT_EQ(read, c.Read) << key << "=" << c.Stored;
    }
}

TEST(AppSettings, RecentProjectsStopAtTheFirstGapAndKeysNobodyUsesSurvive) {
    TTempFolder folder;
    const std::string ini = folder / "tav.ini";
    std::ofstream(ini) << "[AppGeneral]\r\nLastInformedVersion=3.1.4\r\nFontSize=big\r\nAutoSave=no\r\n"
                          "Unknown=1\r\n[Viewer]\r\nViewerColor=255\r\n"
                          "[MRU]\r\nPath1=/p/a.twk\r\nPath2=/p/b.twk\r\nPath4=/p/d.twk\r\n";
    {
        TDsAppHandler handler(ini, Screen);
        EXPECT_EQ(handler.RecentProjects, (std::vector<std::string>{"/p/a.twk", "/p/b.twk"}));
        EXPECT_EQ(handler.AppOptions().FontSize, 8);  // no number: the default
        EXPECT_TRUE(handler.AppOptions().AutoSave);   // no number: the default
        EXPECT_EQ(handler.AppOptions().ViewerColor, 255);
        handler.SaveSettings(10, 20, 500, 700);
    }
    const std::string text = ReadFile(ini);
    EXPECT_THAT(text, HasSubstr("\r\nLastInformedVersion=3.1.4\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nViewerColor=255\r\n"));
    EXPECT_THAT(text, HasSubstr("[MRU]\r\nPath1=/p/a.twk\r\nPath2=/p/b.twk\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("d.twk")));
    EXPECT_THAT(text, Not(HasSubstr("Unknown")));
    EXPECT_THAT(text, HasSubstr("\r\nLeft=10\r\nTop=20\r\nHeight=500\r\nWidth=700\r\n"));
    EXPECT_LT(text.find("[MRU]"), text.find("[General]"));
    EXPECT_LT(text.find("[Viewer]"), text.find("[MRU]"));
}

TEST(AppSettings, AnUndecodableFileGivesEveryDefaultAndItsError) {
    TTempFolder folder;
    const std::string ini = folder / "tav.ini";
    std::ofstream(ini, std::ios::binary) << "\xEF\xBB\xBF[AppGeneral]\r\nFontSize=12\r\n\xFF\xFE\xC0";
    TDsAppHandler handler(ini, Screen);
    EXPECT_THAT(handler.LoadError(), HasSubstr("tav.ini"));
    EXPECT_EQ(handler.AppOptions().FontSize, 8);
    EXPECT_EQ(handler.AppOptions().Width, 720);
}

TEST(AppSettings, AFailedWriteKeepsTheOldFile) {
    TTempFolder folder;
    const std::string ini = folder / "settings/tav.ini";
    folder.Write("settings/tav.ini", "[AppGeneral]\r\nFontSize=11\r\n");
    chmod((folder / "settings").c_str(), 0555);
    if (access((folder / "settings").c_str(), W_OK) == 0) {
        chmod((folder / "settings").c_str(), 0755);
        GTEST_SKIP() << "a read-only folder is writable for this user";
    }
    {
        TDsAppHandler handler(ini, Screen);
        EXPECT_EQ(handler.AppOptions().FontSize, 11);
        handler.AppOptions().FontSize = 14;
        EXPECT_THROW(handler.SaveSettings(1, 2, 600, 700), EFileError);
    }
    chmod((folder / "settings").c_str(), 0755);
    EXPECT_EQ(ReadFile(ini), "[AppGeneral]\r\nFontSize=11\r\n");
}

TEST(AppHandler, ProjectsOpenCloseAndTakeTheHelpCompilerPath) {
    TTempFolder folder;
    TDsAppHandler handler(folder / "tav.ini", Screen);
    EXPECT_FALSE(handler.HasProject());
    handler.NewProject();
    ASSERT_TRUE(handler.HasProject());
    EXPECT_EQ(handler.AppOptions().CurrentProjectPath, "");
    const std::string file = folder.Write("p/Demo.twk", "[Project]\r\nPath=Demo.dpr\r\n");
    handler.OpenProject(file);
    EXPECT_EQ(handler.AppOptions().CurrentProjectPath, file);
    EXPECT_EQ(handler.Project()->OptionsHandler.ParserOptions.Path, "Demo.dpr");
    TDsAppOptions options = handler.GetAppOptions();
    options.ChmCompilerPath = "/opt/chm/chmcmd";
    handler.SetAppOptions(options);
    EXPECT_EQ(handler.Project()->ChmCompilerPath, "/opt/chm/chmcmd");
    handler.CloseProject();
    EXPECT_FALSE(handler.HasProject());
    EXPECT_EQ(handler.AppOptions().CurrentProjectPath, "");
}

TEST(AppHandler, TheMainDocumentFollowsTheHelpAndTemplateOptions) {
    TTempFolder folder;
    TDsAppHandler handler(folder / "tav.ini", Screen);
    const std::string file = folder.Write("p/Demo.twk", "[General]\r\nOutputRootDir=out\r\n");
    handler.OpenProject(file);
    const std::string out = (folder.Path() / "p/out/Demo/").string();
    EXPECT_EQ(handler.GetStatusFilePath(), out + "_Status.txt");
    struct Case {
        bool CreateChm, CompileChm, DefaultTemplates;
        std::vector<std::string> Primary;
        std::string Document; // empty: no primary templates
    } cases[] = {
        {true, true, true, {}, out + "Demo.chm"},
        {true, true, false, {}, out + "Demo.chm"},
        {true, false, true, {}, out + "Index.html"},
        {false, false, false, {"/t/Start.xsl", "/t/Other.xsl"}, out + "Start.html"},
        {false, false, false, {}, ""},
    };
    for (const Case &c : cases) {
        TDsProjectOptions &o = handler.Project()->OptionsHandler.Options;
        o.CreateChmProjectFiles = c.CreateChm;
        o.CompileChmProject = c.CompileChm;
        o.UseDefaultTemplates = c.DefaultTemplates;
        o.PrimaryTemplates = c.Primary;
        o.FileExtension = "html";
        if (c.Document.empty()) {
            EXPECT_THROW(
                try { handler.GetMainDocumentPath(); } catch (const EOwnHandledError &e) {
                    EXPECT_STREQ(e.what(), "No primary templates defined");
                    throw;
                },
                EOwnHandledError);
        } else {
            EXPECT_EQ(handler.GetMainDocumentPath(), c.Document);
        }
        EXPECT_EQ(handler.FindMainDocumentPath(), c.Document);
    }
}

} // namespace
} // namespace tav

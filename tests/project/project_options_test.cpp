#include "project/project_options.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "project/ini_file.h"
#include "project/project_test_support.h"

namespace tav {
namespace {

using testing::ReadBytes;
using testing::TTempFolder;
using testing::WriteBytes;

// The key names of one section of a file text, in order.
std::vector<std::string> KeysOf(const std::string &Text, const std::string &Section) {
    std::vector<std::string> keys;
    const std::size_t start = Text.find("[" + Section + "]\r\n");
    if (start == std::string::npos) return keys;
    std::size_t pos = Text.find("\r\n", start) + 2;
    for (;;) {
        const std::size_t end = Text.find("\r\n", pos);
        const std::string line = Text.substr(pos, end - pos);
        if (line.empty()) break;
        keys.push_back(line.substr(0, line.find('=')));
        pos = end + 2;
    }
    return keys;
}

class ProjectOptions : public ::testing::Test {
protected:
    ProjectOptions() : FSavedRoot(DefaultOutputRoot) {
        DefaultOutputRoot = "/docs/Tarnwick/Projects/Output/";
    }
    ~ProjectOptions() override { DefaultOutputRoot = FSavedRoot; }

    std::string FSavedRoot;
    TTempFolder FDir;
};

TEST_F(ProjectOptions, ADefaultProjectSavesItsSectionsAndDefaultsInOrder) {
    const std::string file = FDir / "Default.twk";
    TDsProjectOptionsHandler handler(file, false);
    handler.SetDefaults();
    handler.ParserOptions.Path = "/src/Main.dpr";
    handler.Save();
    const std::string text = ReadBytes(file);

    const std::string general =
        "[General]\r\n"
        "EraseExistingFiles=1\r\nAskBeforeErase=1\r\nCopyFilesInSubDirs=1\r\n"
        "IncludeSourceCode=1\r\nOpenInApp=1\r\nDescription=\r\n"
        "OutputRootDir=/docs/Tarnwick/Projects/Output/\r\nSourceLineNumbers=1\r\n"
        "SourceHiLiUnusedID=0\r\nSourceHiLiExposedID=1\r\nSourceHiLiExposedUnUsedID=1\r\n"
        "ShowCommentsFromIncludes=0\r\nCommentsUpperFirst=1\r\nCommentsCollectMode=0\r\n"
        "CommentsSubprogMode=2\r\nCommentsAlsoOverModule=1\r\nCommentsAlsoUnderModule=1\r\n"
        "CommentsAlsoOverElement=1\r\nCommentsAlsoUnderElement=0\r\nCommentsTrimChars=/@*\r\n"
        "CommentsSkipWords=\r\nTodosUpperFirst=1\r\nTemplatesDir=\r\nUseDefaultTemplates=1\r\n"
        "FileExtension=htm\r\nHyperlinkConstants=0\r\nHyperlinkFields=0\r\n"
        "HyperlinkOperators=0\r\nHyperlinkProperties=0\r\nHyperlinkSubprogs=1\r\n"
        "HyperlinkTypes=1\r\nHyperlinkVariables=0\r\nIncludeJS=1\r\nHtmlEncode=1\r\n"
        "KeepXML=0\r\nCreateChmProjectFiles=0\r\nCompileChmProject=0\r\nJustKeepChmFile=1\r\n"
        "IdExcludeDirs=$(BDS)<+>\r\nNamespaces=\r\nProjSettingsMode=1\r\n\r\n"
        "[Project]\r\n"
        "Path=/src/Main.dpr\r\nSearchDirs=\r\nExcludedSearchDirs=\r\nExcludedFiles=System.pas\r\n"
        "AppendDelphiBrowsingPath=0\r\nAppendDelphiLibPath=0\r\n\r\n"
        "[Parser]\r\n"
        "Compiler=119\r\nBuildConfig=\r\nFilesParsedMode=0\r\n"
        "UnitAliases=WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE\r\n"
        "Switches1=A+\r\nSwitches2=ALLOWBIND ON\r\n";
    EXPECT_EQ(text.substr(0, general.size()), general);
    EXPECT_NE(text.find("Switches139=ZEROBASEDSTRINGS OFF\r\n"
                        "Defines=\r\nIFExpressions=\r\nAllowMultiByte=0\r\nBreakOnMissingInc=0\r\n"
                        "DefaultNamespace=\r\nFilesParsed=0\r\nCompleteParsing=0\r\n\r\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("CompleteParsing=0\r\n\r\n"));
    const std::vector<std::string> parser = KeysOf(text, "Parser");
    ASSERT_EQ(parser.size(), 4u + 139u + 7u);
    for (int n = 1; n <= 139; ++n)
        EXPECT_EQ(parser[3 + n], "Switches" + std::to_string(n));
    EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
}

TEST_F(ProjectOptions, AMissingFileLoadsAsTheDefaults) {
    TDsProjectOptionsHandler handler(FDir / "none.twk", false);
    handler.Options.Description = "changed";
    handler.ParserOptions.TargetCode = 3;
    handler.Load();
    EXPECT_TRUE(handler.Options == TDsProjectOptions());
    TParserOptions defaults;
    defaults.Namespaces = DefaultNamespaces; // target 119 with no Namespaces key
    EXPECT_TRUE(handler.ParserOptions == defaults);
    EXPECT_FALSE(std::filesystem::exists(FDir / "none.twk"));
}

TEST_F(ProjectOptions, WithdrawnTargetAndEmptyNamespacesAreMendedOnLoad) {
    const std::string file = FDir / "old.twk";
    WriteBytes(file, "[General]\r\nNamespaces=\r\n[Parser]\r\nCompiler=88\r\n");
    TDsProjectOptionsHandler handler(file, false);
    handler.Load();
    EXPECT_EQ(handler.ParserOptions.TargetCode, 95);
    EXPECT_EQ(handler.ParserOptions.Namespaces, DefaultNamespaces);
    handler.Save();
    TExtendedIniFile saved(file);
    EXPECT_EQ(saved.ReadInteger("Parser", "Compiler", 0), 95);
}

TEST_F(ProjectOptions, RelativeOutputRootResolvesAgainstTheProjectFile) {
    const struct {
        const char *FileName;
        const char *Root;
        const char *Expected;
    } rows[] = {
        {"/P/proj.twk", "Output", "/P/Output"},
        {"/P/proj.twk", "..\\Out", "/Out"},
        {"/P/sub/proj.twk", "../Out/./x/", "/P/Out/x/"},
        {"/P/proj.twk", "/abs/root/", "/abs/root/"},
        {"/P/proj.twk", "C:\\Docs\\Out", "C:\\Docs\\Out"},
        {"/P/proj.twk", "", ""},
        {"proj.twk", "Output", "Output"},
        {"", "Output", "Output"},
    };
    for (const auto &row : rows) {
        TDsProjectOptionsHandler handler(row.FileName, false);
        handler.Options.OutputRootDir = row.Root;
        EXPECT_EQ(handler.GetOutputRootDir(), row.Expected) << row.FileName << " " << row.Root;
    }
}

TEST_F(ProjectOptions, LoadSaveLoadGivesEqualOptions) {
    const std::string file = FDir / "full.twk";
    TDsProjectOptionsHandler first(file, false);
    TDsProjectOptions &o = first.Options;
    o.Description = "Caf\xC3\xA9 project";
    o.OutputRootDir = "..\\Out";
    o.TemplatesDir = "/t";
    o.EraseExistingFiles = false;
    o.SourceHiLiUnusedID = true;
    o.CommentsCollectMode = 1;
    o.CommentsSubprogMode = 0;
    o.CommentsSkipWords = "TODO;FIXME";
    o.CommentsTrimChars = "-";
    o.UseDefaultTemplates = false;
    o.PrimaryTemplates = {"index.xsl", "units.xsl", "types.xsl"};
    o.HyperlinkConstants = true;
    o.FileExtension = "html";
    o.JustKeepChmFile = false;
    o.UserTags = {"<b>x</b>", "y=z"};
    TParserOptions &p = first.ParserOptions;
    p.TargetCode = 20;
    p.Path = "Main.dpr";
    p.SearchDirs = "src;lib<+>";
    p.Defines = "DEBUG";
    p.Namespaces = "Vcl";
    p.FilesParsed = 1;
    p.Switches.Delete(p.Switches.IndexOf("HINTS ON"));
    p.Switches.Add("HINTS OFF");
    first.Save();
    const std::string firstText = ReadBytes(file);
    EXPECT_TRUE(firstText.starts_with("\xEF\xBB\xBF[General]\r\n"));

    TDsProjectOptionsHandler second(file, false);
    second.Load();
    EXPECT_TRUE(second.Options == first.Options);
    EXPECT_TRUE(second.ParserOptions == first.ParserOptions);
    second.Save();
    EXPECT_EQ(ReadBytes(file), firstText);
}

TEST_F(ProjectOptions, SavingWritesTheFileAnew) {
    const std::string file = FDir / "p.twk";
    WriteBytes(file, "[Custom]\r\nMine=1\r\n[General]\r\nPrimaryTemplates1=a\r\nPrimaryTemplates2=b\r\n"
                     "PrimaryTemplates3=c\r\n");
    TDsProjectOptionsHandler handler(file, false);
    handler.Load();
    ASSERT_EQ(handler.Options.PrimaryTemplates, (std::vector<std::string>{"a", "b", "c"}));
    handler.Options.PrimaryTemplates.erase(handler.Options.PrimaryTemplates.begin());
    handler.Options.PrimaryTemplates[0] = "  b  ";
    handler.Save();
    const TExtendedIniFile saved(file);
    EXPECT_FALSE(saved.SectionExists("Custom"));
    EXPECT_EQ(saved.ReadNumberedList("General", "PrimaryTemplates"), (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(saved.ValueExists("General", "PrimaryTemplates3"));
}

TEST_F(ProjectOptions, AFailedSaveRaisesAndKeepsTheOldFile) {
    TDsProjectOptionsHandler nowhere(FDir / "no/such/folder/p.twk", false);
    EXPECT_THROW(nowhere.Save(), EFileError);

    const std::string file = FDir / "keep.twk";
    WriteBytes(file, "[General]\r\nDescription=old\r\n");
    TDsProjectOptionsHandler handler(file, false);
    handler.Load();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file); // the name is taken: the new text cannot replace it
    EXPECT_THROW(handler.Save(), EFileError);
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(ProjectOptions, DefaultOptionsGoIntoTheOpenSettingsFileWithoutAPath) {
    const std::string settings = FDir / "tav.ini";
    WriteBytes(settings, "[Recent]\r\nFile1=/x.twk\r\n");
    TDsProjectOptionsHandler defaults(settings, true);
    defaults.Load();
    defaults.ParserOptions.Path = "/never/written.dpr";
    {
        TExtendedIniFile ini(settings);
        defaults.Save(&ini);
        EXPECT_TRUE(ini.Modified());
    }
    const TExtendedIniFile saved(settings);
    EXPECT_EQ(saved.ReadString("Recent", "File1", ""), "/x.twk");
    EXPECT_FALSE(saved.ValueExists("Project", "Path"));
    EXPECT_TRUE(saved.ValueExists("Project", "SearchDirs"));

    WriteBytes(settings, "[Project]\r\nPath=/ignored.dpr\r\n");
    defaults.Load();
    EXPECT_EQ(defaults.ParserOptions.Path, "");
}

TEST_F(ProjectOptions, ANewProjectTakesTheDefaultsWithAnAbsoluteOutputRoot) {
    TDsProjectOptionsHandler defaults(FDir / "tav.ini", true);
    defaults.Options.OutputRootDir = "Output";
    defaults.Options.Description = "d";
    defaults.Options.UserTags = {"t"};
    defaults.ParserOptions.Defines = "X";
    TDsProjectOptionsHandler project("", false);
    defaults.AssignTo(project);
    EXPECT_EQ(project.Options.OutputRootDir, FDir / "Output");
    EXPECT_EQ(project.Options.Description, "d");
    EXPECT_EQ(project.Options.UserTags, std::vector<std::string>{"t"});
    EXPECT_EQ(project.ParserOptions.Defines, "X");
    EXPECT_EQ(project.FileName, "");
    EXPECT_FALSE(project.IsTemplate);
}

TEST_F(ProjectOptions, DefaultOutputRootLiesInTheDocumentsFolder) {
    testing::THomeSandbox sandbox;
    InitDefaultOutputRoot();
    EXPECT_EQ(DefaultOutputRoot, sandbox.Home().Path().string() + "/Documents/Tarnwick/Projects/Output/");
}

} // namespace
} // namespace tav

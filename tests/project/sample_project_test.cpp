// The bundled sample project (examples/Inventory): its project file loads with the project options code,
// and everything it names exists relative to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/string_helpers.h"
#include "foundation/string_list.h"
#include "project/project_options.h"
#include "project/project_test_support.h"
#include "project/target_codes.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TTempFolder;

// The fixtures folder is <repo>/tests/fixtures; the sample lies in <repo>/examples.
const std::string SampleProject =
    (fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "examples" / "Inventory" / "Inventory.twk")
        .string();

// The handler loaded from the sample's project file.
struct TLoadedSample {
    TDsProjectOptionsHandler Handler{SampleProject, false};
    TLoadedSample() { Handler.Load(); }
};

std::string ProjectFolder() {
    return std::string(ExtractFilePath(NormalizePathSeparators(SampleProject)));
}

std::vector<std::string> SearchFolders(const TParserOptions &Options) {
    TStringList dirs;
    SplitCheckedList(Options.SearchDirs, dirs, true);
    std::vector<std::string> folders;
    for (const TStringItem &item : dirs)
        folders.push_back(item.Text);
    return folders;
}

TEST(SampleProject, ProjectFileNamesAnExistingMainFileSearchFoldersAndTarget) {
    ASSERT_TRUE(fs::is_regular_file(SampleProject)) << SampleProject;
    TLoadedSample sample;
    const TParserOptions &options = sample.Handler.ParserOptions;

    ASSERT_TRUE(IsRelativePath(options.Path)) << options.Path;
    const std::string mainFile = CombinePath(ProjectFolder(), options.Path);
    EXPECT_TRUE(fs::is_regular_file(mainFile)) << mainFile;
    EXPECT_EQ(ExtractFileExt(mainFile), ".dpr");

    const std::vector<std::string> folders = SearchFolders(options);
    ASSERT_EQ(folders.size(), 3u) << options.SearchDirs;
    for (const std::string &folder : folders) {
        EXPECT_TRUE(IsRelativePath(folder)) << folder;
        EXPECT_TRUE(fs::is_directory(CombinePath(ProjectFolder(), folder))) << folder;
    }
    // The units include the shared settings by name alone: a search folder must hold them.
    bool includeFound = false;
    for (const std::string &folder : folders)
        includeFound =
            includeFound || fs::is_regular_file(CombinePath(ProjectFolder(), folder) + "/Inventory.inc");
    EXPECT_TRUE(includeFound);

    EXPECT_EQ(options.TargetCode, 119);
    EXPECT_EQ(TargetCodeName(options.TargetCode), "Delphi 13 (Win64)");
    EXPECT_EQ(GetPlatformName(options.TargetCode), "Win64");
    EXPECT_EQ(options.Defines, "DEBUG;SAMPLE_DATA");

    EXPECT_TRUE(IsRelativePath(sample.Handler.Options.OutputRootDir));
    EXPECT_EQ(sample.Handler.GetOutputRootDir(), CombinePath(ProjectFolder(), "Output"));
}

TEST(SampleProject, IdeProjectAndToDoFileLieBesideTheMainSource) {
    TLoadedSample sample;
    const std::string mainFile = CombinePath(ProjectFolder(), sample.Handler.ParserOptions.Path);
    const std::string stem = mainFile.substr(0, mainFile.size() - ExtractFileExt(mainFile).size());

    EXPECT_TRUE(fs::is_regular_file(stem + ".todo"));
    const std::string dproj = ReadBytes(stem + ".dproj");
    ASSERT_FALSE(dproj.empty());
    EXPECT_NE(dproj.find("<MainSource>" + std::string(ExtractFileName(mainFile)) + "</MainSource>"),
              std::string::npos);
    EXPECT_NE(dproj.find("<DCC_Define>DEBUG;$(DCC_Define)</DCC_Define>"), std::string::npos);
}

TEST(SampleProject, UnitsOfTheProgramExistWithTheirFormFiles) {
    TLoadedSample sample;
    const std::string mainFile = CombinePath(ProjectFolder(), sample.Handler.ParserOptions.Path);
    const std::string program = ReadBytes(mainFile);

    // Uses-clause entries of the form: Name in 'Folder\File.pas' {FormName}
    const std::regex entry(R"(([\w.]+)\s+in\s+'([^']+)'\s*(\{\w+\})?)");
    int units = 0;
    int forms = 0;
    for (std::sregex_iterator it(program.begin(), program.end(), entry), end; it != end; ++it) {
        const std::string unitFile = CombinePath(ProjectFolder(), (*it)[2].str());
        ++units;
        EXPECT_TRUE(fs::is_regular_file(unitFile)) << unitFile;
        EXPECT_EQ(std::string(ExtractFileName(unitFile)), (*it)[1].str() + ".pas");
        if ((*it)[3].matched) {
            ++forms;
            const std::string formFile = unitFile.substr(0, unitFile.size() - 4) + ".dfm";
            EXPECT_TRUE(fs::is_regular_file(formFile)) << formFile;
        }
    }
    EXPECT_EQ(units, 6);
    EXPECT_EQ(forms, 2);
}

TEST(SampleProject, SavingTheLoadedProjectWritesTheSameFile) {
    // The project file is kept exactly as the project options code writes it.
    TLoadedSample sample;
    TTempFolder dir;
    sample.Handler.FileName = dir / "Inventory.twk";
    sample.Handler.Save();
    EXPECT_EQ(ReadBytes(dir / "Inventory.twk"), ReadBytes(SampleProject));
}

} // namespace
} // namespace tav

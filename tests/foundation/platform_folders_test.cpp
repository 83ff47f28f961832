#include "foundation/platform_folders.h"

#include "foundation/platform_test_support.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tav {
namespace {

using test_support::THomeSandbox;

class UserFolders : public ::testing::Test {
protected:
    void SetUp() override { DoneUserFolders(); }
    void TearDown() override { DoneUserFolders(); }

    THomeSandbox FSandbox;
    std::string Home() const { return FSandbox.Home().Path().string(); }
};

TEST_F(UserFolders, XdgDefaultsAndOverrides) {
    EXPECT_EQ(GetHomeFolder(), Home());
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), Home() + "/.config");
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), Home() + "/Documents");
    EXPECT_EQ(GetDocumentsFolder(), Home() + "/Documents");
    EXPECT_EQ(GetProgramFilesFolder(), "/opt/");
    EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_DOCUMENTS), "");

    FSandbox.Env().Set("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), Home() + "/.config");

    // user-dirs.dirs in the config folder names the documents folder.
    FSandbox.Env().Set("XDG_CONFIG_HOME", Home() + "/cfg/");
    FSandbox.Home().Write("cfg/user-dirs.dirs",
                          "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                          "XDG_DOCUMENTS_DIR=\"$HOME/Eigene Dateien\"\n");
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), Home() + "/cfg");
    EXPECT_EQ(GetDocumentsFolder(), Home() + "/Eigene Dateien");

    // The environment wins over the file.
    FSandbox.Env().Set("XDG_DOCUMENTS_DIR", "/srv/docs/");
    EXPECT_EQ(GetDocumentsFolder(), "/srv/docs");
}

TEST_F(UserFolders, InitCreatesTheFoldersOnce) {
    InitUserFolders("Velkora", "Tarnwick", "Projects");
    EXPECT_EQ(AppDataFolder, Home() + "/.config/Velkora/Tarnwick/");
    EXPECT_EQ(DocumentsFolder, Home() + "/Documents/Tarnwick/Projects/");
    EXPECT_TRUE(fs::is_directory(AppDataFolder));
    EXPECT_TRUE(fs::is_directory(DocumentsFolder));

    // A second call changes nothing, even when the folders would now be elsewhere.
    FSandbox.Env().Set("XDG_CONFIG_HOME", Home() + "/other");
    InitUserFolders("Velkora", "Tarnwick", "Projects");
    EXPECT_EQ(AppDataFolder, Home() + "/.config/Velkora/Tarnwick/");
    EXPECT_FALSE(fs::exists(Home() + "/other"));
}

TEST_F(UserFolders, InitWithoutSubfolder) {
    InitUserFolders("Velkora", "Tarnwick", "");
    EXPECT_EQ(DocumentsFolder, Home() + "/Documents/Tarnwick/");
}

TEST_F(UserFolders, DocumentsSubfolderIgnoresTheMaker) {
    const std::string expected = Home() + "/Documents/P/Projects/Output/";
    EXPECT_EQ(GetDocumentsSubfolder("M", "P", "Projects\\Output\\"), expected);
    EXPECT_FALSE(fs::exists(expected));
    EXPECT_EQ(ForceDocumentsSubfolder("Other", "P", "Projects\\Output\\"), expected);
    EXPECT_TRUE(fs::is_directory(expected));
}

} // namespace
} // namespace tav

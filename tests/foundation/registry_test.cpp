#include "foundation/registry.h"

#include "foundation/platform_folders.h"
#include "foundation/platform_test_support.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

constexpr auto HKCU = TRegistryRoot::CurrentUser;
constexpr auto HKLM = TRegistryRoot::LocalMachine;

const char *const SampleIni = "; IDE settings\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Maker\\IDE\\22.0]\r\n"
                              "RootDir=C:\\Program Files\\IDE\\22.0\\\r\n"
                              "@=default value\r\n"
                              "Quoted=\"  padded  \"\r\n"
                              "[HKCU\\Software\\Maker\\IDE\\22.0\\Library\\Win32]\r\n"
                              "Search Path = $(BDSLIB)\\$(Platform)\\release;C:\\x\r\n"
                              "[HKLM\\Software\\Other]\n"
                              "Name=machine\n"
                              "[HKEY_NOWHERE\\Ignored]\n"
                              "Name=lost\n";

TEST(IniRegistry, ReadsValuesWithoutRegardToCase) {
    const auto reg = TIniRegistry::FromText(SampleIni);
    const struct {
        TRegistryRoot root;
        const char *key, *name;
        bool found;
        const char *value;
    } cases[] = {
        {HKCU, "Software\\Maker\\IDE\\22.0", "RootDir", true, "C:\\Program Files\\IDE\\22.0\\"},
        {HKCU, "software\\MAKER\\ide\\22.0\\", "rootdir", true, "C:\\Program Files\\IDE\\22.0\\"},
        {HKCU, "Software\\Maker\\IDE\\22.0", "", true, "default value"},
        {HKCU, "Software\\Maker\\IDE\\22.0", "Quoted", true, "  padded  "},
        {HKCU, "Software\\Maker\\IDE\\22.0\\Library\\Win32", "Search Path", true,
         "$(BDSLIB)\\$(Platform)\\release;C:\\x"},
        {HKLM, "Software\\Other", "Name", true, "machine"},
        {HKCU, "Software\\Other", "Name", false, ""},
        {HKCU, "Software\\Maker\\IDE\\22.0", "Missing", false, ""},
        {HKCU, "Software\\Maker\\IDE", "RootDir", false, ""},
    };
    for (const auto &c : cases) {
        std::string value = "unchanged";
        EXPECT_EQ(reg->ReadString(c.root, c.key, c.name, value), c.found) << c.key << " " << c.name;
        EXPECT_EQ(value, c.found ? c.value : "unchanged") << c.key << " " << c.name;
    }
    EXPECT_TRUE(reg->KeyExists(HKCU, "Software\\Maker\\IDE\\22.0"));
    EXPECT_TRUE(reg->KeyExists(HKCU, "Software\\Maker")); // a parent of a key
    EXPECT_TRUE(reg->KeyExists(HKCU, ""));
    EXPECT_FALSE(reg->KeyExists(HKCU, "Software\\Make")); // not a whole part
    EXPECT_FALSE(reg->KeyExists(HKCU, "Software\\Maker\\IDE\\23.0"));
    EXPECT_FALSE(reg->KeyExists(TRegistryRoot::Users, ""));
}

class RegistryDefault : public ::testing::Test {
protected:
    void SetUp() override {
        DoneUserFolders();
        SetRegistryReader(nullptr);
    }
    void TearDown() override {
        SetRegistryReader(nullptr);
        DoneUserFolders();
    }
    test_support::THomeSandbox FSandbox;
};

TEST_F(RegistryDefault, ReadsRegistryIniInTheSettingsFolder) {
    EXPECT_EQ(ReadRegistryString(HKCU, "Software\\Maker\\IDE\\22.0", "RootDir"),
              ""); // no settings folder yet
    InitUserFolders("Velkora", "Tarnwick", "Projects");
    FSandbox.Home().Write(".config/Velkora/Tarnwick/registry.ini", SampleIni);
    EXPECT_EQ(ReadRegistryString(HKCU, "Software\\Maker\\IDE\\22.0", "RootDir"),
              "C:\\Program Files\\IDE\\22.0\\");
    EXPECT_EQ(ReadRegistryString(HKCU, "Software\\Maker\\IDE\\22.0", "Nothing"), "");
    EXPECT_TRUE(RegistryKeyExists(HKCU, "Software\\Maker\\IDE\\22.0\\Library"));
    EXPECT_FALSE(RegistryKeyExists(HKCU, "Software\\Maker\\IDE\\21.0"));
}

TEST_F(RegistryDefault, MissingFileReadsAsEmptyAndReadersCanBeReplaced) {
    InitUserFolders("Velkora", "Tarnwick", "Projects");
    EXPECT_EQ(ReadRegistryString(HKCU, "Software\\Maker\\IDE\\22.0", "RootDir"), "");
    EXPECT_FALSE(RegistryKeyExists(HKCU, "Software"));
    SetRegistryReader(TIniRegistry::FromText("[HKCU\\Software\\X]\nV=1\n"));
    EXPECT_EQ(ReadRegistryString(HKCU, "Software\\X", "V"), "1");
}

} // namespace
} // namespace tav

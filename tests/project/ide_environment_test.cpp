#include "project/ide_environment.h"

#include <gtest/gtest.h>

#include "foundation/file_utils.h"
#include "foundation/platform_test_support.h"
#include "foundation/registry.h"
#include "foundation/string_helpers.h"
#include "project/ide_paths.h"
#include "project/project_test_support.h"
#include "project/target_codes.h"

namespace tav {
namespace {

using testing::Items;

// A home folder of its own (documents in $HOME/Documents), no IDE variables in the environment, and a
// registry given as text.
class IdeEnvironment : public ::testing::Test {
protected:
    IdeEnvironment() {
        for (const char *name : {"BDS", "BDSLIB", "DELPHI", "PLATFORM", "TAV_TEST_VAR", "SELF"})
            FSandbox.Env().Set(name, std::nullopt);
        SetRegistry("");
    }
    ~IdeEnvironment() override { SetRegistryReader(nullptr); }

    void SetRegistry(const std::string &Text) { SetRegistryReader(TIniRegistry::FromText(Text)); }
    std::string Home() const { return FSandbox.Home().Path().string(); }
    std::string Documents() const { return Home() + "/Documents"; }

    testing::THomeSandbox FSandbox;
    TStringList FNone;
};

TEST_F(IdeEnvironment, WithNothingConfiguredTheIdeReadsAsAbsent) {
    EXPECT_EQ(GetIdeRootDir(119), "");
    EXPECT_EQ(ReadIdeEnvironmentVariable("BDS", 119), "");
    TStringList vars;
    vars.Add("KEEP=1");
    ReadRsVars(119, vars);
    EXPECT_EQ(Items(vars), std::vector<std::string>{"KEEP=1"});

    TStringList log;
    EXPECT_EQ(ExpandIdeVariables("$(BDS)", 119, FNone, &log), "");
    EXPECT_EQ(ExpandIdeVariables("$(BDSLIB)\\x", 16, FNone, &log), "$(BDSLIB)\\x");
    EXPECT_EQ(Items(log), (std::vector<std::string>{"$(BDS)=", "Not found: $(BDSLIB)"}));
}

TEST_F(IdeEnvironment, RootDirLosesOneTrailingSeparator) {
    SetRegistry("[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\22.0]\nRootDir=/opt/ide/22.0/\n"
                "[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\23.0]\nRootDir=C:\\IDE\\23.0\\\n");
    EXPECT_EQ(GetIdeRootDir(96), "/opt/ide/22.0");
    EXPECT_EQ(GetIdeRootDir(107), "C:\\IDE\\23.0");
    EXPECT_EQ(GetIdeRootDir(118), "");
    EXPECT_EQ(GetIdeRootDir(5), "") << "no IDE key below code 6";
}

TEST_F(IdeEnvironment, BuiltinVariables) {
    SetRegistry("[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\22.0]\nRootDir=/opt/ide/22.0\\\n");
    const std::string docs = Documents();
    const struct {
        const char *Name;
        int Code;
        bool Known;
        std::string Value;
    } rows[] = {
        {"BDS", 96, true, "/opt/ide/22.0"},
        {"delphi", 96, true, "/opt/ide/22.0"},
        {"BDSBIN", 96, true, "/opt/ide/22.0/bin"},
        {"BDSINCLUDE", 96, true, "/opt/ide/22.0/include"},
        {"bdslib", 96, true, "/opt/ide/22.0/lib"},
        {"BDSLIB", 16, false, ""},
        {"BDSLIB", 17, true, "lib"}, // no IDE for code 17: the root part is empty
        {"BDSCatalogRepository", 96, true, docs + "/Embarcadero/Studio/22.0/CatalogRepository"},
        {"BDSCatalogRepository", 46, false, ""},
        {"BDSCatalogRepositoryAllUsers", 96, true, "Embarcadero/Studio/22.0/CatalogRepository"},
        {"BDSCOMMONDIR", 96, true, "Embarcadero/Studio/22.0"},
        {"BDSCOMMONDIR", 3, true, "Embarcadero/Studio"},
        {"BDSPLATFORMSDKSDIR", 24, true, docs + "/Embarcadero/Studio/SDKs"},
        {"BDSPLATFORMSDKSDIR", 23, false, ""},
        {"BDSPROFILESDIR", 18, true, docs + "/Embarcadero/Studio/Profiles"},
        {"BDSPROFILESDIR", 17, false, ""},
        {"BDSPROJECTSDIR", 0, true, docs + "/Embarcadero/Studio/Projects"},
        {"BDSUSERDIR", 96, true, docs + "/Studio/22.0"},
        {"BDSUSERDIR", 34, true, docs + "/RAD Studio/12.0"},
        {"BDSUSERDIR", 35, true, docs + "/Studio/14.0"},
        {"BDSUSERDIR", 3, true, docs + "/"},
        {"PLATFORM", 106, true, "OSXARM64"},
        {"PLATFORM", 0, true, "Win32"},
        {"NOSUCH", 119, false, ""},
    };
    for (const auto &row : rows) {
        std::string value = "stale";
        EXPECT_EQ(GetBuiltinIdeVariable(row.Name, value, row.Code), row.Known) << row.Name << " " << row.Code;
        EXPECT_EQ(value, row.Value) << row.Name << " " << row.Code;
    }
}

TEST_F(IdeEnvironment, ProjectsFolderComesFromTheGlobalsKeyWhenSet) {
    SetRegistry("[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\4.0\\Globals]\n"
                "DefaultProjectsDirectory=/work/projects\n"
                "[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\37.0\\Globals]\n"
                "DefaultProjectsDirectory=\n");
    std::string value;
    EXPECT_TRUE(GetBuiltinIdeVariable("BDSPROJECTSDIR", value, 4));
    EXPECT_EQ(value, "/work/projects");
    EXPECT_TRUE(GetBuiltinIdeVariable("BDSPROJECTSDIR", value, 119));
    EXPECT_EQ(value, Documents() + "/Embarcadero/Studio/Projects");
}

TEST_F(IdeEnvironment, ReadRsVarsKeepsTheSetLinesOnly) {
    const testing::TTempFolder ide;
    ide.Write("bin/rsvars.bat", "@ECHO OFF\r\n"
                                "\r\n"
                                "@SET BDS=C:\\IDE\\22.0\r\n"
                                "@SET PATH=%FrameworkDir%;%PATH%\r\n"
                                "  @set BDSLIB=x  \r\n"
                                "rem @SET nothing\r\n"
                                "@ECHO @SET ECHOED=1\r\n"
                                "@SET LANGDIR=EN\r\n");
    SetRegistry("[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\22.0]\nRootDir=" + ide.Path().string() +
                "/\n");
    TStringList vars;
    vars.Add("OLD=1");
    ReadRsVars(96, vars);
    EXPECT_EQ(Items(vars),
              (std::vector<std::string>{"BDS=C:\\IDE\\22.0", "BDSLIB=x", "nothing", "LANGDIR=EN"}));
}

TEST_F(IdeEnvironment, LookupOrderIdeEnvironmentThenScriptThenProcessThenBuiltin) {
    SetRegistry(
        "[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\37.0]\nRootDir=/opt/ide\n"
        "[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\37.0\\Environment Variables]\nBDS=/from/ide\n");
    TStringList script;
    script.Add("BDS=/from/script");
    FSandbox.Env().Set("BDS", "/from/process");
    std::string value;
    EXPECT_TRUE(GetIdeVariable("bds", value, 119, script));
    EXPECT_EQ(value, "/from/ide");

    SetRegistry("[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\37.0]\nRootDir=/opt/ide\n");
    EXPECT_TRUE(GetIdeVariable("BDS", value, 119, script));
    EXPECT_EQ(value, "/from/script");
    EXPECT_TRUE(GetIdeVariable("BDS", value, 119, FNone));
    EXPECT_EQ(value, "/from/process");
    FSandbox.Env().Set("BDS", std::nullopt);
    EXPECT_TRUE(GetIdeVariable("BDS", value, 119, FNone));
    EXPECT_EQ(value, "/opt/ide");
    EXPECT_FALSE(GetIdeVariable("TAV_TEST_VAR", value, 119, FNone));
    EXPECT_EQ(value, "");
}

TEST_F(IdeEnvironment, OverrideLinesMatchByTrimmedNameAndOnlyTheFirstCounts) {
    TStringList script;
    script.Add(" tav_test_var = value");
    script.Add("TAV_TEST_VAR=second");
    std::string value;
    EXPECT_TRUE(GetIdeVariable("TAV_TEST_VAR", value, 119, script));
    EXPECT_EQ(value, " value") << "the value keeps its leading blank";

    TStringList empty;
    empty.Add("TAV_TEST_VAR=");
    empty.Add("TAV_TEST_VAR=second");
    FSandbox.Env().Set("TAV_TEST_VAR", "from-env");
    EXPECT_TRUE(GetIdeVariable("TAV_TEST_VAR", value, 119, empty));
    EXPECT_EQ(value, "from-env");
}

TEST_F(IdeEnvironment, ExpandReplacesEveryResolvedReference) {
    TStringList vars;
    vars.Add("ROOT=/r");
    vars.Add("LONGERNAME="); // empty: falls through to nothing, stays unresolved
    vars.Add("SHORT=s");
    vars.Add("SELF=$(SELF)x");
    vars.Add("OTHER=$(ROOT)");
    const struct {
        const char *Text;
        const char *Expected;
        std::vector<std::string> Log;
    } rows[] = {
        {"$(root)\\a;$(ROOT)\\b", "/r\\a;/r\\b", {"$(root)=/r"}},
        {"x$(ROOT", "x$(ROOT", {}},
        {"$()$(ROOT)", "$()/r", {"$(ROOT)=/r"}},
        {"$(SHORT)$(ROOT)", "s/r", {"$(SHORT)=s", "$(ROOT)=/r"}},
        {"$(SELF);$(SELF)", "$(SELF)x;$(SELF)x", {"$(SELF)=$(SELF)x"}},
        {"$(OTHER)", "$(ROOT)", {"$(OTHER)=$(ROOT)"}},
        {"$(NOPE);$(NOPE)", "$(NOPE);$(NOPE)", {"Not found: $(NOPE)", "Not found: $(NOPE)"}},
        {"$(a$(ROOT)", "$(a$(ROOT)", {"Not found: $(a$(ROOT)"}},
        {"plain", "plain", {}},
    };
    for (const auto &row : rows) {
        TStringList log;
        EXPECT_EQ(ExpandIdeVariables(row.Text, 119, vars, &log), row.Expected) << row.Text;
        EXPECT_EQ(Items(log), row.Log) << row.Text;
    }
}

TEST_F(IdeEnvironment, LibraryAndBrowsingPathsAreAppended) {
    SetRegistry(
        "[HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\9.0\\Library\\Win64]\n"
        "Search Path=$(BDSLIB)\\$(PLATFORM)\\release\nBrowsing Path=$(BDS)\\source\n"
        "[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\3.0\\Library]\nSearchPath=/d3\nSearch Path=wrong\n"
        "[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\4.0\\Library]\nSearchPath=wrong\nSearch Path=/d4\n"
        "[HKEY_CURRENT_USER\\Software\\Borland\\BDS\\3.0\\Library .NET]\nSearch Path=/net\n");
    EXPECT_EQ(AppendIdeLibraryPath("", 19), ";$(BDSLIB)\\$(PLATFORM)\\release");
    EXPECT_EQ(AppendIdeBrowsingPath(AppendIdeLibraryPath("a", 19), 19),
              "a;$(BDSLIB)\\$(PLATFORM)\\release;$(BDS)\\source");
    EXPECT_EQ(AppendIdeLibraryPath("a", 18), "a");
    EXPECT_EQ(AppendIdeLibraryPath("a", 3), "a;/d3");
    EXPECT_EQ(AppendIdeLibraryPath("a", 4), "a;/d4");
    EXPECT_EQ(AppendIdeLibraryPath("a", 10), "a;/net");
    EXPECT_EQ(AppendIdeLibraryPath("a", 9), "a");
    EXPECT_EQ(AppendIdeBrowsingPath("a", 3), "a");
    EXPECT_EQ(AppendIdeLibraryPath("a", 1), "a");
}

TEST_F(IdeEnvironment, AnEmptyFolderLeftByAnUnresolvedIdeMatchesNoPath) {
    TStringList folders;
    SplitCheckedList("$(BDS)<+>;sub<+>;/abs;$(BDS)", folders, true);
    ASSERT_EQ(folders.GetCount(), 4);
    ExpandFolderList(folders, 119, FNone, "/proj");
    EXPECT_EQ(Items(folders), (std::vector<std::string>{"/proj/sub", "/abs"}));
    EXPECT_EQ(folders.GetObject(0), SubfoldersMarkerObject());
    EXPECT_EQ(folders.GetObject(1), nullptr);
    for (const TStringItem &folder : folders)
        EXPECT_FALSE(IsInFolder("/home/user/unit.pas", folder.Text, folder.Object != nullptr, false))
            << folder.Text;
}

} // namespace
} // namespace tav

#include "project/ide_project_reader.h"

#include <gtest/gtest.h>

#include <chrono>

#include "project/project_test_support.h"

namespace tav {
namespace {

using testing::Items;
using testing::TTempFolder;

const std::string Fixtures = std::string(TAV_FIXTURES_DIR) + "/ideimport/";

std::vector<std::string> Marked(const TStringList &List) {
    std::vector<std::string> marked;
    for (const TStringItem &item : List)
        if (item.Object == DprojSwitchMark()) marked.push_back(item.Text);
    return marked;
}

// A project file of one default configuration and the groups given.
std::string ProjectText(const std::string &Groups, const std::string &Prolog = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + Prolog +
           "<Project>\n<PropertyGroup><Config>Debug</Config></PropertyGroup>\n" + Groups + "</Project>\n";
}

TEST(DprojPlatformName, ByTargetCode) {
    const struct {
        int Code;
        const char *Name;
    } rows[] = {
        {0, ""},
        {1, ""},
        {5, "Win32"},
        {13, "Win32"},
        {19, "Win64"},
        {20, "OSX32"},
        {27, "iOSDevice"},
        {57, "iOSDevice32"},
        {88, "OSX32"},
        {96, "Win32"},
        {98, "OSX32"},
        {107, "Win32"},
        {109, "OSX32"},
        {120, "iOSDevice64"},
        {121, "iOSSimulator"},
        {123, "Android64"},
        {124, "Linux64"},
        {125, "OSX32"},
        {127, "Win64"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(DprojPlatformName(row.Code), row.Name) << "code " << row.Code;
}

TEST(DelphiProjectReader, ReadsTheDefaultConfigurationMostSpecificGroupFirst) {
    TStringList switches(dupAccept, false);
    for (const char *item : {"R-", "O+", "HINTS ON", "A8"})
        switches.Add(item);
    TDelphiProjectReader reader(107); // Delphi 12 (Win32)
    reader.Switches = &switches;
    reader.LoadFromFile(Fixtures + "Proj.dproj");

    EXPECT_EQ(reader.Config, "Debug");
    EXPECT_EQ(reader.CfgNames, (std::vector<std::string>{"Cfg_1_Win32", "Cfg_1", "Base_Win32", "Base"}));
    EXPECT_EQ(reader.Defines, "DEBUG;X") << "the configuration's defines survive the plain base value";
    EXPECT_EQ(reader.SearchPath, "win32lib;lib");
    EXPECT_EQ(reader.Namespaces, "Winapi;System;Vcl");
    EXPECT_EQ(reader.UnitAliases, "WinTypes=Winapi.Windows");
    EXPECT_EQ(reader.DefaultNamespace, "Proj");
    // R: "1" of Cfg_1_Win32 beats "0" of Base_Win32 and Base; O: false of Cfg_1 replaces the incoming O+;
    // "HINTS ON" is no HINTS item, so HINTS- comes beside it.
    EXPECT_EQ(Items(switches),
              (std::vector<std::string>{"R+", "O-", "HINTS ON", "A8", "W+", "C+", "HINTS-"}));
    EXPECT_EQ(Marked(switches), (std::vector<std::string>{"R+", "O-", "W+", "C+", "HINTS-"}));
}

TEST(DelphiProjectReader, TheCallersConfigurationAndPlatformChooseTheGroups) {
    TStringList switches(dupIgnore, true);
    switches.Add("O-");
    switches.Add("R-");
    TDelphiProjectReader reader(119); // Win64: the fixture has no Win64 groups
    reader.Config = "Release";
    reader.Switches = &switches;
    reader.LoadFromFile(Fixtures + "Proj.dproj");
    EXPECT_EQ(reader.CfgNames, (std::vector<std::string>{"Cfg_2_Win64", "Cfg_2", "Base_Win64", "Base"}));
    EXPECT_EQ(reader.Defines, "RELEASE;X");
    EXPECT_EQ(reader.SearchPath, "lib");
    EXPECT_EQ(reader.Namespaces, "System;Vcl");
    EXPECT_EQ(Items(switches), (std::vector<std::string>{"C+", "HINTS-", "O+", "R-"}))
        << "a sorted list stays sorted";
}

TEST(DelphiProjectReader, ValueCombining) {
    const struct {
        const char *Cfg;  // DCC_Define of Cfg_1 (none when null)
        const char *Base; // DCC_Define of Base
        const char *Expected;
    } rows[] = {
        {"DEBUG;$(DCC_Define)", "X;$(DCC_Define)", "DEBUG;X"},
        {"DEBUG;$(DCC_Define)", "X", "DEBUG;X"},
        {"DEBUG", "X;$(DCC_Define)", "DEBUG"},
        {"$(DCC_Define)", "X", "X"},
        {"DEBUG;$(DCC_Define)", "", "DEBUG"},
        {nullptr, "X;Y", "X;Y"},
    };
    TTempFolder temp;
    for (const auto &row : rows) {
        const std::string cfg = row.Cfg ? std::string("<DCC_Define>") + row.Cfg + "</DCC_Define>" : "";
        const std::string file = temp.Write(
            "p.dproj",
            ProjectText("<PropertyGroup Condition=\"'$(Config)'=='Debug' or '$(Cfg_1)'!=''\">"
                        "<Cfg_1>true</Cfg_1><CfgParent>Base</CfgParent></PropertyGroup>\n"
                        "<PropertyGroup Condition=\"'$(Cfg_1)'!=''\">" +
                        cfg + "</PropertyGroup>\n<PropertyGroup Condition=\"'$(Base)'!=''\"><DCC_Define>" +
                        row.Base + "</DCC_Define></PropertyGroup>\n"));
        TDelphiProjectReader reader(107);
        reader.LoadFromFile(file);
        EXPECT_EQ(reader.Defines, row.Expected) << (row.Cfg ? row.Cfg : "-") << " + " << row.Base;
    }
}

TEST(DelphiProjectReader, OlderFileFormAndFilesWithoutConfiguration) {
    TTempFolder temp;
    TStringList switches;
    switches.Add("O+");
    {
        TDelphiProjectReader reader(13);
        reader.Switches = &switches;
        reader.LoadFromFile(temp.Write(
            "old.dproj",
            "<Project><PropertyGroup><Configuration Condition=\" '$(Configuration)' == '' \">Debug"
            "</Configuration></PropertyGroup>\n<PropertyGroup Condition=\" '$(Configuration)|"
            "$(Platform)' == 'Release|AnyCPU' \"><DCC_Define>RELEASE</DCC_Define></PropertyGroup>\n"
            "<PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' \">"
            "<DCC_Define>DEBUG;TRACE</DCC_Define><DCC_Optimize>False</DCC_Optimize></PropertyGroup>"
            "</Project>"));
        EXPECT_EQ(reader.Configuration, "Debug");
        EXPECT_EQ(reader.Defines, "DEBUG;TRACE");
        EXPECT_EQ(Items(switches), std::vector<std::string>{"O-"});
    }
    {
        TDelphiProjectReader reader(107);
        reader.Switches = &switches;
        reader.LoadFromFile(temp.Write("none.dproj",
                                       "<Project><PropertyGroup Condition=\"'$(Base)'!=''\">"
                                       "<DCC_Define>X</DCC_Define><DCC_Optimize>true</DCC_Optimize>"
                                       "</PropertyGroup></Project>"));
        EXPECT_EQ(reader.Config, "");
        EXPECT_EQ(reader.Defines, "");
        EXPECT_EQ(Items(switches), std::vector<std::string>{"O-"});
    }
}

TEST(DelphiProjectReader, GroupNamesMatchWithTheirClosingParenthesis) {
    TTempFolder temp;
    const std::string file = temp.Write(
        "p.dproj",
        ProjectText(
            "<PropertyGroup Condition=\"'$(Config)'=='Debug' or '$(Cfg_1)'!=''\"><Cfg_1>true</Cfg_1>"
            "<CfgParent>Base</CfgParent></PropertyGroup>\n"
            "<PropertyGroup Condition=\"'$(Cfg_1_Win32)'!=''\"><DCC_Define>PLATFORM</DCC_Define>"
            "<DCC_Hints>true</DCC_Hints></PropertyGroup>\n"
            "<PropertyGroup Condition=\"'$(Cfg_1)'!=''\"><DCC_Hints>false</DCC_Hints></PropertyGroup>\n"));
    TStringList switches;
    TDelphiProjectReader reader(107);
    reader.Switches = &switches;
    reader.LoadFromFile(file);
    EXPECT_EQ(reader.Defines, "PLATFORM");
    EXPECT_EQ(Items(switches), std::vector<std::string>{"HINTS+"});

    TStringList other;
    TDelphiProjectReader win64(119);
    win64.Switches = &other;
    win64.LoadFromFile(file);
    EXPECT_EQ(win64.Defines, "") << "the Cfg_1_Win32 group is not the Cfg_1 group";
    EXPECT_EQ(Items(other), std::vector<std::string>{"HINTS-"});
}

TEST(DelphiProjectReader, BrokenFilesRaiseClearErrors) {
    TTempFolder temp;
    const std::string whole = testing::ReadBytes(Fixtures + "Proj.dproj");
    const struct {
        const char *Name;
        std::string Content;
        const char *Says;
    } rows[] = {
        {"truncated.dproj", whole.substr(0, whole.size() / 2), "no well-formed XML"},
        {"empty.dproj", "", "no well-formed XML"},
        {"binary.dproj", std::string("\x00\xff\xfe\x01PK\x03\x04", 9), "no well-formed XML"},
        {"nested.dproj",
         ProjectText(
             "<PropertyGroup Condition=\"'$(Base)'!=''\"><DCC_Define>A<b/></DCC_Define></PropertyGroup>"),
         "holds elements where a text is expected"},
    };
    for (const auto &row : rows) {
        const std::string file = temp.Write(row.Name, row.Content);
        TDelphiProjectReader reader(107);
        try {
            reader.LoadFromFile(file);
            ADD_FAILURE() << row.Name << " was read";
        } catch (const EXmlReadError &e) {
            EXPECT_NE(e.Message().find(row.Says), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
        }
    }
    TDelphiProjectReader reader(107);
    EXPECT_THROW(reader.LoadFromFile(temp / "missing.dproj"), EFileError);
}

TEST(DelphiProjectReader, NeitherDtdNorEntitiesAreLoadedOrExpanded) {
    TTempFolder temp;
    const std::string secret = temp.Write("secret.txt", "TOPSECRET");
    const std::string dtd = temp.Write("evil.dtd", "<!ENTITY fromdtd \"FROMDTD\">\n"
                                                   "<!ENTITY filedtd SYSTEM \"file://" +
                                                       secret + "\">\n");
    const std::string value =
        "<PropertyGroup Condition=\"'$(Base)'!=''\"><DCC_Define>A&secret;B&inner;C&fromdtd;"
        "D&#69;&amp;</DCC_Define></PropertyGroup>\n";
    const std::string prologs[] = {
        "<!DOCTYPE Project [ <!ENTITY secret SYSTEM \"file://" + secret +
            "\"> <!ENTITY inner \"INNER\"> "
            "<!ENTITY fromdtd \"X\"> ]>\n",
        "<!DOCTYPE Project SYSTEM \"" + dtd + "\" [ <!ENTITY secret SYSTEM \"" + secret +
            "\"> <!ENTITY inner \"INNER\"> ]>\n",
        "<!DOCTYPE Project SYSTEM \"http://127.0.0.1:9/evil.dtd\" [ <!ENTITY secret SYSTEM "
        "\"http://127.0.0.1:9/secret\"> <!ENTITY inner \"INNER\"> <!ENTITY fromdtd \"X\"> ]>\n",
    };
    for (const std::string &prolog : prologs) {
        TDelphiProjectReader reader(107);
        reader.LoadFromFile(temp.Write("hostile.dproj", ProjectText(value, prolog)));
        EXPECT_EQ(reader.Defines, "ABCDE&") << prolog;
    }

    // Nested entities: neither a blow-up nor a hang.
    std::string laughs = "<!DOCTYPE Project [ <!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 10; ++i)
        laughs += " <!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&l" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    laughs += " ]>\n";
    const auto start = std::chrono::steady_clock::now();
    const std::string file = temp.Write(
        "laughs.dproj",
        ProjectText(
            "<PropertyGroup Condition=\"'$(Base)'!=''\"><DCC_Define>&l10;</DCC_Define></PropertyGroup>",
            laughs));
    TDelphiProjectReader reader(107);
    try {
        reader.LoadFromFile(file);
        EXPECT_EQ(reader.Defines, "");
    } catch (const EXmlReadError &) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(ReadDprojMainSource, ResolvesAgainstTheProjectFolder) {
    EXPECT_EQ(ReadDprojMainSource(Fixtures + "Proj.dproj"), Fixtures + "Proj.dpr");

    TTempFolder temp;
    const std::string folder = temp.Path().string();
    const struct {
        const char *Line;
        std::string Expected;
    } rows[] = {
        {"    <MainSource>Proj.dpr</MainSource>", folder + "/Proj.dpr"},
        {"<MainSource>sub\\Proj.dpr</MainSource>", folder + "/sub/Proj.dpr"},
        {"<MainSource>..\\src\\Proj.dpr</mainsource>", temp.Path().parent_path().string() + "/src/Proj.dpr"},
        {"<MainSource>/abs/P.dpr</MainSource>", "/abs/P.dpr"},
        {"<MainSource>C:\\P\\Proj.dpr</MainSource>", "C:\\P\\Proj.dpr"},
        {"<MainSource>R&amp;D.dpr</MainSource>", folder + "/R&D.dpr"},
        {"<mainsource>Proj.dpr</mainsource>", ""},
        {"<MainSource>Proj.dpr", ""},
        {"<MainSource></MainSource>", ""},
    };
    for (const auto &row : rows) {
        const std::string file =
            temp.Write("p.dproj", std::string("<Project>\r\n<PropertyGroup>\r\n") + row.Line +
                                      "\r\n</PropertyGroup>\r\n</Project>\r\n");
        EXPECT_EQ(ReadDprojMainSource(file), row.Expected) << row.Line;
    }
    EXPECT_THROW(ReadDprojMainSource(temp / "missing.dproj"), EFileError);
}

} // namespace
} // namespace tav

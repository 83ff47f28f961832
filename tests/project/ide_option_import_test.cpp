#include "project/ide_option_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "project/project_test_support.h"

namespace tav {
namespace {

using testing::Items;
using testing::TTempFolder;
using Texts = std::vector<std::string>;

const std::string Fixtures = std::string(TAV_FIXTURES_DIR) + "/ideimport/";

// Copies a fixture into the temporary folder under another name.
std::string CopyFixture(const TTempFolder &Temp, const std::string &Fixture, const std::string &Name) {
    return Temp.Write(Name, testing::ReadBytes(Fixtures + Fixture));
}

// One import: the configuration, the switch list and the results.
struct TImport {
    std::string Config;
    TStringList Switches{dupAccept, false};
    TImportedCompilerOptions Result;

    bool Run(const std::string &MainFile, int Code) {
        return ReadCompilerOptionsFile(MainFile, Code, Config, Switches, Result);
    }
};

TEST(CompilerOptionsFileExt, ByTargetCode) {
    const struct {
        int Code;
        const char *Ext;
    } rows[] = {{0, ""},          {1, ".opt"},    {2, ".dof"},     {7, ".dof"}, {8, ".bdsproj"},
                {12, ".bdsproj"}, {13, ".dproj"}, {127, ".dproj"}, {128, ""}};
    for (const auto &row : rows)
        EXPECT_EQ(CompilerOptionsFileExt(row.Code), row.Ext) << row.Code;
}

TEST(ReadCompilerOptionsFile, IniFormatsByRelease) {
    TTempFolder temp;
    CopyFixture(temp, "Proj.dof", "Proj.dof");
    CopyFixture(temp, "Proj.dof", "Proj.opt");
    const struct {
        int Code;
        Texts Switches;
        const char *UnitAliases;
    } rows[] = {
        {5, {"A8", "B-", "C+", "H+", "Z+", "HINTS+", "WARNINGS-"}, "WinTypes=Windows;WinProcs=Windows"},
        {1, {"A8", "B-", "Z+"}, ""}, // the first release knows neither C, H nor the hints and aliases
    };
    for (const auto &row : rows) {
        TImport import;
        import.Config = "Debug";
        ASSERT_TRUE(import.Run(temp / "Proj.dpr", row.Code)) << row.Code;
        EXPECT_EQ(Items(import.Switches), row.Switches) << row.Code;
        EXPECT_EQ(import.Result.Conditionals, "DEBUG;TRACE");
        EXPECT_EQ(import.Result.SearchPath, "..\\lib;$(DELPHI)\\Source");
        EXPECT_EQ(import.Result.UnitAliases, row.UnitAliases);
        EXPECT_EQ(import.Result.Namespaces, "");
        EXPECT_EQ(import.Config, "Debug");
    }
}

TEST(ReadCompilerOptionsFile, BdsprojLineByLine) {
    TTempFolder temp;
    CopyFixture(temp, "Proj.bdsproj", "Proj.bdsproj");
    TImport import;
    import.Switches.Add("X+");
    ASSERT_TRUE(import.Run(temp / "Proj.dpr", 9));
    // Z's text continues on the next line, so it is passed over.
    EXPECT_EQ(Items(import.Switches),
              (Texts{"X+", "A8", "B-", "O+", "R-", "V+", "Y-", "HINTS-", "WARNINGS+"}));
    EXPECT_EQ(import.Result.Conditionals, "DEBUG;TRACE");
    EXPECT_EQ(import.Result.SearchPath, "lib;..\\common");
    EXPECT_EQ(import.Result.UnitAliases, "WinTypes=Windows");
    EXPECT_EQ(import.Result.Namespaces, "Borland.Vcl");
    EXPECT_EQ(import.Result.DefaultNamespace, "");
}

TEST(ReadCompilerOptionsFile, BdsprojEntitiesStayText) {
    TTempFolder temp;
    const std::string secret = temp.Write("secret.txt", "TOPSECRET");
    temp.Write("Proj.bdsproj",
               "<?xml version=\"1.0\"?>\n<!DOCTYPE BorlandProject [ <!ENTITY e SYSTEM \"file://" + secret +
                   "\"> ]>\n<BorlandProject>\n"
                   "<Directories Name=\"Conditionals\">A&e;B</Directories>\n"
                   "</BorlandProject>\n");
    TImport import;
    ASSERT_TRUE(import.Run(temp / "Proj.dpr", 10));
    EXPECT_EQ(import.Result.Conditionals, "A&e;B");
}

TEST(ReadCompilerOptionsFile, DprojThroughTheProjectReader) {
    TTempFolder temp;
    CopyFixture(temp, "Proj.dproj", "Proj.dproj");
    TImport import;
    import.Switches.Add("O+");
    ASSERT_TRUE(import.Run(temp / "Proj.dpr", 107));
    EXPECT_EQ(import.Config, "Debug") << "the configuration used comes back";
    EXPECT_EQ(import.Result.Conditionals, "DEBUG;X");
    EXPECT_EQ(import.Result.SearchPath, "win32lib;lib");
    EXPECT_EQ(import.Result.UnitAliases, "WinTypes=Winapi.Windows");
    EXPECT_EQ(import.Result.Namespaces, "Winapi;System;Vcl");
    EXPECT_EQ(import.Result.DefaultNamespace, "Proj");
    EXPECT_EQ(Items(import.Switches), (Texts{"O-", "R+", "W+", "C+", "HINTS-"}));
}

TEST(ReadCompilerOptionsFile, FailuresGiveFalseAndNoResults) {
    TTempFolder temp;
    const std::string whole = testing::ReadBytes(Fixtures + "Proj.dproj");
    temp.Write("Broken.dproj", whole.substr(0, whole.size() - 40));
    temp.Write("Bad.dof", "\xEF\xBB\xBF[Compiler]\r\nA=\xFF\xFE\r\n");
    std::filesystem::create_directory(temp / "Dir.dof");
    const struct {
        const char *Main;
        int Code;
    } rows[] = {{"Missing.dpr", 5}, {"Missing.dpr", 107}, {"Broken.dpr", 107},
                {"Bad.dpr", 5},     {"Dir.dpr", 5},       {"Proj.dpr", 0}};
    for (const auto &row : rows) {
        TImport import;
        import.Config = "Debug";
        import.Switches.Add("C-");
        import.Result.Conditionals = "stale";
        EXPECT_FALSE(import.Run(temp / row.Main, row.Code)) << row.Main;
        EXPECT_EQ(import.Result.Conditionals, "") << row.Main;
        EXPECT_EQ(Items(import.Switches), Texts{"C-"}) << row.Main;
        EXPECT_EQ(import.Config, "Debug");
    }
}

TEST(ReadCompilerOptionsFile, FindsTheFileInAnotherLetterCase) {
    TTempFolder temp;
    CopyFixture(temp, "Proj.dof", "PROJ.DOF");
    TImport import;
    EXPECT_TRUE(import.Run(temp / "proj.dpr", 5));
    EXPECT_EQ(import.Result.Conditionals, "DEBUG;TRACE");
}

TEST(XmlFileSimpleReader, GetTagValue) {
    TTempFolder temp;
    const TXmlFileSimpleReader reader(temp.Write("t.xml", "<a>\n"                             // 0
                                                          "  <Item Name=\"A\">one</Item>\n"   // 1
                                                          "  <Item Name=\"B\"/>\n"            // 2
                                                          "  <Item Name=\"B\">two</Item>\n"   // 3
                                                          "  <Item Name=\"C\">\n"             // 4
                                                          "    three</Item>\n"                // 5
                                                          "  <Item Name=\"D\"></Item>\n"      // 6
                                                          "  <item Name=\"E\">lower</item>\n" // 7
                                                          "</a>\n"));
    const struct {
        const char *Tag;
        int From, To;
        const char *Expected;
    } rows[] = {
        {"Item Name=\"A\"", -1, -1, "one"}, {"Item Name=\"B\"", -1, -1, "two"},
        {"Item Name=\"B\"", 0, 2, "dflt"},  {"Item Name=\"C\"", -1, -1, "dflt"},
        {"Item Name=\"D\"", -1, -1, ""},    {"Item Name=\"E\"", -1, -1, "dflt"},
        {"Item Name=\"A\"", 2, -1, "dflt"}, {"Item Name=\"A\"", 1, 0, "dflt"},
        {"Item Name=\"A\"", 0, 99, "one"},  {"Item Name=\"A\"", 99, -1, "dflt"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(reader.GetTagValue(row.Tag, "dflt", row.From, row.To), row.Expected)
            << row.Tag << " " << row.From << ".." << row.To;
}

} // namespace
} // namespace tav

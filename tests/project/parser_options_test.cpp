#include "project/parser_options.h"

#include <gtest/gtest.h>

#include "foundation/platform_test_support.h"
#include "project/ini_file.h"
#include "project/project_test_support.h"

namespace tav {
namespace {

using testing::Items;

using testing::ReadBytes;
using testing::TTempFolder;
using testing::WriteBytes;

int IndexIn(const TStringList &List, const std::string &Text) {
    const std::vector<std::string> items = Items(List);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == Text) return static_cast<int>(i);
    return -1;
}

// Reads parser options from an ini text, after the defaults.
TParserOptions ReadFrom(const std::string &Text) {
    TTempFolder dir;
    const std::string file = dir / "p.twk";
    WriteBytes(file, Text);
    TExtendedIniFile ini(file);
    TParserOptions options;
    options.SetDefaults(true);
    options.Read(ini, true);
    return options;
}

TEST(ParserOptions, DefaultSwitchesAreSortedIgnoringCaseWithPunctuationBeforeLetters) {
    const TParserOptions options;
    ASSERT_EQ(options.Switches.GetCount(), 139);
    const std::vector<std::string> items = Items(options.Switches);
    EXPECT_EQ(items.front(), "A+");
    EXPECT_EQ(items[1], "ALLOWBIND ON");
    EXPECT_EQ(items.back(), "ZEROBASEDSTRINGS OFF");
    // The folding rule of the list: "_" and "-" sort before letters and digits (as with lower-case
    // folding, unlike upper-case folding, where "_" comes after "Z").
    EXPECT_LT(IndexIn(options.Switches, "WARN PACKAGE_NO_LINK ON"),
              IndexIn(options.Switches, "WARN PACKAGED_THREADVAR ON"));
    EXPECT_LT(IndexIn(options.Switches, "Y-"), IndexIn(options.Switches, "YD"));
    EXPECT_LT(IndexIn(options.Switches, "WARN FILE_OPEN ON"),
              IndexIn(options.Switches, "WARN FILE_OPEN_UNITSRC ON"));
    EXPECT_LT(IndexIn(options.Switches, "N+"), IndexIn(options.Switches, "NATIVE_CPP_INTERFACES OFF"));
    EXPECT_LT(IndexIn(options.Switches, "WARN DUPLICATE_CTOR_DTOR ON"),
              IndexIn(options.Switches, "WARN DUPLICATES_IGNORED ON"));
    // A blank sorts before every other character.
    EXPECT_EQ(IndexIn(options.Switches, "WARN ZERO_NIL_COMPAT ON") + 1,
              IndexIn(options.Switches, "WARNINGS ON"));
}

TEST(ParserOptions, CompilerValueIsValidatedAndWithdrawnTargetsAreReplaced) {
    const struct {
        const char *Stored;
        int Expected;
    } rows[] = {{"88", 95}, {"89", 90},   {"98", 105}, {"99", 100},  {"0", 0},     {"127", 127},
                {"95", 95}, {"128", 119}, {"-1", 119}, {"300", 119}, {"abc", 119}, {nullptr, 119}};
    for (const auto &row : rows) {
        const std::string text = row.Stored ? std::string("[Parser]\nCompiler=") + row.Stored + "\n" : "";
        EXPECT_EQ(ReadFrom(text).TargetCode, row.Expected) << (row.Stored ? row.Stored : "missing");
    }
}

TEST(ParserOptions, EmptyNamespacesOfModernTargetsGetTheDefaultScopes) {
    EXPECT_EQ(ReadFrom("[Parser]\nCompiler=119\n").Namespaces, DefaultNamespaces);
    EXPECT_EQ(ReadFrom("[General]\nNamespaces=\n[Parser]\nCompiler=19\n").Namespaces, DefaultNamespaces);
    EXPECT_EQ(ReadFrom("[Parser]\nCompiler=18\n").Namespaces, "");
    EXPECT_EQ(ReadFrom("[General]\nNamespaces=Vcl\n[Parser]\nCompiler=119\n").Namespaces, "Vcl");
}

TEST(ParserOptions, UnitAliasDefaultDependsOnDotNetTargets) {
    EXPECT_EQ(ReadFrom("[Parser]\nCompiler=10\n").UnitAliases, DefaultDotNetUnitAliases);
    EXPECT_EQ(ReadFrom("[Parser]\nCompiler=9\n").UnitAliases, DefaultUnitAliases);
    EXPECT_EQ(ReadFrom("[Parser]\nCompiler=10\nUnitAliases=A=B\n").UnitAliases, "A=B");
}

TEST(ParserOptions, StoredSwitchesReplaceTheirDefaults) {
    const TParserOptions options = ReadFrom("[Parser]\n"
                                            "Switches1=R+\n"
                                            "Switches2=ALLOWBIND OFF\n"
                                            "Switches3=WARN GARBAGE OFF\n"
                                            "Switches4=YD\n"
                                            "Switches5=CODEALIGN 16\n"
                                            "Switches7=H-\n");
    const TStringList &switches = options.Switches;
    EXPECT_EQ(switches.GetCount(), 139);
    for (const char *present : {"R+", "ALLOWBIND OFF", "WARN GARBAGE OFF", "YD", "CODEALIGN 16", "H+"})
        EXPECT_GE(IndexIn(switches, present), 0) << present;
    for (const char *absent : {"R-", "ALLOWBIND ON", "WARN GARBAGE ON", "CODEALIGN 0", "H-"})
        EXPECT_EQ(IndexIn(switches, absent), -1) << absent;
}

TEST(ParserOptions, ReadsEveryKeyAndOutOfRangeBytesTakeTheirDefaults) {
    const TParserOptions options =
        ReadFrom("[General]\nIdExcludeDirs=/x<+>\nProjSettingsMode=0\n"
                 "[Project]\nPath=/p/main.dpr\nSearchDirs=a;b\nExcludedSearchDirs=c\n"
                 "ExcludedFiles=\nAppendDelphiBrowsingPath=1\nAppendDelphiLibPath=7\n"
                 "[Parser]\nCompiler=5\nBuildConfig=Debug\nFilesParsedMode=1\n"
                 "Defines=A;B\nIFExpressions=X>1\nAllowMultiByte=1\n"
                 "BreakOnMissingInc=1\nDefaultNamespace=NS\nFilesParsed=300\n"
                 "CompleteParsing=1\n");
    EXPECT_EQ(options.IdExcludeDirs, "/x<+>");
    EXPECT_FALSE(options.ProjSettingsMode);
    EXPECT_EQ(options.Path, "/p/main.dpr");
    EXPECT_EQ(options.SearchDirs, "a;b");
    EXPECT_EQ(options.ExcludedSearchDirs, "c");
    EXPECT_EQ(options.ExcludedFiles, "");
    EXPECT_TRUE(options.AppendDelphiBrowsingPath);
    EXPECT_TRUE(options.AppendDelphiLibPath);
    EXPECT_EQ(options.TargetCode, 5);
    EXPECT_EQ(options.BuildConfig, "Debug");
    EXPECT_EQ(options.FilesParsedMode, 1);
    EXPECT_EQ(options.Defines, "A;B");
    EXPECT_EQ(options.IFExpressions, "X>1");
    EXPECT_TRUE(options.AllowMultiByte);
    EXPECT_TRUE(options.BreakOnMissingInc);
    EXPECT_EQ(options.DefaultNamespace, "NS");
    EXPECT_EQ(options.FilesParsed, 0);
    EXPECT_TRUE(options.CompleteParsing);
}

TEST(ParserOptions, WriteTrimsTheMarkedFieldsAndOmitsThePathWhenAsked) {
    TTempFolder dir;
    TParserOptions options;
    options.Path = " /p/main.dpr ";
    options.SearchDirs = "  a;b  ";
    options.Defines = " DEBUG ";
    options.DefaultNamespace = " NS ";
    options.Switches.Clear();
    TExtendedIniFile ini((dir / "w.ini"), TIniOpen::Empty);
    options.Write(ini, true);
    EXPECT_EQ(ini.ReadString("Project", "Path", ""), " /p/main.dpr ");
    EXPECT_EQ(ini.GetText().find("SearchDirs=a;b\r\n") != std::string::npos, true);
    EXPECT_EQ(ini.GetText().find("Defines=DEBUG\r\n") != std::string::npos, true);
    EXPECT_EQ(ini.GetText().find("DefaultNamespace= NS \r\n") != std::string::npos, true)
        << "written as it is (the file's own reading trims it)";
    EXPECT_EQ(ini.GetText().find("Switches"), std::string::npos);

    TExtendedIniFile templ((dir / "t.ini"), TIniOpen::Empty);
    options.Write(templ, false);
    EXPECT_FALSE(templ.ValueExists("Project", "Path"));
    EXPECT_TRUE(templ.ValueExists("Project", "SearchDirs"));
}

TEST(ParserOptions, WriteThenReadGivesEqualOptions) {
    TTempFolder dir;
    const std::string file = dir / "rt.twk";
    TParserOptions options;
    options.TargetCode = 105;
    options.BuildConfig = "Release";
    options.FilesParsedMode = 1;
    options.Path = "/p/main.dpr";
    options.ProjSettingsMode = false;
    options.SearchDirs = "src;lib<+>";
    options.ExcludedSearchDirs = "old";
    options.ExcludedFiles = "System.pas;SysUtils.pas";
    options.AppendDelphiBrowsingPath = true;
    options.AppendDelphiLibPath = true;
    options.UnitAliases = "A=B";
    options.Defines = "DEBUG;TRACE";
    options.IdExcludeDirs = "";
    options.IFExpressions = "X>1";
    options.Namespaces = "Vcl;System";
    options.AllowMultiByte = true;
    options.BreakOnMissingInc = true;
    options.DefaultNamespace = "My.NS";
    options.FilesParsed = 2;
    options.CompleteParsing = true;
    options.Switches.Delete(options.Switches.IndexOf("R-"));
    options.Switches.Add("R+");
    {
        TExtendedIniFile ini(file, TIniOpen::Empty);
        options.Write(ini, true);
    }
    TExtendedIniFile ini(file);
    TParserOptions back;
    back.SetDefaults(true);
    back.Read(ini, true);
    EXPECT_TRUE(back == options);
    back.Defines = "X";
    EXPECT_FALSE(back == options);
}

TEST(ParserOptions, SetDefaultsKeepsThePathUnlessAsked) {
    TParserOptions options;
    options.Path = "/p/main.dpr";
    options.TargetCode = 3;
    options.Switches.Clear();
    options.SetDefaults(false);
    EXPECT_EQ(options.Path, "/p/main.dpr");
    EXPECT_EQ(options.TargetCode, DefaultTargetCode);
    EXPECT_EQ(options.Switches.GetCount(), 139);
    options.SetDefaults(true);
    EXPECT_EQ(options.Path, "");
    EXPECT_TRUE(options == TParserOptions());
}

} // namespace
} // namespace tav

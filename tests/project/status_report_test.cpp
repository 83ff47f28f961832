// The status report "_Status.txt": its line forms, the wrapped error text, and whole reports of a
// prepared build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/string_list.h"
#include "foundation/text.h"
#include "project/build_test_support.h"
#include "project/code_handler.h"
#include "project/project_handler.h"
#include "project/project_test_support.h"
#include "project/status_report.h"
#include "site/module_queries.h"

namespace tav {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Items;
using ::testing::Not;
using testing::ReadBytes;
using testing::TSmallProject;

const std::string Indent(26, ' ');

TEST(StatusReportLines, SortedFieldListsIgnoreCaseAndAnEmptyOneIsNone) {
    TStringList lines;
    WriteSortedFieldList(lines, "Searched folders:", "C:\\B;c:\\a;D:\\x");
    WriteSortedFieldList(lines, "Conditional defines:", "");
    WriteSortedFieldList(lines, "Excluded for reporting:", "a;A;b");
    EXPECT_THAT(Items(lines), ElementsAre("Searched folders:         c:\\a", Indent + "C:\\B",
                                          Indent + "D:\\x", "", "Conditional defines:      (none)",
                                          "Excluded for reporting:   a", Indent + "A", Indent + "b", ""));
}

TEST(StatusReportLines, WrappedListsStayBelow77AndNoLineEndsWithASemicolon) {
    TStringList symbols;
    for (const char *symbol :
         {"_VELKORA_", "VER370", "MSWINDOWS", "WIN64", "CPUX64", "CPU64BITS", "ASSEMBLER", "UNICODE",
          "CONDITIONALEXPRESSIONS", "NATIVECODE", "ALIGN_STACK", "MSDOS"})
        symbols.Add(symbol);
    TStringList lines;
    WriteWrappedList(lines, "Predefined:", symbols);
    ASSERT_GE(lines.GetCount(), 3);
    EXPECT_THAT(lines[0], ::testing::StartsWith("Predefined:               _VELKORA_;VER370;"));
    std::string joined;
    for (int i = 0; i + 1 < lines.GetCount(); ++i) {
        EXPECT_LT(lines[i].size(), 77u) << lines[i];
        EXPECT_NE(lines[i].back(), ';') << lines[i];
        if (i > 0) {
            EXPECT_THAT(lines[i], ::testing::StartsWith(Indent));
        }
        joined += (i > 0 ? ";" : "") + lines[i].substr(26);
    }
    EXPECT_EQ(joined, "_VELKORA_;VER370;MSWINDOWS;WIN64;CPUX64;CPU64BITS;ASSEMBLER;UNICODE;"
                      "CONDITIONALEXPRESSIONS;NATIVECODE;ALIGN_STACK;MSDOS");
    EXPECT_EQ(lines[lines.GetCount() - 1], "");

    TStringList none;
    WriteWrappedList(none, "Predefined:", TStringList());
    EXPECT_THAT(Items(none), ElementsAre("Predefined:               (none)", ""));
}

TEST(StatusReportLines, ErrorTextsWrapAtBlanksAndHyphensOutsideQuotes) {
    const std::string words130 =
        "Cannot find the unit that the main program names in its uses clause, although "
        "every search folder of the project was searched well";
    ASSERT_EQ(words130.size(), 130u);
    const std::string longWord(70, 'x');
    struct Case {
        std::string Text;
        std::vector<std::string> Lines;
    } cases[] = {
        {words130,
         {"Cannot find the unit that the main program names in its uses",
          "clause, although every search folder of the project was", "searched well"}},
        {"short", {"short"}},
        {"first line\r\nsecond\nthird", {"first line", "second", "third"}},
        {"a well-known compile-time constant expression was expected but not-found-here",
         {"a well-known compile-time constant expression was expected", "but not-found-here"}},
        {"Syntax error in 'a quoted text that must not be broken anywhere' at row 12",
         {"Syntax error in", "'a quoted text that must not be broken anywhere' at row 12"}},
        {"see " + longWord + " here", {"see", longWord, "here"}},
        {"", {""}},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> lines = WrapText(c.Text, 60);
        EXPECT_EQ(lines, c.Lines) << c.Text;
    }
}

TEST(StatusReportLines, FolderListsNameTheirSubfolders) {
    EXPECT_EQ(DescribeFolderList(""), "");
    EXPECT_EQ(DescribeFolderList("/a<+>;/b"), "/a (and subfolders);/b;");
    EXPECT_EQ(DescribeFolderList("/a<+>dropped"), "/a (and subfolders);");
    EXPECT_EQ(DescribeFolderList("/only;"), "/only;");
}

// Whole reports of a prepared (not parsed) build of the small project.
class StatusReportTest : public ::testing::Test {
protected:
    // The report's lines after preparing a build with the options changed by `change`.
    std::vector<std::string> Report(const std::string &errorText,
                                    const std::function<void(TDsProjectOptionsHandler &)> &change = nullptr,
                                    const std::function<void(TDsProjectHandler &)> &before = nullptr) {
        const std::string projectFile = Small.WriteProject("Proj.twk", change);
        TDsProjectHandler project(projectFile, TDsProjectOptionsHandler("", true), "");
        project.CreateCodeHandler();
        std::string config;
        project.CodeHandler->Prepare(projectFile, config, project.OptionsHandler.ParserOptions,
                                     project.GetOutputFolder());
        if (before) before(project);
        project.WriteStatusReport(errorText);
        Bytes = ReadBytes(project.GetStatusFilePath());
        TStringList lines;
        lines.SetText(Cp1252ToUtf8(Bytes));
        return Items(lines);
    }
    static std::string Line(const std::vector<std::string> &lines, const std::string &label) {
        for (const std::string &line : lines)
            if (line.starts_with(label)) return line;
        return "<missing " + label + ">";
    }

    testing::TCodeParserInUse ParserInUse;
    TSmallProject Small;
    std::string Bytes;
};

TEST_F(StatusReportTest, ASuccessOpensWithTheTitleAndBothSpeedLines) {
    const std::vector<std::string> lines = Report("", nullptr, [](TDsProjectHandler &p) {
        p.DocumentCount = 12;
        p.BuildMilliseconds = 2500;
        p.LinesParsed = 999;
        p.CodeHandler->ParseSeconds = "2.00";
        p.CodeHandler->ParseRate = "500";
    });
    ASSERT_GE(lines.size(), 8u);
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 8),
                ElementsAre("", "Status Report", std::string(46, '-'), "",
                            "Processed by:             tav version " + GetAppVersionText(),
                            "Parse speed:              999 lines in 2.00 seconds  (500 lines/sec)",
                            "Build speed:              12 documents in 2 seconds (0.167 secs/document)", ""));
    EXPECT_THAT(lines, Not(::testing::Contains("Error:")));
    // Every line ends with CR LF, the last one too.
    EXPECT_EQ(Bytes.substr(0, 4), "\r\nSt");
    EXPECT_EQ(Bytes.substr(Bytes.size() - 2), "\r\n");
    EXPECT_EQ(Bytes.find("\n\n"), std::string::npos);
}

TEST_F(StatusReportTest, NoDocumentsReadsZeroSecondsAndAFullStop) {
    const std::vector<std::string> lines = Report("");
    EXPECT_EQ(Line(lines, "Build speed:"), "Build speed:              0 documents in 0 seconds.");
}

TEST_F(StatusReportTest, AFailureHasNoSpeedLinesAndEndsWithTheErrorBlock) {
    const std::vector<std::string> lines = Report("Cannot find /x/Main.dpr");
    EXPECT_EQ(Line(lines, "Parse speed:"), "<missing Parse speed:>");
    EXPECT_EQ(Line(lines, "Build speed:"), "<missing Build speed:>");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_THAT(
        std::vector<std::string>(lines.end() - 5, lines.end()),
        ElementsAre(std::string(60, '='), "Error:", "Cannot find /x/Main.dpr", std::string(60, '='), ""));
    EXPECT_EQ(lines[lines.size() - 6], "");
}

TEST_F(StatusReportTest, TheProjectsSettingsAreListed) {
    const std::vector<std::string> lines = Report("", [&](TDsProjectOptionsHandler &o) {
        o.Options.Description = "A small one";
        o.ParserOptions.Defines = "";
        o.ParserOptions.SearchDirs = "Zeta;alpha";
        o.ParserOptions.IdExcludeDirs = "/opt/lib<+>";
    });
    EXPECT_EQ(Line(lines, "Project:"), "Project:                  " + (Small.Folder / "Proj.twk"));
    EXPECT_EQ(Line(lines, "Description:"), "Description:              A small one");
    EXPECT_EQ(Line(lines, "Main source file:"), "Main source file:         Main.dpr");
    EXPECT_EQ(Line(lines, "Output folder:"), "Output folder:            " + (Small.Folder / "Out/Proj"));
    EXPECT_EQ(Line(lines, "Compiler:"), "Compiler:                 Delphi 13 (Win64)");
    EXPECT_EQ(Line(lines, "Files parsed:"), "Files parsed:             All files");
    // Empty defines: "(none)" and the next list at once.
    const auto defines = std::find(lines.begin(), lines.end(), "Conditional defines:      (none)");
    ASSERT_NE(defines, lines.end());
    EXPECT_EQ(*(defines + 1), "Excluded for reporting:   /opt/lib (and subfolders)");
    // The search folders sorted without regard to case, the main file's folder first among equals.
    const auto searched = std::find_if(
        lines.begin(), lines.end(), [](const std::string &l) { return l.starts_with("Searched folders:"); });
    ASSERT_NE(searched, lines.end());
    EXPECT_EQ(*(searched + 1), Indent + Small.Folder / "alpha");
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("Unit scopes:")));
    EXPECT_THAT(lines, ::testing::Contains(std::string("Default namespace:") + std::string(8, ' ')));
}

TEST_F(StatusReportTest, TheOldestTargetHasNoAliasesNorNamespacesAndGetsMsdos) {
    const std::vector<std::string> lines = Report("", [](TDsProjectOptionsHandler &o) {
        o.ParserOptions.TargetCode = 0;
        o.ParserOptions.Defines = "DEBUG";
    });
    EXPECT_EQ(Line(lines, "Compiler:"), "Compiler:                 Borland Pascal 7 and earlier");
    EXPECT_EQ(Line(lines, "Unit aliases:"), "<missing Unit aliases:>");
    EXPECT_EQ(Line(lines, "Unit scopes:"), "<missing Unit scopes:>");
    EXPECT_EQ(Line(lines, "Default namespace:"), "<missing Default namespace:>");
    EXPECT_THAT(Line(lines, "Predefined:"), ::testing::EndsWith(";MSDOS"));

    // A define naming a platform symbol keeps MSDOS out.
    const std::vector<std::string> windows = Report("", [](TDsProjectOptionsHandler &o) {
        o.ParserOptions.TargetCode = 0;
        o.ParserOptions.Defines = "WINDOWS";
    });
    EXPECT_THAT(Line(windows, "Predefined:"), Not(HasSubstr("MSDOS")));
}

// Windows-1252 while every character has a form there; UTF-8 with a byte-order mark otherwise.
TEST_F(StatusReportTest, TheEncodingLosesNoCharacter) {
    Report("", [](TDsProjectOptionsHandler &o) { o.Options.Description = "caf\xC3\xA9"; });
    EXPECT_THAT(Bytes, HasSubstr("caf\xE9\r\n"));
    EXPECT_NE(Bytes.substr(0, 3), "\xEF\xBB\xBF");

    Report("", [](TDsProjectOptionsHandler &o) { o.Options.Description = "\xE4\xB8\xAD caf\xC3\xA9"; });
    EXPECT_EQ(Bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_THAT(Bytes, HasSubstr("\xE4\xB8\xAD caf\xC3\xA9\r\n"));
}

} // namespace
} // namespace tav

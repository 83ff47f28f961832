// The help project: its entries, the three project files byte for byte, the file list, and the
// compiler's run with stand-in compilers (small scripts) for each way a compile ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "foundation/raised_text.h"
#include "foundation/string_list.h"
#include "project/progress.h"
#include "project/project_options.h"
#include "site/chm_producer.h"
#include "site/project_xml.h"
#include "site/site_test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TTempFolder;

std::vector<std::string> Lines(const TStringList &list) {
    std::vector<std::string> lines;
    for (const TStringItem &item : list)
        lines.push_back(item.Text);
    return lines;
}

std::string CrLf(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\r\n";
    return text;
}

const std::vector<std::string> SitemapHead = {
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">",
    "<html>",
    "<head>",
    "<meta name=\"GENERATOR\" content=\"Microsoft&reg; HTML Help Workshop 4.1\">",
    "<!-- Sitemap 1.0 -->",
    "</head>",
    "<body>",
};

TEST(ChmProducer, EntriesFoldersAndLevels) {
    TChmProducer producer("P", "/x");
    EXPECT_EQ(producer.HelpFolder, "/x/");
    producer.AddIndexEntry("Foo", "");
    producer.AddIndexEntry("Bar", "1A.htm");
    EXPECT_THAT(Lines(producer.IndexLines),
                ::testing::ElementsAre("<li> <object type=\"text/sitemap\">", "<param name=\"Name\" value=\"Foo\">",
                                       "</object>", "<li> <object type=\"text/sitemap\">",
                                       "<param name=\"Name\" value=\"Bar\">", "<param name=\"Local\" value=\"1A.htm\">",
                                       "</object>"));
    producer.AddContentsFolder("General");
    producer.BeginContentsLevel();
    producer.AddContentsEntry("Start Page", "Home.htm");
    producer.EndContentsLevel();
    EXPECT_THAT(Lines(producer.ContentsLines),
                ::testing::ElementsAre("<li> <object type=\"text/sitemap\">", "<param name=\"Name\" value=\"General\">",
                                       "</object>", "<ul>", "<li> <object type=\"text/sitemap\">",
                                       "<param name=\"Name\" value=\"Start Page\">",
                                       "<param name=\"Local\" value=\"Home.htm\">", "</object>", "</ul>"));
}

// The project file's lines in their order; the optional lines only when asked for.
TEST(ChmProducer, TheProjectFileHoldsItsLinesInOrder) {
    TTempFolder folder;
    const struct {
        bool BinaryToc;
        std::string ErrorLog;
        std::vector<std::string> Options;
    } cases[] = {
        {true, "P.log",
         {"[OPTIONS]", "Binary TOC=Yes", "Compatibility=1.1 or later", "Compiled file=P.chm", "Contents file=P.hhc",
          "Default topic=Home.htm", "Display compile progress=Yes", "Full-text search=Yes", "Index file=P.hhk",
          "Error log file=P.log", "Language=0x409 English (United States)", "Title=P"}},
        {false, "",
         {"[OPTIONS]", "Compatibility=1.1 or later", "Compiled file=P.chm", "Contents file=P.hhc",
          "Default topic=Home.htm", "Display compile progress=Yes", "Full-text search=Yes", "Index file=P.hhk",
          "Language=0x409 English (United States)", "Title=P"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.BinaryToc);
        TChmProducer producer("P", folder.Path().string());
        producer.AddFile("Home.htm");
        producer.AddFile("1A.htm");
        producer.WriteProjectFiles("Home.htm", c.BinaryToc, c.ErrorLog);
        std::vector<std::string> expected = c.Options;
        expected.insert(expected.end(), {"", "[FILES]", "Home.htm", "1A.htm"});
        EXPECT_EQ(ReadFile(folder / "P.hhp"), CrLf(expected));
    }
}

// Contents and index in their frames, in Windows-1252: a character it lacks becomes "?"; names are
// written as given.
TEST(ChmProducer, ContentsAndIndexFilesAreSitemapsInAnsi) {
    TTempFolder folder;
    TChmProducer producer("P", folder.Path().string());
    producer.AddContentsEntry("Caf\xC3\xA9 \xE2\x86\x92 <x>", "1.htm");
    producer.AddIndexEntry("\xCE\xA9", "2.htm");
    producer.WriteProjectFiles("Home.htm", true, "P.log");

    std::vector<std::string> contents = SitemapHead;
    contents.insert(contents.end(),
                    {"<object type=\"text/site properties\">", "<param name=\"ImageType\" value=\"Folder\">",
                     "</object>", "<ul>", "<li> <object type=\"text/sitemap\">",
                     "<param name=\"Name\" value=\"Caf\xE9 ? <x>\">", "<param name=\"Local\" value=\"1.htm\">",
                     "</object>", "</ul>", "</body>", "</html>"});
    EXPECT_EQ(ReadFile(folder / "P.hhc"), CrLf(contents));

    std::vector<std::string> index = SitemapHead;
    index.insert(index.end(), {"<ul>", "<li> <object type=\"text/sitemap\">", "<param name=\"Name\" value=\"?\">",
                               "<param name=\"Local\" value=\"2.htm\">", "</object>", "</ul>", "</body>", "</html>"});
    EXPECT_EQ(ReadFile(folder / "P.hhk"), CrLf(index));
}

TEST(ChmProducer, AddFilesTakesOrdinaryFilesOfTheExtensionSortedByName) {
    TTempFolder folder;
    for (const char *name : {"b.htm", "A.HTM", "c.html", "d.css", "e.htm.bak", "_Status.txt"})
        folder.Write(name);
    fs::create_directories(folder / "sub.htm");
    fs::create_symlink(folder / "missing", folder / "dangling.htm");
    TChmProducer producer("P", folder.Path().string());
    producer.AddFiles("htm");
    EXPECT_THAT(Lines(producer.FileList), ::testing::ElementsAre("A.HTM", "b.htm"));
}

class ChmCompileTest : public ::testing::Test {
protected:
    ~ChmCompileTest() override { CancelRequested = false; }

    // A stand-in compiler: a shell script that runs `body`.
    std::string StandIn(const std::string &body) const {
        const std::string script = Bin.Write("compiler", "#!/bin/sh\n" + body + "\n");
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    TTempFolder Bin;
    TTempFolder Out;
};

// Each way a compile can end: the result, what the log holds and whether a help file stays.
TEST_F(ChmCompileTest, TheCompileFailsOnExitStatusErrorLinesOrAMissingHelpFile) {
    const struct {
        std::string Name, Body, Error;
        bool ChmStays;
    } cases[] = {
        {"success", "echo 'Writing CHM P.chm'; echo banner >&2; printf x > P.chm", "", true},
        {"exit 1", "printf x > P.chm; exit 1", "The help compiler ended with exit status 1", true},
        {"no help file", "echo 'Note: nothing'", "The help compiler wrote no " + Out / "P.chm", false},
        {"empty help file", ": > P.chm", "The help compiler wrote no " + Out / "P.chm", false},
        {"empty help file, exit 217", ": > P.chm; exit 217", "The help compiler ended with exit status 217", false},
        {"error line", "echo \"Error: Can't find TOC file P.hhc\"; printf x > P.chm",
         "The help compiler reported \"Error: Can't find TOC file P.hhc\"", true},
        {"killed", "printf x > P.chm; kill -9 $$", "The help compiler ended with exit status 137", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // An old help file does not pass for the new one.
        Out.Write("P.chm", "old");
        const TChmProducer producer("P", Out.Path().string());
        const std::string compiler = StandIn(c.Body);
        if (c.Error.empty()) {
            EXPECT_NO_THROW(producer.Compile(compiler, Out.Path().string()));
            EXPECT_EQ(ReadFile(Out / "P.log"), "Writing CHM P.chm\nbanner\n");
        } else {
            EXPECT_EQ(RaisedText<Exception>([&] { producer.Compile(compiler, Out.Path().string()); }),
                      c.Error + "; see " + Out / "P.log");
        }
        EXPECT_EQ(fs::exists(Out / "P.chm"), c.ChmStays);
        if (c.ChmStays) {
            EXPECT_EQ(ReadFile(Out / "P.chm"), "x");
        }
    }
}

TEST_F(ChmCompileTest, TheCompilerGetsTheProjectFileAsOneArgumentInTheOutputFolder) {
    const std::string name = "My Help; $(touch gotcha) `id` 'q' \"dq\" *";
    StandIn("printf '%s|' \"$@\" > args.txt; pwd -P > pwd.txt; printf x > \"${1%.hhp}.chm\"");
    // A relative compiler path is the caller's, not the output folder's.
    const fs::path previous = fs::current_path();
    fs::current_path(Bin.Path());
    const TChmProducer producer(name, Out.Path().string());
    EXPECT_NO_THROW(producer.Compile("./compiler", Out.Path().string()));
    fs::current_path(previous);
    EXPECT_EQ(ReadFile(Out / "args.txt"), name + ".hhp|");
    EXPECT_EQ(ReadFile(Out / "pwd.txt"), fs::canonical(Out.Path()).string() + "\n");
    EXPECT_FALSE(fs::exists(Out / "gotcha"));
    EXPECT_TRUE(fs::exists(Out / (name + ".chm")));
}

TEST_F(ChmCompileTest, ACompilerThatCannotBeFoundOrStartedStartsNothing) {
    test_support::TEnvGuard env;
    env.Set("PATH", Bin.Path().string());
    const std::string marker = Out / "started";
    const std::string notExecutable = Bin.Write("plain", "#!/bin/sh\ntouch '" + marker + "'\n");
    const struct {
        std::string Compiler, Error;
    } cases[] = {
        {Bin / "missing/chmcmd", "Cannot find " + Bin / "missing/chmcmd"},
        {"chmcmd", "Cannot find chmcmd"},
        {Bin.Path().string(), "Cannot find " + Bin.Path().string()},
        {notExecutable, "Error executing \"" + notExecutable + " P.hhp\""},
    };
    for (const auto &c : cases) {
        const TChmProducer producer("P", Out.Path().string());
        EXPECT_EQ(RaisedText<Exception>([&] { producer.Compile(c.Compiler, Out.Path().string()); }), c.Error);
    }
    EXPECT_FALSE(fs::exists(marker));
}

// Stop while the compiler runs ends it at once and the compile raises the stop; the wait does not
// depend on the compiler ending by itself.
TEST_F(ChmCompileTest, AStopEndsTheCompiler) {
    const std::string compiler = StandIn("printf x > P.chm; touch started; exec sleep 60");
    std::thread stopper([&] {
        for (int i = 0; i < 1000 && !fs::exists(Out / "started"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        RequestCancel();
    });
    const TChmProducer producer("P", Out.Path().string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RaisedText<ECancelled>([&] { producer.Compile(compiler, Out.Path().string()); }), "Cancelled by user");
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(CancelRequested);
    EXPECT_FALSE(fs::exists(Out / "P.chm"));
}

// A Stop that was dealt with before the compile does not end it.
TEST_F(ChmCompileTest, AnOldWakeUpWithoutAStopDoesNotEndTheCompiler) {
    RequestCancel();
    CancelRequested = false;
    const TChmProducer producer("P", Out.Path().string());
    EXPECT_NO_THROW(producer.Compile(StandIn("sleep 0.2; printf x > P.chm"), Out.Path().string()));
    EXPECT_TRUE(fs::exists(Out / "P.chm"));
}

// The contents and index of a build, from the data file's lists.
class BuildContentsTest : public ::testing::Test {
protected:
    BuildContentsTest()
        : Project({{"Main.dpr", "program Main;\nuses U;\nbegin\nend.\n"},
                   {"U.pas", "unit U;\ninterface\ntype\n  TA = class end;\nprocedure P;\nimplementation\n"
                             "procedure P;\nbegin\nend;\nend.\n"}}) {
        Data.MainModuleEntry = "Main;1";
        Data.ChmModules.Add("Main;1");
        Data.ChmModules.Add("U;2");
        Options.FileExtension = "html";
    }

    std::vector<std::string> Contents() {
        TChmProducer producer("P", "/x");
        AddBuildContents(producer, Data, Options);
        Index = Lines(producer.IndexLines);
        return Lines(producer.ContentsLines);
    }

    // The entries of sitemap lines as "Name>Local" ("Name" for a heading, "[" and "]" for levels).
    static std::vector<std::string> Entries(const std::vector<std::string> &lines) {
        std::vector<std::string> entries;
        for (const std::string &line : lines) {
            const std::string name = "<param name=\"Name\" value=\"", local = "<param name=\"Local\" value=\"";
            if (line == "<ul>") entries.push_back("[");
            if (line == "</ul>") entries.push_back("]");
            if (line.starts_with(name)) entries.push_back(line.substr(name.size(), line.size() - name.size() - 2));
            if (line.starts_with(local))
                entries.back() += ">" + line.substr(local.size(), line.size() - local.size() - 2);
        }
        return entries;
    }

    testing::TAnalysedProject Project;
    TXmlDataFile Data;
    TDsProjectOptions Options;
    std::vector<std::string> Index;
};

TEST_F(BuildContentsTest, DefaultTemplatesGiveTheFixedPagesAndTypesTheirHeading) {
    Options.UseDefaultTemplates = true;
    Data.ChmTypes.Add("TA;3");
    EXPECT_THAT(Entries(Contents()),
                ::testing::ElementsAre("General", "[", "Start Page>Home.html", "Overview>Overview.html",
                                       "Settings>Settings.html", "Module Index>ModuleIndex.html",
                                       "Class Index>ClassIndex.html", "Subprogram Index>SubprogIndex.html",
                                       "Identifier Index>IdentifierIndex.html", "]", "Main Module: Main>1.html",
                                       "All Modules", "[", "Main>1.html", "U>2.html", "]", "All Classes", "[",
                                       "TA>3.html", "]"));
}

TEST_F(BuildContentsTest, PrimaryTemplatesNameTheGeneralPagesAndNoTypeMeansNoClassHeading) {
    Options.UseDefaultTemplates = false;
    Options.PrimaryTemplates = {"Main.xsl", "Units.xsl"};
    Data.MainModuleEntry.clear();
    Data.ChmModules.Add("NoId");
    EXPECT_THAT(Entries(Contents()), ::testing::ElementsAre("General", "[", "Main>Main.html", "Units>Units.html", "]",
                                                            "All Modules", "[", "Main>1.html", "U>2.html", "NoId",
                                                            "]"));
}

// The index follows the page list, repeats included; an element without a name has no entry.
TEST_F(BuildContentsTest, TheIndexFollowsThePageList) {
    TAbsElement *main = Project.Find(ilModules, "Main");
    TAbsElement *p = Project.Find(ilProcedures, "P");
    TAbsElement *type = Project.Find(ilTypes, "TA");
    TAbsElement *mainBlock = Project.Find(ilModuleBlocks, "");
    ASSERT_NE(mainBlock, nullptr);
    Data.Pages = {type, main, mainBlock, p, type};
    Contents();
    std::vector<std::string> expected;
    for (const TAbsElement *e : {type, main, p, type})
        expected.push_back(e->GetName() + ">" + ElementIdText(e) + ".html");
    EXPECT_EQ(Entries(Index), expected);
}

} // namespace
} // namespace tav

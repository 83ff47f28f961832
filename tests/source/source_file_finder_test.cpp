#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/string_helpers.h"
#include "source/file_finder.h"
#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;

class SourceFileFinderTest : public ModuleTestBase {
protected:
    void SetUp() override {
        ModuleTestBase::SetUp();
        ClearSourceFileCache();
        Base = ProjectDir();
        Folders.Add(Base);
    }
    // The found path relative to the temporary folder, "" when not found.
    std::string Find(const std::string &name, bool isPath = false, bool addPasExt = true) {
        std::string path;
        Excluded = false;
        if (!FindSourceFile(name, Base, Folders, ExcludedFiles, path, isPath, addPasExt, Excluded)) return {};
        return std::filesystem::relative(path, Folder.Path()).string();
    }

    std::string Base;
    TStringList Folders;
    TStringList ExcludedFiles;
    bool Excluded = false;
};

TEST_F(SourceFileFinderTest, ProjectFolderFirstThenSearchFoldersInOrder) {
    Folder.Write("lib1/A.pas");
    Folder.Write("lib2/A.pas");
    Folder.Write("lib2/B.pas");
    Folder.Write("C.pas");
    Folder.Write("lib1/C.pas");
    Folders.Add("");
    Folders.Add(Folder / "lib1");
    Folders.Add(Folder / "lib2");
    EXPECT_EQ(Find("A"), "lib1/A.pas");
    EXPECT_EQ(Find("B"), "lib2/B.pas");
    EXPECT_EQ(Find("C"), "C.pas");
    EXPECT_EQ(Find("D"), "");
}

TEST_F(SourceFileFinderTest, NamesMatchWithoutRegardToCaseAndBackslashes) {
    Folder.Write("sub/dir/sysutils.pas");
    Folder.Write("Inc/Defs.INC");
    Folders.Add(Folder / "sub/dir");
    EXPECT_EQ(Find("SysUtils"), "sub/dir/sysutils.pas");
    EXPECT_EQ(Find("inc\\defs.inc", false, false), "Inc/Defs.INC");
    EXPECT_EQ(Find("SUB\\DIR\\SYSUTILS.PAS", false, false), "sub/dir/sysutils.pas");
}

TEST_F(SourceFileFinderTest, OnlyRegularFilesCount) {
    std::filesystem::create_directories(Folder / "Folder.pas");
    EXPECT_EQ(Find("Folder"), "");
    if (std::filesystem::exists("/dev/null")) {
        EXPECT_EQ(Find("/dev/null", true, false), "");
    }
}

TEST_F(SourceFileFinderTest, Exclusions) {
    Folder.Write("System.pas");
    Folder.Write("ex/X.pas");
    Folder.Write("ex/deep/Y.pas");
    Folder.Write("plain/Z.pas");
    Folder.Write("plain/deep/W.pas");
    for (const char *sub : {"ex", "ex/deep", "plain", "plain/deep"})
        Folders.Add(Folder / sub);
    ExcludedFiles.Add("System.pas");
    Context->ExcludedSearchFolders.AddObject(Folder / "ex", SubfoldersMarkerObject());
    Context->ExcludedSearchFolders.Add(Folder / "plain");
    EXPECT_EQ(Find("System"), "");
    EXPECT_FALSE(Excluded);
    EXPECT_EQ(Find("X"), "");
    EXPECT_TRUE(Excluded);
    EXPECT_EQ(Find("Y"), ""); // "<+>" covers subfolders
    EXPECT_TRUE(Excluded);
    EXPECT_EQ(Find("Z"), "");
    EXPECT_TRUE(Excluded);
    EXPECT_EQ(Find("W"), "plain/deep/W.pas");
}

TEST_F(SourceFileFinderTest, OldestTargetCutsNamesToEightCharacters) {
    Folder.Write("LongUnit.pas");
    Context->TargetCode = 0;
    EXPECT_EQ(Find("LongUnitName"), "LongUnit.pas");
    Context->TargetCode = 1;
    EXPECT_EQ(Find("LongUnitName"), "");
}

TEST_F(SourceFileFinderTest, GivenPathsAndRootedNames) {
    Folder.Write("src/X.pas");
    Folder.Write("inc/R.inc");
    Base = Folder / "prj";
    std::filesystem::create_directories(Base);
    EXPECT_EQ(Find("..\\src\\X.pas", true, false), "src/X.pas");
    EXPECT_EQ(Folders[Folders.GetCount() - 1], Folder / "src");
    EXPECT_EQ(Find(Folder / "src/X.pas", true, false), "src/X.pas");
    // A rooted name is read against the base folder first, then as it stands.
    Base = Folder.Path().string();
    EXPECT_EQ(Find("\\inc\\R.inc", false, false), "inc/R.inc");
    EXPECT_EQ(Find(Folder / "inc/R.inc", false, false), "inc/R.inc");
}

TEST_F(SourceFileFinderTest, IncludeDirectivesOnALine) {
    struct Case {
        const char *line;
        int target;
        bool found;
        const char *name;
        const char *before;
        const char *after;
    } cases[] = {
        {"a; {$I inc} b;", 119, true, "inc", "a; ", " b;"},
        {"{$INCLUDE 'my file.inc'}", 119, true, "my file.inc", "", ""},
        {"(*$I x.inc *)y", 119, true, "x.inc", "", "y"},
        {"{$I *.inc}", 119, true, "Foo.inc", "", ""},
        {"{$I+}", 119, false, "", "", ""},
        {"{$IFDEF X}", 119, false, "", "", ""},
        {"s := '{$I x.inc}';", 119, false, "", "", ""},
        {"{ {$I x.inc} }", 119, false, "", "", ""},
        {"x; // {$I x.inc}", 119, false, "", "", ""},
        {"x; // {$I x.inc}", 1, true, "x.inc", "x; // ", ""},
        {"{$I x.inc", 119, false, "", "", ""},
    };
    for (const Case &c : cases) {
        std::string name, before, after, directive;
        EXPECT_EQ(FindIncludeDirective("Foo", c.line, c.target, name, before, after, directive), c.found)
            << c.line;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(before, c.before) << c.line;
        EXPECT_EQ(after, c.after) << c.line;
    }
    std::string name, before, after, directive;
    EXPECT_THROW(FindIncludeDirective("Foo", "{$I   } x", 119, name, before, after, directive),
                 EIncludeBroken);
}

} // namespace
} // namespace tav

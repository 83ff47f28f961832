#include "foundation/paths.h"

#include "foundation/platform_test_support.h"
#include "foundation/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tav {
namespace {

using test_support::TTempFolder;

TEST(Paths, PartsWithEitherSeparator) {
    const struct {
        const char *path, *folder, *name, *ext;
    } cases[] = {
        {"C:\\a\\b\\Unit1.pas", "C:\\a\\b\\", "Unit1.pas", ".pas"},
        {"/a/b.c/name", "/a/b.c/", "name", ""},
        {"dir\\sub/x.tar.gz", "dir\\sub/", "x.tar.gz", ".gz"},
        {"plain", "", "plain", ""},
        {".hidden", "", ".hidden", ".hidden"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(NormalizePathSeparators("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\b"), "a/b/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a/b/"), "a/b/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a\\b\\/"), "a/b");
}

TEST(CaseInsensitiveResolver, FindsNamesWrittenInAnotherCase) {
    TTempFolder tmp;
    tmp.Write("Source/Units/MyUnit.PAS");
    tmp.Write("Source/exact.pas");
    const std::string base = tmp.Path().string();
    TCaseInsensitiveResolver resolver;

    const struct {
        const char *name;
        std::string expected;
    } cases[] = {
        {"source\\units\\myunit.pas", tmp / "Source/Units/MyUnit.PAS"},
        {"SOURCE/Units/../exact.pas", tmp / "Source/Units/../exact.pas"},
        {"Source/exact.pas", tmp / "Source/exact.pas"},
        {"source/missing.pas", ""},
        {"nofolder/exact.pas", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolver.Resolve(base, c.name), c.expected) << c.name;
    // An absolute name needs no folder.
    EXPECT_EQ(resolver.Resolve("", base + "/SOURCE/EXACT.PAS"), tmp / "Source/exact.pas");
}

TEST(CaseInsensitiveResolver, ListsEachFolderOnceUntilCleared) {
    TTempFolder tmp;
    tmp.Write("First.pas");
    const std::string base = tmp.Path().string();
    TCaseInsensitiveResolver resolver;
    EXPECT_EQ(resolver.Resolve(base, "first.pas"), tmp / "First.pas");
    tmp.Write("Second.pas");
    EXPECT_EQ(resolver.Resolve(base, "second.pas"), "");                 // the cached listing predates it
    EXPECT_EQ(resolver.Resolve(base, "Second.pas"), tmp / "Second.pas"); // the exact name needs no listing
    resolver.Clear();
    EXPECT_EQ(resolver.Resolve(base, "second.pas"), tmp / "Second.pas");
}

TEST(CaseInsensitiveResolver, FindFileTakesOnlyRegularFilesFromTheListings) {
    TTempFolder tmp;
    tmp.Write("Source/Units/MyUnit.PAS");
    tmp.Write("Source/Both.pas");
    tmp.Write("Source/BOTH.pas");
    tmp.Write("Source/Folder.pas/inner.txt");
    std::filesystem::create_symlink(tmp / "Source/Both.pas", tmp / "Source/Linked.pas");
    std::filesystem::create_symlink(tmp / "Source/Units", tmp / "LinkedUnits");
    const std::string base = tmp.Path().string();
    TCaseInsensitiveResolver resolver;

    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {base + "/source\\units\\myunit.pas", tmp / "Source/Units/MyUnit.PAS"},
        {base + "/Source/Units/../both.PAS", tmp / "Source/Units/../BOTH.pas"}, // first in byte order
        {base + "/Source/Both.pas", tmp / "Source/Both.pas"},                   // the exact spelling
        {base + "/source/linked.pas", tmp / "Source/Linked.pas"},               // a link to a file
        {base + "/linkedunits/MYUNIT.pas", tmp / "LinkedUnits/MyUnit.PAS"},     // through a folder link
        {base + "/Source/Folder.pas", ""},                                      // a folder is no file
        {base + "/Source/missing.pas", ""},
        {base + "/NoFolder/Both.pas", ""},
        {base + "/Source/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolver.FindFile(c.path), c.expected) << c.path;

    // The listing is kept until Clear: a file made later is seen only then.
    tmp.Write("Source/Later.pas");
    EXPECT_EQ(resolver.FindFile(base + "/Source/Later.pas"), "");
    resolver.Clear();
    EXPECT_EQ(resolver.FindFile(base + "/SOURCE/later.pas"), tmp / "Source/Later.pas");
}

TEST(CaseInsensitiveResolver, LargeFolderFindsEveryNameAndTheFirstSpelling) {
    TTempFolder tmp;
    for (int i = 0; i < 300; ++i)
        tmp.Write("Big/Unit" + std::to_string(i) + ".pas");
    for (const char *name : {"mixed.pas", "MiXeD.pas", "Mixed.pas", "MIXED.pas"})
        tmp.Write(std::string("Big/") + name);
    const std::string big = tmp.Path().string() + "/Big/";
    TCaseInsensitiveResolver resolver;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Unit" + std::to_string(i) + ".pas";
        ASSERT_EQ(resolver.FindFile(big + name), big + name);
        ASSERT_EQ(resolver.FindFile(big + AsciiUpperCase(name)), big + name);
    }
    EXPECT_EQ(resolver.FindFile(big + "MiXeD.pas"), big + "MiXeD.pas");
    EXPECT_EQ(resolver.FindFile(big + "mIxEd.PAS"), big + "MIXED.pas"); // first in byte order
    EXPECT_EQ(resolver.Resolve(tmp.Path().string(), "BIG/mixed.PAS"), big + "MIXED.pas");
    EXPECT_EQ(resolver.FindFile(big + "Unit300.pas"), "");
}

} // namespace
} // namespace tav

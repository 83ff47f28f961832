#include "foundation/file_utils.h"

#include "foundation/exceptions.h"
#include "foundation/platform_folders.h"
#include "foundation/platform_test_support.h"
#include "foundation/raised_text.h"
#include "foundation/string_list.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tav {
namespace {

using test_support::THomeSandbox;
using test_support::TTempFolder;
using test_support::ReadFile;

TEST(FileUtils, FileNameWithoutExt) {
    const struct {
        const char *in, *out;
    } cases[] = {{"C:\\a\\Unit1.pas", "Unit1"},
                 {"/a/b/x.tar.gz", "x.tar"},
                 {"noext", "noext"},
                 {".gitignore", ""},
                 {"", ""},
                 {"dir.d/name", "name"}};
    for (const auto &c : cases)
        EXPECT_EQ(ExtractFileNameWithoutExt(c.in), c.out) << c.in;
}

TEST(FileUtils, DrivesAndRelativePaths) {
    const struct {
        const char *path;
        bool hasDrive, relative, hasDelimiter;
        const char *expanded;
    } cases[] = {
        {"C:\\a\\b", true, false, true, "C:/a/b"},
        {"c:rel", true, false, false, "c:rel"},
        {"\\\\server\\share\\x", true, false, true, "//server/share/x"},
        {"\\\\server", false, false, true, "//server"},
        {"\\rooted\\x", false, false, true, "/rooted/x"},
        {"/usr/lib", false, false, true, "/usr/lib"},
        {"sub\\unit.pas", false, true, true, "/sub/unit.pas"},
        {"unit.pas", false, true, false, "/unit.pas"},
        {"", false, false, false, "/"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HasDrive(c.path), c.hasDrive) << c.path;
        EXPECT_EQ(IsRelativePath(c.path), c.relative) << c.path;
        EXPECT_EQ(HasPathDelimiter(c.path), c.hasDelimiter) << c.path;
        EXPECT_EQ(ExpandDrive(c.path), c.expanded) << c.path;
    }
}

TEST(FileUtils, CombinePath) {
    const struct {
        const char *folder, *rel, *out;
    } cases[] = {
        {"/a/b", "../c", "/a/c"},
        {"C:\\a\\b", "..\\c", "C:/a/c"},
        {"/a/b/", "./x/./y.pas", "/a/b/x/y.pas"},
        {"/a", "../../../x", "/x"}, // nothing above the root
        {"C:\\a", "..\\..\\x", "C:/x"},
        {"rel", "../../x", "../x"}, // a relative result may climb above its start
        {"/a//b", "c\\", "/a/b/c/"},
        {"a", "..", "."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CombinePath(c.folder, c.rel), c.out) << c.folder << " + " << c.rel;
}

TEST(FileUtils, IsInFolder) {
    const struct {
        const char *path, *folder;
        bool pathIsFolder, withoutSubfolders, withSubfolders;
    } cases[] = {
        {"C:\\a\\b\\x.pas", "C:\\A", false, false, true},
        {"C:\\a\\b\\x.pas", "C:\\A\\B\\", false, true, true},
        {"C:\\ab\\x.pas", "C:\\a", false, false, false},
        {"/src/lib", "/SRC/lib/", true, true, true},
        {"/src/lib/deep", "/src/lib", true, false, true},
        {"C:/a/b/x.pas", "c:\\a\\b", false, true, true},
        {"/a/x.pas", "", false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsInFolder(c.path, c.folder, false, c.pathIsFolder), c.withoutSubfolders)
            << c.path << " in " << c.folder;
        EXPECT_EQ(IsInFolder(c.path, c.folder, true, c.pathIsFolder), c.withSubfolders)
            << c.path << " in " << c.folder;
    }
}

TEST(FileUtils, FindFileByMask) {
    TTempFolder tmp;
    tmp.Write("Unit1.PAS");
    tmp.Write("readme");
    fs::create_directory(tmp.Path() / "Folder.pas");
    const std::string base = tmp.Path().string() + "/";
    EXPECT_TRUE(FindFileByMask(base + "*.pas", "unit1.pas"));
    EXPECT_TRUE(FindFileByMask(base + "Unit?.pas", "UNIT1.PAS"));
    EXPECT_TRUE(FindFileByMask(base + "*.*", "readme"));
    EXPECT_FALSE(FindFileByMask(base + "*.inc", "unit1.pas"));
    EXPECT_FALSE(FindFileByMask(base + "*.pas", "folder.pas")); // folders do not count
    EXPECT_FALSE(FindFileByMask(base + "missing/*.pas", "unit1.pas"));
}

TEST(FileUtils, DeleteFileIfExists) {
    TTempFolder tmp;
    const std::string file = tmp.Write("a.txt");
    fs::create_directory(tmp.Path() / "empty");
    DeleteFileIfExists(file);
    DeleteFileIfExists(tmp / "empty");
    DeleteFileIfExists(tmp / "missing.txt");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(tmp.Path() / "empty"));
}

TEST(DeleteFolderContents, SparesExtensionsDotEntriesAndLinkTargets) {
    THomeSandbox sandbox;
    TTempFolder tmp;
    TTempFolder outside;
    const std::string target = outside.Write("precious.txt");
    tmp.Write("index.html");
    tmp.Write("style.CSS");
    tmp.Write("keep/inner.css");
    tmp.Write("keep/inner.js");
    tmp.Write("gone/deeper/page.html");
    tmp.Write(".git/config");
    tmp.Write(".hidden");
    tmp.Write("noext");
    fs::create_directory_symlink(outside.Path(), tmp.Path() / "linked");
    fs::create_symlink(target, tmp.Path() / "file-link.txt");

    DeleteFolderContents(tmp.Path().string(), ".css", "");

    const struct {
        const char *rel;
        bool exists;
    } expected[] = {
        {"index.html", false}, {"style.CSS", true},      {"keep/inner.css", true}, {"keep/inner.js", false},
        {"gone", false},       {".git/config", true},    {".hidden", true},        {"noext", false},
        {"linked", false},     {"file-link.txt", false},
    };
    for (const auto &e : expected)
        EXPECT_EQ(fs::exists(fs::symlink_status(tmp.Path() / e.rel)), e.exists) << e.rel;
    EXPECT_TRUE(fs::exists(target)); // links are removed, never followed
    EXPECT_TRUE(fs::exists(tmp.Path()));
}

TEST(DeleteFolderContents, SecondSpareExtension) {
    THomeSandbox sandbox;
    TTempFolder tmp;
    tmp.Write("a.css");
    tmp.Write("b.XSL");
    tmp.Write("c.xml");
    DeleteFolderContents(tmp.Path().string(), ".css", ".xsl");
    EXPECT_TRUE(fs::exists(tmp.Path() / "a.css"));
    EXPECT_TRUE(fs::exists(tmp.Path() / "b.XSL"));
    EXPECT_FALSE(fs::exists(tmp.Path() / "c.xml"));
}

TEST(DeleteFolderContents, RefusesFoldersThatHoldTheUsersFiles) {
    THomeSandbox sandbox;
    const TTempFolder &home = sandbox.Home();
    const std::string homeFile = home.Write("notes.txt");
    const std::string docFile = home.Write("Documents/letter.txt");
    fs::create_directory_symlink(home.Path(), home.Path() / "Documents" / "back-home");
    // Tested without deleting: a fault here must not cost anything outside the sandbox.
    for (const std::string &folder : {std::string(), std::string("/"), std::string("//"), std::string("\\"),
                                      home.Path().parent_path().string()}) // holds the home folder
        EXPECT_THROW(CheckDeletableFolder(folder), EFileError) << folder;
    const std::string refused[] = {
        home.Path().string(),
        home.Path().string() + "/",
        home / "Documents",
        home / "Documents/back-home", // a link to the home folder
        home / "Documents/../Documents",
    };
    for (const std::string &folder : refused)
        EXPECT_THROW(DeleteFolderContents(folder, "", ""), EFileError) << folder;
    EXPECT_TRUE(fs::exists(homeFile));
    EXPECT_TRUE(fs::exists(docFile));

    // A folder inside the documents is fine.
    const std::string output = home.Write("Documents/Tarnwick/Projects/Output/page.html");
    DeleteFolderContents(home / "Documents/Tarnwick/Projects/Output", "", "");
    EXPECT_FALSE(fs::exists(output));
}

TEST(CopyFileByStream, CopiesInBlocksAndOverwrites) {
    TTempFolder tmp;
    std::string big(2 * 1048576 + 12345, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 % 251);
    const std::string source = tmp.Write("source.bin", big);
    const std::string dest = tmp.Write("dest.bin", std::string(3 * 1048576, 'z'));
    CopyFileByStream(source, dest);
    EXPECT_EQ(ReadFile(dest), big);
    CopyFileByStream(source, tmp / "new.bin");
    EXPECT_EQ(ReadFile(tmp / "new.bin"), big);
}

TEST(CopyFileByStream, SameFileIsLeftAlone) {
    TTempFolder tmp;
    const std::string file = tmp.Write("data.txt", "content");
    fs::create_hard_link(file, tmp / "hard.txt");
    CopyFileByStream(file, file);
    CopyFileByStream(file, tmp / "hard.txt");
    CopyFileByStream(file, tmp.Path().string() + "/./data.txt");
    EXPECT_EQ(ReadFile(file), "content");
}

TEST(CopyFileByStream, MissingSourceLeavesDestAlone) {
    TTempFolder tmp;
    const std::string dest = tmp.Write("dest.txt", "old");
    EXPECT_EQ(RaisedText<EFileError>([&] { CopyFileByStream(tmp / "missing.txt", dest); }),
              "Cannot open file \"" + (tmp / "missing.txt") + "\". No such file or directory");
    EXPECT_EQ(ReadFile(dest), "old");
    EXPECT_THROW(CopyFileByStream(dest, tmp / "no/such/folder/x.txt"), EFileError);
}

TEST(LoadStreamWithRetry, ReadsTheWholeFile) {
    TTempFolder tmp;
    const std::string content = std::string("\xEF\xBB\xBF", 3) + "unit A;\r\n" + std::string(100000, 'x');
    std::string bytes = "previous";
    LoadStreamWithRetry(tmp.Write("a.pas", content), bytes);
    EXPECT_EQ(bytes, content);
}

TEST(LoadStreamWithRetry, GivesUpAfterThreeAttempts) {
    TTempFolder tmp;
    const std::string missing = tmp / "missing.pas";
    std::string bytes;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RaisedText<EFileError>([&] { LoadStreamWithRetry(missing, bytes); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(58));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_THROW(LoadStreamWithRetry(tmp.Path().string(), bytes), EFileError); // a folder
}

TEST(LoadStreamWithRetry, AFileThatAppearsInTimeIsRead) {
    TTempFolder tmp;
    const std::string late = tmp / "late.pas";
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tmp.Write("late.pas.tmp", "unit Late;");
        fs::rename(tmp / "late.pas.tmp", late);
    });
    std::string bytes;
    EXPECT_NO_THROW(LoadStreamWithRetry(late, bytes));
    writer.join();
    EXPECT_EQ(bytes, "unit Late;");
}

} // namespace
} // namespace tav

namespace tav {
namespace {

using test_support::TTempFolder;

TEST(MakePathsAbsolute, RelativeEntriesOnly) {
    EXPECT_EQ(MakePathListAbsolute("/base/prj", "src;C:\\abs;..\\lib;;/usr/x;src\\"),
              "/base/prj/src;C:\\abs;/base/lib;;/usr/x;/base/prj/src/");
    EXPECT_EQ(MakePathListAbsolute("/base", ""), "");

    TStringList sorted(dupIgnore, true);
    for (const char *s : {"b", "/z", "a", "../base/a"})
        sorted.Add(s);
    MakePathsAbsolute("/base", sorted);
    ASSERT_EQ(sorted.GetCount(), 3); // "a" and "../base/a" are now the same folder
    EXPECT_EQ(sorted.GetText(), "/base/a\r\n/base/b\r\n/z\r\n");
}

TEST(LoadStringsWithRetry, LoadsByByteOrderMark) {
    TTempFolder tmp;
    TStringList list;
    LoadStringsWithRetry(tmp.Write("u.pas", "\xEF\xBB\xBFunit \xC3\xA9;\r\nend."), list);
    EXPECT_EQ(list.GetText(), "unit \xC3\xA9;\r\nend.\r\n");
    EXPECT_EQ(list.GetEncoding(), TTextEncoding::Utf8);
    // Windows paths are accepted.
    LoadStringsWithRetry(tmp.Path().string() + "\\u.pas", list);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(LoadStringsWithRetry, ThirdErrorAfterThreeAttempts) {
    TTempFolder tmp;
    const std::string bad = tmp.Write("bad.pas", "\xEF\xBB\xBFok\r\n\xC3(\r\n");
    const std::string missing = tmp / "missing.pas";
    const struct {
        std::string file, message;
    } cases[] = {
        {bad, "An encoding error occurred in " + bad + ". Please check the file for any invalid characters."},
        {missing, "Cannot open file \"" + missing + "\". No such file or directory"},
    };
    for (const auto &c : cases) {
        TStringList list;
        list.Add("kept");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RaisedText<EFileError>([&] { LoadStringsWithRetry(c.file, list); }), c.message);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(58)) << c.file;
        EXPECT_EQ(list.GetText(), "kept\r\n");
    }
}

} // namespace
} // namespace tav

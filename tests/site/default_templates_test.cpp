// The copy of the shipped template set into the user's templates folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "foundation/platform_test_support.h"
#include "site/default_templates.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TTempFolder;

// File name -> content of every file of a folder (not descending).
std::map<std::string, std::string> FolderFiles(const std::string &folder) {
    std::map<std::string, std::string> files;
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
}

TEST(DefaultTemplates, TheShippedSetHoldsEveryTemplateTheBuilderAsksForAndItsStylesheet) {
    const auto shipped = FolderFiles(TAV_TEMPLATES_DIR);
    for (const char *name : {"Home.xsl", "Contents.xsl", "Index.xsl", "Overview.xsl", "ClassIndex.xsl",
                             "IdentifierIndex.xsl", "ModuleIndex.xsl", "SubprogIndex.xsl", "Settings.xsl",
                             "Module.xsl", "Class.xsl", "Interface.xsl", "Type.xsl", "Subprog.xsl",
                             "Constant.xsl", "Variable.xsl", "site.css"})
        EXPECT_TRUE(shipped.count(name)) << name;
}

TEST(DefaultTemplates, AFolderWithoutXslIsFilledAndAUsersFilesAreNeverOverwritten) {
    const auto shipped = FolderFiles(TAV_TEMPLATES_DIR);
    struct Case {
        const char *Name;
        std::map<std::string, std::string> Before; // the user's files; "-" alone: no folder at all
        bool Filled;
    } cases[] = {
        {"missing folder", {{"-", ""}}, true},
        {"empty folder", {}, true},
        {"only a changed stylesheet", {{"site.css", "body { color: red; }"}}, true},
        {"a user's template", {{"Mine.XSL", "<mine/>"}}, false},
        {"a user's Home.xsl", {{"Home.xsl", "<home/>"}, {"notes.txt", "n"}}, false},
    };
    for (const Case &c : cases) {
        TTempFolder temp;
        const std::string target = temp / "Templates/Default/";
        if (!c.Before.count("-")) fs::create_directories(target);
        for (const auto &[name, content] : c.Before)
            if (name != "-") temp.Write("Templates/Default/" + name, content);

        const int copied = CopyDefaultTemplates(TAV_TEMPLATES_DIR, target);

        auto expected = c.Filled ? shipped : std::map<std::string, std::string>();
        for (const auto &[name, content] : c.Before)
            if (name != "-") expected[name] = content;
        EXPECT_EQ(FolderFiles(target), expected) << c.Name;
        const int users = c.Filled ? static_cast<int>(std::count_if(c.Before.begin(), c.Before.end(), [&](const auto &file) {
            return shipped.count(file.first) != 0;
        })) : 0;
        EXPECT_EQ(copied, c.Filled ? static_cast<int>(shipped.size()) - users : 0) << c.Name;
        EXPECT_TRUE(HasXslTemplates(target)) << c.Name;
    }
}

TEST(DefaultTemplates, HiddenFilesAndLinksAreNotCopiedAndSubfoldersAre) {
    TTempFolder from, to;
    from.Write("Page.xsl", "<p/>");
    from.Write(".hidden.xsl", "h");
    from.Write("img/logo.svg", "<svg/>");
    fs::create_symlink("/etc/hostname", from.Path() / "link.txt");
    EXPECT_EQ(CopyDefaultTemplates(from.Path().string(), to.Path().string()), 2);
    EXPECT_EQ(ReadFile(to / "Page.xsl"), "<p/>");
    EXPECT_EQ(ReadFile(to / "img/logo.svg"), "<svg/>");
    EXPECT_FALSE(fs::exists(to / ".hidden.xsl"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(to.Path() / "link.txt")));
}

} // namespace
} // namespace tav

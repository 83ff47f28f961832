#include "source/switches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace tav {
namespace {

using ::testing::ElementsAreArray;

TStringList SwitchList(std::initializer_list<const char *> entries) {
    TStringList list(dupIgnore, true);
    for (const char *e : entries)
        list.Add(e);
    return list;
}

std::vector<std::string> Entries(const TStringList &list) {
    std::vector<std::string> out;
    for (const TStringItem &item : list)
        out.push_back(item.Text);
    return out;
}

TEST(SwitchNames, TablesAreParallel) {
    int pairs = 0;
    for (const TSwitchName &s : SwitchNameTable) {
        EXPECT_FALSE(s.Name.empty());
        EXPECT_FALSE(s.LongName.empty());
        if (s.Name != s.LongName) ++pairs;
    }
    EXPECT_EQ(pairs, 21);
    EXPECT_EQ(CanonicalSwitchName("rangechecks"), "R");
    EXPECT_EQ(CanonicalSwitchName("R"), "R");
    EXPECT_EQ(CanonicalSwitchName("HINTS"), "HINTS");
    EXPECT_EQ(CanonicalSwitchName("DEFINITIONINFO"), "YD");
}

// Each row applies its directives in turn to the starting list and checks the list after each one.
TEST(SwitchDirectives, SequencesOfSettings) {
    struct Case {
        std::initializer_list<const char *> start;
        std::vector<std::pair<const char *, std::vector<std::string>>> steps;
    } cases[] = {
        {{"R-"}, {{"R+", {"R+"}}, {"R+", {"R+"}}, {"R-", {"R-"}}, {"RANGECHECKS ON", {"R+"}}}},
        {{"R-"}, {{"rangechecks on", {"R+"}}}},
        {{"A+"},
         {{"A4", {"A4"}}, {"A8", {"A+"}}, {"ALIGN 1", {"A-"}}, {"ALIGN ON", {"A+"}}, {"A16", {"A+"}}}},
        {{"B-"}, {{"O+", {"B-"}}, {"YD", {"B-"}}, {"MINENUMSIZE 4", {"B-"}}, {"I file.inc", {"B-"}}}},
        {{"CODEALIGN 0", "HINTS ON"},
         {{"CODEALIGN 16", {"CODEALIGN 16", "HINTS ON"}}, {"HINTS OFF", {"CODEALIGN 16", "HINTS OFF"}}}},
        {{"WARN SYMBOL_PLATFORM ON", "WARN UNSAFE_CODE ON"},
         {{"WARN SYMBOL_PLATFORM OFF", {"WARN SYMBOL_PLATFORM OFF", "WARN UNSAFE_CODE ON"}}}},
        {{"HINTS+"}, {{"HINTS OFF", {"HINTS+"}}}},
        {{"YD", "TEXTBLOCK NATIVE"}, {{"TEXTBLOCK LF", {"TEXTBLOCK NATIVE", "YD"}}}},
    };
    for (const Case &c : cases) {
        TStringList list = SwitchList(c.start);
        for (const auto &[directive, expected] : c.steps) {
            EXPECT_EQ(ApplySwitchDirective(list, directive), "") << directive;
            EXPECT_THAT(Entries(list), ElementsAreArray(expected)) << directive;
        }
    }
}

TEST(SwitchDirectives, ResourceAndLinkFileNames) {
    struct Case {
        const char *directive;
        const char *fileName;
    } cases[] = {
        {"R *.dfm", "*.dfm"},
        {"R Extra", "Extra.res"},
        {"RESOURCE Extra", "Extra"},
        {"L 'my file.obj'", "my file.obj"},
        {"LINK x.o", "x.o"},
        {"R 'My Res.res'", "My Res.res"},
        {"R My Res.res", "My Res.res"},
        {"r dir.x/Extra", "dir.x/Extra.res"},
        {"R+", ""},
        {"  R Extra  ", "Extra.res"},
    };
    for (const Case &c : cases) {
        TStringList list = SwitchList({"R-"});
        EXPECT_EQ(ApplySwitchDirective(list, c.directive), c.fileName) << c.directive;
    }
}

TEST(SwitchDirectives, SwitchSetAndIfOpt) {
    TStringList list = SwitchList({"R+", "A-", "HINTS ON", "WARN SYMBOL_PLATFORM OFF", "O-"});
    EXPECT_TRUE(IsSwitchSet(list, "A1"));
    EXPECT_FALSE(IsSwitchSet(list, "A8"));
    EXPECT_TRUE(IsSwitchSet(list, "r+"));
    struct Case {
        const char *directive;
        bool active;
    } cases[] = {
        {"IFOPT R+", true},
        {"IFOPT R-", false},
        {"IFOPT RANGECHECKS ON", true},
        {"IFOPT RANGECHECKS on", false},
        {"IFOPT OPTIMIZATION OFF", true},
        {"IFOPT A1", true},
        {"IFOPT HINTS ON", true},
        {"IFOPT HINTS OFF", false},
        {"IFOPT WARN SYMBOL_PLATFORM OFF", true},
        {"IFOPT WARN SYMBOL_PLATFORM ON", false},
        {"IFOPT", false},
        {"IFOPT RANGECHECKS", false},
        {"IFOPT NOSUCH ON", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SwitchOptionTest(list, c.directive), c.active) << c.directive;
}

TEST(SwitchDirectives, WordRules) {
    EXPECT_EQ(DirectiveWord("IFOPT R+", 2), "R+");
    EXPECT_EQ(DirectiveWord("IFOPT", 3), "IFOPT");
    EXPECT_EQ(DirectiveWord("A  B", 2), "");
    EXPECT_EQ(DirectiveWordCount(""), 0);
    EXPECT_EQ(DirectiveWordCount("R+"), 1);
    EXPECT_EQ(DirectiveWordCount("A  B"), 3);
}

} // namespace
} // namespace tav

#include "foundation/string_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

struct TItem {
    std::string text;
    std::intptr_t object;
    bool operator==(const TItem &) const = default;
};

std::vector<TItem> Items(const TStringList &list) {
    std::vector<TItem> items;
    for (const TStringItem &item : list)
        items.push_back({item.Text, ListObjectToInt(item.Object)});
    return items;
}

std::vector<std::string> Texts(const TStringList &list) {
    std::vector<std::string> texts;
    for (const TStringItem &item : list)
        texts.push_back(item.Text);
    return texts;
}

TEST(StringHelpers, CharactersAndPositions) {
    EXPECT_EQ(CharPos(';', "a;b;"), 2u);
    EXPECT_EQ(CharPos(';', "ab"), 0u);
    int index = 7;
    EXPECT_TRUE(FindCharInArray("a/b/", '/', index));
    EXPECT_EQ(index, 3); // searched from the last element down
    EXPECT_FALSE(FindCharInArray("ab", '/', index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(CharInArray("\\/", '/'));

    const struct {
        const char *text;
        bool asciiOnly;
    } ascii[] = {{"", true}, {"abc~\x7F", true}, {"\xC5\x81", false}, {"x\xE2\x80\xA6", false}}; // Ł, …
    for (const auto &c : ascii) {
        EXPECT_EQ(IsASCIIOnly(c.text), c.asciiOnly) << c.text;
        EXPECT_EQ(ContainsNonASCII(c.text), !c.asciiOnly) << c.text;
    }
}

TEST(StringHelpers, GuidTexts) {
    const struct {
        const char *text;
        bool guid;
    } cases[] = {
        {"{00020400-0000-0000-C000-000000000046}", true},   {"{abcdef01-2345-6789-abcd-ef0123456789}", true},
        {"{00020400-0000-0000-C000-00000000004G}", false}, // not hexadecimal
        {"{00020400-0000-0000-C000000000000046-}", false}, // dash misplaced
        {"00020400-0000-0000-C000-000000000046", false},   // no braces
        {"{00020400-0000-0000-C000-000000000046}x", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsGUIDString(c.text), c.guid) << c.text;
}

TEST(StringHelpers, PositionsIgnoringAsciiCase) {
    const struct {
        const char *sub;
        const char *text;
        std::size_t offset;
        std::size_t position;
    } cases[] = {
        {"B", "abcb", 3, 4},  {"B", "abcb", 1, 2},
        {"BC", "abcb", 1, 2}, {"b", "abcb", 5, 0},
        {"", "abc", 1, 0},    {"a", "", 1, 0},
        {"a", "abc", 0, 0},   {"\xC3\x89", "\xC3\xA9", 1, 0}, // É/é: ASCII only
        {"cb", "abcb", 4, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PosExIgnoreCase(c.sub, c.text, c.offset), c.position) << c.sub << " in " << c.text;
    EXPECT_EQ(PosIgnoreCase("UNIT", "my.unit.pas"), 4u);
}

TEST(StringHelpers, Cutting) {
    EXPECT_EQ(BeforeChar('.', "a.b.c"), "a");
    EXPECT_EQ(BeforeChar('.', "abc"), "abc");
    EXPECT_EQ(AfterChar('.', "a.b.c"), "b.c");
    EXPECT_EQ(AfterChar('.', "abc"), "");
    EXPECT_EQ(BeforeLastChar('.', "a.b.c"), "a.b");
    EXPECT_EQ(BeforeLastChar('.', "abc"), "abc");
    EXPECT_EQ(AfterLastChar('.', "a.b.c"), "c");
    EXPECT_EQ(AfterLastChar('.', "abc"), "abc");
    EXPECT_EQ(BeforeStr("::", "a::b::c"), "a");
    EXPECT_EQ(BeforeStr("::", "abc"), "abc");
    EXPECT_EQ(CopyFromIndex("abcd", 3), "cd");
    EXPECT_EQ(CopyFromIndex("abcd", 5), "");
    EXPECT_EQ(CopyFromIndex("abcd", 0), "abcd");
}

TEST(StringHelpers, CuttingIgnoringCaseByLocale) {
    // "ı" (2 bytes) upper-cases to "I" (1 byte): positions must still land in the original text.
    EXPECT_EQ(BeforeStrIgnoreCase("in", "x\xC4\xB1N-rest"), "x");
    EXPECT_EQ(AfterStrIgnoreCase("in", "x\xC4\xB1N-rest"), "-rest");
    EXPECT_EQ(BeforeStrIgnoreCase("\xC3\x89T\xC3\x89", "avant-\xC3\xA9t\xC3\xA9-apr\xC3\xA8s"), "avant-");
    EXPECT_EQ(AfterStrIgnoreCase("\xC3\x89T\xC3\x89", "avant-\xC3\xA9t\xC3\xA9-apr\xC3\xA8s"),
              "-apr\xC3\xA8s");
    EXPECT_EQ(BeforeCharIgnoreCase('X', "abxcx"), "ab");
    EXPECT_EQ(BeforeStrIgnoreCase("zz", "abc"), "abc");
    EXPECT_EQ(AfterStrIgnoreCase("zz", "abc"), "");
    EXPECT_EQ(AfterStrIgnoreCase("", "abc"), "");
}

TEST(StringHelpers, CutToken) {
    std::string s = "a;b";
    EXPECT_EQ(CutToken(s, ';'), "a");
    EXPECT_EQ(s, "b");
    EXPECT_EQ(CutToken(s, ';'), "b");
    EXPECT_EQ(s, "");
    std::string_view view = ";x";
    EXPECT_EQ(CutToken(view, ';'), "");
    EXPECT_EQ(view, "x");
}

TEST(StringHelpers, BuildingAndChanging) {
    EXPECT_EQ(PadRight("ab", 4, '.'), "ab..");
    EXPECT_EQ(PadRight("abcde", 4, '.'), "abcde");
    EXPECT_EQ(PadRight("\xC3\xA9", 3, ' '), "\xC3\xA9  "); // é is one character
    EXPECT_EQ(DupeChar('-', 3), "---");
    EXPECT_EQ(DupeChar('-', -1), "");
    char buffer[] = "abcdef";
    FillCharW(buffer + 1, 3, ' ');
    EXPECT_STREQ(buffer, "a   ef");
    EXPECT_EQ(ReplaceChar("a\\b\\c", '\\', '/'), "a/b/c");
    EXPECT_EQ(RemoveChars("a-b_c", "-_"), "abc");
}

TEST(StringHelpers, Fields) {
    const struct {
        const char *text;
        int count;
    } counts[] = {{"", 0}, {"a", 1}, {";", 1}, {"a;b", 2}, {"a;b;", 2}, {";a", 1}, {"a;;b", 3}};
    for (const auto &c : counts)
        EXPECT_EQ(FieldCount(c.text, ';'), c.count) << c.text;

    const struct {
        const char *text;
        int n;
        const char *field;
    } fields[] = {
        {"a;b;c", 5, "c"},
        {"a;b;c", 0, ""},
        {"a;b;c", 2, "b"},
        {"  a ; b  ", 1, "a "},
        {"  a ; b  ", 2, " b"},
        {";C:\\x<+>", 1, ""},
        {";C:\\x<+>", 2, "C:\\x<+>"},
    };
    for (const auto &c : fields)
        EXPECT_EQ(GetField(c.n, c.text, ';'), c.field) << c.text << " #" << c.n;

    const struct {
        const char *text;
        std::uint16_t n;
        const char *field;
    } extracts[] = {
        {"   a;b", 1, "a"},    {"   a;b", 2, "b"}, {"   a;b", 3, "   a;b"}, // past the end: the whole input
        {"a; b ;c", 2, " b "}, {";a", 1, ""},      {";a", 2, "a"},          {"\ta;b", 1, "a"},
    };
    for (const auto &c : extracts)
        EXPECT_EQ(ExtractField(c.text, ';', c.n), c.field) << c.text << " #" << c.n;
}

TEST(StringHelpers, SplitSemicolonList) {
    const struct {
        const char *text;
        bool noDuplicates;
        std::vector<std::string> items;
    } cases[] = {
        {"a;;b", false, {"a", "", "b"}}, {"a;b;", false, {"a", "b"}},
        {";a", false, {"", "a"}},        {" a ;A", false, {" a ", "A"}}, // untrimmed
        {"a;A;b;a", true, {"a", "b"}},   {"", false, {}},
    };
    for (const auto &c : cases) {
        TStringList list(dupAccept, false);
        SplitSemicolonList(c.text, list, c.noDuplicates);
        EXPECT_EQ(Texts(list), c.items) << c.text;
    }
}

TEST(StringHelpers, SemicolonListsLoseNoEntry) {
    const struct {
        const char *text;
        std::vector<std::string> items;
        const char *normalized;
    } cases[] = {
        {";a", {"", "a"}, ";a"}, // a leading ";" must not lose the entry after it
        {"a; b ;A;;c", {"a", "b", "", "c"}, "a;b;;c"},
        {"a;b;", {"a", "b"}, "a;b"},
        {" ;x", {"", "x"}, ";x"},
        {"", {}, ""},
    };
    for (const auto &c : cases) {
        TStringList list;
        AddSemicolonListUnique(c.text, list);
        EXPECT_EQ(Texts(list), c.items) << c.text;
        EXPECT_EQ(NormalizeSemicolonList(c.text), c.normalized) << c.text;
    }
    TStringList existing;
    existing.Add("B");
    AddSemicolonListUnique("a;b", existing);
    EXPECT_EQ(Texts(existing), (std::vector<std::string>{"B", "a"}));
}

TEST(StringHelpers, JoinSemicolonList) {
    TStringList list;
    EXPECT_EQ(JoinSemicolonList(list), "");
    list.Add("a");
    EXPECT_EQ(JoinSemicolonList(list), "a");
    list.Add("b");
    EXPECT_EQ(JoinSemicolonList(list), "a;b");
}

TEST(StringHelpers, CheckedLists) {
    const struct {
        const char *text;
        bool noDuplicates;
        std::vector<TItem> items;
        const char *joined;
    } cases[] = {
        {"C:\\x<+>;C:\\y", false, {{"C:\\x", 1}, {"C:\\y", 0}}, "C:\\x<+>;C:\\y"},
        {";C:\\x<+>", false, {{"", 0}, {"C:\\x", 1}}, ";C:\\x<+>"}, // the marked folder is kept
        {" C:\\x<+> ; C:\\y ", false, {{"C:\\x", 1}, {" C:\\y", 0}}, "C:\\x<+>; C:\\y"},
        {"a<+>;A<+>;b;b", true, {{"a", 1}, {"b", 0}, {"b", 0}}, "a<+>;b;b"}, // only marked ones are tested
        {"a<+>;A<+>", false, {{"a", 1}, {"A", 1}}, "a<+>;A<+>"},
    };
    for (const auto &c : cases) {
        TStringList list(dupAccept, false);
        SplitCheckedList(c.text, list, c.noDuplicates);
        EXPECT_EQ(Items(list), c.items) << c.text;
        EXPECT_EQ(JoinCheckedList(list), c.joined) << c.text;
    }
}

} // namespace
} // namespace tav

#include "foundation/string_list.h"

#include "foundation/raised_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace tav {
namespace {

std::vector<std::string> Texts(const TStringList &list) {
    std::vector<std::string> texts;
    for (const TStringItem &item : list)
        texts.push_back(item.Text);
    return texts;
}

TStringList ListOf(std::initializer_list<const char *> texts) {
    TStringList list(dupAccept, false);
    for (const char *t : texts)
        list.Add(t);
    return list;
}

TEST(StringList, DefaultsAreUnsortedIgnoreDuplicatesWriteBom) {
    TStringList list;
    EXPECT_FALSE(list.GetSorted());
    EXPECT_EQ(list.GetDuplicates(), dupIgnore);
    EXPECT_TRUE(list.GetWriteBOM());
    EXPECT_EQ(list.GetEncoding(), TTextEncoding::None);
    // Duplicates only matter on a sorted list.
    EXPECT_EQ(list.Add("Foo"), 0);
    EXPECT_EQ(list.Add("FOO"), 1);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(StringList, SortedIgnoreKeepsFirstSpelling) {
    TStringList list(dupIgnore, true);
    EXPECT_EQ(list.Add("Foo"), 0);
    EXPECT_EQ(list.Add("FOO"), 0);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(0), "Foo");
}

TEST(StringList, SortedAcceptPutsLaterEqualTextFirst) {
    TStringList list(dupAccept, true);
    list.AddObject("b", IntToListObject(1));
    list.AddObject("a", IntToListObject(2));
    EXPECT_EQ(list.AddObject("B", IntToListObject(3)), 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "B", "b"}));
    EXPECT_EQ(ListObjectToInt(list.GetObject(1)), 3);
    EXPECT_EQ(list.IndexOf("b"), 1); // the first equal item
}

TEST(StringList, SortedErrorRejectsDuplicate) {
    TStringList list(dupError, true);
    list.Add("x");
    EXPECT_EQ(RaisedText<EStringListError>([&] { list.Add("X"); }), "String list does not allow duplicates");
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(StringList, SortedOrderFollowsCollationNotBytes) {
    TStringList list(dupIgnore, true);
    for (const char *t : {"b", "_x", "B2", "\xC3\xA9", "a", "Z", "e", "10", "9"})
        list.Add(t);
    const std::vector<std::string> texts = Texts(list);
    for (std::size_t i = 1; i < texts.size(); ++i)
        EXPECT_LT(CompareTextLocale(texts[i - 1], texts[i]), 0) << texts[i - 1] << " / " << texts[i];
    EXPECT_LT(list.IndexOf("a"), list.IndexOf("B2")); // byte order would put B2 first
}

TEST(StringList, SortedLookupsAmongMixedItemsFollowTheCollation) {
    // Keys of printable ASCII take a shortcut past the collator; items beside them that are not printable
    // ASCII (accents, controls, DEL) must still be placed and found as the collation says.
    const std::vector<std::string> items = {
        "",      "_",     "a",     "A_",   "a-b",         "a_b",  "ab",    "Ab1",     "a\tb",     "a\x7F",
        "cafe",  "Cafe1", "caf\xC3\xA9", "e",  "\xC3\xA9",     "10",   "9",     "z~",      "Z$",        "unit1",
        "Unit\xC3\xA9", "UNIT2"};
    std::vector<std::string> keys = items;
    for (const char *k : {"A", "CAFE", "a b", "b", "zz", "~", "a\x01", "ab\x7F", "\xC3\x89", "unit", "Unit10", "0"})
        keys.push_back(k);
    TStringList list(dupIgnore, true);
    for (const std::string &t : items)
        list.Add(t);
    TStringList probe(dupAccept, true);
    for (const std::string &t : items)
        probe.Add(t);
    for (const std::string &key : keys) {
        int equal = -1;
        for (int i = 0; i < list.GetCount() && equal < 0; ++i)
            if (CompareTextLocale(list[i], key) == 0) equal = i;
        int before = 0;
        for (int i = 0; i < probe.GetCount(); ++i)
            if (CompareTextLocale(probe[i], key) < 0) ++before;
        EXPECT_EQ(list.IndexOf(key), equal) << key;
        const int at = probe.Add(key);
        EXPECT_EQ(at, before) << key;
        probe.Delete(at);
    }
}

TEST(StringList, BisectionFindsEveryItemOfALargeList) {
    std::mt19937 random(7);
    TStringList sorted(dupIgnore, true);
    TStringList plain;
    for (int i = 0; i < 2000; ++i) {
        std::string text = "Unit" + std::to_string(random() % 5000);
        sorted.Add(text);
        plain.Add(std::move(text));
    }
    for (int i = 1; i < sorted.GetCount(); ++i)
        ASSERT_LT(CompareTextLocale(sorted[i - 1], sorted[i]), 0);
    for (const TStringItem &item : plain) {
        const int index = sorted.IndexOf(AsciiUpperCase(item.Text));
        ASSERT_GE(index, 0) << item.Text;
        EXPECT_EQ(sorted[index], item.Text);
    }
    EXPECT_EQ(sorted.IndexOf("Unit5000x"), -1);
}

TEST(StringList, UnsortedIndexOfMatchesCollationEquality) {
    // Unsorted lookups skip the collator for printable ASCII: check that this agrees with it.
    TStringList list(dupAccept, false);
    std::vector<std::string> all;
    for (char c = 0x20; c < 0x7F; ++c)
        all.push_back(std::string(1, c));
    for (const char *t : {"a b", "ab", "a-b", "a_b", "a.b", "\xC3\xA9", "E", "\xC3\x89"})
        all.push_back(t);
    for (const std::string &t : all)
        list.Add(t);
    for (const std::string &wanted : all) {
        int expected = -1;
        for (int i = 0; i < list.GetCount() && expected < 0; ++i)
            if (CompareTextLocale(list[i], wanted) == 0) expected = i;
        EXPECT_EQ(list.IndexOf(wanted), expected) << wanted;
    }
    EXPECT_EQ(list.IndexOf("\xC3\x89"), list.IndexOf("\xC3\xA9")); // É and é: case only
}

TEST(StringList, AddingManyGivesTheResultOfAddingOneByOne) {
    // AddStrings, Assign and SetText merge a batch into a sorted list at once: the items, their order and
    // their objects must be those of single adds.
    const char *words[] = {"a", "A", "b", "B", "ab", "Ab", "\xC3\xA9", "\xC3\x89", "c", ""};
    std::mt19937 random(11);
    auto expectSame = [](const TStringList &got, const TStringList &wanted) {
        ASSERT_TRUE(got.Equals(wanted)) << got.GetText() << "/" << wanted.GetText();
        for (int i = 0; i < wanted.GetCount(); ++i)
            ASSERT_EQ(got.GetObject(i), wanted.GetObject(i));
    };
    for (TDuplicates duplicates : {dupIgnore, dupAccept}) {
        for (int round = 0; round < 200; ++round) {
            TStringList existing(dupAccept, true); // may hold repeats before the mode changes
            TStringList batch;
            int serial = 0;
            for (int i = random() % 6; i > 0; --i)
                existing.AddObject(words[random() % 10], IntToListObject(++serial));
            for (int i = random() % 12; i > 0; --i)
                batch.AddObject(words[random() % 10], IntToListObject(++serial));
            existing.SetDuplicates(duplicates);

            TStringList one = existing;
            for (const TStringItem &item : batch)
                one.AddObject(item.Text, item.Object);
            TStringList merged = existing;
            merged.AddStrings(batch);
            expectSame(merged, one);

            // Assign takes the settings of a list that may hold repeats, then adds its items.
            TStringList single(duplicates, true);
            for (const TStringItem &item : existing)
                single.AddObject(item.Text, item.Object);
            TStringList assigned;
            assigned.Assign(existing);
            expectSame(assigned, single);
        }
    }
}

TEST(StringList, AddingManyStopsAtTheFirstRefusedDuplicate) {
    TStringList list(dupError, true);
    list.Add("b");
    EXPECT_THROW(list.AddStrings(ListOf({"a", "B", "c"})), EStringListError);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
}

TEST(StringList, SortedListRefusesInsertAndPut) {
    TStringList list(dupIgnore, true);
    list.Add("a");
    const std::function<void()> calls[] = {[&] { list.Insert(0, "b"); }, [&] { list.Put(0, "b"); }};
    for (const auto &call : calls)
        EXPECT_EQ(RaisedText<EStringListError>(call), "Operation not allowed on sorted list");
    list.PutObject(0, IntToListObject(5));
    EXPECT_EQ(ListObjectToInt(list.GetObject(0)), 5);
    EXPECT_EQ(Texts(list), std::vector<std::string>{"a"});
}

TEST(StringList, IndexOutsideTheListIsAnError) {
    TStringList list = ListOf({"a", "b", "c"});
    const struct {
        const char *name;
        std::function<void(TStringList &)> call;
        const char *message;
    } cases[] = {
        {"Get", [](TStringList &l) { l.Get(5); }, "List index out of bounds (5). Valid range is 0..2"},
        {"GetObject", [](TStringList &l) { l.GetObject(-1); }, "List index out of bounds (-1)."},
        {"Put", [](TStringList &l) { l.Put(3, "x"); }, "List index out of bounds (3)."},
        {"PutObject", [](TStringList &l) { l.PutObject(3, nullptr); }, "List index out of bounds (3)."},
        {"Delete", [](TStringList &l) { l.Delete(3); }, "List index out of bounds (3)."},
        {"Insert", [](TStringList &l) { l.Insert(4, "x"); }, "List index out of bounds (4)."},
        {"empty", [](TStringList &) { TStringList().Get(0); },
         "List index out of bounds (0). The list is empty"},
    };
    for (const auto &c : cases)
        EXPECT_THAT(RaisedText<EStringListError>([&] { c.call(list); }), ::testing::StartsWith(c.message))
            << c.name;
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "c"}));
    list.Insert(3, "d"); // Count itself is a valid place to insert
    EXPECT_EQ(list[3], "d");
}

TEST(StringList, TextFormSplitsAtEveryLineEnd) {
    const struct {
        const char *text;
        std::vector<std::string> items;
    } cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR ends two lines
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\rb\r\rc\nd\r", {"a", "b", "", "c", "d"}}, // CR ends before a later LF
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"", {}},
        {"x\xC3\xA9y", {"x\xC3\xA9y"}},
    };
    for (const auto &c : cases) {
        TStringList list;
        list.Add("old");
        list.SetText(c.text);
        EXPECT_EQ(Texts(list), c.items) << c.text;
    }
    // The same behind a first line of any length, so that every line end falls at every place of a block
    // of sixteen characters and at the text's end.
    for (const auto &c : cases) {
        for (std::size_t pad = 1; pad <= 33; ++pad) {
            const std::string first(pad, 'p');
            std::vector<std::string> items = c.items;
            if (items.empty())
                items.push_back(first);
            else
                items[0] = first + items[0];
            TStringList list;
            list.SetText(first + c.text);
            EXPECT_EQ(Texts(list), items) << c.text << " after " << pad;
        }
    }
    TStringList list;
    list.SetText("a\r\nb\rc\nd");
    EXPECT_EQ(list.GetText(), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(TStringList().GetText(), "");
}

TEST(StringList, SetTextOnSortedListSortsAndDropsRepeats) {
    TStringList list(dupIgnore, true);
    list.SetText("b\r\na\r\nB\r\n");
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
}

TEST(StringList, EqualsCountsCaseIndexOfDoesNot) {
    const TStringList lower = ListOf({"a"});
    const TStringList upper = ListOf({"A"});
    EXPECT_FALSE(lower.Equals(upper));
    EXPECT_EQ(lower.IndexOf("A"), 0);
    EXPECT_TRUE(lower.Equals(ListOf({"a"})));
    EXPECT_FALSE(lower.Equals(ListOf({"a", "b"})));
    EXPECT_EQ(lower.IndexOf("b"), -1);
}

TEST(StringList, SortingSwitchesAndCustomOrder) {
    TStringList list = ListOf({"c", "a", "B"});
    list.SetSorted(true);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "B", "c"}));
    list.SetSorted(false);
    list.Add("0"); // appends once unsorted
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "B", "c", "0"}));

    list.CustomSort([](const TStringList &l, int i, int j) { return CompareTextLocale(l[j], l[i]); });
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"c", "B", "a", "0"}));
    list.Sort();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"0", "a", "B", "c"}));

    TStringList sorted(dupAccept, true);
    sorted.Add("b");
    sorted.Add("a");
    sorted.CustomSort([](const TStringList &, int i, int j) { return j - i; }); // ignored when sorted
    EXPECT_EQ(Texts(sorted), (std::vector<std::string>{"a", "b"}));
}

TEST(StringList, AddingCopyingAndRemoving) {
    TStringList list;
    EXPECT_EQ(list.AddIf("x", false), -1);
    EXPECT_FALSE(list.Any());
    EXPECT_EQ(list.AddIf("x", true), 0);
    int marker = 0;
    list.AddObject("y", &marker);
    EXPECT_EQ(list.IndexOfObject(&marker), 1);
    EXPECT_EQ(list.IndexOfObject(nullptr), 0);

    TStringList sorted(dupIgnore, true);
    sorted.Add("X");
    sorted.AddStrings(list);
    EXPECT_EQ(Texts(sorted), (std::vector<std::string>{"X", "y"}));
    EXPECT_EQ(sorted.GetObject(1), &marker);

    TStringList copy;
    copy.Add("gone");
    copy.Assign(sorted);
    EXPECT_TRUE(copy.GetSorted());
    EXPECT_TRUE(copy.Equals(sorted));
    copy.Assign(copy);
    EXPECT_EQ(copy.GetCount(), 2);
    list.AddStrings(list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"x", "y", "x", "y"}));

    list.Delete(0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"y", "x", "y"}));
    list.SetCapacity(100);
    EXPECT_GE(list.GetCapacity(), 100);
    list.SetCapacity(0);
    EXPECT_EQ(list.GetCapacity(), 3);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
}

class StringListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = std::filesystem::temp_directory_path() /
                  ("tav_string_list_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }

    std::filesystem::path Write(const std::string &name, const std::string &bytes) {
        const std::filesystem::path path = FFolder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::filesystem::path &path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::filesystem::path FFolder;
};

TEST_F(StringListFiles, LoadDetectsEncodingAndSaveWritesItBack) {
    const struct {
        const char *name;
        std::string bytes;
        TTextEncoding encoding;
        std::vector<std::string> items;
    } cases[] = {
        {"utf8 mark",
         "\xEF\xBB\xBF"
         "a\r\n\xC3\xA9\r\n",
         TTextEncoding::Utf8,
         {"a", "\xC3\xA9"}},
        {"utf16le mark",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0\xE9\0\r\0\n\0",
                     14),
         TTextEncoding::Utf16LE,
         {"a", "\xC3\xA9"}},
        {"utf16be mark",
         std::string("\xFE\xFF\0a\0\r\0\n\0\xE9\0\r\0\n", 14),
         TTextEncoding::Utf16BE,
         {"a", "\xC3\xA9"}},
        {"ansi", "a\r\n\xE9t\xE9\r\n", TTextEncoding::Ansi, {"a", "\xC3\xA9t\xC3\xA9"}},
        {"ascii", "unit1\r\nunit2\r\n", TTextEncoding::Ansi, {"unit1", "unit2"}},
    };
    for (const auto &c : cases) {
        const auto source = Write("in.txt", c.bytes);
        TStringList list;
        list.LoadFromFile(source);
        EXPECT_EQ(list.GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(Texts(list), c.items) << c.name;
        const auto target = FFolder / "out.txt";
        Write("out.txt", "longer old content that must be overwritten entirely");
        list.SaveToFile(target);
        EXPECT_EQ(Read(target), c.bytes) << c.name;
    }
}

TEST_F(StringListFiles, SaveOptionsAndEncodings) {
    TStringList list;
    list.SetText("a\n\xC3\xA9");
    const auto path = FFolder / "x.txt";
    list.SaveToFile(path); // nothing loaded: ANSI, which has no mark
    EXPECT_EQ(Read(path), "a\r\n\xE9\r\n");

    std::ostringstream utf8;
    list.SaveToStream(utf8, TTextEncoding::Utf8);
    EXPECT_EQ(utf8.str(), "\xEF\xBB\xBF"
                          "a\r\n\xC3\xA9\r\n");
    list.SetWriteBOM(false);
    std::ostringstream bare;
    list.SaveToStream(bare, TTextEncoding::Utf8);
    EXPECT_EQ(bare.str(), "a\r\n\xC3\xA9\r\n");

    // Text that ANSI cannot hold is kept, as marked UTF-8, instead of turning into '?'.
    TStringList wide;
    wide.Add("\xC5\x81\xC3\xB3\xC5\xBA"); // Łóź
    wide.SaveToFile(path);
    EXPECT_EQ(Read(path), "\xEF\xBB\xBF\xC5\x81\xC3\xB3\xC5\xBA\r\n");
    TStringList back;
    back.LoadFromFile(path);
    EXPECT_TRUE(back.Equals(wide));
    EXPECT_EQ(back.GetEncoding(), TTextEncoding::Utf8);
}

TEST_F(StringListFiles, SaveReplacesTheFileALinkPointsAt) {
    const auto real = Write("real.txt", "old\r\n");
    const auto link = FFolder / "link.txt";
    std::filesystem::create_symlink(real, link);
    TStringList list;
    list.Add("new");
    list.SaveToFile(link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(real), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), {}), 2); // no temporary left

    // A folder in the way: the error leaves nothing behind.
    std::filesystem::create_directory(FFolder / "dir");
    EXPECT_THROW(list.SaveToFile(FFolder / "dir"), EFileError);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), {}), 3);
}

TEST_F(StringListFiles, StreamLoadStartsAtCurrentPosition) {
    std::istringstream stream("skip\xEF\xBB\xBF"
                              "x\ny");
    stream.seekg(4);
    TStringList list;
    list.LoadFromStream(stream);
    EXPECT_EQ(list.GetEncoding(), TTextEncoding::Utf8);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"x", "y"}));
}

TEST_F(StringListFiles, ReadErrors) {
    TStringList list;
    list.Add("kept");
    EXPECT_THROW(list.LoadFromFile(FFolder / "missing.txt"), EFileError);
    EXPECT_EQ(list.GetCount(), 1);
    const auto bad = Write("bad.txt", "\xEF\xBB\xBF"
                                      "a\xE9");
    EXPECT_THAT(RaisedText<EEncodingError>([&] { list.LoadFromFile(bad); }), ::testing::HasSubstr("bad.txt"));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_THROW(list.SaveToFile(FFolder / "no" / "such" / "folder.txt"), EFileError);
}

} // namespace
} // namespace tav

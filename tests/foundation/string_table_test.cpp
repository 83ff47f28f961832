#include "foundation/string_table.h"

#include "foundation/exceptions.h"
#include "foundation/string_dictionary.h"
#include "foundation/text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tav {
namespace {

TEST(StringTable, EmptyStringIsIdZero) {
    for (bool caseSensitive : {false, true}) {
        TStringTable t(caseSensitive);
        EXPECT_EQ(t.IndexOf(""), 0);
        EXPECT_EQ(t.Add(""), 0);
        EXPECT_EQ(t.GetString(0), "");
        EXPECT_EQ(t.GetCount(), 1);
    }
}

TEST(StringTable, CaseVariants) {
    struct Case {
        bool caseSensitive;
        bool sameId;
        const char *textOfSecond;
    } cases[] = {{false, true, "Foo"}, {true, false, "FOO"}};
    for (const Case &c : cases) {
        TStringTable t(c.caseSensitive);
        const int foo = t.Add("Foo");
        const int upper = t.Add("FOO");
        EXPECT_EQ(foo, 1);
        EXPECT_EQ(foo == upper, c.sameId);
        EXPECT_EQ(t.GetString(upper), c.textOfSecond);
        EXPECT_EQ(t.GetString(foo), "Foo");
        EXPECT_EQ(t.IndexOf("foo"), c.caseSensitive ? -1 : foo);
    }
}

TEST(StringTable, UnknownTextIsNotAdded) {
    TStringTable t(false);
    t.Add("alpha");
    EXPECT_EQ(t.IndexOf("beta"), -1);
    EXPECT_EQ(t.GetCount(), 2);
}

TEST(StringTable, IdsAreDenseInOrderOfFirstAddition) {
    TStringTable t(false);
    std::vector<std::string> words;
    for (int i = 0; i < 1000; ++i)
        words.push_back("Ident" + std::to_string(i));
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(t.Add(words[static_cast<std::size_t>(i)]), i + 1);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(t.Add("IDENT" + std::to_string(i)), i + 1);
        EXPECT_EQ(t.GetString(i + 1), words[static_cast<std::size_t>(i)]);
    }
}

// A text added again with AddNew gets a new id, but lookups keep answering with the first, also when
// the first sits behind other entries of its bucket's chain.
TEST(StringTable, FirstIdWinsAfterAddNew) {
    // Texts of one bucket of a new table's dictionary.
    std::vector<std::string> bucketMates;
    constexpr auto buckets = static_cast<std::uint32_t>(TStringTable::InitialBuckets);
    const std::uint32_t target = HashDJB2Upper("x0") % buckets;
    for (int i = 1; bucketMates.size() < 3; ++i) {
        std::string s = "x" + std::to_string(i);
        if (HashDJB2Upper(s) % buckets == target) bucketMates.push_back(s);
    }
    for (bool caseSensitive : {false, true}) {
        TStringTable t(caseSensitive);
        t.Add("x0"); // takes the bucket's inline place
        const int first = t.Add(bucketMates[0]);
        t.Add(bucketMates[1]);
        const int second = t.AddNew(bucketMates[0]);
        EXPECT_NE(first, second);
        EXPECT_EQ(t.GetString(second), bucketMates[0]);
        EXPECT_EQ(t.Add(bucketMates[0]), first);
        EXPECT_EQ(t.IndexOf(bucketMates[0]), first);
        const int x0Again = t.AddNew("x0");
        EXPECT_EQ(t.IndexOf("x0"), 1);
        EXPECT_EQ(t.GetCount(), x0Again + 1);
    }
}

TEST(StringTable, GrowthKeepsEveryIdAndEveryReference) {
    TStringTable t(true);
    const std::string &firstText = t.GetString(t.Add("a text longer than the small-string buffer"));
    const char *firstData = firstText.data();
    // Past the pre-sized 65,536 ids and past several rehashes of the dictionary.
    const int n = 70000;
    for (int i = 1; i < n; ++i)
        ASSERT_EQ(t.Add("s" + std::to_string(i)), i + 1);
    EXPECT_EQ(firstText, "a text longer than the small-string buffer");
    EXPECT_EQ(firstText.data(), firstData);
    for (int i = 1; i < n; i += 997)
        EXPECT_EQ(t.IndexOf("s" + std::to_string(i)), i + 1);
    EXPECT_EQ(t.GetCount(), n + 1);
}

// Spellings of every length to past the remembered ones, differing from each other in a single byte
// anywhere (the last one included), in other cases, with bytes above 127 and in numbers that evict
// remembered ones, asked twice over: every id and text must be those of adding the lower-cased text.
TEST(StringTable, AddLowerCaseMatchesAddOfTheLowerCasedText) {
    const std::string base = "AbcDefghijklmnopqrstuvwxyZ0123456789";
    std::vector<std::string> texts;
    for (std::size_t len = 0; len <= 30; ++len) {
        const std::string text = base.substr(0, len);
        texts.push_back(text);
        texts.push_back(AsciiUpperCase(text));
        for (std::size_t at = 0; at < len; ++at)
            for (char c : {'_', '\xC4'}) {
                std::string other = text;
                other[at] = c;
                texts.push_back(other);
            }
    }
    for (int i = 0; i < 20000; ++i)
        texts.push_back((i % 2 ? "Name" : "NAME") + std::to_string(i % 12000));
    for (bool caseSensitive : {false, true}) {
        TStringTable t(caseSensitive), expected(caseSensitive);
        // A spelling added as it is first keeps that spelling in a case-blind table.
        EXPECT_EQ(t.Add("Mixed"), expected.Add("Mixed"));
        texts.push_back("mIXED");
        for (int pass = 0; pass < 2; ++pass)
            for (const std::string &text : texts) {
                const int id = t.AddLowerCase(text);
                ASSERT_EQ(id, expected.Add(AsciiLowerCase(text))) << text << " (pass " << pass << ")";
                ASSERT_EQ(t.GetString(id), expected.GetString(id)) << text;
            }
        EXPECT_EQ(t.GetCount(), expected.GetCount());
        texts.pop_back();
    }
}

TEST(StringTable, GetStringOfUnknownIdThrows) {
    TStringTable t(false);
    EXPECT_THROW(t.GetString(1), EListError);
    EXPECT_THROW(t.GetString(-1), EListError);
}

TEST(StringTable, LockedOperationsFromSeveralThreads) {
    TStringTable t(true);
    std::vector<std::thread> threads;
    for (int w = 0; w < 4; ++w)
        threads.emplace_back([&t] {
            for (int i = 0; i < 5000; ++i) {
                const int id = t.AddLocked("lit" + std::to_string(i));
                EXPECT_EQ(t.GetStringLocked(id), "lit" + std::to_string(i));
            }
        });
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(t.GetCount(), 5001);
}

} // namespace
} // namespace tav

#include "foundation/string_dictionary.h"

#include "foundation/ascii_words.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tav {
namespace {

using TValue = TVelDictionaryString::TValue;

TEST(HashDJB2, KnownValues) {
    struct Case {
        const char *text;
        std::uint32_t hash;
    } cases[] = {
        {"", 5381u},
        {"a", 177670u},
        {"abc", 193485963u},
        // Wraps modulo 2^32.
        {"TCustomApplicationServices", 0x80228eacu},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HashDJB2(c.text), c.hash) << c.text;
    EXPECT_EQ(HashDJB2Upper("abc"), HashDJB2("ABC"));
    EXPECT_EQ(HashDJB2Upper("\xC3\xA9x"), HashDJB2("\xC3\xA9X")); // only a-z fold
}

// The hashes read the text a word at a time; they must agree with h := h * 33 + c byte by byte for every
// length and position (words, a short text, a last part) and for the bytes around a-z and of 128 and
// above. Each text sits in a heap block of exactly its size, so that a read past it is caught under the
// address sanitizer.
TEST(HashDJB2, WordsAgreeWithBytewiseDefinition) {
    const std::string bytes = "@AZ[`az{0_~\x7F\x80\xC1\xE1\xFA\xFF";
    auto bytewise = [](const char *p, std::size_t n, bool fold) {
        std::uint32_t h = 5381;
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char c = static_cast<unsigned char>(p[i]);
            if (fold && c >= 'a' && c <= 'z') c -= 32;
            h = h * 33 + c;
        }
        return h;
    };
    std::mt19937 random(34);
    for (std::size_t n = 0; n <= 40; ++n)
        for (int round = 0; round < 20; ++round) {
            auto text = std::make_unique<char[]>(n);
            for (std::size_t i = 0; i < n; ++i)
                text[i] = bytes[random() % bytes.size()];
            const std::string_view s(text.get(), n);
            ASSERT_EQ(HashDJB2(s), bytewise(text.get(), n, false)) << n;
            ASSERT_EQ(HashDJB2Upper(s), bytewise(text.get(), n, true)) << n;
        }
}

// Keys are compared a word at a time: one differing byte must count wherever it sits (a short key, the
// first word, the overlapping last word), and only a-z / A-Z pairs may match across case.
TEST(SameWords, FindsADifferenceInEveryPosition) {
    struct Case {
        char a, b;
        bool sameFolded;
    } cases[] = {{'a', 'A', true},        {'z', 'Z', true},        {'q', 'q', true},
                 {'a', 'b', false},       {'@', '`', false},       {'[', '{', false},
                 {'\xE1', '\xC1', false}, {'\xFA', '\xDA', false}, {'\x80', '\xA0', false},
                 {'_', '\x7F', false}};
    for (std::size_t n = 1; n <= 20; ++n)
        for (std::size_t pos = 0; pos < n; ++pos)
            for (const Case &c : cases) {
                std::string a(n, 'x'), b(n, 'x');
                a[pos] = c.a;
                b[pos] = c.b;
                EXPECT_EQ(SameWords<true>(a.data(), b.data(), n), c.sameFolded)
                    << n << " " << pos << " " << int(c.a);
                EXPECT_EQ(SameWords<false>(a.data(), b.data(), n), c.a == c.b) << n << " " << pos;
                b.assign(n, 'X');
                b[pos] = c.b;
                EXPECT_EQ(SameWords<true>(a.data(), b.data(), n), c.sameFolded)
                    << n << " " << pos << " " << int(c.a);
            }
}

TEST(BucketSizes, LadderThenDoubling) {
    struct Case {
        int size, next;
    } cases[] = {{0, 53},    {10, 53},       {53, 97},         {389, 769},
                 {400, 769}, {65536, 98317}, {786432, 786433}, {786433, 1572867}};
    for (const Case &c : cases)
        EXPECT_EQ(NextBucketSize(c.size), c.next) << c.size;
}

// Keys "k0", "k1", ... that share one bucket of a dictionary with `size` buckets.
std::vector<std::string> CollidingKeys(int size, std::size_t n, bool caseSensitive = false) {
    auto bucket = [&](const std::string &k) {
        return (caseSensitive ? HashDJB2(k) : HashDJB2Upper(k)) % static_cast<std::uint32_t>(size);
    };
    std::vector<std::string> keys{"k0"};
    for (int i = 1; keys.size() < n; ++i) {
        std::string k = "k" + std::to_string(i);
        if (bucket(k) == bucket(keys[0])) keys.push_back(k);
    }
    return keys;
}

TEST(VelDictionaryString, DuplicateKeyFindsFirstInserted) {
    TVelDictionaryString d(false, 53);
    d.Add("Foo", 1);
    d.Add("FOO", 2);
    EXPECT_EQ(d.GetCount(), 2);
    TValue v = 0;
    ASSERT_TRUE(d.Find("foo", v));
    EXPECT_EQ(v, 1);
}

TEST(VelDictionaryString, CaseRules) {
    TVelDictionaryString ci(false, 53);
    ci.Add("Foo", 1);
    TValue v = 0;
    EXPECT_TRUE(ci.Find("FOO", v));
    EXPECT_TRUE(ci.Exists("fOo"));
    EXPECT_FALSE(ci.Exists("Fo"));

    TVelDictionaryString cs(true, 53);
    cs.AddCaseSensitive("Foo", 1);
    cs.AddCaseSensitive("FOO", 2);
    ASSERT_TRUE(cs.FindCaseSensitive("FOO", v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(cs.FindCaseSensitive("Foo", v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(cs.FindCaseSensitive("foo", v));
}

TEST(VelDictionaryString, GrowsAlongLadderKeepingEntries) {
    struct Case {
        int size, entries, sizeBefore, sizeAfter;
    } cases[] = {{53, 27, 53, 97}, {65536, 32768, 65536, 98317}};
    for (const Case &c : cases) {
        TVelDictionaryString d(false, c.size);
        for (int i = 0; i < c.entries - 1; ++i)
            d.Add("key" + std::to_string(i), i);
        EXPECT_EQ(d.GetSize(), c.sizeBefore);
        d.Add("key" + std::to_string(c.entries - 1), c.entries - 1);
        EXPECT_EQ(d.GetSize(), c.sizeAfter);
        EXPECT_EQ(d.GetCount(), c.entries);
        for (int i = 0; i < c.entries; ++i) {
            TValue v = -1;
            ASSERT_TRUE(d.Find("KEY" + std::to_string(i), v)) << i;
            EXPECT_EQ(v, i);
        }
    }
}

TEST(VelDictionaryString, DeleteKeepsTheRestOfTheBucket) {
    const int size = 1000;
    const auto keys = CollidingKeys(size, 3); // inline, then chain newest first: keys[2], keys[1]
    struct Case {
        std::size_t deleted;
    } cases[] = {{0}, {1}, {2}};
    for (const Case &c : cases) {
        TVelDictionaryString d(false, size);
        for (std::size_t i = 0; i < keys.size(); ++i)
            d.Add(keys[i], TValue(i));
        ASSERT_TRUE(d.Delete(keys[c.deleted]));
        EXPECT_EQ(d.GetCount(), 2);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            TValue v = -1;
            EXPECT_EQ(d.Find(keys[i], v), i != c.deleted) << c.deleted << " " << i;
            if (i != c.deleted) {
                EXPECT_EQ(v, TValue(i));
            }
        }
        EXPECT_FALSE(d.Delete(keys[c.deleted]));
    }
}

TEST(VelDictionaryString, DeleteOfAbsentKeyChangesNothing) {
    TVelDictionaryString d(false, 53);
    EXPECT_FALSE(d.Delete(""));
    d.Add("a", 1);
    EXPECT_FALSE(d.Delete(""));
    EXPECT_FALSE(d.Delete("b"));
    EXPECT_EQ(d.GetCount(), 1);
}

TEST(VelDictionaryString, DeleteOnCaseSensitiveDictionaryUsesItsBucketRule) {
    TVelDictionaryString d(true, 1000);
    const auto keys = CollidingKeys(1000, 2, true);
    d.AddCaseSensitive("Foo", 1);
    d.AddCaseSensitive("FOO", 2);
    for (const auto &k : keys)
        d.AddCaseSensitive(k, 3);
    EXPECT_FALSE(d.Delete("foo"));
    ASSERT_TRUE(d.Delete("Foo"));
    TValue v = 0;
    EXPECT_FALSE(d.FindCaseSensitive("Foo", v));
    ASSERT_TRUE(d.FindCaseSensitive("FOO", v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(d.Delete(keys[1]));
    EXPECT_TRUE(d.FindCaseSensitive(keys[0], v));
    EXPECT_EQ(d.GetCount(), 2);
}

// Deleted entries make room for later ones; neither the reuse nor the growth that follows may lose or
// revive an entry.
TEST(VelDictionaryString, DeletedEntriesAreReusedThroughGrowth) {
    TVelDictionaryString d(false, 53);
    for (int i = 0; i < 20; ++i)
        d.Add("k" + std::to_string(i), i);
    for (int i = 0; i < 20; i += 2)
        ASSERT_TRUE(d.Delete("k" + std::to_string(i)));
    for (int i = 20; i < 60; ++i)
        d.Add("k" + std::to_string(i), i);
    EXPECT_GT(d.GetSize(), 97);
    EXPECT_EQ(d.GetCount(), 50);
    for (int i = 0; i < 60; ++i) {
        TValue v = -1;
        const bool kept = i >= 20 || i % 2 == 1;
        ASSERT_EQ(d.Find("K" + std::to_string(i), v), kept) << i;
        if (kept) {
            EXPECT_EQ(v, i);
        }
    }
}

TEST(VelDictionaryString, FindOrAddHashesOnceAndAddsOnlyAMiss) {
    TVelDictionaryString ci(false, 53);
    TVelDictionaryString cs(true, 53);
    for (int i = 0; i < 40; ++i) { // grows on the way
        TValue v = i;
        ASSERT_FALSE(ci.FindOrAdd("Key" + std::to_string(i), v)) << i;
        v = i;
        ASSERT_FALSE(cs.FindOrAddCaseSensitive("Key" + std::to_string(i), v)) << i;
    }
    EXPECT_GT(ci.GetSize(), 53);
    struct Case {
        TVelDictionaryString &d;
        bool caseSensitive;
        const char *key;
        bool found;
        TValue value; // the value found or added
    } cases[] = {{ci, false, "KEY7", true, 7},     {ci, false, "key39", true, 39},
                 {ci, false, "Key40", false, 100}, {cs, true, "Key7", true, 7},
                 {cs, true, "KEY7", false, 100},   {cs, true, "KEY7", true, 100}};
    for (const Case &c : cases) {
        const int count = c.d.GetCount();
        TValue v = 100;
        EXPECT_EQ(c.caseSensitive ? c.d.FindOrAddCaseSensitive(c.key, v) : c.d.FindOrAdd(c.key, v), c.found)
            << c.key;
        EXPECT_EQ(v, c.value) << c.key;
        EXPECT_EQ(c.d.GetCount(), count + (c.found ? 0 : 1)) << c.key;
        TValue again = -1;
        ASSERT_TRUE(c.caseSensitive ? c.d.FindCaseSensitive(c.key, again) : c.d.Find(c.key, again)) << c.key;
        EXPECT_EQ(again, c.value) << c.key;
    }
}

// The keys share one buffer; a removed entry leaves its room to a later key that fits there. Neither a
// shorter nor a longer key may overwrite another entry's key.
TEST(VelDictionaryString, KeysSurviveReuseOfRemovedRoom) {
    TVelDictionaryString d(false, 53);
    const std::vector<std::string> kept = {"alpha", "TCustomApplicationServices", "b", ""};
    d.Add("a-rather-long-key-to-remove", 1);
    for (std::size_t i = 0; i < kept.size(); ++i)
        d.Add(kept[i], TValue(10 + i));
    ASSERT_TRUE(d.Delete("A-RATHER-LONG-KEY-TO-REMOVE"));
    d.Add("short", 2); // fits the removed room
    ASSERT_TRUE(d.Delete("short"));
    d.Add("a key longer than the room that is left", 3);
    TValue v = 0;
    EXPECT_FALSE(d.Find("a-rather-long-key-to-remove", v));
    EXPECT_FALSE(d.Find("short", v));
    ASSERT_TRUE(d.Find("A KEY LONGER THAN THE ROOM THAT IS LEFT", v));
    EXPECT_EQ(v, 3);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(d.Find(kept[i], v)) << kept[i];
        EXPECT_EQ(v, TValue(10 + i)) << kept[i];
    }
    EXPECT_EQ(d.GetCount(), 5);
}

TEST(VelDictionaryString, ClearReturnsToInitialSize) {
    TVelDictionaryString d(false, 53);
    for (int i = 0; i < 100; ++i)
        d.Add("k" + std::to_string(i), i);
    ASSERT_GT(d.GetSize(), 53);
    d.Clear();
    EXPECT_EQ(d.GetSize(), 53);
    EXPECT_EQ(d.GetCount(), 0);
    EXPECT_FALSE(d.Exists("k1"));
    d.Add("k1", 1);
    EXPECT_TRUE(d.Exists("K1"));
}

struct TCounted {
    static inline int Alive = 0;
    TCounted() { ++Alive; }
    ~TCounted() { --Alive; }
};

TValue NewCounted() {
    return reinterpret_cast<TValue>(new TCounted);
}

TEST(VelDictionaryString, OwnedValuesAreFreedOnce) {
    const auto keys = CollidingKeys(53, 3);
    {
        TVelDictionaryString d(false, 53, TVelDictionaryString::FreeObject<TCounted>);
        for (const auto &k : keys)
            d.Add(k, NewCounted());
        for (int i = 0; i < 30; ++i)
            d.Add("x" + std::to_string(i), NewCounted()); // grows
        d.Add("nil", 0);
        EXPECT_EQ(TCounted::Alive, 33);
        EXPECT_TRUE(d.Delete(keys[0]));
        EXPECT_TRUE(d.Delete(keys[2]));
        EXPECT_EQ(TCounted::Alive, 31);
        d.Clear();
        EXPECT_EQ(TCounted::Alive, 0);
        d.Add("again", NewCounted());
    }
    EXPECT_EQ(TCounted::Alive, 0);
}

TEST(VelDictionaryDualNumeric, CreatedClearedFreed) {
    TVelDictionaryDualNumeric d(10000, TVelDictionaryString::FreeObject<TCounted>);
    EXPECT_EQ(d.GetSize(), 10000);
    EXPECT_TRUE(d.GetOwnsObjects());
    d.Clear();
    EXPECT_EQ(d.GetCount(), 0);
}

} // namespace
} // namespace tav

#include "foundation/hash_dictionaries.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

struct TRecord {
    static inline int Alive = 0;
    int Id;
    explicit TRecord(int id) : Id(id) { ++Alive; }
    ~TRecord() { --Alive; }
};

using TNumeric = THashDictionaryNumeric<TRecord>;

TEST(HashDictionaryNumeric, GrowsAt195thEntryKeepingAll) {
    TNumeric d(389);
    d.SetOwnsObjects(true);
    for (int i = 0; i < 194; ++i)
        d.Add(static_cast<std::uint64_t>(i) * 7, new TRecord(i));
    EXPECT_EQ(d.GetSize(), 389);
    d.Add(194 * 7, new TRecord(194));
    EXPECT_EQ(d.GetSize(), 769);
    EXPECT_EQ(d.GetCount(), 195);
    for (int i = 0; i < 195; ++i) {
        TRecord *r = nullptr;
        ASSERT_TRUE(d.Find(static_cast<std::uint64_t>(i) * 7, r)) << i;
        EXPECT_EQ(r->Id, i);
    }
}

TEST(HashDictionaryNumeric, SharedBucketNewestFirst) {
    TRecord first(1), second(2);
    TNumeric d(389);
    d.Add(5, &first);
    d.Add(5 + 389, &second);
    d.Add(5, &second); // equal key added later: found first
    EXPECT_EQ(d.BucketOf(5), d.BucketOf(5 + 389));
    TRecord *r = nullptr;
    ASSERT_TRUE(d.Find(5, r));
    EXPECT_EQ(r, &second);
    EXPECT_FALSE(d.Find(6, r));
}

TEST(HashDictionaryNumeric, RemoveFromChain) {
    struct Case {
        std::uint64_t removed;
    } cases[] = {{10}, {10 + 389}, {10 + 2 * 389}, {11}};
    const std::uint64_t keys[] = {10, 10 + 389, 10 + 2 * 389};
    for (const Case &c : cases) {
        TNumeric d(389);
        d.SetOwnsObjects(true);
        for (std::uint64_t k : keys)
            d.Add(k, new TRecord(static_cast<int>(k)));
        d.Remove(c.removed);
        for (std::uint64_t k : keys) {
            TRecord *r = nullptr;
            EXPECT_EQ(d.Find(k, r), k != c.removed) << c.removed << " " << k;
        }
        EXPECT_EQ(TRecord::Alive, c.removed == 11 ? 3 : 2);
    }
    EXPECT_EQ(TRecord::Alive, 0);
}

TEST(HashDictionaryNumeric, AddAtAComputedBucket) {
    TRecord rec(1);
    TNumeric d(389);
    TRecord *r = nullptr;
    const std::uint64_t key = 1000;
    ASSERT_FALSE(d.Find(key, r));
    d.AddAt(static_cast<int>(key % 389), key, &rec);
    ASSERT_TRUE(d.Find(key, r));
    EXPECT_EQ(r, &rec);
}

TEST(HashDictionaryNumeric, ForEachStopsAtFirstFalse) {
    TNumeric d(53);
    std::vector<TRecord> recs;
    recs.reserve(5);
    for (int i = 0; i < 5; ++i)
        recs.emplace_back(i);
    for (int i = 0; i < 5; ++i)
        d.Add(static_cast<std::uint64_t>(i), &recs[static_cast<std::size_t>(i)]);
    int visited = 0;
    EXPECT_EQ(d.ForEach([&](TNumeric::TNode &) { return ++visited, true; }), nullptr);
    EXPECT_EQ(visited, 5);
    visited = 0;
    TNumeric::TNode *stop = d.ForEach([&](TNumeric::TNode &n) { return ++visited, n.Key != 2; });
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->Key, 2u);
    EXPECT_EQ(visited, 3); // buckets in index order: keys 0, 1, 2
}

TEST(HashDictionaryNumeric, DestroyingAnOwningDictionaryFreesEachValueOnce) {
    {
        TNumeric d(53);
        d.SetOwnsObjects(true);
        for (int i = 0; i < 100; ++i)
            d.Add(static_cast<std::uint64_t>(i % 60), new TRecord(i));
        EXPECT_EQ(TRecord::Alive, 100);
    }
    EXPECT_EQ(TRecord::Alive, 0);
}

TEST(HashDictionaryFamily, BucketRules) {
    TByteArrayKey key{};
    key[127] = 5;
    EXPECT_EQ(HashByteArray(key), 5u);
    key[126] = 1;
    EXPECT_EQ(HashByteArray(key), (1u << 2) ^ 5u);
    key[0] = 0x80; // rotated 127 * 2 bits: wraps around the 32 bits
    EXPECT_EQ(HashByteArray(key), std::rotl(0x80u, 254 % 32) ^ (1u << 2) ^ 5u);

    THashByteArrayDictionary<int> bytes(53);
    int v = 0;
    bytes.Add(key, &v);
    int *found = nullptr;
    EXPECT_TRUE(bytes.Find(key, found));

    THashPointerDictionary<int> pointers(97);
    pointers.Add(&v, &v);
    EXPECT_EQ(pointers.BucketOf(&v), static_cast<int>(reinterpret_cast<std::uintptr_t>(&v) % 97));
    EXPECT_TRUE(pointers.Find(&v, found));

    THashStringDictionary<int> strings(53, {[](std::string_view k, int size) {
                                           return static_cast<std::uint32_t>(k.size()) %
                                                  static_cast<std::uint32_t>(size);
                                       }});
    strings.Add("abc", &v);
    EXPECT_EQ(strings.BucketOf("xyz"), 3);
    EXPECT_TRUE(strings.Find("abc", found));
    EXPECT_FALSE(strings.Find("xyz", found));
}

} // namespace
} // namespace tav

#include "foundation/dyn_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

int A, B, C;

TEST(DynPointerArray, GrowsByDelta) {
    TDynPointerArray<int> a(8, 8);
    for (int i = 0; i < 8; ++i)
        a.Add(&A);
    EXPECT_EQ(a.GetCapacity(), 8);
    a.Add(&B);
    EXPECT_EQ(a.GetCapacity(), 16);
    EXPECT_EQ(a.GetCount(), 9);
    EXPECT_EQ(a.GetItem(8), &B);
}

TEST(DynPointerArray, SetItemBeyondStorage) {
    TDynPointerArray<int> a(8, 8);
    a.Add(&A);
    a.Add(&B);
    a.Add(&C);
    a.SetItem(100, &A);
    EXPECT_EQ(a.GetCapacity(), 109);
    EXPECT_EQ(a.GetCount(), 101);
    for (int i = 3; i < 100; ++i)
        EXPECT_EQ(a.GetItem(i), nullptr) << i;
    EXPECT_EQ(a.GetItem(100), &A);
    a.SetItem(1, &C); // inside: Count stays
    EXPECT_EQ(a.GetCount(), 101);
    EXPECT_EQ(a.GetItem(1), &C);
}

TEST(DynPointerArray, PackDeleteAddUnique) {
    TDynPointerArray<int> a(4, 4);
    for (int *p : {(int *)nullptr, &A, (int *)nullptr, &B, &C})
        a.Add(p);
    a.Pack();
    EXPECT_EQ(std::vector<int *>(a.begin(), a.end()), (std::vector<int *>{&A, &B, &C}));
    a.AddUnique(&B);
    EXPECT_EQ(a.GetCount(), 3);
    a.Delete(0);
    EXPECT_EQ(std::vector<int *>(a.begin(), a.end()), (std::vector<int *>{&B, &C}));
    a.Delete(1);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetItem(0), &B);
    EXPECT_EQ(a.IndexOf(&C), -1);
}

TEST(DynPointerArray, ClearAndCopyFrom) {
    TDynPointerArray<int> a(64, 64);
    for (int i = 0; i < 1000; ++i)
        a.Add(&A);
    EXPECT_EQ(a.GetCapacity(), 1024);
    a.Clear();
    EXPECT_EQ(a.GetCapacity(), 64);
    EXPECT_FALSE(a.Any());

    TDynPointerArray<int> src(8, 8);
    src.Add(&B);
    src.Add(&C);
    a.CopyFrom(&src);
    EXPECT_EQ(a.GetCapacity(), 2);
    EXPECT_EQ(std::vector<int *>(a.begin(), a.end()), (std::vector<int *>{&B, &C}));
    a.CopyFrom(nullptr);
    EXPECT_EQ(a.GetCount(), 2);
}

struct TCounted {
    static inline std::vector<int> Freed;
    int Id;
    ~TCounted() { Freed.push_back(Id); }
};

TEST(DynPointerArray, OwningArrayFreesEachItemOnceLastFirst) {
    TCounted::Freed.clear();
    {
        TDynPointerArray<TCounted> a(2, 2, true);
        for (int i = 0; i < 5; ++i)
            a.Add(new TCounted{i});
    }
    EXPECT_EQ(TCounted::Freed, (std::vector<int>{4, 3, 2, 1, 0}));
    TCounted kept{9};
    {
        TDynPointerArray<TCounted> a(2, 2);
        a.Add(&kept);
    }
    EXPECT_EQ(TCounted::Freed.size(), 5u);
}

TEST(DynIntegerArray, GetAsText) {
    struct Case {
        std::vector<int> items;
        const char *text;
    } cases[] = {{{}, ""}, {{7}, "[7]"}, {{1, 2, 3}, "[1,2,3]"}, {{-5, 0}, "[-5,0]"}};
    for (const Case &c : cases) {
        TDynIntegerArray a(1, 1);
        for (int v : c.items)
            a.Add(v);
        EXPECT_EQ(a.GetAsText(), c.text);
    }
}

TEST(DynIntegerArray, Operations) {
    TDynIntegerArray a(2, 3);
    a.Add(4);
    a.Add(5);
    a.Add(6);
    EXPECT_EQ(a.GetCapacity(), 5);
    a.AddUnique(5);
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_TRUE(a.Contains(6));
    EXPECT_EQ(a.IndexOf(6), 2);
    a.Delete(0);
    EXPECT_EQ(a.GetAsText(), "[5,6]");
    a.SetItem(7, 1);
    EXPECT_EQ(a.GetCapacity(), 11);
    EXPECT_EQ(a.GetAsText(), "[5,6,0,0,0,0,0,1]");
    a.Clear();
    EXPECT_EQ(a.GetCapacity(), 2);
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(DynStringArray, GrowsByDeltaAndKeepsReferences) {
    TDynStringArray a(65536, 4096, true);
    const std::string &first = a.GetItem(a.Add("first"));
    for (int i = 1; i < 65536; ++i)
        a.Add(std::to_string(i));
    EXPECT_EQ(a.GetCapacity(), 65536);
    EXPECT_EQ(a.Add("65536"), 65536);
    EXPECT_EQ(a.GetCapacity(), 69632);
    EXPECT_EQ(first, "first");
    EXPECT_EQ(&first, &a.GetItem(0));
    EXPECT_EQ(a.GetItem(40000), "40000");
    EXPECT_EQ(a.GetCount(), 65537);
}

// Strings too long to sit inside their slot own heap text: each must be kept intact across block
// boundaries and freed with the array, also from a block only partly filled (a leak checker sees it).
TEST(DynStringArray, KeepsLongStringsAcrossBlocks) {
    auto text = [](int i) { return std::string(40, 'x') + std::to_string(i); };
    TDynStringArray a(0, 16, false);
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ(a.Add(text(i)), i);
    for (int i : {0, 1023, 1024, 1499})
        EXPECT_EQ(a.GetItem(i), text(i));
    EXPECT_EQ(a.GetItem(1024).size(), 44u);
}

} // namespace
} // namespace tav

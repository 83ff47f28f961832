#include "foundation/pointer_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

int A, B, C;

std::vector<int *> Items(const TVelList<int> &l) {
    return {l.begin(), l.end()};
}

// Capacity after each Add, for lists created with different initial capacities.
TEST(VelList, GrowthSteps) {
    struct Case {
        std::int64_t initialCapacity;
        std::vector<std::pair<int, std::int64_t>> capacityAfterAdds; // (number of Adds, capacity)
    } cases[] = {
        {0, {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 24}, {25, 40}}},
        {8, {{0, 8}, {8, 8}, {9, 24}}},
        {200, {{200, 200}, {201, 250}}},
    };
    for (const Case &c : cases) {
        TVelList<int> l(c.initialCapacity);
        int added = 0;
        for (auto [adds, capacity] : c.capacityAfterAdds) {
            while (added < adds) {
                EXPECT_EQ(l.Add(&A), added);
                ++added;
            }
            EXPECT_EQ(l.GetCapacity(), capacity) << c.initialCapacity << " after " << adds;
        }
    }
}

TEST(VelList, GrownLengthRule) {
    struct Case {
        std::int64_t length, grown;
    } cases[] = {{0, 4},
                 {7, 11},
                 {8, 24},
                 {128, 144},
                 {129, 161},
                 {8388607, 10485758},
                 {8388608, 9437184},
                 {134217727, 150994942},
                 {134217728, 150994944}};
    for (const Case &c : cases)
        EXPECT_EQ(TVelList<int>::GrownLength(c.length), c.grown) << c.length;
}

TEST(VelList, ClearReleasesStorageAndRegrowsFromInitialCapacity) {
    TVelList<int> l(8);
    for (int i = 0; i < 10; ++i)
        l.Add(&A);
    l.Clear();
    EXPECT_EQ(l.GetCapacity(), 0);
    EXPECT_FALSE(l.Any());
    l.Add(&B);
    EXPECT_EQ(l.GetCapacity(), 24);
    EXPECT_EQ(Items(l), std::vector<int *>{&B});
}

TEST(VelList, AddUniquePackDelete) {
    TVelList<int> l(4);
    for (int *p : {(int *)nullptr, &A, (int *)nullptr, &B, &C})
        l.Add(p);
    l.Pack();
    EXPECT_EQ(Items(l), (std::vector<int *>{&A, &B, &C}));
    EXPECT_EQ(l.AddUnique(&B), -1);
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.IndexOf(&C), 2);
    l.Delete(1);
    EXPECT_EQ(Items(l), (std::vector<int *>{&A, &C}));
    EXPECT_EQ(l.AddUnique(&B), 2);
}

TEST(VelList, CopyFrom) {
    TVelList<int> src(16), dst(4);
    src.Add(&A);
    src.Add(&B);
    dst.Add(&C);
    dst.CopyFrom(&src);
    EXPECT_EQ(Items(dst), (std::vector<int *>{&A, &B}));
    EXPECT_EQ(dst.GetCapacity(), 2);
    dst.CopyFrom(nullptr);
    EXPECT_EQ(dst.GetCount(), 2);
}

} // namespace
} // namespace tav

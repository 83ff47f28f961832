#include "foundation/auto_list.h"

#include "foundation/raised_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tav {
namespace {

struct TNode {
    int value;
};

std::vector<TNode *> Items(const TAutoList<TNode> &list) {
    return {list.begin(), list.end()};
}

TEST(AutoList, AddInsertRemoveAndPack) {
    TNode a{1}, b{2}, c{3};
    TAutoList<TNode> list;
    EXPECT_FALSE(list.Any());
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&b), 1);
    list.Add(&a);
    list.Insert(3, &c); // Count itself is a valid place
    list.Insert(0, nullptr);
    EXPECT_EQ(Items(list), (std::vector<TNode *>{nullptr, &a, &b, &a, &c}));

    EXPECT_EQ(list.Remove(&a), 1); // only the first occurrence
    EXPECT_EQ(Items(list), (std::vector<TNode *>{nullptr, &b, &a, &c}));
    EXPECT_EQ(list.Remove(&a), 2);
    EXPECT_EQ(list.Remove(&a), -1);
    EXPECT_EQ(list.IndexOf(&c), 2);

    list.Put(1, nullptr);
    list.Pack();
    EXPECT_EQ(Items(list), (std::vector<TNode *>{&c}));
    EXPECT_EQ(a.value + b.value + c.value, 6); // nothing was freed
}

TEST(AutoList, CountCapacityAndSort) {
    TNode a{2}, b{1}, c{2};
    TAutoList<TNode> list;
    list.Add(&a);
    list.SetCount(3);
    EXPECT_EQ(Items(list), (std::vector<TNode *>{&a, nullptr, nullptr}));
    list.Put(1, &b);
    list.Put(2, &c);
    list.Sort([](TNode *x, TNode *y) { return x->value - y->value; });
    EXPECT_EQ(Items(list), (std::vector<TNode *>{&b, &a, &c}));
    list.SetCount(1);
    EXPECT_EQ(Items(list), (std::vector<TNode *>{&b}));
    list.SetCapacity(50);
    EXPECT_GE(list.GetCapacity(), 50);
    list.SetCapacity(0);
    EXPECT_EQ(list.GetCapacity(), 1);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_THROW(list.SetCount(-1), EListError);
}

TEST(AutoList, IndexOutsideTheListIsAnError) {
    TNode a{1};
    TAutoList<TNode> list;
    list.Add(&a);
    const struct {
        const char *name;
        std::function<void(TAutoList<TNode> &)> call;
        const char *message;
    } cases[] = {
        {"Get", [](TAutoList<TNode> &l) { l.Get(1); }, "List index out of bounds (1). Valid range is 0..0"},
        {"Put", [](TAutoList<TNode> &l) { l.Put(-1, nullptr); }, "List index out of bounds (-1)."},
        {"Delete", [](TAutoList<TNode> &l) { l.Delete(1); }, "List index out of bounds (1)."},
        {"Insert", [](TAutoList<TNode> &l) { l.Insert(2, nullptr); }, "List index out of bounds (2)."},
        {"empty", [](TAutoList<TNode> &) { TAutoList<TNode>().Get(0); },
         "List index out of bounds (0). The list is empty"},
    };
    for (const auto &c : cases)
        EXPECT_THAT(RaisedText<EListError>([&] { c.call(list); }), ::testing::StartsWith(c.message))
            << c.name;
    EXPECT_EQ(Items(list), std::vector<TNode *>{&a});
}

} // namespace
} // namespace tav

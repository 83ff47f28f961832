#include "foundation/fixed_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

int A, B, C, X;

using TStack = TFixedPointerStack<int>;

std::vector<int *> Items(const TStack &s) {
    std::vector<int *> v;
    for (int i = 0; i < s.GetCount(); ++i)
        v.push_back(s.GetItem(i));
    return v;
}

TStack Make(std::initializer_list<int *> items) {
    TStack s;
    for (int *p : items)
        s.Push(p);
    return s;
}

TEST(FixedPointerStack, Operations) {
    struct Case {
        const char *name;
        void (*op)(TStack &);
        std::vector<int *> expected;
    } cases[] = {
        {"PopUntil B", [](TStack &s) { s.PopUntil(&B); }, {&A}},
        {"PopUntil absent", [](TStack &s) { s.PopUntil(&X); }, {}},
        {"Remove B", [](TStack &s) { EXPECT_EQ(s.Remove(&B), 1); }, {&A, &C}},
        {"Remove absent", [](TStack &s) { EXPECT_EQ(s.Remove(&X), -1); }, {&A, &B, &C}},
        {"PushBottom X", [](TStack &s) { s.PushBottom(&X); }, {&X, &A, &B, &C}},
        {"SetLevel 1", [](TStack &s) { s.SetLevel(1); }, {&A}},
        {"Pop", [](TStack &s) { EXPECT_EQ(s.Pop(), &C); }, {&A, &B}},
        {"Drop", [](TStack &s) { EXPECT_EQ(s.Drop(), 2); }, {&A, &B}},
        {"ReplaceTop", [](TStack &s) { EXPECT_EQ(s.ReplaceTop(&X), 2); }, {&A, &B, &X}},
        {"Clear", [](TStack &s) { s.Clear(); }, {}},
    };
    for (const Case &c : cases) {
        TStack s = Make({&A, &B, &C});
        c.op(s);
        EXPECT_EQ(Items(s), c.expected) << c.name;
        // The slots above the new top are empty, except after Remove, which keeps the old top slot.
        if (c.op != cases[2].op) {
            for (int i = s.GetCount(); i < 3; ++i)
                EXPECT_EQ(s.GetItem(i), nullptr) << c.name << " slot " << i;
        }
    }
}

TEST(FixedPointerStack, Queries) {
    TStack s = Make({&A, &B, &A});
    EXPECT_EQ(s.IndexOf(&A), 2);
    EXPECT_TRUE(s.Contains(&B));
    EXPECT_FALSE(s.Contains(&C));
    EXPECT_EQ(s.GetBottom(), &A);
    EXPECT_EQ(s.GetTop(), &A);
    s.PopUntil(&A);
    EXPECT_EQ(Items(s), (std::vector<int *>{&A, &B}));

    TStack empty;
    EXPECT_EQ(empty.Peek(), nullptr);
    EXPECT_EQ(empty.GetBottom(), nullptr);
    EXPECT_FALSE(empty.Any());
}

TEST(FixedPointerStack, The257thPushThrows) {
    TStack s;
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(s.Push(&A), i);
    EXPECT_THROW(s.Push(&B), EOverflowError);
    EXPECT_THROW(s.PushBottom(&B), EOverflowError);
    EXPECT_EQ(s.GetCount(), 256);
    EXPECT_EQ(s.GetTop(), &A);
    EXPECT_EQ(s.GetBottom(), &A);
}

TEST(FixedPointerStack, TopOfEmptyStackThrows) {
    TStack s;
    EXPECT_THROW(s.Pop(), EOverflowError);
    EXPECT_THROW(s.Drop(), EOverflowError);
    EXPECT_THROW(s.GetTop(), EOverflowError);
    EXPECT_THROW(s.ReplaceTop(&A), EOverflowError);
    EXPECT_EQ(s.GetCount(), 0);
}

TEST(FixedPointerStack, IndexesAndLevelsOutsideTheSlotsThrow) {
    TStack s = Make({&A});
    EXPECT_THROW(s.GetItem(256), EOverflowError);
    EXPECT_THROW(s.SetItem(-1, &A), EOverflowError);
    EXPECT_THROW(s.SetLevel(257), EOverflowError);
    s.SetItem(255, &B); // above the top: Count unchanged
    EXPECT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.GetItem(255), &B);
}

TEST(PointerStack, LastItemIsTheTop) {
    TPointerStack<int> s;
    s.push_back(&A);
    s.push_back(&B);
    EXPECT_EQ(s.back(), &B);
}

} // namespace
} // namespace tav

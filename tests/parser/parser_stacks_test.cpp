#include "parser/parser_stacks.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

#include "machinery_fixture.h"
#include "model/element_pools.h"

namespace tav {
namespace {

using Codes = std::vector<std::uint8_t>;

// One operation on a code stack: 'u' push, 'o' pop, 'e' pop entirely, 'r' remove (declaration stack).
struct StackOp {
    char Op;
    std::uint8_t Code;
};

struct StackCase {
    const char *Name;
    bool DeclStack;
    std::vector<StackOp> Ops;
    Codes Expected;
};

const StackCase StackCases[] = {
    {"inherited replaces the top", false, {{'u', 23}, {'u', 10}, {'u', 19}}, {23, 19}},
    {"inherited on an empty stack is pushed", false, {{'u', 19}}, {19}},
    {"bracket turns an @ operand into indexed", false, {{'u', 1}, {'u', 12}}, {2, 12}},
    {"except goes in at the bottom", false, {{'u', 23}, {'u', 31}, {'u', 14}}, {14, 23, 31}},
    {"finally goes in at the bottom", false, {{'u', 23}, {'u', 16}}, {16, 23}},
    {"pop after a bottom push", false, {{'u', 23}, {'u', 31}, {'u', 14}, {'o', 31}}, {14, 23}},
    {"pop takes everything above", false, {{'u', 20}, {'u', 5}, {'u', 12}, {'o', 5}}, {20}},
    {"pop of an absent code", false, {{'u', 20}, {'o', 4}}, {20}},
    {"pop 10 with 19 present takes only the 10",
     false,
     {{'u', 23}, {'u', 10}, {'u', 12}, {'u', 12}, {'o', 12}, {'u', 29}, {'u', 19}, {'o', 10}},
     {23, 12, 19}},
    {"pop 10 without 19 pops through", false, {{'u', 23}, {'u', 10}, {'u', 12}, {'o', 10}}, {23}},
    {"pop entirely removes every occurrence", false, {{'u', 3}, {'u', 12}, {'u', 3}, {'u', 6}, {'e', 3}}, {}},
    {"pop entirely keeps what lies below", false, {{'u', 20}, {'u', 22}, {'u', 12}, {'e', 22}}, {20}},
    {"declaration 3 twice stays one", true, {{'u', 3}, {'u', 3}}, {3}},
    {"declaration 2 twice stays one", true, {{'u', 2}, {'u', 2}}, {2}},
    {"declaration 3, 11, 3 keeps three", true, {{'u', 3}, {'u', 11}, {'u', 3}}, {3, 11, 3}},
    {"declaration remove keeps the order", true, {{'u', 3}, {'u', 11}, {'u', 3}, {'r', 11}}, {3, 3}},
    {"declaration pop through", true, {{'u', 14}, {'u', 15}, {'u', 5}, {'o', 15}}, {14}},
    {"declaration pop of an absent code", true, {{'u', 14}, {'o', 11}}, {14}},
};

class CodeStacks : public ::testing::TestWithParam<StackCase> {};

TEST_P(CodeStacks, FollowThePushAndPopRules) {
    const StackCase &c = GetParam();
    TMinorCodeTypeStack codes;
    TMinorDeclTypeStack decls;
    for (const StackOp &op : c.Ops) {
        switch (op.Op) {
        case 'u':
            c.DeclStack ? decls.Push(op.Code) : codes.Push(op.Code);
            break;
        case 'o':
            c.DeclStack ? decls.Pop(op.Code) : codes.Pop(op.Code);
            break;
        case 'e':
            codes.PopEntirely(op.Code);
            break;
        case 'r':
            decls.Remove(op.Code);
            break;
        }
    }
    const TCodeByteStack &stack = c.DeclStack ? static_cast<const TCodeByteStack &>(decls) : codes;
    EXPECT_EQ(stack.ToVector(), c.Expected);
    // The per-code counts agree with the slots.
    for (int code = 0; code < 32; ++code) {
        bool present = false;
        for (std::uint8_t v : c.Expected)
            present = present || v == code;
        EXPECT_EQ(stack.Contains(static_cast<std::uint8_t>(code)), present) << "code " << code;
        EXPECT_EQ(((stack.LowCodes() >> code) & 1u) != 0, present) << "mask bit " << code;
    }
    codes.Clear();
    decls.Clear();
    EXPECT_EQ(stack.LowCodes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rules, CodeStacks, ::testing::ValuesIn(StackCases), [](const auto &info) {
    std::string name = info.param.Name;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(CodeStacks, DeepNestingRaisesAndLeavesTheStackWhole) {
    TMinorCodeTypeStack codes;
    for (int i = 0; i < TCodeByteStack::Capacity - 1; ++i)
        codes.Push(MinorCode::Brackets);
    codes.Push(MinorCode::AtOperand);
    EXPECT_THROW(codes.Push(MinorCode::Brackets), EParserNestingTooDeep);
    EXPECT_EQ(codes.Top(), MinorCode::AtOperand); // the 1 was not turned into 2
    EXPECT_THROW(codes.Push(MinorCode::ExceptPart), EParserNestingTooDeep);
    EXPECT_EQ(codes.GetCount(), TCodeByteStack::Capacity);
    codes.Clear();
    EXPECT_FALSE(codes.Contains(MinorCode::Brackets));

    TMinorDeclTypeStack decls;
    for (int i = 0; i < TCodeByteStack::Capacity; ++i)
        decls.Push(MinorDecl::ParamList);
    EXPECT_THROW(decls.Push(MinorDecl::ParamList), EParserNestingTooDeep);
}

TSteerTypeItem Steer(std::uint8_t kind) {
    return {nullptr, kind};
}

std::vector<std::uint8_t> Kinds(const TSteerTypeStack &s) {
    std::vector<std::uint8_t> kinds;
    for (int i = 0; i < s.Count(); ++i)
        kinds.push_back(s.GetItem(i).Kind);
    return kinds;
}

TEST(SteerTypeStack, ClearKeepsWithEntriesAndPopWithEntriesEndsThem) {
    TSteerTypeStack s;
    for (std::uint8_t k : {7, 0, 5})
        s.Push(Steer(k));
    s.Clear(true);
    EXPECT_EQ(Kinds(s), (std::vector<std::uint8_t>{7}));

    for (std::uint8_t k : {0, 5})
        s.Push(Steer(k));
    s.PopWithEntries();
    EXPECT_FALSE(s.Any());

    for (std::uint8_t k : {7, 0, 7, 4})
        s.Push(Steer(k));
    s.PopWithEntries(); // the inner with ends; the outer one stays
    EXPECT_EQ(Kinds(s), (std::vector<std::uint8_t>{7, 0}));
    s.Clear(false);
    EXPECT_FALSE(s.Any());
    EXPECT_THROW(s.Peek(), EOverflowError);
}

TEST(TypecastStack, TopFlags) {
    TTypecastStack t;
    t.Push({});
    t.SetTopAfterAt(true);
    EXPECT_TRUE(t.TopAfterAt());
    EXPECT_FALSE(t.TopOperatorSeen());
    t.Pop();
    EXPECT_THROW(t.SetTopAfterAt(true), EOverflowError);
}

class WithStackTest : public testing::MachineryTest {};

TEST_F(WithStackTest, TwoSubjectsOfOneStatementAreRemovedTogether) {
    TPascalVariable *a = NewPascalVariable("A", {0, 1}, 28);
    TPascalVariable *b = NewPascalVariable("B", {0, 1}, 28);
    TPascalVariable *outer = NewPascalVariable("Outer", {0, 0}, 28);
    TWithStack w;
    w.Push(outer, nullptr, 1, 0, false, {0, 0});
    w.Push(a, nullptr, 2, 0, false, {0, 1});
    w.Push(b, nullptr, 2, 1, false, {0, 2});
    EXPECT_EQ(w.IndexOf(2, 1), 2);
    EXPECT_EQ(w.IndexOf(3, 0), -1);
    EXPECT_EQ(w.GetLocationFromTop(0), (TLoc{0, 2}));
    EXPECT_TRUE(w.Contains(a));
    w.PopLevel(2);
    EXPECT_EQ(w.Count(), 1);
    EXPECT_FALSE(w.Contains(a));
    EXPECT_EQ(w.GetElement(0), outer);
}

TEST_F(WithStackTest, FirstObjectVariableAndBound) {
    TPascalType *cls = NewPascalType("TFoo", {0, 0}, 27, ktClass);
    TPascalVariable *rec = NewPascalVariable("R", {0, 1}, 28);
    rec->PasTypeKind = ktRecord;
    TPascalVariable *obj = NewPascalVariable("O", {0, 1}, 28);
    obj->PasTypeKind = ktClass;
    TWithStack w;
    w.Push(cls, cls, 1, 0, true, {0, 1});
    w.Push(rec, nullptr, 1, 1, false, {0, 1});
    EXPECT_EQ(w.FirstObjectVariable(), nullptr);
    w.Push(obj, nullptr, 1, 2, false, {0, 1});
    EXPECT_EQ(w.FirstObjectVariable(), obj);

    while (w.Count() < TWithStack::Capacity)
        w.Push(obj, nullptr, 2, w.Count(), false, {0, 1});
    EXPECT_THROW(w.Push(obj, nullptr, 2, 0, false, {0, 1}), EParserNestingTooDeep);
}

} // namespace
} // namespace tav

#include "model/element_names.h"
#include "model/loc_list.h"
#include "model/locations.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "model/fake_locator.h"

namespace tav {
namespace {

TRef RefAt(TModIndex m, int line, TRefKinds kinds = 0) {
    TRef r;
    r.Loc = {m, line};
    r.Kinds = kinds;
    return r;
}

TEST(Locations, Helpers) {
    EXPECT_EQ(MakeLoc(3, -1), LocNone);
    EXPECT_EQ(MakeLoc(-1, 7), LocNone);
    EXPECT_EQ(MakeLoc(3, 7), (TLoc{3, 7}));
    EXPECT_FALSE(LocAtOrAfter(LocNone, {2, 0}));
    EXPECT_FALSE(LocInRange(LocNone, {2, 0}, {2, 9}));
    EXPECT_TRUE(LocInRange({2, 9}, {2, 0}, {2, 9}));
    EXPECT_FALSE(LocInRange({3, 5}, {2, 0}, {3, 9}));
    EXPECT_TRUE(LocAtOrAfter({2, 4}, {2, 4}));
}

TEST(RefKinds, ParameterPassing) {
    using K = TRefKind;
    EXPECT_EQ(AdjustParamRefKinds(RefKinds({K::Set, K::ValP})), RefKinds({K::Read, K::ValP}));
    EXPECT_EQ(AdjustParamRefKinds(RefKinds({K::Read, K::OutP})), RefKinds({K::Set, K::OutP}));
    EXPECT_EQ(AdjustParamRefKinds(RefKinds({K::Read, K::VarP})), RefKinds({K::Read, K::VarP}));
    EXPECT_EQ(ParamKindToRefKind(48), K::ConstP);
    EXPECT_EQ(ParamKindToRefKind(52), K::OutP);
    EXPECT_EQ(ParamKindToRefKind(0), K::UnkP);
    EXPECT_FALSE(RefIsAssignment(RefAt(1, 1, RefKinds({K::Set, K::OutP}))));
    EXPECT_FALSE(RefIsAssignment(RefAt(1, 1, RefKinds({K::Set, K::VarP}))));
    EXPECT_TRUE(RefIsAssignment(RefAt(1, 1, RefKinds({K::Set}))));
    EXPECT_EQ(IncludeRefKind(0, 64), 0u);
    EXPECT_EQ(ReplaceRefKind(RefKinds({K::Read}), 1, 3), RefKinds({K::Set}));
}

TEST(RefKinds, ForInitCompatibility) {
    using K = TRefKind;
    TRef empty = EmptyRef;
    empty.StatSeqNo = 9;
    EXPECT_TRUE(RefsForInitCompatible(RefAt(1, 1, RefKinds({K::ForInit1})), empty));
    EXPECT_FALSE(
        RefsForInitCompatible(RefAt(1, 1, RefKinds({K::ForInit1})), RefAt(1, 2, RefKinds({K::ForInit2}))));
    EXPECT_TRUE(
        RefsForInitCompatible(RefAt(1, 1, RefKinds({K::ForInit1})), RefAt(1, 2, RefKinds({K::ForInit1}))));
}

TEST(RefComparers, ModulesAndLines) {
    EXPECT_EQ(CompareRefsByLoc(RefAt(2, 9), RefAt(3, 1)), 0);
    EXPECT_EQ(CompareRefsByLoc(RefAt(2, 9), RefAt(2, 1)), 1);
    TRef a = RefAt(2, 5), b = RefAt(2, 5);
    a.Index = 3;
    b.Index = 1;
    EXPECT_EQ(CompareRefsByLocIndex(a, b), 1);
    EXPECT_EQ(CompareRefsByLocIndex(RefAt(2, 4), b), -1);
}

TEST(RefList, InsertByLocKeepsLineOrderWithinTheModule) {
    TRefList list;
    list.Append(RefAt(2, 3));
    list.Append(RefAt(2, 9));
    EXPECT_EQ(list.InsertByLoc(RefAt(2, 5)), 1);
    list.Append(RefAt(4, 7));
    EXPECT_EQ(list.InsertByLoc(RefAt(2, 1)), 4); // stops at the record of module 4
    EXPECT_EQ(list.InsertByLoc(RefAt(4, 7, RefKinds({TRefKind::Read}))), 5); // same line: after it
    EXPECT_EQ(list.InsertByLoc(RefAt(4, 2)), 5);                             // steps back over 4:7 only
    TRefList empty;
    EXPECT_EQ(empty.InsertByLoc(RefAt(1, 1)), 0);
}

TEST(RefList, Queries) {
    using K = TRefKind;
    TRefList list;
    int index = 99;
    EXPECT_EQ(list.LastRead(index), EmptyRef);
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(list.AllImplicit());
    EXPECT_FALSE(list.AllReadsInLoop());
    list.Append(RefAt(2, 1, RefKinds({K::Set, K::Implicit})));
    EXPECT_EQ(list.LastRead(index), EmptyRef);
    EXPECT_FALSE(list.AllReadsInLoop());
    EXPECT_TRUE(list.AllImplicit());
    list.Append(RefAt(2, 2, RefKinds({K::Read, K::InLoop})));
    list.Append(RefAt(3, 4, RefKinds({K::Read, K::InLoop})));
    list.Append(RefAt(3, 6, RefKinds({K::Freed})));
    EXPECT_EQ(list.LastRead(index).Loc, (TLoc{3, 4}));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.ReadCount(), 2);
    EXPECT_TRUE(list.AllReadsInLoop());
    EXPECT_TRUE(list.HasFreed());
    EXPECT_TRUE(list.HasSet());
    EXPECT_TRUE(list.HasRefOutsideModule(2));
    EXPECT_TRUE(list.HasRefAt({3, 6}));
    EXPECT_EQ(list.IndexOfLoc(RefAt(3, 4)), 2);
    EXPECT_EQ(list.IndexOfLoc(RefAt(3, 5)), -1);
    EXPECT_TRUE(list.ContainsRef(RefAt(3, 6, RefKinds({K::Freed}))));
    EXPECT_FALSE(list.ContainsRef(RefAt(3, 6)));
    list.RemoveLastRead();
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.ReadCount(), 1);
    TRefList copy(4);
    copy.Assign(list);
    EXPECT_TRUE(std::ranges::equal(copy.Items(), list.Items()));
    EXPECT_EQ(copy.GrowthStep(), 4);
}

// Lists grow through every block size, past the largest stored one, with inserts and deletes in the
// middle; copies and freed blocks taken again by other lists must not share or lose records.
TEST(RefList, KeepsItsRecordsThroughGrowthCopiesAndReuse) {
    std::vector<TRef> model;
    TRefList list;
    for (int i = 0; i < 10000; ++i) {
        const TRef ref = RefAt(2, i);
        if (i % 7 == 3) {
            list.InsertFirst(ref);
            model.insert(model.begin(), ref);
        } else {
            list.Append(ref);
            model.push_back(ref);
        }
        if (i % 11 == 5) {
            const int at = list.GetCount() / 2;
            list.Delete(at);
            model.erase(model.begin() + at);
        }
    }
    list.Append(list.Items()[0]); // a record of the list itself
    model.push_back(model[0]);
    ASSERT_TRUE(std::ranges::equal(list.Items(), model));

    TRefList copy(list);
    TRefList small;
    small.Append(RefAt(3, 1));
    small = copy;
    list = TRefList();
    std::vector<TRefList> others(100);
    for (TRefList &other : others)
        for (int i = 0; i < 40; ++i)
            other.Append(RefAt(5, i));
    EXPECT_TRUE(std::ranges::equal(copy.Items(), model));
    EXPECT_TRUE(std::ranges::equal(small.Items(), model));
    for (const TRefList &other : others) {
        ASSERT_EQ(other.GetCount(), 40);
        EXPECT_EQ(other.GetItem(39).Loc, (TLoc{5, 39}));
    }
}

TEST(LocList, GrowthDeletePack) {
    TLocList list(4, 4);
    for (int i = 0; i < 4; ++i)
        list.Add({2, i});
    EXPECT_EQ(list.GetCapacity(), 4);
    list.Add({2, 4});
    EXPECT_EQ(list.GetCapacity(), 8);

    TLocList three(4, 4);
    three.Add({1, 1});
    three.Add({1, 2});
    three.Add({1, 3});
    three.Delete(0);
    EXPECT_EQ(three.GetCount(), 2);
    EXPECT_EQ(three.GetItem(0), (TLoc{1, 2}));
    EXPECT_EQ(*(three.begin() + 2), LocNone); // the freed slot holds none
    three.DeleteLast();
    three.DeleteLast();
    three.DeleteLast(); // on an empty list: nothing
    EXPECT_FALSE(three.Any());

    TLocList pack(4, 4);
    pack.Add({2, 5});
    pack.Add(LocNone);
    pack.Add({3, 1});
    pack.Add(LocNone);
    pack.Pack();
    ASSERT_EQ(pack.GetCount(), 2);
    EXPECT_EQ(pack.GetItem(0), (TLoc{2, 5}));
    EXPECT_EQ(pack.GetItem(1), (TLoc{3, 1}));

    pack.Add({2, 5});
    EXPECT_EQ(pack.IndexOf({2, 5}), 0);
    EXPECT_TRUE(pack.Contains({2, 5}));
    pack.Clear();
    EXPECT_EQ(pack.GetCount(), 0);
    EXPECT_EQ(pack.GetCapacity(), 4);
}

TEST(LocList, SortsByModuleNameThenLine) {
    testing::TFakeLocator locator({"main", "System", "zeta", "Alpha"});
    TLocList list(10, 10);
    list.Sort();
    EXPECT_EQ(list.GetCount(), 0);
    list.Add({2, 3});
    list.Add({3, 9});
    list.Add({2, 1});
    list.Add({0, 4});
    list.Sort();
    EXPECT_EQ(list.GetCapacity(), 4);
    const TLoc expected[] = {{3, 9}, {0, 4}, {2, 1}, {2, 3}}; // Alpha, main, zeta
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetItem(i), expected[i]);
}

TEST(SourceContext, ShowsTheLinesUpToTheLocation) {
    testing::TFakeLocator locator({"main"});
    locator.Lines = {"unit A;", "interface", "uses B;", "type"};
    EXPECT_EQ(SourceContextText({0, 3}),
              "...\r\n1     unit A;\r\n2     interface\r\n3     uses B;\r\n4     type\r\n...");
    EXPECT_EQ(SourceContextText({0, 5}),
              "...\r\n1     unit A;\r\n2     interface\r\n3     uses B;\r\n4     type\r\n...");
    EXPECT_EQ(LocToStr(LocNone), "<undefined>");
    EXPECT_EQ(LocToStr({1, 3}), "<System>");
    EXPECT_EQ(LocToStr({0, 3}), "main.pas(4)");
}

} // namespace
} // namespace tav

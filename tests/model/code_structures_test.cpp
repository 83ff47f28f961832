#include <gtest/gtest.h>

#include "foundation/exceptions.h"
#include "model/code_structures.h"
#include "model/element_pools.h"
#include "model/source_objects.h"
#include "model_fixture.h"

namespace tav::testing {
namespace {

constexpr TLoc L(int line, int mod = 0) {
    return {mod, line};
}

class CodeStructuresTest : public ModelTest {
protected:
    template <class T> T *Add(TLoc start, TLoc stop, TStructure *parent = nullptr) {
        auto s = std::make_unique<T>(start, parent);
        s->SetStop(stop);
        return static_cast<T *>(Store.AddStructure(std::move(s)));
    }

    TCodeStructures Store = TCodeStructures::Create();
};

TEST_F(CodeStructuresTest, IndexArraysPerModule) {
    const TModuleIndexes runs = BuildIndexArrays({0, 0, 2, 2, 2, 4});
    EXPECT_EQ(runs.First, (std::vector<std::int32_t>{0, -1, 2, -1, 5}));
    EXPECT_EQ(runs.Last, (std::vector<std::int32_t>{1, -1, 4, -1, 5}));
    // A module in two runs: First of its first run, Last of its last.
    const TModuleIndexes split = BuildIndexArrays({1, 0, 1});
    EXPECT_EQ(split.First, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(split.Last, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(BuildIndexArrays({}).First.empty());
}

TEST_F(CodeStructuresTest, ModuleRanges) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    Add<TIfStructure>(L(1, 0), L(3, 0));
    Add<TIfStructure>(L(1, 2), L(3, 2));
    EXPECT_FALSE(Store.GetModuleRange(0, skIf, first, last)) << "not built yet";
    EXPECT_EQ(FindStructureOfKindAt(L(2, 0), skIf, Store), nullptr);

    Store.BuildModuleIndexes(nullptr);
    EXPECT_TRUE(Store.GetModuleRange(2, skIf, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(Store.GetModuleRange(1, skIf, first, last)) << "a module without entries";
    EXPECT_EQ(first, -1);
    EXPECT_FALSE(Store.GetModuleRange(7, skIf, first, last)) << "beyond the last module";
    EXPECT_FALSE(Store.GetModuleRange(0, skCase, first, last));
    EXPECT_FALSE(Store.GetModuleRange(0, 9, first, last));
    EXPECT_FALSE(Store.GetModuleRange(0, skExitRefs, first, last));
}

TEST_F(CodeStructuresTest, ExitReferencesGiveKindSeven) {
    TPascalProcedure *exitProc = NewPascalProcedure("Exit", LocNone, Ord(TElementFlag::System_Scope));
    Store.BuildModuleIndexes(exitProc);
    std::int32_t first = 0;
    std::int32_t last = 0;
    EXPECT_FALSE(Store.GetModuleRange(0, skExitRefs, first, last)) << "no references";
    for (TLoc loc : {L(5, 0), L(9, 0), L(2, 3)}) {
        TRef r;
        r.Loc = loc;
        exitProc->EnsureRefs().Append(r);
    }
    Store.BuildModuleIndexes(exitProc);
    ASSERT_TRUE(Store.GetModuleRange(0, skExitRefs, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    ASSERT_TRUE(Store.GetModuleRange(3, skExitRefs, first, last));
    EXPECT_EQ(first, 2);
}

TEST_F(CodeStructuresTest, InnermostStructure) {
    TIfStructure *outer = Add<TIfStructure>(L(10), L(30));
    TIfStructure *inner = Add<TIfStructure>(L(12), L(14), outer);
    TForStructure *loop = Add<TForStructure>(L(20), L(25), outer);
    TCaseStructure *caseOnLoopLine = Add<TCaseStructure>(L(20), L(22), outer);
    TWhileStructure *elsewhere = Add<TWhileStructure>(L(5), L(40, 1));
    Store.BuildModuleIndexes(nullptr);
    EXPECT_EQ(FindInnermostStructure(L(13), Store), inner);
    EXPECT_EQ(FindInnermostStructure(L(16), Store), outer);
    EXPECT_EQ(FindInnermostStructure(L(21), Store), caseOnLoopLine) << "case beats for on one line";
    EXPECT_EQ(FindInnermostStructure(L(24), Store), loop);
    EXPECT_EQ(FindInnermostStructure(L(50), Store), nullptr);
    EXPECT_FALSE(elsewhere->ContainsLoc(L(6))) << "start and stop in different modules";
}

TEST_F(CodeStructuresTest, CaseBeatsIfOnTheSameLine) {
    TIfStructure *ifs = Add<TIfStructure>(L(7), L(9));
    TCaseStructure *cs = Add<TCaseStructure>(L(7), L(9));
    Store.BuildModuleIndexes(nullptr);
    EXPECT_EQ(FindInnermostStructure(L(8), Store), cs);
    EXPECT_EQ(LaterStructure(ifs, cs), ifs) << "a tie keeps the first";
    EXPECT_EQ(LaterStructure(nullptr, cs), cs);
    EXPECT_EQ(LaterStructure(nullptr, nullptr), nullptr);
}

TEST_F(CodeStructuresTest, StoreCopiesShareTheirLists) {
    TCodeStructures copy = Store;
    copy.EmptyBlockLocs->Add(L(4));
    copy.Raises->push_back({"re-raise", L(5), L(5)});
    EXPECT_EQ(Store.EmptyBlockLocs->GetCount(), 1);
    EXPECT_EQ(Store.Raises->size(), 1u);
    auto label = std::make_unique<TRepeatStructure>(L(1), nullptr);
    copy.AddStructure(std::move(label));
    EXPECT_EQ(Store.RepeatStructures->GetCount(), 1);
    EXPECT_EQ(Store.AddStructure(nullptr), nullptr);
}

TEST_F(CodeStructuresTest, BadCaseElements) {
    TPascalVariable *a = NewPascalVariable("Count", L(1), Ord(TElementFlag::Local_Scope));
    TPascalVariable *b = NewPascalVariable("Total", L(1), Ord(TElementFlag::Local_Scope));
    TBadCaseElements &list = *Store.BadCaseElements;
    list.Add("count", L(3), a);
    list.Add("COUNT", L(4), a);
    list.Add("total", L(5), b);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetElement(0), a);
    EXPECT_EQ(list.GetItem(0).Locations.size(), 2u);
    EXPECT_EQ(list.GetItem(0).Locations[1].Spelling, "COUNT");
    EXPECT_EQ(list.GetElement(1), b);
    EXPECT_THROW(list.GetItem(2), EListError);
    EXPECT_THROW(list.GetItem(-1), EListError);
    TBadCaseElementList replacement;
    replacement.push_back(std::make_unique<TBadCaseElement>(b));
    list.SetList(std::move(replacement));
    list.Add("TOTAL", L(9), b);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0).Locations.size(), 1u);
}

// ---- Source-object registry.

class SourceObjectsTest : public ModelTest {
protected:
    TAllSourceObjects Registry;
};

TEST_F(SourceObjectsTest, OneCollectionPerNameWithoutRegardToCase) {
    TSourceCodeRefs *foo = Registry.GetRefs("Foo", 3);
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(Registry.GetRefs("FOO", 7), foo);
    EXPECT_EQ(foo->ModIndex, 3);
    EXPECT_EQ(Registry.GetRefs("", 1), nullptr);
    EXPECT_EQ(Registry.Find("foo"), foo);
}

TEST_F(SourceObjectsTest, FindAddsNothing) {
    const int before = Context->Identifiers->GetCount();
    EXPECT_EQ(Registry.Find("NeverSeen"), nullptr);
    Registry.Remove("AlsoNeverSeen");
    EXPECT_EQ(Context->Identifiers->GetCount(), before);
}

TEST_F(SourceObjectsTest, RenameAndRemove) {
    TSourceCodeRefs *unit = Registry.GetRefs("Unit1", 2);
    TSourceCodeRefs *other = Registry.GetRefs("/src/unit1.pas", 5);
    Registry.Rename("Unit1", "/src/Unit1.pas"); // the new name already has an entry
    EXPECT_EQ(Registry.Find("Unit1"), unit);
    EXPECT_EQ(Registry.Find("/src/unit1.pas"), other);

    Registry.Rename("Unit1", "/src/other.pas");
    EXPECT_EQ(Registry.Find("Unit1"), nullptr);
    EXPECT_EQ(Registry.Find("/src/other.pas"), unit) << "the collection moved, not copied";
    Registry.Rename("Missing", "/src/missing.pas");
    EXPECT_EQ(Registry.Find("/src/missing.pas"), nullptr);

    Registry.Remove("/src/other.pas");
    EXPECT_EQ(Registry.Find("/src/other.pas"), nullptr);
}

TEST_F(SourceObjectsTest, RecordsOfOneElementOnOneRowInARowAreOne) {
    TPascalVariable *v = NewPascalVariable("V", L(1), Ord(TElementFlag::Local_Scope));
    TPascalVariable *w = NewPascalVariable("W", L(1), Ord(TElementFlag::Local_Scope));
    TSourceCodeRefs *refs = Registry.GetRefs("Unit1", 0);
    refs->Add(v, 4);
    refs->Add(v, 4);
    refs->Add(w, 4);
    refs->Add(v, 4);
    ASSERT_EQ(refs->GetRefs().size(), 3u);
    EXPECT_EQ(refs->GetRefs()[2].Element, v);
}

TEST_F(SourceObjectsTest, TypeNameListsAreBuiltOnce) {
    TPascalType *cls = NewPascalType("TWidget", L(1), Ord(TElementFlag::Interfaced_Scope), ktClass);
    TPascalType *intf = NewPascalType("IWidget", L(2), Ord(TElementFlag::Interfaced_Scope), ktInterface);
    TPascalType *rec = NewPascalType("TPoint", L(3), Ord(TElementFlag::Interfaced_Scope), ktRecord);
    TPascalType *undeclared = NewPascalType("TGhost", L(4), Ord(TElementFlag::Interfaced_Scope), ktClass);
    for (TPascalType *t : {cls, intf, rec})
        t->SetDeclared(true);
    undeclared->SetDeclared(false);
    TSourceCodeRefs *a = Registry.GetRefs("UnitA", 0);
    a->Add(cls, 1);
    a->Add(intf, 2);
    a->Add(rec, 3);
    a->Add(undeclared, 4);
    Registry.GetRefs("UnitB", 2)->Add(cls, 9);
    Registry.BuildTypeNameLists();
    ASSERT_EQ(Registry.GetClassNames().GetCount(), 1);
    EXPECT_EQ(Registry.GetClassNames()[0], "TWidget");
    EXPECT_EQ(Registry.GetClassNames().GetObject(0), cls);
    ASSERT_EQ(Registry.GetInterfaceNames().GetCount(), 1);
    EXPECT_EQ(Registry.GetInterfaceNames()[0], "IWidget");

    TPascalType *late = NewPascalType("TLate", L(5), Ord(TElementFlag::Interfaced_Scope), ktClass);
    late->SetDeclared(true);
    a->Add(late, 5);
    Registry.BuildTypeNameLists();
    EXPECT_EQ(Registry.GetClassNames().GetCount(), 1) << "built once";
}

} // namespace
} // namespace tav::testing

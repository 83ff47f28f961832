#include "foundation/text.h"
#include "model/code_element.h"
#include "model/debug_texts.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/element_predicates.h"
#include "model/parser_context.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>

#include <vector>

#include "model/fake_locator.h"
#include "model/fake_parser_context.h"
#include "model/model_fixture.h"

namespace tav {
namespace {

constexpr std::uint8_t kInterfaced = 26, kGlobal = 27, kLocal = 28, kPrivate = 29, kPublic = 33;

using Names = testing::ModelTest;

TEST_F(Names, StoredAsLowerCaseIdWithCaseMask) {
    TPascalType *t = NewPascalType("TMyClass", {0, 3}, kInterfaced, ktClass);
    EXPECT_EQ(t->NameId, Context->Identifiers->IndexOf("tmyclass"));
    EXPECT_EQ(t->CaseMask, 0b1011u);
    EXPECT_EQ(t->GetName(), "TMyClass");

    TPascalVariable *foo = NewPascalVariable("Foo", {0, 4}, kGlobal);
    TPascalVariable *upper = NewPascalVariable("FOO", {0, 5}, kGlobal);
    EXPECT_EQ(foo->NameId, upper->NameId);
    EXPECT_EQ(upper->GetName(), "FOO");
    EXPECT_TRUE(NameDiffersInCaseOnly(foo, "FOO"));
    EXPECT_FALSE(NameDiffersInCaseOnly(foo, "Foo"));
    EXPECT_FALSE(NameDiffersInCaseOnly(NewPascalVariable("", {0, 6}, kGlobal), ""));
}

TEST_F(Names, RenamedElementReadsItsNewName) {
    TPascalVariable *v = NewPascalVariable("Button1", {0, 4}, kGlobal);
    EXPECT_EQ(v->GetName(), "Button1");  // fills the cached text
    v->SetName("OkButton");
    EXPECT_EQ(v->GetName(), "OkButton");
    v->SetName("OKBUTTON");  // same id, other letter case
    EXPECT_EQ(v->GetName(), "OKBUTTON");
}

// While several threads read the model, a name is worked out but not kept in its element.
TEST_F(Names, SharedNamesAreNotKept) {
    TPascalVariable *v = NewPascalVariable("Counter", {0, 4}, kGlobal);
    Context->NamesShared = true;
    EXPECT_EQ(v->GetName(), "Counter");
    std::string scratch;
    EXPECT_EQ(v->ReadName(scratch), "Counter");
    EXPECT_TRUE(v->CachedName.empty());
    Context->NamesShared = false;
    EXPECT_EQ(v->ReadName(scratch), "Counter");
    EXPECT_EQ(v->CachedName, "Counter");
    EXPECT_EQ(v->GetName(), "Counter");
}

TEST_F(Names, MaskCoversSixtyFourCharacters) {
    const std::string capitals(70, 'Q');
    TPascalVariable *v = NewPascalVariable(capitals, {0, 1}, kGlobal);
    EXPECT_EQ(v->GetName(), std::string(64, 'Q') + std::string(6, 'q'));
}

TEST_F(Names, OnlyAsciiLettersFold) {
    // "Ä" is two bytes but one character: the capital after it is still at position 2.
    TPascalVariable *v = NewPascalVariable("\xC3\x84_Xy9", {0, 1}, kGlobal);
    EXPECT_EQ(v->CaseMask, 0b100u);
    EXPECT_EQ(v->GetName(), "\xC3\x84_Xy9");
    EXPECT_NE(v->NameId, NewPascalVariable("\xC3\xA4_xy9", {0, 2}, kGlobal)->NameId);
}

// The mask counts characters, not bytes, wherever the first non-ASCII character stands, and an invalid
// byte counts as one character.
TEST(NameCaseMask, CountsCharactersAcrossAsciiAndUtf8) {
    struct TCase {
        const char *Name;
        std::uint64_t Mask;
    };
    const TCase cases[] = {
        {"AbcD", 0b1001u},
        {"Ab\xC3\x84xYz", 0b10001u},           // "Ä" at character 2, "Y" at 4
        {"\xE2\x82\xAC\xC3\xA4Q", 0b100u},   // three bytes and two bytes, then "Q" at 2
        {"A\xFF" "B", 0b101u},                 // a stray byte is one character
        {"aB\xF0\x9F\x98\x80" "C", 0b1010u},     // four bytes: "C" at 3
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(NameCaseMask(c.Name), c.Mask) << c.Name;
        EXPECT_EQ(ApplyCaseMask(AsciiLowerCase(c.Name), c.Mask), c.Name) << c.Name;
    }
    // Past 64 characters nothing is marked, ASCII or not.
    const std::string longName = std::string(60, 'a') + "\xC3\x84" + "BCDEF";
    EXPECT_EQ(NameCaseMask(longName), (std::uint64_t(0b111) << 61));
    EXPECT_EQ(ApplyCaseMask(AsciiLowerCase(longName), NameCaseMask(longName)),
              std::string(60, 'a') + "\xC3\x84" + "BCDef");
}

TEST_F(Names, GenericDeclarationShowsCountThenParameterNames) {
    TPascalType *list = NewPascalType("TList<1>", {0, 1}, kInterfaced, ktClass);
    EXPECT_EQ(list->GetName(), "TList<1>"); // read before the parameters are known: not kept
    TPascalType *param = NewPascalType("T", {0, 1}, kLocal, ktUnknown);
    list->AddGenericParam(param);
    list->NumGenericParams = 1;
    EXPECT_EQ(list->GetName(), "TList<1>");
    Context->ShowGenericParamNames = true;
    EXPECT_EQ(list->GetName(), "TList<T>");
    EXPECT_TRUE(list->CachedName.empty());

    TPascalType *pair = NewPascalType("TPair", {0, 2}, kInterfaced, ktRecord);
    pair->AddGenericParam(NewPascalType("K", {0, 2}, kLocal, ktUnknown));
    pair->AddGenericParam(nullptr);
    EXPECT_EQ(GenericParamsText(pair), "<K,?>");
    TPascalType *str = NewPascalType("string", {1, 0}, 25, ktUnicodeString);
    EXPECT_EQ(MakeGenericInstanceName(pair, {str, nullptr}), "TPair<string,?>");
}

// The name tests read the stored name in place; they must answer as GetName() does, whether the name is
// cached yet or not, for ASCII and other names, past the 64 characters of the case mask, and for generic
// declarations (whose name is built).
TEST_F(Names, InPlaceTestsAnswerAsTheBuiltName) {
    TPascalType *generic = NewPascalType("TList<1>", {0, 1}, kInterfaced, ktClass);
    generic->AddGenericParam(NewPascalType("T", {0, 1}, kLocal, ktUnknown));
    generic->NumGenericParams = 1;
    const std::vector<TAbsElement *> elements = {
        NewPascalType("TMyClass", {0, 3}, kInterfaced, ktClass),
        NewPascalVariable("\xC3\x84_Xy9", {0, 4}, kGlobal),
        NewPascalVariable("\xC3\xA4"
                          "bC",
                          {0, 4}, kGlobal),
        NewPascalVariable(std::string(70, 'Q') + "r", {0, 5}, kGlobal),
        NewPascalVariable("x_1", {0, 6}, kGlobal),
        NewPascalVariable("", {0, 7}, kGlobal),
        generic,
    };
    auto flip = [](std::string s, std::size_t at) {
        if (at < s.size()) s[at] = s[at] >= 'A' && s[at] <= 'Z' ? AsciiLower(s[at]) : AsciiUpper(s[at]);
        return s;
    };
    for (TAbsElement *e : elements) {
        e->CachedName.clear();
        const std::string name = e->GetName();
        const std::string probes[] = {name,          AsciiLowerCase(name), AsciiUpperCase(name),
                                      flip(name, 0), flip(name, 3),        flip(name, 66),
                                      name + "x",    name.substr(0, 1),    ""};
        for (const std::string &probe : probes) {
            const bool same = SameTextAscii(name, probe);
            const bool differs = !name.empty() && same && name != probe;
            for (bool cached : {false, true}) {
                e->CachedName.clear();
                if (cached) e->GetName();
                EXPECT_EQ(NameIs(e, probe), same) << name << " / " << probe << " cached " << cached;
                EXPECT_EQ(NameDiffersInCaseOnly(e, probe), differs)
                    << name << " / " << probe << " cached " << cached;
            }
        }
    }
    EXPECT_TRUE(NameIs(elements[0], "tmyclass"));
    EXPECT_TRUE(NameDiffersInCaseOnly(elements[0], "TMyclass"));
    EXPECT_TRUE(NameIs(generic, "tlist<1>"));
    EXPECT_FALSE(NameIs(generic, "TList"));
    EXPECT_FALSE(NameIs(nullptr, ""));
    EXPECT_FALSE(NameDiffersInCaseOnly(nullptr, "X"));
}

TEST_F(Names, ModuleIndexAndDeclaredFlag) {
    TPascalVariable *v = NewPascalVariable("A", {7, 12}, kGlobal);
    EXPECT_EQ(v->GetModIdx(), 7);
    EXPECT_TRUE(v->IsDeclared());
    TPascalVariable *sys = NewPascalVariable("B", {1, 0}, 25);
    EXPECT_FALSE(sys->IsDeclared());
    EXPECT_EQ(sys->GetModIdx(), -1);
    sys->SetPredefined(true);
    EXPECT_EQ(sys->GetModIdx(), 1);

    TPascalVariable *copy = NewPascalVariable("", LocNone, 0);
    copy->Assign(*sys, nullptr, {3, 4}, nullptr);
    EXPECT_TRUE(copy->IsDeclared());
    EXPECT_FALSE(copy->IsPredefined());
    EXPECT_EQ(copy->NameId, sys->NameId);
    EXPECT_EQ(copy->DeclBegins, (TLoc{3, 4}));
}

TEST_F(Names, ScopeAndVisibilityGroups) {
    TPascalField *f = NewPascalField("FPriv", {0, 1}, kInterfaced, kPrivate, false);
    EXPECT_EQ(f->GetScope(), kGlobal); // private member of an interface section
    TPascalProperty *p = NewPascalProperty("Priv", {0, 2}, kInterfaced, kPrivate, false);
    EXPECT_EQ(p->GetScope(), kInterfaced);
    f->SetScope(kLocal);
    EXPECT_EQ(f->GetScope(), kLocal);
    EXPECT_FALSE(f->HasFlag(TElementFlag::ModuleGlobal_Scope));
    EXPECT_EQ(f->GetVisibility(), kPrivate);
    EXPECT_EQ(f->GetVisibilityText(), "Private");
    EXPECT_EQ(f->GetScopeName(), "Local");
}

TEST_F(Names, ClassTagTests) {
    TPascalOperator *op = NewPascalOperator("Add", {0, 1}, kInterfaced, kPublic);
    EXPECT_TRUE(IsA<TPascalFunction>(op));
    EXPECT_TRUE(IsA<TPascalStrucFunction>(op));
    EXPECT_FALSE(IsExactly<TPascalFunction>(op));
    EXPECT_FALSE(IsA<TAbsTypedElement>(op));
    EXPECT_EQ(std::string(op->ClassName()), "TPascalOperator");
    EXPECT_EQ(op->ResultVar->GetName(), "Result");
    TPascalPropertyInstance *pi = NewPascalPropertyInstance("P", {0, 1}, kLocal);
    EXPECT_TRUE(IsA<TPascalVariable>(pi));
    EXPECT_TRUE(IsA<TAbsPascalVariable>(pi));
    EXPECT_FALSE(IsA<TPascalField>(pi));
}

using Pools = testing::ModelTest;

// A pool grows by blocks as large as itself (up to MaxGrowth objects); handed-out objects never move.
TEST_F(Pools, GrowInDoublingBlocksAndNeverMoveObjects) {
    auto &pool = ObjectPools().Fields;
    const int initial = pool.GetCapacity();
    ASSERT_GT(initial, 0);
    ASSERT_EQ(pool.GetUsed(), 0);
    std::vector<TPascalField *> taken;
    auto takeUpTo = [&](int count) {
        while (static_cast<int>(taken.size()) < count)
            taken.push_back(NewPascalField("F", {0, static_cast<int>(taken.size())}, kGlobal, kPublic, false));
    };
    takeUpTo(initial);
    EXPECT_EQ(pool.GetCapacity(), initial);
    takeUpTo(initial + 1);
    EXPECT_EQ(pool.GetCapacity(), 2 * initial);
    // Past MaxGrowth the blocks stop doubling.
    const int big = TObjectPool<TPascalField>::MaxGrowth;
    takeUpTo(2 * big + 1);
    const int capacity = pool.GetCapacity();
    takeUpTo(capacity + 1);
    EXPECT_EQ(pool.GetCapacity(), capacity + big);
    for (int i = 0; i < static_cast<int>(taken.size()); ++i)
        ASSERT_EQ(pool.GetObject(i), taken[static_cast<std::size_t>(i)]) << i;
}

TEST_F(Pools, ResetHandsOutTheSameObjectsCleared) {
    TPascalVariable *v = NewPascalVariable("Counter", {0, 9}, kLocal);
    v->EnsureRefs().Append(TRef{});
    v->Tag = 5;
    ResetObjectPools();
    TPascalVariable *again = NewPascalVariable("", LocNone, 0);
    EXPECT_EQ(again, v);
    EXPECT_EQ(again->NameId, 0);
    EXPECT_EQ(again->Tag, 0);
    EXPECT_EQ(again->Refs, nullptr);
    EXPECT_TRUE(again->CachedName.empty());
    EXPECT_TRUE(again->Flags.Empty());
}

// Counts the objects a pool makes, clears and destroys.
struct TCountedObject {
    static inline int Made = 0, Cleared = 0, Destroyed = 0;
    int Value = 7;
    TCountedObject() { ++Made; }
    ~TCountedObject() { ++Destroyed; }
    void Clear() {
        ++Cleared;
        Value = 7;
    }
};

// Room is set aside per block, but an object is made on its first hand-out only and reused after a
// reset; the pool destroys exactly the objects it made.
TEST(ObjectPool, MakesObjectsOnFirstHandOutOnly) {
    TCountedObject::Made = TCountedObject::Cleared = TCountedObject::Destroyed = 0;
    {
        TObjectPool<TCountedObject> pool;
        pool.Init(64, 64);
        EXPECT_EQ(pool.GetCapacity(), 64);
        EXPECT_EQ(TCountedObject::Made, 0);
        TCountedObject *first = pool.Take();
        first->Value = 1;
        pool.Take();
        EXPECT_EQ(TCountedObject::Made, 2);
        pool.Reset();
        EXPECT_EQ(TCountedObject::Cleared, 2);
        EXPECT_EQ(pool.Take(), first); // the same object, cleared, not made again
        EXPECT_EQ(first->Value, 7);
        EXPECT_EQ(TCountedObject::Made, 2);
        while (pool.GetUsed() < 65) // past the first block: a second one
            pool.Take();
        EXPECT_EQ(pool.GetCapacity(), 128);
        EXPECT_EQ(TCountedObject::Made, 65);
    }
    EXPECT_EQ(TCountedObject::Destroyed, 65);
}

// Blocks from the arena are zero-filled, aligned, apart from each other, and stay where they are while
// the arena grows; a request larger than a region gets a mapping of its own.
TEST(PoolArena, HandsOutSeparateAlignedBlocks) {
    TPoolArena arena;
    struct TBlock {
        char *At;
        std::size_t Size;
    };
    std::vector<TBlock> blocks;
    const std::size_t region = TPoolArena::RegionSize;
    for (std::size_t size : {std::size_t(1), std::size_t(24), std::size_t(488) * 64, region / 2, region / 2 + 8,
                             region, region + 1, std::size_t(40)}) {
        auto *at = static_cast<char *>(arena.Allocate(size, 16));
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u) << size;
        EXPECT_EQ(at[0], 0) << size;
        EXPECT_EQ(at[size - 1], 0) << size;
        std::memset(at, 0xA5, size);
        blocks.push_back({at, size});
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_TRUE(blocks[i].At + blocks[i].Size <= blocks[j].At || blocks[j].At + blocks[j].Size <= blocks[i].At)
                << i << " overlaps " << j;
    for (const TBlock &b : blocks)
        EXPECT_EQ(static_cast<unsigned char>(b.At[b.Size - 1]), 0xA5);
    EXPECT_GE(arena.GetMapped(), 4 * region); // region + 1 alone takes two regions
}

// A pool on an arena makes, reuses and destroys its objects as one on the heap does.
TEST(ObjectPool, TakesItsBlocksFromAnArena) {
    TCountedObject::Made = TCountedObject::Cleared = TCountedObject::Destroyed = 0;
    TPoolArena arena;
    {
        TObjectPool<TCountedObject> pool;
        pool.Init(2, 2, &arena);
        std::vector<TCountedObject *> taken;
        for (int i = 0; i < 9; ++i)
            taken.push_back(pool.Take());
        EXPECT_EQ(pool.GetCapacity(), 16);
        EXPECT_GT(arena.GetMapped(), 0u);
        pool.Reset();
        for (TCountedObject *object : taken)
            EXPECT_EQ(pool.Take(), object);
        EXPECT_EQ(TCountedObject::Made, 9);
    }
    EXPECT_EQ(TCountedObject::Destroyed, 9);
}

TEST_F(Pools, RootTypesAndDefaultAncestors) {
    TPascalType *intf = NewRootPascalType("IInterface", {1, 0}, 25, ktInterface);
    EXPECT_EQ(RootInterfaceType, intf);
    EXPECT_EQ(intf->Owner, nullptr);
    TPascalType *obj = NewRootPascalType("TObject", {1, 0}, 25, ktClass);
    EXPECT_EQ(RootObjectType, obj);
    EXPECT_EQ(obj->Owner, nullptr);
    EXPECT_EQ(NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass)->Owner, obj);
    EXPECT_EQ(NewPascalType("IFoo", {0, 2}, kInterfaced, ktInterface)->Owner, intf);
    EXPECT_EQ(NewPascalType("TRec", {0, 3}, kInterfaced, ktRecord)->Owner, nullptr);
}

TEST_F(Pools, FormObjectsStartBlank) {
    TDfmObject *d = NewDfmObject("Button1", {0, 4});
    d->Height = 20;
    d->SetShowHint(true);
    ResetObjectPools();
    TDfmObject *again = NewDfmObject("", LocNone);
    EXPECT_EQ(again, d);
    EXPECT_EQ(again->Height, TDfmObject::NotGiven);
    EXPECT_EQ(again->TabOrder, -1);
    EXPECT_EQ(again->BorderIcons, 1);
    EXPECT_TRUE(again->HasFlag(TElementFlag::TabStop));
    EXPECT_FALSE(again->HasFlag(TElementFlag::ShowHint));
}

TEST(AnalysisContext, FreedContextLeavesElementsReadable) {
    ResetObjectPools();
    TPascalVariable *v;
    TPascalVariable *unread;
    {
        auto context = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = context.get();
        v = NewPascalVariable("Total", {0, 1}, kGlobal);
        unread = NewPascalVariable("Never", {0, 2}, kGlobal);
        EXPECT_EQ(v->GetName(), "Total");
        context->FreeIncludeFileCache();
        context->FreeIncludeFileCache(); // a second free does nothing
        context.reset();
        EXPECT_EQ(AnalysisGlobals, nullptr);
    }
    EXPECT_EQ(v->GetName(), "Total"); // kept from before
    EXPECT_EQ(unread->GetName(), ""); // the freed table is never read
    EXPECT_EQ(ElemDebugName(unread), "<empty_name>");
    ResetObjectPools();
}

using DebugTexts = testing::ModelTest;

TEST_F(DebugTexts, EmptyReferenceAndNamelessElement) {
    EXPECT_EQ(TRefDebugText(EmptyRef), "{0} <undefined> <empty> StatSeqNo=0");
    TPascalVariable *nameless = NewPascalVariable("", LocNone, 0);
    EXPECT_EQ(ElemDebugName(nameless), "<empty_name>");
    EXPECT_EQ(ElemDebugName(nullptr), "nil");
    EXPECT_EQ(ElemDebugName(NewModuleBlock({0, 1}, 22)), "<moduleblock>");
    EXPECT_EQ(DebugForElem(nullptr), "nil");
    EXPECT_EQ(DebugForElem(nameless), "<empty_name> (TPascalVariable  NotDeclared)");
}

TEST_F(DebugTexts, ReferenceKindsAndTags) {
    testing::TFakeLocator locator({"Main", "System", "Unit2"});
    TRef ref;
    ref.Index = 3;
    ref.Loc = {2, 9};
    ref.Kinds = RefKinds({TRefKind::WhileCond, TRefKind::Read, TRefKind::InAnonMethod});
    ref.StatSeqNo = 4;
    EXPECT_EQ(TRefDebugText(ref), "{3} Unit2.pas(10) Read+WhileCond StatSeqNo=4");

    TPascalType *cls = NewPascalType("TForm1", {0, 1}, kInterfaced, ktRecord);
    TPascalProcedure *proc = NewPascalProcedure("Run", {0, 2}, kGlobal);
    TPascalVariable *a = NewPascalVariable("A", {0, 3}, kLocal);
    a->Owner = cls;
    a->SubprogOwner = proc;
    ref.Tag3 = a;
    ref.Tag4 = a;
    EXPECT_EQ(TRefDebugText(ref),
              "{3} Unit2.pas(10) Read+WhileCond Tag3=TForm1.A (Run) Tag4=TForm1.A (Run)  StatSeqNo=4 "
              "(!!more than 1 tag!!)");
    TPascalType *tobject = NewPascalType("TObject", {1, 0}, 25, ktRecord);
    a->Owner = tobject;
    EXPECT_EQ(OwnerQualifiedDebugName(a), "A");
    EXPECT_EQ(QualifiedDebugName(a), "Main.A [TPascalVariable]");
}

TEST_F(DebugTexts, ElementSummary) {
    testing::TFakeLocator locator({"Main", "System"});
    TPascalFunction *f = NewPascalFunction("Sum", {0, 4}, kGlobal);
    TPascalType *integer = NewPascalType("Integer", {1, 0}, 25, ktInt32);
    f->ResultVar->PasType = integer;
    EXPECT_EQ(DebugForElem(f), "Sum (TPascalFunction  Main NumParams=0 Owner=nil MI=0 ResultType=Integer "
                               "ResultVar=Result [TPascalVariable] Typ=Integer)");
    TPascalParameter *p = NewPascalParameter("S", {0, 4}, kLocal, 49);
    p->PasTypeKind = ktUnicodeString;
    EXPECT_EQ(DebugForElem(p),
              "S (TPascalParameter  Main Owner=nil (Local)  PT=nil PTK=ktUnicodeString BT=nil "
              "BTK=ktUnknown Scope=Local ClassScope= MI=0 ParamType=efVar_Param)");
}

} // namespace
} // namespace tav

namespace tav {
namespace {

using testing::TFakeParserContext;

using RefRegistration = testing::ModelTest;

TEST_F(RefRegistration, AddTakesWhatTheParserContextKnows) {
    TPascalFunction *f = NewPascalFunction("Ready", {0, 1}, kGlobal);
    TFakeParserContext context;
    context.Ident = {0, 5};
    context.CodeTypes = {CodeType::InitializationSection};
    f->EnsureRefs().Add(f, &context, {0, 9}, RefKinds({TRefKind::RepeatCond}));
    ASSERT_EQ(f->Refs->GetCount(), 1);
    const TRef r = f->Refs->GetItem(0);
    EXPECT_EQ(r.Loc, (TLoc{0, 5})); // a later line than the last identifier read: that identifier's
    EXPECT_TRUE(r.Has(TRefKind::Initialization));
    EXPECT_EQ(r.StatSeqNo, 7);
    EXPECT_TRUE(f->HasFlag(TElementFlag::CalledAsFunc));
    EXPECT_EQ(Context->StatementRefs, (std::vector<TAbsElement *>{f}));

    TPascalVariable *v = NewPascalVariable("V", {0, 1}, kGlobal);
    context.CodeTypes = {CodeType::FinalizationSection};
    v->EnsureRefs().Add(v, &context, {0, 3}, RefKinds({TRefKind::Read}), 4);
    v->Refs->Add(v, nullptr, {0, 8}, RefKinds({TRefKind::WhileCond}));
    EXPECT_EQ(v->Refs->GetItem(0).Loc, (TLoc{0, 3}));
    EXPECT_TRUE(v->Refs->GetItem(0).Has(TRefKind::Finalization));
    EXPECT_EQ(v->Refs->GetItem(0).ExprIndex, 4);
    EXPECT_EQ(v->Refs->GetItem(1).StatSeqNo, 0);
    EXPECT_FALSE(v->HasFlag(TElementFlag::CalledAsFunc));
}

} // namespace
} // namespace tav

#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/element_predicates.h"
#include "model/members.h"
#include "model/well_known.h"

#include <gtest/gtest.h>

#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/fake_locator.h"
#include "model/model_fixture.h"

namespace tav {
namespace {

constexpr std::uint8_t kSystem = 25, kInterfaced = 26, kGlobal = 27, kLocal = 28;
constexpr std::uint8_t kPrivate = 29, kProtected = 31, kPublic = 33;

class Types : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TObject = NewRootPascalType("TObject", {1, 0}, kSystem, ktClass);
        IInterface = NewRootPascalType("IInterface", {1, 1}, kSystem, ktInterface);
    }
    std::int32_t Id(const char *lower) { return Context->Identifiers->Add(lower); }
    TPascalStrucProcedure *Method(const char *name, TPascalType *owner, TLoc loc,
                                  std::uint8_t vis = kPublic) {
        TPascalStrucProcedure *m = NewPascalStrucProcedure(name, loc, kInterfaced, false, vis);
        m->SetOwner(owner);
        return m;
    }

    TPascalType *TObject = nullptr;
    TPascalType *IInterface = nullptr;
};

TEST_F(Types, EnumerationValuesGetTheirOrdinals) {
    TPascalType *color = NewPascalType("TColor", {0, 1}, kInterfaced, ktEnum);
    TPascalConstant *values[3];
    const char *names[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        values[i] = NewPascalConstant(names[i], {0, 1}, kInterfaced, ktEnum);
        values[i]->SetOwner(color);
        values[i]->SetOwner(color); // the same owner again adds nothing
    }
    EXPECT_EQ(values[2]->EnumOrdinal, 2);
    EXPECT_EQ(color->Members.GetCount(), 3);

    TPascalType *dynArray = NewPascalType("TInts", {0, 2}, kInterfaced, ktArrayDyn);
    TPascalField *f = NewPascalField("X", {0, 2}, kInterfaced, kPublic, false);
    f->SetOwner(dynArray);
    EXPECT_EQ(f->Owner, dynArray);
    EXPECT_EQ(dynArray->Members.GetCount(), 0);
}

TEST_F(Types, DefaultAncestorsAndOwnerRegistration) {
    TPascalType *base = NewPascalType("TBase", {0, 1}, kInterfaced, ktClass);
    EXPECT_EQ(base->Owner, TObject);
    EXPECT_EQ(TObject->Owner, nullptr);
    EXPECT_EQ(NewPascalType("IFoo", {0, 2}, kInterfaced, ktInterface)->Owner, IInterface);
    TPascalType *rec = NewPascalType("TRec", {0, 3}, kInterfaced, ktRecord);
    EXPECT_EQ(rec->Owner, nullptr);

    TPascalType *child = NewPascalType("TChild", {0, 4}, kInterfaced, ktClass);
    child->SetOwner(base);
    EXPECT_EQ(child->Owner, base);
    EXPECT_EQ(base->Members.GetCount() + base->ClassMembers.GetCount(), 0);

    TPascalVariable *v = NewPascalVariable("V", {0, 5}, kGlobal);
    v->SetPasType(rec);
    EXPECT_EQ(v->PasTypeKind, ktRecord);
    v->SetPasType(nullptr);
    EXPECT_EQ(v->PasTypeKind, ktRecord); // nil keeps the kind
}

TEST_F(Types, ClassLevelMembersGoToTheirOwnList) {
    TPascalType *t = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    auto *classMethod = NewPascalStrucProcedure("Make", {0, 2}, kInterfaced, true, kPublic);
    auto *classVar = NewPascalField("Count", {0, 3}, kInterfaced, kPublic, true);
    auto *op = NewPascalOperator("Add", {0, 4}, kInterfaced, kPublic);
    auto *nestedConst = NewPascalConstant("Max", {0, 5}, kInterfaced, ktInt32);
    nestedConst->SetNestedConstant(true);
    auto *nestedClass = NewPascalType("TInner", {0, 6}, kInterfaced, ktClass);
    auto *nestedRecord = NewPascalType("TInnerRec", {0, 7}, kInterfaced, ktRecord);
    auto *field = NewPascalField("FValue", {0, 8}, kInterfaced, kPrivate, false);
    for (TAbsBaseElement *m :
         std::initializer_list<TAbsBaseElement *>{classMethod, classVar, op, nestedConst})
        m->SetOwner(t);
    nestedClass->SetNestedOuter(t);
    nestedRecord->SetNestedOuter(t);
    field->SetOwner(t);
    EXPECT_EQ(t->ClassMembers.Items(),
              (std::vector<TAbsBaseElement *>{classMethod, classVar, op, nestedConst, nestedClass}));
    EXPECT_EQ(t->Members.Items(), (std::vector<TAbsBaseElement *>{nestedRecord, field}));
}

TEST_F(Types, HelperMemberHidesOrYieldsToTheClassMember) {
    TPascalType *cls = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    TPascalType *helper = NewPascalType("TFooHelper", {0, 10}, kInterfaced, ktClass);
    helper->Helps = cls;
    cls->AddHelper(helper);
    auto *own = Method("Run", cls, {0, 2});
    auto *helped = Method("Run", helper, {0, 11});
    EXPECT_EQ(cls->FindMember(Id("run"), nullptr, nullptr, true, -1, false), helped);
    EXPECT_EQ(cls->FindMember(Id("run"), nullptr, nullptr, true, -1, true), own);
    EXPECT_EQ(cls->FindMember(Id("run"), nullptr, nullptr, false, -1, false), own);
    // A helper finds the helped type's members.
    auto *only = Method("Stop", cls, {0, 3});
    EXPECT_EQ(helper->FindMember(Id("stop"), nullptr, nullptr, true, -1, false), only);
}

TEST_F(Types, HelpersOfOtherModulesFollowTheModuleOrder) {
    TPascalType *cls = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    TPascalType *h3 = NewPascalType("TH3", {3, 1}, kInterfaced, ktClass);
    TPascalType *h4 = NewPascalType("TH4", {4, 1}, kInterfaced, ktClass);
    TPascalType *h5 = NewPascalType("TH5", {5, 1}, kInterfaced, ktClass);
    auto *m3 = Method("Run", h3, {3, 2});
    auto *m4 = Method("Run", h4, {4, 2});
    Method("Run", h5, {5, 2});
    for (TPascalType *h : {h3, h4, h5}) {
        h->Helps = cls;
        cls->AddHelper(h);
    }
    TPascalProcedure *user = NewPascalProcedure("User", {2, 1}, kGlobal);
    const std::vector<TModIndex> order34{3, 4}, order43{4, 3}, none{6};
    EXPECT_EQ(cls->FindMember(Id("run"), user, &order34, true, -1, false), m4);
    EXPECT_EQ(cls->FindMember(Id("run"), user, &order43, true, -1, false), m3);
    EXPECT_EQ(cls->FindMember(Id("run"), user, &none, true, -1, false), nullptr);
}

TEST_F(Types, HelpersReachKnownDescendantsAndAreCollectedOnce) {
    TPascalType *base = NewPascalType("TBase", {0, 1}, kInterfaced, ktClass);
    TPascalType *child = NewPascalType("TChild", {0, 2}, kInterfaced, ktClass);
    child->SetOwner(base);
    Context->IdLists[ilTypes]->Add(base);
    Context->IdLists[ilTypes]->Add(child);
    TPascalType *helper = NewPascalType("THelper", {0, 3}, kInterfaced, ktClass);
    helper->Helps = base;
    base->AddHelper(helper);
    EXPECT_EQ(child->HelpedBy, (std::vector<TPascalType *>{helper}));
    std::vector<TPascalType *> helpers;
    child->CollectHelpers(helpers);
    EXPECT_EQ(helpers, (std::vector<TPascalType *>{helper}));
    helper->AddHelper(base); // a helper takes no helpers
    EXPECT_TRUE(helper->HelpedBy.empty());
}

TEST_F(Types, PrivateMemberOfAnotherModuleIsNotFound) {
    TPascalType *a = NewPascalType("TA", {0, 1}, kInterfaced, ktClass);
    TPascalType *b = NewPascalType("TB", {3, 1}, kInterfaced, ktClass);
    Method("Secret", a, {0, 2}, kPrivate);
    auto *fromB = Method("Use", b, {3, 2});
    auto *fromA = Method("Own", a, {0, 3});
    EXPECT_EQ(a->FindMember(Id("secret"), fromB, nullptr, false, -1, false), nullptr);
    EXPECT_NE(a->FindMember(Id("secret"), fromA, nullptr, false, -1, false), nullptr);

    // Protected: visible from a descendant in another module, not from an unrelated class there.
    auto *prot = Method("Hook", a, {0, 4}, kProtected);
    TPascalType *child = NewPascalType("TChild", {4, 1}, kInterfaced, ktClass);
    child->SetOwner(a);
    auto *fromChild = Method("Over", child, {4, 2});
    EXPECT_EQ(a->FindMember(Id("hook"), fromChild, nullptr, false, -1, false), prot);
    EXPECT_EQ(a->FindMember(Id("hook"), fromB, nullptr, false, -1, false), nullptr);
}

TEST_F(Types, RemoveMemberOnlyFromOwnLists) {
    TPascalType *base = NewPascalType("TBase", {0, 1}, kInterfaced, ktClass);
    TPascalType *child = NewPascalType("TChild", {0, 2}, kInterfaced, ktClass);
    child->SetOwner(base);
    Method("Run", base, {0, 3});
    child->RemoveMember(Id("run"));
    EXPECT_EQ(base->Members.GetCount(), 1);
    base->RemoveMember(Id("run"));
    EXPECT_EQ(base->Members.GetCount(), 0);
}

TEST_F(Types, ManagedFieldFlags) {
    TPascalType *str = NewPascalType("string", {1, 2}, kSystem, ktUnicodeString);
    TPascalType *integer = NewPascalType("Integer", {1, 3}, kSystem, ktInt32);
    TPascalType *rec = NewPascalType("TRec", {0, 1}, kInterfaced, ktRecord);
    TPascalField *name = NewPascalField("Name", {0, 2}, kInterfaced, kPublic, false);
    name->SetPasType(str);
    name->SetOwner(rec);
    TPascalField *age = NewPascalField("Age", {0, 3}, kInterfaced, kPublic, false);
    age->SetPasType(integer);
    age->SetOwner(rec);
    rec->UpdateManagedFieldFlags();
    EXPECT_TRUE(rec->HasFlag(TElementFlag::RecordWithManagedField));
    EXPECT_FALSE(rec->HasFlag(TElementFlag::AllFieldsManaged));

    TPascalType *empty = NewPascalType("TEmpty", {0, 4}, kInterfaced, ktRecord);
    empty->UpdateManagedFieldFlags();
    EXPECT_FALSE(empty->HasFlag(TElementFlag::RecordWithManagedField));
    EXPECT_FALSE(empty->HasFlag(TElementFlag::AllFieldsManaged));

    // A record whose only field is a record of managed fields is itself all managed.
    TPascalType *inner = NewPascalType("TInner", {0, 5}, kInterfaced, ktRecord);
    TPascalField *s = NewPascalField("S", {0, 6}, kInterfaced, kPublic, false);
    s->SetPasType(str);
    s->SetOwner(inner);
    inner->UpdateManagedFieldFlags();
    TPascalType *outer = NewPascalType("TOuter", {0, 7}, kInterfaced, ktRecord);
    TPascalField *in = NewPascalField("In", {0, 8}, kInterfaced, kPublic, false);
    in->SetPasType(inner);
    in->SetOwner(outer);
    outer->UpdateManagedFieldFlags();
    EXPECT_TRUE(outer->HasFlag(TElementFlag::AllFieldsManaged));
}

TEST_F(Types, AliasTakesTheMembersOfItsType) {
    TPascalType *list = NewPascalType("TList", {0, 1}, kInterfaced, ktClass);
    auto *add = Method("Add", list, {0, 2});
    TPascalType *alias = NewPascalType("TMyList", {0, 3}, kInterfaced, ktUnknown);
    alias->SetPasType(list);
    EXPECT_EQ(alias->PasTypeKind, ktClass);
    EXPECT_EQ(alias->Owner, TObject);
    EXPECT_EQ(alias->Members.Items(), (std::vector<TAbsBaseElement *>{add}));
    EXPECT_EQ(alias->GetBottomType(), list);
    // An alias chain that runs in a cycle still answers.
    list->PasType = alias;
    EXPECT_NE(alias->GetBottomType(), nullptr);
}

TEST_F(Types, CyclicAncestorChainsEnd) {
    TPascalType *a = NewPascalType("TA", {0, 1}, kInterfaced, ktClass);
    TPascalType *b = NewPascalType("TB", {0, 2}, kInterfaced, ktClass);
    a->SetOwner(b);
    b->SetOwner(a);
    Context->IdLists[ilTypes]->Add(a);
    Context->IdLists[ilTypes]->Add(b);
    TPascalType *helper = NewPascalType("THelper", {0, 3}, kInterfaced, ktClass);
    helper->Helps = a;
    a->AddHelper(helper);
    EXPECT_EQ(b->HelpedBy, (std::vector<TPascalType *>{helper}));
    EXPECT_EQ(a->FindMember(Id("missing"), nullptr, nullptr, true, -1, false), nullptr);
    TAbsBaseElement *found = nullptr;
    EXPECT_FALSE(a->Members.FindMember(Id("missing"), found, 0, -1, true, true));
    EXPECT_FALSE(a->HasOwnerNamed(Id("missing")));
    auto *m = Method("Run", b, {0, 4});
    ASSERT_TRUE(a->Members.FindMember(Id("run"), found, 0, -1, true, true));
    EXPECT_EQ(found, m);
}

TEST_F(Types, ConstructorsOperatorsInterfacesAndInheritedMembers) {
    TPascalType *base = NewPascalType("TBase", {0, 1}, kInterfaced, ktClass);
    TPascalType *cls = NewPascalType("TFoo", {0, 2}, kInterfaced, ktClass);
    cls->SetOwner(base);
    TPascalConstructor *create0 = NewPascalConstructor("Create", {0, 3}, kInterfaced, false, kPublic);
    create0->SetOwner(cls);
    TPascalConstructor *create1 = NewPascalConstructor("Create", {0, 4}, kInterfaced, false, kPublic);
    create1->Params.push_back(NewPascalParameter("A", {0, 4}, kLocal, 46));
    create1->SetOwner(cls);
    EXPECT_EQ(cls->FindConstructorForArgs(0), create0);
    EXPECT_EQ(cls->FindConstructorForArgs(1), create1);
    EXPECT_EQ(cls->FindConstructorForArgs(2), nullptr);
    EXPECT_EQ(cls->FindMemberOfKind(Id("create"), ikConstructor, false), create1);
    EXPECT_EQ(cls->FindMemberOfKind(Id("create"), ikFunction, false), nullptr);

    TPascalType *rec = NewPascalType("TVec", {0, 5}, kInterfaced, ktRecord);
    NewPascalOperator("Add", {0, 6}, kInterfaced, kPublic)->SetOwner(rec);
    EXPECT_TRUE(rec->HasOperatorNamed(Id("add")));
    EXPECT_FALSE(rec->HasOperatorNamed(Id("subtract")));

    TPascalType *intf = NewPascalType("IRun", {0, 7}, kInterfaced, ktInterface);
    Method("Run", intf, {0, 8});
    cls->AddInterface(intf);
    EXPECT_TRUE(cls->ImplementsInterface(intf));
    EXPECT_TRUE(cls->InterfacesHaveMember(Id("run")));
    EXPECT_FALSE(cls->InterfacesHaveMember(Id("stop")));

    auto *baseRun = Method("Run", base, {0, 9});
    auto *run = Method("Run", cls, {0, 10});
    EXPECT_EQ(FindInheritedMember(run), baseRun);
    EXPECT_EQ(FindInheritedMember(baseRun), nullptr);

    WellKnownIds.TForm = Id("tform");
    TPascalType *form = NewPascalType("TForm", {1, 5}, kSystem, ktClass);
    base->SetOwner(form);
    EXPECT_TRUE(cls->IsFormClassByMembers());
    EXPECT_FALSE(rec->IsFormClassByMembers());
    WellKnownIds = {};
}

TEST_F(Types, DumpOfAPlainType) {
    testing::TFakeLocator locator({"Main", "System"});
    TPascalType *t = NewPascalType("TRec", {0, 1}, kInterfaced, ktRecord);
    TStringList lines;
    t->DumpTo(lines, 2);
    ASSERT_GE(lines.GetCount(), 2);
    EXPECT_EQ(lines[lines.GetCount() - 2], "  Members, classmembers omitted (D309 not activated)");
    EXPECT_EQ(lines[lines.GetCount() - 1], "  ClassInstantiated=0");
    EXPECT_EQ(lines[0], "  Name=TRec TPascalType");
}

// ---- Member lists

class MemberLists : public Types {};

TEST_F(MemberLists, LaterDeclarationAndArgumentCountsDecide) {
    TPascalType *t = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    auto *one = NewPascalStrucFunction("Get", {0, 2}, kInterfaced, false, kPublic, false);
    one->Params.push_back(NewPascalParameter("A", {0, 2}, kLocal, 46));
    one->SetOwner(t);
    auto *none = NewPascalStrucFunction("Get", {0, 3}, kInterfaced, false, kPublic, false);
    none->SetOwner(t);
    TAbsBaseElement *found = nullptr;
    ASSERT_TRUE(t->Members.FindMember(Id("get"), found, 0, -1, true, false));
    EXPECT_EQ(found, none);
    ASSERT_TRUE(t->Members.FindMember(Id("get"), found, 0, 1, true, false));
    EXPECT_EQ(found, one);
    found = nullptr;
    EXPECT_FALSE(t->Members.FindMember(Id("get"), found, 0, 2, true, false));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(t->Members.FindMember(-1, found, 0, -1, true, false));
    // Identifier kind: a procedure of the name is skipped for a function lookup.
    auto *proc = Method("Get", t, {0, 4});
    ASSERT_TRUE(t->Members.FindMember(Id("get"), found, ikFunction, -1, true, false));
    EXPECT_EQ(found, none);
    ASSERT_TRUE(t->Members.FindMember(Id("get"), found, 0, -1, true, false));
    EXPECT_EQ(found, proc);
}

TEST_F(MemberLists, GenericWithOneParameterIsFoundByItsBareName) {
    TPascalType *t = NewPascalType("TOwner", {0, 1}, kInterfaced, ktClass);
    TPascalType *foo2 = NewPascalType("Foo<2>", {0, 2}, kInterfaced, ktClass);
    foo2->SetNestedOuter(t);
    TAbsBaseElement *found = nullptr;
    EXPECT_FALSE(t->Members.FindMember(Id("foo"), found, 0, -1, true, false));
    TPascalType *foo1 = NewPascalType("Foo<1>", {0, 3}, kInterfaced, ktRecord);
    foo1->SetNestedOuter(t);
    ASSERT_TRUE(t->Members.FindMember(Id("foo"), found, 0, -1, true, false));
    EXPECT_EQ(found, foo1);
}

TEST_F(MemberLists, GenericOneAltIdFollowsAdditionsAndTheCurrentTable) {
    const std::int32_t bar = Id("bar");
    EXPECT_EQ(GenericOneAltId(bar), -1);
    Id("baz<1>");
    EXPECT_EQ(GenericOneAltId(bar), -1);
    const std::int32_t bar1 = Id("Bar<1>");
    EXPECT_EQ(GenericOneAltId(bar), bar1);
    EXPECT_EQ(GenericOneAltId(Id("BAR")), bar1);
    EXPECT_EQ(GenericOneAltId(bar1), -1);
    EXPECT_EQ(GenericOneAltId(-1), -1);
    EXPECT_EQ(GenericOneAltId(Context->Identifiers->GetCount()), -1);
    // The next build's table, perhaps at the same address, owes nothing to the last one's answers.
    Context.reset();
    ResetObjectPools();
    Context = std::make_unique<TAnalysisGlobals>();
    AnalysisGlobals = Context.get();
    for (int i = 0; Context->Identifiers->GetCount() <= bar; ++i)
        Id(("n" + std::to_string(i)).c_str());
    EXPECT_EQ(GenericOneAltId(bar), -1);
}

TEST_F(MemberLists, AncestorsClassLevelAndTopmost) {
    TPascalType *a = NewPascalType("TA", {0, 1}, kInterfaced, ktClass);
    TPascalType *b = NewPascalType("TB", {0, 2}, kInterfaced, ktClass);
    TPascalType *c = NewPascalType("TC", {0, 3}, kInterfaced, ktClass);
    b->SetOwner(a);
    c->SetOwner(b);
    auto *topRun = Method("Run", a, {0, 4});
    Method("Run", b, {0, 5});
    auto *ownRun = Method("Run", c, {0, 6});
    auto *make = NewPascalStrucProcedure("Make", {0, 7}, kInterfaced, true, kPublic);
    make->SetOwner(a);
    TAbsBaseElement *found = nullptr;
    ASSERT_TRUE(c->Members.FindMember(Id("run"), found, 0, -1, true, false));
    EXPECT_EQ(found, ownRun);
    ASSERT_TRUE(c->Members.FindMember(Id("run"), found, 0, -1, true, true));
    EXPECT_EQ(found, topRun);
    EXPECT_FALSE(c->Members.FindMember(Id("make"), found, 0, -1, true, false));
    ASSERT_TRUE(c->ClassMembers.FindMember(Id("make"), found, 0, -1, true, false));
    EXPECT_EQ(found, make);
}

TEST_F(MemberLists, LongListsAnswerFromTheIndexLikeAScan) {
    TPascalType *t = NewPascalType("TBig", {0, 1}, kInterfaced, ktClass);
    std::vector<TPascalField *> fields;
    for (int i = 0; i < 40; ++i) {
        fields.push_back(
            NewPascalField("F" + std::to_string(i % 20), {0, 2 + i}, kInterfaced, kPublic, false));
        fields.back()->SetOwner(t);
    }
    TAbsBaseElement *found = nullptr;
    ASSERT_TRUE(t->Members.FindMember(Id("f3"), found, 0, -1, true, false));
    EXPECT_EQ(found, fields[23]); // the later of the two
    // Added after the index was made, and removed again.
    TPascalField *late = NewPascalField("F3", {0, 90}, kInterfaced, kPublic, false);
    late->SetOwner(t);
    ASSERT_TRUE(t->Members.FindMember(Id("f3"), found, 0, -1, true, false));
    EXPECT_EQ(found, late);
    t->RemoveMemberEntry(late);
    ASSERT_TRUE(t->Members.FindMember(Id("f3"), found, 0, -1, true, false));
    EXPECT_EQ(found, fields[23]);
    // A generic renamed by its parameter count is found under its new name only.
    TPascalType *gen = NewPascalType("TGen", {0, 91}, kInterfaced, ktRecord);
    gen->SetNestedOuter(t);
    gen->AddGenericParam(nullptr);
    gen->SetNumGenericParams(1);
    ASSERT_TRUE(t->Members.FindMember(Id("tgen<1>"), found, 0, -1, true, false));
    EXPECT_EQ(found, gen);
    ASSERT_TRUE(t->Members.FindMember(Id("tgen"), found, 0, -1, true, false));
    EXPECT_EQ(found, gen);
    EXPECT_EQ(std::count(t->Members.Items().begin(), t->Members.Items().end(), gen), 1);
}

TEST_F(MemberLists, MembersNamedAfterTheyWereFiledAreFound) {
    // A member renamed once in its list, or filed before it had a name, is found under its new name by
    // every lookup; each name is used here only, so no other member stands for it.
    struct TCase {
        const char *FirstName;
        const char *NewName;
    };
    const TCase cases[] = {{"FirstSpelling", "RenamedMemberXq"}, {"", "NamedAfterFilingXq"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.NewName);
        TPascalType *t = NewPascalType("TRenames", {0, 1}, kInterfaced, ktClass);
        TPascalField *f = NewPascalField(c.FirstName, {0, 2}, kInterfaced, kPublic, false);
        f->SetOwner(t);
        const std::int32_t newId = Id(AsciiLowerCase(c.NewName).c_str());
        TAbsBaseElement *found = nullptr;
        EXPECT_FALSE(t->Members.FindMember(newId, found, 0, -1, true, false));
        EXPECT_EQ(t->FindMember(newId, nullptr, nullptr, true, -1, false), nullptr);
        f->SetName(c.NewName);
        ASSERT_TRUE(t->Members.FindMember(newId, found, 0, -1, true, false));
        EXPECT_EQ(found, f);
        EXPECT_EQ(t->FindMember(newId, nullptr, nullptr, true, -1, false), f);
        // Through a descendant too.
        TPascalType *d = NewPascalType("TRenamesChild", {0, 3}, kInterfaced, ktClass);
        d->SetOwner(t);
        EXPECT_EQ(d->FindMember(newId, nullptr, nullptr, true, -1, false), f);
    }
}

TEST_F(MemberLists, UsedFromOtherModule) {
    TPascalType *t = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    auto *m = Method("Run", t, {0, 2});
    m->EnsureRefs().Append(TRef{.Loc = {0, 9}});
    EXPECT_FALSE(t->Members.AnyUsedFromOtherModule());
    m->Refs->Append(TRef{.Loc = {3, 9}});
    EXPECT_TRUE(t->Members.AnyUsedFromOtherModule());
}

} // namespace
} // namespace tav

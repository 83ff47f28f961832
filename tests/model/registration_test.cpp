#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/well_known.h"

#include <gtest/gtest.h>

#include "foundation/string_list.h"
#include "model/fake_locator.h"
#include "model/fake_parser_context.h"
#include "model/model_fixture.h"

namespace tav {
namespace {

constexpr std::uint8_t kSystem = 25, kInterfaced = 26, kGlobal = 27, kLocal = 28, kPublic = 33;

TRefKinds K(std::initializer_list<TRefKind> kinds) {
    return RefKinds(kinds);
}

class Registration : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        RootObjectType = NewRootPascalType("TObject", {1, 0}, kSystem, ktClass);
        Integer = NewPascalType("Integer", {1, 1}, kSystem, ktInt32);
    }
    TRef Last(const TAbsBaseElement *e) {
        TRef r;
        EXPECT_TRUE(e->GetLastRef(r));
        return r;
    }
    TPascalVariable *Var(const char *name, TAbsBaseElement *type, int line = 1) {
        TPascalVariable *v = NewPascalVariable(name, {0, line}, kGlobal);
        v->SetPasType(type);
        return v;
    }

    testing::TFakeParserContext C;
    TPascalType *Integer = nullptr;
};

// Writing through a pointer reads the pointer; writing a member of a record reads the record.
TEST_F(Registration, ATokenTurnsAWriteIntoARead) {
    const struct {
        std::uint8_t kind;
        TCtxToken token;
        TRefKind added;
    } cases[] = {{ktPointer, TCtxToken::Caret, TRefKind::Dereferenced},
                 {ktRecord, TCtxToken::Dot, TRefKind::AlsoMemberAccess}};
    for (const auto &c : cases) {
        TPascalVariable *v = Var("V", NewPascalType("TT", {0, 1}, kGlobal, c.kind));
        C.Token = c.token;
        v->AddRef({0, 5}, K({TRefKind::Set}), &C);
        const TRef r = Last(v);
        EXPECT_TRUE(r.Has(TRefKind::Read)) << int(c.kind);
        EXPECT_TRUE(r.Has(c.added)) << int(c.kind);
        EXPECT_FALSE(r.Has(TRefKind::Set)) << int(c.kind);
        EXPECT_EQ(r.StatSeqNo, 7);
    }
}

TEST_F(Registration, ContextStacksAddTheirKinds) {
    using Setup = void (*)(testing::TFakeParserContext &);
    const struct {
        const char *what;
        Setup setup;
        TRefKind expected;
    } cases[] = {
        {"loop", [](auto &c) { c.Loop = true; }, TRefKind::InLoop},
        {"anonymous method", [](auto &c) { c.CodeTypes = {CodeType::AnonymousMethod}; },
         TRefKind::InAnonMethod},
        {"case or if", [](auto &c) { c.Conditional = true; }, TRefKind::InCondCode},
        {"until", [](auto &c) { c.CodeTypes = {CodeType::UntilCondition}; }, TRefKind::RepeatCond},
        {"while", [](auto &c) { c.CodeTypes = {CodeType::WhileCondition}; }, TRefKind::WhileCond},
        {"property", [](auto &c) { c.DeclTypes = {9}; }, TRefKind::PropDeclaration},
        {"after @", [](auto &c) { c.CodeTypes = {CodeType::AfterAt}; }, TRefKind::SafeRead},
        {"for from", [](auto &c) { c.CodeTypes = {CodeType::ForInitFrom}; }, TRefKind::ForInit1},
        {"for to", [](auto &c) { c.CodeTypes = {CodeType::ForInitTo}; }, TRefKind::ForInit2},
        {"except", [](auto &c) { c.CodeTypes = {CodeType::ExceptBlock}; }, TRefKind::InExcept},
        {"brackets", [](auto &c) { c.Token = TCtxToken::RightBrack; }, TRefKind::InBrackets},
        {"array element", [](auto &c) { c.Token = TCtxToken::LeftBrack; }, TRefKind::ElementFollows},
        {"boolean", [](auto &c) { c.NextBoolean = true; }, TRefKind::Bool},
        {"else", [](auto &c) { c.ElseBranch = true; }, TRefKind::InIfElse},
    };
    for (const auto &c : cases) {
        testing::TFakeParserContext context;
        c.setup(context);
        TPascalVariable *v = Var("V", Integer);
        v->AddRef({0, 3}, K({TRefKind::Read}), &context);
        EXPECT_TRUE(Last(v).Has(c.expected)) << c.what;
    }
}

TEST_F(Registration, MemberOfTheOwnTypeReachedThroughAnotherObject) {
    TPascalType *cls = NewPascalType("TNode", {0, 1}, kInterfaced, ktClass);
    TPascalField *next = NewPascalField("Next", {0, 2}, kInterfaced, kPublic, false);
    next->SetOwner(cls);
    TPascalStrucProcedure *method = NewPascalStrucProcedure("Walk", {0, 3}, kInterfaced, false, kPublic);
    method->SetOwner(cls);
    C.Declaration = method;
    C.SteerType = true;
    C.Prev = Var("Other", cls, 4);
    next->AddRef({0, 9}, K({TRefKind::Read}), &C);
    EXPECT_TRUE(Last(next).Has(TRefKind::NotSelf));
    C.Prev = NewPascalParameter("Self", {0, 3}, kLocal, 46);
    next->AddRef({0, 10}, K({TRefKind::Read}), &C);
    EXPECT_FALSE(Last(next).Has(TRefKind::NotSelf));
}

TEST_F(Registration, ComparingAnObjectReferenceIsASafeRead) {
    TPascalType *cls = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    TPascalVariable *obj = Var("Obj", cls);
    C.Token = TCtxToken::Equals;
    C.CodeTypes = {CodeType::IfCondition};
    C.ThenBranch = true;
    obj->AddRef({0, 5}, K({TRefKind::Read}), &C);
    const TRef r = Last(obj);
    EXPECT_TRUE(r.Has(TRefKind::SafeRead));
    EXPECT_TRUE(r.Has(TRefKind::InIfCond));
    EXPECT_FALSE(r.Has(TRefKind::InIfMain));

    TPascalVariable *n = Var("N", Integer);
    C.CodeTypes.clear();
    n->AddRef({0, 6}, K({TRefKind::Read}), &C);
    EXPECT_FALSE(Last(n).Has(TRefKind::SafeRead));
    EXPECT_TRUE(Last(n).Has(TRefKind::InIfMain));
}

TEST_F(Registration, AssignmentLinksBothSides) {
    TPascalVariable *a = Var("A", Integer, 1);
    TPascalVariable *b = Var("B", Integer, 2);
    C.Target = true;
    a->AddRef({0, 5}, K({TRefKind::Set}), &C);
    EXPECT_TRUE(Last(a).Has(TRefKind::AssignTarget));
    EXPECT_TRUE(Last(a).Has(TRefKind::InAssignLeftSide));
    C.Target = false;
    C.Source = true;
    C.AssignTarget = a;
    b->AddRef({0, 5}, K({TRefKind::Read}), &C);
    EXPECT_TRUE(Last(b).Has(TRefKind::AssignSource));
    EXPECT_EQ(Last(b).Tag4, a);
    EXPECT_EQ(Last(a).Tag4, b);
    EXPECT_EQ(C.AssignSource, b);

    // Inside a routine the source part is not linked unless the caller says so.
    TPascalVariable *c = Var("C", Integer, 3);
    C.Depth = 1;
    c->AddRef({0, 6}, K({TRefKind::Read}), &C);
    EXPECT_FALSE(Last(c).Has(TRefKind::AssignSource));
    EXPECT_EQ(Last(c).Tag4, nullptr);
}

TEST_F(Registration, PredefinedElementsGetNoReferences) {
    for (int i = 0; i < 100; ++i)
        Integer->AddRef({0, i}, K({TRefKind::Read}), &C);
    EXPECT_EQ(Integer->Refs, nullptr);
    EXPECT_FALSE(Integer->IsUsed());
    EXPECT_EQ(Integer->GetLastReadLoc(), LocNone);
    Integer->SetMustKeep(true);
    EXPECT_TRUE(Integer->IsUsed());
}

TEST_F(Registration, JumpLabelPlacementOnlySetsItsLine) {
    TJumpLabel *l = NewJumpLabel("Again", {0, 1}, kLocal);
    l->AddRef({0, 4}, K({TRefKind::Read}), &C);
    C.Token = TCtxToken::Colon;
    l->AddRef({0, 9}, K({TRefKind::Read}), &C);
    EXPECT_EQ(l->GetRefCount(), 1);
    EXPECT_EQ(l->LabelLine, 9);
}

TEST_F(Registration, RoutineNameOnTheLeftIsItsResult) {
    TPascalFunction *f = NewPascalFunction("F", {0, 1}, kGlobal);
    TRefKinds kinds = K({TRefKind::Set});
    f->DoAddRef({0, 5}, kinds, &C);
    EXPECT_TRUE(Last(f).Has(TRefKind::Set));
    EXPECT_FALSE(Last(f).Has(TRefKind::AssignTarget));
}

TEST_F(Registration, TypecastArgumentsAndCorrections) {
    TPascalType *cls = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    TPascalVariable *v = Var("V", cls);
    C.Target = true;
    C.Typecast = cls;
    v->AddRef({0, 3}, K({TRefKind::Read, TRefKind::Typecasted}), &C);
    EXPECT_TRUE(Last(v).Has(TRefKind::Set)); // written through the typecast
    EXPECT_EQ(Last(v).Tag1, cls);

    C = {};
    TPascalParameter *formal = NewPascalParameter("X", {0, 20}, kLocal, 46);
    C.Param = formal;
    MarkCreatedFreedArgument = [](const TPascalParameter *, TRefKinds &kinds) {
        kinds |= RefKindBit(TRefKind::Freed);
    };
    v->AddRef({0, 4}, K({TRefKind::ValP}), &C);
    MarkCreatedFreedArgument = nullptr;
    EXPECT_EQ(Last(v).Tag3, formal);
    EXPECT_TRUE(Last(v).Has(TRefKind::Read)); // a value argument is read
    EXPECT_TRUE(Last(v).Has(TRefKind::Freed));

    TRef r = Last(v);
    r.Kinds |= RefKindBit(TRefKind::AlsoMemberAccess);
    r.Tag2 = cls;
    v->ReplaceLastRef(r);
    v->MarkLastRefFreed();
    EXPECT_FALSE(Last(v).Has(TRefKind::AlsoMemberAccess));
    EXPECT_EQ(Last(v).Tag2, nullptr);

    v->AddRef({0, 5}, K({TRefKind::Read}), nullptr);
    v->MarkLastRefCreated(nullptr, cls);
    EXPECT_TRUE(Last(v).Has(TRefKind::Created));
    EXPECT_TRUE(cls->HasFlag(TElementFlag::ClassInstantiated));
    v->MarkLastRefFreed();
    EXPECT_TRUE(Last(v).Has(TRefKind::Freed));

    // Corrections of an element without records change nothing.
    TPascalVariable *fresh = Var("Fresh", Integer, 9);
    fresh->MarkLastRefFreed();
    fresh->SetForLoopVar(true);
    fresh->AddKindToLastAssignment(static_cast<unsigned>(TRefKind::Initialized));
    EXPECT_EQ(fresh->GetRefCount(), 0);
}

TEST_F(Registration, ForLoopVariableIsWritten) {
    TPascalVariable *i = Var("I", Integer);
    i->AddRef({0, 3}, K({TRefKind::Read}), &C);
    i->SetForLoopVar(true);
    EXPECT_TRUE(Last(i).Has(TRefKind::Set));
    EXPECT_FALSE(Last(i).Has(TRefKind::Read));
}

TEST_F(Registration, EnumValueCountsInInterfaceThroughItsType) {
    testing::TFakeLocator locator({"Main", "System", "Other"});
    TPascalType *color = NewPascalType("TColor", {0, 1}, kInterfaced, ktEnum);
    TPascalConstant *red = NewPascalConstant("Red", {0, 1}, kInterfaced, ktEnum);
    red->SetEnumerated(true);
    red->SetOwner(color);
    red->AddRef({0, 50}, K({TRefKind::Read}), nullptr);
    EXPECT_FALSE(red->IsUsedInInterfacePart());
    color->AddRef({2, 3}, K({TRefKind::Read}), nullptr);
    EXPECT_TRUE(red->IsUsedInInterfacePart());
}

// ---- Variables, fields, properties and their instances

TEST_F(Registration, WholeRecordWriteWritesItsFieldInstances) {
    TPascalType *rec = NewPascalType("TCustomer", {0, 1}, kInterfaced, ktRecord);
    TPascalField *name = NewPascalField("Name", {0, 2}, kInterfaced, kPublic, false);
    TPascalField *age = NewPascalField("Age", {0, 3}, kInterfaced, kPublic, false);
    name->SetOwner(rec);
    age->SetOwner(rec);
    TPascalVariable *customer = Var("Customer", rec, 4);
    TPascalFieldInstance *fiName = GetFieldInstance(name, customer);
    TPascalFieldInstance *fiAge = GetFieldInstance(age, customer);
    EXPECT_EQ(GetFieldInstance(name, customer), fiName);
    EXPECT_TRUE(name->HasFlag(TElementFlag::MustKeep));
    EXPECT_EQ(Context->IdLists[ilFieldInstances]->GetCount(), 2);

    customer->AddRef({0, 10}, K({TRefKind::Set}), &C);
    for (TPascalFieldInstance *fi : {fiName, fiAge}) {
        ASSERT_EQ(fi->GetRefCount(), 1);
        EXPECT_TRUE(Last(fi).Has(TRefKind::Set));
        EXPECT_TRUE(Last(fi).Has(TRefKind::Implicit));
    }
    EXPECT_EQ(fiName->GetFullName(), "Customer.Name");
}

TEST_F(Registration, FieldInstanceCopiesEarlierWritesOfItsVariable) {
    TPascalType *rec = NewPascalType("TCustomer", {0, 1}, kInterfaced, ktRecord);
    TPascalField *name = NewPascalField("Name", {0, 2}, kInterfaced, kPublic, false);
    name->SetOwner(rec);
    TPascalVariable *customer = Var("Customer", rec, 3);
    TPascalFieldInstance *fi = GetFieldInstance(name, customer);
    fi->AddRef({0, 5}, K({TRefKind::Read}), nullptr); // before the write: nothing to copy
    customer->AddRef({0, 10}, K({TRefKind::Set}), nullptr);
    ASSERT_EQ(fi->GetRefCount(), 2); // its own read and the implicit write
    fi->AddRef({0, 20}, K({TRefKind::Read}), nullptr);
    ASSERT_EQ(fi->GetRefCount(), 3); // the copy equals the implicit write already there
    // A write in another module is not copied; a write on the same line is.
    customer->Refs->Append(TRef{.Loc = {4, 1}, .Kinds = K({TRefKind::Set})});
    customer->Refs->Append(TRef{.Loc = {0, 30}, .Kinds = K({TRefKind::Set, TRefKind::Typecasted})});
    fi->AddRef({0, 30}, K({TRefKind::Read}), nullptr);
    ASSERT_EQ(fi->GetRefCount(), 5);
    const TRef first = fi->Refs->GetItem(0);
    EXPECT_EQ(first.Loc, (TLoc{0, 30}));
    EXPECT_TRUE(first.Has(TRefKind::Implicit));
    EXPECT_FALSE(first.Has(TRefKind::Typecasted));
}

TEST_F(Registration, ConstantsAreReadUnlessTyped) {
    TPascalConstant *untyped = NewPascalConstant("Max", {0, 1}, kGlobal, ktInt32);
    untyped->AddRef({0, 5}, K({TRefKind::VarP}), &C);
    EXPECT_TRUE(Last(untyped).Has(TRefKind::ValP));
    EXPECT_TRUE(Last(untyped).Has(TRefKind::Read));
    TPascalConstant *typed = NewPascalConstant("Table", {0, 2}, kGlobal, ktInt32);
    typed->SetTypedConstant(true);
    typed->AddRef({0, 6}, K({TRefKind::VarP}), &C);
    EXPECT_TRUE(Last(typed).Has(TRefKind::VarP));
}

TEST_F(Registration, ClassFieldReadsAreSafe) {
    TPascalType *cls = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    TPascalType *rec = NewPascalType("TRec", {0, 2}, kInterfaced, ktRecord);
    TPascalField *classField = NewPascalField("F", {0, 3}, kInterfaced, kPublic, false);
    classField->SetOwner(cls);
    TPascalField *recordField = NewPascalField("G", {0, 4}, kInterfaced, kPublic, false);
    recordField->SetOwner(rec);
    TPascalProperty *prop = NewPascalProperty("P", {0, 5}, kInterfaced, kPublic, false);
    prop->SetOwner(cls);
    for (TAbsBaseElement *e : std::initializer_list<TAbsBaseElement *>{classField, recordField, prop})
        e->AddRef({0, 9}, K({TRefKind::Read}), &C);
    EXPECT_TRUE(Last(classField).Has(TRefKind::SafeRead));
    EXPECT_FALSE(Last(recordField).Has(TRefKind::SafeRead));
    EXPECT_FALSE(Last(prop).Has(TRefKind::SafeRead));
    EXPECT_TRUE(cls->HasFlag(TElementFlag::MustKeep)); // a member's use keeps its owner
}

TEST_F(Registration, PropertyAccessorsAreFollowedOnce) {
    TPascalType *cls = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    TPascalProperty *p = NewPascalProperty("Value", {0, 2}, kInterfaced, kPublic, false);
    p->SetOwner(cls);
    TPascalStrucFunction *getter =
        NewPascalStrucFunction("GetValue", {0, 3}, kInterfaced, false, kPublic, false);
    getter->SetImplemented(true);
    getter->SetOwner(cls);
    p->ReadObj = getter;
    TPascalStrucProcedure *setter = NewPascalStrucProcedure("SetValue", {0, 4}, kInterfaced, false, kPublic);
    setter->SetImplemented(true);
    p->WriteObj = setter;
    TPascalProcedure *caller = NewPascalProcedure("Caller", {0, 10}, kGlobal);
    C.Declaration = caller;
    for (int i = 0; i < 3; ++i)
        p->AddRef({0, 11 + i}, K({TRefKind::Read}), &C);
    EXPECT_EQ(caller->Calls, (std::vector<TAbsSubprog *>{getter}));
    EXPECT_EQ(getter->CalledBy, (std::vector<TAbsSubprog *>{caller}));
    EXPECT_EQ(getter->GetRefCount(), 3);
    EXPECT_TRUE(Last(getter).Has(TRefKind::Implicit));

    p->AddRef({0, 15}, K({TRefKind::Set}), &C);
    EXPECT_TRUE(Last(setter).Has(TRefKind::Read));
    EXPECT_FALSE(Last(setter).Has(TRefKind::Set));

    TPascalField *f = NewPascalField("FValue", {0, 5}, kInterfaced, 29, false);
    f->SetOwner(cls);
    p->WriteObj = f;
    p->AddRef({0, 16}, K({TRefKind::Set}), &C);
    EXPECT_TRUE(Last(f).Has(TRefKind::Set));
    EXPECT_TRUE(Last(f).Has(TRefKind::Implicit));
    EXPECT_FALSE(p->UsedFromOtherUnit);

    testing::TFakeLocator locator({"Main", "System", "Other"});
    p->AddRef({2, 1}, K({TRefKind::Read}), &C);
    EXPECT_TRUE(p->UsedFromOtherUnit);
    TStringList lines;
    p->DumpTo(lines, 0);
    EXPECT_EQ(lines[lines.GetCount() - 1], "UsedFromOtherUnit=1");
}

TEST_F(Registration, PropertiesReadingEachOtherDoNotRecurse) {
    TPascalType *cls = NewPascalType("TFoo", {0, 1}, kInterfaced, ktClass);
    TPascalProperty *p = NewPascalProperty("P", {0, 2}, kInterfaced, kPublic, false);
    TPascalProperty *q = NewPascalProperty("Q", {0, 3}, kInterfaced, kPublic, false);
    p->ReadObj = q;
    q->ReadObj = p;
    p->SetOwner(cls);
    q->SetOwner(cls);
    p->AddRef({0, 9}, K({TRefKind::Read}), &C);
    EXPECT_EQ(p->GetRefCount(), 1);
    EXPECT_EQ(q->GetRefCount(), 1);
    p->ReadObj = p;
    p->AddRef({0, 10}, K({TRefKind::Read}), &C);
    EXPECT_EQ(p->GetRefCount(), 2);

    // The same through an instance reached through a variable.
    TPascalVariable *v = Var("V", cls, 4);
    TPascalPropertyInstance *pi = CreatePropertyInstance(p, v);
    pi->AddRef({0, 11}, K({TRefKind::Read}), &C);
    EXPECT_EQ(pi->GetRefCount(), 1);
}

TEST_F(Registration, IndexingUsesTheDefaultPropertyInstance) {
    TPascalType *list = NewPascalType("TList", {0, 1}, kInterfaced, ktClass);
    TPascalProperty *items = NewPascalProperty("Items", {0, 2}, kInterfaced, kPublic, false);
    items->SetOwner(list);
    list->DefaultProperty = items;
    // The property reads a field of the class's own type: reaching it through the instance must end.
    TPascalField *next = NewPascalField("FNext", {0, 3}, kInterfaced, 29, false);
    next->SetPasType(list);
    next->SetOwner(list);
    items->ReadObj = next;
    items->WriteObj = next;
    TPascalVariable *v = Var("List", list, 4);
    C.Token = TCtxToken::LeftBrack;
    C.Target = true;
    v->AddRef({0, 10}, K({TRefKind::Read}), &C);
    ASSERT_EQ(v->PropertyInstances.size(), 1u);
    TPascalPropertyInstance *pi = v->PropertyInstances[0];
    EXPECT_EQ(pi->Prop, items);
    EXPECT_TRUE(Last(pi).Has(TRefKind::Set));
    EXPECT_FALSE(Last(pi).Has(TRefKind::Read));
    EXPECT_EQ(Context->IdLists[ilPropertyInstances]->GetItem(0), pi);
    ASSERT_EQ(pi->FieldInstances.size(), 0u);
    ASSERT_EQ(v->FieldInstances.size(), 1u); // the accessor field reached through the variable
    EXPECT_TRUE(Last(v->FieldInstances[0]).Has(TRefKind::Implicit));
    v->AddRef({0, 11}, K({TRefKind::Read}), &C);
    EXPECT_EQ(v->PropertyInstances.size(), 1u); // made once
    EXPECT_EQ(pi->GetRefCount(), 2);
}

TEST_F(Registration, NestedInstancesNameTheirPath) {
    TPascalType *addr = NewPascalType("TAddress", {0, 1}, kInterfaced, ktRecord);
    TPascalField *city = NewPascalField("City", {0, 2}, kInterfaced, kPublic, false);
    city->SetOwner(addr);
    TPascalType *cust = NewPascalType("TCustomer", {0, 3}, kInterfaced, ktRecord);
    TPascalField *address = NewPascalField("Address", {0, 4}, kInterfaced, kPublic, false);
    address->SetPasType(addr);
    address->SetOwner(cust);
    TPascalVariable *customer = Var("Customer", cust, 5);
    TPascalFieldInstance *fiAddress = GetFieldInstance(address, customer);
    TPascalFieldInstance *fiCity = GetFieldInstance(city, fiAddress);
    EXPECT_EQ(fiCity->GetFullName(), "Customer.Address.City");
    EXPECT_FALSE(fiCity->HasPropInOwnerChain);
    EXPECT_FALSE(fiCity->IsUsed());
    customer->SetPossiblyUsed(true);
    EXPECT_TRUE(fiCity->IsUsed());

    TPascalType *cls = NewPascalType("TFoo", {0, 6}, kInterfaced, ktClass);
    TPascalProperty *prop = NewPascalProperty("Addr", {0, 7}, kInterfaced, kPublic, false);
    prop->SetPasType(addr);
    prop->SetOwner(cls);
    TPascalPropertyInstance *pi = CreatePropertyInstance(prop, Var("Obj", cls, 8));
    EXPECT_TRUE(GetFieldInstance(city, pi)->HasPropInOwnerChain);
}

TEST_F(Registration, ResultVariableAndFunctionNameSetTheResult) {
    TPascalFunction *f = NewPascalFunction("Calc", {0, 1}, kGlobal);
    TPascalVariable *result = NewPascalVariable("Result", {0, 1}, kLocal);
    result->SubprogOwner = f;
    WellKnownIds.Result = Context->Identifiers->Add("result");
    C.Declaration = f;
    Context->TargetCode = 13;
    result->AddRef({0, 3}, K({TRefKind::Set}), &C);
    EXPECT_EQ(f->ResultSet->GetCount(), 1);
    Context->TargetCode = 0; // no Result variable in that language version
    result->AddRef({0, 4}, K({TRefKind::Set}), &C);
    EXPECT_EQ(f->ResultSet->GetCount(), 1);
    WellKnownIds = {};
}

} // namespace
} // namespace tav

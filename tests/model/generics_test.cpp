#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/object_handler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "model/fake_parser_context.h"
#include "model/model_fixture.h"

namespace tav {
namespace {

constexpr std::uint8_t kSystem = 25, kInterfaced = 26, kLocal = 28, kPublic = 33;

// The parser's factory as far as instantiation needs it: the nine member classes from their pools.
class TPoolObjectHandler : public TObjectHandler {
public:
    TAbsElement *AddObject(TElemClass elementClass, std::string_view name, TLoc loc, std::uint8_t scope,
                           bool extra) override {
        Made.push_back(Make(elementClass, name, loc, scope, extra));
        return Made.back();
    }
    std::vector<TAbsElement *> Made;

private:
    TAbsElement *Make(TElemClass elementClass, std::string_view name, TLoc loc, std::uint8_t scope, bool) {
        switch (elementClass) {
        case TElemClass::PascalType:
            return NewPascalType(name, loc, scope, ktUnknown);
        case TElemClass::PascalStrucProcedure:
            return NewPascalStrucProcedure(name, loc, scope, false, kPublic);
        case TElemClass::PascalStrucFunction:
            return NewPascalStrucFunction(name, loc, scope, false, kPublic, false);
        case TElemClass::PascalField:
            return NewPascalField(name, loc, scope, kPublic, false);
        case TElemClass::PascalConstructor:
            return NewPascalConstructor(name, loc, scope, false, kPublic);
        case TElemClass::PascalDestructor:
            return NewPascalDestructor(name, loc, scope, false, kPublic);
        case TElemClass::PascalOperator:
            return NewPascalOperator(name, loc, scope, kPublic);
        case TElemClass::PascalProperty:
            return NewPascalProperty(name, loc, scope, kPublic, false);
        case TElemClass::PascalConstant:
            return NewPascalConstant(name, loc, scope, ktUnknown);
        default:
            throw std::runtime_error("ERROR in AddObject");
        }
    }
};

class Generics : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        RootObjectType = NewRootPascalType("TObject", {1, 0}, kSystem, ktClass);
        Integer = NewPascalType("Integer", {1, 1}, kSystem, ktInt32);
        Decl = NewPascalType("TBox", {0, 1}, kInterfaced, ktClass);
        T = NewPascalType("T", {0, 1}, kLocal, ktUnknown);
        Decl->AddGenericParam(T);
        Decl->SetNumGenericParams(1);
    }
    // What the parser does when it meets TBox<Integer> for the first time.
    TPascalType *Instantiate() {
        const std::string name = MakeGenericInstanceName(Decl, {Integer});
        auto *instance = static_cast<TPascalType *>(
            Handler.AddObject(TElemClass::PascalType, name, {0, 40}, kInterfaced, false));
        instance->Assign(*Decl, &Handler, {0, 40}, &Context);
        instance->SetName(name);
        instance->AddGenericArg(Integer);
        instance->ReplaceTypeInMembers((*instance->GenericParams)[0], (*instance->GenericArgs)[0]);
        instance->GenericParams.reset();
        return instance;
    }

    TPoolObjectHandler Handler;
    testing::TFakeParserContext Context;
    TPascalType *Integer = nullptr;
    TPascalType *Decl = nullptr;
    TPascalType *T = nullptr;
};

TEST_F(Generics, MembersAreCopiedAndRetyped) {
    TPascalField *value = NewPascalField("Value", {0, 2}, kInterfaced, kPublic, false);
    value->SetPasType(T);
    value->SetOwner(Decl);
    TPascalStrucProcedure *put = NewPascalStrucProcedure("Put", {0, 3}, kInterfaced, false, kPublic);
    TPascalParameter *x = NewPascalParameter("X", {0, 3}, kLocal, 46);
    x->SetPasType(T);
    put->Params.push_back(x);
    put->SetOwner(Decl);
    TPascalStrucProcedure *make = NewPascalStrucProcedure("Make", {0, 4}, kInterfaced, true, kPublic);
    make->SetOwner(Decl);

    TPascalType *box = Instantiate();
    EXPECT_EQ(box->GetName(), "TBox<Integer>");
    EXPECT_EQ(box->BaseGenericType, Decl);
    ASSERT_EQ(box->Members.GetCount(), 2);
    ASSERT_EQ(box->ClassMembers.GetCount(), 1);
    auto *valueCopy = As<TPascalField>(box->Members.GetItem(0));
    auto *putCopy = As<TPascalStrucProcedure>(box->Members.GetItem(1));
    ASSERT_NE(valueCopy, nullptr);
    ASSERT_NE(putCopy, nullptr);
    EXPECT_NE(valueCopy, value);
    EXPECT_EQ(valueCopy->PasType, Integer);
    EXPECT_EQ(valueCopy->PasTypeKind, ktInt32);
    EXPECT_EQ(valueCopy->Owner, box);
    EXPECT_EQ(valueCopy->BaseGenericType, value);
    EXPECT_EQ(putCopy->BaseGenericType, put);
    EXPECT_EQ(putCopy->Params, (std::vector<TPascalParameter *>{x})); // shared, still typed T
    EXPECT_EQ(x->PasType, T);
    EXPECT_NE(box->ClassMembers.GetItem(0), make);
    EXPECT_EQ(box->ClassMembers.GetItem(0)->BaseGenericType, make);
    EXPECT_EQ(value->PasType, T); // the declaration is untouched
    EXPECT_TRUE(box->IsDeclared());
}

TEST_F(Generics, ANestedTypeHoldingItselfIsCopiedOnce) {
    // type TInner = TBox<T> inside TBox: the alias shares the members of TBox, itself among them.
    TPascalType *inner = NewPascalType("TInner", {0, 2}, kInterfaced, ktUnknown);
    Decl->AddMember(inner);
    inner->CopyMembersFrom(Decl);
    ASSERT_EQ(inner->Members.Items(), std::vector<TAbsBaseElement *>{inner});

    Instantiate();
    std::vector<TAbsElement *> innerCopies;
    for (TAbsElement *e : Handler.Made)
        if (e->GetName() == "TInner") innerCopies.push_back(e);
    ASSERT_EQ(innerCopies.size(), 1u);
    auto *innerCopy = static_cast<TPascalType *>(innerCopies[0]);
    EXPECT_EQ(innerCopy->Members.Items(), std::vector<TAbsBaseElement *>{innerCopy});
}

TEST_F(Generics, TypesNestedTooDeeplyEndTheInstantiation) {
    TPascalType *outer = Decl;
    for (int i = 0; i <= MaxInstanceDepth; ++i) {
        TPascalType *nested = NewPascalType("N" + std::to_string(i), {0, 2 + i}, kInterfaced, ktUnknown);
        outer->AddMember(nested);
        outer = nested;
    }
    EXPECT_THROW(Instantiate(), EInstanceTooDeep);
    // The next instantiation starts afresh.
    Decl->Members.Clear();
    EXPECT_EQ(Instantiate()->Members.GetCount(), 0);
}

TEST_F(Generics, DefaultPropertyPointsAtTheInstancesOwn) {
    TPascalProperty *items = NewPascalProperty("Items", {0, 2}, kInterfaced, kPublic, false);
    items->SetPasType(T);
    items->SetOwner(Decl);
    Decl->DefaultProperty = items;
    TPascalType *box = Instantiate();
    ASSERT_EQ(box->Members.GetCount(), 1);
    EXPECT_EQ(box->DefaultProperty, box->Members.GetItem(0));
    EXPECT_NE(box->DefaultProperty, items);
    EXPECT_EQ(Decl->DefaultProperty, items);
}

TEST_F(Generics, FunctionCopyHasItsOwnResult) {
    TPascalStrucFunction *get = NewPascalStrucFunction("Get", {0, 2}, kInterfaced, false, kPublic, false);
    get->ResultVar->SetPasType(T);
    get->ResultSet->Add({0, 9});
    get->AddCalledAsProcRef({0, 10}, nullptr);
    get->SetOwner(Decl);
    TPascalType *box = Instantiate();
    auto *copy = As<TPascalStrucFunction>(box->Members.GetItem(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->ResultVar.get(), get->ResultVar.get());
    EXPECT_EQ(copy->ResultVar->PasType, T);
    EXPECT_EQ(copy->ResultSet->GetCount(), 0);
    ASSERT_NE(copy->CalledAsProc, nullptr);
    EXPECT_EQ(copy->CalledAsProc->GetCount(), 0);
}

TEST_F(Generics, UnsupportedMemberClassEndsTheInstantiation) {
    NewPascalField("First", {0, 2}, kInterfaced, kPublic, false)->SetOwner(Decl);
    NewPascalVariable("Odd", {0, 3}, kInterfaced)->SetOwner(Decl);
    NewPascalField("Last", {0, 4}, kInterfaced, kPublic, false)->SetOwner(Decl);
    auto *instance = NewPascalType("TBox<Integer>", {0, 40}, kInterfaced, ktUnknown);
    try {
        instance->Assign(*Decl, &Handler, {0, 40}, &Context);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "ERROR in AddObject");
    }
    EXPECT_EQ(instance->Members.GetCount(), 1); // the copies made so far stay
}

TEST_F(Generics, CopyOfAnInstanceAndInvalidSources) {
    TPascalType *box = Instantiate();
    box->EnsureRefs().Append(TRef{.Loc = {0, 50}});
    auto *copy = NewPascalType("", LocNone, 0, ktUnknown);
    copy->Assign(*box, &Handler, {0, 60}, nullptr);
    EXPECT_EQ(copy->BaseGenericType, Decl);
    ASSERT_NE(copy->GenericArgs, nullptr);
    EXPECT_NE(copy->GenericArgs.get(), box->GenericArgs.get());
    EXPECT_EQ(*copy->GenericArgs, (std::vector<TPascalType *>{Integer}));
    ASSERT_EQ(copy->GetRefCount(), 1);
    EXPECT_NE(copy->Refs.get(), box->Refs.get());

    TModule *module = NewModule("Unit1", {0, 0}, 21);
    EXPECT_THROW(copy->Assign(*module, &Handler, {0, 1}, nullptr), EInvalidCast);
    TPascalVariable *v = NewPascalVariable("V", {0, 1}, kLocal);
    EXPECT_THROW(v->Assign(*NewPascalProcedure("P", {0, 2}, kLocal), &Handler, {0, 1}, nullptr),
                 EInvalidCast);
}

TEST_F(Generics, SystemScopeTakesTheSectionScope) {
    TPascalField *f = NewPascalField("F", {1, 2}, kSystem, kPublic, false);
    TPascalField *copy = NewPascalField("", LocNone, 0, kPublic, false);
    Context.Scope = kLocal;
    copy->Assign(*f, &Handler, {0, 3}, &Context);
    EXPECT_EQ(copy->GetScope(), kLocal);
}

} // namespace
} // namespace tav

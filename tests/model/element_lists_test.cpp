#include "model/element_lists.h"
#include "model/element_names.h"
#include "model/type_kinds.h"

#include <gtest/gtest.h>

#include "model/fake_locator.h"
#include "model/model_fixture.h"

namespace tav {
namespace {

constexpr std::uint8_t kInterfaced = 26, kGlobal = 27, kLocal = 28, kPublic = 33;

using ElementLists = testing::ModelTest;

std::vector<TAbsElement *> Entries(const TIdList &list) {
    return std::vector<TAbsElement *>(list.begin(), list.end());
}

TEST_F(ElementLists, FindByNameThroughTheIdentifierTable) {
    TIdList &vars = *Context->IdLists[ilVariables];
    TPascalVariable *total = NewPascalVariable("Total", {0, 1}, kGlobal);
    vars.Add(total);
    vars.AddUnique(total);
    EXPECT_EQ(vars.GetCount(), 1);
    EXPECT_EQ(vars.FindByName("TOTAL"), total);
    const int ids = Context->Identifiers->GetCount();
    EXPECT_EQ(vars.FindByName("Unknown"), nullptr);
    EXPECT_EQ(Context->Identifiers->GetCount(), ids); // looked up, not added
    EXPECT_EQ(vars.GetName(0), "Total");
}

TEST_F(ElementLists, SortByNameOwnerModule) {
    testing::TFakeLocator locator({"Main", "System", "Zed", "Alpha"});
    TPascalType *owner = NewPascalType("c", {0, 1}, kInterfaced, ktRecord);
    // Joined keys "ab"+"c" and "a"+"bc" would be equal (and end reversed); the parts keep them apart.
    TPascalField *ab = NewPascalField("ab", {0, 2}, kInterfaced, kPublic, false);
    ab->Owner = owner;
    TPascalField *a = NewPascalField("a", {0, 3}, kInterfaced, kPublic, false);
    a->Owner = NewPascalType("bc", {0, 4}, kInterfaced, ktRecord);
    TPascalField *b1 = NewPascalField("B", {2, 1}, kInterfaced, kPublic, false);
    TPascalField *b2 = NewPascalField("b", {3, 1}, kInterfaced, kPublic, false);
    TPascalField *same1 = NewPascalField("same", {0, 5}, kInterfaced, kPublic, false);
    TPascalField *same2 = NewPascalField("Same", {0, 6}, kInterfaced, kPublic, false);
    same1->Owner = same2->Owner = owner;
    TIdList list;
    for (TAbsElement *e : std::initializer_list<TAbsElement *>{same1, b1, a, same2, ab, b2})
        list.Add(e);
    list.Sort();
    // "a" < "ab"; B of Alpha before b of Zed; equal keys end reversed.
    EXPECT_EQ(Entries(list), (std::vector<TAbsElement *>{a, ab, b2, b1, same2, same1}));
}

TEST_F(ElementLists, PackAndLifecycle) {
    TIdList list;
    TPascalVariable *v = NewPascalVariable("V", {0, 1}, kLocal);
    list.Add(v);
    list.Add(nullptr);
    list.Add(v);
    list.Pack();
    EXPECT_EQ(Entries(list), (std::vector<TAbsElement *>{v, v}));
    TIdLists lists;
    CreateIdLists(lists);
    EXPECT_NE(lists[ilUnused], nullptr);
    FreeIdLists(lists);
    EXPECT_EQ(lists[ilConstructors], nullptr);
}

using ElementTexts = testing::ModelTest;

TEST_F(ElementTexts, KindNamesAndClassKinds) {
    TPascalConstant *c = NewPascalConstant("C", {0, 1}, kGlobal, ktInt32);
    c->SetFlag(TElementFlag::ResourceString, true);
    EXPECT_EQ(ElementKindName(c), "Resourcestring");
    c->SetTypedConstant(true);
    EXPECT_EQ(ElementKindName(c), "Typed Constant");
    EXPECT_EQ(ElementKindName(NewModuleBlock({0, 1}, 0)), "");
    EXPECT_EQ(ElementKindName(NewModuleBlock({0, 1}, 23)), "Initialization");
    EXPECT_EQ(ElementKindName(NewPascalType("I", {0, 1}, kInterfaced, ktDispInterface)), "Dispinterface");
    EXPECT_EQ(ElementKindName(NewPascalType("T", {0, 1}, kInterfaced, ktClassRef)), "Type");
    EXPECT_EQ(ElementKindName(NewPascalParameter("P", {0, 1}, kLocal, 51)), "OutParam");
    EXPECT_EQ(ElementKindName(NewPascalOperator("Add", {0, 1}, kInterfaced, kPublic)), "");
    EXPECT_EQ(ElementKindName(NewDfmObject("Button1", {0, 1})), "Control");
    EXPECT_EQ(ElementClassKind(NewPascalOperator("Sub", {0, 1}, kInterfaced, kPublic)), ikOperator);
    EXPECT_EQ(ElementClassKind(NewPascalStrucProcedure("Run", {0, 1}, kInterfaced, false, kPublic)),
              ikProcedure);
    EXPECT_EQ(ElementClassKind(c), ikUnknown);

    TPascalType *pair = NewPascalType("TPair", {0, 1}, kInterfaced, ktClass);
    EXPECT_EQ(GenericDisplayName(pair), "TPair");
    pair->NumGenericParams = 2;
    EXPECT_EQ(GenericDisplayName(pair), "TPair<2>");
    pair->AddGenericParam(nullptr);
    pair->AddGenericParam(nullptr);
    Context->ShowGenericParamNames = true;
    EXPECT_EQ(GenericDisplayName(pair), "TPair<2>");
    // Instances keep their arguments, though they carry the declaration's parameter count.
    TPascalType *instance = NewPascalType("TPair<Integer,string>", {0, 2}, kInterfaced, ktClass);
    instance->NumGenericParams = 2;
    instance->AddGenericArg(nullptr);
    instance->AddGenericArg(nullptr);
    EXPECT_EQ(GenericDisplayName(instance), "TPair<Integer,string>");

    TStringList names;
    pair->Directives = DirectiveBit(TDirective::Virtual) | DirectiveBit(TDirective::Overload);
    AddDirectiveNames(names, pair);
    EXPECT_EQ(names.GetText(), "Overload\r\nVirtual\r\n");
}

TEST_F(ElementTexts, TypePredicatesAndValueFits) {
    TPascalConstant *comp = NewPascalConstant("C", {0, 1}, kGlobal, ktComp);
    EXPECT_TRUE(IsFloatType(comp));
    EXPECT_FALSE(IsIntegerType(comp));
    EXPECT_FALSE(IsIntegerType(NewModule("M", {0, 0}, 21)));
    TPascalVariable *arr = NewPascalVariable("A", {0, 2}, kGlobal);
    arr->PasTypeKind = ktArrayDyn;
    arr->BaseTypeKind = ktUInt8;
    EXPECT_TRUE(arr->ValueFitsType(200));
    EXPECT_FALSE(arr->ValueFitsType(-1));
}

} // namespace
} // namespace tav

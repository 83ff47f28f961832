// The builder operations on a small fixture of simple types: listing and registration, the type "T",
// overloads, methods, record fields, parameters, constants and the internal type names.
#include "predefined/rebuild_fixture.h"
#include "predefined/simple_types.h"

#include <gmock/gmock.h>

#include <vector>

namespace tav {
namespace {

using testing::RebuildTest;

class BuilderTest : public RebuildTest {
protected:
    void SetUp() override {
        NewContext(119);
        AddPredefinedTypesForTarget();
    }
    static std::vector<TRoutineTableParam> Params(std::initializer_list<TRoutineTableParam> list) {
        return list;
    }
    int CountNamed(TIdListIndex list, std::string_view name) {
        int n = 0;
        for (int i = 0; i < List(list).GetCount(); ++i)
            n += List(list).GetItem(i)->GetName() == name;
        return n;
    }
};

TEST_F(BuilderTest, TypeNamedTIsNeitherListedNorRegistered) {
    const int before = List(ilTypes).GetCount();
    for (const char *name : {"T", "t"}) {
        TPascalType *t = AddPredefinedType(name, ktUnknown, false, 0, nullptr, nullptr, ktUnknown);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsPredefined());
        EXPECT_EQ(Registered(name), nullptr);
    }
    EXPECT_EQ(List(ilTypes).GetCount(), before);
}

TEST_F(BuilderTest, GenericTypesAreFoundUnderTheirDisplayName) {
    CreateGenericParameterType();
    TPascalType *arr = AddPredefinedType("TArray", ktArrayDyn, false, 1, nullptr, nullptr, ktUnknown);
    EXPECT_EQ(arr->GetName(), "TArray<1>");
    ASSERT_NE(arr->GenericParams, nullptr);
    EXPECT_EQ(arr->GenericParams->front(), Predefined().GenericParamType);
    EXPECT_EQ(ResolvePredefinedType("TArray<1>").Type, arr);
    EXPECT_EQ(ResolvePredefinedType("tarray<1>").Kind, ktArrayDyn);
}

TEST_F(BuilderTest, OverloadsAreBothListedAndTheSecondRegistered) {
    const TDirectives overload = DirectiveBit(TDirective::Overload);
    auto params = Params({{'.', "X", "Integer", false}});
    TPascalFunction *first = AddIntrinsicFunction("Abs2", params, "Integer", overload);
    TPascalFunction *second = AddIntrinsicFunction("Abs2", params, "Double", overload);
    EXPECT_EQ(CountNamed(ilFunctions, "Abs2"), 2);
    EXPECT_EQ(Registered("abs2"), second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetResultType(), Type("Integer"));
    EXPECT_TRUE(first->GetParam(0)->HasFlag(TElementFlag::Intrinsic));
    EXPECT_EQ(first->GetParam(0)->SubprogOwner, first);
}

TEST_F(BuilderTest, ParametersTakeKindsTypesAndDefaults) {
    auto params = Params({{'1', "F", "file", false},
                          {'2', "Buf", "", false},
                          {'.', "Count", "Integer", false},
                          {'1', "Done", "Integer", true}});
    TPascalProcedure *p = AddPredefinedProcedure("BlockRead2", params, 0, false);
    ASSERT_EQ(p->GetParamCount(), 4);
    EXPECT_TRUE(p->GetParam(0)->HasFlag(TElementFlag::VarParam));
    EXPECT_EQ(p->GetParam(0)->PasTypeKind, ktFileUntyped);
    EXPECT_TRUE(p->GetParam(1)->HasFlag(TElementFlag::UntypedVarParam));
    EXPECT_EQ(p->GetParam(1)->PasType, nullptr);
    EXPECT_EQ(p->GetParam(2)->PasType, Type("Integer"));
    EXPECT_FALSE(p->GetParam(2)->HasDefaultParam());
    EXPECT_TRUE(p->GetParam(3)->HasDefaultParam());
    EXPECT_FALSE(p->HasFlag(TElementFlag::Intrinsic));
    EXPECT_TRUE(p->IsPredefined());
    EXPECT_EQ(AddPredefinedProcedure("NoParams", {}, 0, false)->GetParamCount(), 0);
}

TEST_F(BuilderTest, InternalTypeNamesResolveToTheirRealTypes) {
    // Fields, parameters, variables and results alike.
    auto params = Params({{'/', "S", "_ShortStr", false}});
    TPascalFunction *f = AddPredefinedFunction("F", params, "_WideStr", 0, false);
    EXPECT_EQ(f->GetParam(0)->PasType, Type("ShortString"));
    EXPECT_EQ(f->GetResultType(), Type("WideString"));
    EXPECT_EQ(AddPredefinedVariable("V", "_ANSICHR", 0, false)->PasType, Type("AnsiChar"));
    EXPECT_EQ(NormalizeInternalTypeName("_PContext"), "Pointer");
    EXPECT_EQ(NormalizeInternalTypeName("_Unknown"), "_Unknown");
    EXPECT_EQ(NormalizeInternalTypeName("Integer"), "Integer");
}

TEST_F(BuilderTest, MethodsFieldsAndConstantsOfATypeAreNeverRegistered) {
    TPascalType *rec = AddPredefinedType("TRec", ktRecord, false, 0, nullptr, nullptr, ktUnknown);
    AddRecordField("Size", "Integer", rec, Ord(TElementFlag::Public), 0);
    EXPECT_TRUE(rec->HasField());
    TAbsSubprog *m = AddPredefinedMethod(ikRecordFunction, "Size2", rec, {}, Ord(TElementFlag::Public), true,
                                         0, "Integer");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->HasFlag(TElementFlag::ClassMethod));
    EXPECT_EQ(m->Owner, rec);
    EXPECT_EQ(As<TPascalStrucFunction>(m)->GetResultType(), Type("Integer"));
    TAbsSubprog *ctor =
        AddPredefinedMethod(ikConstructor, "Create", rec, {}, Ord(TElementFlag::Public), false, 0, "TRec");
    EXPECT_EQ(As<TPascalConstructor>(ctor)->GetResultType(), nullptr);
    TAbsSubprog *intf = AddPredefinedMethod(ikInterfaceFunc, "QI", rec, {}, 0, true, 0, "");
    EXPECT_FALSE(intf->HasFlag(TElementFlag::ClassMethod));
    EXPECT_EQ(As<TPascalStrucFunction>(intf)->GetResultType(), nullptr);
    EXPECT_EQ(AddPredefinedMethod(ikVar, "Bad", rec, {}, 0, false, 0, ""), nullptr);
    for (const char *name : {"Size", "Size2", "Create", "QI"})
        EXPECT_EQ(Registered(name), nullptr) << name;

    TPascalConstant *a = AddPredefinedConstant("A", ktInt32, false, nullptr, true, "10");
    TPascalConstant *b = AddPredefinedConstant("B", ktInt32, false, nullptr, true, "10");
    TPascalConstant *c = AddPredefinedConstant("C", ktInt32, false, nullptr, false, "10");
    EXPECT_GE(a->ValueKey, 0);
    EXPECT_EQ(a->ValueKey, b->ValueKey);
    EXPECT_EQ(c->ValueKey, -1);
    EXPECT_EQ(Registered("B"), b);
}

} // namespace
} // namespace tav

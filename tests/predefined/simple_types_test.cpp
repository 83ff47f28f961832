// The simple types of every target, the type-name resolution and the smallest integer kind of a literal.
#include "predefined/rebuild_fixture.h"
#include "predefined/simple_types.h"

#include <gmock/gmock.h>

namespace tav {
namespace {

using testing::RebuildTest;

class SimpleTypesTest : public RebuildTest {
protected:
    void AddTypes(int target) {
        NewContext(target);
        AddPredefinedTypesForTarget();
    }
};

TEST_F(SimpleTypesTest, CountsAndKindsPerTarget) {
    struct TCase {
        int Target;
        int Count;
        const char *Name;
        std::uint8_t Kind;
    };
    const TCase cases[] = {
        {0, 18, "Integer", ktInt16},     {0, 18, "Char", ktAnsiChar},    {1, 22, "OpenString", ktShortString},
        {119, 39, "NativeInt", ktInt64}, {119, 39, "LongInt", ktInt32},  {127, 39, "NativeUInt", ktUInt64},
        {80, 33, "LongInt", ktInt64},    {80, 33, "NativeInt", ktInt32}, {24, 39, "PChar", ktWideChar},
        {90, 32, "LongWord", ktUInt64},  {8, 34, "Char", ktAnsiChar},    {118, 39, "Char", ktWideChar},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.Target) + " " + c.Name);
        AddTypes(c.Target);
        EXPECT_EQ(List(ilTypes).GetCount(), c.Count);
        TPascalType *t = Type(c.Name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->PasTypeKind, c.Kind);
        EXPECT_TRUE(t->HasFlag(TElementFlag::Intrinsic));
        EXPECT_EQ(Registered(c.Name), t);
    }
}

TEST_F(SimpleTypesTest, EveryTargetHasOneListAndItsPointers) {
    for (int target = 0; target < 128; ++target) {
        SCOPED_TRACE(target);
        AddTypes(target);
        const auto list = SimpleTypeListForTarget(target);
        ASSERT_EQ(List(ilTypes).GetCount(), static_cast<int>(list.size()));
        for (const TSimpleTypeEntry &e : list)
            EXPECT_EQ(Predefined().Types.Get(e.Type)->GetName(), SimpleTypeName(e.Type));
        EXPECT_NE(As<TPascalConstant>(Registered("True")), nullptr);
    }
    EXPECT_EQ(SimpleTypeListOf(8), SimpleTypeListOf(10));
    EXPECT_EQ(SimpleTypeListOf(127), SimpleTypeListOf(119));
    EXPECT_THROW(SimpleTypeListOf(128), ETableDataError);
}

TEST_F(SimpleTypesTest, CharacterPointersAndTheirBases) {
    AddTypes(0);
    TPascalType *pchar = Type("PChar");
    EXPECT_EQ(pchar->PasTypeKind, ktPAnsiChar);
    EXPECT_EQ(pchar->BaseType, nullptr); // target 0 has no AnsiChar
    EXPECT_EQ(pchar->BaseTypeKind, ktAnsiChar);
    EXPECT_EQ(List(ilTypes).GetItem(List(ilTypes).GetCount() - 1)->GetName(), "Pointer");

    AddTypes(119);
    EXPECT_EQ(Type("PWideChar")->BaseType, Type("WideChar"));
    EXPECT_EQ(Type("PAnsiChar")->BaseType, Type("AnsiChar"));
    AddTypes(80);
    EXPECT_EQ(Predefined().Types.Get(TSimpleType::AnsiString), nullptr);
}

TEST_F(SimpleTypesTest, StringResolvesByTarget) {
    for (auto [target, kind] : {std::pair{0, ktShortString},
                                {1, ktShortString},
                                {2, ktAnsiString},
                                {14, ktAnsiString},
                                {15, ktUnicodeString},
                                {119, ktUnicodeString}}) {
        AddTypes(target);
        for (const char *word : {"string", "String", "STRING"}) {
            TResolvedType r = ResolvePredefinedType(word);
            EXPECT_EQ(r.Type, nullptr);
            EXPECT_EQ(r.Kind, kind) << target << word;
        }
    }
}

TEST_F(SimpleTypesTest, ResolutionFallsBackToTheLastTypeAndFailsWithoutTypes) {
    AddTypes(119);
    EXPECT_EQ(ResolvePredefinedType("pointer").Type, Type("Pointer"));
    EXPECT_EQ(ResolvePredefinedType("file").Kind, ktFileUntyped);
    EXPECT_EQ(ResolvePredefinedType("INTEGER").Type, Type("Integer"));
    TResolvedType unknown = ResolvePredefinedType("HRESULT");
    EXPECT_EQ(unknown.Type, Type("PWideChar"));
    EXPECT_EQ(unknown.Kind, ktPWideChar);
    EXPECT_EQ(ResolvePredefinedType("").Kind, ktUnknown);

    NewContext(119);
    try {
        ResolvePredefinedType("Foo");
        FAIL() << "no error";
    } catch (const EPredefinedTypeMissing &e) {
        EXPECT_EQ(e.Message(), "Predefined type \"Foo\" missing");
    }
}

TEST(SmallestIntegerKind, RangesAndTexts) {
    const std::pair<const char *, std::uint8_t> cases[] = {
        {"100", ktInt8},          {"200", ktUInt8},
        {"-200", ktInt16},        {"40000", ktUInt16},
        {"-40000", ktInt32},      {"3000000000", ktUInt32},
        {"-3000000000", ktInt64}, {"99999999999999999999", ktUInt64},
        {"abc", ktUInt64},        {"$FFFFFFFFFFFFFFFF", ktInt8},
        {"  $FF", ktUInt8},       {"0x10000", ktInt32},
        {"", ktUInt64},           {"-9223372036854775808", ktInt64},
        {"1_000", ktInt16},       {"$FF_FF", ktUInt16},
        {"%1111_1111", ktUInt8},  {"-%1", ktInt8},
        {"%102", ktUInt64},       {"%", ktUInt64},
    };
    for (auto [text, kind] : cases)
        EXPECT_EQ(SmallestIntegerKind(text), kind) << text;
}

} // namespace
} // namespace tav

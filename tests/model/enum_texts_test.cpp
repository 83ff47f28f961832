#include "model/element_enums.h"
#include "model/element_names.h"
#include "model/type_kinds.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tav {
namespace {

TElementFlags FlagsOf(std::initializer_list<unsigned> ordinals) {
    TElementFlags flags;
    for (unsigned n : ordinals)
        flags.Include(n);
    return flags;
}

TDirectives DirectivesOf(std::initializer_list<TDirective> list) {
    TDirectives set = 0;
    for (TDirective d : list)
        set |= DirectiveBit(d);
    return set;
}

TEST(EnumerationTexts, Table) {
    struct Case {
        std::string actual, expected;
    };
    const Case cases[] = {
        {ElementFlagName(10), "Declared"},
        {ElementFlagName(36), "Public/Published"},
        {ElementFlagName(4), "???"},
        {ElementFlagName(56), "???"},
        {ElementFlagName(72), "???"},
        {ElementFlagName(83), "???"},
        {ElementFlagName(88), "PossiblyUsed"},
        {ElementFlagName(89), "???"},
        {PascalIdKindName(0), "ikUnknown"},
        {PascalIdKindName(34), "ikVar"},
        {PascalIdKindName(13), "??? 13"},
        {PascalIdKindName(200), "??? 200"},
        {PasTypeKindName(ktWordBool), "ktWordBool"},
        {PasTypeKindName(ktDispInterfaceUndefined), "ktDispInterfaceUndefined"},
        {PasTypeKindName(50), "??? 50"},
        {ParamKindDebugName(0), "efNone"},
        {ParamKindDebugName(48), "efUntypedConst_Param"},
        {ParamKindDebugName(45), ""},
        {ElementFlagsDebugText(FlagsOf({82, 81})), "VariantField,TypedConstant"},
        {ElementFlagsDebugText(FlagsOf({56})), ""},
        {ElementFlagsDebugText(FlagsOf({1, 83, 10, 88})), "Flag1,Declared,PossiblyUsed"},
        {ElementFlagsDebugText(TElementFlags{}), ""},
        {DirectiveDebugText(DirectivesOf({TDirective::DefaultProp, TDirective::DefaultValue})),
         " default (value) default (prop)"},
        {DirectiveDebugText(DirectivesOf({TDirective::Final})), ""},
        {DirectiveDebugText(DirectivesOf({TDirective::Writeonly, TDirective::Absolute})),
         " absolute writeonly"},
        {ScopeName(24), "Unknown scope"},
        {ScopeName(27), "Global"},
        {VisibilityName(28), ""},
        {VisibilityName(30), "Strict Private"},
        {ParamKindName(53), "Unknown param"},
        {ParamKindName(50), "Untyped VarParam"},
        {FilesParsedText(1), "Main file and directly used"},
        {FilesParsedText(3), ""},
        {FilesParsedModeText(1), "Only source files"},
        {TypeKindDisplayName(ktPWideChar), "Pointer"},
        {TypeKindDisplayName(ktUnknown), "Simple (unknown)"},
        {TypeKindDisplayName(ktUInt16), "Unsigned 16-bit Integer"},
        {TypeKindDisplayName(50), "<Untyped>"},
        {PreambleName(""), "ANSI"},
        {PreambleName("\xEF\xBB\xBF"), "UTF8"},
        {PreambleName("\xFE\xFF"), "Big Endian UCS-2"},
        {PreambleName(std::string("\xFF\xFE\x00\x00", 4)), "Little Endian UCS-4"},
        {PreambleName("\xEF\xBB"), "Unknown (\xC3\xAF\xC2\xBB)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(EnumerationTexts, KindsFoundByName) {
    // Every kind is found again by its own text, the unnamed identifier kinds included.
    for (unsigned k = 0; k <= ikVar; ++k)
        EXPECT_EQ(PascalIdKindOfName(PascalIdKindName(static_cast<std::uint8_t>(k))), static_cast<int>(k)) << k;
    for (unsigned k = 0; k < TypeKindCount; ++k)
        EXPECT_EQ(PasTypeKindOfName(PasTypeKindName(static_cast<std::uint8_t>(k))), static_cast<int>(k)) << k;
    for (std::string_view name : {"", "ikvar", "ikVar ", "??? 35", "ktWordBool", "??? 50"})
        EXPECT_EQ(PascalIdKindOfName(name), -1) << name;
    for (std::string_view name : {"", "ktwordbool", "kt", "??? 50", "ikVar"})
        EXPECT_EQ(PasTypeKindOfName(name), -1) << name;
}

TEST(ElementFlags, GroupsAndBounds) {
    TElementFlags flags;
    flags.Include(TElementFlag::Interfaced_Scope);
    flags.ExcludeRange(ScopeFirst, ScopeLast);
    flags.Include(TElementFlag::Local_Scope);
    EXPECT_EQ(flags.FirstOf(ScopeFirst, ScopeLast), 28);
    EXPECT_FALSE(flags.Has(TElementFlag::Interfaced_Scope));
    flags.Include(95);
    flags.Include(96); // beyond the set: ignored
    EXPECT_TRUE(flags.Has(95));
    EXPECT_FALSE(flags.Has(96));
    EXPECT_EQ(flags.FirstOf(VisibilityFirst, VisibilityLast), 0);
}

TEST(DirectiveNames, DataFileOrder) {
    EXPECT_EQ(DirectiveNames(DirectivesOf({TDirective::Virtual, TDirective::Overload})),
              (std::vector<std::string>{"Overload", "Virtual"}));
    EXPECT_EQ(DirectiveNames(DirectivesOf({TDirective::InlineCode, TDirective::Inline, TDirective::Index})),
              (std::vector<std::string>{"Index", "Inline", "Inline (code)"}));
    EXPECT_TRUE(DirectiveNames(DirectivesOf({TDirective::Noreturn, TDirective::Unsafe})).empty());
}

TEST(TypeKinds, SizePerTarget) {
    EXPECT_EQ(TypeKindSize(ktUnicodeString, 19), 8);
    EXPECT_EQ(TypeKindSize(ktUnicodeString, 18), 4);
    EXPECT_EQ(TypeKindSize(ktByteBool, 19), -1);
    EXPECT_EQ(TypeKindSize(ktExtended, 0), 0);
    EXPECT_EQ(TypeKindSize(ktExtended, 18), 10);
    EXPECT_EQ(TypeKindSize(ktExtended, 119), 8);
    EXPECT_EQ(TypeKindSize(ktExtended, 84), 16);
    EXPECT_EQ(TypeKindSize(ktReal48, 19), 6);
    EXPECT_EQ(TypeKindSize(ktRecord, 19), -1);
    EXPECT_EQ(TypeKindSize(60, 19), -1);
}

TEST(TypeKinds, IntegerRangesAtTheBounds) {
    struct Case {
        std::int64_t value;
        TPasTypeKind kind;
        bool outOfRange;
    };
    const Case cases[] = {
        {127, ktInt8, false},
        {128, ktInt8, true},
        {-128, ktInt8, false},
        {-129, ktInt8, true},
        {-32768, ktInt16, false},
        {32768, ktInt16, true},
        {-2147483648LL, ktInt32, false},
        {2147483648LL, ktInt32, true},
        {255, ktUInt8, false},
        {256, ktUInt8, true},
        {-1, ktUInt16, true},
        {65535, ktUInt16, false},
        {4294967295LL, ktUInt32, false},
        {4294967296LL, ktUInt32, true},
        {-1, ktUInt64, true},
        {INT64_MIN, ktInt64, false},
        {-1, ktDouble, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IntegerOutOfRange(c.value, c.kind), c.outOfRange)
            << c.value << " " << PasTypeKindName(c.kind);
    EXPECT_TRUE(ValueFitsKind(-1, ktInt8));
    EXPECT_FALSE(ValueFitsKind(200, ktInt8));
    EXPECT_TRUE(ValueFitsKind(200, ktUInt8));
    EXPECT_TRUE(ValueFitsKind(4294967296LL, ktUInt64)); // UInt64 holds 2^32 and beyond
    EXPECT_FALSE(ValueFitsKind(1, ktDouble));
}

TEST(TypeKinds, FamiliesAndAssignment) {
    EXPECT_TRUE(IsFloatKind(ktComp));
    EXPECT_FALSE(IsIntegerKind(ktComp));
    EXPECT_TRUE(IsPointerKind(ktProceduralType));
    EXPECT_TRUE(IsStringKind(ktShortString));
    EXPECT_TRUE(KindsAssignmentCompatible(ktDouble, ktInt32));
    EXPECT_FALSE(KindsAssignmentCompatible(ktInt32, ktDouble));
    EXPECT_TRUE(KindsAssignmentCompatible(ktPointer, ktInterface));
    EXPECT_TRUE(KindsAssignmentCompatible(ktSet, ktSet));
    EXPECT_FALSE(KindsAssignmentCompatible(ktAnsiString, ktPointer));
}

TEST(StreamEncoding, ByteOrderMarks) {
    struct Case {
        std::string bytes;
        int length;
        TTextEncoding encoding;
    };
    const Case cases[] = {
        {std::string("\xFF\xFE\x41\x00", 4), 2, TTextEncoding::Utf16LE},
        {"\xEF\xBB\xBF", 3, TTextEncoding::Utf8},
        {"\xFE\xFF", 2, TTextEncoding::Utf16BE},
        {std::string("\xFF\xFE\x00\x00", 4), 4, TTextEncoding::Utf16LE},
        {std::string("\x00\x00\xFE\xFF\x00", 5), 4, TTextEncoding::Utf16BE},
        {"\xFF", 0, TTextEncoding::None},
        {"abcd", 0, TTextEncoding::None},
    };
    for (const Case &c : cases) {
        std::istringstream stream(c.bytes);
        TTextEncoding encoding = TTextEncoding::Ansi;
        EXPECT_EQ(DetectStreamEncoding(stream, encoding), c.length);
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_EQ(stream.tellg(), 0);
    }
}

} // namespace
} // namespace tav

// Declared values: value texts, the kind an untyped constant takes from its first literal, hint
// directives, the literal lists and the GUID list.
#include <string>
#include <vector>

#include "foundation/string_loc_array.h"
#include "model/element_enums.h"
#include "predefined/simple_types.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav::testing {
namespace {

class ValuesTest : public CodeParserTest {
protected:
    TCodeParser &ParseUnit(const std::string &interface, int target = 20) {
        return Parse("unit U;\ninterface\n" + interface + "implementation\nend.\n", target);
    }
    TPascalConstant *Constant(const std::string &name) const {
        for (TPascalConstant *c : Parser->Constants)
            if (c->GetName() == name) return c;
        return nullptr;
    }
    std::string ValueText(const std::string &name) const {
        const TPascalConstant *c = Constant(name);
        if (!c) return "<none>";
        return c->ValueKey < 0 ? "<no value>" : Context->Literals->GetString(c->ValueKey);
    }
    std::uint8_t Kind(const std::string &name) const {
        return Constant(name) ? Constant(name)->PasTypeKind : 255;
    }
};

TEST_F(ValuesTest, ValueTextsAndKinds) {
    struct Case {
        const char *declaration;
        int target;
        const char *text;
        std::uint8_t kind;
    } cases[] = {
        {"const A = 'x' + 'y';\n", 14, "xy", ktAnsiString},
        {"const A = 'x' + 'y';\n", 15, "xy", ktUnicodeString},
        {"const A = 255;\n", 20, "255", SmallestIntegerKind("255")},
        {"const A = 1.5;\n", 20, "1.5", ktFloat},
        {"const A = 10 * 2;\n", 20, "102", SmallestIntegerKind("10")},
        {"const A = ('ab', 'cd');\n", 20, "abcd", ktUnicodeString},
        {"const A = 'abc' deprecated 'use X';\n", 20, "abc", ktUnicodeString},
        {"const A: Integer = (1);\n", 20, "1", 0},
    };
    for (const Case &c : cases) {
        ParseUnit(c.declaration, c.target);
        EXPECT_EQ(ValueText("A"), c.text) << c.declaration;
        if (c.kind) {
            EXPECT_EQ(Kind("A"), c.kind) << c.declaration;
        }
    }
}

TEST_F(ValuesTest, ANamedConstantLendsItsValue) {
    ParseUnit("const A = 'x' + 'y';\nB = A;\nC = A + 'z';\nD = Nothing;\n", 20);
    ASSERT_TRUE(Constant("A") && Constant("B"));
    EXPECT_EQ(Constant("B")->ValueKey, Constant("A")->ValueKey);
    EXPECT_EQ(ValueText("B"), "xy");
    EXPECT_EQ(ValueText("C"), "xyz");
    EXPECT_EQ(ValueText("D"), "");
    EXPECT_EQ(Constant("A")->GetRefCount(), 2);
}

TEST_F(ValuesTest, HintDirectivesGoToTheDeclaredElement) {
    ParseUnit("const A = 'abc' deprecated 'use X';\nB = 1 platform;\nC = 2 experimental;\nD = 3 library;\n",
              20);
    EXPECT_TRUE(HasDirective(Constant("A")->Directives, TDirective::Deprecated));
    EXPECT_TRUE(HasDirective(Constant("B")->Directives, TDirective::Platform));
    EXPECT_TRUE(HasDirective(Constant("C")->Directives, TDirective::Experimental));
    EXPECT_TRUE(HasDirective(Constant("D")->Directives, TDirective::Library));
    EXPECT_FALSE(HasDirective(Constant("B")->Directives, TDirective::Deprecated));
}

TEST_F(ValuesTest, StringLiteralsOfDeclarationsResourceStringsAndGuids) {
    WithReportedModule = true;
    TCodeParser &p = ParseUnit("const A = 'ab';\nB = 'c';\nG = '{00020400-0000-0000-C000-000000000046}';\n"
                               "resourcestring\nR = 'Hello';\n",
                               20);
    std::vector<std::string> decl, res;
    for (int i = 0; i < p.Structures.DeclStrings->GetCount(); ++i)
        decl.push_back(p.Structures.DeclStrings->Get(i));
    for (int i = 0; i < p.Structures.ResourceStrings->GetCount(); ++i)
        res.push_back(p.Structures.ResourceStrings->Get(i));
    EXPECT_EQ(decl, (std::vector<std::string>{"ab", "{00020400-0000-0000-C000-000000000046}"}));
    EXPECT_EQ(res, (std::vector<std::string>{"Hello"}));
    // A GUID string outside a type section is no interface GUID; inside one it is.
    EXPECT_TRUE(Context->GuidObjects.empty());
    ParseUnit("type\n  TC = class\n  const G = '{00020400-0000-0000-C000-000000000046}';\n  end;\n", 20);
    ASSERT_EQ(Context->GuidObjects.size(), 1u);
    EXPECT_EQ(Context->GuidObjects[0]->Guid.D1, 0x00020400u);
    EXPECT_EQ(Context->GuidObjects[0]->Guid.D4[0], 0xC0);
    EXPECT_EQ(Context->GuidObjects[0]->Guid.D4[7], 0x46);
}

TEST_F(ValuesTest, ErrorsAndControlCharacters) {
    EXPECT_EQ(ErrorOf("unit U;\ninterface\nconst A = ^"), 110);
    EXPECT_EQ(ErrorOf("unit U;\ninterface\nconst A = 1 := 2;\nimplementation\nend.\n"), 111);
    ParseUnit("const A = ^[;\nB = 'x';\n", 20);
    EXPECT_EQ(ValueText("B"), "x");
}

TEST_F(ValuesTest, TruncatedValueEndsWithTheText) {
    EXPECT_THROW(Parse("unit U;\ninterface\nconst A = (1, 2"), Exception);
}

} // namespace
} // namespace tav::testing

// Generic lists: the instances that generic uses make (each once), the uses that make none, the target
// the lists need, and the declarations that qualified method names find.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "model/element_lists.h"
#include "model/element_pools.h"
#include "parser/symbol_finder.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav::testing {
namespace {

class GenericsTest : public CodeParserTest {
protected:
    static std::string Unit(const std::string &interface) {
        return "unit U;\ninterface\n" + interface + "implementation\nend.\n";
    }
};

const char *const Generics =
    "type\n"
    "  TList<T> = record\n  case Integer of\n    1: (X: Integer);\n  end;\n"
    "  TDictionary<K, V> = record\n  case Integer of\n    1: (Y: Integer);\n  end;\n";

TEST_F(GenericsTest, EachInstanceIsMadeOnce) {
    Parse(Unit(std::string(Generics) + "var\n  A: TDictionary<string, TList<Integer>>;\n"
                                       "  B: TDictionary<string, TList<Integer>>;\n  C: TList<Integer>;\n"));
    EXPECT_EQ(Instances(),
              (std::vector<std::string>{"TList<Integer>", "TDictionary<UnicodeString,TList<Integer>>"}));
    ASSERT_EQ(Parser->Variables.size(), 3u);
    EXPECT_EQ(Parser->Variables[0]->PasType, Parser->Variables[1]->PasType);
    EXPECT_NE(Parser->Variables[0]->PasType, nullptr);
    // string is AnsiString below target 15.
    Parse(Unit(std::string(Generics) + "var\n  A: TDictionary<string, Integer>;\n"), 14);
    EXPECT_EQ(Instances(), (std::vector<std::string>{"TDictionary<AnsiString,Integer>"}));
}

TEST_F(GenericsTest, AGenericNamingItselfMakesNoInstance) {
    Parse(Unit("type\n  TBox<T> = record\n  case Integer of\n    1: (Next: ^TBox<T>);\n  end;\n"
               "  PBox = ^TBox<Integer>;\n"));
    EXPECT_EQ(Instances(), (std::vector<std::string>{"TBox<Integer>"}));
}

TEST_F(GenericsTest, GenericListsNeedTarget14) {
    EXPECT_EQ(ErrorOf(Unit(Generics), 13), 5);
    EXPECT_EQ(ErrorOf(Unit(Generics), 14), 0);
    EXPECT_EQ(ErrorOf(Unit("type\n  TList<T = record end;\n"), 20), 120);
    EXPECT_EQ(ErrorOf("unit U;\ninterface\ntype\n  TList<T, U"), 121);
}

TEST_F(GenericsTest, ConstraintsMayBeTheWordsClassRecordAndConstructor) {
    for (const char *constraint : {"class", "record", "class, constructor", "constructor, TObject"})
        EXPECT_EQ(ErrorOf(Unit(std::string("type\n  TRepo<T: ") + constraint + "> = class\n  end;\n"), 20), 0)
            << constraint;
    EXPECT_EQ(ErrorOf(Unit("type\n  TRepo<T: begin> = class\n  end;\n"), 20), 120);
}

TEST_F(GenericsTest, DeeplyNestedArgumentListsEndInASyntaxError) {
    std::string type = "Integer";
    for (int i = 0; i < 3000; ++i)
        type = "TList<" + type + ">";
    EXPECT_EQ(ErrorOf(Unit(std::string(Generics) + "var\n  A: " + type + ";\n")), NestingTooDeepError);
}

// The name after procedure/function of an implementation heading, read from its first name.
class QualifiedNameTest : public GenericsTest {
protected:
    void SetUp() override {
        Parse(Unit("type\n  TOther = Integer;\n"));
        Outer = NewPascalType("TOuter", {2, 3}, 26, ktClass);
        Inner = NewPascalType("TInner", {2, 4}, 26, ktClass);
        Inner->SetNestedOuter(Outer);
        DoIt = NewPascalStrucProcedure("DoIt", {2, 5}, 26, false, 33);
        DoIt->SetOwner(Inner);
        Parser->Finder().Symbols().AddSymbol(Outer);
    }
    // The element found for the text, or the syntax error number as text.
    std::string Read(const std::string &text, bool inRoutine = false) {
        Source = std::make_unique<TMemoryByteSource>(text);
        Parser->StartModule(*Source);
        Parser->NextToken();
        if (inRoutine) Parser->Context().PushDeclaration(DoIt);
        std::string result;
        try {
            TAbsElement *found = Parser->ParseQualifiedMethodName(ikProcedure);
            result = found ? found->GetName() + "@" + std::to_string(found->DeclBegins.Line) : "<nil>";
        } catch (const Exception &e) {
            std::smatch m;
            const std::string message = e.Message();
            result = std::regex_search(message, m, std::regex("#(\\d+)")) ? "#" + m[1].str() : message;
        }
        if (inRoutine) Parser->Context().PopDeclaration();
        return result;
    }

    TPascalType *Outer = nullptr;
    TPascalType *Inner = nullptr;
    TPascalStrucProcedure *DoIt = nullptr;
    std::unique_ptr<TMemoryByteSource> Source;
};

TEST_F(QualifiedNameTest, FindsTheMethodOfANestedType) {
    EXPECT_EQ(Read("TOuter.TInner.DoIt;\n"), "DoIt@5");
    EXPECT_EQ(Read("TOuter.TInner.Nope;\n"), "<nil>");
    EXPECT_EQ(Read("TNope.DoIt;\n"), "#146");
    EXPECT_EQ(Read("TOuter.TInner.DoIt;\n", true), "#143");
    EXPECT_EQ(Read("DoIt X;\n"), "#147");
    EXPECT_EQ(Read("TOuter.;\n"), "#9");
    EXPECT_EQ(Read("TOuter.begin;\n"), "#8");
}

} // namespace
} // namespace tav::testing

namespace tav::testing {
namespace {

class MethodImplementationTest : public CodeParserTest {};

TEST_F(MethodImplementationTest, NestedTypeMethodIsImplemented) {
    TCodeParser &p = Parse("unit U;\ninterface\ntype\n  TOuter = class\n  type\n    TInner = class\n"
                           "      procedure DoIt;\n    end;\n  end;\n"
                           "implementation\nprocedure TOuter.TInner.DoIt;\nbegin\nend;\nend.\n");
    int doIts = 0;
    for (TAbsSubprog *r : p.Routines)
        if (r->GetName() == "DoIt") {
            ++doIts;
            EXPECT_TRUE(r->IsImplemented());
            EXPECT_EQ(r->DeclBegins.Line + 1, 7);
        }
    EXPECT_EQ(doIts, 1);
}

} // namespace
} // namespace tav::testing

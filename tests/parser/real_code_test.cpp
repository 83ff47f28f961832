// Constructs of everyday real code, each in a small fixture of its own: they parse without a syntax error,
// also where the names they use come from a unit that is not there, and generic instantiation ends for
// every generic that names itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/platform_test_support.h"
#include "model/element_lists.h"
#include "predefined/simple_types.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav::testing {
namespace {

std::string Fixture(const std::string &name) {
    return test_support::ReadFile(std::string(TAV_FIXTURES_DIR) + "/real/" + name);
}

class RealCodeTest : public CodeParserTest {
protected:
    // The message of the error the fixture raises; empty when it parses.
    std::string ErrorText(const std::string &text, int target, bool isProgram) {
        try {
            Parse(text, target, isProgram);
        } catch (const Exception &e) {
            return e.Message();
        }
        return "";
    }
};

struct TFixtureCase {
    const char *File;
    int Target;
    bool Program;
};

TEST_F(RealCodeTest, FixturesParseWithoutError) {
    const TFixtureCase cases[] = {
        {"self_generic.pas", 119, false},         {"external_constant.pas", 20, false},
        {"external_constant.pas", 119, false},    {"exports_unknown_name.dpr", 119, true},
        {"unknown_constants.pas", 119, false},    {"address_in_record_var.pas", 119, false},
        {"procedural_directives.pas", 119, false}, {"procedural_typed_constant.pas", 119, false},
        {"number_literals.pas", 96, false},       {"number_literals.pas", 119, false},
    };
    for (const TFixtureCase &c : cases)
        EXPECT_EQ(ErrorText(Fixture(c.File), c.Target, c.Program), "") << c.File << " at " << c.Target;
}

TEST_F(RealCodeTest, NumberLiteralsOfLaterTargetsHaveTheirKinds) {
    Parse(Fixture("number_literals.pas"), 119);
    std::vector<std::pair<std::string, int>> kinds;
    for (const TPascalConstant *c : Parser->Constants)
        kinds.emplace_back(c->GetName(), c->PasTypeKind);
    EXPECT_EQ(kinds, (std::vector<std::pair<std::string, int>>{{"Bin", ktInt8},
                                                               {"Dec", ktInt16},
                                                               {"Hex", ktUInt16},
                                                               {"BinSep", ktUInt8},
                                                               {"Real1", ktFloat},
                                                               {"RealExp", ktFloat}}));
    // Before target 96 a binary literal is no number.
    EXPECT_NE(ErrorText(Fixture("number_literals.pas"), 95, false), "");
}

TEST_F(RealCodeTest, SelfNamingGenericsMakeEachInstanceOnce) {
    Parse(Fixture("self_generic.pas"), 119);
    const std::vector<std::string> instances = Instances();
    for (std::size_t i = 0; i < instances.size(); ++i)
        for (std::size_t k = i + 1; k < instances.size(); ++k)
            EXPECT_NE(instances[i], instances[k]);
    EXPECT_NE(std::find(instances.begin(), instances.end(), "TDict<Integer,UnicodeString>"), instances.end());
}

} // namespace
} // namespace tav::testing

// Input at and beyond the limits of the readers, through a whole build: each build either completes or
// ends in an error of ours with a message for the user, never in a crash or a hang.
#include <gtest/gtest.h>

#include <string>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "source/module_parser.h"

namespace tav {
namespace {

using test_support::TTempFolder;

std::string Repeat(const std::string &s, int n) {
    std::string r;
    r.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

class InputLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { UseCodeParserForModules(); }
    void TearDown() override { SetModuleParserFactory(nullptr); }

    // Builds the main file with the text; "" when the build completes, else the error message.
    std::string Build(const std::string &mainText) {
        Folder.Write("Main.pas", mainText);
        TParserOptions options;
        options.TargetCode = 119;
        options.Path = Folder / "Main.pas";
        options.ProjSettingsMode = false;
        try {
            TCodeHandler handler;
            std::string config;
            handler.Prepare("", config, options);
            handler.Parse();
            return handler.ParseCompleted() ? "" : "not completed";
        } catch (const Exception &e) {
            return e.Message().empty() ? "empty message" : e.Message();
        }
    }

    TTempFolder Folder;
};

TEST_F(InputLimitsTest, OversizedAndDeeplyNestedUnits) {
    const std::string head = "unit Main;\ninterface\nimplementation\n";
    const struct {
        const char *what;
        std::string text;
        const char *error; // the start of the message; "" when the build completes
    } cases[] = {
        {"a line of 1 MB", head + "const S = '" + std::string(1 << 20, 'a') + "';\nend.\n", "Line too long"},
        {"10,000 nested parentheses",
         head + "var X: Integer;\ninitialization\n  X := " + Repeat("(", 10000) + "1" + Repeat(")", 10000) +
             ";\nend.\n",
         "Syntax error"},
        {"10,000 nested $IFDEFs",
         head + Repeat("{$IFDEF MSWINDOWS}\n", 10000) + "const C = 1;\n" + Repeat("{$ENDIF}\n", 10000) + "end.\n",
         ""},
        {"10,000 unclosed $IFDEFs", head + Repeat("{$IFDEF MSWINDOWS}\n", 10000) + "end.\n", ""},
    };
    for (const auto &c : cases) {
        const std::string error = Build(c.text);
        if (*c.error == '\0')
            EXPECT_EQ(error, "") << c.what;
        else
            EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.what << ": " << error;
    }
}

// A unit of 100 MB, most of it comments: read and parsed like any other.
TEST_F(InputLimitsTest, UnitOf100MB) {
    std::string text = "unit Main;\ninterface\nconst C = 1;\nimplementation\n";
    const std::string line = "// " + std::string(60, 'x') + "\n{ " + std::string(60, 'y') + " }\n";
    while (text.size() < (100u << 20))
        text += line;
    text += "end.\n";
    EXPECT_EQ(Build(text), "");
}

} // namespace
} // namespace tav

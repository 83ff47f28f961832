// Input nested deeper than the analysis follows ends the analysis with a clear error and never with a
// crash. Each case writes a small project whose nesting of one kind goes far beyond any limit and
// analyses it on a worker thread with the application's stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/platform_test_support.h"
#include "foundation/threads.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "source/module_parser.h"

namespace tav::testing {
namespace {

using test_support::TTempFolder;

std::string Repeat(const std::string &text, int n) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

std::string Program(const std::string &declarations, const std::string &statements) {
    return "program Main;\n" + declarations + "begin\n" + statements + "end.\n";
}

// Analyses Main.dpr of the folder as the application does; the text of the error it ends with, or "".
std::string AnalysisError(const TTempFolder &folder) {
    std::string error;
    TSimpleThread worker(
        [&] {
            UseCodeParserForModules();
            TCodeHandler handler;
            TParserOptions options;
            options.Path = folder / "Main.dpr";
            options.SearchDirs = folder.Path().string();
            std::string config;
            try {
                handler.Prepare("", config, options);
                handler.Parse();
            } catch (const std::exception &e) {
                error = e.what();
            }
            SetModuleParserFactory(nullptr);
        },
        true);
    worker.Start();
    worker.WaitForAndRethrow();
    return error;
}

struct TDeepCase {
    const char *Kind;
    std::function<void(const TTempFolder &)> Write;
    const char *Error; // a part of the error's text; empty: the analysis succeeds
};

constexpr int Deep = 5000;

const TDeepCase DeepCases[] = {
    {"Units",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", "program Main;\nuses U0;\nbegin\nend.\n");
         for (int i = 0; i < 2100; ++i)
             f.Write("U" + std::to_string(i) + ".pas",
                     "unit U" + std::to_string(i) + ";\ninterface\n" +
                         (i + 1 < 2100 ? "uses U" + std::to_string(i + 1) + ";\n" : "") +
                         "implementation\nend.\n");
     },
     "Units are nested too deeply"},
    {"IncludeFiles",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", Program("{$I I0.inc}\n", ""));
         for (int i = 0; i < 200; ++i)
             f.Write("I" + std::to_string(i) + ".inc", "{$I I" + std::to_string(i + 1) + ".inc}\n");
         f.Write("I200.inc", "\n");
     },
     "Include files are nested too deeply"},
    {"Expressions",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", Program("var X: Integer;\n",
                                     "  X := " + Repeat("(\n", Deep) + "1" + Repeat(")\n", Deep) + ";\n"));
     },
     "#299"},
    {"NestedTypes",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", Program("type\n  R = " + Repeat("record F:\n", Deep) + "Integer" +
                                         Repeat(";\nend", Deep) + ";\n",
                                     ""));
     },
     "#299"},
    {"GenericInstances",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", Program("type\n  TA<T> = class\n  end;\nvar\n  X: " + Repeat("TA<\n", Deep) +
                                         "Integer" + Repeat(">\n", Deep) + ";\n",
                                     ""));
     },
     "#299"},
    {"WithSubjects",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", Program("type\n  TR = record\n    A: Integer;\n  end;\nvar\n  R: TR;\n",
                                     Repeat("with R do\n", Deep) + "A := 1;\n"));
     },
     "#299"},
    {"WithSubjectLists",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", Program("type\n  TR = record\n    A: Integer;\n  end;\nvar\n  R: TR;\n",
                                     "with R" + Repeat(",\nR", Deep) + " do\n  A := 1;\n"));
     },
     "#299"},
    {"NestedRoutines",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", Program(Repeat("procedure P;\n", Deep) + Repeat("begin\nend;\n", Deep), ""));
     },
     "#299"},
    {"Blocks",
     [](const TTempFolder &f) {
         f.Write("Main.dpr", Program("", Repeat("begin\n", Deep) + Repeat("end;\n", Deep)));
     },
     "#299"},
    // Comments do not nest: openings of the other kind inside a comment are its text.
    {"Comments",
     [](const TTempFolder &f) {
         f.Write("Main.dpr",
                 Program("{" + Repeat("(* {\n", Deep) + "}\n(*" + Repeat("{ (*\n", Deep) + "*)\n", ""));
     },
     ""},
    {"Conditionals",
     [](const TTempFolder &f) {
         f.Write("Main.dpr",
                 Program(Repeat("{$IFNDEF NONE}\n", Deep) + "var X: Integer;\n" + Repeat("{$ENDIF}\n", Deep),
                         "  X := 1;\n"));
     },
     ""},
};

class DeepNestingTest : public ::testing::TestWithParam<TDeepCase> {};

TEST_P(DeepNestingTest, EndsWithAClearErrorAndNoCrash) {
    TTempFolder folder;
    GetParam().Write(folder);
    const std::string error = AnalysisError(folder);
    const std::string expected = GetParam().Error;
    if (expected.empty())
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error.find(expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeepNestingTest, ::testing::ValuesIn(DeepCases),
                         [](const ::testing::TestParamInfo<TDeepCase> &info) { return info.param.Kind; });

} // namespace
} // namespace tav::testing

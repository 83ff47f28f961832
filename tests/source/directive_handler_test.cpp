#include "source/directive_handler.h"

#include "foundation/string_loc_array.h"
#include "foundation/text.h"
#include "foundation/text_locale_key.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_pools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/model_fixture.h"

#include <initializer_list>
#include <map>
#include <memory>

namespace tav {
namespace {

using ::testing::ElementsAre;

class DirectiveHandlerTest : public testing::ModelTest {
protected:
    void TearDown() override {
        Handler.reset();
        testing::ModelTest::TearDown();
    }

    TDirectiveHandler &Make(int target, std::string_view defines = "",
                            std::initializer_list<const char *> switches = {},
                            std::string_view ifExpressions = "") {
        Context->TargetCode = std::uint8_t(target);
        TStringList switchList(dupIgnore, true);
        for (const char *s : switches)
            switchList.Add(s);
        TDirectiveReportLists lists{&Undefined, &Defined, &FalseConds, &TrueConds, &Redefined, &Repeated};
        Handler = std::make_unique<TDirectiveHandler>(defines, switchList, ifExpressions, lists);
        return *Handler;
    }

    TCondState Directive(std::string_view text, int line = 0) {
        std::string fileName;
        return Handler->HandleDirective(text, fileName, 0, line);
    }

    // The message of the error that the last directive raises, "" when none does.
    std::string ErrorOf(std::initializer_list<const char *> directives) {
        std::string message;
        for (const char *d : directives) {
            std::size_t depth = Handler->CondStack().size();
            try {
                Directive(d);
            } catch (const EDirectiveError &e) {
                message = e.Message();
                EXPECT_EQ(Handler->CondStack().size(), depth) << "state changed by failing " << d;
            }
        }
        return message;
    }

    std::unique_ptr<TDirectiveHandler> Handler;
    TStringList Undefined, Defined, FalseConds, TrueConds;
    TStringLocArray Redefined{true}, Repeated{true};
};

TEST_F(DirectiveHandlerTest, StatesOfConditionalBlocks) {
    struct Case {
        int target;
        const char *defines;
        std::vector<std::pair<const char *, TCondState>> steps;
    } cases[] = {
        {15, "", {{" IFDEF DEBUG", csInactive}, {" ELSE", csActive}, {" ENDIF", csActive}}},
        {15,
         "A",
         {{"IF DEFINED(A)", csActive},
          {"ELSEIF DEFINED(B)", csBranchTaken},
          {"ELSEIF C", csNone},
          {"ELSE", csNone},
          {"IFEND", csActive}}},
        {15,
         "B",
         {{"IF DEFINED(A)", csInactive},
          {"ELSEIF DEFINED(B)", csActive},
          {"ELSEIF C", csBranchTaken},
          {"ELSE", csNone},
          {"IFEND", csActive}}},
        {15,
         "",
         {{"IFDEF X", csInactive},
          {"IFDEF Y", csInactive},
          {"DEFINE Z", csNone},
          {"IF BROKEN", csInactive},
          {"ELSE", csInactive},
          {"ELSEIF", csInactive},
          {"ENDIF", csInactive},
          {"ENDIF", csInactive},
          {"ELSE", csActive},
          {"IFDEF Z", csInactive},
          {"ENDIF", csActive},
          {"ENDIF", csActive}}},
        {15, "", {{"IFNDEF X", csActive}, {"ELSE", csInactive}, {"ELSE", csActive}, {"ENDIF", csActive}}},
        {15, "", {{"ifdef _velkora_", csActive}, {"EndIf", csActive}}},
        {21, "", {{"IF TRUE", csActive}, {"ENDIF", csActive}}},
        {15, "", {{"IF FALSE", csInactive}, {"ENDIF", csActive}}},
        {15, "", {{"IFDEF X", csInactive}, {"IFEND", csActive}}},
        {15, "", {{"IFOPT R+", csActive}, {"ELSE", csInactive}, {"ENDIF", csActive}}},
        {15, "", {{"IFOPT R-", csInactive}, {"ELSEIF TRUE", csActive}, {"IFEND", csActive}}},
        {15, "", {{"IFDEFX", csNone}, {"", csNone}}},
    };
    for (const Case &c : cases) {
        Make(c.target, c.defines, {"R+"});
        for (const auto &[directive, state] : c.steps)
            EXPECT_EQ(int(Directive(directive)), int(state)) << directive;
        EXPECT_TRUE(Handler->CondStack().empty());
        EXPECT_NO_THROW(Handler->CheckBlocksClosed());
    }
}

// Directive names in any case; a longer or shorter name is no conditional directive.
TEST_F(DirectiveHandlerTest, DirectiveNamesWithoutRegardToCase) {
    using namespace std::string_literals;
    struct Case {
        std::string directive;
        TCondState state;
        std::size_t depth; // open blocks after the directive, inside one $IFDEF A
    } cases[] = {
        {"ifdef A", csActive, 2}, {"IfNdEf A", csInactive, 2}, {"iF TRUE", csActive, 2},
        {"endif", csActive, 0},   {"IFEND", csActive, 0},      {"else", csInactive, 1},
        {"IFDEFA", csNone, 1},    {"ENDIFX", csNone, 1},       {"END", csNone, 1},
        {"I", csNone, 1},         {"IF\0 TRUE"s, csNone, 1},   {"ENDIF\0 X"s, csNone, 1},
        {"\xC5NDIF", csNone, 1},  {"DEFINEX B", csNone, 1},
    };
    for (const Case &c : cases) {
        Make(15, "A");
        Directive("IFDEF A");
        EXPECT_EQ(Directive(c.directive), c.state) << c.directive;
        EXPECT_EQ(Handler->CondStack().size(), c.depth) << c.directive;
    }
}

TEST_F(DirectiveHandlerTest, ErrorTexts) {
    struct Case {
        int target;
        std::initializer_list<const char *> directives;
        const char *message;
    } cases[] = {
        {15, {"ENDIF"}, "Invalid compiler directive: '$ENDIF'"},
        {15, {"ELSE"}, "Invalid compiler directive: '$ELSE'"},
        {15, {"ELSEIF X"}, "Invalid compiler directive: '$ELSEIF'"},
        {15, {"IFEND"}, "Invalid compiler directive: '$IFEND'"},
        {5, {"IF X"}, "Invalid compiler directive 'IF'"},
        {0, {"IF X"}, "Invalid compiler directive 'IF'"},
        {5, {"IFDEF X", "ELSEIF X"}, "Invalid compiler directive 'ELSEIF'"},
        {5, {"IFDEF X", "IFEND"}, "Invalid compiler directive 'IFEND'"},
        {6, {"IF TRUE", "ENDIF"}, "$IFEND expected but $ENDIF found"},
        {20, {"IF FALSE", "ELSEIF TRUE", "ENDIF"}, "$IFEND expected but $ENDIF found"},
        {20, {"IF TRUE", "ELSEIF FALSE", "ENDIF"}, ""},
        {15, {"IF FALSE", "ELSE", "ENDIF"}, "$IFEND expected but $ENDIF found"},
        {21, {"IF TRUE", "ENDIF"}, ""},
        {15, {"IF FALSE", "ENDIF"}, ""},
        {15, {"IFNDEF"}, "Missing or invalid conditional symbol in $IFnDEF directive"},
        {15, {"IFDEF"}, "Missing or invalid conditional symbol in $IFDEF directive"},
        {15, {"DEFINE"}, "Missing or invalid conditional symbol in '$DEFINE' directive"},
        {15, {"DEFINE   "}, "Missing or invalid conditional symbol in '$DEFINE' directive"},
        {15, {"UNDEF"}, "Missing or invalid conditional symbol in '$UNDEF' directive"},
        {15, {"IF"}, "Missing or invalid conditional symbol in '$IF' directive"},
        {15, {"IF TRUE", "ELSEIF"}, "Missing or invalid conditional symbol in '$ELSEIF' directive"},
        {15, {"IF TRUE", "ELSE", "ELSEIF X"}, "Invalid compiler directive: '$ELSEIF'"},
        {15, {"IFDEF X", "ELSE", "ELSEIF X"}, "Invalid compiler directive: '$ELSEIF'"},
        {15, {"IFDEF X", "IFNDEF", "DEFINE", "IF", "ENDIF", "ENDIF"}, ""},
    };
    for (const Case &c : cases) {
        Make(c.target);
        EXPECT_EQ(ErrorOf(c.directives), c.message) << c.target << " " << *(c.directives.end() - 1);
    }
    Make(15);
    Directive("IFDEF X");
    try {
        Handler->CheckBlocksClosed();
        ADD_FAILURE() << "no error for an open block";
    } catch (const EEndifDirectiveMissing &e) {
        EXPECT_EQ(e.Message(), "$ENDIF directive missing");
    }
}

TEST_F(DirectiveHandlerTest, SymbolsPerModule) {
    Make(15, "DEBUG;RELEASE");
    EXPECT_EQ(Directive("DEFINE FOO"), csNone);
    EXPECT_EQ(Directive("IFDEF foo"), csActive);
    Directive("ENDIF");
    Directive("UNDEF DEBUG");
    EXPECT_EQ(Directive("IFDEF DEBUG"), csInactive);
    Directive("DEFINE INSIDE");
    Directive("ENDIF");
    Directive("DEFINE A B");
    EXPECT_GE(Handler->Symbols().IndexOf("A B"), 0);
    EXPECT_LT(Handler->Symbols().IndexOf("INSIDE"), 0);
    Handler->Reset(false);
    EXPECT_LT(Handler->Symbols().IndexOf("FOO"), 0);
    EXPECT_GE(Handler->Symbols().IndexOf("DEBUG"), 0);
    EXPECT_GE(Handler->Symbols().IndexOf("VER200"), 0);
    // The next module of another target starts with that target's symbols.
    Context->TargetCode = 0;
    Handler->Reset(false);
    EXPECT_GE(Handler->Symbols().IndexOf("VER70"), 0);
    EXPECT_LT(Handler->Symbols().IndexOf("VER200"), 0);
    EXPECT_GE(Handler->Symbols().IndexOf("DEBUG"), 0);

    Make(0);
    EXPECT_THAT(std::vector<std::string>({Handler->Symbols()[0], Handler->Symbols()[1], Handler->Symbols()[2],
                                          Handler->Symbols()[3], Handler->Symbols()[4]}),
                ElementsAre("_VELKORA_", "CPU86", "CPU87", "MSDOS", "VER70"));
    EXPECT_EQ(Handler->Symbols().Count(), 5);
    Make(0, "WINDOWS");
    EXPECT_LT(Handler->Symbols().IndexOf("MSDOS"), 0);
    Make(127);
    EXPECT_EQ(Directive("IFDEF arm64ec"), csActive);
}

TEST_F(DirectiveHandlerTest, SwitchesAndFileNames) {
    Make(15, "", {"R-", "H+"});
    std::string fileName;
    Handler->HandleDirective("R+", fileName, 0, 0);
    EXPECT_TRUE(Handler->IsSwitchSet("R+"));
    EXPECT_EQ(Directive("IFOPT R+"), csActive);
    Directive("ENDIF");
    Handler->HandleDirective("R *.dfm", fileName, 0, 1);
    EXPECT_EQ(fileName, "*.dfm");
    Directive("IFDEF NOTDEFINED");
    Handler->HandleDirective("R Extra", fileName, 0, 2);
    EXPECT_EQ(fileName, "");
    Handler->HandleDirective("H-", fileName, 0, 3);
    EXPECT_TRUE(Handler->IsSwitchSet("H+")); // inactive text changes no switch
    Directive("ENDIF");
    // The answers follow every change of the switches.
    Handler->HandleDirective("H-", fileName, 0, 3);
    EXPECT_FALSE(Handler->IsSwitchSet("H+"));
    Handler->HandleDirective("H+", fileName, 0, 3);
    EXPECT_TRUE(Handler->IsSwitchSet("H+"));
    Handler->Reset(true);
    EXPECT_TRUE(Handler->IsSwitchSet("R+"));
    Handler->Reset(false);
    EXPECT_TRUE(Handler->IsSwitchSet("R-"));
    // Every later module starts from the project's switches again.
    Handler->HandleDirective("R+", fileName, 0, 4);
    Handler->HandleDirective("H-", fileName, 0, 4);
    EXPECT_FALSE(Handler->IsSwitchSet("H+"));
    Handler->Reset(false);
    EXPECT_TRUE(Handler->IsSwitchSet("H+"));
    EXPECT_TRUE(Handler->IsSwitchSet("R-"));
    EXPECT_TRUE(Handler->IsSwitchSet("H+"));
    EXPECT_EQ(TDirectiveHandler::CanonicalSwitchName("RANGECHECKS"), "R");
    EXPECT_TRUE(TDirectiveHandler::IsScopedEnumsOn(" scopedenums on "));
    EXPECT_FALSE(TDirectiveHandler::IsScopedEnumsOn("SCOPEDENUMS OFF"));
    EXPECT_TRUE(TDirectiveHandler::IsScopedEnumsOff("SCOPEDENUMS OFF"));
}

TEST_F(DirectiveHandlerTest, IfConditionsOfTheBuild) {
    struct Case {
        int target;
        const char *condition;
        bool holds;
    } cases[] = {
        {15, "CompilerVersion >= 20", true},
        {14, "CompilerVersion >= 20", false},
        {119, "SizeOf(Pointer) = 8", true},
        {118, "SizeOf(Pointer) = 8", false},
        {15, "MyConst > 3", true},
        {15, "myconst > 3", true},
        {15, "MyConst>3", false},
        {15, "Declared(TFoo)", true},
        {15, "NOT Declared(TBar)", true},
        {15, "DEFINED(X) AND NOT DEFINED(Y)", true},
    };
    for (const Case &c : cases) {
        Make(c.target, "X", {}, " MyConst > 3 ;;MyConst > 3");
        TPascalType *type = NewPascalType("TFoo", {0, 1}, 0, 0);
        Context->IdLists[ilTypes]->AddUnique(type);
        EXPECT_EQ(Handler->EvaluateIfExpression(c.condition), c.holds) << c.condition << " / " << c.target;
        EXPECT_EQ(Directive(std::string("IF ") + c.condition), c.holds ? csActive : csInactive)
            << c.condition;
    }
    EXPECT_EQ(Handler->TrueExpressions().Count(), 2); // "MyConst > 3" and the empty field
}

// Symbols are the same when the collation sees them alike, also where only one side is printable ASCII;
// fullwidth A and B are A and B.
TEST_F(DirectiveHandlerTest, SymbolsDefinedAsTheCollationSeesThem) {
    struct Case {
        std::vector<const char *> directives; // the last one is tested
        TCondState state;
    } cases[] = {
        {{"IFDEF \xEF\xBC\xA1"}, csActive},
        {{"IFDEF a"}, csActive},
        {{"DEFINE \xEF\xBC\xA2", "IFDEF b"}, csActive},
        {{"DEFINE \xEF\xBC\xA2", "UNDEF B", "IFDEF b"}, csInactive},
        {{"DEFINE \xEF\xBC\xA2", "UNDEF B", "DEFINE b", "IFDEF \xEF\xBC\xA2"}, csActive},
        {{"UNDEF \xEF\xBC\xA1", "IFDEF A"}, csInactive},
        {{"UNDEF \xEF\xBC\xA1", "DEFINE a", "IFNDEF A"}, csInactive},
        {{"DEFINE C", "UNDEF c", "IFDEF C"}, csInactive},
    };
    for (const Case &c : cases) {
        Make(15, "A");
        for (std::size_t i = 0; i + 1 < c.directives.size(); ++i)
            Directive(c.directives[i]);
        EXPECT_EQ(Directive(c.directives.back()), c.state)
            << c.directives.size() << " " << c.directives.back();
    }
    // Each module starts again from the build's symbols.
    Make(15, "A");
    Directive("DEFINE \xEF\xBC\xA2");
    Directive("UNDEF A");
    Handler->Reset(false);
    EXPECT_EQ(Directive("IFDEF A"), csActive);
    EXPECT_EQ(Directive("IFDEF B"), csInactive);
}

TEST_F(DirectiveHandlerTest, RecordsIntoSortedListsAgainAfterTheyAreCleared) {
    for (TStringList *list : {&Defined, &TrueConds, &FalseConds})
        *list = TStringList(dupIgnore, true);
    Make(15, "A");
    Handler->CollectInfo = true;
    for (int round = 0; round < 2; ++round) {
        Defined.Clear();
        TrueConds = TStringList(dupIgnore, true);
        for (int i = 0; i < 2; ++i) {
            Directive("DEFINE b");
            Directive("DEFINE B");
            Directive("IFDEF A");
            Directive("ENDIF");
            Directive("IFDEF a");
            Directive("ENDIF");
            Directive("IFDEF Z");
            Directive("ENDIF");
        }
        ASSERT_EQ(Defined.Count(), 1) << round;
        EXPECT_EQ(Defined[0], "b");
        ASSERT_EQ(TrueConds.Count(), 1) << round;
        EXPECT_EQ(TrueConds[0], "A");
    }
    EXPECT_EQ(FalseConds.Count(), 1);
}

TEST_F(DirectiveHandlerTest, RecordsDirectivesOfReportedModules) {
    Make(15, "A");
    Directive("DEFINE B");
    EXPECT_EQ(Defined.Count(), 0); // not collecting
    Handler->CollectInfo = true;
    Directive("DEFINE B", 1);
    Directive("DEFINE C", 2);
    Directive("UNDEF Q", 3);
    Directive("IFDEF A", 4);
    Directive("IFDEF a", 5);
    Directive("IFDEF a", 5);
    Directive("ENDIF", 6);
    Directive("ENDIF", 6);
    Directive("IFNDEF NOPE", 7);
    Directive("IF DEFINED(A)", 8);
    Directive("ELSEIF FALSE", 9);
    Directive("IFEND", 10);
    Directive("ENDIF", 11);
    EXPECT_EQ(Defined.Count(), 2);
    EXPECT_EQ(Undefined.Count(), 1);
    ASSERT_EQ(Redefined.GetCount(), 1);
    EXPECT_EQ(Redefined.Get(0), "B");
    EXPECT_EQ(Redefined.GetLoc(0), (TLoc{0, 1}));
    ASSERT_EQ(Repeated.GetCount(), 1); // recorded once although met twice at the same place
    EXPECT_EQ(Repeated.GetLoc(0), (TLoc{0, 5}));
    EXPECT_GE(TrueConds.IndexOf("A"), 0);
    EXPECT_GE(TrueConds.IndexOf("DEFINED(A)"), 0);
    EXPECT_GE(FalseConds.IndexOf("NOPE"), 0);
    EXPECT_LT(FalseConds.IndexOf("FALSE"), 0); // the branch was already taken
}

// A test is repeated when the lowest open block that tests the same symbol (case aside) is an $IFDEF
// with the same outcome; blocks closed again no longer count.
TEST_F(DirectiveHandlerTest, RepeatedConditionsAgainstTheLowestOpenBlock) {
    struct Case {
        std::vector<const char *> directives;
        std::vector<int> repeatedLines;
    } cases[] = {
        {{"IFDEF A", "IFDEF B", "IFDEF a"}, {2}},
        {{"IFDEF A", "IFNDEF A"}, {}},
        {{"IFNDEF NOPE", "IFNDEF nope"}, {1}}, // $IFNDEF counts as a test of the symbol too
        {{"IFDEF A", "ENDIF", "IFDEF B", "IFDEF A"}, {}},
        {{"IFDEF A", "ELSE", "IFDEF A"}, {}}, // inside the inactive branch nothing is tested
        {{"IFDEF A", "IFDEF B", "ENDIF", "IFDEF B", "IFDEF A"}, {4}},
        {{"IF DEFINED(A)", "IFDEF A", "IFDEF A"}, {2}},
        // A fullwidth letter is the same symbol for the collation, whichever of the two comes first.
        {{"IFDEF A", "IFDEF B", "IFDEF \xEF\xBC\xA1"}, {2}},
        {{"IFDEF \xEF\xBC\xA1", "IFDEF B", "IFDEF a"}, {2}},
    };
    for (const Case &c : cases) {
        Make(15, "A;B");
        Handler->CollectInfo = true;
        Repeated.Clear();
        for (std::size_t i = 0; i < c.directives.size(); ++i)
            Directive(c.directives[i], static_cast<int>(i));
        std::vector<int> lines;
        for (int i = 0; i < Repeated.GetCount(); ++i)
            lines.push_back(Repeated.GetLoc(i).Line);
        EXPECT_EQ(lines, c.repeatedLines) << c.directives.back();
    }
    // Deep nesting: every block below the first repeats it.
    Make(15, "A");
    Handler->CollectInfo = true;
    Repeated.Clear();
    constexpr int Depth = 5000;
    for (int i = 0; i < Depth; ++i)
        Directive(i % 2 ? "IFDEF a" : "IFDEF A", i);
    EXPECT_EQ(Repeated.GetCount(), Depth - 1);
    for (int i = 0; i < Depth; ++i)
        Directive("ENDIF");
    EXPECT_TRUE(Handler->CondStack().empty());
}

// Open blocks are found by the upper-case symbol while the symbols are printable ASCII: for such texts
// the collation must see the same symbols alike.
TEST(DirectiveSymbolKeys, UpperCaseAgreesWithTheCollationForPrintableAscii) {
    std::vector<std::string> texts;
    for (char a = ' '; a <= '~'; ++a) {
        texts.emplace_back(1, a);
        for (char b = ' '; b <= '~'; ++b)
            texts.push_back({a, b});
    }
    std::map<std::string, std::string> upperOfKey, keyOfUpper;
    for (const std::string &text : texts) {
        const std::string key = TextLocaleKey(text);
        const std::string upper = AsciiUpperCase(text);
        EXPECT_EQ(upperOfKey.try_emplace(key, upper).first->second, upper) << text;
        EXPECT_EQ(keyOfUpper.try_emplace(upper, key).first->second, key) << text;
    }
}

TEST_F(DirectiveHandlerTest, TestHookOnlyWhenEnabled) {
    std::string token(TDirectiveHandler::TestHookToken);
    EXPECT_EQ(token.size(), 13u);
    EXPECT_NO_THROW(Make(15, "", {}, token));
    TDirectiveHandler::EnableTestHook(true);
    EXPECT_THROW(Make(15, "", {}, token), Exception);
    TDirectiveHandler::EnableTestHook(false);
}

TEST_F(DirectiveHandlerTest, DeepNestingAndLongTexts) {
    Make(15);
    for (int i = 0; i < 100000; ++i)
        Directive("IFDEF X");
    EXPECT_EQ(Directive("ELSE"), csInactive);
    for (int i = 0; i < 100000; ++i)
        Directive("ENDIF");
    EXPECT_TRUE(Handler->CondStack().empty());
    EXPECT_EQ(Directive("IF " + std::string(100000, '(')), csInactive);
    EXPECT_EQ(Directive("IFEND"), csActive);
}

} // namespace
} // namespace tav

// Designators and expressions: what each name of a statement resolves to and how its use is registered,
// and what expressions record on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "model/element_lists.h"
#include "model/element_tests.h"
#include "parser/parser_context.h"
#include "project/format_call.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav::testing {
namespace {

using ::testing::ElementsAre;

std::string Unit(const std::string &implementation, const std::string &interface = "") {
    return "unit U;\ninterface\n" + interface + "implementation\n" + implementation + "end.\n";
}

// The target of new projects: its System declarations hold TObject, TMethod and TGUID.
constexpr int NewTarget = 119;

class DesignatorTest : public CodeParserTest {
protected:
    TCodeParser &ParseNew(const std::string &text, const std::string &name = "Test") {
        return Parse(text, NewTarget, false, name);
    }
    // The uses of an element as "Set@4 Read@5" (1-based rows); Freed and Created are appended with "+".
    static std::string Uses(const TAbsElement *e) {
        std::string s;
        const auto *b = As<TAbsBaseElement>(e);
        for (int i = 0; b && b->Refs && i < b->Refs->GetCount(); ++i) {
            const TRef r = b->Refs->GetItem(i);
            if (!s.empty()) s += ' ';
            s += r.Has(TRefKind::Set) ? "Set" : r.Has(TRefKind::Read) ? "Read" : "Use";
            if (r.Has(TRefKind::Freed)) s += "+Freed";
            if (r.Has(TRefKind::Created)) s += "+Created";
            s += "@" + std::to_string(r.Loc.Line + 1);
        }
        return s;
    }
    TPascalVariable *Var(const std::string &name) const {
        for (TPascalVariable *v : Parser->Variables)
            if (v->GetName() == name) return v;
        return nullptr;
    }
    // The element of that name in the build's element lists that has a use at the row; nil when none.
    TAbsBaseElement *UsedAt(const std::string &name, int row) const {
        for (const auto &list : Context->IdLists) {
            for (int i = 0; list && i < list->GetCount(); ++i) {
                auto *b = As<TAbsBaseElement>(list->GetItem(i));
                if (b && SameTextAscii(b->GetName(), name) && b->HasRefAt({2, row - 1})) return b;
            }
        }
        return nullptr;
    }
    int CountNamed(TIdListIndex index, const std::string &name) const {
        int n = 0;
        const auto &list = Context->IdLists[index];
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (SameTextAscii(list->GetItem(i)->GetName(), name)) ++n;
        return n;
    }
};

// ---- Registration by position.

TEST_F(DesignatorTest, AssignmentTargetIsSetAndSourceRead) {
    ParseNew(Unit("procedure P;\nbegin\n  X := Y;\n  Y := X + Y;\nend;\n", "var X, Y: Integer;\n"));
    EXPECT_EQ(Uses(Var("X")), "Set@7 Read@8");
    EXPECT_EQ(Uses(Var("Y")), "Read@7 Set@8 Read@8");
}

TEST_F(DesignatorTest, QualifiedTargetReadsTheQualifierAndSetsTheMember) {
    ParseNew(Unit("procedure P;\nvar M: TMethod;\nbegin\n  M.Code := nil;\n  Q := M.Data;\nend;\n",
                  "var Q: Pointer;\n"));
    EXPECT_EQ(Uses(Var("M")), "Read@8 Read@9");
    const TAbsBaseElement *code = UsedAt("Code", 8);
    ASSERT_NE(code, nullptr);
    EXPECT_THAT(Uses(code), ::testing::HasSubstr("Set@8"));
    const TAbsBaseElement *data = UsedAt("Data", 9);
    ASSERT_NE(data, nullptr);
    EXPECT_THAT(Uses(data), ::testing::HasSubstr("Read@9"));
}

TEST_F(DesignatorTest, MemberOfAnUnknownQualifierGetsNoUse) {
    ParseNew(Unit("procedure P;\nbegin\n  Unknown.X := 1;\nend;\n", "var X: Integer;\n"));
    EXPECT_EQ(Uses(Var("X")), "");
}

TEST_F(DesignatorTest, SystemQualifierLooksTheNameUpInSystem) {
    // The unit's own Length is used only where the name stands without the qualifier.
    ParseNew(Unit("function Length(const S: string): Integer;\nbegin\nend;\n"
                  "procedure P;\nvar S: string;\nbegin\n  N := System.Length(S);\n  N := Length(S);\nend;\n",
                  "var N: Integer;\n"));
    EXPECT_EQ(Uses(Routine("Length")), "Read@12");
    EXPECT_EQ(Uses(Var("N")), "Set@11 Set@12");
}

TEST_F(DesignatorTest, QualifierNamesTheModule) {
    TCodeParser &p = ParseNew(Unit(""), "Tools");
    EXPECT_EQ(p.FindModuleByQualifier("Tools"), 2);
    EXPECT_EQ(p.FindModuleByQualifier("tools"), 2);
    EXPECT_EQ(p.FindModuleByQualifier("System.Tools"), 2);
    EXPECT_EQ(p.FindModuleByQualifier("System"), 1);
    EXPECT_EQ(p.FindModuleByQualifier("Other"), -1);
}

TEST_F(DesignatorTest, FreeMarksTheObjectFreed) {
    ParseNew(Unit("procedure P;\nvar O: TObject;\nbegin\n  O.Free;\nend;\n"));
    EXPECT_EQ(Uses(Var("O")), "Read+Freed@7");
}

TEST_F(DesignatorTest, ProceduralVariableCallPassesItsArgumentsToItsSignature) {
    ParseNew(
        Unit("procedure P;\nvar Proc: procedure(A: Integer);\n  N: Integer;\nbegin\n  Proc(N);\nend;\n"));
    const TPascalVariable *n = Var("N");
    ASSERT_EQ(n->GetRefCount(), 1);
    const TRef ref = n->Refs->GetItem(0);
    ASSERT_NE(ref.Tag3, nullptr);
    EXPECT_EQ(ref.Tag3->GetName(), "A");
}

// ---- with statements.

TEST_F(DesignatorTest, WithSubjectsScopeTheirMembers) {
    // Code is a member of the first subject only, IOffset of the second, D1 of the third: every subject
    // stays in scope (the third does not take the first one's place), and the last one's member hides
    // the global D1.
    ParseNew(Unit("procedure P;\nvar M: TMethod;\n  G: TGUID;\n  E: TInterfaceEntry;\nbegin\n"
                  "  with M, E, G do\n  begin\n    D1 := 1;\n    Code := nil;\n    IOffset := 2;\n  end;\n"
                  "  D1 := 2;\nend;\n",
                  "var D1: Integer;\n"));
    const TAbsBaseElement *d1 = UsedAt("D1", 12);
    ASSERT_NE(d1, nullptr);
    EXPECT_NE(d1, Var("D1"));
    EXPECT_NE(UsedAt("Code", 13), nullptr);
    EXPECT_NE(UsedAt("IOffset", 14), nullptr);
    // After the with statement the name is the global variable again.
    EXPECT_EQ(Uses(Var("D1")), "Set@16");
}

TEST_F(DesignatorTest, WithOfSeveralSubjectsIsRecordedAtEveryOtherComma) {
    TCodeParser &p = ParseNew(Unit("procedure P;\nvar A, B, C, D: TMethod;\nbegin\n  with A, B do ;\n"
                                   "  with A,\n    B,\n    C,\n    D do ;\n  with A do ;\nend;\n"));
    EXPECT_THAT(Rows(p.Structures.WithLocs), ElementsAre(7, 8, 12));
    EXPECT_THAT(Rows(p.Structures.MultiSubjectWithLocs), ElementsAre(7, 8, 10));
}

// ---- Type positions.

TEST_F(DesignatorTest, UnknownTypeBecomesOnePlaceholderType) {
    // A result type is a position where only a type may stand.
    TCodeParser &p = ParseNew(Unit("function F: TUnknown;\nbegin\nend;\nfunction G: TUnknown;\nbegin\nend;\n",
                                   "function F: TUnknown;\n"));
    EXPECT_EQ(CountNamed(ilTypes, "TUnknown"), 1);
    // Only the first use is unresolved: the second finds the placeholder.
    ASSERT_EQ(p.UnresolvedTypeRefs->GetCount(), 1);
    EXPECT_EQ(p.UnresolvedTypeRefs->GetLoc(0).Line + 1, 3);
}

// ---- Format calls.

TEST_F(DesignatorTest, FormatCallsCollectTheirTextAndArguments) {
    WithReportedModule = true;
    Parse("unit SysUtils;\ninterface\nfunction Format(const F: string; const A: array of const): string;\n"
          "implementation\nfunction Format(const F: string; const A: array of const): string;\nbegin\nend;\n"
          "procedure P;\nvar N: Integer;\n  S: string;\nbegin\n  S := Format('%d' + ', %s', [N, 'x', "
          "N^]);\nend;\n"
          "end.\n",
          NewTarget, false, "SysUtils");
    ASSERT_EQ(Context->FormatCalls.size(), 1u);
    const TRawFormatCall &call = *Context->FormatCalls.front();
    EXPECT_EQ(call.FormatText, "%d, %s");
    ASSERT_EQ(call.Args.size(), 3u);
    EXPECT_THAT(call.Args[0].Segment.Tokens, ElementsAre(TToken::toSymbol));
    EXPECT_EQ(call.Args[0].Segment.Elements[0], Var("N"));
    EXPECT_THAT(call.Args[1].Segment.Tokens, ElementsAre(TToken::toAnsiString));
    EXPECT_THAT(call.Args[2].Segment.Tokens, ElementsAre(TToken::toSymbol, TToken::toCaret));
}

TEST_F(DesignatorTest, UnknownParameterTypeBecomesOnePlaceholderType) {
    TCodeParser &p = ParseNew(Unit("", "procedure P(A: TMissing);\nprocedure Q(B: TMissing);\n"));
    EXPECT_EQ(CountNamed(ilTypes, "TMissing"), 1);
    ASSERT_EQ(p.UnresolvedTypeRefs->GetCount(), 1);
    const TAbsSubprog *q = Routine("Q");
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->ParamCount(), 1);
    ASSERT_NE(q->GetParam(0)->PasType, nullptr);
    EXPECT_EQ(q->GetParam(0)->PasType, Routine("P")->GetParam(0)->PasType);
}

// ---- raise.

TEST_F(DesignatorTest, RaiseAtReadsTheObjectAndTheAddress) {
    TCodeParser &p =
        ParseNew(Unit("procedure P;\nbegin\n  raise E at A;\nend;\n", "var E: TObject;\n  A: Pointer;\n"));
    EXPECT_EQ(Uses(Var("E")), "Read@8");
    EXPECT_EQ(Uses(Var("A")), "Read@8");
    ASSERT_EQ(p.Structures.Raises->size(), 1u);
    EXPECT_EQ(p.Structures.Raises->front().Text, "E");
    // A constructor called without arguments before at.
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nvar A: Pointer;\nbegin\n  raise TObject.Create at A;\n"
                           "  raise TObject.Create('x') at A;\nend;\n"),
                      NewTarget),
              0);
}

// ---- Expression findings.

TEST_F(DesignatorTest, LiteralsAndBooleanComparisons) {
    WithReportedModule = true;
    TCodeParser &p = ParseNew(Unit("procedure P;\nbegin\n  X := 5 + X;\n  S := 'ab' + 'c';\n"
                                   "  if B = True then X := 0;\n  if B = False then ;\nend;\n",
                                   "var X: Integer;\n  S: string;\n  B: Boolean;\n"));
    ASSERT_EQ(p.Structures.NumberLiterals->GetCount(), 1);
    EXPECT_EQ(p.Structures.NumberLiterals->Get(0), "5");
    ASSERT_EQ(p.Structures.StringLiterals->GetCount(), 1);
    EXPECT_EQ(p.Structures.StringLiterals->Get(0), "ab");
    EXPECT_THAT(Rows(p.Structures.BooleanComparisonLocs), ElementsAre(11, 12));
}

TEST_F(DesignatorTest, EmptyStringAssignedToALocalStringOutsideLoops) {
    WithReportedModule = true;
    ParseNew(
        Unit("procedure P;\nvar S, T: UnicodeString;\nbegin\n  S := '';\n  while True do T := '';\nend;\n"));
    EXPECT_TRUE(Var("S")->HasFlag(TElementFlag::ZeroInitString));
    EXPECT_FALSE(Var("T")->HasFlag(TElementFlag::ZeroInitString));
    EXPECT_FALSE(Var("T")->HasFlag(TElementFlag::Probably_ZeroInitString));
}

TEST_F(DesignatorTest, FieldSetToZeroInItsConstructor) {
    // Needless where the new object's memory is zero already: not in a loop, not after another value.
    WithReportedModule = true;
    TCodeParser &p =
        ParseNew(Unit("constructor TFoo.Create;\nbegin\n  FCount := 0;\n  FName := '';\n"
                      "  FSet := 1;\n  FSet := 0;\n  while True do FLoop := 0;\nend;\n",
                      "type\n  TFoo = class\n    FCount, FSet, FLoop: Integer;\n    FName: string;\n"
                      "    constructor Create;\n  end;\n"));
    ASSERT_NE(UsedAt("FCount", 12), nullptr);
    EXPECT_TRUE(UsedAt("FCount", 12)->HasFlag(TElementFlag::ZeroInitField));
    EXPECT_TRUE(UsedAt("FName", 13)->HasFlag(TElementFlag::ZeroInitField));
    EXPECT_FALSE(UsedAt("FSet", 15)->HasFlag(TElementFlag::ZeroInitField));
    EXPECT_FALSE(UsedAt("FLoop", 16)->HasFlag(TElementFlag::ZeroInitField));
    EXPECT_THAT(Rows(p.NeedlessInitLocs), ElementsAre(12, 13));
}

TEST_F(DesignatorTest, BareInheritedKeepsTheParameters) {
    ParseNew(Unit("procedure TFoo.Run(A: Integer);\nbegin\n  inherited;\nend;\n",
                  "type\n  TFoo = class\n    procedure Run(A: Integer); virtual;\n  end;\n"));
    const TAbsSubprog *run = Routine("Run");
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->ParamCount(), 1);
    EXPECT_TRUE(run->GetParam(0)->HasFlag(TElementFlag::MustKeep));
}

TEST_F(DesignatorTest, InlineVariableTypedByItsValue) {
    ParseNew(Unit(
        "procedure P;\nbegin\n  var S := 'abc';\n  var O := TObject.Create;\n  var N := Length(S);\nend;\n"));
    ASSERT_NE(Var("S")->PasType, nullptr);
    EXPECT_EQ(Var("S")->PasType->GetName(), "UnicodeString");
    ASSERT_NE(Var("O")->PasType, nullptr);
    EXPECT_EQ(Var("O")->PasType->GetName(), "TObject");
    EXPECT_EQ(Uses(Var("O")), "Set+Created@7");
}

TEST_F(DesignatorTest, ExpressionErrors) {
    struct Case {
        const char *Body;
        int Target;
        int Error;
    };
    const Case cases[] = {
        {"if X is not TObject then ;\n", 117, 301},
        {"if X is not TObject then ;\n", 118, 0},
        {"X := function: Integer begin end;\n", 14, 116},
        {"X := procedure begin end;\n", 14, 117},
        {"X := A[end];\n", 1, 115},
        {"X := A[end];\n", 2, 0},
        {"X := (1 + 2;\n", 20, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(Unit(std::string("procedure P;\nbegin\n  ") + c.Body + "end;\n"), c.Target),
                  c.Error)
            << c.Body << " @" << c.Target;
}

// Every truncation of a text full of designators ends the parse (an error or not), never a hang.
TEST_F(DesignatorTest, TruncatedDesignatorsEndTheParse) {
    const std::string full =
        Unit("procedure P;\nvar M: TMethod;\n  G: TGUID;\n  O: TObject;\nbegin\n"
             "  with M, G do Code := System.Length(O.ClassName) + D1;\n"
             "  M.Data := @M;\n  O.Free;\n  if O is TObject then X := [1, 2][0];\nend;\n",
             "var X: Integer;\n");
    for (std::size_t n = 0; n < full.size(); n += 7) {
        try {
            Parse(full.substr(0, n));
        } catch (const Exception &) {
        }
    }
    SUCCEED();
}

} // namespace
} // namespace tav::testing

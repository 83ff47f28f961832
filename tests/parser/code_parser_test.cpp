#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "model/control_structures.h"
#include "parser/parser_context.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav::testing {
namespace {

using ::testing::ElementsAre;

std::string Unit(const std::string &implementation, const std::string &interface = "") {
    return "unit U;\ninterface\n" + interface + "implementation\n" + implementation + "end.\n";
}

std::string Repeat(const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The element's references as "line" plus "w" (set) or "r", one after the other.
std::string RefLines(const TAbsElement *e) {
    std::string s;
    const auto *b = As<TAbsBaseElement>(e);
    for (int i = 0; b && b->Refs && i < b->Refs->GetCount(); ++i)
        s += std::to_string(b->Refs->GetItem(i).Loc.Line + 1) + (RefIsSet(b->Refs->GetItem(i)) ? "w " : "r ");
    return s;
}

// ---- Dispatch and module blocks.

TEST_F(CodeParserTest, ProgramWithoutHeadingHasAMainBlock) {
    TCodeParser &p = Parse("var X: Integer;\nbegin\n  X := 1;\nend.\n", 20, true, "Prog");
    EXPECT_TRUE(p.IsProgram);
    ASSERT_NE(p.ModuleElement, nullptr);
    EXPECT_EQ(p.ModuleElement->GetName(), "Prog");
    ASSERT_EQ(p.ModuleBlocks.size(), 1u);
    EXPECT_EQ(p.ModuleBlocks[0]->GetBlockKind(), Ord(TElementFlag::Main_Block));
    EXPECT_EQ(Context->IdLists[ilModuleBlocks]->GetCount(), 1);
    EXPECT_EQ(p.Variables.size(), 1u);
}

TEST_F(CodeParserTest, UnitInitializationAndFinalizationBlocks) {
    TCodeParser &p =
        Parse("unit U;\ninterface\nimplementation\ninitialization\n  Foo;\nfinalization\n  Bar;\nend.\n");
    ASSERT_EQ(p.ModuleBlocks.size(), 2u);
    // The build's list of code blocks holds them too, with their kinds.
    const TIdList &blocks = *Context->IdLists[ilModuleBlocks];
    ASSERT_EQ(blocks.GetCount(), 2);
    EXPECT_EQ(blocks.GetItem(0), p.ModuleBlocks[0]);
    EXPECT_EQ(blocks.GetItem(0)->GetBlockKind(), Ord(TElementFlag::Init_Block));
    EXPECT_EQ(blocks.GetItem(1)->GetBlockKind(), Ord(TElementFlag::Final_Block));
    EXPECT_NE(p.ModuleBlocks[0]->CodeEndsLoc, LocNone); // closed by finalization
    EXPECT_EQ(p.ModuleBlocks[0]->CodeBeginsLoc.Line, 3);
    EXPECT_EQ(p.ModuleBlocks[1]->CodeBeginsLoc.Line, 5);
}

TEST_F(CodeParserTest, EmptyMainBlockIsRecordedForAProgramNotALibrary) {
    EXPECT_THAT(Rows(Parse("program P;\nbegin\nend.\n", 20, true).Structures.EmptyBlockLocs), ElementsAre(3));
    EXPECT_TRUE(Rows(Parse("library L;\nbegin\nend.\n", 20, true).Structures.EmptyBlockLocs).empty());
}

TEST_F(CodeParserTest, DispatchErrorsByTarget) {
    struct Case {
        const char *Text;
        int Target;
        bool Program;
        int Error;
    };
    const Case cases[] = {
        {"unit A.B;\ninterface\nimplementation\nend.\n", 6, false, 248},
        {"unit A.B;\ninterface\nimplementation\nend.\n", 7, false, 0},
        {"program A.B;\nbegin end.\n", 6, true, 174},
        {"library A.B;\nbegin end.\n", 6, true, 159},
        {"program P(Input, Output);\nbegin end.\n", 20, true, 0},
        {"program P(Input\n", 20, true, 175},
        {"program P X;\nbegin end.\n", 20, true, 176},
        {"program P", 20, true, 177},
        {"unit U\ninterface\nimplementation\nend.\n", 20, false, 249},
        {"unit U deprecated 'old';\ninterface\nimplementation\nend.\n", 20, false, 0},
        {"begin end.\n", 20, false, 14},
        {"library L\nbegin end.\n", 20, true, 6},
        {"unit U;\ninterface\nimplementation\nclass operator Add;\nend.\n", 9, false, 5},
        {"unit U;\ninterface\nimplementation\nclass operator Add;\nend.\n", 7, false, 5},
        {"unit U;\ninterface\nimplementation\nprocedure P;\nthreadvar T: Integer;\nbegin end;\nend.\n", 20,
         false, 257},
        {"unit U;\ninterface\nimplementation\nthreadvar T: Integer;\nend.\n", 20, false, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(c.Text, c.Target, c.Program), c.Error) << c.Text << " @" << c.Target;
}

TEST_F(CodeParserTest, ClassOperatorWithoutDeclarationAtTarget8IsParsed) {
    // Target 8 accepts class operator; without a type declaring it the implementation has no home.
    EXPECT_EQ(ErrorOf(Unit("class operator TRec.Add(A, B: TRec): TRec;\nbegin end;\n"), 8), 146);
    EXPECT_EQ(ErrorOf(Unit("class operator TRec.Add(A, B: TRec): TRec;\nbegin end;\n",
                           "type\n  TRec = record\n  end;\n"),
                      8),
              179);
}

// ---- Subprograms.

TEST_F(CodeParserTest, OverloadsAreLinkedAndImplementationsMatchedByParameters) {
    TCodeParser &p = Parse(Unit("procedure P(A: string);\nbegin\n  if A = '' then Exit;\nend;\n"
                                "procedure P(A: Integer);\nbegin\nend;\n",
                                "procedure P(A: Integer); overload;\nprocedure P(A: string); overload;\n"));
    TAbsSubprog *first = Routine("P", 1);
    TAbsSubprog *second = Routine("P", 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(p.Routines.size(), 2u);
    EXPECT_EQ(second->Overloads, first);
    EXPECT_EQ(first->OverloadedBy, second);
    EXPECT_EQ(RoutineText(second), "P paths=2 impl overloads=P");
    EXPECT_EQ(RoutineText(first), "P paths=1 impl");
}

TEST_F(CodeParserTest, ExternalRoutinesNameTheirLibrary) {
    TCodeParser &p = Parse(Unit("procedure Beep1; external 'kernel32.dll' name 'Beep';\n"
                                "procedure Beep2; external 'x.dll' index 3 name 'Y';\n"));
    TAbsSubprog *a = Routine("Beep1");
    TAbsSubprog *b = Routine("Beep2");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->DllNameIndex, Context->Identifiers->IndexOf("kernel32.dll"));
    EXPECT_TRUE(HasDirective(a->Directives, TDirective::External));
    EXPECT_TRUE(HasDirective(a->Directives, TDirective::Name));
    EXPECT_FALSE(HasDirective(a->Directives, TDirective::Index));
    EXPECT_TRUE(HasDirective(b->Directives, TDirective::Index));
    EXPECT_TRUE(HasDirective(b->Directives, TDirective::Name));
    EXPECT_TRUE(a->IsImplemented());
    EXPECT_EQ(a->CodeBeginsLoc, LocNone);
    EXPECT_EQ(p.Routines.size(), 2u);
}

TEST_F(CodeParserTest, AsmBodiesEndAtTheirEndNotAtAnAtLabel) {
    TCodeParser &p =
        Parse(Unit("procedure A;\nasm\n  jmp @@end\n@@end:\n  ret\nend;\nprocedure B;\nbegin\nend;\n"));
    ASSERT_NE(Routine("B"), nullptr);
    EXPECT_TRUE(HasDirective(Routine("A")->Directives, TDirective::AsmMacro));
    EXPECT_EQ(Routine("A")->CodeEndsLoc.Line, 8);
    EXPECT_EQ(p.Routines.size(), 2u);
    EXPECT_EQ(ErrorOf("unit U;\ninterface\nimplementation\nprocedure A;\nasm\n  ret\n"), 80);
}

// The heading that implements a routine gives its implementation row; the body's first token its code row.
TEST_F(CodeParserTest, ImplementationHeadingsSetTheImplementationLocation) {
    Parse("unit U;\ninterface\ntype\n  TFoo = class\n    procedure Run;\n  end;\n"  // 1-6
          "procedure P;\nprocedure Q(A: Integer); overload;\nprocedure Q(A: string); overload;\n" // 7-9
          "implementation\nprocedure Q(A: string);\nbegin\nend;\n"                            // 10-13
          "procedure Q(A: Integer); begin end;\nprocedure TFoo.Run;\nbegin\nend;\n"            // 14-17
          "procedure Ext; external 'x.dll';\nprocedure A;\nasm\n  ret\nend;\n"                // 18-22
          "procedure P;\n  function F: Integer; forward;\n  function F: Integer;\n  begin\n  end;\n"
          "begin\nend;\nend.\n"); // 23-30
    auto find = [this](const char *name, int nth) -> TAbsSubprog * {
        for (TIdListIndex list : {ilProcedures, ilFunctions, ilStrucProcedures}) {
            const TIdList &routines = *Context->IdLists[list];
            for (int i = 0; i < routines.GetCount(); ++i)
                if (routines.GetItem(i)->GetName() == name && --nth == 0) return As<TAbsSubprog>(routines.GetItem(i));
        }
        return nullptr;
    };
    const struct {
        const char *Name;
        int Nth, ImplRow, CodeRow; // 1-based rows; 0 for none
    } cases[] = {
        {"P", 1, 23, 28},  {"Q", 1, 14, 14}, {"Q", 2, 11, 12}, {"Run", 1, 15, 16},
        {"Ext", 1, 18, 0}, {"A", 1, 19, 20}, {"F", 1, 25, 26},
    };
    for (const auto &c : cases) {
        const TAbsSubprog *r = find(c.Name, c.Nth);
        ASSERT_NE(r, nullptr) << c.Name;
        EXPECT_TRUE(r->IsImplemented()) << c.Name;
        EXPECT_EQ(r->ImplementationBeginsLoc.Line + 1, c.ImplRow) << c.Name << c.Nth;
        EXPECT_EQ(r->CodeBeginsLoc.Line + 1, c.CodeRow) << c.Name << c.Nth;
    }
    // A routine only declared keeps no implementation location.
    Parse(Unit("", "procedure Lone;\n"));
    EXPECT_EQ(find("Lone", 1)->ImplementationBeginsLoc, LocNone);
}

TEST_F(CodeParserTest, NestedRoutinesAndForwardDeclarations) {
    Parse(Unit("procedure Outer;\n  function F: Integer; forward;\n  function F: Integer;\n  begin\n  end;\n"
               "begin\nend;\n"));
    EXPECT_EQ(Routine("Outer")->NumLocalSubprogs, 1);
    EXPECT_TRUE(Routine("F")->IsImplemented());
    EXPECT_EQ(Routine("F", 2), nullptr);
}

TEST_F(CodeParserTest, SubprogramErrors) {
    struct Case {
        std::string Text;
        int Target;
        int Error;
    };
    const Case cases[] = {
        {Unit("constructor TFoo.Create;\nbegin\nend;\n"), 20, 146},
        {Unit("destructor TFoo.Destroy;\nbegin\nend;\n"), 20, 146},
        // A constructor its class does not declare (TObject's Create would be found through the ancestor).
        {Unit("constructor TFoo.Make;\nbegin\nend;\n", "type\n  TFoo = class\n  end;\n"), 20, 179},
        {Unit("procedure 5;\n"), 20, 178},
        {Unit("procedure P; bogus;\nbegin end;\n"), 20, 180},
        {Unit("procedure P: Integer;\nbegin end;\n"), 20, 184},
        {Unit("procedure P;\nasm end;\n"), 8, 181},
        {Unit("procedure P; inline;\nbegin end;\n"), 5, 182},
        {Unit("procedure P; inline;\nbegin end;\n"), 20, 0},
        {Unit("procedure P;\nuntil\n"), 20, 183},
        {Unit("procedure P = ;\n"), 20, 147},
        {Unit("procedure P; = ;\n"), 20, 185},
        {Unit("", "procedure P: Integer;\n"), 20, 190},
        {Unit("", "procedure P; local;\n"), 20, 71},
        {Unit("", "procedure P; bogus;\n"), 20, 187},
        {Unit("procedure P; external 'a.dll' bogus 1;\n"), 20, 28},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(c.Text, c.Target), c.Error) << c.Text << " @" << c.Target;
}

// ---- Statements and sections.

TEST_F(CodeParserTest, SeveralStatementsOnOneLine) {
    TCodeParser &p =
        Parse(Unit("procedure P;\nbegin\n  X := 1; Y := 2;\n  if A then B; C;\n  begin X := 1 end;\nend;\n"));
    EXPECT_THAT(Rows(p.MultiStatementLocs), ElementsAre(6));
    EXPECT_GE(Context->StatementCount, 5); // every statement is counted for the block sizes
}

TEST_F(CodeParserTest, StatementsAfterExitAndRaise) {
    TCodeParser &p = Parse(Unit("procedure P;\nbegin\n  Exit;\n  Y := 1;\nend;\n"
                                "procedure Q;\nbegin\n  Exit;\n  L: Y := 1;\nend;\n"
                                "procedure R;\nbegin\n  raise;\n  X := 1;\nend;\n"));
    EXPECT_THAT(Rows(p.Structures.StatementAfterExitLocs), ElementsAre(6));
    EXPECT_THAT(Rows(p.Structures.StatementAfterRaiseLocs), ElementsAre(16));
    ASSERT_EQ(p.Structures.Raises->size(), 1u);
    EXPECT_EQ(p.Structures.Raises->front().Text, "re-raise");
}

TEST_F(CodeParserTest, InlineVariablesAndConstants) {
    TCodeParser &p =
        Parse(Unit("procedure P;\nbegin\n  var S := 'abc';\n  const C = 5;\n  var I: Integer := 1;\n"
                   "  for var K := 0 to 9 do ;\nend;\n"),
              76);
    ASSERT_EQ(p.Variables.size(), 3u);
    ASSERT_NE(p.Variables[0]->PasType, nullptr);
    EXPECT_EQ(p.Variables[0]->PasType->GetName(), "UnicodeString");
    EXPECT_EQ(p.Constants.size(), 1u);
    for (const char *text : {"var S := 'abc';\n", "const C = 5;\n", "for var K := 0 to 9 do ;\n"})
        EXPECT_EQ(ErrorOf(Unit(std::string("procedure P;\nbegin\n  ") + text + "end;\n"), 75), 261) << text;
}

TEST_F(CodeParserTest, InitialValueOnlyForGlobalVariables) {
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nvar A: Integer = 5;\nbegin\nend;\n")), 251);
    EXPECT_EQ(ErrorOf(Unit("var A: Integer = 5;\n")), 0);
}

TEST_F(CodeParserTest, ExportsWithIndexNameAndResident) {
    TCodeParser &p =
        Parse("library L;\nexports\n  A index 1 name 'AA' resident,\n  B;\nbegin\nend.\n", 20, true);
    ASSERT_EQ(p.Exports.size(), 2u);
    EXPECT_EQ(p.Exports[0].Name, "A");
    EXPECT_EQ(p.Exports[0].Index, "1");
    EXPECT_EQ(p.Exports[0].ExportName, "AA");
    EXPECT_TRUE(p.Exports[0].Resident);
    EXPECT_FALSE(p.Exports[1].Resident);
}

TEST_F(CodeParserTest, StatementErrors) {
    struct Case {
        const char *Body;
        int Target;
        int Error;
    };
    const Case cases[] = {
        {"except\n", 20, 222},
        {"goto begin;\n", 20, 140},
        {"goto 1.5;\n", 20, 141},
        {"asm nop end;\n", 8, 224},
        {"inline($90);\n", 20, 225},
        {"function: Integer begin end;\n", 14, 226},
        {"procedure begin end;\n", 14, 227},
        {"X := function: Integer begin end;\n", 14, 116},
        {"X := procedure begin end;\n", 14, 117},
        {"X := procedure begin end;\n", 15, 0},
        {"uses;\n", 20, 228},
        {"\\ X;\n", 20, 230},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(Unit(std::string("procedure P;\nbegin\n  ") + c.Body + "end;\n"), c.Target),
                  c.Error)
            << c.Body;
}

TEST_F(CodeParserTest, IdentifiersResolveToTheirDeclarations) {
    TCodeParser &p = Parse(Unit("procedure P;\nvar L: Integer;\nbegin\n  Count := 1;\n  L := Count + 2;\n"
                                "  if L > 0 then Q;\nend;\n",
                                "var Count: Integer;\nprocedure Q;\n"));
    ASSERT_EQ(p.Variables.size(), 2u);
    EXPECT_EQ(RefLines(p.Variables[0]), "9w 10r ");  // Count
    EXPECT_EQ(RefLines(p.Variables[1]), "10w 11r "); // L, local to P
    EXPECT_EQ(RefLines(Routine("Q")), "11r ");
}

// Directive words carry no identifier id in their token and another spelling of a name is the same name:
// both still find their declarations.
TEST_F(CodeParserTest, DirectiveWordsAndOtherSpellingsResolve) {
    TCodeParser &p = Parse(Unit("procedure P;\nbegin\n  NAME := 1;\n  index := Name + Message;\nend;\n",
                                "var Name, Index, message: Integer;\nprocedure Q;\n"));
    ASSERT_EQ(p.Variables.size(), 3u);
    EXPECT_EQ(RefLines(p.Variables[0]), "8w 9r "); // Name
    EXPECT_EQ(RefLines(p.Variables[1]), "9w ");    // Index
    EXPECT_EQ(RefLines(p.Variables[2]), "9r ");    // message
}

TEST_F(CodeParserTest, ExitWithAValueSetsTheResultAndFunctionsCalledAsStatements) {
    TCodeParser &p = Parse(Unit("function F: Integer;\nbegin\n  Exit(5);\nend;\n"
                                "procedure P;\nbegin\n  F;\n  F();\n  X := F;\nend;\n"));
    auto *f = As<TPascalFunction>(Routine("F"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->ResultSet);
    EXPECT_THAT(Rows(f->ResultSet), ElementsAre(6));
    ASSERT_TRUE(f->CalledAsProc);
    EXPECT_EQ(f->CalledAsProc->GetCount(), 2);
    EXPECT_TRUE(Rows(p.Structures.StatementAfterExitLocs).empty());
}

// ---- Control structures and code paths.

TEST_F(CodeParserTest, CodePathsPerStructure) {
    struct Case {
        const char *Body;
        std::uint64_t Paths;
    };
    const Case cases[] = {
        {"", 1},
        {"case X of 1: A; 2: B; end;", 3},
        {"case X of 1: A; 2: B; 3: C; end;", 4},
        {"if C then A else B;", 2},
        {"if C then A;", 2},
        {"if C then A; if D then B;", 4},
        {"for I := 1 to N do A;", 2},
        {"while C do A;", 2},
        {"repeat A until C;", 1},
        {"if C then begin if D then A end else B;", 3},
        {"try A; except on E: Exception do B; end;", 1},
    };
    for (const Case &c : cases) {
        Parse(Unit(std::string("procedure P;\nbegin\n  ") + c.Body + "\nend;\n"));
        ASSERT_NE(Routine("P"), nullptr) << c.Body;
        EXPECT_EQ(Routine("P")->NumCodePaths, c.Paths) << c.Body;
    }
}

TEST_F(CodeParserTest, EmptyBranchesBodiesAndHandlers) {
    TCodeParser &p = Parse(Unit("procedure P;\nbegin\n"
                                "  if A then else B;\n"                          // 6
                                "  while C do ;\n"                               // 7
                                "  for I := 1 to 2 do ;\n"                       // 8
                                "  repeat until C;\n"                            // 9
                                "  try\n  except\n    on E: EFoo do ;\n  end;\n" // 10-13
                                "  case X of 1: ; end;\n"                        // 14
                                "end;\n"));
    EXPECT_THAT(Rows(p.Structures.EmptyBranchLocs), ElementsAre(6));
    EXPECT_THAT(Rows(p.Structures.EmptyWhileBodyLocs), ElementsAre(7));
    EXPECT_THAT(Rows(p.Structures.EmptyForBodyLocs), ElementsAre(8));
    EXPECT_THAT(Rows(p.Structures.EmptyRepeatLocs), ElementsAre(9));
    EXPECT_THAT(Rows(p.Structures.EmptyHandlerLocs), ElementsAre(12));
    ASSERT_EQ(p.Structures.CaseStructures->GetCount(), 1);
    auto *cs = static_cast<TCaseStructure *>(p.Structures.CaseStructures->GetItem(0));
    ASSERT_EQ(cs->CaseLabels.size(), 1u);
    EXPECT_TRUE(cs->CaseLabels[0]->Empty);
}

TEST_F(CodeParserTest, StructuresNestInTheBlockOfTheirParent) {
    TCodeParser &p =
        Parse(Unit("procedure P;\nbegin\n  if A then\n    while B do C\n  else\n    repeat D until E;\n"
                   "  case X of 1: for I := 1 to 2 do ; end;\nend;\n"));
    ASSERT_EQ(p.Structures.IfStructures->GetCount(), 1);
    auto *ifs = static_cast<TIfStructure *>(p.Structures.IfStructures->GetItem(0));
    ASSERT_EQ(ifs->MainBlock->Structures.size(), 1u);
    EXPECT_TRUE(ifs->MainBlock->Structures[0]->IsWhileStructure());
    ASSERT_NE(ifs->ElseBlock, nullptr);
    ASSERT_EQ(ifs->ElseBlock->Structures.size(), 1u);
    EXPECT_TRUE(ifs->ElseBlock->Structures[0]->IsRepeatStructure());
    auto *cs = static_cast<TCaseStructure *>(p.Structures.CaseStructures->GetItem(0));
    ASSERT_EQ(cs->CaseLabels.size(), 1u);
    ASSERT_EQ(cs->CaseLabels[0]->MainBlock->Structures.size(), 1u);
    EXPECT_TRUE(cs->CaseLabels[0]->MainBlock->Structures[0]->IsForStructure());
}

// The context answers from the open structures: loops, conditionals, and the branch of the innermost.
TEST(ContextStructures, LoopsConditionalsAndBranches) {
    TPContext context;
    TIfStructure ifs({1, 1}, nullptr);
    TWhileStructure loop({1, 2}, &ifs);
    EXPECT_FALSE(context.InLoop());
    context.OpenStructure(&ifs);
    EXPECT_TRUE(context.InConditionalStatement());
    EXPECT_TRUE(context.InThenBranch());
    EXPECT_FALSE(context.InLoop());
    context.OpenStructure(&loop);
    EXPECT_TRUE(context.InLoop());
    EXPECT_FALSE(context.InThenBranch());
    EXPECT_EQ(ifs.MainBlock->Structures.size(), 1u); // linked into the then block
    context.OpenStructure(nullptr);
    ifs.StartElse({1, 3}, 0);
    EXPECT_TRUE(context.InElseBranch());
    EXPECT_FALSE(context.InThenBranch());
    context.OpenStructure(nullptr);
    EXPECT_FALSE(context.InConditionalStatement());
}

// Closing a structure takes back only what that structure added: an outer loop or conditional stays
// open, a structure opened twice (a case and its else part) closes twice, and closing with nothing open
// leaves no trace.
TEST(ContextStructures, ClosingKeepsTheOuterStructures) {
    TPContext context;
    TRepeatStructure outer({1, 1}, nullptr);
    TWhileStructure inner({1, 2}, &outer);
    TCaseStructure cs({1, 3}, &inner);
    context.OpenStructure(nullptr);
    context.OpenStructure(&outer);
    context.OpenStructure(&inner);
    context.OpenStructure(&cs);
    context.OpenStructure(&cs);
    const struct {
        bool loop, conditional;
    } afterClose[] = {{true, true}, {true, false}, {true, false}, {false, false}, {false, false}};
    for (const auto &expected : afterClose) {
        context.OpenStructure(nullptr);
        EXPECT_EQ(context.InLoop(), expected.loop) << context.OpenStructures.size();
        EXPECT_EQ(context.InConditionalStatement(), expected.conditional) << context.OpenStructures.size();
    }
    context.OpenStructure(&cs);
    EXPECT_TRUE(context.InConditionalStatement());
    EXPECT_FALSE(context.InLoop());
}

TEST_F(CodeParserTest, ForInLoops) {
    TCodeParser &p =
        Parse(Unit("procedure P;\nvar I: Integer;\nbegin\n  for I in L do ;\n  for var X in L do ;\n"
                   "  for I := 1 to 2 do ;\nend;\n"),
              76);
    ASSERT_EQ(p.Structures.ForStructures->GetCount(), 3);
    auto loop = [&](int i) { return static_cast<TForStructure *>(p.Structures.ForStructures->GetItem(i)); };
    EXPECT_TRUE(loop(0)->LoopWithIn);
    EXPECT_EQ(loop(0)->LoopVariable, p.Variables[0]);
    EXPECT_TRUE(loop(1)->LoopWithIn);
    EXPECT_EQ(loop(1)->LoopVariable, p.Variables[1]);
    EXPECT_FALSE(loop(2)->LoopWithIn);
}

TEST_F(CodeParserTest, CatchAllHandlers) {
    TCodeParser &p = Parse(Unit("procedure P;\nbegin\n  try\n  except\n    on EConvertError do ;\n"
                                "    on E: Exception do ;\n  end;\nend;\n"));
    ASSERT_EQ(p.Structures.TryStructures->GetCount(), 1);
    auto *t = static_cast<TTryStructure *>(p.Structures.TryStructures->GetItem(0));
    ASSERT_EQ(t->ExceptionHandlers.size(), 2u);
    EXPECT_FALSE(t->ExceptionHandlers[0]->CatchesAll);
    EXPECT_EQ(t->ExceptionHandlers[1]->ExceptionTypeName, "Exception");
    EXPECT_TRUE(t->ExceptionHandlers[1]->CatchesAll);
}

TEST_F(CodeParserTest, ControlStructureErrors) {
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nbegin\n  case X of else end;\nend;\n")), 266);
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nbegin\n  case X of (1: A; end;\nend;\n")), 84);
    EXPECT_EQ(ErrorOf("unit U;\ninterface\nimplementation\nprocedure P;\nbegin\n  case X of 1"), 87);
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nbegin\n  for 5 := 1 to 2 do ;\nend;\n")), 220);
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nbegin\n  try except on E: X then ; end;\nend;\n")), 164);
}

// Deep nesting ends in a syntax error, never in a crash; no input makes the parser loop for ever.
TEST_F(CodeParserTest, DeepNestingIsASyntaxError) {
    const int n = 5000;
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nbegin\n" + Repeat("if A then\n", n) + "B;\nend;\n")),
              NestingTooDeepError);
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nbegin\n" + Repeat("try\n", n) + "B;" + Repeat("\nfinally end;", n) +
                           "\nend;\n")),
              NestingTooDeepError);
    EXPECT_EQ(ErrorOf(Unit("procedure P;\nbegin\n  X := " + Repeat("(\n", n) + "1" + Repeat(")\n", n) +
                           ";\nend;\n")),
              NestingTooDeepError);
    EXPECT_EQ(
        ErrorOf(Unit("procedure P;\nbegin\n" + Repeat("begin\n", n) + Repeat("end;\n", n) + "\nend;\n")),
        NestingTooDeepError);
}

TEST_F(CodeParserTest, TruncatedTextsEndTheParse) {
    const std::string full =
        Unit("procedure P;\nvar A: Integer;\nbegin\n  if A > 0 then\n    case A of 1: A := 2; end\n"
             "  else while A < 3 do begin A := A + 1 end;\n  try A := 1 finally end;\nend;\n");
    for (std::size_t n = 0; n < full.size(); n += 3) {
        try {
            Parse(full.substr(0, n));
        } catch (const Exception &) {
        }
    }
    SUCCEED();
}

// ---- Expressions.

TEST_F(CodeParserTest, IsNotNeedsTarget118) {
    const std::string text = Unit("procedure P;\nbegin\n  if X is not TFoo then Exit;\nend;\n");
    EXPECT_EQ(ErrorOf(text, 117), 301);
    EXPECT_EQ(ErrorOf(text, 118), 0);
}

TEST_F(CodeParserTest, ZeroInitialisationOfAFieldInAConstructor) {
    WithReportedModule = true;
    TCodeParser &p =
        Parse(Unit("constructor TFoo.Create;\nbegin\n  FCount := 0;\n  for I := 1 to 2 do FCount := 0;\n"
                   "  FName := 'x';\nend;\n",
                   "type\n  TFoo = class\n  private\n    FCount: Integer;\n    FName: string;\n"
                   "  public\n    constructor Create;\n  end;\n"));
    EXPECT_THAT(Rows(p.NeedlessInitLocs), ElementsAre(14));
}

} // namespace
} // namespace tav::testing

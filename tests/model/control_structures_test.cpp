#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "foundation/string_list.h"
#include "model/control_structures.h"
#include "model/element_pools.h"
#include "model_fixture.h"
#include "source/const_expressions.h"
#include "source/expr_manager.h"

namespace tav::testing {
namespace {

// Taken before any test runs: the counter is constant-initialised and nothing makes blocks earlier.
const std::int32_t InitialNextBlockID = NextBlockID;

constexpr TLoc L(int line, int mod = 0) {
    return {mod, line};
}

TRef SetRef(TLoc loc) {
    TRef r;
    r.Loc = loc;
    r.Kinds = RefKinds({TRefKind::Set});
    return r;
}

// The dump with object addresses and block ids masked (both vary between runs).
std::string MaskedDump(const TStructure &s) {
    TStringList list;
    s.DumpTo(list, 2);
    std::string text;
    for (int i = 0; i < list.GetCount(); ++i)
        text += list[i] + "\n";
    text = std::regex_replace(text, std::regex(" @[0-9]+"), " @#");
    text = std::regex_replace(text, std::regex("ID=[0-9]+"), "ID=#");
    // Without a locator a location shows as three question marks and its row.
    return std::regex_replace(text, std::regex("[?]{3}[(]"), "row(");
}

class ControlStructuresTest : public ModelTest {};

TEST_F(ControlStructuresTest, BlockIdsCountFromOneForTheProcess) {
    EXPECT_EQ(InitialNextBlockID, 1);
    const std::int32_t next = NextBlockID;
    TBlock a;
    TBlock b;
    EXPECT_EQ(a.ID, next);
    EXPECT_EQ(b.ID, next + 1);
}

TEST_F(ControlStructuresTest, StatementCountIsTakenOnceAtTheFirstRealLocation) {
    TBlock block;
    Context->StatementCount = 7;
    block.SetStart(LocNone);
    EXPECT_EQ(block.StartStatementCount, 0);
    block.SetStart(L(3));
    Context->StatementCount = 12;
    block.SetStart(L(4)); // moved, count kept
    block.SetStop(L(9));
    EXPECT_EQ(block.Start, L(4));
    EXPECT_EQ(block.NumStatements(), 5);
    // The low 32 bits of the counter.
    TBlock high;
    Context->StatementCount = (std::uint64_t(1) << 32) + 3;
    high.SetStart(L(1));
    EXPECT_EQ(high.StartStatementCount, 3);
}

TEST_F(ControlStructuresTest, NestingLinksLevelsAndParentBlocks) {
    TIfStructure outer(L(1), nullptr);
    TWhileStructure inner(L(2), &outer);
    EXPECT_EQ(outer.Level, 0);
    EXPECT_EQ(inner.Level, 1);
    EXPECT_EQ(inner.GetParentBlock(), outer.MainBlock.get());
    EXPECT_TRUE(IsLocNone(inner.MainBlock->Start));
    outer.StartElse(L(5), 4);
    TForStructure inElse(L(6), &outer);
    EXPECT_EQ(inElse.GetParentBlock(), outer.ElseBlock.get());
    EXPECT_TRUE(outer.IsIfStructure());
    EXPECT_FALSE(inner.IsIfStructure());
    EXPECT_TRUE(inner.IsWhileStructure());
}

TEST_F(ControlStructuresTest, StartElseByPositionCode) {
    struct Row {
        int code;
        int mainStop;  // a stop before the start becomes the start
        int elseStart; // -1 = none
    };
    const Row rows[] = {{1, 9, 11}, {2, 9, 10}, {3, 10, 11}, {4, 10, 10}, {0, 6, -1}, {5, 6, -1}};
    for (const Row &row : rows) {
        TIfStructure s(L(5), nullptr);
        s.MainBlock->SetStart(L(6));
        s.StartElse(L(10), row.code);
        EXPECT_EQ(s.MainBlock->Stop.Line, row.mainStop) << row.code;
        EXPECT_EQ(s.ElseBlock->Start.Line, row.elseStart) << row.code;
        EXPECT_FALSE(s.ElseBlock->IsMainBlock);
    }
}

TEST_F(ControlStructuresTest, StartElseKeepsAnExistingStopAndNeverStopsBeforeTheStart) {
    TIfStructure s(L(5), nullptr);
    s.MainBlock->SetStart(L(6));
    s.MainBlock->SetStop(L(7));
    s.StartElse(L(10), 3);
    EXPECT_EQ(s.MainBlock->Stop, L(7));
    EXPECT_EQ(s.ElseBlock->Start, L(11));

    TIfStructure t(L(5), nullptr);
    t.MainBlock->SetStart(L(10));
    t.StartElse(L(10), 1); // would stop on line 9
    EXPECT_EQ(t.MainBlock->Stop, L(10));
}

TEST_F(ControlStructuresTest, SetStopMovesBlocks) {
    TIfStructure s(L(5), nullptr);
    s.MainBlock->SetStart(L(8));
    s.SetStop(L(6));
    EXPECT_EQ(s.MainBlock->Start, L(6));
    EXPECT_EQ(s.MainBlock->Stop, L(6));

    TIfStructure t(L(1), nullptr);
    t.MainBlock->SetStart(L(2));
    t.StartElse(L(4), 4);
    t.SetStop(L(9));
    EXPECT_EQ(t.MainBlock->Stop, L(4));
    EXPECT_EQ(t.ElseBlock->Stop, L(9));
    EXPECT_TRUE(t.ContainsLoc(L(9)));
    EXPECT_FALSE(t.ContainsLoc(L(9, 1)));
}

TEST_F(ControlStructuresTest, AssignsOnAllPathsOfIf) {
    TPascalVariable *v = NewPascalVariable("V", L(0), Ord(TElementFlag::Local_Scope));
    TIfStructure withElse(L(10), nullptr);
    withElse.MainBlock->SetStart(L(11));
    withElse.StartElse(L(12), 3);
    withElse.SetStop(L(14));
    TIfStructure noElse(L(10), nullptr);
    noElse.MainBlock->SetStart(L(11));
    noElse.SetStop(L(14));

    EXPECT_FALSE(withElse.AssignsOnAllPaths(v));
    v->EnsureRefs().Append(SetRef(L(13))); // only in the else part
    EXPECT_TRUE(withElse.AssignsOnAllPaths(v));
    EXPECT_FALSE(noElse.AssignsOnAllPaths(v));
    EXPECT_FALSE(withElse.AssignsOnAllPaths(nullptr));
}

TEST_F(ControlStructuresTest, InSameBranch) {
    TIfStructure s(L(10), nullptr);
    s.MainBlock->SetStart(L(11));
    s.SetStop(L(12));
    EXPECT_TRUE(s.InSameBranch(L(11), L(12)));
    EXPECT_FALSE(s.InSameBranch(L(11), L(13)));

    TIfStructure e(L(10), nullptr);
    e.MainBlock->SetStart(L(11));
    e.StartElse(L(13), 3);
    e.SetStop(L(16));
    EXPECT_TRUE(e.InSameBranch(L(14), L(16)));
    EXPECT_TRUE(e.InSameBranch(L(11), L(12)));
    EXPECT_FALSE(e.InSameBranch(L(12), L(15)));
}

TEST_F(ControlStructuresTest, LoopBodyReachesTheStructureStop) {
    TRepeatStructure r(L(10), nullptr);
    r.MainBlock->SetStart(L(10));
    r.MainBlock->SetStop(L(12));
    r.SetStop(L(13)); // the until line
    EXPECT_TRUE(r.InMainBlock(L(13)));
    EXPECT_FALSE(r.InMainBlock(L(14)));
    EXPECT_FALSE(r.InMainBlock(L(13, 1)));
}

TEST_F(ControlStructuresTest, ForLoopQueries) {
    TForStructure noVar(L(3), nullptr);
    noVar.SetStop(L(5));
    EXPECT_FALSE(noVar.LoopsAtLeastOnce());
    EXPECT_FALSE(noVar.LoopVariableUsed());

    Context->ExprManager = std::make_unique<TExprManager>();
    auto &exprs = Context->ExprManager->Expressions;
    while (exprs.size() < 2)
        exprs.push_back(nullptr);
    exprs.push_back(std::make_unique<TInt64Expression>(L(3), ekNone, 1)); // index 2
    TPascalVariable *i = NewPascalVariable("I", L(1), Ord(TElementFlag::Local_Scope));
    TForStructure f(L(3), nullptr);
    f.LoopVariable = i;
    f.MainBlock->SetStart(L(4));
    f.SetStop(L(5));
    TRef init;
    init.Loc = L(3);
    init.Kinds = RefKinds({TRefKind::Set, TRefKind::ForInit1});
    init.ExprIndex = 9; // outside the list: no literal
    i->EnsureRefs().Append(init);
    EXPECT_FALSE(f.LoopsAtLeastOnce());
    init.ExprIndex = 2;
    i->Refs->Append(init);
    EXPECT_TRUE(f.LoopsAtLeastOnce());
    EXPECT_FALSE(f.LoopVariableUsed());
    TRef use;
    use.Loc = L(4);
    use.Kinds = RefKinds({TRefKind::Read});
    i->Refs->Append(use);
    EXPECT_TRUE(f.LoopVariableUsed());
}

TEST_F(ControlStructuresTest, TryDump) {
    TTryStructure t(L(2), nullptr);
    t.MainBlock->SetStart(L(3));
    t.ExceptLine = 5;
    auto *h = t.AddHandler(std::make_unique<TExceptionHandler>(L(6), &t, "EFoo", false));
    h->MainBlock->SetStart(L(6));
    h->SetStop(L(6));
    t.SetStop(L(8));
    EXPECT_EQ(MaskedDump(t),
              "TTryStructure @# row(3)\n"
              "  Level: 0\n"
              "  Start: row(3)\n"
              "  Stop: row(9)\n"
              "  MainBlock:\n"
              "    ID=#\n"
              "    Start: row(4)\n"
              "    Stop: row(9)\n"
              "    NumStatements: 0\n"
              "  CoversAllValues: 0\n"
              "  ExceptLoc=row(6)\n"
              "  ExceptionHandlers[0]=EFoo row(7) row(7) MB.Start=row(7) MB.Stop=row(7) CatchesAll=0\n");
}

// ---- Case statements.

TEST_F(ControlStructuresTest, CaseLabelsFormAChainOfIfElse) {
    TIfStructure outer(L(1), nullptr);
    TCaseStructure c(L(2), &outer);
    EXPECT_EQ(c.MainBlock->Start, L(3));
    EXPECT_FALSE(c.HasElse());
    TCaseLabel *a = c.AddLabel(L(3));
    TCaseLabel *b = c.AddLabel(L(5));
    TCaseLabel *d = c.AddLabel(L(7));
    EXPECT_EQ(a->Level, c.Level);
    EXPECT_EQ(b->Level, c.Level + 1);
    EXPECT_EQ(d->Level, c.Level + 2);
    // The first label's statement ends on the line before the second label, whose line opens the
    // first label's else block.
    EXPECT_EQ(a->MainBlock->Stop, L(4));
    EXPECT_EQ(a->Stop, L(4));
    EXPECT_EQ(a->ElseBlock->Start, L(5));
    EXPECT_EQ(b->MainBlock->Start, L(5));
    EXPECT_FALSE(c.HasElse()) << "the last label has no else block";
    EXPECT_FALSE(d->IsIfStructure());
    EXPECT_TRUE(d->IsCaseLabel());
    c.SetStop(L(10));
    EXPECT_EQ(d->Stop, L(9));
    EXPECT_EQ(c.MainBlock->Stop, L(9));
}

TEST_F(ControlStructuresTest, CaseElseClosesTheLastLabel) {
    TCaseStructure c(L(2), nullptr);
    c.StartElse(L(5), 3); // no labels: nothing happens
    EXPECT_FALSE(c.HasElse());
    TCaseLabel *a = c.AddLabel(L(3));
    c.StartElse(L(5), 2);
    EXPECT_EQ(a->Stop, L(4));
    EXPECT_EQ(a->MainBlock->Stop, L(4));
    EXPECT_EQ(c.MainBlock->Stop, L(4));
    EXPECT_EQ(a->ElseBlock->Start, L(5));
    EXPECT_TRUE(c.HasElse());
    EXPECT_EQ(c.GetCurrentBlock(), nullptr);
}

TEST_F(ControlStructuresTest, CaseAssignsAndBranches) {
    TPascalVariable *v = NewPascalVariable("V", L(0), Ord(TElementFlag::Local_Scope));
    TCaseStructure c(L(2), nullptr);
    c.AddLabel(L(3));
    c.AddLabel(L(4));
    c.SetStop(L(6));
    v->EnsureRefs().Append(SetRef(L(3)));
    EXPECT_FALSE(c.AssignsOnAllPaths(v));
    v->Refs->Append(SetRef(L(4)));
    EXPECT_TRUE(c.AssignsOnAllPaths(v));

    // Every label lies in the case's main block, so two places inside the statement are one branch;
    // a place in no label pairs with anything.
    EXPECT_TRUE(c.InSameBranch(L(3), L(4)));
    EXPECT_TRUE(c.InSameBranch(L(3), L(40)));
    EXPECT_TRUE(c.InSameBranch(L(20, 1), L(21, 2)));
}

TEST_F(ControlStructuresTest, CaseSelectorTypeComesFromTheFirstEnumerationConstant) {
    TPascalType *colors = NewPascalType("TColor", L(0), Ord(TElementFlag::Local_Scope), ktEnum);
    TPascalType *sizes = NewPascalType("TSize", L(0), Ord(TElementFlag::Local_Scope), ktEnum);
    TPascalConstant *one = NewPascalConstant("One", L(0), Ord(TElementFlag::Local_Scope), ktInt32);
    TPascalConstant *red = NewPascalConstant("Red", L(0), Ord(TElementFlag::Local_Scope), ktEnum);
    TPascalConstant *big = NewPascalConstant("Big", L(0), Ord(TElementFlag::Local_Scope), ktEnum);
    red->Owner = colors;
    big->Owner = sizes;
    TCaseStructure c(L(2), nullptr);
    TCaseLabel *a = c.AddLabel(L(3));
    a->AddRange(one, nullptr);
    EXPECT_EQ(c.SelectorType, nullptr);
    a->AddRange(red, big);
    TCaseLabel *b = c.AddLabel(L(4));
    b->AddRange(big, nullptr);
    EXPECT_EQ(c.SelectorType, colors);
    ASSERT_EQ(a->CaseListsLow.size(), 2u);
    EXPECT_EQ(a->CaseListsHigh[0], nullptr);
    EXPECT_EQ(a->CaseListsHigh[1], big);
}

TEST_F(ControlStructuresTest, CaseDump) {
    TCaseStructure c(L(2), nullptr);
    TCaseLabel *a = c.AddLabel(L(3));
    a->Empty = true;
    c.SetStop(L(5));
    const std::string dump = MaskedDump(c);
    EXPECT_NE(dump.find("\n\n  CaseLabel[0]:\n    Start: row(4)\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    Empty=1\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("    Level:"), std::string::npos) << "a label has no level line";
    EXPECT_EQ(dump.find("TCaseLabel"), std::string::npos) << "a label has no header";
}

TEST_F(ControlStructuresTest, ForDumpWithoutLoopVariable) {
    TForStructure f(L(3), nullptr);
    const std::string dump = MaskedDump(f);
    EXPECT_NE(dump.find("  LoopVariable=nil\n  LoopsAtLeastOnce=0\n  LoopVariableUsed=0\n  LoopWithIn=0\n"),
              std::string::npos)
        << dump;
}

TEST_F(ControlStructuresTest, BlockDumpFollowsTheParentChain) {
    TIfStructure outer(L(1), nullptr);
    TIfStructure inner(L(2), &outer);
    TStringList list;
    inner.MainBlock->DumpTo(list, 0);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list[1], "NumStatements: 0");
    EXPECT_EQ(list[2], "ParentBlock:");
    EXPECT_EQ(list[3], "  ID=" + std::to_string(outer.MainBlockID()));
    EXPECT_EQ(list[4], "  NumStatements: 0");
}

} // namespace
} // namespace tav::testing

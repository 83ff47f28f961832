#include "parser/clone_code_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/element_classes.h"
#include "parser/keywords.h"

namespace tav {
namespace {

using T = TToken;

TEST(CloneCodeManager, TokenCodes) {
    struct Case {
        TToken kind;
        TKeywordCode keyword;
        TCloneTokenCode code;
    };
    const Case cases[] = {
        {T::toSymbol, 3, 1},
        {T::toSymbol, Kw::And, 2},
        {T::toSymbol, Kw::As, 3},
        {T::toAssignment, 0, 4},
        {T::toAt, 0, 5},
        {T::toCaret, 0, 6},
        {T::toSymbol, Kw::Case, 7},
        {T::toColon, 0, 8},
        {T::toComma, 0, 9},
        {T::toSymbol, Kw::Div, 10},
        {T::toDiv, 0, 11},
        {T::toDot, 0, 12},
        {T::toDoubleDot, 0, 13},
        {T::toSymbol, Kw::Do, 14},
        {T::toSymbol, Kw::Downto, 15},
        {T::toSymbol, Kw::Else, 16},
        {T::toEquals, 0, 17},
        {T::toSymbol, Kw::Except, 18},
        {T::toSymbol, Kw::Finally, 19},
        {T::toSymbol, Kw::For, 20},
        {T::toSymbol, Kw::Goto, 21},
        {T::toSymbol, 0, 22},
        {T::toSymbol, Kw::If, 23},
        {T::toSymbol, Kw::In, 24},
        {T::toSymbol, Kw::Inherited, 25},
        {T::toSymbol, Kw::Is, 26},
        {T::toLeftBrack, 0, 27},
        {T::toLeftChevron, 0, 28},
        {T::toLeftPar, 0, 29},
        {T::toMinus, 0, 30},
        {T::toSymbol, Kw::Mod, 31},
        {T::toMultiply, 0, 32},
        {T::toSymbol, Kw::Nil, 33},
        {T::toSymbol, Kw::Not, 34},
        {T::toInteger, 0, 35},
        {T::toFloat, 0, 35},
        {T::toSymbol, Kw::Of, 37},
        {T::toSymbol, Kw::On, 38},
        {T::toSymbol, Kw::Or, 39},
        {T::toPlus, 0, 40},
        {T::toSymbol, Kw::Raise, 41},
        {T::toSymbol, Kw::Repeat, 42},
        {T::toRightBrack, 0, 43},
        {T::toRightChevron, 0, 44},
        {T::toRightPar, 0, 45},
        {T::toSymbol, Kw::Shl, 46},
        {T::toSymbol, Kw::Shr, 47},
        {T::toSymbol, Kw::String, 48},
        {T::toAnsiString, 0, 49},
        {T::toUnicodeString, 0, 49},
        {T::toSymbol, Kw::Then, 50},
        {T::toSymbol, Kw::To, 51},
        {T::toSymbol, Kw::Try, 52},
        {T::toSymbol, Kw::Until, 53},
        {T::toSymbol, Kw::While, 54},
        {T::toSymbol, Kw::With, 55},
        {T::toSymbol, Kw::Xor, 56},
        // not stored
        {T::toNone, 0, 0},
        {T::toWhitespace, 0, 0},
        {T::toEndOfFile, 0, 0},
        {T::toComment, 0, 0},
        {T::toSemicolon, 0, 0},
        {T::toSlashComment, 0, 0},
        {T::toBackslash, 0, 0},
        {T::toSymbol, Kw::Begin, 0},
        {T::toSymbol, Kw::End, 0},
        {T::toSymbol, Kw::Var, 0},
        {T::toSymbol, Kw::Read, 0},
        {T::toSymbol, 255, 0},
    };
    std::vector<bool> seen(57);
    for (const Case &c : cases) {
        EXPECT_EQ(CloneTokenCode(c.kind, c.keyword), c.code) << int(c.kind) << "/" << int(c.keyword);
        seen[c.code] = true;
    }
    for (int code = 1; code <= 56; ++code)
        EXPECT_TRUE(seen[code] || code == 36) << code;
}

struct Tok {
    TToken kind;
    TKeywordCode keyword = 0;
};

void Feed(TCloneCodeManager &m, int modIndex, const TAbsElement *sub, std::initializer_list<Tok> tokens,
          int line = 1) {
    for (const Tok &t : tokens)
        m.AddToken(modIndex, line, sub, t.kind, t.keyword);
}

std::vector<std::int64_t> StatementStarts(const TCloneSub &sub) {
    std::vector<std::int64_t> r;
    for (const auto &s : sub.Statements)
        r.push_back(s.First);
    return r;
}

TEST(CloneCodeManager, StatementsStartAfterThenAndElse) {
    TCloneCodeManager m;
    TPascalFunction sub;
    m.SetNewStatement(true);
    // if A then B := 1 else C := 2 ;
    Feed(m, 0, &sub,
         {{T::toSymbol, Kw::If},
          {T::toSymbol},
          {T::toSymbol, Kw::Then},
          {T::toSymbol},
          {T::toAssignment},
          {T::toInteger},
          {T::toSymbol, Kw::Else},
          {T::toSymbol},
          {T::toAssignment},
          {T::toInteger},
          {T::toSemicolon}});
    EXPECT_EQ(m.GetCount(), 10);
    ASSERT_EQ(m.GetModules().size(), 1u);
    ASSERT_EQ(m.GetModules()[0]->Subs.size(), 1u);
    const TCloneSub &s = m.GetModules()[0]->Subs[0];
    EXPECT_EQ(StatementStarts(s), (std::vector<std::int64_t>{0, 3, 7}));
    EXPECT_EQ(s.Statements[0].Last, 2);
    EXPECT_EQ(s.Statements[1].Last, 6);
    EXPECT_EQ(s.Statements[2].Last, 0); // still open
    const std::vector<std::uint64_t> codes(m.GetTokens().begin(), m.GetTokens().begin() + 10);
    EXPECT_EQ(codes, (std::vector<std::uint64_t>{23, 22, 50, 22, 4, 35, 16, 22, 4, 35}));
}

TEST(CloneCodeManager, RequestsAfterAStartedStatementAreDropped) {
    TCloneCodeManager m;
    TPascalFunction sub;
    m.SetNewStatement(true);
    Feed(m, 0, &sub, {{T::toSymbol}});
    m.SetNewStatement(true); // no unstored token since the start: stays in the running statement
    Feed(m, 0, &sub, {{T::toAssignment}, {T::toInteger}});
    EXPECT_EQ(StatementStarts(m.GetModules()[0]->Subs[0]), (std::vector<std::int64_t>{0}));
    // begin is not stored and cancels a pending start
    m.SetNewStatement(true);
    Feed(m, 0, &sub, {{T::toSymbol, Kw::Begin}, {T::toSymbol}});
    EXPECT_EQ(StatementStarts(m.GetModules()[0]->Subs[0]), (std::vector<std::int64_t>{0}));
    // a block start: the first stored token starts a statement
    m.BeginBlock();
    EXPECT_TRUE(m.IsBlockStart());
    Feed(m, 0, &sub, {{T::toSemicolon}, {T::toSymbol}});
    EXPECT_EQ(StatementStarts(m.GetModules()[0]->Subs[0]), (std::vector<std::int64_t>{0}));
    m.BeginBlock();
    Feed(m, 0, &sub, {{T::toSymbol}}, 7);
    EXPECT_FALSE(m.IsBlockStart());
    const TCloneSub &s = m.GetModules()[0]->Subs[0];
    EXPECT_EQ(StatementStarts(s), (std::vector<std::int64_t>{0, 5}));
    EXPECT_EQ(s.Statements[1].Line, 7);
}

TEST(CloneCodeManager, RangesCloseWhenModuleOrRoutineChanges) {
    TCloneCodeManager m;
    TPascalFunction a, b;
    m.SetNewStatement(true);
    Feed(m, 0, &a, {{T::toSymbol}, {T::toAssignment}});
    Feed(m, 0, &b, {{T::toSymbol}});
    Feed(m, 0, &a, {{T::toSymbol}}); // a second range of routine a
    m.SetNewStatement(true);
    Feed(m, 3, &a, {{T::toSemicolon}, {T::toSymbol}, {T::toInteger}});
    const auto &mods = m.GetModules();
    ASSERT_EQ(mods.size(), 2u);
    EXPECT_EQ(mods[0]->First, 0);
    EXPECT_EQ(mods[0]->Last, 3);
    ASSERT_EQ(mods[0]->Subs.size(), 3u);
    EXPECT_EQ(mods[0]->Subs[0].Last, 1);
    EXPECT_EQ(mods[0]->Subs[0].Statements[0].Last, 1);
    EXPECT_EQ(mods[0]->Subs[1].First, 2);
    EXPECT_EQ(mods[0]->Subs[1].Last, 2);
    EXPECT_EQ(mods[0]->Subs[2].Last, 3);
    EXPECT_EQ(mods[1]->ModIndex, 3);
    EXPECT_EQ(mods[1]->First, 4);
    EXPECT_EQ(mods[1]->Last, 0);
    EXPECT_TRUE(mods[1]->Subs[0].Statements.empty()); // the ';' cancelled the request
}

TEST(CloneCodeManager, ModuleChangeWithoutPendingStartOpensRangesButNoStatement) {
    TCloneCodeManager m;
    TPascalFunction a;
    m.SetNewStatement(true);
    Feed(m, 0, &a, {{T::toSymbol}, {T::toAssignment}});
    Feed(m, 1, &a, {{T::toSymbol}, {T::toSymbol, Kw::Then}, {T::toInteger}});
    const auto &mods = m.GetModules();
    ASSERT_EQ(mods.size(), 2u);
    EXPECT_EQ(mods[0]->Last, 1);
    EXPECT_EQ(mods[0]->Subs[0].Last, 1);
    EXPECT_EQ(mods[1]->First, 2);
    ASSERT_EQ(mods[1]->Subs.size(), 1u);
    EXPECT_EQ(mods[1]->Subs[0].First, 2);
    EXPECT_EQ(StatementStarts(mods[1]->Subs[0]), (std::vector<std::int64_t>{4})); // after the then
    EXPECT_EQ(m.GetCount(), 5);
}

TEST(CloneCodeManager, BindIdentifierStoresWhatTheNameStandsFor) {
    TCloneCodeManager m;
    TPascalFunction sub;
    TPascalType integerType, recordType;
    TPascalVariable local;
    local.PasType = &integerType;
    TPascalVariable untyped;
    TPascalField field;
    TPascalFieldInstance fieldInstance;
    fieldInstance.StrucField = &field;
    fieldInstance.PasType = &recordType;
    TPascalProperty prop;
    TPascalPropertyInstance propInstance;
    propInstance.Prop = &prop;

    m.BindIdentifier(&local); // nothing stored yet: no effect
    Feed(m, 0, &sub, {{T::toSymbol}});
    m.BindIdentifier(&local);
    Feed(m, 0, &sub, {{T::toSymbol}, {T::toDot}}); // one look-ahead token
    m.BindIdentifier(&fieldInstance);
    Feed(m, 0, &sub, {{T::toSymbol}});
    m.BindIdentifier(&propInstance);
    Feed(m, 0, &sub, {{T::toSymbol}});
    m.BindIdentifier(&untyped);
    Feed(m, 0, &sub, {{T::toSymbol}, {T::toComma}, {T::toComma}});
    m.BindIdentifier(&local); // the identifier is two tokens back: stays unbound
    const auto id = &TCloneCodeManager::ElementIdentity;
    const std::vector<std::uint64_t> codes(m.GetTokens().begin(), m.GetTokens().begin() + m.GetCount());
    EXPECT_EQ(codes, (std::vector<std::uint64_t>{id(&integerType), id(&field), 12, id(&prop), 0, 22, 9, 9}));
}

TEST(CloneCodeManager, ArrayGrowsInSteps) {
    TCloneCodeManager m;
    TPascalFunction sub;
    for (std::size_t i = 0; i < TCloneCodeManager::kGrowth; ++i)
        m.AddToken(0, 1, &sub, T::toInteger, 0);
    EXPECT_EQ(m.GetTokens().size(), TCloneCodeManager::kGrowth);
    m.AddToken(0, 1, &sub, T::toInteger, 0);
    EXPECT_EQ(m.GetTokens().size(), 2 * TCloneCodeManager::kGrowth);
    EXPECT_EQ(m.GetCount(), std::int64_t(TCloneCodeManager::kGrowth) + 1);
}

// The size steps by kGrowth, but the storage must not move at every step: that copies the whole array
// each time and makes a large project quadratic.
TEST(CloneCodeManager, StorageMovesRarelyWhileTheArrayGrows) {
    TCloneCodeManager m;
    TPascalFunction sub;
    int moves = 0;
    const std::uint64_t *storage = nullptr;
    for (std::size_t i = 0; i < 32 * TCloneCodeManager::kGrowth; ++i) {
        m.AddToken(0, 1, &sub, T::toInteger, 0);
        if (m.GetTokens().data() != storage) {
            storage = m.GetTokens().data();
            ++moves;
        }
    }
    EXPECT_EQ(m.GetTokens().size(), 32 * TCloneCodeManager::kGrowth);
    EXPECT_LE(moves, 6);
    // Every move kept the tokens stored before it.
    const std::uint64_t integerCode = CloneTokenCode(T::toInteger, 0);
    EXPECT_EQ(std::count(m.GetTokens().begin(), m.GetTokens().begin() + m.GetCount(), integerCode), m.GetCount());
}

} // namespace
} // namespace tav

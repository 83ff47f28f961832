#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/analysis_globals.h"
#include "parser/keywords.h"
#include "parser/statement_buf.h"
#include "parser/tokenizer.h"

namespace tav {
namespace {

// An in-memory text that counts the seeks asked of it.
struct TCountedSource : TMemoryByteSource {
    using TMemoryByteSource::TMemoryByteSource;
    bool Seek(std::size_t offset) override {
        ++Seeks;
        return TMemoryByteSource::Seek(offset);
    }
    int Seeks = 0;
};

// A statement buffer over an in-memory text read by the UTF-8 tokenizer.
class StatementBufTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitKeywordsForTarget(20);
        Context = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = Context.get();
    }
    void TearDown() override {
        AnalysisGlobals = nullptr;
        Context.reset();
    }

    TStatementBuf &Open(std::string text, bool duplicateCheck = false) {
        Text = std::move(text);
        Lines = std::make_unique<TMemoryLines>("m", Text);
        Tokenizer = std::make_unique<TUTF8Tokenizer>(20);
        Source = std::make_unique<TCountedSource>(Text);
        Tokenizer->Reset(*Source);
        Buf = std::make_unique<TStatementBuf>(*Tokenizer);
        if (duplicateCheck) Buf->SetDuplicateCheck(Lines.get(), 3);
        return *Buf;
    }

    // The statements of the text, tokens joined by blanks, statements by " / ".
    std::string Statements(std::string text) {
        TStatementBuf &buf = Open(std::move(text));
        std::string out;
        for (;;) {
            buf.Fill();
            if (!out.empty()) out += " / ";
            for (int i = 0; i < buf.Count(); ++i) {
                if (i) out += ' ';
                out += buf.Token(i).Kind == TToken::toEndOfFile ? std::string_view("<EOF>") : buf.Token(i).Text;
            }
            if (buf.Token(buf.Count() - 1).Kind == TToken::toEndOfFile) return out;
        }
    }

    // Reads up to the token at `position` of the first statement.
    TStatementBuf &At(std::string text, int position) {
        TStatementBuf &buf = Open(std::move(text));
        buf.Fill();
        buf.SkipTo(position);
        return buf;
    }

    std::unique_ptr<TAnalysisGlobals> Context;
    std::string Text;
    std::unique_ptr<TMemoryLines> Lines;
    std::unique_ptr<TAnsiTokenizer> Tokenizer;
    std::unique_ptr<TCountedSource> Source;
    std::unique_ptr<TStatementBuf> Buf;
};

TEST_F(StatementBufTest, StatementEnds) {
    EXPECT_EQ(Statements("if a then b := 1; begin case x of 1: y end"),
              "if a then / b := 1 ; / begin / case x of / 1 : y end / <EOF>");
    EXPECT_EQ(Statements("while c do asm x else z"), "while c do / asm / x else / z <EOF>");
}

TEST_F(StatementBufTest, LongStatementsAreSplitAtTheCapacity) {
    std::string text;
    for (int i = 0; i < 4999; ++i)
        text += "a ";
    TStatementBuf &buf = Open(text + "end");
    buf.Fill();
    EXPECT_EQ(buf.Count(), 4096);
    buf.Fill();
    EXPECT_EQ(buf.Count(), 904);
    EXPECT_EQ(buf.Token(903).Keyword, Kw::End);
}

TEST_F(StatementBufTest, AssignmentTargets) {
    struct Case {
        const char *Text;
        int State, Index, Target;
    } cases[] = {
        {"b := 1;", 1, 1, 0},      {"a.b := 1;", 1, 3, 2},     {"a[i] := 1;", 1, 4, 0},
        {"p^ := 1;", 1, 2, 0},     {"a[b.c] := 1;", 1, 6, -1}, {"a[i].b := 0;", 1, 6, 5},
        {"f(x).y := 1;", 1, 6, 5}, {"x + 1;", 2, -1, -1},      {"if a then", 2, -1, -1},
    };
    for (const Case &c : cases) {
        TStatementBuf &buf = Open(c.Text);
        buf.Fill();
        EXPECT_EQ(buf.AssignmentState(), c.State) << c.Text;
        EXPECT_EQ(buf.AssignIndex(), c.Index) << c.Text;
        EXPECT_EQ(buf.AssignTarget(), c.Target) << c.Text;
    }
    TStatementBuf &buf = Open("p^ := a;");
    buf.ReadToken();
    EXPECT_TRUE(buf.AtOrBeforeAssignment());
    EXPECT_FALSE(buf.IsAssignmentTarget()); // p is dereferenced
    TStatementBuf &buf2 = Open("x.p := a;");
    buf2.SkipTo(2);
    EXPECT_TRUE(buf2.IsAssignmentTarget());
    buf2.SkipTo(4);
    EXPECT_TRUE(buf2.AfterAssignment());
    EXPECT_FALSE(buf2.IsAssignmentTarget());
}

TEST_F(StatementBufTest, CountArgumentsAndGenericParams) {
    struct Case {
        const char *Text;
        int Arguments;
    } arguments[] = {
        {"Foo();", 0},
        {"Foo;", 0},
        {"Foo(a);", 1},
        {"Foo(Bar(a, b), c);", 2},
        {"Foo(a, b[1, 2], c<d, e>);", 3},
        {"Foo.Bar(a);", 0},
        {"Foo(a) + 1;", 1},
        {"a, b;", 0},
        {"a + Foo(b);", 0},
        {"not Foo(a);", 0},
    };
    for (const Case &c : arguments)
        EXPECT_EQ(At(c.Text, 0).CountArguments(), c.Arguments) << c.Text;

    struct GenericCase {
        const char *Text;
        int Position, Params;
    } generics[] = {
        {"TPair<K; V: class, constructor>", 0, 2},
        {"TPair<K; V: class, constructor>", 1, 2},
        {"TDict<K, V>", 0, 2},
        {"TList<TPair<A, B>>", 0, 1},
        {"TRec<T: record, U>", 0, 2},
        {"TRec<T: constructor, record>", 0, 1},
        {"Foo(a)", 0, 0},
    };
    for (const GenericCase &c : generics)
        EXPECT_EQ(At(c.Text, c.Position).CountGenericParams(), c.Params) << c.Text;
}

TEST_F(StatementBufTest, TypeArgumentListsAndGenericEnds) {
    int count = 0;
    EXPECT_TRUE(At("TList<A.B, C>.Create;", 1).IsTypeArgumentList(count, false));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(At("TList<A>.Create;", 0).IsTypeArgumentList(count, true));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(At("a < b + c;", 1).IsTypeArgumentList(count, false));
    EXPECT_FALSE(At("a < b;", 1).IsTypeArgumentList(count, false));
    int index = -1;
    EXPECT_TRUE(At("TList<TPair<A, B>>.Create;", 1).FindGenericEnd(index));
    EXPECT_EQ(index, 8);
    EXPECT_FALSE(At("TList<A> x;", 1).FindGenericEnd(index));
    EXPECT_TRUE(At("(a).b;", 4).PrecededByRightPar());
    EXPECT_FALSE(At("f.b;", 2).PrecededByRightPar());
}

TEST_F(StatementBufTest, ReadingPeekingAndLines) {
    TStatementBuf &buf = Open("a := 1;\r\nif b then");
    EXPECT_EQ(buf.CurrentLine(), -1);
    EXPECT_EQ(buf.PeekNext().Text, "a"); // fills
    EXPECT_EQ(buf.NextKeyword(), 0);
    EXPECT_EQ(buf.ReadToken().Text, "a");
    EXPECT_EQ(buf.PeekToken(0).Text, ":=");
    EXPECT_EQ(buf.PeekToken(2).Kind, TToken::toSemicolon);
    EXPECT_EQ(buf.PeekToken(3).Kind, TToken::toNone); // past the statement
    EXPECT_EQ(buf.PeekToken(3).Text, "");
    buf.SkipTo(3);
    EXPECT_TRUE(buf.IsEmpty());
    EXPECT_EQ(buf.NextKeyword(), 0); // no fill
    EXPECT_EQ(buf.NextLine(), 1);    // fills
    EXPECT_EQ(buf.NextKeyword(), Kw::If);
    buf.ReadToken();
    EXPECT_EQ(buf.CurrentLine(), 1);
    EXPECT_EQ(buf.PreviousLine(), 0);
    TToken kind;
    const int id = buf.NextIdentifierId(kind);
    EXPECT_EQ(kind, TToken::toSymbol);
    EXPECT_EQ(Context->Identifiers->GetString(id), "b");
    EXPECT_EQ(Context->Identifiers->Add("B"), id);
}

// Buffers hand their slot arrays on to later buffers: a new buffer shows nothing of what a freed one read.
TEST_F(StatementBufTest, ALaterBufferShowsNothingOfAFreedOne) {
    TStatementBuf &old = Open("x := f(1, 2, 3); x := f(1, 2, 3); z", true);
    old.Fill();
    old.Fill();
    ASSERT_EQ(Context->DuplicateLines.size(), 1u);
    Buf.reset();
    TStatementBuf &buf = Open("x := f(1, 2, 3)", true);
    buf.Fill();
    EXPECT_EQ(Context->DuplicateLines.size(), 1u); // no statement before the first one
    ASSERT_EQ(buf.Count(), 11);
    EXPECT_EQ(buf.Token(10).Kind, TToken::toEndOfFile);
    TStatementBuf &other = Open("y");
    EXPECT_EQ(other.ReadToken().Text, "y");
    EXPECT_EQ(other.Count(), 2);
    for (int offset = 0; offset < 6; ++offset)
        EXPECT_EQ(other.PeekToken(offset).Kind, TToken::toNone) << offset;
    EXPECT_EQ(other.AssignIndex(), -1);
    EXPECT_EQ(other.CountArguments(), 0);
}

// Kept texts stay where they are while more are added, over block ends and texts longer than a block.
TEST(TokenTextArena, TextsStayUntilCleared) {
    TTokenTextArena arena;
    const std::string big(TTokenTextArena::BlockSize + 10, 'b');
    std::vector<std::pair<std::string_view, std::string>> kept;
    for (int i = 0; i < 5000; ++i) {
        std::string text = i == 1000 ? big : "t" + std::to_string(i);
        kept.emplace_back(arena.Keep(text), text);
    }
    for (const auto &[view, text] : kept)
        ASSERT_EQ(view, text);
    EXPECT_EQ(arena.Keep(""), "");
    arena.Clear();
    EXPECT_EQ(arena.Keep("again"), "again");
    EXPECT_EQ(arena.Keep(big), big);
}

// Texts of every short length are copied whole and leave their neighbours in the block intact.
TEST(TokenTextArena, KeepsEveryLengthExactly) {
    TTokenTextArena arena;
    std::vector<std::pair<std::string_view, std::string>> kept;
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text += static_cast<char>('A' + (n + i) % 50);
        kept.emplace_back(arena.Keep(text), text);
    }
    for (const auto &[view, text] : kept)
        ASSERT_EQ(view, text) << text.size();
}

// The texts of a statement stay readable through the next two fills.
TEST_F(StatementBufTest, TextsLastThroughTheNextTwoFills) {
    const std::string comment(2 * TTokenTextArena::BlockSize, 'c');
    TStatementBuf &buf = Open("first {" + comment + "} one; begin second; third;");
    buf.Fill();
    ASSERT_EQ(buf.Count(), 4);
    std::vector<std::string_view> texts;
    for (int i = 0; i < buf.Count(); ++i)
        texts.push_back(buf.Token(i).Text);
    buf.Fill();
    EXPECT_EQ(buf.Token(0).Text, "begin");
    buf.Fill();
    EXPECT_EQ(buf.Token(0).Text, "second");
    EXPECT_EQ(texts, (std::vector<std::string_view>{"first", comment, "one", ";"}));
}

TEST_F(StatementBufTest, SkipToImplementation) {
    TStatementBuf &buf = Open("unit U; interface uses A; implementation uses B;");
    EXPECT_TRUE(buf.SkipToImplementation());
    EXPECT_EQ(buf.CurrentToken().Keyword, Kw::Implementation);
    EXPECT_EQ(buf.ReadToken().Text, "uses");
    TStatementBuf &none = Open("unit U; interface end.");
    EXPECT_FALSE(none.SkipToImplementation());
}

// Given the place of the first implementation keyword, a skip starts the tokenizer at its statement and
// leaves the buffer as the plain skip does: the same statement, position and fill count. A place in the
// statement being read or the next one, and a buffer that checks duplicates, take the plain skip. (A long
// comment puts the keyword past the tokenizer's first buffer: the restart moves the source.)
TEST_F(StatementBufTest, SkipToImplementationFromItsPlace) {
    std::string comment = "{";
    for (int i = 0; i < 1000; ++i)
        comment += std::string(70, 'c') + "\r\n";
    const std::string text = "unit U; interface uses A;\r\nconst C = 'implementation'; " + comment +
                             " implementation }\r\ntype T = record end; (* a\r\n b *) implementation uses B;\r\n"
                             "begin end.";
    TStatementBuf &first = Open(text);
    while (first.ReadToken().Keyword != Kw::Implementation) {
    }
    const TStatementPlace place = first.CurrentPlace();
    ASSERT_EQ(place.Fill, 6u);
    EXPECT_EQ(place.Line, 1002);
    EXPECT_EQ(place.Offset, text.find("; (*") + 1);

    struct TState {
        std::uint32_t Fills;
        int Count, Position;
        std::int32_t Line;
        std::vector<std::string> Rest;
        bool operator==(const TState &) const = default;
    };
    const auto skipped = [&](int readFirst, const TStatementPlace &from, bool duplicateCheck) {
        TStatementBuf &buf = Open(text, duplicateCheck);
        for (int i = 0; i < readFirst; ++i)
            buf.ReadToken();
        EXPECT_TRUE(buf.SkipToImplementation(from));
        TState state{buf.FillCount(), buf.Count(), buf.Position(), buf.CurrentToken().Line, {}};
        for (std::string_view t = buf.CurrentToken().Text; !t.empty(); t = buf.ReadToken().Text)
            state.Rest.emplace_back(t);
        return state;
    };
    const TState plain = skipped(1, {}, false);
    EXPECT_EQ(plain, (TState{6, 5, 1, 1003, {"implementation", "uses", "B", ";", "begin", "end", "."}}));
    EXPECT_EQ(Source->Seeks, 0);

    TStatementPlace inNextStatement = place;
    inNextStatement.Fill = 2;
    const struct {
        int ReadFirst;
        TStatementPlace From;
        bool DuplicateCheck;
        bool Restarts;
    } cases[] = {
        {1, place, false, true},
        {4, place, false, true},           // from the second statement
        {12, place, false, true},          // from the end of the third
        {19, place, false, false},         // the keyword's statement is the next one
        {1, inNextStatement, false, false},
        {1, place, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ReadFirst);
        EXPECT_EQ(skipped(c.ReadFirst, c.From, c.DuplicateCheck), plain);
        EXPECT_EQ(Source->Seeks, c.Restarts ? 1 : 0);
    }
}

TEST_F(StatementBufTest, DuplicateLines) {
    struct Case {
        const char *Text;
        std::vector<TDuplicateLine> Expected;
    } cases[] = {
        {"x := 1;\r\nx := 1;", {{{3, 1}, {3, 0}}}},
        {"X := 1;\r\nx := 1;", {{{3, 1}, {3, 0}}}},
        {"s := 'A';\r\ns := 'a';", {}},
        {"  end;\r\n  END;", {}},
        {";\r\n;", {}},
        {"x := 1; y := 1;\r\nx := 1;", {}},
        {"a := 1; a := 1; a := 1;", {{{3, 0}, {3, 0}}, {{3, 0}, {3, 0}}}},
    };
    for (const Case &c : cases) {
        Context->DuplicateLines.clear();
        TStatementBuf &buf = Open(c.Text, true);
        while (buf.ReadToken().Kind != TToken::toEndOfFile) {
        }
        ASSERT_EQ(Context->DuplicateLines.size(), c.Expected.size()) << c.Text;
        for (std::size_t i = 0; i < c.Expected.size(); ++i) {
            EXPECT_EQ(Context->DuplicateLines[i].First, c.Expected[i].First) << c.Text;
            EXPECT_EQ(Context->DuplicateLines[i].Second, c.Expected[i].Second) << c.Text;
        }
    }
}

} // namespace
} // namespace tav

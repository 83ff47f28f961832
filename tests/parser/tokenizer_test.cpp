#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/raised_text.h"
#include "parser/keywords.h"
#include "parser/tokenizer.h"

namespace tav {
namespace {

enum class Flavour { Ansi, Utf8, Display };

std::unique_ptr<TAnsiTokenizer> MakeTokenizer(Flavour f, int target) {
    InitKeywordsForTarget(static_cast<std::uint8_t>(target));
    switch (f) {
    case Flavour::Ansi:
        return std::make_unique<TAnsiTokenizer>(static_cast<std::uint8_t>(target));
    case Flavour::Utf8:
        return std::make_unique<TUTF8Tokenizer>(static_cast<std::uint8_t>(target));
    default:
        return std::make_unique<TUTF8DisplayTokenizer>(static_cast<std::uint8_t>(target));
    }
}

std::string Escaped(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

// The tokens of a text up to the end as "Kind text" joined by " | " (kind without "to", a symbol's
// keyword code after a "/").
std::string Tokens(Flavour f, int target, std::string_view input) {
    auto tokenizer = MakeTokenizer(f, target);
    tokenizer->SourceName = "M";
    TMemoryByteSource source(input);
    tokenizer->Reset(source);
    std::string out, text;
    TToken kind;
    TKeywordCode keyword;
    for (int guard = 0; guard < 1000; ++guard) {
        tokenizer->NextToken(kind, keyword, text);
        if (kind == TToken::toEndOfFile) break;
        if (!out.empty()) out += " | ";
        static const char *const names[] = {
            "None",      "Whitespace", "EOF",          "Symbol",      "AnsiString",   "UnicodeString",
            "Integer",   "Float",      "Comment",      "Colon",       "Equals",       "LeftPar",
            "RightPar",  "LeftBrack",  "RightBrack",   "Assignment",  "Caret",        "Semicolon",
            "DoubleDot", "Comma",      "SlashComment", "Backslash",   "Dot",          "Div",
            "Multiply",  "Plus",       "Minus",        "LeftChevron", "RightChevron", "At"};
        out += names[static_cast<int>(kind)];
        out += ' ';
        out += Escaped(text);
        if (keyword != 0) out += "/" + std::to_string(keyword);
    }
    return out;
}

struct TokenCase {
    const char *Input;
    Flavour F;
    int Target;
    const char *Expected;
};

const TokenCase TokenCases[] = {
    {"(.x.)", Flavour::Ansi, 0, "LeftBrack [ | Symbol x | RightBrack ]"},
    {"(.x.)", Flavour::Utf8, 20, "LeftBrack [ | Symbol x | RightBrack ]"},
    {"(.x.)", Flavour::Display, 20, "LeftBrack (. | Symbol x | RightBrack .)"},
    {"1..10", Flavour::Ansi, 0, "Integer 1 | DoubleDot .. | Integer 10"},
    {"1..10", Flavour::Utf8, 20, "Integer 1 | DoubleDot .. | Integer 10"},
    {"a..b", Flavour::Utf8, 20, "Symbol a | DoubleDot .. | Symbol b"},
    {"x-1", Flavour::Ansi, 0, "Symbol x | Integer -1"},
    {"x-1", Flavour::Utf8, 20, "Symbol x | Minus - | Integer 1"},
    {"x - 1", Flavour::Ansi, 0, "Symbol x | Minus - | Integer 1"},
    {"x-1", Flavour::Display, 20, "Symbol x | Integer -1"},
    {"12d $FF $", Flavour::Utf8, 20, "AnsiString 12d | Integer $FF | Integer $"},
    {"1E5 1.5-2 1.)", Flavour::Ansi, 0, "Integer 1E5 | Float 1.5-2 | Integer 1 | RightBrack ]"},
    {"1E-5 1.5-2 1.)", Flavour::Utf8, 20,
     "Float 1E-5 | Float 1.5 | Minus - | Integer 2 | Float 1. | RightPar )"},
    {"1.5+E", Flavour::Ansi, 0, "Float 1.5 | Plus + | Symbol E"},
    {"12abc", Flavour::Ansi, 0, "Symbol abc"},
    {"12abc", Flavour::Utf8, 20, "Symbol abc"},
    {"12abc", Flavour::Display, 20, "Symbol 12abc"},
    {"'It''s'#13", Flavour::Utf8, 20, "AnsiString It's\\r"},
    {"'It''s'#13#10", Flavour::Ansi, 0, "AnsiString It's\\r\\n"},
    {"#$0D#$e9'x'", Flavour::Utf8, 20, "AnsiString \\r\xC3\xA9x"},
    {"#233#8364#0", Flavour::Utf8, 20, "AnsiString \xC3\xA9\xE2\x82\xAC\\0"},
    {"#233", Flavour::Ansi, 0, "AnsiString \xC3\xA9"},
    {"#1114112#55296", Flavour::Utf8, 20, "AnsiString \xEF\xBF\xBD\xEF\xBF\xBD"},
    {"#$0D#10", Flavour::Display, 20, "AnsiString #$0D#10"},
    {"'\xC3\xA9'", Flavour::Utf8, 20, "UnicodeString \xC3\xA9"},
    {"'\xE9'", Flavour::Ansi, 0, "AnsiString \xC3\xA9"},     // Windows-1252 text
    {"'\xE9'", Flavour::Utf8, 20, "UnicodeString \xC3\xA9"}, // not UTF-8: read as Windows-1252
    {"caf\xC3\xA9 := 1", Flavour::Utf8, 20, "Symbol caf\xC3\xA9 | Assignment := | Integer 1"},
    // A high byte continues a word in UTF-8 text (no reserved word then) and ends it in ANSI text.
    {"begin\xC3\xA9 \xC3\xA9nd x\xE9y", Flavour::Utf8, 20,
     "Symbol begin\xC3\xA9 | Symbol \xC3\xA9nd | Symbol x\xC3\xA9y"},
    {"begin\xE9", Flavour::Ansi, 0, "Symbol begin/10 | None \xC3\xA9"},
    {"12end\xC3\xA9", Flavour::Display, 20, "Symbol 12end\xC3\xA9"},
    {"'abc\r\nx", Flavour::Utf8, 20, "AnsiString abc | Symbol x"},
    {"'abc\r\nx", Flavour::Ansi, 0, "AnsiString abc | Symbol x"},
    {"'''\r\nab\r\ncd\r\n'''", Flavour::Utf8, 107, "AnsiString ab\\ncd"},
    {"'''\nab\n   ''';", Flavour::Utf8, 107, "AnsiString ab | Semicolon ;"},
    {"'''\r\n'''#10", Flavour::Utf8, 107, "AnsiString \\n"},
    {"'''\r\nab\r\n'''", Flavour::Utf8, 106, "AnsiString ' | Symbol ab | AnsiString '"},
    {"'''\r\nab\r\n'''", Flavour::Display, 107, "AnsiString '''\\r\\nab\\r\\n'''"},
    // An unterminated multi-line string ends with the text.
    {"x '''\r\nab\r\ncd", Flavour::Utf8, 107, "Symbol x | AnsiString ab\\ncd"},
    {"'''\r\nab\r\n", Flavour::Utf8, 120, "AnsiString ab\\n"},
    {"'''\r\nab\r\ncd", Flavour::Display, 107, "AnsiString '''\\r\\nab\\r\\ncd"},
    {"? ! \" %", Flavour::Utf8, 20, "None ? | None ! | None \" | None %"},
    // Binary numbers and digit separators from target 96 on; before it, as ever.
    {"%0101 %1010_0101 %2", Flavour::Utf8, 96, "Integer %0101 | Integer %1010_0101 | None % | Integer 2"},
    {"%0101", Flavour::Utf8, 95, "None % | Integer 0101"},
    {"1_000 $FF_FF 12_3.4_5", Flavour::Utf8, 119, "Integer 1_000 | Integer $FF_FF | Float 12_3.4_5"},
    {"1_000 $FF_FF", Flavour::Utf8, 95, "Symbol _000 | Integer $FF | Symbol _FF"},
    {"x-1_0 1_0.5E1_0", Flavour::Ansi, 96, "Symbol x | Integer -1_0 | Float 1_0.5E1_0"},
    {"%_01 $_1_ 1__2_ 1_.2_", Flavour::Utf8, 96, "Integer %_01 | Integer $_1_ | Integer 1__2_ | Float 1_.2_"},
    {"1_000 %1_1", Flavour::Display, 96, "Integer 1_000 | Whitespace   | Integer %1_1"},
    {"\xE9", Flavour::Ansi, 0, "None \xC3\xA9"},
    {"@@ ^M", Flavour::Ansi, 0, "At @ | At @ | Caret ^ | Symbol M"},
    {"Begin &begin x:=y", Flavour::Ansi, 0,
     "Symbol Begin/10 | Symbol &begin | Symbol x | Assignment := | Symbol y"},
    {"a<=b<>c", Flavour::Utf8, 20,
     "Symbol a | LeftChevron < | Equals = | Symbol b | LeftChevron < | RightChevron > | Symbol c"},
    {"{a}(*b*)//c\r\nx", Flavour::Ansi, 0, "Comment a | Comment b | SlashComment c | Symbol x"},
    {"// c\r\n\r\nx", Flavour::Display, 20, "SlashComment // c\\r\\n\\r\\n | Symbol x"},
    {"{open", Flavour::Utf8, 20, "Comment open"},
    {"x;\r\n y", Flavour::Display, 20, "Symbol x | Semicolon ; | Whitespace \\r\\n  | Symbol y"},
};

TEST(Tokenizer, TokensPerFlavourAndTarget) {
    for (const TokenCase &c : TokenCases)
        EXPECT_EQ(Tokens(c.F, c.Target, c.Input), c.Expected)
            << "input \"" << Escaped(c.Input) << "\" flavour " << int(c.F) << " target " << c.Target;
}

TEST(Tokenizer, EndOfFileRepeatsAndLinesAreCounted) {
    auto tokenizer = MakeTokenizer(Flavour::Utf8, 20);
    TMemoryByteSource source("a\r\n{x\r\ny}\r\n'''\r\nb");
    tokenizer->Reset(source);
    TToken kind;
    TKeywordCode keyword;
    std::string text;
    tokenizer->NextToken(kind, keyword, text);
    EXPECT_EQ(tokenizer->Line(), 0);
    tokenizer->NextToken(kind, keyword, text);
    EXPECT_EQ(kind, TToken::toComment);
    EXPECT_EQ(tokenizer->Line(), 2);
    tokenizer->NextToken(kind, keyword, text); // ' then '' then the line end: below target 107
    EXPECT_EQ(text, "'");
    tokenizer->NextToken(kind, keyword, text);
    EXPECT_EQ(text, "b");
    EXPECT_EQ(tokenizer->Line(), 4);
    for (int i = 0; i < 3; ++i) {
        tokenizer->NextToken(kind, keyword, text);
        EXPECT_EQ(kind, TToken::toEndOfFile);
        EXPECT_EQ(text, "");
    }
}

TEST(Tokenizer, LineTooLongAndNulBytesAreErrors) {
    auto run = [](std::string input, Flavour f) {
        return RaisedText<EOwnHandledError>([&] { Tokens(f, 20, input); });
    };
    EXPECT_EQ(run(std::string(70000, 'a'), Flavour::Utf8), "Line too long in M on line 1");
    EXPECT_EQ(run("x\r\n" + std::string(70000, ' '), Flavour::Display), "Line too long in M on line 2");
    // A line that fills the buffer all but two bytes still fits.
    EXPECT_EQ(Tokens(Flavour::Ansi, 0, std::string(65533, 'a') + "\r\nb").size(), 65533 + 7 + 11);
    EXPECT_EQ(run(std::string(65534, 'a') + "\r\nb", Flavour::Ansi), "Line too long in M on line 1");
    EXPECT_EQ(run(std::string("a\r\nb\0c", 6), Flavour::Ansi), "Invalid character NUL in M on line 2");
    EXPECT_EQ(run(std::string("{a\r\n\0}", 6), Flavour::Utf8), "Invalid character NUL in M on line 2");
    EXPECT_EQ(run(std::string("'a\0'", 4), Flavour::Display), "Invalid character NUL in M on line 1");
    EXPECT_EQ(run(std::string("x\0", 2), Flavour::Utf8), "Invalid character NUL in M on line 1");
}

TEST(Tokenizer, ErrorsNameTheFileAndRowOfALineSource) {
    TMemoryLines lines("inc/defs.inc", "a\nb\n");
    auto tokenizer = MakeTokenizer(Flavour::Utf8, 20);
    tokenizer->SetLinePlaces(&lines);
    const std::string text("a\r\nb\0", 5);
    TMemoryByteSource source(text);
    tokenizer->Reset(source);
    TToken kind;
    TKeywordCode keyword;
    std::string token;
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] {
                  for (;;)
                      tokenizer->NextToken(kind, keyword, token);
              }),
              "Invalid character NUL in inc/defs.inc on line 2");
}

// A text of several buffers' worth with tokens longer than a buffer: comments, multi-line strings.
constexpr int CommentLines = 4000, StringLines = 4000;

std::string LongText() {
    std::string s;
    for (int i = 0; s.size() < 3 * TAnsiTokenizer::BufferSize; ++i) {
        s += "procedure P" + std::to_string(i) + "; begin x := (.1, 2.) + $1F; s := 'It''s'#13; end;\r\n";
        if (i % 97 == 0) {
            s += "{ a comment\r\n";
            for (int j = 0; j < CommentLines; ++j)
                s += "  spanning many lines " + std::to_string(j) + "\r\n";
            s += "}\r\n";
        }
        if (i % 131 == 0) {
            s += "  m := '''\r\n";
            for (int j = 0; j < StringLines; ++j)
                s += "    line \xC3\xA9 " + std::to_string(j) + "\r\n";
            s += "    ''';\r\n";
        }
        s += "\t// note\r\n";
    }
    return s + "end.";
}

TEST(Tokenizer, DisplayTextsGiveBackTheInputAcrossRefills) {
    const std::string input = LongText();
    auto tokenizer = MakeTokenizer(Flavour::Display, 120);
    TMemoryByteSource source(input);
    tokenizer->Reset(source);
    std::string joined, text;
    TToken kind;
    TKeywordCode keyword;
    int lineFeeds = 0;
    for (;;) {
        tokenizer->NextToken(kind, keyword, text);
        if (kind == TToken::toEndOfFile) break;
        joined += text;
    }
    for (char c : input)
        lineFeeds += c == '\n' ? 1 : 0;
    EXPECT_TRUE(joined == input) << "lengths " << joined.size() << " and " << input.size();
    EXPECT_EQ(tokenizer->Line(), lineFeeds);
}

TEST(Tokenizer, TokensSpanningRefillsKeepTheirTextAndLines) {
    const std::string input = LongText();
    auto tokenizer = MakeTokenizer(Flavour::Utf8, 120);
    TMemoryByteSource source(input);
    tokenizer->Reset(source);
    std::string text;
    TToken kind;
    TKeywordCode keyword;
    int comments = 0, multiLine = 0;
    for (;;) {
        const int lineBefore = tokenizer->Line();
        tokenizer->NextToken(kind, keyword, text);
        if (kind == TToken::toEndOfFile) break;
        if (kind == TToken::toComment) {
            ++comments;
            EXPECT_EQ(
                text.size(), std::string(" a comment\r\n").size() + CommentLines * 2 + [] {
                    std::size_t n = 0;
                    for (int j = 0; j < CommentLines; ++j)
                        n += std::string("  spanning many lines " + std::to_string(j)).size();
                    return n;
                }());
            EXPECT_EQ(tokenizer->Line() - lineBefore, CommentLines + 2); // with the line end before it
        }
        if (kind == TToken::toUnicodeString) {
            ++multiLine;
            EXPECT_TRUE(text.starts_with("    line \xC3\xA9 0\n    line \xC3\xA9 1\n")) << text.substr(0, 30);
            EXPECT_EQ(tokenizer->Line() - lineBefore, StringLines + 1);
            EXPECT_TRUE(text.ends_with("\n    line \xC3\xA9 3999")) << text.substr(text.size() - 30);
        }
    }
    EXPECT_GE(comments, 1);
    EXPECT_GE(multiLine, 1);
}

} // namespace
} // namespace tav

namespace tav {
namespace {

TEST(TextSources, LineSourceReaderGivesEveryLineWithCrLfInAnyChunkSize) {
    const TMemoryLines lines("m", "a\n\r\nbc\r\nd");
    EXPECT_EQ(lines.GetLineCount(), 4);
    for (std::size_t chunk = 1; chunk <= 16; ++chunk) {
        TLineSourceReader reader(lines);
        std::string text;
        char buffer[16];
        while (std::size_t n = reader.Read(buffer, chunk))
            text.append(buffer, n);
        EXPECT_EQ(text, "a\r\n\r\nbc\r\nd\r\n") << "chunk " << chunk;
    }
}

// A seek to any offset reads on exactly as the full text does from there; past the end it fails and the
// source reads on where it was.
TEST(TextSources, SeekReadsOnFromTheOffset) {
    const TMemoryLines lines("m", "ab\n\r\ncde\r\nf");
    const std::string full = "ab\r\n\r\ncde\r\nf\r\n";
    const auto rest = [](IByteSource &source) {
        std::string text;
        char buffer[3]; // small reads pass through line ends too
        while (std::size_t n = source.Read(buffer, sizeof buffer))
            text.append(buffer, n);
        return text;
    };
    for (std::size_t offset = 0; offset <= full.size() + 1; ++offset) {
        SCOPED_TRACE(offset);
        TLineSourceReader reader(lines);
        TMemoryByteSource memory(full);
        char first[2];
        ASSERT_EQ(reader.Read(first, 2), 2u);
        ASSERT_EQ(memory.Read(first, 2), 2u);
        const bool inside = offset <= full.size();
        EXPECT_EQ(reader.Seek(offset), inside);
        EXPECT_EQ(memory.Seek(offset), inside);
        EXPECT_EQ(rest(reader), full.substr(inside ? offset : 2));
        EXPECT_EQ(rest(memory), full.substr(inside ? offset : 2));
    }
}

// A tokenizer restarted at the offset and line it stood on between two tokens reads the same tokens on
// lines as when it read the text from its start: here through multi-line comments and strings, and over
// refills of its buffer (a long comment and many lines).
TEST(Tokenizer, RestartReadsOnAsFromTheStart) {
    InitKeywordsForTarget(20);
    std::string text = "unit U; { a\r\ncomment } interface\r\nconst S = '''\r\n  two\r\n  lines\r\n  ''';\r\n"
                       "T = 'it''s' + #65'b';\r\n";
    text += "(*";
    while (text.size() < TAnsiTokenizer::BufferSize + 100)
        text += std::string(70, 'x') + "\r\n";
    text += " *) x := 1;\r\n";
    for (int i = 0; i < 6000; ++i)
        text += "  a" + std::to_string(i) + " := b;\r\n";
    text += "implementation end.";
    struct TRead {
        TToken Kind;
        std::string Text;
        int Line;
        std::size_t Offset; // after the token
        bool operator==(const TRead &) const = default;
    };
    const auto readAll = [](TAnsiTokenizer &t) {
        std::vector<TRead> tokens;
        TToken kind = TToken::toNone;
        while (kind != TToken::toEndOfFile) {
            TKeywordCode keyword;
            const std::string_view s = t.NextToken(kind, keyword);
            tokens.push_back({kind, std::string(s), t.Line(), t.Offset()});
        }
        return tokens;
    };
    TMemoryByteSource source(text);
    TUTF8Tokenizer whole(96);
    whole.Reset(source);
    const std::vector<TRead> all = readAll(whole);
    ASSERT_GT(all.size(), 18000u);
    EXPECT_EQ(all.back().Offset, text.size());
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < 18; ++i) // each of the first statements, and a few far ones
        starts.push_back(i);
    for (std::size_t i = all.size() / 3; i < all.size(); i += all.size() / 4)
        starts.push_back(i);
    for (std::size_t i : starts) {
        // A new tokenizer has the source move there; one that has read the first token reads the near
        // places from its buffer; one that has read on past the place (its strings compacted in the
        // buffer) has the source move back.
        for (const std::size_t readFirst : {std::size_t(0), std::size_t(1), i + 8}) {
            SCOPED_TRACE(std::to_string(i) + " after " + std::to_string(readFirst));
            TMemoryByteSource again(text);
            TUTF8Tokenizer restarted(96);
            restarted.Reset(again);
            for (std::size_t n = 0; n < readFirst; ++n) {
                TToken kind;
                TKeywordCode keyword;
                restarted.NextToken(kind, keyword);
            }
            ASSERT_TRUE(restarted.Restart(all[i].Offset, all[i].Line));
            EXPECT_TRUE(readAll(restarted) == std::vector<TRead>(all.begin() + std::ptrdiff_t(i) + 1, all.end()));
        }
    }

    // Past its buffer, a source that cannot move leaves the tokenizer where it was.
    struct TForwardOnly : IByteSource {
        TMemoryByteSource Inner;
        explicit TForwardOnly(std::string_view s) : Inner(s) {}
        std::size_t Read(char *dest, std::size_t max) override { return Inner.Read(dest, max); }
    } forward("a b c");
    TAnsiTokenizer t;
    t.Reset(forward);
    EXPECT_FALSE(t.Restart(4, 0));
    TToken kind;
    TKeywordCode keyword;
    EXPECT_EQ(t.NextToken(kind, keyword), "a");
    EXPECT_EQ(t.Line(), 0);
}

} // namespace
} // namespace tav

namespace tav {
namespace {

// Broken and binary input: random UTF-8 text, random runs of the bytes that open and close tokens, and
// random bytes (no NUL) that are not UTF-8, in short lines. Every tokenizer comes to the end; the display
// texts give back any UTF-8 input.
TEST(Tokenizer, RandomInputEndsCleanly) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    const std::string special = "'{}()*#$/.\r\n-+0123456789Ee";
    for (int round = 0; round < 12; ++round) {
        const int kind = round % 3; // 0 UTF-8 text, 1 token bytes, 2 binary
        std::string input;
        while (input.size() < 150000) {
            const unsigned r = next();
            if (kind == 0 && r % 4 == 0)
                AppendUtf8(input, 0x80 + r % 0xD000);
            else if (kind == 0)
                input += static_cast<char>(1 + r % 127);
            else if (kind == 1)
                input += special[r % special.size()];
            else
                input += static_cast<char>(1 + r % 255);
            if (r % 61 == 0) input += "\r\n";
        }
        for (int target : {0, 20, 120}) {
            for (Flavour f : {Flavour::Ansi, Flavour::Utf8, Flavour::Display}) {
                auto tokenizer = MakeTokenizer(f, target);
                TMemoryByteSource source(input);
                tokenizer->Reset(source);
                std::string joined, text;
                TToken token;
                TKeywordCode keyword;
                std::size_t count = 0;
                do {
                    tokenizer->NextToken(token, keyword, text);
                    joined += text;
                } while (token != TToken::toEndOfFile && ++count <= input.size());
                EXPECT_EQ(token, TToken::toEndOfFile) << "round " << round << " target " << target;
                if (f == Flavour::Display && kind != 2) {
                    EXPECT_TRUE(joined == input) << "round " << round << " target " << target;
                }
            }
        }
    }
}

} // namespace
} // namespace tav

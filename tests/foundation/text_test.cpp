#include "foundation/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unicode/ucol.h>

namespace tav {
namespace {

TEST(AsciiFolding, OnlyLatinLettersFold) {
    EXPECT_EQ(AsciiUpperCase("abc_Z\xC3\xA9"), "ABC_Z\xC3\xA9");  // é unchanged
    EXPECT_EQ(AsciiLowerCase("TMyClass"), "tmyclass");
    EXPECT_TRUE(SameTextAscii("Foo", "FOO"));
    EXPECT_FALSE(SameTextAscii("Foo", "Fo"));
    EXPECT_FALSE(SameTextAscii("\xC3\xA9", "\xC3\x89"));  // é vs É: not ASCII
    EXPECT_LT(CompareTextAscii("a", "B"), 0);
    EXPECT_EQ(CompareTextAscii("abc", "ABC"), 0);
    EXPECT_LT(CompareTextAscii("ab", "abc"), 0);
    EXPECT_EQ(TAsciiCaseHash{}("Foo"), TAsciiCaseHash{}("fOO"));
}

// Only A-Z change, at every position of texts shorter than, as long as and longer than eight bytes.
TEST(AsciiFolding, LowerIntoChangesAsciiLettersOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"X", "x"},
        {"@AZ[`az{", "@az[`az{"},
        {"TStringList", "tstringlist"},
        {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopq"},
        {"Caf\xC3\x89_\xC1Z9", "caf\xC3\x89_\xC1z9"}, // bytes from 0x80 stay
    };
    std::string scratch; // reused, as the tokenizers do
    auto lowered = [&](std::string_view text) -> const std::string & {
        AsciiLowerInto(text, scratch);
        return scratch;
    };
    for (const auto &[text, lower] : cases)
        EXPECT_EQ(lowered(text), lower) << text;
    for (int c = 0; c < 256; ++c) { // every byte value in the eight-byte part and in the short part
        const std::string text(9, static_cast<char>(c));
        EXPECT_EQ(lowered(text), std::string(9, AsciiLower(static_cast<char>(c)))) << c;
        EXPECT_EQ(lowered(text.substr(0, 3)), std::string(3, AsciiLower(static_cast<char>(c))));
    }
}

TEST(LocaleCompare, IgnoresCaseAndIsMachineIndependent) {
    EXPECT_EQ(CompareTextLocale("Foo", "FOO"), 0);
    EXPECT_LT(CompareTextLocale("a", "B"), 0);  // byte order would say B < a
    EXPECT_LT(CompareTextLocale("B", "c"), 0);
    EXPECT_NE(CompareTextLocale("e", "\xC3\xA9"), 0);  // accents still count
    EXPECT_EQ(AnsiUpperCase("stra\xC3\x9F" "e \xC3\xA9"), "STRA\xC3\x9F" "E \xC3\x89");  // ß keeps its length
}

// The root collation at secondary strength, asked directly: what CompareTextLocale must answer, whatever
// short cut it takes.
class LocaleCompareAgainstCollator : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode status = U_ZERO_ERROR;
        Collator.reset(ucol_open("", &status));
        ASSERT_TRUE(U_SUCCESS(status));
        ucol_setStrength(Collator.get(), UCOL_SECONDARY);
    }
    int Expected(const std::string &a, const std::string &b) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(Collator.get(), a.data(), static_cast<int32_t>(a.size()),
                                                    b.data(), static_cast<int32_t>(b.size()), &status);
        return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }
    void ExpectSameAsCollator(const std::string &a, const std::string &b) {
        const int got = CompareTextLocale(a, b);
        EXPECT_EQ((got > 0) - (got < 0), Expected(a, b)) << "\"" << a << "\" / \"" << b << "\"";
    }
    struct TCloser {
        void operator()(UCollator *c) const { ucol_close(c); }
    };
    std::unique_ptr<UCollator, TCloser> Collator;
};

TEST_F(LocaleCompareAgainstCollator, EveryPairOfSingleCharacters) {
    // Printable ASCII, the control characters and DEL the collator ignores, and a few non-ASCII letters.
    std::vector<std::string> singles;
    for (int c = 1; c < 0x80; ++c)
        singles.emplace_back(1, static_cast<char>(c));
    for (const char *s : {"\xC3\xA9", "\xC3\x89", "\xC3\x9F", "\xC5\x81", "\xE2\x80\xA6", "\xE9"})
        singles.emplace_back(s);
    for (const std::string &a : singles)
        for (const std::string &b : singles)
            ExpectSameAsCollator(a, b);
}

TEST_F(LocaleCompareAgainstCollator, NamesPathsAndMixedTexts) {
    const std::vector<std::string> texts = {
        "", "a", "A", "ab", "a b", "a-b", "a_b", "a.b", "a1", "a10", "a2", "A_", "_A", "-a", "$a", "~a",
        "WARN SYMBOL_DEPRECATED ON", "WARN SYMBOL_LIBRARY ON", "WARN SYMBOL_PLATFORM OFF", "WARN UNSAFE_TYPE ON",
        "MSWINDOWS", "MSDOS", "CPUX64", "CPU386", "VER360", "Ver36", "System.SysUtils", "System.Sysutils",
        "Vcl.Forms", "/tmp/Project/Unit1.pas", "/tmp/project/unit1.pas", "C:\\Delphi\\Lib", "c:/delphi/lib",
        "{$I inc}", "(a)", "[a]", "a=b", "a<b", "a>b", "a|b", "100%", "#1", "@x", "a*b", "a\tb", "a\x01" "b",
        "ab\x7F", "caf\xC3\xA9", "Caf\xC3\xA9", "cafe", "Cafe", "\xC3\xA9t\xC3\xA9", "ete", "stra\xC3\x9F" "e",
        "strasse", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "Lodz", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
        "a\xCC\x81", "\xC3\xA1", "ae", "\xC3\xA6", "\xE9t\xE9", "Unit\xC3\xA9" "1", "Unit1"};
    for (const std::string &a : texts)
        for (const std::string &b : texts)
            ExpectSameAsCollator(a, b);
}

TEST_F(LocaleCompareAgainstCollator, RandomPrintableAsciiTexts) {
    // Short texts over the characters whose order differs most from byte order, many of them sharing
    // a prefix.
    std::mt19937 random(7);
    const std::string alphabet = " -_.,0aAzZ9$/\\~";
    auto text = [&] {
        std::string s;
        for (std::size_t n = random() % 7; n > 0; --n)
            s += alphabet[random() % alphabet.size()];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string a = text();
        ExpectSameAsCollator(a, random() % 2 ? a.substr(0, a.size() / 2) + text() : text());
    }
}

TEST(Utf8, ValidityAndLength) {
    struct Case {
        const char *text;
        bool valid;
        std::size_t length;
    } cases[] = {
        {"", true, 0},
        {"abc", true, 3},
        {"\xC5\x81\xE2\x80\xA6", true, 2},  // Ł …
        {"\xF0\x9F\x98\x80", true, 1},
        {"\xC0\xAF", false, 2},             // overlong
        {"\xED\xA0\x80", false, 3},         // surrogate
        {"\xE9t\xE9", false, 3},            // Windows-1252
        {"\xE2\x82", false, 2},             // truncated
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(Utf8Length(c.text), c.length) << c.text;
    }
    EXPECT_EQ(Utf8Offset("\xC5\x81x", 1), 2u);
}

TEST(Encodings, DecodeByMarkOrContent) {
    struct Case {
        std::string bytes;
        bool ok;
        TTextEncoding encoding;
        std::string text;
    } cases[] = {
        {"abc", true, TTextEncoding::None, "abc"},
        {"\xEF\xBB\xBF" "a\xC3\xA9", true, TTextEncoding::Utf8, "a\xC3\xA9"},
        {"a\xC3\xA9", true, TTextEncoding::Utf8, "a\xC3\xA9"},
        {"\xE9t\xE9", true, TTextEncoding::Ansi, "\xC3\xA9t\xC3\xA9"},
        {"\x80", true, TTextEncoding::Ansi, "\xE2\x82\xAC"},
        {std::string("\xFF\xFE" "a\0\xE9\0", 6), true, TTextEncoding::Utf16LE, "a\xC3\xA9"},
        {std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), true, TTextEncoding::Utf16BE, "a\xF0\x9F\x98\x80"},
        {"\xEF\xBB\xBF" "\xE9", false, TTextEncoding::Utf8, ""},
        {std::string("\xFF\xFE" "a", 3), false, TTextEncoding::Utf16LE, ""},
    };
    for (const auto &c : cases) {
        std::string out;
        TTextEncoding enc;
        EXPECT_EQ(DecodeText(c.bytes, out, enc), c.ok) << c.bytes;
        EXPECT_EQ(enc, c.encoding) << c.bytes;
        if (c.ok) {
            EXPECT_EQ(out, c.text) << c.bytes;
        }
        // In place: the same outcome, and the bytes kept when they are not valid.
        std::string text = c.bytes;
        EXPECT_EQ(DecodeTextInPlace(text, enc), c.ok) << c.bytes;
        EXPECT_EQ(enc, c.encoding) << c.bytes;
        EXPECT_EQ(text, c.ok ? c.text : c.bytes) << c.bytes;
    }
}

// Long ASCII runs are tested a block at a time: a non-ASCII byte is found at any position of a block.
TEST(Encodings, NonAsciiAfterAsciiRunsOfAnyLength) {
    for (std::size_t run : {0, 1, 7, 8, 9, 31, 32, 33, 40, 63, 64, 65, 100}) {
        const std::string ascii(run, 'a');
        std::string out;
        TTextEncoding enc;
        ASSERT_TRUE(DecodeText(ascii + "\xC3\xA9" + ascii, out, enc)) << run;
        EXPECT_EQ(enc, TTextEncoding::Utf8) << run;
        ASSERT_TRUE(DecodeText(ascii + "\xE9" + ascii, out, enc)) << run;
        EXPECT_EQ(enc, TTextEncoding::Ansi) << run;
        EXPECT_EQ(out, ascii + "\xC3\xA9" + ascii) << run;
        ASSERT_TRUE(DecodeText(ascii + ascii, out, enc)) << run;
        EXPECT_EQ(enc, TTextEncoding::None) << run;
        EXPECT_FALSE(DecodeText("\xEF\xBB\xBF" + ascii + "\xC3" + ascii, out, enc)) << run;
        EXPECT_FALSE(IsValidUtf8(ascii + "\xC3\xA9" + ascii + "\xE9" + ascii)) << run;
    }
}

TEST(Encodings, RoundTrips) {
    const std::string text = "x \xE2\x82\xAC \xC3\xA9 \xF0\x9F\x98\x80";
    for (auto e : {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
        std::string out;
        TTextEncoding enc;
        ASSERT_TRUE(DecodeText(EncodeText(text, e, true), out, enc));
        EXPECT_EQ(enc, e);
        EXPECT_EQ(out, text);
    }
    bool lossy = false;
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC\xC3\xA9", &lossy), "\x80\xE9");
    EXPECT_FALSE(lossy);
    EXPECT_EQ(Utf8ToCp1252("\xC5\x81", &lossy), "?");
    EXPECT_TRUE(lossy);
}

}  // namespace
}  // namespace tav

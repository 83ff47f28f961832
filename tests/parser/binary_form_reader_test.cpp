#include "parser/binary_form_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "parser/form_stream_writer.h"

namespace tav {
namespace {

using testing::TFormStreamWriter;
using VT = TFormValueType;

std::string ReadFixture(const std::string &name) {
    std::ifstream in(std::string(TAV_FIXTURES_DIR) + "/forms/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string WithCrLf(const std::string &text) {
    std::string r;
    for (char c : text) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

// The binary twin of tests/fixtures/forms/twin_form.dfm.
std::string TwinStream() {
    TFormStreamWriter w;
    w.Signature().Object("TForm1", "Form1", kFormFlagInherited);
    w.Prop("Left").Int(-8).Prop("Top").Int(70000).Prop("Width").Int(-40000).Prop("Tag").Int(5000000000);
    w.Prop("BorderIcons").Set({"biSystemMenu", "biHelp"});
    w.Prop("Font.Name").Str("Segoe UI");
    w.Prop("Caption").WStr(u"It's \u20AC 5\r\nnext");
    w.Prop("Greeting").Utf8Str("Gr\u00FC\u00DFe");
    w.Prop("Price").LStr("\x80"
                         "9");
    w.Prop("Hint").Str("");
    w.Prop("Visible").Type(VT::False).Prop("ShowHint").Type(VT::True).Prop("PopupMenu").Type(VT::Nil);
    w.Prop("Scale").Extended(0xC000000000000000ull, 0x3FFF);
    w.Prop("OnClick").Ident("FormClick");
    w.Prop("Items.Strings").Type(VT::List).Str("one").Str("two").Int(3).End();
    std::string glyph;
    for (int i = 0; i < 32; ++i)
        glyph += char(i);
    glyph += "\xFF";
    glyph += '\0';
    w.Prop("Glyph.Data").Binary(glyph);
    w.Prop("Description")
        .Str("This caption is long enough to be split over more than one line by the writer");
    w.End();
    w.Object("TButton", "Button1", kFormFlagChildPos, 2)
        .Prop("Left")
        .Int(8)
        .Prop("OnClick")
        .Ident("Button1Click");
    w.End().End();
    w.Object("TFrame1", "Frame1", kFormFlagInline);
    w.Prop("Columns").Type(VT::Collection);
    w.Type(VT::List).Prop("Caption").Str("a").End();
    w.Int(3).Type(VT::List).Prop("Caption").Str("b").End();
    w.End();
    w.Prop("Empty").Type(VT::Collection).End();
    w.End();
    w.Object("TPanel", "Panel1").End();
    w.Object("TLabel", "Label1").Prop("FocusControl").Ident("Edit1").End().End();
    w.End();
    w.End();
    w.Object("TMenuItem", "").Prop("Caption").Str("x").End().End();
    w.End();
    w.End();
    return w.Bytes;
}

TEST(BinaryFormReader, BinaryTwinGivesTheTextForm) {
    const std::string expected = WithCrLf(ReadFixture("twin_form.dfm"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(BinaryFormToText(TwinStream()), expected);
    EXPECT_EQ(BinaryFormToText(TFormStreamWriter::WithResourceHeader("TFORM1", TwinStream())), expected);
}

TEST(BinaryFormReader, ValueTypes) {
    struct Case {
        const char *what;
        std::string value; // the value's bytes, type byte first
        std::string text;
    };
    const auto v = [](auto build) {
        TFormStreamWriter w;
        build(w);
        return w.Bytes;
    };
    const Case cases[] = {
        {"null", v([](auto &w) { w.Type(VT::Null); }), "Null"},
        {"int8", v([](auto &w) { w.Int(-128); }), "-128"},
        {"int16", v([](auto &w) { w.Int(-300); }), "-300"},
        {"int32", v([](auto &w) { w.Int(2147483647); }), "2147483647"},
        {"int64", v([](auto &w) { w.Int(-9000000000); }), "-9000000000"},
        {"extended zero", v([](auto &w) { w.Extended(0, 0); }), "0.000000000000000000"},
        {"extended negative", v([](auto &w) { w.Extended(0xA000000000000000ull, 0xC001); }),
         "-5.000000000000000000"},
        {"double", v([](auto &w) { w.Double(0.25); }), "0.250000000000000000"},
        {"double huge", v([](auto &w) { w.Double(1e300); }), "1E+300"},
        {"single", v([](auto &w) { w.Single(1.5f); }), "1.5s"},
        {"currency", v([](auto &w) { w.Currency(-125000); }), "-12.5c"},
        {"date", v([](auto &w) { w.Double(45000.5, VT::Date); }), "45000.5d"},
        {"ident", v([](auto &w) { w.Ident("clWindow"); }), "clWindow"},
        {"quote and controls", v([](auto &w) { w.Str("a'b\tc"); }), "'a''b'#9'c'"},
        {"control first", v([](auto &w) { w.Str("\x01z"); }), "#1'z'"},
        {"ansi string", v([](auto &w) { w.Str("caf\xE9"); }), "'caf'#233"},
        {"wide surrogates", v([](auto &w) { w.WStr(u"\U0001F600"); }), "#55357#56832"},
        {"utf8 string", v([](auto &w) { w.Utf8Str("\xD0\xAF"); }), "#1071"},
        {"empty set", v([](auto &w) { w.Set({}); }), "[]"},
        {"empty list", v([](auto &w) { w.Type(VT::List).End(); }), "()"},
        {"empty binary", v([](auto &w) { w.Binary(""); }), "{}"},
        {"nested list", v([](auto &w) { w.Type(VT::List).Type(VT::List).Int(1).End().End(); }),
         "(\r\n    (\r\n      1))"},
        {"long string in a list", v([](auto &w) { w.Type(VT::List).LStr(std::string(65, 'x')).End(); }),
         "(\r\n    \r\n      '" + std::string(64, 'x') + "' +\r\n      'x')"},
    };
    for (const Case &c : cases) {
        TFormStreamWriter w;
        w.Signature().Object("TForm", "F").Prop("P").Raw(c.value).End().End();
        const std::string expected = std::string("object F: TForm\r\n  P = ") + c.text + "\r\nend\r\n";
        try {
            EXPECT_EQ(BinaryFormToText(w.Bytes), expected) << c.what;
        } catch (const Exception &e) {
            ADD_FAILURE() << c.what << ": " << e.Message();
        }
    }
}

// Every cut of a valid stream, and every damaged byte, ends in EFormReadError or in text; never a crash.
TEST(BinaryFormReader, EveryTruncationIsAnError) {
    const std::string full = TwinStream();
    for (std::size_t n = 0; n < full.size() - 1; ++n)
        EXPECT_THROW(BinaryFormToText(full.substr(0, n)), EFormReadError) << "cut at " << n;
    for (std::size_t i = 4; i < full.size(); ++i) {
        std::string damaged = full;
        damaged[i] = char(0xE7);
        try {
            BinaryFormToText(damaged);
        } catch (const EFormReadError &) {
        }
    }
}

TEST(BinaryFormReader, HostileStreams) {
    const auto stream = [](auto build) {
        TFormStreamWriter w;
        w.Signature().Object("TForm", "F");
        build(w);
        return w.Bytes;
    };
    std::string deep = stream([](auto &w) {
        w.Prop("P");
        for (int i = 0; i < 10000; ++i)
            w.Type(VT::List);
    });
    std::string deepObjects = TFormStreamWriter().Signature().Bytes;
    for (int i = 0; i < 10000; ++i)
        deepObjects += TFormStreamWriter().Object("T", "").End().Bytes;
    struct Case {
        const char *what;
        std::string bytes;
        const char *message;
    };
    const Case cases[] = {
        {"no signature",
         "TPF1\x05TForm\x01"
         "F\0\0",
         "signature TPF0 is missing"},
        {"huge length", stream([](auto &w) { w.Prop("P").Type(VT::LString).LE(0x7FFFFFF0, 4); }),
         "length beyond the end"},
        {"negative length", stream([](auto &w) { w.Prop("P").Type(VT::Binary).LE(0xFFFFFFFF, 4); }),
         "negative length"},
        {"huge wide length",
         stream([](auto &w) { w.Prop("P").Type(VT::WString).LE(0x40000000, 4).LE(0, 4); }),
         "length beyond the end"},
        {"unknown value type", stream([](auto &w) { w.Prop("P").Byte(99); }), "unknown value type 99"},
        {"deep lists", deep, "nesting too deep"},
        {"deep objects", deepObjects, "nesting too deep"},
        {"child position beyond 32 bits",
         TFormStreamWriter()
             .Signature()
             .Byte(0xF2)
             .Type(VT::Int64)
             .LE(1ull << 40, 8)
             .ShortStr("T")
             .ShortStr("")
             .Bytes,
         "outside the 32-bit range"},
        {"child position not an integer",
         TFormStreamWriter().Signature().Byte(0xF2).Type(VT::True).ShortStr("T").ShortStr("").Bytes,
         "integer value expected"},
        {"collection item without list",
         stream([](auto &w) { w.Prop("P").Type(VT::Collection).Type(VT::Nil); }), "collection item expected"},
        {"empty class name", TFormStreamWriter().Signature().ShortStr("").ShortStr("F").End().End().Bytes,
         "without a class name"},
        {"resource size beyond data", TFormStreamWriter::WithResourceHeader("F", "TPF0").substr(0, 12),
         "resource data is cut off"},
        {"resource name unterminated", std::string("\xFF\x0A\x00TFORM", 8), "resource header is cut off"},
    };
    for (const Case &c : cases) {
        try {
            BinaryFormToText(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EFormReadError &e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.what << ": " << e.Message();
            EXPECT_EQ(e.Message().rfind("Invalid binary form: ", 0), 0u) << c.what;
        }
    }
}

TEST(BinaryFormReader, StreamFormatTest) {
    struct Case {
        std::string bytes;
        TFormStreamFormat format;
    };
    const Case cases[] = {
        {"", TFormStreamFormat::Unknown},
        {"TPF0\x06TForm1", TFormStreamFormat::Binary},
        {TFormStreamWriter::WithResourceHeader("TFORM1", "TPF0"), TFormStreamFormat::Binary},
        {"object Form1: TForm1\r\nend", TFormStreamFormat::Text},
        {"\r\n  INHERITED Form2: TForm2", TFormStreamFormat::Text},
        {"inline Frame1: TFrame1", TFormStreamFormat::Text},
        {"objects", TFormStreamFormat::Unknown},
        {"\xEF\xBB\xBFobject A: TA", TFormStreamFormat::Utf8Text},
        {"unit Unit1;", TFormStreamFormat::Unknown},
        {std::string("o\0b\0j\0", 6), TFormStreamFormat::Unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TestFormStreamFormat(c.bytes), c.format) << c.bytes;
}

} // namespace
} // namespace tav

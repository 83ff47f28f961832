#include "parser/binary_form_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/form_stream_writer.h"

namespace tav {
namespace {

using testing::TFormStreamWriter;
using VT = TFormValueType;

TEST(BinaryFormReader, BinaryTwinGivesTheTextForm) {
    const std::string expected = testing::WithCrLf(testing::ReadFormFixture("twin_form.dfm"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(BinaryFormToText(testing::FormTwinStream()), expected);
    EXPECT_EQ(BinaryFormToText(TFormStreamWriter::WithResourceHeader("TFORM1", testing::FormTwinStream())),
              expected);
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
    const std::string full = testing::FormTwinStream();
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

// The XML text writer byte for byte, its escapes and its replacement of characters XML cannot hold, and
// the split of a documentation fragment into its top-level elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/string_list.h"
#include "site/xml_stream_writer.h"
#include "site/xml_test_support.h"

namespace tav {
namespace {

TEST(XmlStreamWriterTest, WritesTheDocumentFrameByteForByte) {
    TXmlStreamWriter writer(true, true, TTextEncoding::Utf8);
    writer.StartElement("Items");
    writer.StartElement("General");
    writer.WriteElement("AppName", "Tarnwick");
    writer.WriteElement("Empty", "");
    writer.EndElement();
    writer.EndElement();
    EXPECT_EQ(writer.Bytes(), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                              "<Items>\r\n  <General>\r\n    <AppName>Tarnwick</AppName>\r\n  </General>\r\n"
                              "</Items>\r\n");
    EXPECT_TRUE(testing::ParsesWithoutError(writer.Bytes()));
}

TEST(XmlStreamWriterTest, DeclarationFollowsStandaloneAndEncoding) {
    EXPECT_EQ(TXmlStreamWriter(false, true, TTextEncoding::Utf8).Bytes(),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n");
    EXPECT_EQ(TXmlStreamWriter(true, true, TTextEncoding::Ansi).Bytes(),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?>\r\n");
    EXPECT_EQ(TXmlStreamWriter(true, false, TTextEncoding::Utf16LE).Bytes(), "\xFF\xFE");
}

TEST(XmlStreamWriterTest, EncodeTextReplacesTheFiveSpecialCharactersOnly) {
    EXPECT_EQ(TXmlStreamWriter::EncodeText("<&'\">"), "&lt;&amp;&apos;&quot;&gt;");
    EXPECT_EQ(TXmlStreamWriter::EncodeText("a\tb \xC3\xA9 &amp;"), "a\tb \xC3\xA9 &amp;amp;");
}

TEST(XmlStreamWriterTest, ElementFormsAndTheTagStack) {
    TXmlStreamWriter writer(true, false, TTextEncoding::None);
    writer.EndElement(); // nothing open: nothing happens
    EXPECT_EQ(writer.Bytes(), "");
    EXPECT_EQ(writer.Indent(), 0);
    writer.StartElement("Item", "kind=\"Module\" id=\"1F\"");
    writer.WriteElement("Used interface=\"1\"", "a<b");
    writer.WriteRawElement("Comments", "x &amp; <b>y</b>");
    writer.WriteEmptyElement("Item", "id=\"2\"");
    writer.WriteEmptyElement("br");
    writer.EndElement();
    EXPECT_EQ(writer.Bytes(), "<Item kind=\"Module\" id=\"1F\">\r\n"
                              "  <Used interface=\"1\">a&lt;b</Used>\r\n"
                              "  <Comments>x &amp; <b>y</b></Comments>\r\n"
                              "  <Item id=\"2\"/>\r\n"
                              "  <br/>\r\n"
                              "</Item>\r\n");
    EXPECT_EQ(writer.OpenElementCount(), 0);
}

// XML 1.0 has no way to write these characters, not even as references: they become U+FFFD.
TEST(XmlStreamWriterTest, CharactersXmlCannotHoldBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string In, Out;
    } cases[] = {
        {std::string("a\0b", 3), "a" + r + "b"},
        {"\x01\x08\x0B\x0C\x0E\x1F", r + r + r + r + r + r},
        {"tab\tcr\rlf\n", "tab\tcr\rlf\n"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF", r + r},          // U+FFFE, U+FFFF
        {"\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"}, // é and the euro sign stay
        {"\xEF\xBF\xBD", r},                           // U+FFFD itself stays
        {"\xFF" "a\xC3", r + "a" + r},                 // bytes that are no UTF-8
        {"\xED\xA0\x80", r + r + r},                   // an encoded surrogate
    };
    for (const auto &c : cases) {
        std::string out;
        AppendXmlSafeText(out, c.In);
        EXPECT_EQ(out, c.Out) << c.In;
    }
    TXmlStreamWriter writer(true, true, TTextEncoding::Utf8);
    writer.StartElement("Items");
    writer.WriteElement("Text", std::string("bell\x07", 5));
    writer.WriteRawElement("Raw", std::string("nul\0", 4));
    writer.EndElement();
    EXPECT_TRUE(testing::ParsesWithoutError(writer.Bytes()));
}

TEST(XmlStreamWriterTest, SplitXmlFragmentCases) {
    const struct {
        const char *Text;
        bool Result;
        std::vector<std::string> Tags, Contents;
    } cases[] = {
        {"", true, {}, {}},
        {"<summary>word</summary>", true, {"summary"}, {"word"}},
        {"<br/>", true, {"br"}, {""}},
        {"<br />", true, {"br "}, {""}},
        {"<a>x", false, {}, {}},
        {"a < b", false, {}, {}},
        {"</a>", false, {}, {}},
        {"before <p>in</p> between <q x=\"1\">z</q> after", true, {"p", "q x=\"1\""}, {"in", "z"}},
        {"<p> <b>bold</b> </p>", true, {"p"}, {" <b>bold</b> "}},
        {"< >", true, {}, {}},
        // The first closing tag closes the outer element; the last one then finds none open.
        {"<a>1<a>2</a>3</a>", false, {"a"}, {"1<a>2"}},
    };
    for (const auto &c : cases) {
        TStringList tags, contents;
        EXPECT_EQ(SplitXmlFragment(c.Text, tags, contents), c.Result) << c.Text;
        EXPECT_EQ(testing::Texts(tags), c.Tags) << c.Text;
        EXPECT_EQ(testing::Texts(contents), c.Contents) << c.Text;
    }
}

} // namespace
} // namespace tav

// The data document and the transformations: loading, lookups by id(), parameters, errors with the
// library's messages, and templates kept from writing files, reading the network and external entities.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "site/xslt_transformation.h"

namespace tav {
namespace {

const char *const Data = "<?xml version=\"1.0\"?>\n<Items>\n  <General><AppName>T</AppName></General>\n"
                         "  <Item kind=\"Module\" id=\"1A\"><Name>Main</Name></Item>\n"
                         "  <Item kind=\"Type\" id=\"2B\"><Name>TShape</Name></Item>\n</Items>\n";

std::string Stylesheet(const std::string &body, const std::string &extra = "") {
    return "<?xml version=\"1.0\"?>\n" + extra +
           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"\n"
           "  xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">\n"
           "<xsl:output method=\"text\"/>\n<xsl:param name=\"selfID\"/>\n"
           "<xsl:template match=\"/\">" + body + "</xsl:template>\n</xsl:stylesheet>\n";
}

std::string Transform(const std::string &stylesheet, const TXsltParams &params = {}) {
    TXmlDataDocument doc(Data, "P.xml");
    TCompiledStylesheet style(stylesheet, "/nonexistent/T.xsl");
    return TransformXml(doc, style, params);
}

TEST(XsltTransformationTest, ItemsAreFoundByIdAndParameters) {
    EXPECT_EQ(Transform(Stylesheet("<xsl:value-of select=\"id($selfID)/Name\"/>|"
                             "<xsl:value-of select=\"count(/Items/node())\"/>"),
                  {{"selfID", "2B"}}),
              "TShape|3"); // no blank text nodes between the items
}

TEST(XsltTransformationTest, ErrorsCarryTheLibraryMessages) {
    test_support::TTempFolder folder;
    const std::string broken = folder.Write("P.xml", "<Items><Item></Items>");
    try {
        TXmlDataDocument doc(broken);
        ADD_FAILURE();
    } catch (const EFileError &e) {
        EXPECT_NE(e.Message().find("Cannot load the XML data file " + broken), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("mismatch"), std::string::npos) << e.Message();
    }
    EXPECT_THROW(Transform("<xsl:stylesheet"), EOwnHandledError);
    EXPECT_THROW(Transform(Stylesheet("<xsl:value-of select=\"no-such-function()\"/>")), EOwnHandledError);
    EXPECT_THROW(Transform(Stylesheet("<xsl:message terminate=\"yes\">stop</xsl:message>")), EOwnHandledError);
}

TEST(XsltTransformationTest, TemplatesCannotWriteFilesOrReadTheNetwork) {
    test_support::TTempFolder folder;
    // A listening socket that nobody may connect to.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    fcntl(listener, F_SETFL, O_NONBLOCK);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x.xml";
    const std::string written = folder / "written.txt";

    const std::string cases[] = {
        Stylesheet("<exsl:document href=\"" + written + "\" method=\"text\">data</exsl:document>"),
        Stylesheet("<xsl:value-of select=\"document('" + url + "')\"/>"),
    };
    for (const std::string &stylesheet : cases)
        EXPECT_THROW(Transform(stylesheet), EOwnHandledError) << stylesheet;
    EXPECT_THROW(Transform("<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
                     "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:include href=\"" + url +
                     "\"/></xsl:stylesheet>"),
                 EOwnHandledError);
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_LT(accept(listener, nullptr, nullptr), 0);
    close(listener);
}

TEST(XsltTransformationTest, ExternalEntitiesOfTemplatesAreNotRead) {
    test_support::TTempFolder folder;
    const std::string secret = folder.Write("secret.txt", "SECRET");
    const std::string doctype = "<!DOCTYPE xsl:stylesheet [<!ENTITY s SYSTEM \"file://" + secret + "\">]>\n";
    std::string result;
    try {
        result = Transform(Stylesheet("[&s;]", doctype));
    } catch (const EOwnHandledError &) {
    }
    EXPECT_EQ(result.find("SECRET"), std::string::npos);
}

} // namespace
} // namespace tav

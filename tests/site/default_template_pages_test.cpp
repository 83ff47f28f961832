// The default templates applied with libxslt to data files: the sample's stored one and a large generated
// one. The tags stay as text here (the site builder expands them); what the templates themselves decide
// is checked: every page's frame, links only to pages that exist, and short output lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/platform_test_support.h"

namespace tav {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char *const FixedPages[] = {"Home", "Contents", "Index", "Overview", "ClassIndex", "IdentifierIndex",
                                  "ModuleIndex", "SubprogIndex", "Settings"};

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The stored data file of the sample with its masks replaced by paths, so that it is well-formed again.
std::string SampleXml() {
    std::string xml = test_support::ReadFile(std::string(TAV_FIXTURES_DIR) + "/site/inventory.xml");
    xml = Replaced(xml, "<sample>", "/work/Inventory");
    xml = Replaced(xml, "<output>", "/work/Inventory/Output/Inventory/");
    return Replaced(xml, "<home>", "/home/user");
}

// One data document and the pages the default templates make of it.
class TTemplateRun {
public:
    explicit TTemplateRun(const std::string &xml) {
        FDoc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "data.xml", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        // As the site builder does: the ids of the items of /Items become XML ids, for id().
        for (xmlNodePtr node = FDoc ? xmlDocGetRootElement(FDoc)->children : nullptr; node; node = node->next) {
            xmlAttrPtr attr = node->type == XML_ELEMENT_NODE ? xmlHasProp(node, BAD_CAST "id") : nullptr;
            if (!attr) continue;
            xmlChar *value = xmlNodeListGetString(FDoc, attr->children, 1);
            if (value && !xmlGetID(FDoc, value)) xmlAddID(nullptr, FDoc, value, attr);
            xmlFree(value);
        }
    }
    ~TTemplateRun() {
        for (auto &[name, sheet] : FSheets)
            xsltFreeStylesheet(sheet);
        if (FDoc) xmlFreeDoc(FDoc);
    }
    TTemplateRun(const TTemplateRun &) = delete;
    TTemplateRun &operator=(const TTemplateRun &) = delete;

    bool Loaded() const { return FDoc != nullptr; }

    // The page of a template; the load pass's {#Extension} becomes "htm", selfID and selfHasSource are
    // given as the builder gives them. "" when the template fails.
    std::string Page(const std::string &templ, const std::string &selfID = "", bool hasSource = true) {
        xsltStylesheetPtr sheet = Sheet(templ);
        if (!sheet) return "";
        const std::string id = "'" + selfID + "'", source = hasSource ? "'1'" : "'0'";
        const char *params[] = {"selfID", id.c_str(), "selfHasSource", source.c_str(), nullptr};
        xmlDocPtr result = xsltApplyStylesheet(sheet, FDoc, params);
        if (!result) return "";
        xmlChar *text = nullptr;
        int length = 0;
        xsltSaveResultToString(&text, &length, result, sheet);
        std::string page(reinterpret_cast<const char *>(text), static_cast<std::size_t>(length));
        xmlFree(text);
        xmlFreeDoc(result);
        return page;
    }

private:
    xsltStylesheetPtr Sheet(const std::string &templ) {
        if (auto found = FSheets.find(templ); found != FSheets.end()) return found->second;
        const std::string path = std::string(TAV_TEMPLATES_DIR) + "/" + templ + ".xsl";
        const std::string text = Replaced(test_support::ReadFile(path), "{#Extension}", "htm");
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), path.c_str(), nullptr,
                                      XML_PARSE_NONET);
        xsltStylesheetPtr sheet = doc ? xsltParseStylesheetDoc(doc) : nullptr;
        if (!sheet && doc) xmlFreeDoc(doc);
        return FSheets[templ] = sheet;
    }

    xmlDocPtr FDoc = nullptr;
    std::map<std::string, xsltStylesheetPtr> FSheets;
};

// The element pages of a data file: (id, template) of every top-level item with link="1".
std::vector<std::pair<std::string, std::string>> ElementPages(const std::string &xml) {
    static const std::map<std::string, std::string> byKind = {
        {"Module", "Module"},     {"Class", "Class"},         {"Interface", "Interface"},
        {"Dispinterface", "Interface"}, {"Type", "Type"},     {"Constant", "Constant"},
        {"Typed Constant", "Constant"}, {"Resourcestring", "Constant"}, {"Variable", "Variable"},
        {"Field", "Variable"},    {"Property", "Variable"}};
    std::vector<std::pair<std::string, std::string>> pages;
    static const std::regex item(R"re(\n  <Item kind="([^"]*)" id="([0-9A-F]+)" modid="[0-9A-F]+" link="1")re");
    for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it) {
        const auto kind = byKind.find((*it)[1]);
        pages.emplace_back((*it)[2], kind == byKind.end() ? "Subprog" : kind->second);
    }
    return pages;
}

// The frame every page must have; "" when it has it, else what is wrong.
std::string FrameFault(const std::string &page) {
    std::ostringstream fault;
    const auto count = [&](const std::string &what) {
        int n = 0;
        for (std::size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1))
            ++n;
        return n;
    };
    if (page.rfind("<!DOCTYPE html>", 0) != 0) fault << "no doctype; ";
    if (page.find("<html lang=\"en\">") == std::string::npos) fault << "no lang; ";
    if (page.find("<body>\n<a class=\"skip\" href=\"#main\">") == std::string::npos) fault << "skip link not first; ";
    for (const char *once : {"<header", "<main id=\"main\">", "<footer", "<h1", "<link rel=\"stylesheet\" href=\"site.css\">"})
        if (count(once) != 1) fault << count(once) << " times " << once << "; ";
    if (count("<nav") < 1) fault << "no nav; ";
    if (count("charset=") != 1) fault << "charset declared " << count("charset=") << " times; ";
    if (page.find("<script") != std::string::npos) fault << "a script; ";
    std::istringstream lines(page);
    std::size_t longest = 0;
    for (std::string line; std::getline(lines, line);)
        longest = std::max(longest, line.size());
    if (longest >= 4094) fault << "a line of " << longest << " bytes; ";
    return fault.str();
}

// Every href of the page names a fixed page, an element page of the run or an anchor of the page's own
// listing; "" when so.
std::string LinkFault(const std::string &page, const std::set<std::string> &files) {
    std::ostringstream fault;
    static const std::regex href(R"re(href="([^"]*)")re");
    for (std::sregex_iterator it(page.begin(), page.end(), href), end; it != end; ++it) {
        const std::string link = (*it)[1];
        const std::string file = link.substr(0, link.find('#'));
        if (link == "#main" || (file.empty() && link.rfind("#L", 0) == 0) || link.rfind("#letter-", 0) == 0) continue;
        if (!files.count(file)) fault << link << " ";
    }
    static const std::regex tagInAttribute(R"(<[^>]*\{#[^>]*>)");
    if (std::regex_search(page, tagInAttribute)) fault << "a tag inside an attribute";
    return fault.str();
}

TEST(DefaultTemplatePages, EveryPageOfTheSampleHasTheFrameAndLinksOnlyToPagesThatExist) {
    const std::string xml = SampleXml();
    TTemplateRun run(xml);
    ASSERT_TRUE(run.Loaded());
    const auto elements = ElementPages(xml);
    std::set<std::string> files = {"site.css"};
    for (const char *name : FixedPages)
        files.insert(std::string(name) + ".htm");
    for (const auto &[id, templ] : elements)
        files.insert(id + ".htm");

    std::set<std::string> templatesSeen;
    for (const char *name : FixedPages) {
        const std::string page = run.Page(name);
        ASSERT_FALSE(page.empty()) << name;
        EXPECT_EQ(FrameFault(page), "") << name;
        EXPECT_EQ(LinkFault(page, files), "") << name;
        EXPECT_THAT(page, HasSubstr("aria-current=\"page\"")) << name;
    }
    for (const auto &[id, templ] : elements) {
        const std::string page = run.Page(templ, id);
        ASSERT_FALSE(page.empty()) << templ << " " << id;
        EXPECT_EQ(FrameFault(page), "") << templ << " " << id;
        EXPECT_EQ(LinkFault(page, files), "") << templ << " " << id;
        templatesSeen.insert(templ);
    }
    // The sample links no constants and no variables; a page of each is made in the large project.
    EXPECT_EQ(templatesSeen, (std::set<std::string>{"Class", "Interface", "Module", "Subprog", "Type"}));
}

TEST(DefaultTemplatePages, ElementPagesShowWhatTheirItemsHold) {
    const std::string xml = SampleXml();
    TTemplateRun run(xml);
    ASSERT_TRUE(run.Loaded());
    struct Case {
        const char *Template, *Id;
        std::vector<std::string> Shows, Lacks;
    } cases[] = {
        // A class: ancestor outside the project by name, its descendants, its references into listings.
        {"Class", "F0000134",
         {"<h1><span class=\"kind\">Class</span> EInventoryError</h1>", "<dd>Exception</dd>",
          "<a href=\"F0000137.htm\" title=\"EInsufficientStock\">EInsufficientStock</a>",
          "<a href=\"120000001.htm#L87\">Inv.Types, line 87</a>", "{#Decl}", "{#UpDownHier}", "{#Source}"},
         {}},
        // Generic instances listed once each, apart from the declared types, under the names of their
        // arguments; the routine of a procedural type is not listed as a routine of the module.
        {"Module", "120000004",
         {"<h2>Uses</h2>", "<h2>Generic instances</h2>", "{#Source}",
          "<h2>Generic instances</h2>\n<ul class=\"plain\">\n<li><a href=\"F0000151.htm\" title=\"TArray&lt;TProduct&gt;\">"},
         {"{#Init}", "{#MainCode}", "(no name)", "(routine type)", "TEntityRepository&lt;1&gt;"}},
        // Without the whole source a module shows only the blocks it has.
        {"Module", "120000007", {"{#MainCode}"}, {"{#Source}", "{#Init}", "{#Fin}"}},
        {"Subprog", "20000090", {"<h2>Calls</h2>", "<h2>Called by</h2>", "{#CallsHier}", "{#CalledByHier}"}, {}},
        // The sample's documentation comments, read as text.
        {"Subprog", "200000AF",
         {"<div class=\"doc\">Shows the dialog; true when the user confirmed.</div>",
          "<dt>Parameter <code>AQuantity</code></dt><dd>Comes in as the proposal, goes out as entered.</dd>"},
         {"summary&gt;", "&lt;param"}},
        // Members with their declarations (the builder fills the tag), the routine of a procedural type
        // named after its type.
        {"Class", "F000014B",
         {"<th scope=\"col\">Declaration</th>", "<code class=\"member\">{#DeclByID200000A4}</code>"}, {}},
        {"Subprog", "200000A4", {"title=\"TMovementEvent (routine type)\">TMovementEvent (routine type)</a>"}, {}},
        {"Settings", "", {"<li><code>/work/Inventory/Source/Core</code></li>", "<dd>Delphi 13 (Win64)</dd>"}, {}},
        {"Home", "", {"Sign the installer before version 1.0 ships", "href=\"120000007.htm\""}, {}},
    };
    for (const Case &c : cases) {
        const bool source = std::string(c.Id) != "120000007";
        const std::string page = run.Page(c.Template, c.Id, source);
        for (const std::string &shown : c.Shows)
            EXPECT_THAT(page, HasSubstr(shown)) << c.Template << " " << c.Id;
        for (const std::string &lacking : c.Lacks)
            EXPECT_THAT(page, Not(HasSubstr(lacking))) << c.Template << " " << c.Id;
    }
}

// Documentation comments of the XML mode read as text: summary and remarks as text, the other elements
// under their labels, names in nested markup as code; nothing of the markup shows as tags.
TEST(DefaultTemplatePages, DocumentationCommentsReadAsText) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Items><General><ProjectName>P</ProjectName>"
                             "<XMLComments>1</XMLComments></General><Item kind=\"Module\" id=\"1\" modid=\"1\" link=\"1\">"
                             "<Name>U</Name></Item><Item kind=\"Function\" id=\"2\" modid=\"1\" link=\"1\"><Name>F</Name><Info>";
    const struct {
        const char *Info;
        std::vector<std::string> Shows;
    } cases[] = {
        {"<summary>Adds <c>A</c> to <paramref name=\"B\"/>; see <see cref=\"TList.Add\"/>.</summary>",
         {"<div class=\"doc\">Adds <code>A</code> to <code>B</code>; see <code>TList.Add</code>.</div>"}},
        {"<remarks>One.<para>Two.</para></remarks>", {"<div class=\"doc\">One.<span class=\"para\">Two.</span></div>"}},
        {"<param name=\"A\">The value.</param><returns>The sum.</returns><exception cref=\"EOverflow\">Too big.</exception>",
         {"<dt>Parameter <code>A</code></dt><dd>The value.</dd>", "<dt>Returns</dt><dd>The sum.</dd>",
          "<dt>Raises <code>EOverflow</code></dt><dd>Too big.</dd>"}},
        {"<typeparam name=\"T\">Any class.</typeparam><note>Unusual.</note>",
         {"<dt>Type parameter <code>T</code></dt><dd>Any class.</dd>", "<dt>Note</dt><dd>Unusual.</dd>"}},
    };
    for (const auto &c : cases) {
        TTemplateRun run(head + c.Info + "</Info></Item></Items>\n");
        ASSERT_TRUE(run.Loaded()) << c.Info;
        const std::string page = run.Page("Subprog", "2");
        for (const std::string &shown : c.Shows)
            EXPECT_THAT(page, HasSubstr(shown)) << c.Info;
        EXPECT_THAT(page, Not(HasSubstr("&lt;"))) << c.Info;
    }
}

TEST(DefaultTemplatePages, ALargeProjectKeepsEveryOutputLineShort) {
    // One module declaring 1,500 classes; one class with 1,500 members; a routine calling 1,500 routines;
    // a constant and a variable referred to in 1,500 places.
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Items><General><AppName>Tarnwick</AppName>"
           "<ProjectName>Big</ProjectName><IncludeSourceCode>1</IncludeSourceCode></General>"
           "<Item kind=\"Module\" id=\"1\" modid=\"1\" link=\"1\"><Name>BigUnit</Name><Used>";
    for (int i = 0; i < 1500; ++i)
        xml << "<Item id=\"1\" interface=\"1\"/>";
    xml << "</Used></Item><Item kind=\"Procedure\" id=\"2\" modid=\"1\" link=\"1\"><Name>CallsAll</Name><Calls>";
    for (int i = 0; i < 1500; ++i)
        xml << "<Item id=\"" << std::hex << std::uppercase << (0x100000 + i) << "\"/>";
    xml << "</Calls></Item>";
    for (const char *kind : {"Constant", "Variable"}) {
        xml << "<Item kind=\"" << kind << "\" id=\"" << (kind[0] == 'C' ? 3 : 4) << "\" modid=\"1\" link=\"1\"><Name>"
            << kind << "</Name><RefBy>";
        for (int i = 0; i < 1500; ++i)
            xml << "<Loc type=\"\" modid=\"1\" line=\"" << std::dec << i + 1 << "\"><Item id=\"2\"/></Loc>";
        xml << "</RefBy></Item>";
    }
    for (int i = 0; i < 1500; ++i) {
        xml << "<Item kind=\"Class\" id=\"" << std::hex << (0x200000 + i) << "\" modid=\"1\" link=\"1\"><Name>TClassWithALongName"
            << i << "</Name><InheritsID>200000</InheritsID><RefBy>";
        xml << "</RefBy></Item>";
        xml << "<Item kind=\"Procedure\" id=\"" << (0x100000 + i) << "\" modid=\"1\" link=\"1\"><Name>Method" << i
            << "</Name><ClaScope>Public</ClaScope><OwnerTypeID>200000</OwnerTypeID></Item>";
    }
    xml << "</Items>\n";
    TTemplateRun run(xml.str());
    ASSERT_TRUE(run.Loaded());
    const std::pair<const char *, const char *> pages[] = {
        {"Module", "1"}, {"Class", "200000"}, {"Subprog", "2"}, {"Constant", "3"}, {"Variable", "4"},
        {"Index", ""}, {"Contents", ""},
        {"ClassIndex", ""}, {"IdentifierIndex", ""}, {"SubprogIndex", ""}};
    for (const auto &[templ, id] : pages) {
        const std::string page = run.Page(templ, id);
        ASSERT_FALSE(page.empty()) << templ;
        EXPECT_EQ(FrameFault(page), "") << templ;
        EXPECT_GT(page.size(), 40000u) << templ;
    }
}

} // namespace
} // namespace tav

#include "site/xslt_transformation.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "foundation/exceptions.h"

namespace tav {

namespace {

// Network access off, no entity substitution, no DTD loading.
constexpr int SafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA;
// The data document also drops the indentation between its elements.
constexpr int DataParseOptions = SafeParseOptions | XML_PARSE_NOBLANKS;

// Where libxml2's and libxslt's messages of the running operation go, per thread.
thread_local std::string *ErrorSink = nullptr;

void AppendMessage(const char *text) {
    if (ErrorSink && text) *ErrorSink += text;
}

extern "C" void CollectGenericError(void *, const char *format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    AppendMessage(buffer);
}

extern "C" void CollectStructuredError(void *, xmlErrorPtr error) {
    if (!error || !ErrorSink) return;
    std::string text;
    if (error->file) {
        text += error->file;
        if (error->line > 0) text += ":" + std::to_string(error->line);
        text += ": ";
    }
    text += error->message ? error->message : "error";
    AppendMessage(text.c_str());
}

xsltDocLoaderFunc LibraryLoader = nullptr;

// Documents that templates read (includes, imports, document()) load as safely as the templates.
extern "C" xmlDocPtr SafeDocLoader(const xmlChar *uri, xmlDictPtr dict, int, void *ctxt, xsltLoadType type) {
    return LibraryLoader(uri, dict, SafeParseOptions, ctxt, type);
}

void InitLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        exsltRegisterAll();
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        xsltSetGenericErrorFunc(nullptr, CollectGenericError);
        LibraryLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(SafeDocLoader);
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(prefs);
        // A transformation numbers the elements of its source document before it starts, which writes
        // into the document that the pages share and walks all of it for every page. The data document
        // is numbered once when it is loaded; the library skips its own numbering while its debugger
        // status is not "none" (no debugger callbacks are installed, so nothing else changes).
        xsltSetDebuggerStatus(XSLT_DEBUG_RUN);
    });
}

xsltSecurityPrefsPtr SecurityPrefs() {
    return xsltGetDefaultSecurityPrefs();
}

// Collects the messages of one operation on the calling thread.
class TErrorCapture {
public:
    TErrorCapture() : FPrevious(ErrorSink) {
        ErrorSink = &Messages;
        xmlSetGenericErrorFunc(nullptr, CollectGenericError);
        xmlSetStructuredErrorFunc(nullptr, CollectStructuredError);
    }
    ~TErrorCapture() {
        ErrorSink = FPrevious;
        if (!FPrevious) {
            xmlSetStructuredErrorFunc(nullptr, nullptr);
            xmlSetGenericErrorFunc(nullptr, nullptr);
        }
    }
    TErrorCapture(const TErrorCapture &) = delete;
    TErrorCapture &operator=(const TErrorCapture &) = delete;

    // The messages on one line each joined by " ".
    std::string Text() const {
        std::string text;
        for (char c : Messages) {
            if (c == '\n' || c == '\r') {
                if (!text.empty() && text.back() != ' ') text += ' ';
            } else {
                text += c;
            }
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    std::string Messages;

private:
    std::string *FPrevious;
};

// Registers the `id` attribute of every item below the root as an XML id.
void RegisterItemIds(xmlDocPtr doc) {
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) return;
    for (xmlNodePtr node = root->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !xmlStrEqual(node->name, BAD_CAST "Item")) continue;
        xmlAttrPtr attr = xmlHasProp(node, BAD_CAST "id");
        if (!attr) continue;
        xmlChar *value = xmlNodeListGetString(doc, attr->children, 1);
        if (value && !xmlGetID(doc, value)) xmlAddID(nullptr, doc, value, attr);
        xmlFree(value);
    }
}

} // namespace

TXmlDataDocument::TXmlDataDocument(const std::string &fileName) {
    InitLibraries();
    TErrorCapture errors;
    FDoc = xmlReadFile(fileName.c_str(), nullptr, DataParseOptions);
    if (!FDoc) throw EFileError("Cannot load the XML data file " + fileName + ": " + errors.Text());
    Prepare();
}

TXmlDataDocument::TXmlDataDocument(std::string_view text, const std::string &baseName) {
    InitLibraries();
    TErrorCapture errors;
    FDoc = xmlReadMemory(text.data(), static_cast<int>(text.size()), baseName.c_str(), nullptr, DataParseOptions);
    if (!FDoc) throw EFileError("Cannot load the XML data file " + baseName + ": " + errors.Text());
    Prepare();
}

void TXmlDataDocument::Prepare() {
    auto *doc = static_cast<xmlDocPtr>(FDoc);
    xmlXPathOrderDocElems(doc);
    RegisterItemIds(doc);
}

TXmlDataDocument::~TXmlDataDocument() {
    xmlFreeDoc(static_cast<xmlDocPtr>(FDoc));
}

TCompiledStylesheet::TCompiledStylesheet(std::string_view text, const std::string &baseFileName) {
    InitLibraries();
    TErrorCapture errors;
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), baseFileName.c_str(), nullptr,
                                  SafeParseOptions);
    if (!doc) throw EOwnHandledError("The template " + baseFileName + " is not well-formed: " + errors.Text());
    xsltStylesheetPtr style = xsltParseStylesheetDoc(doc);
    if (!style || style->errors != 0 || !errors.Messages.empty()) {
        if (style)
            xsltFreeStylesheet(style);
        else
            xmlFreeDoc(doc);
        throw EOwnHandledError("The template " + baseFileName + " does not compile: " + errors.Text());
    }
    // Pages are UTF-8 whatever the template asks for.
    xmlFree(const_cast<xmlChar *>(style->encoding));
    style->encoding = xmlStrdup(BAD_CAST "UTF-8");
    // Blank nodes of the data document are dropped when it is loaded; stripping them again per page would
    // write into the document that all pages share.
    for (xsltStylesheetPtr s = style; s; s = s->imports) {
        s->stripAll = 0;
        if (s->stripSpaces) {
            xmlHashFree(s->stripSpaces, nullptr);
            s->stripSpaces = nullptr;
        }
    }
    FStyle = style;
}

TCompiledStylesheet::~TCompiledStylesheet() {
    xsltFreeStylesheet(static_cast<xsltStylesheetPtr>(FStyle));
}

std::string TransformXml(const TXmlDataDocument &document, const TCompiledStylesheet &stylesheet,
                         const TXsltParams &params) {
    auto *style = static_cast<xsltStylesheetPtr>(stylesheet.Style());
    auto *doc = static_cast<xmlDocPtr>(document.Doc());
    TErrorCapture errors;
    xsltTransformContextPtr ctxt = xsltNewTransformContext(style, doc);
    if (!ctxt) throw EOwnHandledError("The transformation cannot start: " + errors.Text());
    std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> ctxtGuard(ctxt, xsltFreeTransformContext);
    xsltSetCtxtSecurityPrefs(SecurityPrefs(), ctxt);
    xsltSetCtxtParseOptions(ctxt, SafeParseOptions);
    xsltSetTransformErrorFunc(ctxt, nullptr, CollectGenericError);
    std::vector<const char *> paramArray;
    for (const auto &[name, value] : params) {
        paramArray.push_back(name.c_str());
        paramArray.push_back(value.c_str());
    }
    paramArray.push_back(nullptr);
    if (xsltQuoteUserParams(ctxt, paramArray.data()) != 0)
        throw EOwnHandledError("The transformation's parameters are not accepted: " + errors.Text());
    xmlDocPtr result = xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, ctxt);
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> resultGuard(result, xmlFreeDoc);
    if (!result || ctxt->state != XSLT_STATE_OK || !errors.Messages.empty())
        throw EOwnHandledError("The transformation failed: " + errors.Text());
    xmlChar *bytes = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&bytes, &length, result, style) != 0)
        throw EOwnHandledError("The transformation's result cannot be written: " + errors.Text());
    std::string text(reinterpret_cast<const char *>(bytes ? bytes : BAD_CAST ""), static_cast<std::size_t>(length));
    xmlFree(bytes);
    return text;
}

} // namespace tav

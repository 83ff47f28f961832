// Helpers of the site tests: reading XML back with libxml2 the safe way, XPath queries, the texts of a
// string list.
#pragma once

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/string_list.h"

namespace tav::testing {

inline std::vector<std::string> Texts(const TStringList &list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts.push_back(list.Get(i));
    return texts;
}

// A document read with libxml2 without network, entity substitution or DTD loading; `Ok` is false when the
// parser reported any error or warning.
class TXmlDoc {
public:
    explicit TXmlDoc(std::string_view bytes) {
        xmlParserCtxtPtr context = xmlNewParserCtxt();
        FDoc = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        Ok = FDoc && context->wellFormed && context->nsWellFormed && context->errNo == 0;
        xmlFreeParserCtxt(context);
    }
    ~TXmlDoc() {
        if (FDoc) xmlFreeDoc(FDoc);
    }
    TXmlDoc(const TXmlDoc &) = delete;
    TXmlDoc &operator=(const TXmlDoc &) = delete;

    // The string value of an XPath expression ("" without a document).
    std::string Value(const std::string &xpath) const { return Eval("string(" + xpath + ")"); }
    int Count(const std::string &xpath) const { return std::stoi(Eval("count(" + xpath + ")")); }

    bool Ok = false;

private:
    std::string Eval(const std::string &expression) const {
        if (!FDoc) return "";
        xmlXPathContextPtr context = xmlXPathNewContext(FDoc);
        xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(expression.c_str()), context);
        std::string text;
        if (result) {
            xmlChar *s = xmlXPathCastToString(result);
            text = reinterpret_cast<const char *>(s);
            xmlFree(s);
            xmlXPathFreeObject(result);
        }
        xmlXPathFreeContext(context);
        return text;
    }

    xmlDocPtr FDoc = nullptr;
};

inline bool ParsesWithoutError(std::string_view bytes) {
    return TXmlDoc(bytes).Ok;
}

} // namespace tav::testing

// The XML data document and the XSL transformations of the site (libxml2, libxslt and EXSLT). The data
// document is loaded once and then only read, by any number of threads at once: it is loaded without
// network access, entity substitution, DTD loading or blank nodes, its elements are numbered once, and
// the `id` attributes of its items are registered so that templates find an item with the XPath
// function id() without a whole-document key table per transformation. Templates are compiled from
// memory; every compile and transformation runs with file writes, folder creation and network access
// forbidden. Errors carry libxml2's and libxslt's own messages.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tav {

class TXmlDataDocument {
public:
    // Raises EFileError naming the file when it does not load as XML.
    explicit TXmlDataDocument(const std::string &fileName);
    // The same for a text in memory (tests and benchmarks); `baseName` names it in messages.
    TXmlDataDocument(std::string_view text, const std::string &baseName);
    ~TXmlDataDocument();
    TXmlDataDocument(const TXmlDataDocument &) = delete;
    TXmlDataDocument &operator=(const TXmlDataDocument &) = delete;

    void *Doc() const noexcept { return FDoc; }

private:
    void Prepare();
    void *FDoc = nullptr;
};

class TCompiledStylesheet {
public:
    // Compiles the template text; `baseFileName` is its own path, so that includes and imports resolve
    // beside it. Raises EOwnHandledError with the parser's and compiler's messages.
    TCompiledStylesheet(std::string_view text, const std::string &baseFileName);
    ~TCompiledStylesheet();
    TCompiledStylesheet(const TCompiledStylesheet &) = delete;
    TCompiledStylesheet &operator=(const TCompiledStylesheet &) = delete;

    void *Style() const noexcept { return FStyle; }

private:
    void *FStyle = nullptr;
};

// Global string parameters of a transformation: name and value (the value is passed as text).
using TXsltParams = std::vector<std::pair<std::string, std::string>>;

// Applies the stylesheet to the document and returns the result as UTF-8 text. Raises
// EOwnHandledError with every message libxslt reported, even when it handed back a result.
std::string TransformXml(const TXmlDataDocument &document, const TCompiledStylesheet &stylesheet,
                         const TXsltParams &params);

} // namespace tav

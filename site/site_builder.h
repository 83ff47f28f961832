// The site builder of this system: where the templates are, how a page is named, which template makes
// the page of each kind of element, the class tree of the class diagrams, the links between pages
// (every link to an element's page also queues that page) and the tags of the three tag passes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/string_list.h"
#include "model/element_lists.h"
#include "model/locations.h"
#include "site/abs_site_builder.h"

namespace tav {

class TCodeHandler;
class TDsProjectOptionsHandler;
class TPascalType;

// The codes of the output tags.
enum TSiteTagCode : std::uint8_t {
    tagUnknown = 0,
    tagDocName = 1,
    tagDocPath,
    tagExtension,
    tagSource,
    tagDecl,
    tagDeclByID,
    tagIdName,
    tagTotalHier,
    tagFullUpDownHier,
    tagFullUpHier,
    tagUpHier,
    tagDownHier,
    tagUpDownHier,
    tagIMGON,
    tagIMGOFF,
    tagCODEON,
    tagCODEOFF,
    tagURLAON,
    tagURLAOFF,
    tagURLBON,
    tagURLBOFF,
    tagInit,
    tagFin,
    tagMainCode,
    tagDfmHier,
    tagAllModCallsHier,
    tagModCallsHier,
    tagModCalledByHier,
    tagCallsHier,
    tagCalledByHier,
};

// Removes from every line the smallest indent (in blanks) of the lines that are not blank, stopping at the
// first line without one.
void Dedent(TStringList &lines);

// A worker's state: the page context and the source cache of the excerpt tags.
class TSitePageContext : public TPageContext {
public:
    std::string SourceFile;
    TStringList SourceLines;
};

class TSiteBuilder : public TAbsSiteBuilder {
public:
    // `templatesFolder` empty: the option TemplatesDir, or the product's default templates folder when the
    // option UseDefaultTemplates is on.
    TSiteBuilder(TCodeHandler &codeHandler, const std::vector<TAbsElement *> &elements,
                 const TDsProjectOptionsHandler &options, const std::string &projectName,
                 const std::string &directSourceName, TAbsElement *firstElement, IProgress *progress,
                 const std::string &templatesFolder = {});
    ~TSiteBuilder() override;

    // The class tree (every class of the run below TObject; root classes get TObject as ancestor), the
    // support files copied, then the pages.
    void Build();

    // Links to an element's page (queued for the page being made); the escaped name when it gets none.
    std::string ElementLink(TPageContext &page, TAbsElement *element);
    std::string ElementDisplayLink(TPageContext &page, TAbsElement *element);
    // The class diagram of the class in one of the modes: 0 ancestors, 1 the tree above and beside, 2
    // ancestors and descendants, 3 the whole tree, 4 descendants. "-" when it shows nothing.
    std::string ClassDiagram(TPageContext &page, const TAbsElement *classType, std::uint8_t mode);

    // The output tag's code and, for "AllModCallsHier" and "DeclByID", its element; Depth for the two
    // depth tags. Raises EOwnHandledError for a depth or page id that is not a number.
    std::uint8_t ClassifyTag(const std::string &tagName, TAbsElement *&target, int &depth) const;

protected:
    std::string GetDocFileName(const TAbsElement *element, const std::string &templateName) const override;
    const TLoadedTemplate &GetTemplate(const TAbsElement *element, const std::string &templateName) const override;
    std::string GetTemplateName(const TAbsElement *element, const std::string &templateName) const override;
    void ExpandOutputTag(TPageContext &page, const std::string &tagName, std::string &value) override;
    void ExpandTemplateTag(TPageContext &page, const std::string &tagName, std::string &value) override;
    void PrepareForPages() override;
    std::unique_ptr<TPageContext> NewPageContext() override;

private:
    // The name of the template of an element's page; empty for an element without one.
    static std::string ElementTemplateName(const TAbsElement *element);
    // The output tags made of source excerpts and hierarchy diagrams.
    void ExpandSourceTag(TPageContext &page, std::uint8_t code, TAbsElement *target, int depth, std::string &value);
    std::string LinkTo(TPageContext &page, TAbsElement *element, const std::string &text);
    std::string RoutineLink(TPageContext &page, TAbsElement *element);
    std::string CallsDiagram(TPageContext &page, TAbsElement *routine);
    std::string CalledByDiagram(TPageContext &page, TAbsElement *routine);
    // The HTML listing of the element's lines from startLoc to endLoc (a module: all of its own file),
    // after a line break; empty when there is none.
    std::string SourceExcerpt(TPageContext &page, const TAbsElement *e, TLoc startLoc, TLoc endLoc, bool lineNumbers,
                              bool declaration);
    std::string EnumConstantDecl(TPageContext &page, const TAbsElement *e, bool full);
    std::string DeclarationText(TPageContext &page, const TAbsElement *e);
    std::string DeclByIdText(TPageContext &page, TAbsElement *target);
    std::string ModuleBlockExcerpt(TPageContext &page, const TAbsElement *module, std::uint8_t kind);
    static std::string CodeBlockHtml(const std::string &text);
    // The link of an identifier of a listing; `found` is the element it denotes.
    void ResolveIdentifierLink(TPageContext &page, std::string &linkHtml, std::string_view identifier,
                               const TAbsElement *listed, TAbsElement *&found, TLoc loc);
    void IndexLinkTargets();

    TCodeHandler &FCodeHandler;
    const TDsProjectOptionsHandler &FOptions;
    std::vector<TPascalType *> FClassList;
    std::vector<int> FClassLevels;
    int FMaxClassLevel = 0;
    // Every element of the run by its id.
    std::unordered_map<std::uint64_t, TAbsElement *> FElementsById;
    // The elements of the lists that identifiers link to, by name id, in list order.
    std::array<std::unordered_map<std::int32_t, std::vector<TAbsElement *>>, IdListCount> FElementsByName;
};

} // namespace tav

#include "site/site_builder.h"

#include <algorithm>

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/platform_folders.h"
#include "model/analysis_globals.h"
#include "model/element_ancestry.h"
#include "model/element_classes.h"
#include "model/element_ids.h"
#include "model/element_names.h"
#include "model/element_tests.h"
#include "project/code_handler.h"
#include "project/project_options.h"
#include "site/module_queries.h"
#include "site/output_filters.h"
#include "site/project_xml.h"

namespace tav {

namespace {

TSiteBuilderParams BuilderParams(const std::vector<TAbsElement *> &elements, const TDsProjectOptionsHandler &options,
                                 const std::string &projectName, const std::string &directSourceName,
                                 TAbsElement *firstElement, IProgress *progress, const std::string &templatesFolder) {
    const TDsProjectOptions &o = options.Options;
    TSiteBuilderParams params;
    params.Elements = elements;
    params.UseDefaultTemplates = o.UseDefaultTemplates;
    params.OutputRoot = options.GetOutputRootDir();
    if (!templatesFolder.empty())
        params.TemplatesFolder = templatesFolder;
    else if (o.UseDefaultTemplates)
        params.TemplatesFolder = GetDocumentsSubfolder("Velkora", "Tarnwick", "Templates/Default/");
    else
        params.TemplatesFolder = o.TemplatesDir;
    params.PrimaryTemplates = o.PrimaryTemplates;
    params.ProjectName = projectName;
    params.DirectSourceName = directSourceName;
    params.FileExtension = o.FileExtension;
    params.FirstElement = firstElement;
    params.Progress = progress;
    return params;
}

const char *const EmphasisStart = "</font><font class=\"HierIdEmp\">";
const char *const EmphasisEnd = "</font><font class=\"HierId\">";

} // namespace

TSiteBuilder::TSiteBuilder(TCodeHandler &codeHandler, const std::vector<TAbsElement *> &elements,
                           const TDsProjectOptionsHandler &options, const std::string &projectName,
                           const std::string &directSourceName, TAbsElement *firstElement, IProgress *progress,
                           const std::string &templatesFolder)
    : TAbsSiteBuilder(BuilderParams(elements, options, projectName, directSourceName, firstElement, progress,
                                    templatesFolder)),
      FCodeHandler(codeHandler), FOptions(options) {}

TSiteBuilder::~TSiteBuilder() = default;

void TSiteBuilder::Build() {
    DoStatus("Preloading class hierarchy", "");
    TPascalType *tobject = RootObjectType;
    std::vector<TPascalType *> classes;
    const TIdList &types = *FCodeHandler.Context().IdLists[ilTypes];
    for (int i = 0; i < types.GetCount(); ++i) {
        TAbsElement *element = types.GetItem(i);
        if (!IsExactly<TPascalType>(element) || GetTypeKind(element) != ktClass) continue;
        auto *type = static_cast<TPascalType *>(element);
        if (!type->Owner && type != tobject && !type->IsPredefined() && tobject) type->SetOwner(tobject);
        classes.push_back(type);
    }
    FClassList.clear();
    FClassLevels.clear();
    FMaxClassLevel = 0;
    if (tobject) AddClassSubtree(FClassList, FClassLevels, classes, tobject, 0, FMaxClassLevel);
    if (!FClassList.empty()) ++FMaxClassLevel;
    DoStatus("Building documents", "");
    CopyTemplateFiles(TemplateDir, OutputDir, FOptions.Options.CopyFilesInSubDirs);
    ProcessDocuments();
}

void TSiteBuilder::PrepareForPages() {
    // Names and member indexes are made on first use: fill them here, before pages are made on several
    // threads.
    FElementsById.clear();
    const TIdLists &lists = FCodeHandler.Context().IdLists;
    for (int l = 0; l < IdListCount; ++l) {
        if (!lists[static_cast<std::size_t>(l)]) continue;
        const TIdList &list = *lists[static_cast<std::size_t>(l)];
        for (int i = 0; i < list.GetCount(); ++i) {
            TAbsElement *element = list.GetItem(i);
            if (!element) continue;
            (void)element->GetName();
            FElementsById.emplace(ElementId(element), element);
            // Member lists index their names on the first look-up.
            if (auto *type = As<TPascalType>(element)) {
                (void)type->Members.Contains(0);
                (void)type->ClassMembers.Contains(0);
            }
        }
    }
    if (RootObjectType) (void)RootObjectType->GetName();
    IndexLinkTargets();
}

std::string TSiteBuilder::GetDocFileName(const TAbsElement *element, const std::string &templateName) const {
    const std::string name = element ? ElementIdText(element) : ExtractFileNameWithoutExt(templateName);
    return OutputDir + name + "." + FileExtension;
}

std::string TSiteBuilder::ElementTemplateName(const TAbsElement *element) {
    if (IsA<TPascalConstant>(element)) return "Constant.xsl";
    if (IsA<TAbsPascalVariable>(element)) return "Variable.xsl";
    if (IsA<TAbsSubprog>(element)) return "Subprog.xsl";
    if (IsExactly<TPascalType>(element)) {
        const auto kind = GetTypeKind(element);
        if (kind == ktDispInterface || kind == ktInterface) return "Interface.xsl";
        if (kind == ktClass) return "Class.xsl";
    }
    if (IsA<TPascalType>(element)) return "Type.xsl";
    if (IsA<TModule>(element)) return "Module.xsl";
    return {};
}

std::string TSiteBuilder::GetTemplateName(const TAbsElement *element, const std::string &templateName) const {
    return element ? ElementTemplateName(element) : templateName;
}

const TLoadedTemplate &TSiteBuilder::GetTemplate(const TAbsElement *element, const std::string &templateName) const {
    const std::string name = GetTemplateName(element, templateName);
    if (const TLoadedTemplate *loaded = FindTemplate(name)) return *loaded;
    if (element)
        throw EOwnHandledError("Template " + name + " missing. Obj: " + element->GetName() +
                               " FileName: " + templateName);
    throw EOwnHandledError("Template " + name + " missing. FileName: " + templateName);
}

// ---- Links

std::string TSiteBuilder::LinkTo(TPageContext &page, TAbsElement *element, const std::string &text) {
    page.Links.push_back(element);
    // The routine of a procedural type has no name; a link without text could not be followed.
    return AnchorLink(ExtractFileName(GetDocFileName(element, {})), text.empty() ? "(no name)" : text, true,
                      HtmlEscape(FCodeHandler.GetFullName(element)));
}

std::string TSiteBuilder::ElementLink(TPageContext &page, TAbsElement *element) {
    if (!IsLinkedElement(element, FOptions.Options, FCodeHandler)) return HtmlEscape(GenericDisplayName(element));
    return LinkTo(page, element, element->GetName());
}

std::string TSiteBuilder::ElementDisplayLink(TPageContext &page, TAbsElement *element) {
    if (!IsLinkedElement(element, FOptions.Options, FCodeHandler)) return HtmlEscape(GenericDisplayName(element));
    return LinkTo(page, element, IsBaseElement(element) ? GenericDisplayName(element) : element->GetName());
}

std::string TSiteBuilder::ClassDiagram(TPageContext &page, const TAbsElement *classType, std::uint8_t mode) {
    std::string result = "<pre><font class=\"HierId\">\r\n";
    bool any = false;
    const auto found = std::find(FClassList.begin(), FClassList.end(), classType);
    if (classType && found != FClassList.end()) {
        const int index = static_cast<int>(found - FClassList.begin());
        const int last = static_cast<int>(FClassList.size()) - 1;
        const int depth = FClassLevels[static_cast<std::size_t>(index)];
        std::vector<bool> siblingFlags(static_cast<std::size_t>(FMaxClassLevel) + 1, false);
        const int base = mode == 4 ? depth : 0;
        const int first = mode == 4 ? index : 0;
        int stop = last;
        if (mode == 0) {
            stop = index;
        } else if (mode == 1) {
            for (int i = index + 1; i <= last; ++i)
                if (FClassLevels[static_cast<std::size_t>(i)] < depth) {
                    stop = i - 1;
                    break;
                }
        }
        for (int i = first; i <= stop; ++i) {
            TPascalType *p = FClassList[static_cast<std::size_t>(i)];
            if (!p) continue;
            bool shown = false;
            switch (mode) {
            case 0: shown = p == classType || IsAncestorType(p, classType); break;
            case 1: shown = !IsAncestorType(classType, p); break;
            case 2: shown = p == classType || IsAncestorType(p, classType) || IsAncestorType(classType, p); break;
            case 3: shown = true; break;
            case 4: shown = p == classType || IsAncestorType(classType, p); break;
            default: break;
            }
            if (!shown) continue;
            const int level = FClassLevels[static_cast<std::size_t>(i)] - base;
            bool more = false;
            for (int j = i + 1; j <= stop; ++j) {
                const int l = FClassLevels[static_cast<std::size_t>(j)] - base;
                if (l < level) break;
                if (l == level) {
                    more = true;
                    break;
                }
            }
            if (level >= 0 && static_cast<std::size_t>(level) < siblingFlags.size())
                siblingFlags[static_cast<std::size_t>(level)] = more;
            result += TreeLinePrefix(level, siblingFlags, mode == 0 || mode == 2, depth);
            if (p == classType)
                result += EmphasisStart + HtmlEscape(GenericDisplayName(p)) + EmphasisEnd;
            else if (FCodeHandler.IsInSelectedModule(p))
                result += ElementDisplayLink(page, p);
            else
                result += HtmlEscape(GenericDisplayName(p));
            result += "\r\n";
            any = true;
        }
    }
    if (!any) return "-";
    return result + "</font></pre>\r\n";
}

} // namespace tav

// The output tags made of source excerpts, code blocks, declarations and hierarchy diagrams, and the
// links of the identifiers in listings.
#include <algorithm>
#include <climits>

#include "foundation/file_utils.h"
#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_names.h"
#include "model/element_tests.h"
#include "model/source_locator.h"
#include "model/subprog_queries.h"
#include "project/code_handler.h"
#include "project/project_options.h"
#include "site/hierarchies.h"
#include "site/module_queries.h"
#include "site/output_filters.h"
#include "site/site_builder.h"
#include "site/source_listing.h"
#include "source/location_helpers.h"
#include "source/source_module.h"
#include "source/source_module_list.h"
#include "source/text_trim.h"

namespace tav {

namespace {

constexpr auto MainBlock = static_cast<std::uint8_t>(TElementFlag::Main_Block);
constexpr auto InitBlock = static_cast<std::uint8_t>(TElementFlag::Init_Block);
constexpr auto FinalBlock = static_cast<std::uint8_t>(TElementFlag::Final_Block);

const char *const EmphasisStart = "</font><font class=\"HierIdEmp\">";
const char *const EmphasisEnd = "</font><font class=\"HierId\">";

// The lists searched for an identifier's link, in order, with the option that links them.
struct TLinkedList {
    TIdListIndex List;
    bool TDsProjectOptions::*Option; // nil: never linked
};

const TLinkedList LinkedLists[] = {
    {ilProcedures, &TDsProjectOptions::HyperlinkSubprogs},  {ilFunctions, &TDsProjectOptions::HyperlinkSubprogs},
    {ilParameters, nullptr},                                {ilConstants, &TDsProjectOptions::HyperlinkConstants},
    {ilConstructors, &TDsProjectOptions::HyperlinkSubprogs}, {ilDestructors, &TDsProjectOptions::HyperlinkSubprogs},
    {ilStrucProcedures, &TDsProjectOptions::HyperlinkSubprogs},
    {ilStrucFunctions, &TDsProjectOptions::HyperlinkSubprogs}, {ilTypes, &TDsProjectOptions::HyperlinkTypes},
    {ilVariables, &TDsProjectOptions::HyperlinkVariables},   {ilFields, &TDsProjectOptions::HyperlinkFields},
    {ilProperties, &TDsProjectOptions::HyperlinkProperties}, {ilOperators, &TDsProjectOptions::HyperlinkOperators},
};

bool IsMemberDeclClass(const TAbsElement *e) {
    switch (e->ElemClass()) {
    case TElemClass::PascalField:
    case TElemClass::PascalFieldInstance:
    case TElemClass::PascalStrucProcedure:
    case TElemClass::PascalStrucFunction:
    case TElemClass::PascalConstructor:
    case TElemClass::PascalDestructor:
    case TElemClass::PascalOperator:
    case TElemClass::PascalProperty: return true;
    case TElemClass::PascalType: return GetTypeKind(e) == ktClass;
    default: return false;
    }
}

TLoc DeclEnd(const TAbsElement *e) {
    return {e->DeclBegins.ModIndex, e->DeclEndLine};
}

} // namespace

void Dedent(TStringList &lines) {
    int indent = INT_MAX;
    for (int i = 0; i < lines.GetCount() && indent > 0; ++i) {
        const std::string &line = lines.Get(i);
        if (TrimBlanks(line).empty()) continue;
        int blanks = 0;
        while (blanks < static_cast<int>(line.size()) && line[static_cast<std::size_t>(blanks)] == ' ') ++blanks;
        indent = std::min(indent, blanks);
    }
    if (indent == INT_MAX || indent < 1) return;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const std::string &line = lines.Get(i);
        lines.Put(i, line.size() > static_cast<std::size_t>(indent) ? line.substr(static_cast<std::size_t>(indent))
                                                                     : std::string());
    }
}

std::unique_ptr<TPageContext> TSiteBuilder::NewPageContext() {
    return std::make_unique<TSitePageContext>();
}

void TSiteBuilder::IndexLinkTargets() {
    const TIdLists &lists = FCodeHandler.Context().IdLists;
    for (auto &byName : FElementsByName)
        byName.clear();
    for (const TIdListIndex index : {ilProcedures, ilFunctions, ilParameters, ilConstants, ilConstructors,
                                     ilDestructors, ilStrucProcedures, ilStrucFunctions, ilTypes, ilVariables,
                                     ilFields, ilProperties, ilOperators, ilModules}) {
        const TIdList &list = *lists[index];
        auto &byName = FElementsByName[index];
        for (int i = 0; i < list.GetCount(); ++i)
            if (TAbsElement *x = list.GetItem(i)) byName[x->NameId].push_back(x);
    }
}

void TSiteBuilder::ResolveIdentifierLink(TPageContext &page, std::string &linkHtml, std::string_view identifier,
                                         const TAbsElement *listed, TAbsElement *&found, TLoc loc) {
    linkHtml.clear();
    const int id = FCodeHandler.Context().Identifiers->IndexOf(identifier);
    if (id < 0) return;
    const TDsProjectOptions &options = FOptions.Options;
    for (const TLinkedList &entry : LinkedLists) {
        if (!linkHtml.empty()) return;
        const auto &byName = FElementsByName[entry.List];
        const auto named = byName.find(id);
        if (named == byName.end()) continue;
        for (TAbsElement *x : named->second) {
            if (!x->IsAtLoc(loc)) continue;
            found = x;
            if (entry.Option && options.*entry.Option && !x->IsLocalScope() && x != listed &&
                FCodeHandler.IsInSelectedModule(x))
                linkHtml = ElementLink(page, x);
            break;
        }
    }
    if (!linkHtml.empty()) return;
    const auto &modules = FElementsByName[ilModules];
    const auto named = modules.find(id);
    if (named == modules.end()) return;
    for (TAbsElement *m : named->second) {
        if (m->GetModIdx() == -1) continue;
        found = m;
        if ((!listed || m->GetModIdx() != listed->GetModIdx()) && FCodeHandler.IsInSelectedModule(m))
            linkHtml = ElementLink(page, m);
        return;
    }
}

std::string TSiteBuilder::SourceExcerpt(TPageContext &page, const TAbsElement *e, TLoc startLoc, TLoc endLoc,
                                        bool lineNumbers, bool declaration) {
    auto &context = static_cast<TSitePageContext &>(page);
    const TModIndex modIndex = e->GetModIdx();
    if (modIndex == -1) return {};
    const TSourceModuleList *modules = FCodeHandler.Context().Modules.get();
    const TSourceModule *module = modules && modIndex < modules->GetCount() ? modules->GetModule(modIndex) : nullptr;
    const bool isModule = IsExactly<TModule>(e);
    int firstRow = 1, lastRow = 0;
    std::string file;
    if (isModule) {
        if (!module || module->Files.GetCount() == 0) return {};
        file = module->Files.Get(0);
    } else {
        if (!declaration && IsAbstract(e)) return {};
        firstRow = LocRow(startLoc);
        lastRow = LocRow(endLoc);
        file = LocFilePath(startLoc);
        if (lastRow < firstRow) return {};
    }
    THtmlCodeStream stream(isModule, lineNumbers, !declaration, module);
    if (!SameTextAscii(file, context.SourceFile)) {
        context.SourceLines.Clear();
        context.SourceFile.clear();
        LoadStringsWithRetry(file, context.SourceLines);
        context.SourceFile = file;
    }
    TStringList lines;
    if (isModule) {
        lines = context.SourceLines;
    } else {
        for (int row = firstRow; row <= lastRow && row - 1 < context.SourceLines.GetCount(); ++row)
            if (row >= 1) lines.Add(context.SourceLines.Get(row - 1));
    }
    // The cached lines stay as read, so an excerpt does not depend on the pages made before it.
    Dedent(lines);
    const TDsProjectOptions &options = FOptions.Options;
    TSourceListingOptions listing;
    listing.FilesParsed = FOptions.ParserOptions.FilesParsed;
    listing.SourceListing = !declaration;
    listing.HiLiUnusedIds = !declaration && options.SourceHiLiUnusedID;
    listing.HiLiExposedIds = !declaration && options.SourceHiLiExposedID;
    listing.HiLiExposedUnusedIds = !declaration && options.SourceHiLiExposedUnUsedID;
    const bool memberDecl = declaration && !isModule && IsMemberDeclClass(e);
    WriteSourceListing(
        lines, e, stream,
        [&](std::string &linkHtml, std::string_view identifier, const TAbsElement *listed, TAbsElement *&found,
            TLoc loc) { ResolveIdentifierLink(page, linkHtml, identifier, listed, found, loc); },
        module, modIndex, firstRow - 1, listing, memberDecl);
    return "\r\n" + stream.Text();
}

std::string TSiteBuilder::EnumConstantDecl(TPageContext &page, const TAbsElement *e, bool full) {
    const TSourceModuleList *modules = FCodeHandler.Context().Modules.get();
    const TModIndex modIndex = e->GetModIdx();
    const TSourceModule *module =
        modules && modIndex >= 0 && modIndex < modules->GetCount() ? modules->GetModule(modIndex) : nullptr;
    THtmlCodeStream stream(false, false, false, module);
    stream.Reset(0);
    if (full) {
        stream.WriteConstant(e->GetName(), "", true, false);
        stream.WriteSymbol(" (");
    }
    TAbsElement *owner = IsBaseElement(e) ? static_cast<const TAbsBaseElement *>(e)->Owner : nullptr;
    if (owner)
        stream.WriteLinkedIdentifier(owner->GetName(), ElementLink(page, owner), true, false);
    else
        stream.WriteIdentifier(e->GetName(), "", true, false);
    if (full) stream.WriteSymbol(")");
    if (stream.LineOpen) {
        stream.Write("</span>");
        stream.LineOpen = false;
    }
    return "\r\n" + stream.Text() + "\r\n";
}

std::string TSiteBuilder::DeclarationText(TPageContext &page, const TAbsElement *e) {
    if (IsExactly<TPascalConstant>(e) && e->HasFlag(TElementFlag::Enumerated)) return EnumConstantDecl(page, e, true);
    return SourceExcerpt(page, e, e->DeclBegins, DeclEnd(e), false, true);
}

std::string TSiteBuilder::CodeBlockHtml(const std::string &text) {
    THtmlCodeStream stream(false, false, false, nullptr);
    TStringList lines;
    lines.SetText(text);
    Dedent(lines);
    WriteCodeBlockListing(lines, stream);
    return "\r\n" + stream.Text();
}

std::string TSiteBuilder::ModuleBlockExcerpt(TPageContext &page, const TAbsElement *e, std::uint8_t kind) {
    const TModuleBlock *block = FindModuleBlock(e->GetModIdx(), kind);
    if (!block) return "-";
    const TLoc start = block->GetDefinitionLoc();
    TLoc stop = block->GetEndLoc();
    if (kind == InitBlock && FindModuleBlock(e->GetModIdx(), FinalBlock)) --stop.Line;
    std::string value = SourceExcerpt(page, block, start, stop, false, false);
    return TrimBlanks(value).empty() ? "-" : value;
}

std::string TSiteBuilder::DeclByIdText(TPageContext &page, TAbsElement *t) {
    if (!t) return {};
    std::string value;
    if (IsBaseElement(t) && t->HasFlag(TElementFlag::Enumerated)) {
        value = EnumConstantDecl(page, t, false);
    } else if (IsExactly<TPascalConstant>(t)) {
        value = SourceExcerpt(page, t, t->DeclBegins, DeclEnd(t), false, true);
        const std::size_t colon = value.find(">:<"), equals = value.find(">=<");
        const std::size_t at = std::min(colon, equals);
        if (at != std::string::npos) value = "<span><span><" + value.substr(at + 3);
        const std::string semicolon = "<span class=\"Uh\">;</span>";
        if (const std::size_t s = value.find(semicolon); s != std::string::npos) value.erase(s, semicolon.size());
    } else if (IsExactly<TModuleBlock>(t)) {
        value = "-";
    } else {
        value = FOptions.Options.IncludeSourceCode ? SourceExcerpt(page, t, t->DeclBegins, DeclEnd(t), false, true)
                                                   : "-";
    }
    if (const std::size_t c = value.find("<span class=\"Cmt\">//"); c != std::string::npos)
        value = value.substr(0, c) + "</span>";
    return value;
}

// ---- Call diagrams

std::string TSiteBuilder::RoutineLink(TPageContext &page, TAbsElement *element) {
    const bool linked = IsLinkedElement(element, FOptions.Options, FCodeHandler);
    std::string result;
    if (IsExactly<TModuleBlock>(element)) {
        const std::string text = FCodeHandler.GetUnitName(element) + "." + element->GetFullName();
        result = linked ? LinkTo(page, element, text) : HtmlEscape(text);
        return result;
    }
    TAbsElement *owner = IsA<TAbsSubprog>(element) ? static_cast<TAbsBaseElement *>(element)->Owner : nullptr;
    if (owner) {
        if (IsLinkedElement(owner, FOptions.Options, FCodeHandler)) {
            const std::string routine = linked ? LinkTo(page, element, GenericDisplayName(element))
                                               : HtmlEscape(GenericDisplayName(element));
            return LinkTo(page, owner, GenericDisplayName(owner)) + "." + routine;
        }
        if (linked) page.Links.push_back(element);
        return HtmlEscape(GenericDisplayName(owner)) + "." + HtmlEscape(GenericDisplayName(element));
    }
    return linked ? LinkTo(page, element, GenericDisplayName(element)) : HtmlEscape(GenericDisplayName(element));
}

std::string TSiteBuilder::CallsDiagram(TPageContext &page, TAbsElement *routine) {
    if (!IsA<TAbsSubprog>(routine)) return {};
    THierarchyList tree;
    THierarchyVisits visits;
    int maxLevel = 0;
    BuildCallTree(FCodeHandler, tree, maxLevel, static_cast<TAbsSubprog *>(routine), 0, false, false, true, visits);
    if (tree.empty()) return {};
    const TSelectedModuleTest selected = [this](const TAbsElement *x) { return FCodeHandler.IsInSelectedModule(x); };
    std::vector<bool> siblingFlags(static_cast<std::size_t>(maxLevel) + 1, false);
    std::string result(HierarchyBegin);
    for (const THierarchyRec &rec : tree) {
        if (static_cast<std::size_t>(rec.Level) < siblingFlags.size())
            siblingFlags[static_cast<std::size_t>(rec.Level)] = !rec.IsLast;
        result += TreeLinePrefix(rec.Level, siblingFlags, false, 0);
        if (rec.Recursive)
            result += "..(rec)..";
        else if (rec.Element == routine)
            result += EmphasisStart + HtmlEscape(GenericDisplayFullName(routine)) + EmphasisEnd;
        else
            result += RoutineLink(page, rec.Element);
        if (rec.Visited && CallsIntoReportedModule(static_cast<const TAbsSubprog *>(rec.Element), selected))
            result += "...";
        result += "\r\n";
    }
    return result + std::string(HierarchyEnd);
}

std::string TSiteBuilder::CalledByDiagram(TPageContext &page, TAbsElement *routine) {
    if (!IsA<TAbsSubprog>(routine)) return {};
    THierarchyList tree;
    THierarchyVisits visits;
    int maxLevel = 0;
    BuildCallTree(FCodeHandler, tree, maxLevel, static_cast<TAbsSubprog *>(routine), 0, true, false, true, visits);
    if (tree.empty()) return {};
    const TSelectedModuleTest selected = [this](const TAbsElement *x) { return FCodeHandler.IsInSelectedModule(x); };
    const auto nameOf = [&](const TAbsElement *x) {
        return IsExactly<TModuleBlock>(x) ? FCodeHandler.GetUnitName(x) + "." + GenericDisplayFullName(x)
                                          : GenericDisplayFullName(x);
    };
    const auto showVisited = [&](const THierarchyRec &rec) {
        return rec.Visited && IsCalledFromReportedModule(static_cast<const TAbsSubprog *>(rec.Element), selected);
    };
    int width = 0;
    for (const THierarchyRec &rec : tree) {
        const int extra = rec.Recursive ? 9 : showVisited(rec) ? 3 : 0;
        width = std::max(width, 2 * rec.Level + static_cast<int>(Utf8Length(nameOf(rec.Element))) + extra);
    }
    std::vector<bool> siblingFlags(static_cast<std::size_t>(maxLevel) + 1, false);
    std::string result(HierarchyBegin);
    for (const THierarchyRec &rec : tree) {
        if (static_cast<std::size_t>(rec.Level) < siblingFlags.size())
            siblingFlags[static_cast<std::size_t>(rec.Level)] = !rec.IsLast;
        std::string name, text;
        if (rec.Recursive) {
            name = text = "..(rec)..";
        } else {
            name = nameOf(rec.Element);
            text = rec.Element == routine ? EmphasisStart + HtmlEscape(name) + EmphasisEnd
                                          : RoutineLink(page, rec.Element);
            if (showVisited(rec)) {
                name += "...";
                text += "...";
            }
        }
        result += NbspPadding(width - static_cast<int>(Utf8Length(name)) - 2 * rec.Level) + text +
                  MirroredTreeLineSuffix(rec.Level, siblingFlags) + "\r\n";
    }
    return result + std::string(HierarchyEnd);
}

// ---- The tags

void TSiteBuilder::ExpandSourceTag(TPageContext &page, std::uint8_t code, TAbsElement *target, int depth,
                                   std::string &value) {
    TDsTaggedDocProducer &sender = page.Producer;
    TAbsElement *e = sender.Element;
    const TDsProjectOptions &options = FOptions.Options;
    const TLinkMaker link = [&](std::string &html, const TAbsElement *x) {
        html = ElementLink(page, const_cast<TAbsElement *>(x));
    };
    switch (code) {
    case tagCODEOFF:
        if (sender.Capturing) sender.StopCapture(-10);
        value = "<pre class=\"Code\">" + CodeBlockHtml(sender.GetCapturedText()) + "</pre>";
        return;
    case tagDeclByID: value = DeclByIdText(page, target); return;
    case tagAllModCallsHier: value = target ? ModuleUsesHierarchy(target, INT_MAX, link) : ""; return;
    default: break;
    }
    if (!e) {
        if (code == tagInit || code == tagFin || code == tagMainCode) value = "-";
        return;
    }
    switch (code) {
    case tagSource: {
        const TLoc start = e->GetDefinitionLoc(), stop = e->GetEndLoc();
        if (options.IncludeSourceCode && !IsLocNone(start) && !IsLocNone(stop))
            value = SourceExcerpt(page, e, start, stop, options.SourceLineNumbers, false);
        break;
    }
    case tagDecl: value = DeclarationText(page, e); break;
    case tagInit: value = ModuleBlockExcerpt(page, e, InitBlock); break;
    case tagFin: value = ModuleBlockExcerpt(page, e, FinalBlock); break;
    case tagMainCode: value = ModuleBlockExcerpt(page, e, MainBlock); break;
    case tagDfmHier: value = FormHierarchy(e, link, FCodeHandler); break;
    case tagModCallsHier: value = ModuleUsesHierarchy(e, depth, link); break;
    case tagModCalledByHier: value = ModuleUsedByHierarchy(e, depth, link); break;
    case tagCallsHier: value = CallsDiagram(page, e); break;
    case tagCalledByHier: value = CalledByDiagram(page, e); break;
    default: break;
    }
}

} // namespace tav

#include "site/hierarchies.h"

#include <algorithm>
#include <climits>

#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_lookups.h"
#include "project/code_handler.h"
#include "site/module_queries.h"
#include "site/output_filters.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {

namespace {

constexpr std::string_view LineEnd = "\r\n";

const TIdList *ContextList(TIdListIndex index) {
    return AnalysisGlobals ? AnalysisGlobals->IdLists[index].get() : nullptr;
}

TSourceModuleList *ContextModules() {
    return AnalysisGlobals ? AnalysisGlobals->Modules.get() : nullptr;
}

bool EntryIsUsed(const std::vector<void *> &marks, int entry) {
    return static_cast<std::size_t>(entry) < marks.size() && ListObjectToInt(marks[static_cast<std::size_t>(entry)]) != 0;
}

int EntryModuleIndex(const TStringList &uses, int entry) {
    return static_cast<int>(ListObjectToInt(uses.GetObject(entry)));
}

// Appends the reported modules of the entries of a uses list that are marked used, in list order.
void AddUsedModules(const TStringList &uses, const std::vector<void *> &marks, const TSourceModuleList &modules,
                    std::vector<const TSourceModule *> &out) {
    for (int i = 0; i < uses.GetCount(); ++i) {
        if (!EntryIsUsed(marks, i)) continue;
        const TSourceModule *used = modules.GetModule(EntryModuleIndex(uses, i));
        if (used && used->Reported) out.push_back(used);
    }
}

// An entry of the uses list that is marked used names the module index.
bool UsesThroughList(const TStringList &uses, const std::vector<void *> &marks, int moduleIndex) {
    for (int i = 0; i < uses.GetCount(); ++i)
        if (EntryModuleIndex(uses, i) == moduleIndex && EntryIsUsed(marks, i)) return true;
    return false;
}

// The reported modules related to the module: those it uses, or with `usedBy` those that use it.
std::vector<const TSourceModule *> RelatedModules(int moduleIndex, bool usedBy) {
    std::vector<const TSourceModule *> related;
    const TSourceModuleList *modules = ContextModules();
    if (!modules) return related;
    if (!usedBy) {
        const TSourceModule *module = modules->GetModule(moduleIndex);
        if (!module) return related;
        AddUsedModules(module->InterfaceUses, module->InterfaceUsesUsage, *modules, related);
        AddUsedModules(module->ImplementationUses, module->ImplementationUsesUsage, *modules, related);
        return related;
    }
    for (int m = 0; m < modules->GetCount(); ++m) {
        const TSourceModule *user = modules->GetModule(m);
        if (!user || !user->Reported) continue;
        if (UsesThroughList(user->InterfaceUses, user->InterfaceUsesUsage, moduleIndex) ||
            UsesThroughList(user->ImplementationUses, user->ImplementationUsesUsage, moduleIndex))
            related.push_back(user);
    }
    return related;
}

std::string LinkOrName(const TAbsElement *element, const TLinkMaker &linkMaker) {
    if (!linkMaker) return HtmlEscape(element->GetName());
    std::string html;
    linkMaker(html, element);
    return html;
}

// The sibling flag of the record's level is set before its glyphs are taken.
void SetSiblingFlag(std::vector<bool> &flags, const THierarchyRec &rec) {
    const auto level = static_cast<std::size_t>(std::max(rec.Level, 0));
    if (flags.size() <= level) flags.resize(level + 1);
    flags[level] = !rec.IsLast;
}

bool ShowsOtherElement(const THierarchyList &list, const TAbsElement *element) {
    return std::any_of(list.begin(), list.end(), [element](const THierarchyRec &r) { return r.Element != element; });
}

// The tree builders walk depth first with a stack of their own (a call chain can be longer than the
// thread's stack allows); lines come in the order of a recursive walk. Children are pushed last first.
struct TPendingLine {
    TAbsElement *Element;
    int Level;
    bool Recursive;
    bool IsLast;
};

} // namespace

std::string HierarchyElementText(const THierarchyRec &rec, const TAbsElement *ownElement,
                                 const TLinkMaker &linkMaker, bool showVisited) {
    std::string text;
    if (rec.Recursive) {
        text = "..(rec)..";
    } else if (rec.Element == ownElement) {
        text = "</font><font class=\"HierIdEmp\">";
        text += HtmlEscape(rec.Element->GetName());
        text += "</font><font class=\"HierId\">";
    } else {
        text = LinkOrName(rec.Element, linkMaker);
    }
    if (showVisited) text += "...";
    return text;
}

void BuildCallTree(const TCodeHandler &handler, THierarchyList &list, int &maxLevel, TAbsSubprog *routine,
                   int level, bool calledBy, bool recursive, bool isLast, THierarchyVisits &visited) {
    std::vector<TPendingLine> stack;
    if (routine) stack.push_back({routine, level, recursive, isLast});
    std::vector<TAbsSubprog *> children;
    while (!stack.empty()) {
        const TPendingLine line = stack.back();
        stack.pop_back();
        auto *current = static_cast<TAbsSubprog *>(line.Element);
        maxLevel = std::max(maxLevel, line.Level + 1);
        const bool wasVisited = !visited.insert(current).second;
        list.push_back({current, line.Level, wasVisited, line.Recursive, line.IsLast});
        if (wasVisited) continue;
        children.clear();
        for (TAbsSubprog *child : calledBy ? current->CalledBy : current->Calls)
            if (child && handler.IsInSelectedModule(child)) children.push_back(child);
        for (std::size_t i = children.size(); i-- > 0;)
            stack.push_back({children[i], line.Level + 1, children[i] == current, i + 1 == children.size()});
    }
}

void BuildModuleTree(THierarchyList &list, int &maxLevel, TAbsElement *moduleElement, int level, int maxDepth,
                     bool usedBy, bool isLast, THierarchyVisits &visited) {
    const TIdList *moduleElements = ContextList(ilModules);
    std::vector<TPendingLine> stack;
    if (moduleElement) stack.push_back({moduleElement, level, false, isLast});
    while (!stack.empty()) {
        const TPendingLine line = stack.back();
        stack.pop_back();
        if (line.Level > maxDepth) continue;
        maxLevel = std::max(maxLevel, line.Level + 1);
        const bool wasVisited = !visited.insert(line.Element).second;
        list.push_back({line.Element, line.Level, wasVisited, false, line.IsLast});
        if (wasVisited || !moduleElements) continue;
        // A related module without a module element gets no line, but still counts for the last one.
        const std::vector<const TSourceModule *> related = RelatedModules(line.Element->GetModIdx(), usedBy);
        for (std::size_t i = related.size(); i-- > 0;)
            if (TAbsElement *child = GetModuleElement(*related[i], *moduleElements))
                stack.push_back({child, line.Level + 1, false, i + 1 == related.size()});
    }
}

void BuildFormTree(THierarchyList &list, const TAbsElement *element, int &maxLevel) {
    maxLevel = 1;
    const TIdList *forms = ContextList(ilDfmObjects);
    if (!element || !forms) return;
    const TModIndex modIndex = element->GetModIdx();
    const int count = forms->GetCount();
    for (int i = 0; i < count; ++i) {
        const TDfmObject *form = As<TDfmObject>(forms->GetItem(i));
        if (!form || form->GetModIdx() != modIndex) continue;
        bool isLast = true;
        for (int j = i + 1; j < count; ++j) {
            const TDfmObject *next = As<TDfmObject>(forms->GetItem(j));
            if (!next || next->GetModIdx() != modIndex || next->Level > form->Level) continue;
            isLast = next->Level < form->Level;
            break;
        }
        list.push_back({forms->GetItem(i), std::max(static_cast<int>(form->Level) - 1, 0), false, false, isLast});
        maxLevel = std::max(maxLevel, static_cast<int>(form->Level));
    }
}

std::string ModuleUsesHierarchy(const TAbsElement *element, int maxDepth, const TLinkMaker &linkMaker) {
    if (!element || element->GetModIdx() == -1) return "-";
    THierarchyList list;
    THierarchyVisits visited;
    int maxLevel = 0;
    BuildModuleTree(list, maxLevel, const_cast<TAbsElement *>(element), 0, maxDepth == 0 ? INT_MAX : maxDepth,
                    false, true, visited);
    if (!ShowsOtherElement(list, element)) return "-";
    std::string result(HierarchyBegin);
    std::vector<bool> flags(static_cast<std::size_t>(maxLevel) + 1);
    for (const THierarchyRec &rec : list) {
        SetSiblingFlag(flags, rec);
        result += TreeLinePrefix(rec.Level, flags, false, 0);
        result += HierarchyElementText(rec, element, linkMaker, rec.Visited && UsesReportedModule(rec.Element));
        result += LineEnd;
    }
    result += HierarchyEnd;
    return result;
}

std::string ModuleUsedByHierarchy(const TAbsElement *element, int maxDepth, const TLinkMaker &linkMaker) {
    if (!element || element->GetModIdx() == -1) return "-";
    THierarchyList list;
    THierarchyVisits visited;
    int maxLevel = 0;
    BuildModuleTree(list, maxLevel, const_cast<TAbsElement *>(element), 0, maxDepth == 0 ? INT_MAX : maxDepth,
                    true, true, visited);
    if (!ShowsOtherElement(list, element)) return "-";
    // Names are right-aligned: each line is padded to the width of the widest name with its glyphs.
    std::vector<int> nameWidths;
    nameWidths.reserve(list.size());
    int width = 0;
    for (const THierarchyRec &rec : list) {
        const bool dots = rec.Visited && IsUsedByReportedModule(rec.Element);
        nameWidths.push_back(static_cast<int>(Utf8Length(rec.Element->GetName())) + (dots ? 3 : 0));
        width = std::max(width, nameWidths.back() + 2 * rec.Level);
    }
    std::string result(HierarchyBegin);
    std::vector<bool> flags(static_cast<std::size_t>(maxLevel) + 1);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const THierarchyRec &rec = list[i];
        SetSiblingFlag(flags, rec);
        result += NbspPadding(width - nameWidths[i] - 2 * rec.Level);
        result += HierarchyElementText(rec, element, linkMaker, rec.Visited && IsUsedByReportedModule(rec.Element));
        result += MirroredTreeLineSuffix(rec.Level, flags);
        result += LineEnd;
    }
    result += HierarchyEnd;
    return result;
}

std::string FormHierarchy(const TAbsElement *element, const TLinkMaker &linkMaker, const TCodeHandler &handler) {
    if (!element || element->GetModIdx() == -1) return "-";
    THierarchyList list;
    int maxLevel = 0;
    BuildFormTree(list, element, maxLevel);
    if (list.empty()) return "-";
    const TIdList *fields = ContextList(ilFields);
    auto linkable = [&](const TAbsElement *e) {
        return linkMaker && e->GetModIdx() != -1 && handler.IsInSelectedModule(e);
    };
    std::string result(HierarchyBegin);
    std::vector<bool> flags(static_cast<std::size_t>(maxLevel) + 1);
    for (const THierarchyRec &rec : list) {
        SetSiblingFlag(flags, rec);
        result += TreeLinePrefix(rec.Level, flags, false, 0);
        const TAbsElement *field = (fields && linkable(rec.Element)) ? FindNamesakeOf(*fields, rec.Element) : nullptr;
        result += field ? LinkOrName(field, linkMaker) : HtmlEscape(rec.Element->GetName());
        if (const TAbsElement *type = static_cast<const TDfmObject *>(rec.Element)->DfmType) {
            result += " : ";
            result += (type != element && linkable(type)) ? LinkOrName(type, linkMaker) : HtmlEscape(type->GetName());
        }
        result += LineEnd;
    }
    result += HierarchyEnd;
    return result;
}

} // namespace tav

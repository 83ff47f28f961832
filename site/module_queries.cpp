#include "site/module_queries.h"

#include "foundation/string_helpers.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_lookups.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {

namespace {

const TIdList *ContextList(TIdListIndex index) {
    return AnalysisGlobals ? AnalysisGlobals->IdLists[index].get() : nullptr;
}

bool HasBlockOfKind(const TAbsElement *module, TElementFlag kind) {
    const TIdList *blocks = ContextList(ilModuleBlocks);
    if (!module || !blocks) return false;
    const TModIndex index = module->GetModIdx();
    for (int i = 0; i < blocks->GetCount(); ++i) {
        const TAbsElement *block = blocks->GetItem(i);
        if (block && block->GetBlockKind() == Ord(kind) && block->GetModIdx() == index) return true;
    }
    return false;
}

std::intptr_t UsageMark(const std::vector<void *> &marks, int entry) {
    return static_cast<std::size_t>(entry) < marks.size() ? ListObjectToInt(marks[static_cast<std::size_t>(entry)])
                                                         : 0;
}

int EntryModuleIndex(const TStringList &uses, int entry) {
    return static_cast<int>(ListObjectToInt(uses.GetObject(entry)));
}

// The usage mark of the first entry of the list that names the module index; -1 when none does.
std::intptr_t FirstEntryMark(const TStringList &uses, const std::vector<void *> &marks, int moduleIndex) {
    for (int i = 0; i < uses.GetCount(); ++i)
        if (EntryModuleIndex(uses, i) == moduleIndex) return UsageMark(marks, i);
    return -1;
}

// Some entry of the list with a non-zero mark passes the test of its module index.
template <class Test> bool AnyUsedEntry(const TStringList &uses, const std::vector<void *> &marks, Test test) {
    for (int i = 0; i < uses.GetCount(); ++i)
        if (UsageMark(marks, i) != 0 && test(EntryModuleIndex(uses, i))) return true;
    return false;
}

TSourceModuleList *ContextModules() {
    return AnalysisGlobals ? AnalysisGlobals->Modules.get() : nullptr;
}

} // namespace

std::string DescribeFolderList(std::string_view list) {
    std::string result;
    const int count = FieldCount(list, ';');
    for (int i = 1; i <= count; ++i) {
        std::string item = GetField(i, list, ';');
        const std::size_t mark = item.find("<+>");
        if (mark != std::string::npos) item = item.substr(0, mark) + " (and subfolders)";
        result += item;
        result += ';';
    }
    return result;
}

TAbsElement *FindModuleElement(int moduleIndex) {
    const TIdList *modules = ContextList(ilModules);
    if (!modules) return nullptr;
    for (int i = 0; i < modules->GetCount(); ++i) {
        TAbsElement *module = modules->GetItem(i);
        if (module && module->GetModIdx() == moduleIndex) return module;
    }
    return nullptr;
}

bool HasMainBlock(const TAbsElement *module) {
    return HasBlockOfKind(module, TElementFlag::Main_Block);
}

bool HasInitializationBlock(const TAbsElement *module) {
    return HasBlockOfKind(module, TElementFlag::Init_Block);
}

bool HasFinalizationBlock(const TAbsElement *module) {
    return HasBlockOfKind(module, TElementFlag::Final_Block);
}

bool IsUsedByReportedModule(const TAbsElement *element) {
    TSourceModuleList *modules = ContextModules();
    if (!element || !modules) return false;
    const TModIndex target = element->GetModIdx();
    auto isTarget = [target](int index) { return index == target; };
    for (int m = 0; m < modules->GetCount(); ++m) {
        const TSourceModule *module = modules->GetModule(m);
        if (!module || !module->Reported) continue;
        if (AnyUsedEntry(module->InterfaceUses, module->InterfaceUsesUsage, isTarget) ||
            AnyUsedEntry(module->ImplementationUses, module->ImplementationUsesUsage, isTarget))
            return true;
    }
    return false;
}

bool UsesReportedModule(const TAbsElement *element) {
    TSourceModuleList *modules = ContextModules();
    const TSourceModule *module = (element && modules) ? modules->GetModule(element->GetModIdx()) : nullptr;
    if (!module) return false;
    auto isReported = [modules](int index) {
        const TSourceModule *used = modules->GetModule(index);
        return used && used->Reported;
    };
    return AnyUsedEntry(module->InterfaceUses, module->InterfaceUsesUsage, isReported) ||
           AnyUsedEntry(module->ImplementationUses, module->ImplementationUsesUsage, isReported);
}

void ResetModuleMarks() {
    const TIdList *modules = ContextList(ilModules);
    if (!modules) return;
    for (int i = 0; i < modules->GetCount(); ++i) {
        TAbsElement *module = modules->GetItem(i);
        if (!module) continue;
        module->SetFlag1(false);
        module->SetFlag2(false);
        module->SetFlag3(false);
    }
}

TAbsElement *GetModuleElement(const TSourceModule &module, const TIdList &list) {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return nullptr;
    const int id = AnalysisGlobals->Identifiers->IndexOf(module.Name);
    if (id < 0) return nullptr;
    for (int i = 0; i < list.GetCount(); ++i) {
        TAbsElement *element = list.GetItem(i);
        if (element && element->NameId == id) return element;
    }
    return nullptr;
}

std::uint8_t GetUnitUsage(int unitIndex, const TSourceModule &module) {
    if (unitIndex == 0) return 1;
    std::intptr_t mark = FirstEntryMark(module.InterfaceUses, module.InterfaceUsesUsage, unitIndex);
    if (mark > 0) return static_cast<std::uint8_t>(mark);
    mark = FirstEntryMark(module.ImplementationUses, module.ImplementationUsesUsage, unitIndex);
    if (mark > 0) return static_cast<std::uint8_t>(mark);
    const TIdList *forms = ContextList(ilDfmObjects);
    TAbsElement *ancestor = nullptr;
    if (forms && FindInheritedFormAncestor(unitIndex, *forms, ancestor) && ancestor &&
        ancestor->GetModIdx() != -1) {
        TSourceModuleList *modules = ContextModules();
        const TSourceModule *owner = modules ? modules->GetModule(ancestor->GetModIdx()) : nullptr;
        if (owner) return FirstEntryMark(owner->InterfaceUses, owner->InterfaceUsesUsage, unitIndex) == 1 ? 1 : 0;
    }
    return 0;
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendHtmlEscaped(out, text);
    return out;
}

void AppendHtmlEscaped(std::string &out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

std::string AnchorLink(std::string_view href, std::string_view text, bool encodeText, std::string_view title) {
    std::string link = "<a href=\"";
    link += href;
    link += '"';
    if (!title.empty()) {
        link += " title=\"";
        link += title;
        link += '"';
    }
    link += '>';
    link += encodeText ? HtmlEscape(text) : std::string(text);
    link += "</a>";
    return link;
}

std::string NbspPadding(int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += "&nbsp;";
    return result;
}

} // namespace tav

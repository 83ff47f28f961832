#include "source/namespace_handler.h"

#include "foundation/string_helpers.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "source/source_module_list.h"

namespace tav {

namespace {

bool ListHolds(const TStringList &list, std::string_view name) {
    for (const TStringItem &item : list)
        if (SameTextAscii(item.Text, name)) return true;
    return false;
}

int KnownModuleIndex(std::string_view name) {
    if (!AnalysisGlobals || !AnalysisGlobals->Modules) return -1;
    return AnalysisGlobals->Modules->IndexOfName(name);
}

} // namespace

bool TNamespaceHandler::IsScope(std::string_view name) const {
    return SameTextAscii(name, UnitScope) || ListHolds(DefaultNamespace, name) ||
           ListHolds(ExtraScopes, name) || ListHolds(Namespaces, name);
}

bool TNamespaceHandler::AddCandidate(std::string_view scope, std::string_view name, bool &known,
                                     int &knownIndex) {
    std::string candidate = std::string(scope) + "." + std::string(name);
    if (ListHolds(Candidates, candidate)) return true;
    int index = KnownModuleIndex(candidate);
    if (index >= 0) {
        known = true;
        knownIndex = index;
        return false;
    }
    Candidates.Add(std::move(candidate));
    return true;
}

void TNamespaceHandler::ResolveUnitName(std::string_view name, bool &known, int &knownIndex) {
    Candidates.Clear();
    known = false;
    std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        std::string_view scope = name.substr(0, dot);
        std::string_view rest = name.substr(dot + 1);
        int index = IsScope(scope) ? KnownModuleIndex(rest) : -1;
        if (index >= 0) {
            known = true;
            knownIndex = index;
            return;
        }
    }
    Candidates.Add(name);
    if (!UnitScope.empty() && !AddCandidate(UnitScope, name, known, knownIndex)) return;
    for (const TStringList *list : {&DefaultNamespace, &ExtraScopes, &Namespaces})
        for (const TStringItem &item : *list)
            if (!AddCandidate(item.Text, name, known, knownIndex)) return;
}

std::string TNamespaceHandler::GetNamespacesText() const {
    return JoinSemicolonList(Namespaces);
}

bool IsDottedName(std::string_view name) noexcept {
    return name.find('.') != std::string_view::npos;
}

std::string ExtractScopeName(std::string_view name) {
    std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

} // namespace tav

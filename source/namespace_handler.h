// The unit scopes (namespaces) of a build: whether a name is a scope, and the ordered list of names under
// which the file of a unit written without its scope is looked for.
#pragma once

#include <string>
#include <string_view>

#include "foundation/string_list.h"

namespace tav {

class TNamespaceHandler {
public:
    TNamespaceHandler() = default;
    TNamespaceHandler(const TNamespaceHandler &) = delete;
    TNamespaceHandler &operator=(const TNamespaceHandler &) = delete;

    // The scope of the unit whose dotted heading was read last; kept across modules.
    void SetUnitScope(std::string_view scope) { UnitScope = scope; }
    const std::string &GetUnitScope() const noexcept { return UnitScope; }

    // Name equals (ASCII case ignored) the unit scope, a default namespace, an extra scope or a namespace.
    bool IsScope(std::string_view name) const;

    // Fills the candidate list: the name as written first, then the name behind the unit scope, each
    // default namespace, extra scope and namespace. `known` tells that a candidate (or the rest of a
    // scope-qualified name) is already a module of the build's list; `knownIndex` is then its index and
    // the list ends there.
    void ResolveUnitName(std::string_view name, bool &known, int &knownIndex);

    const TStringList &GetCandidates() const noexcept { return Candidates; }
    TStringList &GetNamespaceList() noexcept { return Namespaces; }
    TStringList &GetDefaultNamespaceList() noexcept { return DefaultNamespace; }
    // The namespaces joined with ";".
    std::string GetNamespacesText() const;

    std::string UnitScope;
    TStringList ExtraScopes;
    TStringList Namespaces;
    TStringList Candidates;
    TStringList DefaultNamespace;

private:
    // False when the candidate names a known module (the resolution ends).
    bool AddCandidate(std::string_view scope, std::string_view name, bool &known, int &knownIndex);
};

bool IsDottedName(std::string_view name) noexcept;
// The part before the last "."; the name itself when it has none.
std::string ExtractScopeName(std::string_view name);

} // namespace tav

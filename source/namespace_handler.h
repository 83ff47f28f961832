// The unit scopes (namespaces) of a build.
#pragma once

#include "foundation/string_list.h"

namespace tav {

class TNamespaceHandler {
public:
    TNamespaceHandler() = default;
    TNamespaceHandler(const TNamespaceHandler &) = delete;
    TNamespaceHandler &operator=(const TNamespaceHandler &) = delete;

    TStringList Namespaces;
    TStringList DefaultNamespace;
};

} // namespace tav

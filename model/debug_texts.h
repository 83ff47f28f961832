// Short texts of elements and references for the debug dumps; none of them fails on nil or on module
// blocks.
#pragma once

#include <string>

#include "model/locations.h"

namespace tav {

class TAbsElement;

// "nil", "<moduleblock>", the name, or "<empty_name>".
std::string ElemDebugName(const TAbsElement *element);
std::string SafeElemDebugName(const TAbsElement *element);
// The name, " [", the class name, "]", and for a base element " Typ=" and its type's name.
std::string ElemDebugNameWithType(const TAbsElement *element);
// Module name, ".", name, " [", class name, "]".
std::string QualifiedDebugName(const TAbsElement *element);
// "Owner.Element" unless the owner is named exactly "TObject".
std::string OwnerQualifiedDebugName(const TAbsElement *element);
// "" for nil, "System" without a declaration location, else the short source name of its module.
std::string ElemModuleName(const TAbsElement *element);
// The one-line summary of an element.
std::string DebugForElem(const TAbsElement *element);
// The text of one reference.
std::string TRefDebugText(const TRef &ref);

} // namespace tav

// The element factory that the parser hands to Assign: generic instantiation makes the copies of a
// generic type's members through it. The parser implements it.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/code_element.h"

namespace tav {

class TObjectHandler {
public:
    virtual ~TObjectHandler() = default;
    // A new declared element of the class named `name` at `loc` with the scope code `scope`; `inInterface`
    // says that the owner type is an interface. Classes it does not make raise "ERROR in AddObject".
    virtual TAbsElement *AddObject(TElemClass elementClass, std::string_view name, TLoc loc,
                                   std::uint8_t scope, bool inInterface) = 0;
};

} // namespace tav

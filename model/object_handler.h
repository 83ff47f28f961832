// The element factory that the parser hands to Assign: generic instantiation makes the copies of a
// generic type's members through it. The parser implements it.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/exceptions.h"
#include "model/code_element.h"

namespace tav {

// Types nested inside a generic instance deeper than this end the instantiation with EInstanceTooDeep.
inline constexpr int MaxInstanceDepth = 256;

// Raised by generic instantiation nested beyond MaxInstanceDepth; the parser reports it at the use.
class EInstanceTooDeep : public Exception {
public:
    EInstanceTooDeep() : Exception("Generic instance nested too deeply") {}
};

class TObjectHandler {
public:
    virtual ~TObjectHandler() = default;
    // A new declared element of the class named `name` at `loc` with the scope code `scope`; `inInterface`
    // says that the owner type is an interface. Classes it does not make raise "ERROR in AddObject".
    virtual TAbsElement *AddObject(TElemClass elementClass, std::string_view name, TLoc loc,
                                   std::uint8_t scope, bool inInterface) = 0;
};

} // namespace tav

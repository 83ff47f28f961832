// One Format call collected by the Format-call analysis: the callee, what is known of its format string
// and the classified elements of its argument array.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/locations.h"
#include "parser/tokens.h"

namespace tav {

class TAbsElement;

enum TFormatArgType : std::uint8_t {
    atNone = 0,
    atSymbol = 1,
    atString = 2,
    atInteger = 3,
    atFloat = 4,
    atPointer = 5,
    atPointerToString = 6,
};

// The tokens of one element of the argument array: the kinds in order and, parallel to them, the element
// of each identifier token (nil for any other token).
struct TFormatSegment {
    std::vector<TToken> Tokens;
    std::vector<TAbsElement *> Elements;
};

struct TFormatArg {
    TFormatArgType ArgType = atNone;
    TFormatSegment Segment;
};

struct TRawFormatCall {
    TAbsElement *Callee = nullptr;
    // "?" while nothing of the format string is known; empty when it comes from something other than
    // literals and string constants.
    std::string FormatText = "?";
    TLoc Loc = LocNone;
    std::vector<TFormatArg> Args;
};

} // namespace tav

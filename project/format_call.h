// One Format call collected by the Format-call analysis.
#pragma once

#include "model/locations.h"

namespace tav {

struct TRawFormatCall {
    TLoc Loc = LocNone;
};

} // namespace tav

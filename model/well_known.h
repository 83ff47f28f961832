// What other parts of the system set up at the start of each build and the model compares with: the
// ids of well-known identifiers (-1 until interned), the predefined simple type of each type kind and
// the reference-kind rule for arguments of the predefined memory routines.
#pragma once

#include <array>
#include <cstdint>

#include "model/element_enums.h"
#include "model/locations.h"

namespace tav {

class TPascalParameter;
class TPascalType;

struct TWellKnownIds {
    std::int32_t Result = -1;     // "result"
    std::int32_t TForm = -1;      // "tform"
    std::int32_t Exception = -1;  // "exception"
    std::int32_t Sender = -1;     // "sender"
    std::int32_t TControl = -1;   // "tcontrol"
    std::int32_t TComponent = -1; // "tcomponent"
};

extern TWellKnownIds WellKnownIds;

// The predefined simple type of each type kind for the current target; nil where there is none.
extern std::array<TPascalType *, TypeKindCount> PredefinedSimpleTypes;
TPascalType *PredefinedTypeOfKind(std::uint8_t kind) noexcept;

// Adds Created or Freed to the kinds of an argument passed to a predefined memory routine's parameter
// (New, GetMem, Dispose, FreeMem, FreeAndNil). Installed by the predefined-identifier builder; nil
// leaves the kinds unchanged.
using TMarkCreatedFreedArgument = void (*)(const TPascalParameter *param, TRefKinds &kinds);
extern TMarkCreatedFreedArgument MarkCreatedFreedArgument;

} // namespace tav

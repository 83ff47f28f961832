#include "model/well_known.h"

namespace tav {

TWellKnownIds WellKnownIds;
std::array<TPascalType *, TypeKindCount> PredefinedSimpleTypes{};
TMarkCreatedFreedArgument MarkCreatedFreedArgument = nullptr;

TPascalType *PredefinedTypeOfKind(std::uint8_t kind) noexcept {
    return kind < PredefinedSimpleTypes.size() ? PredefinedSimpleTypes[kind] : nullptr;
}

} // namespace tav

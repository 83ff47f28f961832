// The ids of "name<1>" that GenericOneAltId remembers belong to one identifier table: a build context
// drops them when it is made and when it is freed, so that a table made later (perhaps at the same
// address) never sees them.
#pragma once

namespace tav {

void ForgetGenericOneAltIds() noexcept;

} // namespace tav

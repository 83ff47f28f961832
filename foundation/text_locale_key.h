// Hash keys for texts compared with SameTextLocale (defined beside the collator in text.cpp).
#pragma once

#include <string>
#include <string_view>

namespace tav {

// A key that two texts share exactly when SameTextLocale holds for them.
std::string TextLocaleKey(std::string_view s);

} // namespace tav

#include "foundation/hash_dictionaries.h"

#include <bit>

namespace tav {

std::uint32_t HashByteArray(const TByteArrayKey &Key) noexcept {
    std::uint32_t h = 0;
    for (std::uint8_t b : Key)
        h = std::rotl(h, 2) ^ b;
    return h;
}

} // namespace tav

#include "project/progress.h"

#include "foundation/exceptions.h"

namespace tav {

std::atomic<bool> CancelRequested{false};

void CheckCancelRequested() {
    if (CancelRequested.exchange(false)) throw ECancelled();
}

std::string CutProgressText(std::string_view text) {
    constexpr int MaxChars = 255;
    int chars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (chars == MaxChars) return std::string(text.substr(0, i));
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        ++chars;
    }
    return std::string(text);
}

} // namespace tav

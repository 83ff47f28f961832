#include "project/progress.h"

#include "foundation/exceptions.h"

#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

namespace tav {

std::atomic<bool> CancelRequested{false};

namespace {

// Made before any thread starts, so that a signal handler never has to create it.
const int WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

} // namespace

void RequestCancel() noexcept {
    CancelRequested.store(true);
    if (WakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(WakeFd, &one, sizeof one);
    }
}

int CancelWakeFd() noexcept {
    return WakeFd;
}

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

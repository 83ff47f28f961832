// The memory behind the element pools: large regions handed out front to back, so the blocks of all pools
// lie together. The first region is marked for huge pages where the system allows them, so that the first
// build of a process fills its thousands of predefined elements at the cost of a few page faults instead of
// one per page.
#pragma once

#include <cstddef>
#include <vector>

namespace tav {

class TPoolArena {
public:
    // The size of a region and of a huge page on x86-64.
    static constexpr std::size_t RegionSize = std::size_t(2) << 20;

    TPoolArena() = default;
    TPoolArena(const TPoolArena &) = delete;
    TPoolArena &operator=(const TPoolArena &) = delete;
    ~TPoolArena();

    // `bytes` of zero-filled memory aligned to `align` (at most a page), kept until the arena goes; a request
    // larger than a region gets a mapping of its own. Raises std::bad_alloc when the system has no memory.
    void *Allocate(std::size_t bytes, std::size_t align);

    // The memory mapped so far, in bytes.
    std::size_t GetMapped() const noexcept;

private:
    struct TRegion {
        char *Base;
        std::size_t Size;
    };
    // Maps `size` bytes (a multiple of RegionSize) aligned to RegionSize.
    TRegion MapRegion(std::size_t size);

    std::vector<TRegion> FRegions;
    char *FNext = nullptr; // the free part of the last region
    char *FEnd = nullptr;
};

} // namespace tav

#include "model/pool_arena.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

// The leak checker scans the heap and globals, not private mappings: objects kept in the arena would hide
// what they own from it, so its regions are handed to the checker as roots.
#if defined(__SANITIZE_ADDRESS__)
#define TAV_ARENA_LEAK_ROOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TAV_ARENA_LEAK_ROOTS 1
#endif
#endif
#ifdef TAV_ARENA_LEAK_ROOTS
#include <sanitizer/lsan_interface.h>
#endif

namespace tav {

TPoolArena::~TPoolArena() {
    for (const TRegion &region : FRegions) {
#ifdef TAV_ARENA_LEAK_ROOTS
        __lsan_unregister_root_region(region.Base, region.Size);
#endif
        munmap(region.Base, region.Size);
    }
}

TPoolArena::TRegion TPoolArena::MapRegion(std::size_t size) {
    // Map one region more than asked and cut the unaligned ends off: the kernel backs only aligned
    // stretches with huge pages.
    const std::size_t mapped = size + RegionSize;
    FRegions.reserve(FRegions.size() + 1); // no throw between the mapping and its record
    void *raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    char *const start = static_cast<char *>(raw);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    char *const base = start + ((RegionSize - address % RegionSize) % RegionSize);
    if (base != start) munmap(start, static_cast<std::size_t>(base - start));
    if (char *const tail = base + size; tail != start + mapped)
        munmap(tail, static_cast<std::size_t>(start + mapped - tail));
#ifdef MADV_HUGEPAGE
    // Only the first region: it holds the first blocks of every pool, which each build fills with the
    // predefined elements. The later regions of a large project keep small pages, so that room a pool
    // has set aside but not handed out costs no memory.
    if (FRegions.empty()) madvise(base, size, MADV_HUGEPAGE); // a hint: the region works the same without
#endif
    FRegions.push_back({base, size});
#ifdef TAV_ARENA_LEAK_ROOTS
    __lsan_register_root_region(base, size);
#endif
    return FRegions.back();
}

void *TPoolArena::Allocate(std::size_t bytes, std::size_t align) {
    if (bytes == 0) bytes = 1;
    if (bytes > RegionSize) {
        // Its own mapping; the current region stays open for the next requests.
        const std::size_t size = (bytes + RegionSize - 1) / RegionSize * RegionSize;
        return MapRegion(size).Base;
    }
    const auto next = reinterpret_cast<std::uintptr_t>(FNext);
    std::size_t pad = align > 1 ? (align - next % align) % align : 0;
    if (!FNext || static_cast<std::size_t>(FEnd - FNext) < pad + bytes) {
        const TRegion region = MapRegion(RegionSize);
        FNext = region.Base;
        FEnd = region.Base + region.Size;
        pad = 0;
    }
    void *result = FNext + pad;
    FNext += pad + bytes;
    return result;
}

std::size_t TPoolArena::GetMapped() const noexcept {
    std::size_t total = 0;
    for (const TRegion &region : FRegions)
        total += region.Size;
    return total;
}

} // namespace tav

// The build's cache of the include files read last.
#pragma once

namespace tav {

class TIncludeFileCache {
public:
    TIncludeFileCache() = default;
    TIncludeFileCache(const TIncludeFileCache &) = delete;
    TIncludeFileCache &operator=(const TIncludeFileCache &) = delete;
};

} // namespace tav

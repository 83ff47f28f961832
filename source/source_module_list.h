// The build's list of source modules; a module's index in it is its module index. It owns its modules
// and frees them from the last to the first.
#pragma once

namespace tav {

class TSourceModuleList {
public:
    TSourceModuleList() = default;
    TSourceModuleList(const TSourceModuleList &) = delete;
    TSourceModuleList &operator=(const TSourceModuleList &) = delete;

    int GetCount() const noexcept { return 0; }
};

} // namespace tav

// The duplicate-code manager of a build: the token map of the clone detection.
#pragma once

namespace tav {

class TCloneCodeManager {
public:
    TCloneCodeManager() = default;
    TCloneCodeManager(const TCloneCodeManager &) = delete;
    TCloneCodeManager &operator=(const TCloneCodeManager &) = delete;
};

} // namespace tav

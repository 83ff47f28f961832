// The constant expressions of a build; a reference's expression index indexes its list.
#pragma once

namespace tav {

class TExprManager {
public:
    TExprManager() = default;
    TExprManager(const TExprManager &) = delete;
    TExprManager &operator=(const TExprManager &) = delete;
};

} // namespace tav

// A source locator for tests: module i is named by the i-th entry; rows are line + 1.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "model/source_locator.h"

namespace tav::testing {

class TFakeLocator : public ISourceLocator {
public:
    explicit TFakeLocator(std::vector<std::string> names) : Names(std::move(names)) {
        SetSourceLocator(this);
    }
    ~TFakeLocator() override { SetSourceLocator(nullptr); }

    std::string ShortSourceName(TLoc loc) const override { return Name(loc.ModIndex); }
    std::string SourceName(TLoc loc) const override { return Name(loc.ModIndex) + ".pas"; }
    int Row(TLoc loc) const override { return loc.Line + 1; }
    std::string LineText(TLoc loc) const override {
        if (loc.Line >= static_cast<int>(Lines.size())) throw std::out_of_range("line");
        return Lines[static_cast<std::size_t>(loc.Line)];
    }
    std::string ModuleName(TModIndex index) const override { return Name(index); }
    bool HasModules() const override { return true; }

    std::vector<std::string> Names;
    std::vector<std::string> Lines;

private:
    std::string Name(TModIndex i) const {
        return i >= 0 && i < static_cast<int>(Names.size()) ? Names[static_cast<std::size_t>(i)] : "???";
    }
};

} // namespace tav::testing

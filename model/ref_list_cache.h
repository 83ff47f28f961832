// A store of objects keyed by two 64-bit numbers, meant for reference lists of the analysis. Nothing
// stores into it: it stays empty for the whole build.
#pragma once

#include "foundation/string_dictionary.h"

namespace tav {

class TRefListCache {
public:
    explicit TRefListCache(int capacity) : FDictionary(capacity, nullptr) {}
    int GetCount() const noexcept { return FDictionary.GetCount(); }

private:
    TVelDictionaryDualNumeric FDictionary;
};

} // namespace tav

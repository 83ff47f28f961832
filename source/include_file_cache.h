// The build's cache of include files: the first ten distinct include files read keep their lines, so
// an include file that many units include is read from disk once. A slot, once filled, stays.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/string_list.h"
#include "foundation/text.h"

namespace tav {

class TIncludeFileCache {
public:
    static constexpr int SlotCount = 10;

    TIncludeFileCache() = default;
    TIncludeFileCache(const TIncludeFileCache &) = delete;
    TIncludeFileCache &operator=(const TIncludeFileCache &) = delete;

    // Some slot holds the file (ASCII case ignored).
    bool Contains(std::string_view fileName) const;
    // The lines of the first slot holding the file and their encoding; nullptr (and None) when none does.
    const TStringList *GetLines(std::string_view fileName, TTextEncoding &encoding) const;
    // Keeps a copy of the lines in the first free slot; nothing when the file is held already or all
    // slots hold other files.
    void Store(std::string_view fileName, const TStringList &lines);

private:
    std::array<TTextEncoding, SlotCount> SlotEncodings{};
    std::array<TStringList, SlotCount> SlotLines;
    std::array<std::string, SlotCount> SlotFileNames;
};

} // namespace tav

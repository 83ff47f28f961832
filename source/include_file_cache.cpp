#include "source/include_file_cache.h"

namespace tav {

bool TIncludeFileCache::Contains(std::string_view fileName) const {
    TTextEncoding encoding;
    return GetLines(fileName, encoding) != nullptr;
}

const TStringList *TIncludeFileCache::GetLines(std::string_view fileName, TTextEncoding &encoding) const {
    for (int i = 0; i < SlotCount; ++i) {
        if (!SlotFileNames[i].empty() && SameTextAscii(SlotFileNames[i], fileName)) {
            encoding = SlotEncodings[i];
            return &SlotLines[i];
        }
    }
    encoding = TTextEncoding::None;
    return nullptr;
}

void TIncludeFileCache::Store(std::string_view fileName, const TStringList &lines) {
    if (fileName.empty()) return;
    for (int i = 0; i < SlotCount; ++i) {
        if (SameTextAscii(SlotFileNames[i], fileName)) return;
        if (SlotFileNames[i].empty()) {
            SlotFileNames[i] = fileName;
            SlotEncodings[i] = lines.GetEncoding();
            SlotLines[i].Assign(lines);
            return;
        }
    }
}

} // namespace tav

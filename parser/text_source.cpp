#include "parser/text_source.h"

#include <algorithm>
#include <cstring>

namespace tav {

void CopyInPieces(char *dest, const char *src, std::size_t n) noexcept {
    constexpr std::size_t Piece = 2048;
    std::size_t done = 0;
    for (; n - done > Piece; done += Piece)
        std::memcpy(dest + done, src + done, Piece);
    std::memcpy(dest + done, src + done, n - done);
}

std::size_t TMemoryByteSource::Read(char *dest, std::size_t max) {
    const std::size_t n = std::min(max, FText.size() - FPos);
    CopyInPieces(dest, FText.data() + FPos, n);
    FPos += n;
    return n;
}

bool TMemoryByteSource::Seek(std::size_t offset) {
    if (offset > FText.size()) return false;
    FPos = offset;
    return true;
}

void TLineSourceReader::Start() {
    FStarted = true;
    if (const std::optional<std::string_view> joined = FLines.GetJoinedText()) FJoined.emplace(*joined);
}

bool TLineSourceReader::Seek(std::size_t offset) {
    if (!FStarted) Start();
    if (FJoined) return FJoined->Seek(offset);
    const int count = FLines.GetLineCount();
    std::size_t lineStart = 0;
    for (int line = 0; line < count; ++line) {
        const std::size_t lineSize = FLines.GetLineText(line).size() + 2; // with CR LF
        if (offset < lineStart + lineSize) {
            FLine = line;
            FOffset = offset - lineStart;
            return true;
        }
        lineStart += lineSize;
    }
    if (offset != lineStart) return false;
    FLine = count;
    FOffset = 0;
    return true;
}

std::size_t TLineSourceReader::Read(char *dest, std::size_t max) {
    if (!FStarted) Start();
    if (FJoined) return FJoined->Read(dest, max);
    static constexpr std::string_view LineEnd = "\r\n";
    std::size_t done = 0;
    const int count = FLines.GetLineCount();
    while (done < max && FLine < count) {
        // The rest of the line and then its line end, as far as they fit: one line text asked per line.
        const std::string_view text = FLines.GetLineText(FLine);
        if (FOffset == 0 && text.size() + LineEnd.size() <= max - done) {
            // The whole line and its end fit: copied at once.
            std::memcpy(dest + done, text.data(), text.size());
            done += text.size();
            dest[done++] = LineEnd[0];
            dest[done++] = LineEnd[1];
            ++FLine;
            continue;
        }
        if (FOffset < text.size()) {
            const std::size_t n = std::min(max - done, text.size() - FOffset);
            std::memcpy(dest + done, text.data() + FOffset, n);
            FOffset += n;
            done += n;
        }
        const std::size_t lineSize = text.size() + LineEnd.size();
        while (done < max && FOffset < lineSize)
            dest[done++] = LineEnd[FOffset++ - text.size()];
        if (FOffset == lineSize) {
            ++FLine;
            FOffset = 0;
        }
    }
    return done;
}

TMemoryLines::TMemoryLines(std::string name, std::string_view text, std::string fileFormat)
    : FName(std::move(name)), FFileFormat(std::move(fileFormat)) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FLines.emplace_back(line);
        start = end + 1;
    }
}

std::string_view TMemoryLines::GetLineText(int line) const {
    return line >= 0 && line < GetLineCount() ? std::string_view(FLines[std::size_t(line)])
                                              : std::string_view();
}

} // namespace tav

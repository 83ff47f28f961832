#include "source/file_finder.h"

#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "source/text_trim.h"

namespace tav {

namespace {

TCaseInsensitiveResolver &Resolver() {
    static TCaseInsensitiveResolver resolver;
    return resolver;
}

// The path of an existing regular file spelled as on disk, or "". The listing of each folder is read once
// per build (ClearSourceFileCache), so the many names tried in folders that do not hold them cost no
// file-system query each.
std::string ExistingFile(std::string_view path) {
    return path.empty() ? std::string() : Resolver().FindFile(path);
}

bool SameFolder(std::string_view a, std::string_view b) {
    return SameTextAscii(IncludeTrailingPathDelimiter(a), IncludeTrailingPathDelimiter(b));
}

// The file lies in a folder that the project excludes from the search.
bool InExcludedSearchFolder(std::string_view dir) {
    if (!AnalysisGlobals) return false;
    const TStringList &folders = AnalysisGlobals->ExcludedSearchFolders;
    for (int i = 0; i < folders.GetCount(); ++i) {
        const std::string &entry = folders[i];
        if (entry.empty()) continue;
        if (SameFolder(dir, entry)) return true;
        if (folders.GetObject(i) != nullptr && IsInFolder(dir, entry, true, true)) return true;
    }
    return false;
}

int TargetCode() {
    return AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
}

} // namespace

void ClearSourceFileCache() {
    Resolver().Clear();
}

bool LocateFile(std::string &path, std::string_view baseDir) {
    path = NormalizePathSeparators(path);
    if (path.empty()) return false;
    std::string found;
    if (IsRelativePath(path)) {
        if (baseDir.empty()) return false;
        path = CombinePath(baseDir, path);
        found = ExistingFile(path);
    } else {
        // A rooted name is first read against the base folder, then as it stands.
        if (!baseDir.empty() && path.size() > 1 && path[1] != PathDelim)
            found = ExistingFile(CombinePath(baseDir, path.substr(1)));
        if (found.empty()) found = ExistingFile(path);
    }
    if (found.empty()) return false;
    path = found;
    return true;
}

bool FindSourceFile(std::string_view name, std::string_view baseDir, TStringList &searchFolders,
                    const TStringList &excludedFiles, std::string &foundPath, bool isPath, bool addPasExt,
                    bool &excluded) {
    foundPath = NormalizePathSeparators(name);
    excluded = false;
    if (TargetCode() == 0) {
        std::string_view fileName = ExtractFileName(foundPath);
        std::string_view ext = ExtractFileExt(fileName);
        std::string_view stem = fileName.substr(0, fileName.size() - ext.size());
        if (stem.size() > 8)
            foundPath =
                std::string(ExtractFilePath(foundPath)) + std::string(stem.substr(0, 8)) + std::string(ext);
    }
    bool found = false;
    if (isPath) {
        std::string existing = IsRelativePath(foundPath) ? std::string() : ExistingFile(foundPath);
        if (!existing.empty()) {
            foundPath = existing;
            found = true;
        } else if (!baseDir.empty()) {
            foundPath = CombinePath(baseDir, foundPath);
            existing = ExistingFile(foundPath);
            if (!existing.empty()) {
                foundPath = existing;
                found = true;
                std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(foundPath));
                bool known = false;
                for (const TStringItem &item : searchFolders)
                    if (SameFolder(item.Text, folder)) known = true;
                if (!known) searchFolders.Add(folder);
            }
        }
    } else {
        if (addPasExt) foundPath += ".pas";
        if (HasPathDelimiter(foundPath)) {
            std::string copy = foundPath;
            if (LocateFile(copy, baseDir)) {
                foundPath = copy;
                found = true;
            }
        }
        if (!found && !foundPath.empty()) {
            const bool relative = IsRelativePath(foundPath);
            if (!relative) {
                std::string copy = foundPath;
                if (LocateFile(copy, baseDir)) {
                    foundPath = copy;
                    found = true;
                }
            }
            for (int i = 0; !found && i < searchFolders.GetCount(); ++i) {
                const std::string &folder = searchFolders[i];
                if (folder.empty()) continue;
                std::string copy = foundPath;
                if (LocateFile(copy, folder)) {
                    foundPath = copy;
                    found = true;
                }
            }
        }
    }
    if (!found) return false;
    std::string dir = ExcludeTrailingPathDelimiter(ExtractFilePath(foundPath));
    if (InExcludedSearchFolder(dir)) {
        excluded = true;
        return false;
    }
    std::string_view fileName = ExtractFileName(foundPath);
    for (const TStringItem &item : excludedFiles)
        if (SameTextAscii(TrimBlanks(item.Text), fileName)) return false;
    return true;
}

bool FindSourceFile(std::string_view name, std::string_view baseDir, TStringList &searchFolders,
                    const TStringList &excludedFiles, std::string &foundPath, bool isPath, bool addPasExt) {
    bool excluded = false;
    return FindSourceFile(name, baseDir, searchFolders, excludedFiles, foundPath, isPath, addPasExt,
                          excluded);
}

bool IsIncludeDirective(std::string_view text, std::size_t index, std::size_t &afterPos) {
    if (index + 3 >= text.size()) return false;
    if (AsciiUpper(text[index]) != 'I') return false;
    if (text[index + 1] == ' ') {
        afterPos = index + 2;
        return true;
    }
    if (index + 8 < text.size() && SameTextAscii(text.substr(index + 1, 6), "NCLUDE") &&
        text[index + 7] == ' ') {
        afterPos = index + 8;
        return true;
    }
    return false;
}

bool FindIncludeDirective(std::string_view moduleName, std::string_view line, int targetCode,
                          std::string &includeName, std::string &before, std::string &after,
                          std::string &directiveText) {
    includeName.clear();
    before.clear();
    after.clear();
    directiveText.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        std::size_t start = i, namePos = 0;
        bool curly = false, found = false;
        if (c == '\'') {
            std::size_t q = line.find('\'', i + 1);
            if (q == std::string_view::npos) return false;
            i = q + 1;
            continue;
        }
        if (c == '(' && i + 1 < line.size() && line[i + 1] == '*') {
            if (i + 2 < line.size() && line[i + 2] == '$' && IsIncludeDirective(line, i + 3, namePos)) {
                found = true;
            } else {
                std::size_t close = line.find("*)", i + 2);
                if (close == std::string_view::npos) return false;
                i = close + 2;
                continue;
            }
        } else if (c == '{') {
            if (i + 1 < line.size() && line[i + 1] == '$' && IsIncludeDirective(line, i + 2, namePos)) {
                found = curly = true;
            } else {
                std::size_t close = line.find('}', i + 1);
                if (close == std::string_view::npos) return false;
                i = close + 1;
                continue;
            }
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/' && targetCode >= 2) {
            return false;
        }
        if (!found) {
            ++i;
            continue;
        }
        const std::string_view closer = curly ? "}" : "*)";
        std::size_t close = line.find(closer, namePos);
        if (close == std::string_view::npos) return false;
        std::string_view text = TrimBlanks(line.substr(namePos, close - namePos));
        if (text.empty()) throw EIncludeBroken();
        if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
            includeName = std::string(text.substr(1, text.size() - 2));
        else
            includeName = std::string(text.substr(0, text.find(' ')));
        if (!includeName.empty() && includeName[0] == '*')
            includeName = std::string(moduleName) + includeName.substr(1);
        before = std::string(line.substr(0, start));
        after = std::string(line.substr(close + closer.size()));
        directiveText = std::string(line.substr(start, close + closer.size() - start));
        return true;
    }
    return false;
}

} // namespace tav

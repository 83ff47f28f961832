#include "project/ide_paths.h"

#include "foundation/file_utils.h"
#include "foundation/registry.h"
#include "project/ide_environment.h"
#include "project/ini_file.h"
#include "project/target_codes.h"

namespace tav {

namespace {

std::string AppendIdePath(std::string_view Path, int Code, std::string_view ValueName) {
    std::string result(Path);
    try {
        const std::string key = GetIdeLibraryRegistryKey(Code);
        if (key.empty()) return result;
        const std::string value = ReadRegistryString(TRegistryRoot::CurrentUser, key, ValueName);
        if (!value.empty()) result += ";" + value;
    } catch (...) {
        // A missing or unreadable IDE adds nothing.
    }
    return result;
}

} // namespace

std::string AppendIdeLibraryPath(std::string_view Path, int Code) {
    return AppendIdePath(Path, Code, GetIdeLibraryPathValueName(Code));
}

std::string AppendIdeBrowsingPath(std::string_view Path, int Code) {
    return AppendIdePath(Path, Code, "Browsing Path");
}

void ExpandFolderList(TStringList &Folders, int Code, const TStringList &Overrides,
                      std::string_view BaseFolder) {
    for (int i = Folders.GetCount() - 1; i >= 0; --i) {
        std::string folder = ExpandIdeVariables(Folders.Get(i), Code, Overrides);
        if (TrimIniText(folder).empty()) {
            Folders.Delete(i);
            continue;
        }
        if (!BaseFolder.empty() && IsRelativePath(folder)) folder = CombinePath(BaseFolder, folder);
        Folders.Put(i, std::move(folder));
    }
}

} // namespace tav

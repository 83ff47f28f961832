#include "foundation/platform_folders.h"

#include "foundation/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tav {

std::string AppDataFolder;
std::string DocumentsFolder;

namespace {

std::string EnvironmentValue(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string ConfigHome() {
    std::string config = EnvironmentValue("XDG_CONFIG_HOME");
    if (IsAbsolute(config)) return ExcludeTrailingPathDelimiter(config);
    const std::string home = GetHomeFolder();
    return home.empty() ? std::string() : home + "/.config";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted path, absolute or starting with $HOME.
std::string DocumentsFromUserDirs(const std::string &configHome, const std::string &home) {
    if (configHome.empty()) return {};
    std::ifstream in(configHome + "/user-dirs.dirs");
    std::string line;
    const std::string_view key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        std::string_view s(line);
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        if (s.substr(0, key.size()) != key) continue;
        s.remove_prefix(key.size());
        if (s.size() < 2 || s.front() != '"') return {};
        s.remove_prefix(1);
        const std::size_t close = s.find('"');
        if (close == std::string_view::npos) return {};
        s = s.substr(0, close);
        std::string path;
        if (s.substr(0, 5) == "$HOME" && (s.size() == 5 || s[5] == '/')) {
            if (home.empty()) return {};
            path = home + std::string(s.substr(5));
        } else if (IsAbsolute(s)) {
            path = std::string(s);
        } else {
            return {};
        }
        return ExcludeTrailingPathDelimiter(path);
    }
    return {};
}

std::string DocumentsHome() {
    const std::string fromEnvironment = EnvironmentValue("XDG_DOCUMENTS_DIR");
    if (IsAbsolute(fromEnvironment)) return ExcludeTrailingPathDelimiter(fromEnvironment);
    const std::string home = GetHomeFolder();
    std::string fromFile = DocumentsFromUserDirs(ConfigHome(), home);
    if (!fromFile.empty()) return fromFile;
    return home.empty() ? std::string() : home + "/Documents";
}

void ForceFolder(const std::string &folder) {
    std::error_code ec;
    fs::create_directories(folder, ec); // a folder that cannot be made stays missing
}

// "\" and "/" in a relative subfolder both become "/"; a final "/" is kept as given.
std::string SubPath(std::string_view sub) {
    return NormalizePathSeparators(sub);
}

} // namespace

std::string GetHomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (IsAbsolute(home)) return home == "/" ? home : ExcludeTrailingPathDelimiter(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        IsAbsolute(result->pw_dir ? result->pw_dir : ""))
        return ExcludeTrailingPathDelimiter(result->pw_dir);
    return {};
}

std::string GetSpecialFolder(int csidl) {
    switch (csidl) {
    case CSIDL_APPDATA:
        return ConfigHome();
    case CSIDL_PERSONAL:
        return DocumentsHome();
    case CSIDL_PROGRAM_FILES:
        return "/opt";
    default:
        return {};
    }
}

void InitUserFolders(std::string_view maker, std::string_view product, std::string_view subFolder) {
    if (!AppDataFolder.empty() || !DocumentsFolder.empty()) return;
    const std::string appData = GetSpecialFolder(CSIDL_APPDATA);
    if (!appData.empty()) {
        AppDataFolder =
            IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(appData) + std::string(maker)) +
            std::string(product) + "/";
        ForceFolder(AppDataFolder);
    }
    const std::string documents = GetSpecialFolder(CSIDL_PERSONAL);
    if (!documents.empty()) {
        DocumentsFolder = IncludeTrailingPathDelimiter(documents) + std::string(product) + "/";
        if (!subFolder.empty())
            DocumentsFolder = IncludeTrailingPathDelimiter(DocumentsFolder + SubPath(subFolder));
        ForceFolder(DocumentsFolder);
    }
}

void DoneUserFolders() {
    AppDataFolder.clear();
    DocumentsFolder.clear();
}

std::string GetDocumentsSubfolder(std::string_view, std::string_view product, std::string_view sub) {
    const std::string documents = GetSpecialFolder(CSIDL_PERSONAL);
    if (documents.empty()) return {};
    return IncludeTrailingPathDelimiter(documents) + std::string(product) + "/" + SubPath(sub);
}

std::string ForceDocumentsSubfolder(std::string_view maker, std::string_view product, std::string_view sub) {
    std::string folder = GetDocumentsSubfolder(maker, product, sub);
    if (!folder.empty()) ForceFolder(folder);
    return folder;
}

std::string GetDocumentsFolder() {
    return GetSpecialFolder(CSIDL_PERSONAL);
}

std::string GetProgramFilesFolder() {
    const std::string folder = GetSpecialFolder(CSIDL_PROGRAM_FILES);
    return folder.empty() ? folder : IncludeTrailingPathDelimiter(folder);
}

} // namespace tav

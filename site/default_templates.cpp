#include "site/default_templates.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/platform_folders.h"
#include "foundation/text.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

bool IsXslName(const std::string &name) {
    return name.size() > 4 && SameTextAscii(std::string_view(name).substr(name.size() - 4), ".xsl");
}

std::string WithDelimiter(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Files (sub-paths relative to `from`) in listing order, folders descended; hidden names and links left out.
void CollectFiles(const fs::path &from, const fs::path &relative, std::vector<fs::path> &files) {
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(from / relative, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || entry.is_symlink(ec)) continue;
        if (entry.is_directory(ec))
            CollectFiles(from, relative / name, files);
        else if (entry.is_regular_file(ec))
            files.push_back(relative / name);
    }
    if (ec) throw EFileError("Cannot read folder " + (from / relative).string() + ": " + ec.message());
}

} // namespace

bool HasXslTemplates(const std::string &folder) {
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && IsXslName(entry.path().filename().string())) return true;
    return false;
}

std::string FindShippedTemplates() {
    const std::string installed = WithDelimiter(GetAppFolder()) + "../share/tarnwick/templates/default/";
    if (HasXslTemplates(installed)) return fs::path(installed).lexically_normal().string();
#ifdef TAV_SOURCE_TEMPLATES_DIR
    if (HasXslTemplates(TAV_SOURCE_TEMPLATES_DIR)) return WithDelimiter(TAV_SOURCE_TEMPLATES_DIR);
#endif
    return "";
}

int CopyDefaultTemplates(const std::string &from, const std::string &to) {
    if (from.empty() || to.empty() || HasXslTemplates(to)) return 0;
    std::vector<fs::path> files;
    CollectFiles(from, fs::path(), files);
    std::stable_partition(files.begin(), files.end(),
                          [](const fs::path &file) { return !IsXslName(file.filename().string()); });
    int copied = 0;
    for (const fs::path &file : files) {
        const fs::path target = fs::path(to) / file;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec) throw EFileError("Cannot create folder " + target.parent_path().string() + ": " + ec.message());
        if (fs::exists(fs::symlink_status(target, ec))) continue; // the user's file stays
        CopyFileByStream((fs::path(from) / file).string(), target.string());
        ++copied;
    }
    return copied;
}

std::string InstallDefaultTemplates() {
    const std::string target = GetDocumentsSubfolder("Velkora", "Tarnwick", "Templates/Default/");
    if (target.empty()) return "There is no documents folder for the default templates";
    if (HasXslTemplates(target)) return "";
    const std::string shipped = FindShippedTemplates();
    if (shipped.empty()) return "The default templates are not installed: " + target + " stays empty";
    try {
        CopyDefaultTemplates(shipped, target);
    } catch (const std::exception &error) {
        return std::string("Cannot copy the default templates to ") + target + ": " + error.what();
    }
    return "";
}

} // namespace tav

#include "foundation/app_info.h"

#include "foundation/exceptions.h"
#include "foundation/version_info.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tav {

namespace {

std::filesystem::path ExePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw EFileError("Cannot find the program's file: " + ec.message());
    return exe;
}

} // namespace

std::string GetExeFileName() {
    return ExePath().filename().string();
}

std::string GetAppFolder() {
    return ExePath().parent_path().string();
}

std::string GetAppVersionText() {
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", version_info::Major, version_info::Minor,
                  version_info::Release, version_info::Build);
    return text;
}

std::string GetAppCopyright() {
    return version_info::Copyright;
}

} // namespace tav

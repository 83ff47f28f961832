// Facts about the running program: its file, its folder, and the version and copyright compiled in.
#pragma once

#include <string>

namespace tav {

// The executable's file name without its folder, and its folder without a final delimiter.
std::string GetExeFileName();
std::string GetAppFolder();
// The program version as "major.minor.release.build".
std::string GetAppVersionText();
std::string GetAppCopyright();

} // namespace tav

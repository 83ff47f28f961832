// Target codes: one byte, 0 to 127, naming the compiler version and platform a project is analysed for,
// and the facts derived from a code (display name, platform name, the installed IDE's registry keys and
// folders).
#pragma once

#include <cstdint>
#include <string>

namespace tav {

using TTargetCode = std::uint8_t;

inline constexpr TTargetCode MaxTargetCode = 127;
// "Delphi 13 (Win64)", the target of new projects.
inline constexpr TTargetCode DefaultTargetCode = 119;

// The display name; empty for a value above 127.
std::string TargetCodeName(int Code);

// True for every code above 0 ("Borland Pascal 7 and earlier" is the only non-Delphi target).
bool IsDelphiTarget(int Code);

// True for the .NET targets 8, 10, 12 and 14.
bool IsDotNetTarget(int Code);

// The platform name that the IDE variable PLATFORM yields ("Win32", "Win64", "OSXARM64" ...).
std::string GetPlatformName(int Code);

// The IDE's key under HKEY_CURRENT_USER ("Software\Embarcadero\BDS\37.0"); empty for codes 0 to 5.
std::string GetIdeRegistryKey(int Code);

// The IDE key, extended by the keys of the first releases (codes 2 to 5); used for the projects folder.
std::string GetIdeProjectsRegistryKey(int Code);

// The key holding the IDE's library and browsing paths for the code's platform
// ("Software\Embarcadero\BDS\9.0\Library\Win64"); empty for codes 0 and 1.
std::string GetIdeLibraryRegistryKey(int Code);

// The registry value of the library path: "SearchPath" for codes 2 and 3, "Search Path" otherwise.
std::string GetIdeLibraryPathValueName(int Code);

// The IDE's per-user folder below the user's documents folder ("<Documents>/Studio/37.0"); the documents
// folder with a trailing delimiter for codes 0 to 5. Neither created nor tested.
std::string GetIdeDocumentsFolder(int Code);

// The IDE's documents subfolder alone, with "\" separators ("Studio\37.0"); empty for codes 0 to 5.
std::string GetIdeDocumentsSubfolder(int Code);

// The version folder used below "Embarcadero\Studio\" ("37.0"); empty for codes 0 to 4.
std::string GetIdeVersionFolder(int Code);

} // namespace tav

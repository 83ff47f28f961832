#include "project/target_codes.h"

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "foundation/paths.h"
#include "foundation/platform_folders.h"

namespace tav {

namespace {

// A platform as one IDE release offers it: the text in the target's name, the platform name, and what
// follows "...\Library" in the key of the release's library paths.
struct TPlatform {
    const char *Label;     // empty: the name has no platform part ("Delphi 7")
    const char *Name;      // GetPlatformName
    const char *LibSuffix; // appended to the library key
};

constexpr TPlatform PlainNative{"", "Win32", ""};
constexpr TPlatform Win32Only{"Win32", "Win32", ""};
constexpr TPlatform DotNetOnly{".NET", "Win32", ""};
constexpr TPlatform DotNet{".NET", "Win32", " .NET"};
constexpr TPlatform Win32{"Win32", "Win32", "\\Win32"};
constexpr TPlatform Win64{"Win64", "Win64", "\\Win64"};
constexpr TPlatform Osx32{"OSX", "OSX32", "\\OSX32"};
constexpr TPlatform IosDevice{"iOS Device", "iOSDevice", "\\iOSDevice"};
constexpr TPlatform IosSimulator{"iOS Simulator", "iOSSimulator", "\\iOSSimulator"};
constexpr TPlatform Android{"Android", "Android", "\\Android32"};
constexpr TPlatform IosDevice32{"iOS Device 32-bits", "iOSDevice", "\\iOSDevice32"};
constexpr TPlatform IosDevice64{"iOS Device 64-bits", "iOSDevice64", "\\iOSDevice64"};
constexpr TPlatform Android32{"Android 32-bits", "Android", "\\Android32"};
constexpr TPlatform Android64{"Android 64-bits", "Android64", "\\Android64"};
constexpr TPlatform Linux64{"Linux64", "Linux64", "\\Linux64"};
constexpr TPlatform Osx64{"OSX 64-bits", "OSX64", "\\OSX64"};
constexpr TPlatform IosSimulator64{"iOS Simulator 64-bits", "iOSSimulator64", "\\iOSSimulator"};
constexpr TPlatform OsxArm64{"OSX ARM 64-bits", "OSXARM64", "\\OSXARM64"};
constexpr TPlatform Win64Arm{"Win64 ARM", "Win64ARM", "\\WinARM64EC"};

// One IDE release; its platforms get consecutive codes in the order listed.
struct TRelease {
    const char *Version;     // "XE2", "10.4" ...
    const char *IdeKey;      // empty: no IDE key
    const char *ProjectsKey; // the IDE key, or the key of the first releases
    const char *DocsSub;     // below the user's documents folder
    const char *VersionFolder;
    std::initializer_list<TPlatform> Platforms;
};

#define BORLAND_DELPHI "Software\\Borland\\Delphi\\"
#define BORLAND_BDS "Software\\Borland\\BDS\\"
#define CODEGEAR_BDS "Software\\CodeGear\\BDS\\"
#define EMB_BDS "Software\\Embarcadero\\BDS\\"

// Code 0 is "Borland Pascal 7 and earlier"; the releases below number the codes from 1 on.
const TRelease Releases[] = {
    {"1", "", "", "", "", {PlainNative}},
    {"2", "", BORLAND_DELPHI "2.0", "", "", {PlainNative}},
    {"3", "", BORLAND_DELPHI "3.0", "", "", {PlainNative}},
    {"4", "", BORLAND_DELPHI "4.0", "", "", {PlainNative}},
    {"5", "", BORLAND_DELPHI "5.0", "", "5.0", {PlainNative}},
    {"6", BORLAND_DELPHI "6.0", BORLAND_DELPHI "6.0", "BDS\\2.0", "6.0", {PlainNative}},
    {"7", BORLAND_DELPHI "7.0", BORLAND_DELPHI "7.0", "RAD Studio", "7.0", {PlainNative}},
    {"8", BORLAND_BDS "2.0", BORLAND_BDS "2.0", "RAD Studio\\2.0", "2.0", {DotNetOnly}},
    {"2005", BORLAND_BDS "3.0", BORLAND_BDS "3.0", "RAD Studio\\3.0", "3.0", {Win32Only, DotNet}},
    {"2006", BORLAND_BDS "4.0", BORLAND_BDS "4.0", "RAD Studio\\4.0", "4.0", {Win32Only, DotNet}},
    {"2007", BORLAND_BDS "5.0", BORLAND_BDS "5.0", "RAD Studio\\5.0", "5.0", {Win32Only, DotNet}},
    {"2009", CODEGEAR_BDS "6.0", CODEGEAR_BDS "6.0", "RAD Studio\\6.0", "6.0", {Win32Only}},
    {"2010", CODEGEAR_BDS "7.0", CODEGEAR_BDS "7.0", "RAD Studio\\7.0", "7.0", {Win32Only}},
    {"XE", EMB_BDS "8.0", EMB_BDS "8.0", "RAD Studio\\8.0", "8.0", {Win32Only}},
    {"XE2", EMB_BDS "9.0", EMB_BDS "9.0", "RAD Studio\\9.0", "9.0", {Win32, Win64, Osx32}},
    {"XE3", EMB_BDS "10.0", EMB_BDS "10.0", "RAD Studio\\10.0", "10.0", {Win32, Win64, Osx32}},
    {"XE4",
     EMB_BDS "11.0",
     EMB_BDS "11.0",
     "RAD Studio\\11.0",
     "11.0",
     {Win32, Win64, Osx32, IosDevice, IosSimulator}},
    {"XE5",
     EMB_BDS "12.0",
     EMB_BDS "12.0",
     "RAD Studio\\12.0",
     "12.0",
     {Win32, Win64, Osx32, IosDevice, IosSimulator, Android}},
    {"XE6",
     EMB_BDS "14.0",
     EMB_BDS "14.0",
     "Studio\\14.0",
     "14.0",
     {Win32, Win64, Osx32, IosDevice, IosSimulator, Android}},
    {"XE7",
     EMB_BDS "15.0",
     EMB_BDS "15.0",
     "Studio\\15.0",
     "15.0",
     {Win32, Win64, Osx32, IosDevice, IosSimulator, Android}},
    {"XE8",
     EMB_BDS "16.0",
     EMB_BDS "16.0",
     "Studio\\16.0",
     "16.0",
     {Win32, Win64, Osx32, IosDevice32, IosDevice64, IosSimulator, Android}},
    {"10",
     EMB_BDS "17.0",
     EMB_BDS "17.0",
     "Studio\\17.0",
     "17.0",
     {Win32, Win64, Osx32, IosDevice32, IosDevice64, IosSimulator, Android}},
    {"10.1",
     EMB_BDS "18.0",
     EMB_BDS "18.0",
     "Studio\\18.0",
     "18.0",
     {Win32, Win64, Osx32, IosDevice32, IosDevice64, IosSimulator, Android}},
    {"10.2",
     EMB_BDS "19.0",
     EMB_BDS "19.0",
     "Studio\\19.0",
     "19.0",
     {Win32, Win64, Osx32, IosDevice32, IosDevice64, IosSimulator, Android, Linux64}},
    {"10.3",
     EMB_BDS "20.0",
     EMB_BDS "20.0",
     "Studio\\20.0",
     "20.0",
     {Win32, Win64, Osx32, IosDevice32, IosDevice64, IosSimulator, Android32, Android64, Linux64, Osx64}},
    {"10.4",
     EMB_BDS "21.0",
     EMB_BDS "21.0",
     "Studio\\21.0",
     "21.0",
     {Win32, Win64, Osx32, IosDevice32, IosDevice64, IosSimulator, Android32, Android64, Linux64, Osx64}},
    {"11",
     EMB_BDS "22.0",
     EMB_BDS "22.0",
     "Studio\\22.0",
     "22.0",
     {Win32, Win64, Osx32, IosDevice32, IosDevice64, IosSimulator64, Android32, Android64, Linux64, Osx64,
      OsxArm64}},
    {"12",
     EMB_BDS "23.0",
     EMB_BDS "23.0",
     "Studio\\23.0",
     "23.0",
     {Win32, Win64, Osx32, IosDevice32, IosDevice64, IosSimulator64, Android32, Android64, Linux64, Osx64,
      OsxArm64}},
    {"13",
     EMB_BDS "37.0",
     EMB_BDS "37.0",
     "Studio\\37.0",
     "37.0",
     {Win32, Win64, IosDevice64, IosSimulator64, Android32, Android64, Linux64, Osx64, OsxArm64, Win64Arm}},
};

#undef BORLAND_DELPHI
#undef BORLAND_BDS
#undef CODEGEAR_BDS
#undef EMB_BDS

struct TTarget {
    std::string Name;
    const TRelease *Release = nullptr; // none for code 0
    const TPlatform *Platform = nullptr;
};

const std::array<TTarget, MaxTargetCode + 1> &Targets() {
    static const std::array<TTarget, MaxTargetCode + 1> targets = [] {
        std::array<TTarget, MaxTargetCode + 1> t{};
        t[0].Name = "Borland Pascal 7 and earlier";
        t[0].Platform = &PlainNative;
        std::size_t code = 1;
        for (const TRelease &release : Releases) {
            for (const TPlatform &platform : release.Platforms) {
                if (code > MaxTargetCode) throw std::logic_error("target table: too many codes");
                TTarget &target = t[code++];
                target.Name = std::string("Delphi ") + release.Version;
                if (*platform.Label) target.Name += std::string(" (") + platform.Label + ")";
                target.Release = &release;
                target.Platform = &platform;
            }
        }
        if (code != MaxTargetCode + 1) throw std::logic_error("target table: codes missing");
        return t;
    }();
    return targets;
}

const TTarget *Find(int Code) {
    if (Code < 0 || Code > MaxTargetCode) return nullptr;
    return &Targets()[static_cast<std::size_t>(Code)];
}

const TRelease *FindRelease(int Code) {
    const TTarget *target = Find(Code);
    return target ? target->Release : nullptr;
}

} // namespace

std::string TargetCodeName(int Code) {
    const TTarget *target = Find(Code);
    return target ? target->Name : std::string();
}

bool IsDelphiTarget(int Code) {
    return Code > 0;
}

bool IsDotNetTarget(int Code) {
    return Code == 8 || Code == 10 || Code == 12 || Code == 14;
}

std::string GetPlatformName(int Code) {
    const TTarget *target = Find(Code);
    return target ? target->Platform->Name : std::string();
}

std::string GetIdeRegistryKey(int Code) {
    const TRelease *release = FindRelease(Code);
    return release ? release->IdeKey : std::string();
}

std::string GetIdeProjectsRegistryKey(int Code) {
    const TRelease *release = FindRelease(Code);
    return release ? release->ProjectsKey : std::string();
}

std::string GetIdeLibraryRegistryKey(int Code) {
    const TTarget *target = Find(Code);
    if (!target || !target->Release || !*target->Release->ProjectsKey) return {};
    return std::string(target->Release->ProjectsKey) + "\\Library" + target->Platform->LibSuffix;
}

std::string GetIdeLibraryPathValueName(int Code) {
    return (Code == 2 || Code == 3) ? "SearchPath" : "Search Path";
}

std::string GetIdeDocumentsSubfolder(int Code) {
    const TRelease *release = FindRelease(Code);
    return release ? release->DocsSub : std::string();
}

std::string GetIdeDocumentsFolder(int Code) {
    const std::string documents = GetDocumentsFolder();
    const std::string sub = NormalizePathSeparators(GetIdeDocumentsSubfolder(Code));
    // Without a documents folder the subfolder stays relative rather than landing in the root folder.
    return documents.empty() ? sub : IncludeTrailingPathDelimiter(documents) + sub;
}

std::string GetIdeVersionFolder(int Code) {
    const TRelease *release = FindRelease(Code);
    return release ? release->VersionFolder : std::string();
}

} // namespace tav

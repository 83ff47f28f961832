#include "project/target_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

struct TNameRow {
    int Code;
    const char *Name;
    const char *Platform;
};

// Every code with its display name and platform name, as published.
const TNameRow NameRows[] = {
    {0, "Borland Pascal 7 and earlier", "Win32"},
    {1, "Delphi 1", "Win32"},
    {2, "Delphi 2", "Win32"},
    {3, "Delphi 3", "Win32"},
    {4, "Delphi 4", "Win32"},
    {5, "Delphi 5", "Win32"},
    {6, "Delphi 6", "Win32"},
    {7, "Delphi 7", "Win32"},
    {8, "Delphi 8 (.NET)", "Win32"},
    {9, "Delphi 2005 (Win32)", "Win32"},
    {10, "Delphi 2005 (.NET)", "Win32"},
    {11, "Delphi 2006 (Win32)", "Win32"},
    {12, "Delphi 2006 (.NET)", "Win32"},
    {13, "Delphi 2007 (Win32)", "Win32"},
    {14, "Delphi 2007 (.NET)", "Win32"},
    {15, "Delphi 2009 (Win32)", "Win32"},
    {16, "Delphi 2010 (Win32)", "Win32"},
    {17, "Delphi XE (Win32)", "Win32"},
    {18, "Delphi XE2 (Win32)", "Win32"},
    {19, "Delphi XE2 (Win64)", "Win64"},
    {20, "Delphi XE2 (OSX)", "OSX32"},
    {21, "Delphi XE3 (Win32)", "Win32"},
    {22, "Delphi XE3 (Win64)", "Win64"},
    {23, "Delphi XE3 (OSX)", "OSX32"},
    {24, "Delphi XE4 (Win32)", "Win32"},
    {25, "Delphi XE4 (Win64)", "Win64"},
    {26, "Delphi XE4 (OSX)", "OSX32"},
    {27, "Delphi XE4 (iOS Device)", "iOSDevice"},
    {28, "Delphi XE4 (iOS Simulator)", "iOSSimulator"},
    {29, "Delphi XE5 (Win32)", "Win32"},
    {30, "Delphi XE5 (Win64)", "Win64"},
    {31, "Delphi XE5 (OSX)", "OSX32"},
    {32, "Delphi XE5 (iOS Device)", "iOSDevice"},
    {33, "Delphi XE5 (iOS Simulator)", "iOSSimulator"},
    {34, "Delphi XE5 (Android)", "Android"},
    {35, "Delphi XE6 (Win32)", "Win32"},
    {36, "Delphi XE6 (Win64)", "Win64"},
    {37, "Delphi XE6 (OSX)", "OSX32"},
    {38, "Delphi XE6 (iOS Device)", "iOSDevice"},
    {39, "Delphi XE6 (iOS Simulator)", "iOSSimulator"},
    {40, "Delphi XE6 (Android)", "Android"},
    {41, "Delphi XE7 (Win32)", "Win32"},
    {42, "Delphi XE7 (Win64)", "Win64"},
    {43, "Delphi XE7 (OSX)", "OSX32"},
    {44, "Delphi XE7 (iOS Device)", "iOSDevice"},
    {45, "Delphi XE7 (iOS Simulator)", "iOSSimulator"},
    {46, "Delphi XE7 (Android)", "Android"},
    {47, "Delphi XE8 (Win32)", "Win32"},
    {48, "Delphi XE8 (Win64)", "Win64"},
    {49, "Delphi XE8 (OSX)", "OSX32"},
    {50, "Delphi XE8 (iOS Device 32-bits)", "iOSDevice"},
    {51, "Delphi XE8 (iOS Device 64-bits)", "iOSDevice64"},
    {52, "Delphi XE8 (iOS Simulator)", "iOSSimulator"},
    {53, "Delphi XE8 (Android)", "Android"},
    {54, "Delphi 10 (Win32)", "Win32"},
    {55, "Delphi 10 (Win64)", "Win64"},
    {56, "Delphi 10 (OSX)", "OSX32"},
    {57, "Delphi 10 (iOS Device 32-bits)", "iOSDevice"},
    {58, "Delphi 10 (iOS Device 64-bits)", "iOSDevice64"},
    {59, "Delphi 10 (iOS Simulator)", "iOSSimulator"},
    {60, "Delphi 10 (Android)", "Android"},
    {61, "Delphi 10.1 (Win32)", "Win32"},
    {62, "Delphi 10.1 (Win64)", "Win64"},
    {63, "Delphi 10.1 (OSX)", "OSX32"},
    {64, "Delphi 10.1 (iOS Device 32-bits)", "iOSDevice"},
    {65, "Delphi 10.1 (iOS Device 64-bits)", "iOSDevice64"},
    {66, "Delphi 10.1 (iOS Simulator)", "iOSSimulator"},
    {67, "Delphi 10.1 (Android)", "Android"},
    {68, "Delphi 10.2 (Win32)", "Win32"},
    {69, "Delphi 10.2 (Win64)", "Win64"},
    {70, "Delphi 10.2 (OSX)", "OSX32"},
    {71, "Delphi 10.2 (iOS Device 32-bits)", "iOSDevice"},
    {72, "Delphi 10.2 (iOS Device 64-bits)", "iOSDevice64"},
    {73, "Delphi 10.2 (iOS Simulator)", "iOSSimulator"},
    {74, "Delphi 10.2 (Android)", "Android"},
    {75, "Delphi 10.2 (Linux64)", "Linux64"},
    {76, "Delphi 10.3 (Win32)", "Win32"},
    {77, "Delphi 10.3 (Win64)", "Win64"},
    {78, "Delphi 10.3 (OSX)", "OSX32"},
    {79, "Delphi 10.3 (iOS Device 32-bits)", "iOSDevice"},
    {80, "Delphi 10.3 (iOS Device 64-bits)", "iOSDevice64"},
    {81, "Delphi 10.3 (iOS Simulator)", "iOSSimulator"},
    {82, "Delphi 10.3 (Android 32-bits)", "Android"},
    {83, "Delphi 10.3 (Android 64-bits)", "Android64"},
    {84, "Delphi 10.3 (Linux64)", "Linux64"},
    {85, "Delphi 10.3 (OSX 64-bits)", "OSX64"},
    {86, "Delphi 10.4 (Win32)", "Win32"},
    {87, "Delphi 10.4 (Win64)", "Win64"},
    {88, "Delphi 10.4 (OSX)", "OSX32"},
    {89, "Delphi 10.4 (iOS Device 32-bits)", "iOSDevice"},
    {90, "Delphi 10.4 (iOS Device 64-bits)", "iOSDevice64"},
    {91, "Delphi 10.4 (iOS Simulator)", "iOSSimulator"},
    {92, "Delphi 10.4 (Android 32-bits)", "Android"},
    {93, "Delphi 10.4 (Android 64-bits)", "Android64"},
    {94, "Delphi 10.4 (Linux64)", "Linux64"},
    {95, "Delphi 10.4 (OSX 64-bits)", "OSX64"},
    {96, "Delphi 11 (Win32)", "Win32"},
    {97, "Delphi 11 (Win64)", "Win64"},
    {98, "Delphi 11 (OSX)", "OSX32"},
    {99, "Delphi 11 (iOS Device 32-bits)", "iOSDevice"},
    {100, "Delphi 11 (iOS Device 64-bits)", "iOSDevice64"},
    {101, "Delphi 11 (iOS Simulator 64-bits)", "iOSSimulator64"},
    {102, "Delphi 11 (Android 32-bits)", "Android"},
    {103, "Delphi 11 (Android 64-bits)", "Android64"},
    {104, "Delphi 11 (Linux64)", "Linux64"},
    {105, "Delphi 11 (OSX 64-bits)", "OSX64"},
    {106, "Delphi 11 (OSX ARM 64-bits)", "OSXARM64"},
    {107, "Delphi 12 (Win32)", "Win32"},
    {108, "Delphi 12 (Win64)", "Win64"},
    {109, "Delphi 12 (OSX)", "OSX32"},
    {110, "Delphi 12 (iOS Device 32-bits)", "iOSDevice"},
    {111, "Delphi 12 (iOS Device 64-bits)", "iOSDevice64"},
    {112, "Delphi 12 (iOS Simulator 64-bits)", "iOSSimulator64"},
    {113, "Delphi 12 (Android 32-bits)", "Android"},
    {114, "Delphi 12 (Android 64-bits)", "Android64"},
    {115, "Delphi 12 (Linux64)", "Linux64"},
    {116, "Delphi 12 (OSX 64-bits)", "OSX64"},
    {117, "Delphi 12 (OSX ARM 64-bits)", "OSXARM64"},
    {118, "Delphi 13 (Win32)", "Win32"},
    {119, "Delphi 13 (Win64)", "Win64"},
    {120, "Delphi 13 (iOS Device 64-bits)", "iOSDevice64"},
    {121, "Delphi 13 (iOS Simulator 64-bits)", "iOSSimulator64"},
    {122, "Delphi 13 (Android 32-bits)", "Android"},
    {123, "Delphi 13 (Android 64-bits)", "Android64"},
    {124, "Delphi 13 (Linux64)", "Linux64"},
    {125, "Delphi 13 (OSX 64-bits)", "OSX64"},
    {126, "Delphi 13 (OSX ARM 64-bits)", "OSXARM64"},
    {127, "Delphi 13 (Win64 ARM)", "Win64ARM"},
};

TEST(TargetCodes, NamesAndPlatformsOfAllCodes) {
    ASSERT_EQ(std::size(NameRows), 128u);
    for (const TNameRow &row : NameRows) {
        SCOPED_TRACE(row.Code);
        EXPECT_EQ(TargetCodeName(row.Code), row.Name);
        EXPECT_EQ(GetPlatformName(row.Code), row.Platform);
    }
}

TEST(TargetCodes, OutOfRangeCodesHaveNoName) {
    EXPECT_EQ(TargetCodeName(128), "");
    EXPECT_EQ(TargetCodeName(255), "");
    EXPECT_EQ(TargetCodeName(-1), "");
    EXPECT_EQ(GetPlatformName(128), "");
    EXPECT_EQ(GetIdeRegistryKey(200), "");
    EXPECT_EQ(GetIdeLibraryRegistryKey(128), "");
}

TEST(TargetCodes, DelphiAndDotNetTargets) {
    EXPECT_FALSE(IsDelphiTarget(0));
    for (int code = 1; code <= 127; ++code)
        EXPECT_TRUE(IsDelphiTarget(code)) << code;
    for (int code = 0; code <= 127; ++code) {
        const bool net = TargetCodeName(code).ends_with("(.NET)");
        EXPECT_EQ(IsDotNetTarget(code), net) << code;
    }
}

struct TIdeRow {
    int First, Last;
    const char *IdeKey;
    const char *DocsSub;
    const char *VersionFolder;
};

const TIdeRow IdeRows[] = {
    {0, 4, "", "", ""},
    {5, 5, "", "", "5.0"},
    {6, 6, "Software\\Borland\\Delphi\\6.0", "BDS\\2.0", "6.0"},
    {7, 7, "Software\\Borland\\Delphi\\7.0", "RAD Studio", "7.0"},
    {8, 8, "Software\\Borland\\BDS\\2.0", "RAD Studio\\2.0", "2.0"},
    {9, 10, "Software\\Borland\\BDS\\3.0", "RAD Studio\\3.0", "3.0"},
    {11, 12, "Software\\Borland\\BDS\\4.0", "RAD Studio\\4.0", "4.0"},
    {13, 14, "Software\\Borland\\BDS\\5.0", "RAD Studio\\5.0", "5.0"},
    {15, 15, "Software\\CodeGear\\BDS\\6.0", "RAD Studio\\6.0", "6.0"},
    {16, 16, "Software\\CodeGear\\BDS\\7.0", "RAD Studio\\7.0", "7.0"},
    {17, 17, "Software\\Embarcadero\\BDS\\8.0", "RAD Studio\\8.0", "8.0"},
    {18, 20, "Software\\Embarcadero\\BDS\\9.0", "RAD Studio\\9.0", "9.0"},
    {21, 23, "Software\\Embarcadero\\BDS\\10.0", "RAD Studio\\10.0", "10.0"},
    {24, 28, "Software\\Embarcadero\\BDS\\11.0", "RAD Studio\\11.0", "11.0"},
    {29, 34, "Software\\Embarcadero\\BDS\\12.0", "RAD Studio\\12.0", "12.0"},
    {35, 40, "Software\\Embarcadero\\BDS\\14.0", "Studio\\14.0", "14.0"},
    {41, 46, "Software\\Embarcadero\\BDS\\15.0", "Studio\\15.0", "15.0"},
    {47, 53, "Software\\Embarcadero\\BDS\\16.0", "Studio\\16.0", "16.0"},
    {54, 60, "Software\\Embarcadero\\BDS\\17.0", "Studio\\17.0", "17.0"},
    {61, 67, "Software\\Embarcadero\\BDS\\18.0", "Studio\\18.0", "18.0"},
    {68, 75, "Software\\Embarcadero\\BDS\\19.0", "Studio\\19.0", "19.0"},
    {76, 85, "Software\\Embarcadero\\BDS\\20.0", "Studio\\20.0", "20.0"},
    {86, 95, "Software\\Embarcadero\\BDS\\21.0", "Studio\\21.0", "21.0"},
    {96, 106, "Software\\Embarcadero\\BDS\\22.0", "Studio\\22.0", "22.0"},
    {107, 117, "Software\\Embarcadero\\BDS\\23.0", "Studio\\23.0", "23.0"},
    {118, 127, "Software\\Embarcadero\\BDS\\37.0", "Studio\\37.0", "37.0"},
};

TEST(TargetCodes, IdeKeysAndFoldersByRelease) {
    int next = 0;
    for (const TIdeRow &row : IdeRows) {
        ASSERT_EQ(row.First, next);
        for (int code = row.First; code <= row.Last; ++code) {
            SCOPED_TRACE(code);
            EXPECT_EQ(GetIdeRegistryKey(code), row.IdeKey);
            EXPECT_EQ(GetIdeDocumentsSubfolder(code), row.DocsSub);
            EXPECT_EQ(GetIdeVersionFolder(code), row.VersionFolder);
        }
        next = row.Last + 1;
    }
    EXPECT_EQ(next, 128);
}

TEST(TargetCodes, ProjectsKeyExtendsTheIdeKeyForTheFirstReleases) {
    EXPECT_EQ(GetIdeProjectsRegistryKey(0), "");
    EXPECT_EQ(GetIdeProjectsRegistryKey(1), "");
    for (int code = 2; code <= 5; ++code)
        EXPECT_EQ(GetIdeProjectsRegistryKey(code),
                  "Software\\Borland\\Delphi\\" + std::to_string(code) + ".0");
    for (int code = 6; code <= 127; ++code)
        EXPECT_EQ(GetIdeProjectsRegistryKey(code), GetIdeRegistryKey(code));
}

struct TLibraryRow {
    int First;
    const char *Key;
    std::vector<const char *> Platforms; // empty: the key alone
};

TEST(TargetCodes, LibraryKeysPerPlatform) {
    const std::vector<const char *> xe5 = {"Win32",     "Win64",        "OSX32",
                                           "iOSDevice", "iOSSimulator", "Android32"};
    const std::vector<const char *> xe8 = {"Win32",       "Win64",        "OSX32",    "iOSDevice32",
                                           "iOSDevice64", "iOSSimulator", "Android32"};
    const std::vector<const char *> r103 = {"Win32",       "Win64",        "OSX32",     "iOSDevice32",
                                            "iOSDevice64", "iOSSimulator", "Android32", "Android64",
                                            "Linux64",     "OSX64"};
    std::vector<const char *> r11 = r103;
    r11.push_back("OSXARM64");
    const TLibraryRow rows[] = {
        {2, "Software\\Borland\\Delphi\\2.0\\Library", {}},
        {3, "Software\\Borland\\Delphi\\3.0\\Library", {}},
        {4, "Software\\Borland\\Delphi\\4.0\\Library", {}},
        {5, "Software\\Borland\\Delphi\\5.0\\Library", {}},
        {6, "Software\\Borland\\Delphi\\6.0\\Library", {}},
        {7, "Software\\Borland\\Delphi\\7.0\\Library", {}},
        {8, "Software\\Borland\\BDS\\2.0\\Library", {}},
        {9, "Software\\Borland\\BDS\\3.0\\Library", {}},
        {10, "Software\\Borland\\BDS\\3.0\\Library .NET", {}},
        {11, "Software\\Borland\\BDS\\4.0\\Library", {}},
        {12, "Software\\Borland\\BDS\\4.0\\Library .NET", {}},
        {13, "Software\\Borland\\BDS\\5.0\\Library", {}},
        {14, "Software\\Borland\\BDS\\5.0\\Library .NET", {}},
        {15, "Software\\CodeGear\\BDS\\6.0\\Library", {}},
        {16, "Software\\CodeGear\\BDS\\7.0\\Library", {}},
        {17, "Software\\Embarcadero\\BDS\\8.0\\Library", {}},
        {18, "Software\\Embarcadero\\BDS\\9.0\\Library", {"Win32", "Win64", "OSX32"}},
        {21, "Software\\Embarcadero\\BDS\\10.0\\Library", {"Win32", "Win64", "OSX32"}},
        {24,
         "Software\\Embarcadero\\BDS\\11.0\\Library",
         {"Win32", "Win64", "OSX32", "iOSDevice", "iOSSimulator"}},
        {29, "Software\\Embarcadero\\BDS\\12.0\\Library", xe5},
        {35, "Software\\Embarcadero\\BDS\\14.0\\Library", xe5},
        {41, "Software\\Embarcadero\\BDS\\15.0\\Library", xe5},
        {47, "Software\\Embarcadero\\BDS\\16.0\\Library", xe8},
        {54, "Software\\Embarcadero\\BDS\\17.0\\Library", xe8},
        {61, "Software\\Embarcadero\\BDS\\18.0\\Library", xe8},
        {68,
         "Software\\Embarcadero\\BDS\\19.0\\Library",
         {"Win32", "Win64", "OSX32", "iOSDevice32", "iOSDevice64", "iOSSimulator", "Android32", "Linux64"}},
        {76, "Software\\Embarcadero\\BDS\\20.0\\Library", r103},
        {86, "Software\\Embarcadero\\BDS\\21.0\\Library", r103},
        {96, "Software\\Embarcadero\\BDS\\22.0\\Library", r11},
        {107, "Software\\Embarcadero\\BDS\\23.0\\Library", r11},
        {118,
         "Software\\Embarcadero\\BDS\\37.0\\Library",
         {"Win32", "Win64", "iOSDevice64", "iOSSimulator", "Android32", "Android64", "Linux64", "OSX64",
          "OSXARM64", "WinARM64EC"}},
    };
    EXPECT_EQ(GetIdeLibraryRegistryKey(0), "");
    EXPECT_EQ(GetIdeLibraryRegistryKey(1), "");
    int code = 2;
    for (const TLibraryRow &row : rows) {
        ASSERT_EQ(row.First, code);
        if (row.Platforms.empty()) {
            EXPECT_EQ(GetIdeLibraryRegistryKey(code), row.Key) << code;
            ++code;
        }
        for (const char *platform : row.Platforms) {
            EXPECT_EQ(GetIdeLibraryRegistryKey(code), std::string(row.Key) + "\\" + platform) << code;
            ++code;
        }
    }
    EXPECT_EQ(code, 128);
}

TEST(TargetCodes, LibraryPathValueName) {
    EXPECT_EQ(GetIdeLibraryPathValueName(2), "SearchPath");
    EXPECT_EQ(GetIdeLibraryPathValueName(3), "SearchPath");
    EXPECT_EQ(GetIdeLibraryPathValueName(4), "Search Path");
    EXPECT_EQ(GetIdeLibraryPathValueName(119), "Search Path");
}

} // namespace
} // namespace tav

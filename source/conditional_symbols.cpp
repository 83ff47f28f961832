#include "source/conditional_symbols.h"

#include "foundation/text.h"
#include "model/analysis_globals.h"

#include <algorithm>
#include <string>

namespace tav {

namespace {

// Compiler version numbers by ranges of target codes: each entry holds from its first code on.
struct TVersionRange {
    int FirstCode;
    double Version;
};

constexpr TVersionRange VersionRanges[] = {
    {0, 7},   {1, 8},   {2, 9},   {3, 10},    {4, 12},  {5, 13},   {6, 14},   {7, 15},
    {8, 16},  {9, 17},  {11, 18}, {13, 18.5}, {14, 19}, {15, 20},  {16, 21},  {17, 22},
    {18, 23}, {21, 24}, {24, 25}, {29, 26},   {35, 27}, {41, 28},  {47, 29},  {54, 30},
    {61, 31}, {68, 32}, {76, 33}, {86, 34},   {96, 35}, {107, 36}, {118, 37},
};

constexpr int Codes64[] = {19,  22,  25,  30,  36,  42,  48,  51,  55,  58,  62,  65,  69,  72,  75,  77,
                           80,  83,  84,  85,  87,  90,  93,  94,  95,  97,  100, 101, 103, 104, 105, 106,
                           108, 111, 112, 114, 115, 116, 117, 119, 120, 121, 123, 124, 125, 126, 127};

// A symbol that a family adds only for some of its codes.
enum class TWhen { From, Only };

struct TAddition {
    std::string_view Symbols; // blank-separated
    TWhen When;
    std::vector<int> Codes; // From: one code; Only: the codes named
};

struct TFamily {
    std::vector<int> Codes;
    std::string_view Base; // blank-separated
    std::vector<TAddition> Additions;
};

using enum TWhen;

// Codes 0 to 7 each form a family of their own.
const std::vector<TFamily> Families = {
    {{0}, "CPU86 CPU87", {}},
    {{1}, "CPU386 WINDOWS", {}},
    {{2}, "CPU86 CPU87 WIN32", {}},
    {{3, 4, 5}, "CPU386 WIN32", {}},
    {{6, 7}, "CONDITIONALEXPRESSIONS CPU386 MSWINDOWS WIN32", {}},
    // .NET
    {{8, 10, 12, 14}, "CIL CLR CONDITIONALEXPRESSIONS MANAGEDCODE", {}},
    // Win32 of the 2005 to XE compilers
    {{9, 11, 13, 15, 16, 17}, "CONDITIONALEXPRESSIONS CPU386 MSWINDOWS WIN32", {{"UNICODE", From, {15}}}},
    // Win32 from XE2
    {{18, 21, 24, 29, 35, 41, 47, 54, 61, 68, 76, 86, 96, 107, 118},
     "ASSEMBLER CONDITIONALEXPRESSIONS CPU386 CPUX86 DCC MSWINDOWS NATIVECODE UNICODE WIN32",
     {{"UNDERSCOREIMPORTNAME", From, {24}},
      {"CPU32BITS", From, {47}},
      {"WEAKINTFREF WEAKREF", Only, {54, 61}},
      {"WEAKINSTREF", From, {107}}}},
    // Win64
    {{19, 22, 25, 30, 36, 42, 48, 55, 62, 69, 77, 87, 97, 108, 119},
     "ASSEMBLER CONDITIONALEXPRESSIONS CPUX64 DCC MSWINDOWS NATIVECODE UNICODE WIN64",
     {{"CPU64BITS", From, {48}}, {"WEAKINTFREF WEAKREF", Only, {55, 62}}, {"WEAKINSTREF", From, {108}}}},
    // OSX 32-bit
    {{20, 23, 26, 31, 37, 43, 49, 56, 63, 70, 78, 88, 98, 109},
     "ALIGN_STACK ASSEMBLER CONDITIONALEXPRESSIONS CPU386 CPUX86 DCC MACOS MACOS32 NATIVECODE "
     "PC_MAPPED_EXCEPTIONS POSIX POSIX32 UNICODE",
     {{"UNDERSCOREIMPORTNAME", From, {26}},
      {"CPU32BITS", From, {49}},
      {"WEAKINTFREF WEAKREF", Only, {56, 63}},
      {"PIC", From, {63}}}},
    // iOS device 32-bit
    {{27, 32, 38, 44, 50, 57, 64, 71, 79, 89, 99, 110},
     "AUTOREFCOUNT CONDITIONALEXPRESSIONS CPUARM DCC EXTERNALLINKER IOS MACOS MACOS32 NATIVECODE NEXTGEN "
     "POSIX POSIX32 UNICODE WEAKINSTREF WEAKINTFREF WEAKREF",
     {{"ELF", Only, {32, 38}},
      {"CPU32BITS CPUARM32", From, {50}},
      {"IOS32", From, {57}},
      {"PIC", From, {79}},
      {"LLVM", Only, {110}}}},
    // iOS device 64-bit
    {{51, 58, 65, 72, 80, 90, 100, 111, 120},
     "AUTOREFCOUNT CONDITIONALEXPRESSIONS CPU64BITS CPUARM CPUARM64 DCC EXTERNALLINKER IOS MACOS NATIVECODE "
     "NEXTGEN POSIX POSIX32 UNICODE WEAKINSTREF WEAKINTFREF WEAKREF",
     {{"IOS64 MACOS64 POSIX64", From, {58}}, {"PIC", From, {80}}, {"LLVM", From, {111}}}},
    // iOS simulator 32-bit
    {{28, 33, 39, 45, 52, 59, 66, 73, 81, 91},
     "ALIGN_STACK ASSEMBLER AUTOREFCOUNT CONDITIONALEXPRESSIONS CPU386 CPUX86 DCC IOS MACOS MACOS32 "
     "NATIVECODE NEXTGEN PC_MAPPED_EXCEPTIONS POSIX POSIX32 UNDERSCOREIMPORTNAME UNICODE WEAKINSTREF "
     "WEAKINTFREF WEAKREF",
     {{"CPU32BITS", From, {52}}, {"IOS32", From, {59}}, {"PIC", From, {73}}}},
    // iOS simulator 64-bit
    {{101, 112, 121},
     "CONDITIONALEXPRESSIONS CPU64BITS CPUARM CPUARM64 DCC EXTERNALLINKER IOS IOS64 LLVM MACOS MACOS64 "
     "NATIVECODE PIC POSIX POSIX64 UNICODE WEAKINSTREF WEAKINTFREF WEAKREF",
     {}},
    // Android 32-bit
    {{34, 40, 46, 53, 60, 67, 74, 82, 92, 102, 113, 122},
     "ANDROID AUTOREFCOUNT CONDITIONALEXPRESSIONS CPUARM DCC EXTERNALLINKER NATIVECODE NEXTGEN PIC POSIX "
     "POSIX32 UNICODE WEAKINSTREF WEAKINTFREF WEAKREF",
     {{"CPU32BITS", From, {53}},
      {"CPUARM32", Only, {53, 60, 74, 102, 113, 122}},
      {"ANDROID32", From, {60}},
      {"LLVM", From, {113}}}},
    // Android 64-bit
    {{83, 93, 103, 114, 123},
     "ANDROID ANDROID64 AUTOREFCOUNT CONDITIONALEXPRESSIONS CPU64BITS CPUARM CPUARM64 DCC EXTERNALLINKER "
     "NATIVECODE PIC POSIX POSIX64 UNICODE WEAKINTFREF WEAKREF",
     {{"NEXTGEN", Only, {83, 93}}, {"LLVM", From, {114}}}},
    // Linux64
    {{75, 84, 94, 104, 115, 124},
     "CONDITIONALEXPRESSIONS CPU64BITS CPUX64 DCC ELF EXTERNALLINKER LINUX LINUX64 NATIVECODE PIC POSIX "
     "POSIX64 UNICODE WEAKINTFREF WEAKREF",
     {{"AUTOREFCOUNT NEXTGEN WEAKINSTREF", Only, {75}}, {"LLVM", From, {115}}}},
    // OSX 64-bit
    {{85, 95, 105, 116, 125},
     "AUTOREFCOUNT CONDITIONALEXPRESSIONS CPU386 CPU64BITS CPUX64 DCC EXTERNALLINKER MACOS MACOS64 "
     "NATIVECODE NEXTGEN PIC POSIX POSIX64 UNICODE WEAKINSTREF WEAKINTFREF WEAKREF",
     {{"ELF", Only, {85, 95}}, {"OSX OSX64", From, {105}}, {"LLVM", From, {116}}}},
    // OSX ARM 64-bit
    {{106, 117, 126},
     "CONDITIONALEXPRESSIONS CPU64BITS CPUARM CPUARM64 DCC EXTERNALLINKER LLVM MACOS MACOS64 NATIVECODE OSX "
     "OSX64 PIC POSIX POSIX64 UNICODE WEAKINSTREF WEAKINTFREF WEAKREF",
     {}},
    // Win64 ARM
    {{127},
     "Arm64EC CONDITIONALEXPRESSIONS CPU64BITS CPUARM CPUARM64 DCC EXTERNALLINKER LLVM MSWINDOWS NATIVECODE "
     "UNICODE WEAKINSTREF WIN64",
     {}},
};

void AddWords(std::string_view words, std::vector<std::string> &out) {
    while (!words.empty()) {
        std::size_t blank = words.find(' ');
        out.emplace_back(words.substr(0, blank));
        if (blank == std::string_view::npos) break;
        words.remove_prefix(blank + 1);
    }
}

bool Contains(const std::vector<int> &codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

double TargetVersionNumber(int targetCode) {
    if (targetCode < 0 || targetCode > 127) return -1;
    double version = -1;
    for (const TVersionRange &r : VersionRanges)
        if (targetCode >= r.FirstCode) version = r.Version;
    return version;
}

bool Is64BitTarget(int targetCode) {
    return std::find(std::begin(Codes64), std::end(Codes64), targetCode) != std::end(Codes64);
}

std::vector<std::string> PredefinedConditionals(int targetCode) {
    std::vector<std::string> symbols{std::string(OwnConditionalSymbol)};
    if (targetCode < 0 || targetCode > 127) return symbols;
    // "VER" and ten times the version number; target 13 (18.5) also defines the symbol of 18.
    if (targetCode == 13) symbols.emplace_back("VER180");
    symbols.push_back("VER" + std::to_string(int(TargetVersionNumber(targetCode) * 10 + 0.5)));
    for (const TFamily &family : Families) {
        if (!Contains(family.Codes, targetCode)) continue;
        AddWords(family.Base, symbols);
        for (const TAddition &a : family.Additions) {
            bool applies = a.When == From ? targetCode >= *a.Codes.begin() : Contains(a.Codes, targetCode);
            if (applies) AddWords(a.Symbols, symbols);
        }
        break;
    }
    return symbols;
}

void AddPredefinedConditionals(TStringList &strings, int targetCode) {
    for (const std::string &symbol : PredefinedConditionals(targetCode))
        strings.Add(symbol);
}

bool IsDefaultPlatformMissing(const TStringList &symbols, int targetCode) {
    if (targetCode != 0) return false;
    for (const TStringItem &item : symbols)
        if (SameTextAscii(item.Text, "MSDOS") || SameTextAscii(item.Text, "WINDOWS") ||
            SameTextAscii(item.Text, "DPMI"))
            return false;
    return true;
}

int CurrentTargetCode() noexcept { return AnalysisGlobals ? AnalysisGlobals->TargetCode : 0; }

void AddPredefinedConditionals(TStringList &strings) { AddPredefinedConditionals(strings, CurrentTargetCode()); }

bool IsDefaultPlatformMissing(const TStringList &symbols) {
    return IsDefaultPlatformMissing(symbols, CurrentTargetCode());
}

} // namespace tav

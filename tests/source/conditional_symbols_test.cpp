#include "source/conditional_symbols.h"

#include "model/analysis_globals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tav {
namespace {

using ::testing::Contains;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

TEST(PredefinedConditionals, ExactSymbolsPerTarget) {
    struct Case {
        int target;
        std::vector<std::string> symbols;
    } cases[] = {
        {119,
         {"_VELKORA_", "ASSEMBLER", "CONDITIONALEXPRESSIONS", "CPU64BITS", "CPUX64", "DCC", "MSWINDOWS",
          "NATIVECODE", "UNICODE", "VER370", "WEAKINSTREF", "WIN64"}},
        {0, {"_VELKORA_", "CPU86", "CPU87", "VER70"}},
        {7, {"_VELKORA_", "CONDITIONALEXPRESSIONS", "CPU386", "MSWINDOWS", "VER150", "WIN32"}},
        {14, {"_VELKORA_", "CIL", "CLR", "CONDITIONALEXPRESSIONS", "MANAGEDCODE", "VER190"}},
        {13, {"_VELKORA_", "CONDITIONALEXPRESSIONS", "CPU386", "MSWINDOWS", "VER180", "VER185", "WIN32"}},
        {127,
         {"_VELKORA_", "Arm64EC", "CONDITIONALEXPRESSIONS", "CPU64BITS", "CPUARM", "CPUARM64", "DCC",
          "EXTERNALLINKER", "LLVM", "MSWINDOWS", "NATIVECODE", "UNICODE", "VER370", "WEAKINSTREF", "WIN64"}},
        {128, {"_VELKORA_"}},
        {-1, {"_VELKORA_"}},
    };
    for (const Case &c : cases)
        EXPECT_THAT(PredefinedConditionals(c.target), UnorderedElementsAreArray(c.symbols)) << c.target;
}

TEST(PredefinedConditionals, AdditionsByCode) {
    struct Case {
        int target;
        const char *symbol;
        bool present;
    } cases[] = {
        {101, "VER350", true},
        {112, "VER360", true},
        {121, "VER370", true},
        {84, "AUTOREFCOUNT", false},
        {84, "NEXTGEN", false},
        {75, "AUTOREFCOUNT", true},
        {75, "NEXTGEN", true},
        {55, "WEAKREF", true},
        {69, "WEAKREF", false},
        {24, "UNDERSCOREIMPORTNAME", true},
        {21, "UNDERSCOREIMPORTNAME", false},
        {110, "LLVM", true},
        {99, "LLVM", false},
        {60, "CPUARM32", true},
        {67, "CPUARM32", false},
        {15, "UNICODE", true},
        {13, "UNICODE", false},
        {105, "OSX", true},
        {95, "OSX", false},
        {95, "ELF", true},
    };
    for (const Case &c : cases) {
        if (c.present) {
            EXPECT_THAT(PredefinedConditionals(c.target), Contains(c.symbol)) << c.target;
        } else {
            EXPECT_THAT(PredefinedConditionals(c.target), Not(Contains(c.symbol))) << c.target;
        }
    }
}

// Each code belongs to exactly one platform family, and the 64-bit list agrees with the symbols.
TEST(PredefinedConditionals, EveryTargetHasOnePlatformAndAgreesWithPointerSize) {
    std::set<std::string> all;
    for (int code = 0; code <= 127; ++code) {
        std::vector<std::string> symbols = PredefinedConditionals(code);
        std::set<std::string> unique(symbols.begin(), symbols.end());
        EXPECT_EQ(unique.size(), symbols.size()) << code;
        EXPECT_GE(symbols.size(), 4u) << code;
        bool says64 = unique.count("WIN64") || unique.count("CPU64BITS") || unique.count("CPUARM64") ||
                      unique.count("CPUX64");
        EXPECT_EQ(says64, Is64BitTarget(code)) << code;
        all.insert(unique.begin(), unique.end());
    }
    EXPECT_EQ(all.size(), 1u + 51u + 31u); // _VELKORA_, the platform symbols, the version symbols
}

TEST(TargetVersionNumber, Ranges) {
    EXPECT_EQ(TargetVersionNumber(0), 7);
    EXPECT_EQ(TargetVersionNumber(13), 18.5);
    EXPECT_EQ(TargetVersionNumber(15), 20);
    EXPECT_EQ(TargetVersionNumber(20), 23);
    EXPECT_EQ(TargetVersionNumber(127), 37);
    EXPECT_EQ(TargetVersionNumber(128), -1);
    EXPECT_TRUE(Is64BitTarget(119));
    EXPECT_FALSE(Is64BitTarget(118));
}

} // namespace
} // namespace tav

namespace tav {
namespace {

TEST(PredefinedConditionals, AddedToListsOfTheCurrentBuild) {
    TAnalysisGlobals context;
    AnalysisGlobals = &context;
    context.TargetCode = 13;
    TStringList sorted(dupIgnore, true);
    AddPredefinedConditionals(sorted);
    AddPredefinedConditionals(sorted);
    EXPECT_EQ(sorted.Count(), 7);
    TStringList plain;
    AddPredefinedConditionals(plain);
    AddPredefinedConditionals(plain);
    EXPECT_EQ(plain.Count(), 14);
    EXPECT_FALSE(IsDefaultPlatformMissing(sorted));
    context.TargetCode = 0;
    EXPECT_TRUE(IsDefaultPlatformMissing(sorted));
    sorted.Add("dpmi");
    EXPECT_FALSE(IsDefaultPlatformMissing(sorted));
    AnalysisGlobals = nullptr;
}

} // namespace
} // namespace tav

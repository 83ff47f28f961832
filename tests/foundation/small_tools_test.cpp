#include "foundation/small_tools.h"

#include "foundation/auto_list.h"
#include "foundation/exceptions.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(SmallTools, SecondsToHMS) {
    const struct {
        int secs;
        const char *text;
    } cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(SecondsToHMS(c.secs), c.text) << c.secs;
}

TEST(SmallTools, SecondsToText) {
    const struct {
        int secs;
        const char *text;
    } cases[] = {
        {3661, "1 hours 1 minutes 1 seconds"}, {120, "2 minutes"}, {3600, "1 hours"}, {0, "0 seconds"},
        {7205, "2 hours 5 seconds"},           {59, "59 seconds"}};
    for (const auto &c : cases)
        EXPECT_EQ(SecondsToText(c.secs), c.text) << c.secs;
}

TEST(SmallTools, SetBitRejectsBitsOutsideTheWord) {
    EXPECT_EQ(SetBit(0, 0), 1u);
    EXPECT_EQ(SetBit(0, 63), std::uint64_t{1} << 63);
    EXPECT_EQ(SetBit(0b100, 1), 0b110u);
    for (int bad : {64, -1, 1000})
        EXPECT_THROW(SetBit(0, bad), Exception) << bad;
    EXPECT_EQ(Div100(12345), 123u);
    EXPECT_STREQ(BoolToYesNo(true), "Yes");
    EXPECT_STREQ(BoolToYesNo(false), "No");
}

TEST(SmallTools, ShuffleIsARepeatablePermutation) {
    std::vector<int> first(50);
    std::iota(first.begin(), first.end(), 0);
    std::vector<int> second = first;
    SetRandomSeed(42);
    ShuffleList(first);
    SetRandomSeed(42);
    ShuffleList(second);
    EXPECT_EQ(first, second);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(sorted[i], i);
    EXPECT_FALSE(std::is_sorted(first.begin(), first.end()));

    // The object list shuffles the same way as a plain vector given the same seed.
    std::vector<int> values(20);
    std::iota(values.begin(), values.end(), 0);
    TAutoList<int> objects;
    for (int &v : values)
        objects.Add(&v);
    std::vector<int *> pointers;
    for (int &v : values)
        pointers.push_back(&v);
    SetRandomSeed(7);
    ShuffleList(objects);
    SetRandomSeed(7);
    ShuffleList(pointers);
    EXPECT_TRUE(std::equal(objects.begin(), objects.end(), pointers.begin(), pointers.end()));

    std::vector<int> one{7}, none;
    ShuffleList(one);
    ShuffleList(none);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(SmallTools, IndexOfSmallest) {
    EXPECT_EQ(IndexOfSmallest(std::vector<int>{5, 2, 2}), 1);
    EXPECT_EQ(IndexOfSmallest(std::vector<int>{3}), 0);
    EXPECT_EQ(IndexOfSmallest(std::vector<int>{}), -1); // no valid index to give
    // Pointer-sized items hold the number; it is read as a signed 32-bit integer.
    const std::vector<void *> pointers{reinterpret_cast<void *>(std::intptr_t{4}),
                                       reinterpret_cast<void *>(std::intptr_t{0xFFFFFFFF}),
                                       reinterpret_cast<void *>(std::intptr_t{1})};
    EXPECT_EQ(IndexOfSmallest(pointers), 1);
}

TEST(SmallTools, FormatFixedUsesAPointAndRounds) {
    const struct {
        double Value;
        int Decimals;
        const char *Text;
    } cases[] = {{0.0, 3, "0.000"}, {2.0 / 12, 3, "0.167"}, {1234.5678, 2, "1234.57"}, {999.6, 0, "1000"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Text) << c.Value;
}

TEST(SmallTools, TimeMeasurerText) {
    const TTimeMeasurer m;
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    EXPECT_EQ(m.ElapsedTextAt(m.Start() + milliseconds(1500), 3000), "1.50\xC2\xB0"
                                                                     "2000");
    EXPECT_EQ(m.ElapsedTextAt(m.Start() + microseconds(900), 3000), "");
    EXPECT_EQ(m.ElapsedTextAt(m.Start() + milliseconds(250), 0), "0.25\xC2\xB0"
                                                                 "0");

    std::unique_ptr<TTimeMeasurer> measurer;
    StartTimeMeasure(measurer);
    ASSERT_NE(measurer, nullptr);
    StopTimeMeasure(measurer, 10);
    EXPECT_EQ(measurer, nullptr);
    EXPECT_EQ(StopTimeMeasure(measurer, 10), "");
}

} // namespace
} // namespace tav

#include "foundation/string_loc_array.h"

#include <gtest/gtest.h>

#include "model/fake_locator.h"

namespace tav {
namespace {

TEST(StringLocArray, SortedKeepsEqualTextsWithTheirLocations) {
    TStringLocArray array(true);
    array.Add("b", {0, 1});
    array.Add("a", {0, 2});
    array.Add("b", {0, 3});
    ASSERT_EQ(array.GetCount(), 3);
    EXPECT_EQ(array.Get(0), "a");
    EXPECT_EQ(array.GetLoc(0), (TLoc{0, 2}));
    EXPECT_EQ(array.Get(1), "b");
    EXPECT_EQ(array.Get(2), "b");
    EXPECT_NE(array.GetLoc(1), array.GetLoc(2));
    EXPECT_EQ(array.GetByPos(3), "b");
    EXPECT_EQ(array.GetByPos(9), "");
}

TEST(StringLocArray, IndexOfIgnoresCaseButNotTheFile) {
    testing::TFakeLocator locator({"Main", "System", "Other"});
    TStringLocArray array;
    array.Add("DEBUG", {2, 4});
    array.Add("Debug", {0, 4});
    EXPECT_EQ(array.IndexOf("debug", {0, 4}), 1);
    EXPECT_EQ(array.IndexOf("debug", {2, 4}), 0);
    EXPECT_EQ(array.IndexOf("debug", {0, 5}), -1);
}

TEST(StringLocArray, ReleasesBlocksOnDeleteClearAndRefill) {
    TStringLocArray array; // the sanitizer build checks that every block goes exactly once
    array.AddPos("x", 1);
    array.AddPos("y", 2);
    array.Delete(0);
    EXPECT_EQ(array.Get(0), "y");
    array.SetLoc(0, {3, 7});
    EXPECT_EQ(array.GetLoc(0), (TLoc{3, 7}));
    array.Clear();
    array.AddPos("z", 5);
    EXPECT_EQ(array.GetCount(), 1);
    EXPECT_EQ(array.GetLoc(0), (TLoc{0, 5}));
    EXPECT_THROW(array.Delete(4), EStringListError);
}

} // namespace
} // namespace tav

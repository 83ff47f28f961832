// Element ids: unique over the pools, given by the hand-out order (so a build that takes the same
// elements in the same order gets the same ids), kept when a pool grows, none outside the pools.
#include "model/element_ids.h"

#include <gtest/gtest.h>

#include <set>

#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/model_fixture.h"

namespace tav {
namespace {

using ElementIds = testing::ModelTest;

constexpr std::uint8_t kGlobal = 27, kPublic = 33;

TEST_F(ElementIds, UniqueStableAndKeptWhenAPoolGrows) {
    TPascalVariable *v = NewPascalVariable("V", {0, 1}, kGlobal);
    TPascalField *f = NewPascalField("F", {0, 2}, kGlobal, kPublic, false);
    TPascalType *t = NewPascalType("T", {0, 3}, kGlobal, ktRecord);
    const std::uint64_t vId = ElementId(v), fId = ElementId(f), tId = ElementId(t);
    EXPECT_EQ(std::set<std::uint64_t>({vId, fId, tId, 0}).size(), 4u);

    // Growing the field pool moves nothing and changes no id.
    const int capacity = ObjectPools().Fields.GetCapacity();
    std::set<std::uint64_t> fieldIds{fId};
    for (int i = 0; i < capacity + 10; ++i)
        fieldIds.insert(ElementId(NewPascalField("G", {0, i}, kGlobal, kPublic, false)));
    EXPECT_EQ(fieldIds.size(), static_cast<std::size_t>(capacity + 11));
    EXPECT_EQ(fieldIds.count(0), 0u);
    EXPECT_EQ(ElementId(f), fId);
    EXPECT_EQ(ElementId(v), vId);

    // The same hand-out order after a reset gives the same ids.
    ResetObjectPools();
    EXPECT_EQ(ElementId(NewPascalVariable("A", {0, 1}, kGlobal)), vId);
    EXPECT_EQ(ElementId(NewPascalField("B", {0, 2}, kGlobal, kPublic, false)), fId);
}

TEST_F(ElementIds, NoIdOutsideThePools) {
    TPascalVariable local;
    EXPECT_EQ(ElementId(&local), 0u);
    EXPECT_EQ(ElementId(nullptr), 0u);
}

} // namespace
} // namespace tav

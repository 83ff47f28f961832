// A build's worth of model state for the parser tests: a current analysis context over freshly reset
// pools, and a few predefined-looking elements made by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "model/analysis_globals.h"
#include "model/element_pools.h"

namespace tav::testing {

class ParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetObjectPools();
        Globals = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = Globals.get();
    }
    void TearDown() override {
        Globals.reset();
        ResetObjectPools();
    }

    std::unique_ptr<TAnalysisGlobals> Globals;
};

} // namespace tav::testing

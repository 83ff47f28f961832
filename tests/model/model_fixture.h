// A build's worth of model state for a test: a current analysis context over freshly reset pools.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "model/analysis_globals.h"
#include "model/element_pools.h"

namespace tav::testing {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetObjectPools();
        Context = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = Context.get();
    }
    void TearDown() override {
        Context.reset();
        ResetObjectPools();
    }

    std::unique_ptr<TAnalysisGlobals> Context;
};

} // namespace tav::testing

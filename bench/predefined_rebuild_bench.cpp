// One rebuild of the predefined identifiers, as every build does it before parsing: the pooled elements
// returned, then the simple types, routine table and System declarations of the target.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/analysis_globals.h"
#include "model/element_pools.h"
#include "predefined/predefined_rebuild.h"

namespace {

using namespace tav;

void BM_RebuildPredefined(benchmark::State &state) {
    auto context = std::make_unique<TAnalysisGlobals>();
    AnalysisGlobals = context.get();
    context->TargetCode = static_cast<std::uint8_t>(state.range(0));
    for (auto _ : state) {
        ResetObjectPools();
        for (auto &list : context->IdLists)
            list->Clear();
        InitPredefinedIdentifiers(context->IdLists);
        benchmark::DoNotOptimize(context->IdLists[ilTypes]->GetCount());
    }
    context.reset();
    ResetObjectPools();
}
BENCHMARK(BM_RebuildPredefined)->Arg(0)->Arg(118)->Arg(119)->Arg(125)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Member lookup by name in a class hierarchy: a class with N members below a parent with N members;
// each iteration looks up a name declared in the parent (so both lists are searched), a name of the
// class itself and a name nobody declares.
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_pools.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tav;

void BM_FindMember(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    ResetObjectPools();
    auto context = std::make_unique<TAnalysisGlobals>();
    AnalysisGlobals = context.get();
    RootObjectType = NewRootPascalType("TObject", {1, 0}, 25, ktClass);
    TPascalType *parent = NewPascalType("TParent", {0, 1}, 26, ktClass);
    TPascalType *child = NewPascalType("TChild", {0, 2}, 26, ktClass);
    child->SetOwner(parent);
    for (int i = 0; i < n; ++i) {
        NewPascalField("FParent" + std::to_string(i), {0, 10 + i}, 26, 33, false)->SetOwner(parent);
        NewPascalField("FChild" + std::to_string(i), {0, 10 + n + i}, 26, 33, false)->SetOwner(child);
    }
    const std::int32_t inParent = context->Identifiers->IndexOf("fparent0");
    const std::int32_t inChild = context->Identifiers->IndexOf("fchild" + std::to_string(n / 2));
    const std::int32_t missing = context->Identifiers->Add("nobody");
    for (auto _ : state) {
        benchmark::DoNotOptimize(child->FindMember(inParent, nullptr, nullptr, true, -1, false));
        benchmark::DoNotOptimize(child->FindMember(inChild, nullptr, nullptr, true, -1, false));
        benchmark::DoNotOptimize(child->FindMember(missing, nullptr, nullptr, true, -1, false));
    }
    state.SetItemsProcessed(state.iterations() * 3);
    context.reset();
    ResetObjectPools();
}
BENCHMARK(BM_FindMember)->Arg(8)->Arg(64)->Arg(512)->Arg(4096);

} // namespace

BENCHMARK_MAIN();

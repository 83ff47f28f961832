#include "model/element_ids.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <vector>

#include "model/element_pools.h"

namespace tav {

namespace {

// A run of objects that lie one after the other in memory: their place in the pool and the pool.
struct TObjectRun {
    const TAbsElement *First;
    const TAbsElement *Last;
    std::uint32_t Pool;
    std::uint32_t FirstPlace;
    std::size_t ObjectSize;
};

constexpr std::size_t PoolCount = 19;

struct TIdTable {
    const TObjectPools *Pools = nullptr;
    std::array<int, PoolCount> Capacities{};
    std::vector<TObjectRun> Runs; // ordered by address
};

bool Before(const void *a, const void *b) {
    return std::less<const void *>()(a, b);
}

template <class T> void AddPoolRuns(const TObjectPool<T> &pool, std::uint32_t number, TIdTable &table) {
    int i = 0;
    while (i < pool.GetCapacity()) {
        const T *first = pool.GetObject(i);
        int j = i;
        while (j + 1 < pool.GetCapacity() && pool.GetObject(j + 1) == pool.GetObject(j) + 1)
            ++j;
        table.Runs.push_back({first, pool.GetObject(j), number, static_cast<std::uint32_t>(i), sizeof(T)});
        i = j + 1;
    }
}

template <class Visit> void ForEachPool(TObjectPools &pools, Visit visit) {
    std::uint32_t n = 0;
    visit(pools.Fields, n++);
    visit(pools.StrucFunctions, n++);
    visit(pools.StrucProcedures, n++);
    visit(pools.Operators, n++);
    visit(pools.Constants, n++);
    visit(pools.Constructors, n++);
    visit(pools.Destructors, n++);
    visit(pools.DfmObjects, n++);
    visit(pools.Functions, n++);
    visit(pools.Parameters, n++);
    visit(pools.Procedures, n++);
    visit(pools.Properties, n++);
    visit(pools.PropertyInstances, n++);
    visit(pools.FieldInstances, n++);
    visit(pools.Types, n++);
    visit(pools.Variables, n++);
    visit(pools.JumpLabels, n++);
    visit(pools.Modules, n++);
    visit(pools.ModuleBlocks, n++);
}

// The table of the pools as they are now; made again when the pools were made anew or one grew.
const TIdTable &CurrentTable() {
    static TIdTable table;
    TObjectPools &pools = ObjectPools();
    std::array<int, PoolCount> capacities{};
    ForEachPool(pools, [&](const auto &pool, std::uint32_t number) { capacities[number] = pool.GetCapacity(); });
    if (table.Pools != &pools || capacities != table.Capacities) {
        table = TIdTable{};
        table.Pools = &pools;
        table.Capacities = capacities;
        ForEachPool(pools, [&](const auto &pool, std::uint32_t number) { AddPoolRuns(pool, number, table); });
        std::sort(table.Runs.begin(), table.Runs.end(),
                  [](const TObjectRun &a, const TObjectRun &b) { return Before(a.First, b.First); });
    }
    return table;
}

std::mutex TableLock;

} // namespace

std::uint64_t ElementId(const TAbsElement *element) {
    if (!element) return 0;
    const std::lock_guard<std::mutex> guard(TableLock);
    const TIdTable &table = CurrentTable();
    const auto after =
        std::upper_bound(table.Runs.begin(), table.Runs.end(), element,
                         [](const TAbsElement *e, const TObjectRun &run) { return Before(e, run.First); });
    if (after == table.Runs.begin()) return 0;
    const TObjectRun &run = *(after - 1);
    if (Before(run.Last, element)) return 0;
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const char *>(element) -
                                                 reinterpret_cast<const char *>(run.First));
    if (offset % run.ObjectSize != 0) return 0;
    const std::uint64_t place = run.FirstPlace + offset / run.ObjectSize;
    return ((static_cast<std::uint64_t>(run.Pool) + 1) << 28) + place + 1;
}

} // namespace tav

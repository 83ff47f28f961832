// Identifier interning: a stream of identifiers taken from real Pascal sources (the Free Pascal sources
// when installed, generated names otherwise) is interned into a case-insensitive string table.
// The allocs_per_op counter counts calls of the global operator new per interned identifier.
#include "foundation/string_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "allocation_counter.h"

namespace {

constexpr std::size_t MaxTokens = 1'000'000;

bool IsIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// Appends the identifiers of one Pascal source, skipping comments and string literals.
void ScanIdentifiers(std::string_view src, std::vector<std::string> &out) {
    std::size_t i = 0;
    auto skipTo = [&](std::string_view end) {
        const std::size_t e = src.find(end, i);
        i = e == std::string_view::npos ? src.size() : e + end.size();
    };
    while (i < src.size() && out.size() < MaxTokens) {
        const char c = src[i];
        if (c == '{') {
            skipTo("}");
        } else if (c == '(' && i + 1 < src.size() && src[i + 1] == '*') {
            i += 2;
            skipTo("*)");
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            skipTo("\n");
        } else if (c == '\'') {
            ++i;
            skipTo("'");
        } else if (IsIdentStart(c)) {
            const std::size_t start = i;
            while (i < src.size() && IsIdentChar(src[i]))
                ++i;
            out.emplace_back(src.substr(start, i - start));
        } else if (c >= '0' && c <= '9') {
            while (i < src.size() && IsIdentChar(src[i]))
                ++i;
        } else {
            ++i;
        }
    }
}

std::vector<std::string> CorpusTokens() {
    std::vector<std::string> tokens;
    const std::filesystem::path root = "/usr/share/fpcsrc";
    std::error_code ec;
    if (std::filesystem::is_directory(root, ec)) {
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             it != std::filesystem::recursive_directory_iterator() && tokens.size() < MaxTokens;
             it.increment(ec)) {
            const auto ext = it->path().extension();
            if (!it->is_regular_file(ec) || (ext != ".pas" && ext != ".pp" && ext != ".inc")) continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            ScanIdentifiers(text.str(), tokens);
        }
    }
    if (tokens.empty()) {
        // Generated names with a skewed frequency, like the identifiers of real code.
        std::mt19937 rng(42);
        std::vector<std::string> names;
        const char *parts[] = {"Get", "Set", "Item",  "Count", "List", "Node",
                               "T",   "F",   "Value", "Index", "Text"};
        for (int i = 0; i < 20000; ++i)
            names.push_back(std::string(parts[rng() % 11]) + parts[rng() % 11] + std::to_string(i % 997));
        std::geometric_distribution<std::size_t> pick(0.001);
        for (std::size_t i = 0; i < MaxTokens; ++i)
            tokens.push_back(names[pick(rng) % names.size()]);
    }
    return tokens;
}

const std::vector<std::string> &Tokens() {
    static const std::vector<std::string> tokens = CorpusTokens();
    return tokens;
}

// The distinct identifiers (ignoring ASCII case) of the first Limit tokens, in order of first occurrence.
std::vector<std::string_view> Distinct(std::size_t Limit) {
    std::vector<std::string_view> distinct;
    tav::TStringTable seen(false);
    const auto &tokens = Tokens();
    for (std::size_t i = 0; i < tokens.size() && i < Limit; ++i)
        if (seen.IndexOf(tokens[i]) < 0) {
            seen.Add(tokens[i]);
            distinct.push_back(tokens[i]);
        }
    return distinct;
}

// Reports the time per interned identifier and, when counted, the allocations per identifier.
void SetCounters(benchmark::State &state, std::size_t perIteration, const std::size_t *allocations) {
    const auto items = static_cast<double>(state.iterations()) * static_cast<double>(perIteration);
    state.counters["per_op"] =
        benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (allocations) state.counters["allocs_per_op"] = static_cast<double>(*allocations) / items;
}

// Only hits: the table already holds every identifier of the first range(0) tokens of the stream.
void BM_InternHit(benchmark::State &state) {
    const auto &all = Tokens();
    const std::span<const std::string> tokens(all.data(), std::min(all.size(), std::size_t(state.range(0))));
    tav::TStringTable table(false);
    for (const std::string &t : tokens)
        table.Add(t);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCount;
        for (const std::string &t : tokens)
            benchmark::DoNotOptimize(table.Add(t));
        allocations += AllocationCount - before;
    }
    SetCounters(state, tokens.size(), &allocations);
    state.counters["distinct"] = table.GetCount() - 1;
}
BENCHMARK(BM_InternHit)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Only misses: the distinct identifiers of the first range(0) tokens, each once into a new table.
void BM_InternMiss(benchmark::State &state) {
    const std::vector<std::string_view> distinct = Distinct(static_cast<std::size_t>(state.range(0)));
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<tav::TStringTable>(false);
        state.ResumeTiming();
        const std::size_t before = AllocationCount;
        for (std::string_view t : distinct)
            benchmark::DoNotOptimize(table->Add(t));
        allocations += AllocationCount - before;
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    SetCounters(state, distinct.size(), &allocations);
    state.counters["distinct"] = static_cast<double>(distinct.size());
}
BENCHMARK(BM_InternMiss)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The stream as a parser meets it: first occurrences miss, the rest hit.
void BM_InternStream(benchmark::State &state) {
    const auto &tokens = Tokens();
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<tav::TStringTable>(false);
        state.ResumeTiming();
        for (const std::string &t : tokens)
            benchmark::DoNotOptimize(table->Add(t));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    SetCounters(state, tokens.size(), nullptr);
}
BENCHMARK(BM_InternStream)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

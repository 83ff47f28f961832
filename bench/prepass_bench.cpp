// The line pre-pass over real Pascal sources: the Free Pascal sources under /usr/share/fpcsrc (skipped when
// they are not installed), split into lines once; each run fills a fresh line store per file and
// pre-processes it with the directive handler of the newest Win64 target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/string_list.h"
#include "model/analysis_globals.h"
#include "source/code_lines.h"
#include "source/directive_handler.h"

namespace {

constexpr std::size_t CorpusLimit = 32u << 20; // bytes read from the sources at most

struct TCorpus {
    std::vector<std::vector<std::string>> Files;
    std::size_t Bytes = 0;
    std::size_t Lines = 0;
};

const TCorpus &Corpus() {
    static const TCorpus corpus = [] {
        TCorpus c;
        const std::filesystem::path root = "/usr/share/fpcsrc";
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) return c;
        std::vector<std::filesystem::path> paths;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file(ec) && (ext == ".pas" || ext == ".pp")) paths.push_back(it->path());
        }
        std::sort(paths.begin(), paths.end());
        for (const auto &path : paths) {
            tav::TStringList list;
            try {
                list.LoadFromFile(path);
            } catch (const tav::Exception &) {
                continue;
            }
            std::vector<std::string> lines;
            for (const tav::TStringItem &item : list) {
                c.Bytes += item.Text.size() + 1;
                lines.push_back(item.Text);
            }
            c.Lines += lines.size();
            c.Files.push_back(std::move(lines));
            if (c.Bytes >= CorpusLimit) break;
        }
        return c;
    }();
    return corpus;
}

void BM_Preprocess(benchmark::State &state) {
    const TCorpus &corpus = Corpus();
    if (corpus.Files.empty()) {
        state.SkipWithError("the Free Pascal sources (/usr/share/fpcsrc) are not installed");
        return;
    }
    tav::TAnalysisGlobals globals;
    tav::AnalysisGlobals = &globals;
    globals.TargetCode = 119;
    tav::TStringList switches(tav::dupIgnore, true);
    switches.Add("H+");
    tav::TDirectiveHandler handler("", switches, "", {});
    std::size_t failures = 0;
    for (auto _ : state) {
        for (const auto &file : corpus.Files) {
            tav::TCodeLines lines(nullptr, &handler);
            int row = 0;
            for (const std::string &text : file)
                lines.AddLine(text, 0, row++, 0);
            try {
                lines.Preprocess();
            } catch (const tav::Exception &) {
                ++failures;
            }
            benchmark::DoNotOptimize(lines.GetCount());
        }
    }
    tav::AnalysisGlobals = nullptr;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.Bytes));
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * corpus.Lines), benchmark::Counter::kIsRate);
    state.counters["files"] = static_cast<double>(corpus.Files.size());
    state.counters["failed_files"] = static_cast<double>(failures) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Preprocess)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Tokenizer speed over real Pascal sources: the Free Pascal sources under /usr/share/fpcsrc (skipped when
// they are not installed). Reports tokens per second (items) and bytes per second for each tokenizer and
// for the statement buffer on top of the UTF-8 tokenizer; allocs_per_token counts calls of the global
// operator new per token.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "parser/keywords.h"
#include "parser/statement_buf.h"
#include "parser/tokenizer.h"

#include "allocation_counter.h"

namespace {

constexpr std::size_t CorpusLimit = 48u << 20; // bytes read from the sources at most

// The sources as one text per file, in a fixed order, up to CorpusLimit bytes.
const std::vector<std::string> &Corpus() {
    static const std::vector<std::string> corpus = [] {
        std::vector<std::string> files;
        const std::filesystem::path root = "/usr/share/fpcsrc";
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) return files;
        std::vector<std::filesystem::path> paths;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file(ec) && (ext == ".pas" || ext == ".pp" || ext == ".inc"))
                paths.push_back(it->path());
        }
        std::sort(paths.begin(), paths.end());
        std::size_t total = 0;
        for (const auto &path : paths) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            std::string s = text.str();
            // A NUL byte ends the tokenizing with an error: such files are left out.
            if (s.find('\0') != std::string::npos) continue;
            total += s.size();
            files.push_back(std::move(s));
            if (total >= CorpusLimit) break;
        }
        return files;
    }();
    return corpus;
}

std::size_t CorpusBytes() {
    std::size_t n = 0;
    for (const auto &f : Corpus())
        n += f.size();
    return n;
}

template <class Tokenizer> void BM_Tokenize(benchmark::State &state) {
    const auto &corpus = Corpus();
    if (corpus.empty()) {
        state.SkipWithError("the Free Pascal sources (/usr/share/fpcsrc) are not installed");
        return;
    }
    tav::InitKeywordsForTarget(20);
    Tokenizer tokenizer(20);
    tokenizer.SourceName = "bench";
    std::string text;
    text.reserve(256);
    tav::TToken kind;
    tav::TKeywordCode keyword;
    std::size_t tokens = 0, allocations = 0;
    for (auto _ : state) {
        for (const std::string &file : corpus) {
            tav::TMemoryByteSource source(file);
            tokenizer.Reset(source);
            const std::size_t before = AllocationCount;
            try {
                do {
                    tokenizer.NextToken(kind, keyword, text);
                    ++tokens;
                } while (kind != tav::TToken::toEndOfFile);
            } catch (const std::exception &) {
                // a file with a line of 64 KiB or more
            }
            allocations += AllocationCount - before;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(tokens));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CorpusBytes()));
    state.counters["allocs_per_token"] = double(allocations) / double(tokens ? tokens : 1);
}

void BM_StatementBuffer(benchmark::State &state) {
    const auto &corpus = Corpus();
    if (corpus.empty()) {
        state.SkipWithError("the Free Pascal sources (/usr/share/fpcsrc) are not installed");
        return;
    }
    tav::InitKeywordsForTarget(20);
    tav::TUTF8Tokenizer tokenizer(20);
    tav::TStatementBuf buf(tokenizer);
    std::size_t tokens = 0;
    for (auto _ : state) {
        for (const std::string &file : corpus) {
            tav::TMemoryByteSource source(file);
            tokenizer.Reset(source);
            buf.Clear();
            try {
                while (buf.ReadToken().Kind != tav::TToken::toEndOfFile)
                    ++tokens;
            } catch (const std::exception &) {
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(tokens));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CorpusBytes()));
}

} // namespace

BENCHMARK_TEMPLATE(BM_Tokenize, tav::TAnsiTokenizer)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Tokenize, tav::TUTF8Tokenizer)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Tokenize, tav::TUTF8DisplayTokenizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementBuffer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

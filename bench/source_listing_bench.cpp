// Speed of the syntax-coloured source listing on one thread: a large unit of the Free Pascal sources
// (packages/fcl-passrc/src/pasresolver.pp under /usr/share/fpcsrc, skipped when not installed) listed with
// line numbers and line ids, every identifier resolved, links on routines and types, and the unused and
// exposed highlights on. The elements come from the analysed sample project (examples/Inventory): an
// identifier of the unit denotes the sample's element of the same name, or else, for every other name,
// an element picked by the name's hash, so the highlight queries run on real elements. Reports listed
// lines per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/string_helpers.h"
#include "foundation/string_list.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "project/project_options.h"
#include "site/module_queries.h"
#include "site/project_xml.h"
#include "site/source_listing.h"

namespace {

namespace fs = std::filesystem;
using namespace tav;

const fs::path LargeUnit = "/usr/share/fpcsrc/3.2.2/packages/fcl-passrc/src/pasresolver.pp";

void BM_SourceListing(benchmark::State &state) {
    const fs::path sample = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
                            "examples" / "Inventory" / "Inventory.twk";
    if (!fs::is_regular_file(LargeUnit) || !fs::is_regular_file(sample)) {
        state.SkipWithError("the Free Pascal sources or the sample project are not there");
        return;
    }
    UseCodeParserForModules();
    TDsProjectOptionsHandler project(sample.string(), false);
    project.Load();
    TCodeHandler handler;
    std::string config;
    handler.Prepare(sample.string(), config, project.ParserOptions);
    handler.Parse();
    handler.SortElementLists();

    std::unordered_map<std::string, TAbsElement *> byName;
    std::vector<TAbsElement *> elements;
    for (const auto &list : handler.Context().IdLists)
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (TAbsElement *e = list->GetItem(i); e && IsA<TAbsBaseElement>(e)) {
                byName.emplace(AsciiLowerCase(e->GetName()), e);
                elements.push_back(e);
            }
    // The page link of each element, made once as the site builder's index would.
    std::unordered_map<const TAbsElement *, std::string> links;
    for (TAbsElement *e : elements)
        if (IsA<TAbsSubprog>(e) || IsA<TPascalType>(e))
            links.emplace(e, AnchorLink(ElementIdText(e) + ".htm", e->GetName(), true, HtmlEscape(handler.GetFullName(e))));
    std::string lower;
    const TLinkResolver resolver = [&](std::string &link, std::string_view id, const TAbsElement *, TAbsElement *&found,
                                       TLoc) {
        lower = AsciiLowerCase(id);
        const auto it = byName.find(lower);
        found = it != byName.end() ? it->second : elements[std::hash<std::string>{}(lower) % elements.size()];
        if (const auto link_ = links.find(found); link_ != links.end()) link = link_->second;
    };

    TStringList lines;
    lines.LoadFromFile(LargeUnit);
    TSourceListingOptions options;
    options.SourceListing = true;
    options.HiLiUnusedIds = true;
    options.HiLiExposedIds = true;
    std::int64_t listed = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        THtmlCodeStream stream(false, true, true, nullptr);
        WriteSourceListing(lines, nullptr, stream, resolver, nullptr, -1, 0, options, false);
        bytes = stream.Text().size();
        listed += lines.GetCount();
    }
    state.counters["lines_per_second"] = benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kIsRate);
    state.counters["lines"] = lines.GetCount();
    state.counters["html_bytes"] = static_cast<double>(bytes);
    SetModuleParserFactory(nullptr);
}

} // namespace

BENCHMARK(BM_SourceListing)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

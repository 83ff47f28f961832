// Whole-analysis speed: preparation, parse and post-parse passes through the driver, on the sample
// project (examples/Inventory) and on generated projects of many units (a program using N units, each
// using its predecessor and holding a class with a few dozen routine lines). Reports lines per second and
// the peak resident memory of the process.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "project/project_options.h"

namespace {

namespace fs = std::filesystem;
using namespace tav;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs one analysis; returns the lines parsed.
int Analyse(const std::string &projectFile, const TParserOptions &options) {
    TCodeHandler handler;
    std::string config;
    handler.Prepare(projectFile, config, options);
    handler.Parse();
    return handler.LinesParsed;
}

void Run(benchmark::State &state, const std::string &projectFile, const TParserOptions &options) {
    UseCodeParserForModules();
    std::int64_t lines = 0;
    for (auto _ : state)
        lines += Analyse(projectFile, options);
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = PeakMegabytes();
}

void SampleProject(benchmark::State &state) {
    const fs::path sample = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
                            "examples" / "Inventory" / "Inventory.twk";
    if (!fs::is_regular_file(sample)) {
        state.SkipWithError("sample project not found");
        return;
    }
    TDsProjectOptionsHandler project(sample.string(), false);
    project.Load();
    Run(state, sample.string(), project.ParserOptions);
}
BENCHMARK(SampleProject)->Unit(benchmark::kMillisecond);

// A program using `units` units; each unit uses its predecessor.
std::string WriteGeneratedProject(const fs::path &folder, int units) {
    fs::create_directories(folder);
    std::ofstream program(folder / "Gen.dpr");
    program << "program Gen;\nuses\n";
    for (int u = 0; u < units; ++u)
        program << "  U" << u << (u + 1 < units ? ",\n" : ";\n");
    program << "begin\nend.\n";
    for (int u = 0; u < units; ++u) {
        std::ofstream unit(folder / ("U" + std::to_string(u) + ".pas"));
        unit << "unit U" << u << ";\n\ninterface\n\n";
        if (u > 0) unit << "uses U" << u - 1 << ";\n\n";
        unit << "type\n  TThing" << u << " = class\n  public\n    procedure Run(Count: Integer); virtual;\n"
             << "  end;\n\nimplementation\n\nprocedure TThing" << u
             << ".Run(Count: Integer);\nvar\n  I: Integer;\n"
             << "begin\n";
        for (int line = 0; line < 40; ++line)
            unit << "  for I := 1 to Count do\n    Count := Count - 1;\n";
        unit << "end;\n\nend.\n";
    }
    return (folder / "Gen.dpr").string();
}

void GeneratedProject(benchmark::State &state) {
    const fs::path folder = fs::temp_directory_path() / ("tav-bench-" + std::to_string(state.range(0)));
    TParserOptions options;
    options.TargetCode = 119;
    options.Path = WriteGeneratedProject(folder, static_cast<int>(state.range(0)));
    options.ProjSettingsMode = false;
    Run(state, "", options);
    std::error_code error;
    fs::remove_all(folder, error);
}
BENCHMARK(GeneratedProject)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

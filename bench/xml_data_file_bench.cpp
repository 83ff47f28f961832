// Speed of the XML data file: the file of the sample project (examples/Inventory) and of generated
// projects of many units, each with a class of many members and global variables used from every method
// (so items, references and overriders grow together). The analysis runs once, outside the timing;
// reports items per second and the file's size in bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "project/project_options.h"
#include "site/project_xml.h"
#include "site/xml_stream_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace tav;

void WriteFiles(benchmark::State &state, const std::string &projectFile, const TParserOptions &parserOptions,
                const TDsProjectOptions &options) {
    UseCodeParserForModules();
    TCodeHandler handler;
    std::string config;
    handler.Prepare(projectFile, config, parserOptions);
    handler.Parse();
    handler.SortElementLists();
    std::int64_t items = 0, bytes = 0;
    for (auto _ : state) {
        TXmlStreamWriter writer(true, true, TTextEncoding::Utf8);
        TProjectXmlOutput output;
        WriteProjectXml(handler, writer, TProjectXmlParams{}, options, output);
        const std::string &text = writer.Bytes();
        bytes = static_cast<std::int64_t>(text.size());
        std::int64_t count = 0;
        for (std::size_t at = text.find("<Item kind="); at != std::string::npos; at = text.find("<Item kind=", at + 1))
            ++count;
        items += count;
    }
    state.counters["items_per_second"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(bytes);
    SetModuleParserFactory(nullptr);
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
    WriteFiles(state, sample.string(), project.ParserOptions, project.Options);
}
BENCHMARK(SampleProject)->Unit(benchmark::kMillisecond);

// A program using `units` units; unit U<n> uses U0 and U<n-1> and derives its class from the class of U0,
// overriding its methods.
std::string WriteGeneratedProject(const fs::path &folder, int units) {
    constexpr int members = 20;
    fs::create_directories(folder);
    std::ofstream program(folder / "Gen.dpr");
    program << "program Gen;\nuses\n";
    for (int u = 0; u < units; ++u)
        program << "  U" << u << (u + 1 < units ? ",\n" : ";\n");
    program << "begin\nend.\n";
    for (int u = 0; u < units; ++u) {
        std::ofstream unit(folder / ("U" + std::to_string(u) + ".pas"));
        unit << "unit U" << u << ";\n\ninterface\n\n";
        if (u == 1) unit << "uses U0;\n\n";
        if (u > 1) unit << "uses U0, U" << u - 1 << ";\n\n";
        unit << "type\n  // The class of unit " << u << ".\n  TThing" << u << " = class"
             << (u > 0 ? "(TThing0)" : "") << "\n  public\n";
        for (int m = 0; m < members; ++m)
            unit << "    F" << u << "_" << m << ": Integer;\n";
        for (int m = 0; m < members; ++m)
            unit << "    // Does step " << m << ".\n    procedure Step" << m << "(Count: Integer); "
                 << (u > 0 ? "override" : "virtual") << ";\n";
        unit << "  end;\n\nvar\n";
        for (int m = 0; m < members; ++m)
            unit << "  G" << u << "_" << m << ": Integer;\n";
        unit << "\nimplementation\n\n";
        for (int m = 0; m < members; ++m) {
            unit << "procedure TThing" << u << ".Step" << m << "(Count: Integer);\nbegin\n";
            for (int g = 0; g < members; ++g)
                unit << "  G" << u << "_" << g << " := F" << u << "_" << m << " + Count;\n";
            unit << "end;\n\n";
        }
        unit << "end.\n";
    }
    return (folder / "Gen.dpr").string();
}

void GeneratedProject(benchmark::State &state) {
    const fs::path folder = fs::temp_directory_path() / ("tav-xml-bench-" + std::to_string(state.range(0)));
    TParserOptions options;
    options.TargetCode = 119;
    options.Path = WriteGeneratedProject(folder, static_cast<int>(state.range(0)));
    options.ProjSettingsMode = false;
    options.IdExcludeDirs.clear();
    WriteFiles(state, "", options, TDsProjectOptions{});
    std::error_code error;
    fs::remove_all(folder, error);
}
BENCHMARK(GeneratedProject)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Whole-analysis speed through the driver (preparation, pre-pass, parse, resolution, post-parse passes) on
// three projects: the sample project, the OmniThreadLibrary corpus as one program that uses all its
// top-level units, and a generated project of about a million lines. Each case runs in a child process of
// its own, so its peak resident memory is its own; the speed is lines per second of CPU time, the best of
// a few runs. A last case measures the fixed set-up of a build (an empty program, target 119): the first
// build of a process and later ones.
//
//   bench_analysis_bench [--lines N] [--runs N] [--case NAME]
//   bench_analysis_bench --write FOLDER [--lines N]   (writes the generated project only)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/project_generator.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "project/project_options.h"

namespace {

namespace fs = std::filesystem;
using namespace tav;

constexpr int SetupTarget = 119;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct TResourceUse {
    double User = 0;
    double System = 0;
    long PageFaults = 0;
};

TResourceUse ResourceUse() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime), usage.ru_minflt + usage.ru_majflt};
}

struct TRunTimes {
    double Cpu = 0;
    double Wall = 0;
    long long Lines = 0;
};

// One whole analysis.
TRunTimes Analyse(const std::string &projectFile, const TParserOptions &options) {
    TRunTimes times;
    const double cpu = CpuSeconds(), wall = WallSeconds();
    {
        TCodeHandler handler;
        std::string config;
        handler.Prepare(projectFile, config, options);
        handler.Parse();
        times.Lines = handler.LinesParsed;
    }
    times.Cpu = CpuSeconds() - cpu;
    times.Wall = WallSeconds() - wall;
    return times;
}

fs::path SourceRoot() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path();
}

struct TCase {
    std::string Name;
    std::string ProjectFile;
    TParserOptions Options;
    long long FileLines = 0; // lines on disk, where the case knows them
};

// Runs `body` in a child process and returns the child's peak resident memory in kB (-1 on failure).
template <class TBody> long RunInChild(TBody body) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int status = 0;
        try {
            body();
        } catch (const std::exception &e) {
            std::printf("  failed: %s\n", e.what());
            status = 1;
        }
        std::fflush(stdout);
        _exit(status);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void RunCase(const TCase &c, int runs) {
    std::printf("%s\n", c.Name.c_str());
    const long peakKb = RunInChild([&] {
        UseCodeParserForModules();
        std::vector<TRunTimes> times;
        for (int r = 0; r < runs; ++r)
            times.push_back(Analyse(c.ProjectFile, c.Options));
        const auto best = *std::min_element(times.begin(), times.end(),
                                            [](const TRunTimes &a, const TRunTimes &b) { return a.Cpu < b.Cpu; });
        std::printf("  lines parsed %lld", best.Lines);
        if (c.FileLines > 0) std::printf(" (%lld lines written)", c.FileLines);
        std::printf("\n  CPU %.3f s best of %d (first %.3f s), wall %.3f s\n", best.Cpu, runs, times[0].Cpu,
                    best.Wall);
        std::printf("  lines per second (CPU) %.0f\n", static_cast<double>(best.Lines) / best.Cpu);
        std::printf("  lines per second (wall) %.0f\n", static_cast<double>(best.Lines) / best.Wall);
    });
    if (peakKb < 0) {
        std::printf("  the case failed\n");
        return;
    }
    std::printf("  peak resident memory %.1f MB", static_cast<double>(peakKb) / 1024.0);
    if (c.FileLines > 0)
        std::printf(" (%.1f kB per 1,000 lines)", static_cast<double>(peakKb) * 1000.0 / static_cast<double>(c.FileLines));
    std::printf("\n");
}

void RunSetupCase(const fs::path &folder) {
    std::printf("set-up (empty program, target %d)\n", SetupTarget);
    fs::create_directories(folder);
    std::ofstream(folder / "Empty.dpr") << "program Empty;\nbegin\nend.\n";
    TParserOptions options;
    options.TargetCode = SetupTarget;
    options.Path = (folder / "Empty.dpr").string();
    options.ProjSettingsMode = false;
    const long peakKb = RunInChild([&] {
        UseCodeParserForModules();
        constexpr int Repeats = 50;
        std::vector<double> later;
        const TResourceUse before = ResourceUse();
        const double first = Analyse("", options).Cpu;
        const TResourceUse after = ResourceUse();
        for (int r = 0; r < Repeats; ++r)
            later.push_back(Analyse("", options).Cpu);
        std::sort(later.begin(), later.end());
        // Fresh memory costs a page fault on first touch: on a virtual machine most of the first build.
        std::printf("  first build of the process %.2f ms CPU (user %.2f ms, system %.2f ms, %ld page faults)\n",
                    first * 1e3, (after.User - before.User) * 1e3, (after.System - before.System) * 1e3,
                    after.PageFaults - before.PageFaults);
        std::printf("  later builds: best %.3f ms, median %.3f ms CPU\n", later.front() * 1e3,
                    later[later.size() / 2] * 1e3);
    });
    if (peakKb >= 0) std::printf("  peak resident memory %.1f MB\n", static_cast<double>(peakKb) / 1024.0);
}

TCase SampleCase() {
    TCase c;
    c.Name = "sample project";
    const fs::path sample = SourceRoot() / "examples" / "Inventory" / "Inventory.twk";
    c.ProjectFile = sample.string();
    TDsProjectOptionsHandler project(c.ProjectFile, false);
    project.Load();
    c.Options = project.ParserOptions;
    return c;
}

// A program that uses every unit at the top of the corpus folder, searched there and in its src folder.
TCase CorpusCase(const fs::path &folder) {
    TCase c;
    c.Name = "OmniThreadLibrary (one program using its top-level units)";
    const fs::path corpus = SourceRoot().parent_path() / "shared" / "corpus" / "OmniThreadLibrary";
    std::vector<std::string> units;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(corpus, error))
        if (entry.path().extension() == ".pas") units.push_back(entry.path().stem().string());
    std::sort(units.begin(), units.end());
    fs::create_directories(folder);
    std::ofstream program(folder / "OtlAll.dpr");
    program << "program OtlAll;\n\nuses\n";
    for (std::size_t i = 0; i < units.size(); ++i)
        program << "  " << units[i] << (i + 1 < units.size() ? ",\n" : ";\n");
    program << "\nbegin\nend.\n";
    c.Options.TargetCode = SetupTarget;
    c.Options.Path = (folder / "OtlAll.dpr").string();
    c.Options.SearchDirs = corpus.string() + ";" + (corpus / "src").string();
    c.Options.ProjSettingsMode = false;
    if (units.empty()) c.Name += ": corpus not found at " + corpus.string();
    return c;
}

TCase GeneratedCase(const fs::path &folder, long long lines) {
    const bench::TGeneratedProject project = bench::WriteGeneratedProject(folder, lines);
    TCase c;
    c.Name = "generated project (" + std::to_string(project.Units) + " units)";
    c.Options.TargetCode = SetupTarget;
    c.Options.Path = project.MainFile;
    c.Options.ProjSettingsMode = false;
    c.FileLines = project.Lines;
    return c;
}

} // namespace

int main(int argc, char **argv) {
    long long lines = 1'000'000;
    int runs = 3;
    std::string only;
    std::string writeFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lines" && i + 1 < argc)
            lines = std::atoll(argv[++i]);
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--case" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--write" && i + 1 < argc)
            writeFolder = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--lines N] [--runs N] [--case sample|corpus|generated|setup] [--write FOLDER]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!writeFolder.empty()) {
        const bench::TGeneratedProject project = bench::WriteGeneratedProject(writeFolder, lines);
        std::printf("%s: %d units, %lld lines\n", project.MainFile.c_str(), project.Units, project.Lines);
        return 0;
    }
    const fs::path scratch = fs::temp_directory_path() / ("tav-analysis-bench-" + std::to_string(getpid()));
    try {
        if (only.empty() || only == "setup") RunSetupCase(scratch / "setup");
        if (only.empty() || only == "sample") RunCase(SampleCase(), runs);
        if (only.empty() || only == "corpus") RunCase(CorpusCase(scratch / "corpus"), runs);
        if (only.empty() || only == "generated") RunCase(GeneratedCase(scratch / "generated", lines), runs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::error_code error;
        fs::remove_all(scratch, error);
        return 1;
    }
    std::error_code error;
    fs::remove_all(scratch, error);
    return 0;
}

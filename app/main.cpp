// Entry point of the program `tav`.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "foundation/version_info.h"

int main(int argc, char **argv) {
    using namespace tav;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "/VERSION")) {
        using namespace tav::version_info;
        std::printf("TAV %d.%d.%d.%d\n%s\n", Major, Minor, Release, Build, Copyright);
        return 0;
    }
    TBatchArguments batch;
    std::string problem;
    if (!ParseBatchArguments(args, batch, problem)) {
        std::cerr << "tav: " << problem << "\n"
                  << "usage: tav --batch [--verbose] PROJECT.twk\n"
                  << "       tav PROJECT.twk /AUTO [--verbose]\n"
                  << "       tav --version\n";
        return BatchBadCommand;
    }
    InstallStopSignalHandlers();
    return RunBatch(batch, std::cerr);
}

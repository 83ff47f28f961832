// Entry point of the program `tav`.
#include <cstdio>
#include <cstring>

#include "foundation/version_info.h"

int main(int argc, char **argv) {
    using namespace tav::version_info;
    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "/VERSION") == 0)) {
        std::printf("TAV %d.%d.%d.%d\n%s\n", Major, Minor, Release, Build, Copyright);
        return 0;
    }
    std::fprintf(stderr, "usage: tav project.twk [/AUTO]\n       tav --version\n");
    std::fprintf(stderr, "The analysis is not built yet.\n");
    return 2;
}

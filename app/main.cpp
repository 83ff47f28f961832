// Entry point of the program `tav`: the desktop window, its unattended run "PROJECT.twk /AUTO", and the
// batch run "--batch" without Qt.
#include <QApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/batch_run.h"
#include "app/main_window.h"
#include "app/version_check.h"
#include "foundation/platform_folders.h"
#include "foundation/process.h"
#include "foundation/version_info.h"
#include "parser/module_code_parser.h"

#if defined(__SANITIZE_ADDRESS__)
// Under LeakSanitizer: fontconfig and D-Bus keep their caches to the end of the process (Qt never
// frees them).
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus-1\n";
}
#endif

namespace {

bool HasEnv(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

void DropQtMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

int RunBatchCommand(const std::vector<std::string> &args) {
    using namespace tav;
    TBatchArguments batch;
    std::string problem;
    if (!ParseBatchArguments(args, batch, problem)) {
        std::cerr << "tav: " << problem << "\n"
                  << "usage: tav [PROJECT.twk]\n"
                  << "       tav PROJECT.twk /AUTO [--verbose]\n"
                  << "       tav --batch [--verbose] PROJECT.twk\n"
                  << "       tav --version\n";
        return BatchBadCommand;
    }
    InstallStopSignalHandlers();
    return RunBatch(batch, std::cerr);
}

} // namespace

int main(int argc, char **argv) {
    using namespace tav;
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.size() == 1 && (all[0] == "--version" || all[0] == "/VERSION")) {
        using namespace tav::version_info;
        std::printf("TAV %d.%d.%d.%d\n%s\n", Major, Minor, Release, Build, Copyright);
        return 0;
    }
    TStartOptions start;
    for (const std::string &arg : all) {
        if (arg == "--batch") return RunBatchCommand(all);
        if (arg == "--verbose")
            start.Verbose = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return RunBatchCommand(all); // reports the unknown option
        else
            start.Args.push_back(arg);
    }
    // Only the capitals ask for the unattended run.
    start.Unattended = start.Args.size() > 1 && start.Args[1] == "/AUTO";

    if (!HasEnv("QT_QPA_PLATFORM") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        if (!start.Unattended) {
            std::cerr << "tav: no display for the window: use PROJECT.twk /AUTO or --batch PROJECT.twk\n";
            return BatchBadCommand;
        }
        // Without it Qt would end the program when it finds no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (start.Unattended) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(start.Args[0], error)) {
            std::cerr << "Cannot find " << start.Args[0] << std::endl;
            return BatchBadCommand;
        }
        qInstallMessageHandler(DropQtMessage);
        InstallStopSignalHandlers();
    }

    InitProgramFolders(std::cerr);
    UseCodeParserForModules();
    start.IniFileName = AppDataFolder + "tav.ini";
    // Before any thread starts; cleaned up after the window has joined its version checks.
    const THttpGlobal http;

    QApplication app(argc, argv);
    QApplication::setApplicationName("TAV");
    // Beeps may come from other threads.
    SetBeepHandler([] { QMetaObject::invokeMethod(qApp, [] { QApplication::beep(); }, Qt::QueuedConnection); });
    int status = 0;
    {
        TMF window(start);
        window.show();
        status = QApplication::exec();
    }
    SetBeepHandler(nullptr);
    return status;
}

#include "foundation/process.h"

#include "foundation/exceptions.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tav {

namespace {

class TSpawnActions {
public:
    TSpawnActions() { posix_spawn_file_actions_init(&FActions); }
    ~TSpawnActions() { posix_spawn_file_actions_destroy(&FActions); }
    TSpawnActions(const TSpawnActions &) = delete;
    TSpawnActions &operator=(const TSpawnActions &) = delete;
    posix_spawn_file_actions_t *Get() { return &FActions; }

private:
    posix_spawn_file_actions_t FActions;
};

// The child starts with no blocked signals and the default SIGPIPE action, whatever the calling thread
// had set up for itself.
class TSpawnAttributes {
public:
    TSpawnAttributes() {
        posix_spawnattr_init(&FAttr);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&FAttr, &none);
        posix_spawnattr_setsigdefault(&FAttr, &defaults);
        posix_spawnattr_setflags(&FAttr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~TSpawnAttributes() { posix_spawnattr_destroy(&FAttr); }
    TSpawnAttributes(const TSpawnAttributes &) = delete;
    TSpawnAttributes &operator=(const TSpawnAttributes &) = delete;
    const posix_spawnattr_t *Get() const { return &FAttr; }

private:
    posix_spawnattr_t FAttr;
};

pid_t StartProgram(const std::vector<std::string> &args, const std::string &workingFolder) {
    if (args.empty() || args.front().empty()) throw EFileError("Cannot start a program without a name");
    TSpawnActions actions;
    if (!workingFolder.empty()) {
        const int rc = posix_spawn_file_actions_addchdir_np(actions.Get(), workingFolder.c_str());
        if (rc != 0)
            throw EFileError("Cannot start \"" + args.front() + "\" in folder \"" + workingFolder +
                             "\": " + std::strerror(rc));
    }
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    const TSpawnAttributes attributes;
    pid_t pid = 0;
    const bool searchPath = args.front().find('/') == std::string::npos;
    const int rc = searchPath
                       ? posix_spawnp(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ)
                       : posix_spawn(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ);
    if (rc != 0) {
        std::string message = "Cannot start \"" + args.front() + "\"";
        if (!workingFolder.empty()) message += " in folder \"" + workingFolder + "\"";
        throw EFileError(message + ": " + std::strerror(rc));
    }
    return pid;
}

int WaitForProgram(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw EFileError(std::string("Cannot wait for a program: ") + std::strerror(errno));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::mutex BeepLock;
std::function<void()> BeepHandler;

} // namespace

int RunProgramAndWait(const std::vector<std::string> &args, const std::string &workingFolder) {
    return WaitForProgram(StartProgram(args, workingFolder));
}

void OpenDocument(std::string_view fileName) {
    if (fileName.empty()) return;
    // A name that starts with "-" would be read as an option of the opener.
    std::string name = fileName.front() == '-' ? "./" + std::string(fileName) : std::string(fileName);
    pid_t pid = 0;
    try {
        pid = StartProgram({"xdg-open", std::move(name)}, {});
    } catch (const EFileError &) {
        Beep();
        return;
    }
    // The opener may take a while (it can wait for the program it starts): wait for it elsewhere.
    std::thread([pid] {
        try {
            if (WaitForProgram(pid) != 0) Beep();
        } catch (...) {
            Beep();
        }
    }).detach();
}

void SetBeepHandler(std::function<void()> handler) {
    std::lock_guard lock(BeepLock);
    BeepHandler = std::move(handler);
}

void Beep() {
    std::function<void()> handler;
    {
        std::lock_guard lock(BeepLock);
        handler = BeepHandler;
    }
    if (handler) {
        handler();
    } else {
        const char bell = '\a';
        [[maybe_unused]] const auto written = write(STDERR_FILENO, &bell, 1);
    }
}

} // namespace tav

#include "foundation/process.h"

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
// had set up for itself. A child in a process group of its own can be stopped together with what it
// starts, and a Ctrl-C at the terminal reaches only us (we stop it ourselves).
class TSpawnAttributes {
public:
    explicit TSpawnAttributes(bool ownGroup = false) {
        posix_spawnattr_init(&FAttr);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&FAttr, &none);
        posix_spawnattr_setsigdefault(&FAttr, &defaults);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownGroup) {
            posix_spawnattr_setpgroup(&FAttr, 0);
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        posix_spawnattr_setflags(&FAttr, flags);
    }
    ~TSpawnAttributes() { posix_spawnattr_destroy(&FAttr); }
    TSpawnAttributes(const TSpawnAttributes &) = delete;
    TSpawnAttributes &operator=(const TSpawnAttributes &) = delete;
    const posix_spawnattr_t *Get() const { return &FAttr; }

private:
    posix_spawnattr_t FAttr;
};

pid_t StartProgram(const std::vector<std::string> &args, const std::string &workingFolder,
                   const std::string &outputFile = {}, bool ownGroup = false) {
    if (args.empty() || args.front().empty()) throw EFileError("Cannot start a program without a name");
    TSpawnActions actions;
    if (!workingFolder.empty()) {
        const int rc = posix_spawn_file_actions_addchdir_np(actions.Get(), workingFolder.c_str());
        if (rc != 0)
            throw EFileError("Cannot start \"" + args.front() + "\" in folder \"" + workingFolder +
                             "\": " + std::strerror(rc));
    }
    // The output file's name was made absolute: the child opens it after changing its folder.
    const std::string output = outputFile.empty() ? std::string()
                                                  : std::filesystem::absolute(outputFile).lexically_normal().string();
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
    }
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    const TSpawnAttributes attributes(ownGroup);
    pid_t pid = 0;
    const bool searchPath = args.front().find('/') == std::string::npos;
    const int rc = searchPath
                       ? posix_spawnp(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ)
                       : posix_spawn(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ);
    if (rc != 0) {
        std::string message = "Cannot start \"" + args.front() + "\"";
        if (!workingFolder.empty()) message += " in folder \"" + workingFolder + "\"";
        if (!output.empty()) message += " writing into \"" + output + "\"";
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

// Blocks until `fd` turns readable or `timeoutMs` (-1: no limit) has passed; true when it is readable.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    for (;;) {
        const int n = poll(&entry, 1, timeoutMs);
        if (n >= 0) return n > 0;
        if (errno != EINTR) return false;
    }
}

// Ends the program's process group: SIGTERM, then SIGKILL to what is left of the group once the program
// has ended or the grace time has passed. `exited` turns readable when the program ends. The program is
// not reaped yet, so its group id cannot have been given to another group.
void StopProgramGroup(pid_t pid, int exited, int graceMs) {
    kill(-pid, SIGTERM);
    WaitReadable(exited, graceMs);
    kill(-pid, SIGKILL);
}

// Reads whatever the (non-blocking) wake-up descriptor holds, so that the next wait blocks again.
void DrainWakeFd(int fd) {
    char buffer[64];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

// A descriptor that turns readable when the process ends; -1 on kernels before 5.3.
int OpenProcessFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

std::mutex BeepLock;
std::function<void()> BeepHandler;

} // namespace

int RunProgramAndWait(const std::vector<std::string> &args, const std::string &workingFolder) {
    return WaitForProgram(StartProgram(args, workingFolder));
}

TProgramExit RunProgramAndWait(const std::vector<std::string> &args, const TProgramRun &run) {
    const pid_t pid = StartProgram(args, run.WorkingFolder, run.OutputFile, true);
    TProgramExit result;
    // One poll waits for the program's end and the wake-up. Without a process descriptor (an old kernel)
    // the wait ends only with the program.
    const TFileHandle exited(OpenProcessFd(pid));
    const bool stoppable = run.WakeFd >= 0 && run.StopRequested && exited.Get() >= 0;
    while (stoppable) {
        pollfd entries[2] = {{run.WakeFd, POLLIN, 0}, {exited.Get(), POLLIN, 0}};
        if (poll(entries, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A stop that comes with the program's end still counts: the caller asked to stop.
        if (entries[0].revents != 0) {
            DrainWakeFd(run.WakeFd);
            if (run.StopRequested()) {
                StopProgramGroup(pid, exited.Get(), run.StopGraceMs);
                result.Stopped = true;
                break;
            }
        }
        if (entries[1].revents != 0) break;
    }
    result.ExitCode = WaitForProgram(pid);
    return result;
}

std::string FindProgram(const std::string &name) {
    if (name.empty()) return {};
    struct stat info {};
    if (name.find('/') != std::string::npos)
        return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? name : std::string();
    const char *path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        // An empty entry would mean the current folder: never run a program found there.
        if (end > start) {
            const std::string candidate = folders.substr(start, end - start) + "/" + name;
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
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

// Starting other programs: always with an argument vector, never through a shell, so file names with
// blanks or shell characters stay one argument.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Starts args[0] (searched on PATH when it holds no "/") with the arguments args[1..] in
// `workingFolder` (the current folder when empty), waits for it to end and returns its exit code;
// a program ended by signal N gives 128 + N. Raises EFileError when the program cannot be started
// (missing program, missing working folder, no permission); the message names the program.
int RunProgramAndWait(const std::vector<std::string> &args, const std::string &workingFolder = {});

// How RunProgramAndWait starts a program that may have to be stopped.
struct TProgramRun {
    std::string WorkingFolder; // empty: the current folder
    // When given: standard output and standard error go into this file (created or emptied), and
    // standard input reads nothing.
    std::string OutputFile;
    // A non-blocking descriptor that turns readable when StopRequested may have become true (-1: none);
    // the wait blocks on it and on the program, it does not poll, and reads away what it holds.
    int WakeFd = -1;
    std::function<bool()> StopRequested;
    // A stopped program (and every process it started) gets SIGTERM, then SIGKILL after this time.
    int StopGraceMs = 2000;
};

struct TProgramExit {
    int ExitCode = 0;     // as RunProgramAndWait above
    bool Stopped = false; // StopRequested ended the program
};

// Starts args[0] as RunProgramAndWait above does, in a process group of its own, and waits for it to
// end or for a stop request. Raises EFileError when it cannot be started (or the output file cannot be
// created).
TProgramExit RunProgramAndWait(const std::vector<std::string> &args, const TProgramRun &run);

// The program's path: `name` itself when it holds a "/", else the first executable file of that name in
// the folders of PATH. Empty when there is none.
std::string FindProgram(const std::string &name);

// Asks the desktop to open the file or web address with its associated program (xdg-open). Returns at
// once; when the opener cannot be started or reports failure, the beep handler is called (from another
// thread). An empty name does nothing.
void OpenDocument(std::string_view fileName);

// What "beep" means: the application installs its own (the default writes BEL to the terminal).
void SetBeepHandler(std::function<void()> handler);
void Beep();

} // namespace tav

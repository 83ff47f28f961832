// The unattended build of one project without the window, `tav --batch PROJECT.twk`, and the answers
// that the window's unattended run "/AUTO" shares with it. No one can answer: every question gets No and
// every warning goes to standard error. SIGINT and SIGTERM stop the build at its next progress report.
// The exit status says how the build ended.
#pragma once

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

#include "project/progress.h"

namespace tav {

enum TBatchExit : int {
    BatchSucceeded = 0,
    BatchFailed = 1,     // the error on standard error and in the status report
    BatchBadCommand = 2, // a malformed command line or a project file that does not exist
    BatchCancelled = 3,  // stopped by SIGINT or SIGTERM
};

struct TBatchArguments {
    std::string ProjectFile;
    bool Verbose = false; // status texts on standard error
};

// Makes the per-user folders (settings, projects, output, templates) as every start does.
// A failed copy of the default templates is a warning on Err; the start goes on.
void InitProgramFolders(std::ostream &Err);

// True when the arguments (without the program's name) ask for a batch run: "--batch" with one project
// file; "--verbose" may stand anywhere. False, with Problem set, otherwise.
bool ParseBatchArguments(const std::vector<std::string> &Args, TBatchArguments &Result, std::string &Problem);

// Set by SIGINT and SIGTERM once InstallStopSignalHandlers ran; stays set.
extern std::atomic<bool> StopSignalled;
// The first SIGINT or SIGTERM requests the Stop; a second one ends the program as usual.
void InstallStopSignalHandlers();

// The answers and reports of a build that no one watches.
class TUnattendedProgress final : public IProgress {
public:
    TUnattendedProgress(std::ostream &Err, bool Verbose) : FErr(Err), FVerbose(Verbose) {}

    void StatusText(const std::string &text, const std::string &detail) override;
    void LineProgress(int currentLine, int linesToAdd) override;
    void DocumentsProgress(int done, int queued) override;
    void TimeLeft(int milliseconds) override;
    bool AskYesNo(const std::string &question) override;
    void Warning(const std::string &text) override;

private:
    // A signal may arrive before the parse clears the Stop request: the progress reports honour it
    // from then on.
    static void CheckStopSignalled();

    std::ostream &FErr;
    bool FVerbose;
};

// Makes the per-user folders, loads the project and runs one build; returns the exit status. The
// project file is never written.
int RunBatch(const TBatchArguments &Args, std::ostream &Err);

} // namespace tav

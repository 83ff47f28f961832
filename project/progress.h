// How a build reports its progress and asks its questions: a small interface that the application
// implements (and tests replace with a recorder), and the process-wide Stop request that every progress
// report honours.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace tav {

// Set by the user's Stop; tested and cleared by every progress report of a running build.
extern std::atomic<bool> CancelRequested;

// The user's Stop: sets CancelRequested and wakes a build that waits for another program. Safe in a
// signal handler.
void RequestCancel() noexcept;
// A descriptor that turns readable at each RequestCancel (a wait on another program blocks on it).
int CancelWakeFd() noexcept;

// When a Stop is pending: clears it and raises ECancelled "Cancelled by user".
void CheckCancelRequested();

// The first 255 characters of a text shown as progress (a cut never splits a UTF-8 sequence).
std::string CutProgressText(std::string_view text);

class IProgress {
public:
    virtual ~IProgress() = default;

    // Two lines of status text (each at most 255 characters).
    virtual void StatusText(const std::string &text, const std::string &detail) = 0;
    // The current line of the module being parsed and the lines parsed since the previous report.
    virtual void LineProgress(int currentLine, int linesToAdd) = 0;
    // Documents written so far and documents still queued.
    virtual void DocumentsProgress(int done, int queued) = 0;
    // The estimated time left in milliseconds (0 or less: no estimate).
    virtual void TimeLeft(int milliseconds) = 0;
    // The build switches between its two displays: the parse (false) and the output steps (true).
    virtual void SetStatusMode(bool /*building*/) {}
    // A yes/no question; true for yes.
    virtual bool AskYesNo(const std::string &question) = 0;
    virtual void Warning(const std::string &text) = 0;
};

} // namespace tav

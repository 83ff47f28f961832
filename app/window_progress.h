// The progress of a build on the worker, shown by the main window. The worker never touches the window:
// counters and the site builder's texts are queued to the main thread, while the analysis driver's
// status, the switch between the parse and build displays, questions and warnings wait until the main
// thread has handled them (the main thread keeps serving events while it waits for the worker). Called
// on the main thread itself, every report is handled at once.
#pragma once

#include <functional>
#include <string>

#include "project/progress.h"

class QObject;

namespace tav {

class TMF;
class TUnattendedProgress;

class TWindowProgress final : public IProgress {
public:
    // With Unattended, questions and warnings go to it instead of the window, and it sees every report
    // first (a stop by signal ends the build there).
    TWindowProgress(TMF &Window, TUnattendedProgress *Unattended);

    void StatusText(const std::string &text, const std::string &detail) override;
    void LineProgress(int currentLine, int linesToAdd) override;
    void DocumentsProgress(int done, int queued) override;
    void TimeLeft(int milliseconds) override;
    void SetStatusMode(bool building) override;
    bool AskYesNo(const std::string &question) override;
    void Warning(const std::string &text) override;

private:
    bool OnMainThread() const;
    void Post(std::function<void()> call);
    void Send(const std::function<void()> &call);

    TMF &FWindow;
    TUnattendedProgress *FUnattended;
    bool FBuilding = false; // worker side: the site builder's texts are queued, the driver's sent
};

} // namespace tav

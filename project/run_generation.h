// One build of a project from start to end, as the desktop window and the batch run start it: the
// analysis driver is made, the project parsed and built, the status report written (with the error when
// the build failed) and the driver freed; after a success the project may be saved.
#pragma once

#include <string>

namespace tav {

class IProgress;
class TDsProjectHandler;

enum class TRunOutcome { Succeeded, Failed, Cancelled };

struct TRunResult {
    TRunOutcome Outcome = TRunOutcome::Succeeded;
    // The message of the error that ended the run; empty after a success.
    std::string ErrorText;
};

// Runs one build. Every error ends up in the result, none escapes: the build's own error (Cancelled
// for a Stop), an error of the status report or of the save after a success (Failed). When the report
// cannot be written after a failed build, the report's error is the one given, followed by the
// build's error on a line of its own.
TRunResult RunGeneration(TDsProjectHandler &Project, IProgress &Progress, bool SaveAfterSuccess) noexcept;

} // namespace tav

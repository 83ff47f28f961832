#include "project/run_generation.h"

#include <exception>
#include <new>

#include "foundation/exceptions.h"
#include "project/progress.h"
#include "project/project_handler.h"

namespace tav {

namespace {

// The outcome and message of the exception being handled.
TRunResult CurrentError() noexcept {
    TRunResult result;
    result.Outcome = TRunOutcome::Failed;
    try {
        throw;
    } catch (const ECancelled &error) {
        result.Outcome = TRunOutcome::Cancelled;
        result.ErrorText = error.Message();
    } catch (const std::bad_alloc &) {
        result.ErrorText = "Out of memory";
    } catch (const std::exception &error) {
        result.ErrorText = error.what();
    } catch (...) {
        result.ErrorText = "Unknown error";
    }
    // An error without a message would read as a success.
    if (result.ErrorText.empty()) result.ErrorText = "Unknown error";
    return result;
}

} // namespace

TRunResult RunGeneration(TDsProjectHandler &Project, IProgress &Progress, bool SaveAfterSuccess) noexcept {
    TRunResult result;
    try {
        Project.CreateCodeHandler(&Progress);
        try {
            Project.Parse();
            Progress.SetStatusMode(true);
            Project.Build();
        } catch (...) {
            result = CurrentError();
        }
        if (result.Outcome == TRunOutcome::Succeeded) {
            Project.WriteStatusReport("");
        } else {
            try {
                Project.WriteStatusReport(result.ErrorText);
            } catch (...) {
                const TRunResult reportError = CurrentError();
                result.Outcome = TRunOutcome::Failed;
                if (reportError.ErrorText != result.ErrorText)
                    result.ErrorText = reportError.ErrorText + "\n" + result.ErrorText;
            }
        }
    } catch (...) {
        result = CurrentError();
    }
    Project.FreeCodeHandler();
    try {
        Progress.SetStatusMode(false);
    } catch (...) {
        if (result.Outcome == TRunOutcome::Succeeded) result = CurrentError();
    }
    if (result.Outcome == TRunOutcome::Succeeded && SaveAfterSuccess) {
        try {
            Project.Save(true);
        } catch (...) {
            result = CurrentError();
        }
    }
    return result;
}

} // namespace tav

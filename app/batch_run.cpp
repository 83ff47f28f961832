#include "app/batch_run.h"

#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "foundation/exceptions.h"
#include "foundation/platform_folders.h"
#include "foundation/threads.h"
#include "parser/module_code_parser.h"
#include "project/project_handler.h"
#include "project/project_options.h"
#include "project/run_generation.h"
#include "site/default_templates.h"

namespace tav {

std::atomic<bool> StopSignalled{false};

namespace {

extern "C" void OnStopSignal(int) {
    StopSignalled.store(true);
    RequestCancel();
}

std::string AbsolutePath(const std::string &file) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return error ? file : path.lexically_normal().string();
}

} // namespace

void InitProgramFolders(std::ostream &Err) {
    InitUserFolders("Velkora", "Tarnwick", "Projects");
    ForceDocumentsSubfolder("Velkora", "Tarnwick", "Templates/Default/");
    ForceDocumentsSubfolder("Velkora", "Tarnwick", "Projects/Output/");
    InitDefaultOutputRoot();
    const std::string problem = InstallDefaultTemplates();
    if (!problem.empty()) Err << "Warning: " << problem << std::endl;
}

bool ParseBatchArguments(const std::vector<std::string> &Args, TBatchArguments &Result,
                         std::string &Problem) {
    Result = TBatchArguments();
    Problem.clear();
    bool batch = false;
    std::vector<std::string> files;
    for (const std::string &arg : Args) {
        if (arg == "--batch") {
            batch = true;
        } else if (arg == "--verbose") {
            Result.Verbose = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            Problem = "unknown option " + arg;
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1) {
        Problem = files.empty() ? "the project file is missing" : "only one project file";
        return false;
    }
    if (!batch) {
        Problem = "--batch is missing";
        return false;
    }
    Result.ProjectFile = files[0];
    return true;
}

void InstallStopSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void TUnattendedProgress::CheckStopSignalled() {
    if (StopSignalled.load()) {
        CancelRequested.store(false);
        throw ECancelled();
    }
}

void TUnattendedProgress::StatusText(const std::string &text, const std::string &detail) {
    CheckStopSignalled();
    if (FVerbose) FErr << text << detail << std::endl;
}

void TUnattendedProgress::LineProgress(int, int) {
    CheckStopSignalled();
}

void TUnattendedProgress::DocumentsProgress(int, int) {
    CheckStopSignalled();
}

void TUnattendedProgress::TimeLeft(int) {
    CheckStopSignalled();
}

bool TUnattendedProgress::AskYesNo(const std::string &) {
    return false;
}

void TUnattendedProgress::Warning(const std::string &text) {
    FErr << "Warning: " << text << std::endl;
}

int RunBatch(const TBatchArguments &Args, std::ostream &Err) {
    const std::string projectFile = AbsolutePath(Args.ProjectFile);
    std::error_code error;
    if (!std::filesystem::is_regular_file(projectFile, error)) {
        Err << "Cannot find " << Args.ProjectFile << std::endl;
        return BatchBadCommand;
    }
    InitProgramFolders(Err);
    UseCodeParserForModules();

    std::unique_ptr<TDsProjectHandler> project;
    try {
        const TDsProjectOptionsHandler defaults("", true);
        project = std::make_unique<TDsProjectHandler>(projectFile, defaults, "");
    } catch (const std::exception &loadError) {
        Err << loadError.what() << std::endl;
        return BatchFailed;
    }

    TUnattendedProgress progress(Err, Args.Verbose);
    TRunResult result;
    {
        // The analysis recurses as deep as the analysed code nests: it runs on a worker's large stack.
        TSimpleThread worker([&] { result = RunGeneration(*project, progress, false); });
        worker.WaitFor();
    }
    switch (result.Outcome) {
    case TRunOutcome::Succeeded:
        return BatchSucceeded;
    case TRunOutcome::Cancelled:
        Err << result.ErrorText << std::endl;
        return BatchCancelled;
    case TRunOutcome::Failed:
        break;
    }
    Err << result.ErrorText << std::endl;
    return BatchFailed;
}

} // namespace tav

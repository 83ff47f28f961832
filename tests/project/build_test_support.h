// Helpers of the build tests: a progress recorder with chosen answers and failures, and a small project
// in a temporary folder.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/platform_test_support.h"
#include "parser/module_code_parser.h"
#include "project/progress.h"
#include "project/project_handler.h"
#include "project/project_options.h"
#include "source/module_parser.h"

namespace tav::testing {

// Records what a build reports and asks. Answer is the reply to every question; a hook (when set) runs
// at the start of its report and may raise.
class TBuildRecorder final : public IProgress {
public:
    void StatusText(const std::string &text, const std::string &detail) override {
        if (OnStatusText) OnStatusText();
        Statuses.push_back(text + detail);
    }
    void LineProgress(int, int) override {
        if (OnLineProgress) OnLineProgress();
    }
    void DocumentsProgress(int, int) override {}
    void TimeLeft(const std::string &) override {}
    void SetStatusMode(bool building) override {
        if (OnStatusMode) OnStatusMode(building);
        StatusModes.push_back(building);
    }
    bool AskYesNo(const std::string &question) override {
        Questions.push_back(question);
        return Answer;
    }
    void Warning(const std::string &text) override { Warnings.push_back(text); }

    bool Answer = false;
    std::function<void()> OnStatusText;
    std::function<void()> OnLineProgress;
    std::function<void(bool)> OnStatusMode;
    std::vector<std::string> Statuses;
    std::vector<bool> StatusModes;
    std::vector<std::string> Questions;
    std::vector<std::string> Warnings;
};

// A program using one unit, with its project file "<Name>.twk" in Folder; the output root is
// Folder/Out unless the options say otherwise.
struct TSmallProject {
    test_support::TTempFolder Folder;

    TSmallProject() {
        Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
        Folder.Write("A.pas", "unit A;\ninterface\nconst C = 1;\nimplementation\nend.\n");
    }
    // Options of a project whose main file is Main.dpr (relative to the project file's folder).
    static TDsProjectOptionsHandler Options(const std::string &projectFile) {
        TDsProjectOptionsHandler options(projectFile, false);
        options.ParserOptions.Path = "Main.dpr";
        options.ParserOptions.ProjSettingsMode = false;
        options.Options.OutputRootDir = "Out";
        options.Options.EraseExistingFiles = true;
        options.Options.AskBeforeErase = true;
        options.Options.UseDefaultTemplates = false;
        options.Options.TemplatesDir = std::string(TAV_FIXTURES_DIR) + "/site/templates";
        options.Options.PrimaryTemplates = {"Home.xsl"};
        return options;
    }
    // Writes the project file Name (".twk" included) with the options, changed first by `change`.
    std::string WriteProject(const std::string &name,
                             const std::function<void(TDsProjectOptionsHandler &)> &change = nullptr) const {
        TDsProjectOptionsHandler options = Options(Folder / name);
        if (change) change(options);
        options.Save();
        return Folder / name;
    }
};

// Sets the module parser for the test's lifetime.
struct TCodeParserInUse {
    TCodeParserInUse() { UseCodeParserForModules(); }
    ~TCodeParserInUse() {
        SetModuleParserFactory(nullptr);
        CancelRequested = false;
    }
};

} // namespace tav::testing

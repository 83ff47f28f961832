// The model behind the main window: the program's settings in "tav.ini" (window bounds, viewer font and
// colours, recent projects and the default options of new projects in the same file), and the one open
// project with its build, status report and main document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/project_options.h"
#include "project/run_generation.h"

namespace tav {

class IProgress;
class TDsProjectHandler;

// Colours as stored: 0x00BBGGRR, or a system colour 0xFF0000nn (stored as a negative number).
inline constexpr int clBlack = 0;
inline constexpr int clInfoBk = -16777192;    // 0xFF000018
inline constexpr int clBtnFace = -16777201;   // 0xFF00000F
inline constexpr int clWindowText = -16777208; // 0xFF000008

struct TScreenSize {
    int Width = 0;
    int Height = 0;
};

struct TDsAppOptions {
    std::string CurrentProjectDir;
    std::string CurrentProjectPath;
    std::string CurrentMainFileDir;
    bool LoadLastProject = true;
    std::string LastInformedVersion;
    bool InformNewVersions = true;
    std::string ChmCompilerPath; // empty: "chmcmd" found on PATH
    int Left = -1;               // -1 centres the window
    int Top = -1;
    int Height = -1;
    int Width = -1;
    bool ShowToolbar = true;
    bool AutoSave = true;
    std::string FontName = "Courier New";
    int FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeOut = false;
    int FontColor = clBlack;
    int ViewerColor = clInfoBk;

    bool operator==(const TDsAppOptions &) const = default;
};

class TDsAppOptionsHandler {
public:
    explicit TDsAppOptionsHandler(std::string IniFileName);

    TDsAppOptions AppOptions;
    TDsProjectOptionsHandler TemplateOptions; // the default options of new projects

    const std::string &IniFileName() const noexcept { return FIniFileName; }

    // Every setting from the file (a missing file or key, or a value that is no number, gives the
    // default), the window bounds checked against the screen; the recent projects are appended to
    // MruList. A file that cannot be read or decoded leaves every default: the error is returned
    // (empty when the file was read).
    std::string Load(std::vector<std::string> &MruList, TScreenSize Screen);
    // Writes the whole file anew through a temporary file, so a failed write keeps the old one; raises
    // EFileError then.
    void Save(const std::vector<std::string> &MruList, int Left, int Top, int Height, int Width) const;

private:
    std::string FIniFileName;
};

class TDsAppHandler {
public:
    // Loads the settings file at once; LoadError() holds its error, if any.
    TDsAppHandler(std::string IniFileName, TScreenSize Screen);
    ~TDsAppHandler();
    TDsAppHandler(const TDsAppHandler &) = delete;
    TDsAppHandler &operator=(const TDsAppHandler &) = delete;

    // Writes the settings with the window's bounds; raises EFileError when the file cannot be written.
    void SaveSettings(int Left, int Top, int Height, int Width) const;
    const std::string &LoadError() const noexcept { return FLoadError; }

    TDsAppOptions GetAppOptions() const { return FOptionsHandler.AppOptions; }
    // Replaces all settings; the open project takes the new help compiler path.
    void SetAppOptions(const TDsAppOptions &Options);
    // Single settings, read and written in place.
    TDsAppOptions &AppOptions() noexcept { return FOptionsHandler.AppOptions; }
    TDsProjectOptionsHandler &TemplateOptions() noexcept { return FOptionsHandler.TemplateOptions; }

    std::vector<std::string> RecentProjects; // first = most recent

    bool HasProject() const noexcept { return FProject != nullptr; }
    TDsProjectHandler *Project() const noexcept { return FProject.get(); }
    // The next three drop the open project without saving it; OpenProject only once the new one is read.
    void NewProject();
    void OpenProject(const std::string &FileName);
    void CloseProject();
    void SaveProject();

    // One build of the open project (on the worker): the error that ended it stays in ErrorText(), empty
    // after a success, which saves the project when SaveAfterSuccess (a failed save is the run's error).
    TRunResult RunGeneration(IProgress &Progress, bool SaveAfterSuccess);
    const std::string &ErrorText() const noexcept { return FErrorText; }

    // The open project's status report "_Status.txt".
    std::string GetStatusFilePath() const;
    // The document a finished build opens first; raises EOwnHandledError "No primary templates defined"
    // when the project uses its own templates and names no primary one.
    std::string GetMainDocumentPath() const;
    // The same without raising: empty when there is no project or no main document can be named.
    std::string FindMainDocumentPath() const noexcept;

private:
    TDsAppOptionsHandler FOptionsHandler;
    std::string FLoadError;
    std::string FErrorText;
    std::unique_ptr<TDsProjectHandler> FProject;
};

} // namespace tav

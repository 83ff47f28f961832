// The main window: menu bar, toolbar, the report viewer with the open project's status report, and the
// status bar with its three panes. It owns the application handler, enables every action from the
// project and busy states, runs a build on a worker while it stays responsive (Stop included) and, when
// started with a project file and "/AUTO", runs one build unattended and ends the program.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_handler.h"
#include "app/maker_links.h"
#include "foundation/app_info.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;

namespace tav {

class IProgress;
class TLineCounterPane;
class TRecentProjectsMenu;
class TUnattendedProgress;
class TVersionCheckThreads;
class TVelStatusPane;

struct TStartOptions {
    std::vector<std::string> Args; // the command line without the program's name and "--verbose"
    bool Unattended = false;       // "/AUTO": no box, answers from the options, the end by exit status
    bool Verbose = false;          // unattended: the status texts on standard error
    std::string IniFileName;       // the settings file
    TMakerAddresses Addresses = BuildMakerAddresses();
    std::string AppVersion = GetAppVersionText(); // the program's version as the version check sees it
};

// The states an action's enabled state depends on.
enum class TEnableRule { Idle, Project, ProjectModified, ProjectMainFile, Running, MainDocument, Always };

struct TActionDef {
    const char *Name;
    const char *Caption;
    const char *Shortcut;
    int HelpContext; // 0: none
    TEnableRule Rule;
};
// The window's actions in menu order.
const std::vector<TActionDef> &MainActionDefs();

class TMF final : public QMainWindow {
public:
    explicit TMF(TStartOptions Options);
    ~TMF() override;

    // The body of a build on the worker; tests replace it.
    using TRunFunction = std::function<TRunResult(IProgress &)>;
    void SetRunFunction(TRunFunction Run) { FRunFunction = std::move(Run); }

    QAction *Action(const std::string &Name) const;
    TDsAppHandler &AppHandler() const { return *FAppHandler; }
    bool Busy() const { return FBusy; }
    // The exit status of the unattended run: 0 success, 1 failed, 3 stopped.
    int ExitCode() const { return FExitCode; }
    QPlainTextEdit *Viewer() const { return FViewer; }
    TVelStatusPane *InfoPane() const { return FInfoPane; }
    TVelStatusPane *StatusTextPane() const { return FStatusTextPane; }
    TLineCounterPane *LineCounterPane() const { return FLineCounterPane; }

    void acBuildRunExecute();
    void acBuildStopExecute();

    // The recent projects, most recent first; Reopen entries are RecentProjects()->Entry(k).
    TRecentProjectsMenu *RecentProjects() const { return FRecentProjects.get(); }
    void AddToRecentProjects(const std::string &Path);
    // False when the user cancels; true when the caller may go on (the project saved, or not to be saved).
    bool QuerySaveChanges(bool FromRun);
    void CloseProject();
    // The project options dialog on the open project; true on OK.
    bool EditProjectOptions();

    // A newer version waiting to be reported (empty: none).
    const std::string &NewerVersionText() const { return FNewerVersionText; }
    void ReportNewerVersion();
    void acCheckNewerVersionExecute();
    void UpdateActions();
    void UpdateCaption();
    void ShowStatusFile();
    void SetStatusMode(bool Building);

    // What the worker's reports do on the main thread.
    void WMStatusText(const QString &Text, const QString &Detail);
    void WMLineProgress(int CurrentLine, int LinesToAdd);
    void WMBuildProgress(int Done, int Queued);
    void WMTimeLeft(int Milliseconds);

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy() noexcept;
    void CreateActions();
    void CreateMenusAndToolbar();
    void CreateStatusBar();
    void CreateReportViewer();
    void ApplyViewerOptions();
    void LayoutPanes();
    void AutoRunTimer();
    void OpenViewer(const std::string &FileName);
    void CloseViewer();
    bool ViewerIsActive() const;
    bool IsEnabled(TEnableRule Rule) const;
    void OpenMainDocument();
    void ShowHelp(int Context);
    // True when the run may start: the project is saved (asked unless AutoSave).
    bool QuerySaveForRun();
    // Runs before every action of the menus and toolbar (not the recent projects).
    void BeforeAction();
    void acFileNewProjectExecute();
    void acFileOpenProjectAccept();
    void acFileReopenProjectExecute(const std::string &Path);
    void acFileSaveProjectExecute();
    void acFileSaveAsAccept();
    void acOptionsSetAsDefaultExecute();
    void acOptionsViewerFontExecute();
    void acOptionsViewerColorExecute();
    void StartVersionCheck();
    // Runs a handler; an exception shows the "Application Error" box instead of reaching the event loop.
    void Guarded(const std::function<void()> &Handler);
    void ShowApplicationError(const std::string &Message);
    void ShowRunError(const std::string &Message);

    TStartOptions FStart;
    std::unique_ptr<TDsAppHandler> FAppHandler;
    std::unique_ptr<TUnattendedProgress> FUnattended;
    TRunFunction FRunFunction;
    std::map<std::string, QAction *> FActions;
    QMenu *FReopenMenu = nullptr;
    std::unique_ptr<TRecentProjectsMenu> FRecentProjects;
    std::unique_ptr<TVersionCheckThreads> FVersionChecks;
    std::string FNewerVersionText;
    bool FManualCheckRunning = false;
    QToolBar *FToolBar = nullptr;
    QPlainTextEdit *FViewer = nullptr;
    bool FViewerOpen = false;
    QStatusBar *FStatusBar = nullptr;
    TVelStatusPane *FInfoPane = nullptr;
    TVelStatusPane *FStatusTextPane = nullptr;
    TLineCounterPane *FLineCounterPane = nullptr;
    bool FBusy = false;
    bool FShown = false;
    bool FDestroyed = false;
    int FExitCode = 0;
    int FProjectOptionsPage = 0; // the page of the project options dialog showing at its last OK
    TDsAppOptions FBoundsRead; // the window bounds as the settings gave them
};

} // namespace tav

#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFontInfo>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "app/about_box.h"
#include "app/batch_run.h"
#include "app/dialog_helpers.h"
#include "app/font_styles.h"
#include "app/new_version_dialog.h"
#include "app/preferences_dialog.h"
#include "app/project_options_dialog.h"
#include "app/recent_projects.h"
#include "app/status_panes.h"
#include "app/version_check.h"
#include "app/viewer_font_dialog.h"
#include "app/wait_thread.h"
#include "app/window_progress.h"
#include "foundation/app_info.h"
#include "foundation/exceptions.h"
#include "foundation/paths.h"
#include "foundation/process.h"
#include "foundation/small_tools.h"
#include "foundation/text.h"
#include "project/progress.h"
#include "project/project_handler.h"

namespace tav {

namespace {

constexpr const char *AppCaption = "TAV - Tarnwick"; // also the name the About box shows
constexpr const char *LineCaption = "Line:          Total:";

bool FileExists(const std::string &path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The message of the exception being handled.
std::string CurrentMessage() {
    try {
        throw;
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return "Unknown error";
    }
}

// The name with its extension, if any, replaced by ".twk".
std::string WithProjectExtension(const std::string &FileName) {
    return FileName.substr(0, FileName.size() - ExtractFileExt(FileName).size()) + ".twk";
}

} // namespace

const std::vector<TActionDef> &MainActionDefs() {
    using R = TEnableRule;
    static const std::vector<TActionDef> defs = {
        {"acFileNewProject", "&New Project", "Ctrl+N", 5, R::Idle},
        {"acFileOpenProject", "&Open...", "Ctrl+O", 5, R::Idle},
        {"acFileReopenProject", "&Reopen", "", 5, R::Idle},
        {"acFileSaveProject", "&Save", "Ctrl+S", 5, R::ProjectModified},
        {"acFileSaveAs", "Save &As...", "", 5, R::Project},
        {"acFileCloseProject", "&Close", "", 5, R::Project},
        {"acFilePrinterSetup", "Pr&inter Setup...", "", 5, R::Idle},
        {"acFileExit", "&Exit", "", 5, R::Idle},
        {"acEditCopy", "&Copy", "Ctrl+C", 44, R::Idle},
        {"acEditSelectAll", "Select &All", "Ctrl+A", 44, R::Idle},
        {"acViewShowToolbar", "Sh&ow Toolbar", "", 51, R::Idle},
        {"acBuildRun", "&Run", "Ctrl+R", 7, R::ProjectMainFile},
        {"acBuildStop", "&Stop", "", 7, R::Running},
        {"acOpenMainDocument", "&Open main document", "", 7, R::MainDocument},
        {"acOptionsProjectProperties", "&Project Properties...", "F11", 9, R::Project},
        {"acOptionsSetAsDefault", "&Set as default for new projects", "", 9, R::Project},
        {"acOptionsViewerFont", "&Report viewer font...", "", 9, R::Idle},
        {"acOptionsViewerColor", "R&eport viewer color...", "", 9, R::Idle},
        {"acOptionsPreferences", "Pre&ferences...", "F12", 9, R::Idle},
        {"acHelpContents", "&Contents", "F1", 8, R::Idle},
        {"acHelpBrowseVelkora", "&Visit Velkora on the Internet", "", 8, R::Idle},
        {"acCheckNewerVersion", "C&heck for newer version...", "", 0, R::Always},
        {"acHelpAbout", "&About...", "", 8, R::Idle},
    };
    return defs;
}

TMF::TMF(TStartOptions Options) : FStart(std::move(Options)) {
    if (FStart.Unattended) FUnattended = std::make_unique<TUnattendedProgress>(std::cerr, FStart.Verbose);
    FRunFunction = [this](IProgress &progress) {
        // Unattended, the project file is never written.
        return FAppHandler->RunGeneration(progress, FAppHandler->AppOptions().AutoSave && !FUnattended);
    };
    FormCreate();
}

TMF::~TMF() {
    FormDestroy();
}

QAction *TMF::Action(const std::string &Name) const {
    const auto found = FActions.find(Name);
    return found == FActions.end() ? nullptr : found->second;
}

void TMF::FormCreate() {
    setWindowTitle(AppCaption);
    setMinimumSize(630, 460);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    FAppHandler = std::make_unique<TDsAppHandler>(FStart.IniFileName,
                                                  TScreenSize{available.width(), available.height()});
    if (!FAppHandler->LoadError().empty())
        std::cerr << "tav: " << FAppHandler->LoadError() << " (the settings take their defaults)" << std::endl;
    const TDsAppOptions &options = FAppHandler->AppOptions();
    FBoundsRead = options;
    FVersionChecks = std::make_unique<TVersionCheckThreads>(this);

    CreateActions();
    CreateMenusAndToolbar();
    CreateStatusBar();
    CreateReportViewer();
    ApplyViewerOptions();
    FToolBar->setVisible(options.ShowToolbar);
    Action("acViewShowToolbar")->setChecked(options.ShowToolbar);

    resize(options.Width, options.Height);
    if (options.Left == -1 || options.Top == -1)
        move(available.x() + (available.width() - options.Width) / 2,
             available.y() + (available.height() - options.Height) / 2);
    else
        move(options.Left, options.Top);
}

void TMF::CreateActions() {
    for (const TActionDef &def : MainActionDefs()) {
        auto *action = new QAction(QString::fromUtf8(def.Caption), this);
        action->setObjectName(def.Name);
        if (*def.Shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(def.Shortcut)));
        if (def.HelpContext) action->setData(def.HelpContext);
        FActions[def.Name] = action;
    }
    Action("acViewShowToolbar")->setCheckable(true);
    // Without a version page there is nothing to check.
    Action("acCheckNewerVersion")->setEnabled(!FStart.Addresses.VersionPage.empty());
    auto bind = [this](const char *name, std::function<void()> handler) {
        connect(Action(name), &QAction::triggered, this, [this, handler] {
            Guarded([&] {
                BeforeAction();
                handler();
            });
        });
    };
    bind("acFileNewProject", [this] { acFileNewProjectExecute(); });
    bind("acFileOpenProject", [this] { acFileOpenProjectAccept(); });
    bind("acFileSaveProject", [this] { acFileSaveProjectExecute(); });
    bind("acFileSaveAs", [this] { acFileSaveAsAccept(); });
    bind("acFileCloseProject", [this] {
        CloseProject();
        UpdateCaption();
        UpdateActions();
    });
    bind("acFilePrinterSetup", [this] {
        // Nothing uses the printer chosen.
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.exec();
    });
    bind("acBuildRun", [this] { acBuildRunExecute(); });
    bind("acBuildStop", [this] { acBuildStopExecute(); });
    bind("acOpenMainDocument", [this] { OpenMainDocument(); });
    bind("acOptionsSetAsDefault", [this] { acOptionsSetAsDefaultExecute(); });
    bind("acOptionsViewerFont", [this] { acOptionsViewerFontExecute(); });
    bind("acOptionsViewerColor", [this] { acOptionsViewerColorExecute(); });
    bind("acHelpBrowseVelkora", [this] { OpenLink(FStart.Addresses.WebSite); });
    bind("acCheckNewerVersion", [this] { acCheckNewerVersionExecute(); });
    bind("acHelpAbout", [this] { ShowAboutBox(this, GetAppCopyright(), AppCaption, FStart.AppVersion); });
    bind("acFileExit", [this] { close(); });
    bind("acEditCopy", [this] {
        if (ViewerIsActive()) FViewer->copy();
    });
    bind("acEditSelectAll", [this] {
        if (ViewerIsActive()) FViewer->selectAll();
        UpdateActions();
    });
    bind("acViewShowToolbar", [this] {
        const bool show = Action("acViewShowToolbar")->isChecked();
        FToolBar->setVisible(show);
        FAppHandler->AppOptions().ShowToolbar = show;
    });
    bind("acHelpContents", [this] { ShowHelp(1); });
    bind("acOptionsProjectProperties", [this] {
        if (EditProjectOptions()) UpdateActions();
    });
    bind("acOptionsPreferences", [this] {
        TDsAppOptions options = FAppHandler->GetAppOptions();
        if (!ExecutePreferencesDialog(options, this)) return;
        FAppHandler->SetAppOptions(options);
        UpdateActions();
    });
}

bool TMF::EditProjectOptions() {
    TDsProjectHandler *project = FAppHandler->Project();
    if (!project) return false;
    TDsAppOptions &options = FAppHandler->AppOptions();
    // A new project starts on the first page.
    int page = options.CurrentProjectPath.empty() ? 0 : FProjectOptionsPage;
    std::string folder = options.CurrentMainFileDir;
    if (!ExecuteProjectOptionsDialog(project->OptionsHandler, page, folder, this)) return false;
    project->Modified = true;
    FProjectOptionsPage = page;
    options.CurrentMainFileDir = folder;
    return true;
}

void TMF::CreateMenusAndToolbar() {
    auto add = [this](QMenu *menu, std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (*name)
                menu->addAction(Action(name));
            else
                menu->addSeparator();
    };
    QMenu *file = menuBar()->addMenu("&File");
    add(file, {"acFileNewProject", "acFileOpenProject"});
    FReopenMenu = file->addMenu("&Reopen");
    FReopenMenu->setObjectName("ReopenMenu");
    // The submenu stands for the Reopen action: its enabled state is the action's.
    connect(Action("acFileReopenProject"), &QAction::changed, FReopenMenu,
            [this] { FReopenMenu->setEnabled(Action("acFileReopenProject")->isEnabled()); });
    FRecentProjects = std::make_unique<TRecentProjectsMenu>(FReopenMenu, [this](const std::string &path) {
        Guarded([&] { acFileReopenProjectExecute(path); });
    });
    // From the last to the first, so that the first ends on top.
    const std::vector<std::string> &recent = FAppHandler->RecentProjects;
    for (auto path = recent.rbegin(); path != recent.rend(); ++path)
        AddToRecentProjects(*path);
    add(file, {"", "acFileSaveProject", "acFileSaveAs", "", "acFileCloseProject", "", "acFilePrinterSetup", "",
               "acFileExit"});
    add(menuBar()->addMenu("&Edit"), {"acEditCopy", "acEditSelectAll"});
    add(menuBar()->addMenu("&View"), {"acViewShowToolbar"});
    add(menuBar()->addMenu("&Generate"), {"acBuildRun", "acBuildStop", "", "acOpenMainDocument"});
    add(menuBar()->addMenu("&Options"), {"acOptionsProjectProperties", "acOptionsSetAsDefault", "",
                                         "acOptionsViewerFont", "acOptionsViewerColor", "", "acOptionsPreferences"});
    add(menuBar()->addMenu("&Help"),
        {"acHelpContents", "", "acHelpBrowseVelkora", "", "acCheckNewerVersion", "acHelpAbout"});

    FToolBar = addToolBar("Toolbar");
    FToolBar->setObjectName("ToolBar");
    FToolBar->setMovable(false);
    FToolBar->setIconSize(QSize(16, 16));
    const struct {
        const char *Name;
        const char *Hint;
        QStyle::StandardPixmap Icon;
    } buttons[] = {
        {"acFileNewProject", "New Project", QStyle::SP_FileIcon},
        {"acFileOpenProject", "Open", QStyle::SP_DialogOpenButton},
        {"acFileSaveProject", "Save Project", QStyle::SP_DialogSaveButton},
        {"acBuildRun", "Run", QStyle::SP_MediaPlay},
        {"acBuildStop", "Stop", QStyle::SP_MediaStop},
        {"acOptionsProjectProperties", "Project Properties", QStyle::SP_FileDialogDetailedView},
        {"acOptionsPreferences", "Preferences", QStyle::SP_FileDialogInfoView},
        {"acOptionsViewerFont", "Report Viewer Font", QStyle::SP_FileDialogContentsView},
        {"acOptionsViewerColor", "Report Viewer Color", QStyle::SP_DesktopIcon},
        {"acHelpContents", "Help", QStyle::SP_DialogHelpButton},
        {"acFileExit", "Exit", QStyle::SP_DialogCloseButton},
    };
    for (const auto &button : buttons) {
        QAction *action = Action(button.Name);
        action->setIcon(style()->standardIcon(button.Icon));
        action->setToolTip(button.Hint);
        FToolBar->addAction(action);
    }
}

void TMF::CreateStatusBar() {
    FStatusBar = new QStatusBar(this);
    FStatusBar->setFixedHeight(24);
    FStatusBar->setSizeGripEnabled(true);
    setStatusBar(FStatusBar);
    FInfoPane = new TVelStatusPane(FStatusBar);
    FInfoPane->setObjectName("InfoPane");
    FInfoPane->setGeometry(0, 2, 186, 22);
    FInfoPane->SetAlignment(taCenter);
    FInfoPane->SetCaption(QString::fromStdString(GetAppCopyright()));
    FStatusTextPane = new TVelStatusPane(FStatusBar);
    FStatusTextPane->setObjectName("StatusTextPane");
    FStatusTextPane->setGeometry(188, 2, 604, 22);
    FStatusTextPane->SetAlignment(taCenter);
    FLineCounterPane = new TLineCounterPane(FStatusBar);
    FLineCounterPane->setObjectName("LineCounterPane");
    FLineCounterPane->setGeometry(792, 2, 160, 22);
    FLineCounterPane->SetCaption(QString("Line:") + QString(23, ' '));
    FStatusTextPane->resize(FLineCounterPane->x() - FStatusTextPane->x() - 1, 22);
    FStatusTextPane->SetCaption("-");
    FStatusBar->installEventFilter(this);
}

void TMF::LayoutPanes() {
    // The status bar's own size grip keeps the 16 pixels at the right end.
    const int width = FStatusBar->width();
    FLineCounterPane->move(width - 176, 2);
    FStatusTextPane->resize(width - 366, 22);
}

void TMF::CreateReportViewer() {
    FViewer = new QPlainTextEdit(this);
    FViewer->setObjectName("Viewer");
    FViewer->setReadOnly(true);
    FViewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    FViewer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setCentralWidget(FViewer);
    FViewer->viewport()->installEventFilter(this);
    connect(FViewer, &QPlainTextEdit::copyAvailable, this, [this] { UpdateActions(); });
}

void TMF::ApplyViewerOptions() {
    const TDsAppOptions &options = FAppHandler->AppOptions();
    QFont font(QString::fromStdString(options.FontName), options.FontSize > 0 ? options.FontSize : 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    const TFontStyles style =
        FontStyleFromFlags(options.FontBold, options.FontItalic, options.FontStrikeOut, options.FontUnderline);
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    FViewer->setFont(font);
    QPalette palette = FViewer->palette();
    palette.setColor(QPalette::Text, ColorFromTColor(options.FontColor, palette));
    FViewer->setPalette(palette);
}

bool TMF::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == FStatusBar && Event->type() == QEvent::Resize) LayoutPanes();
    if (FViewer && Watched == FViewer->viewport() && Event->type() == QEvent::MouseButtonRelease)
        UpdateActions();
    return QMainWindow::eventFilter(Watched, Event);
}

void TMF::showEvent(QShowEvent *Event) {
    QMainWindow::showEvent(Event);
    if (FShown) return;
    FShown = true;
    QTimer::singleShot(0, this, [this] { Guarded([this] { FormShow(); }); });
}

void TMF::FormShow() {
    const std::vector<std::string> &args = FStart.Args;
    if (!args.empty()) {
        // A project opened from the command line joins neither the recent projects nor the folder.
        if (FileExists(args[0])) {
            // Set first: a project that cannot be opened still ends the unattended run.
            if (args.size() > 1 && args[1] == "/AUTO")
                QTimer::singleShot(1000, this, [this] { AutoRunTimer(); });
            std::error_code error;
            const std::filesystem::path path = std::filesystem::absolute(args[0], error);
            FAppHandler->OpenProject(error ? args[0] : path.lexically_normal().string());
            ShowStatusFile();
        }
    } else {
        const std::string last = FAppHandler->AppOptions().CurrentProjectPath;
        if (FAppHandler->AppOptions().LoadLastProject && FileExists(last)) {
            FAppHandler->OpenProject(last);
            ShowStatusFile();
        }
    }
    // Unattended, nothing may wait for an answer.
    if (FAppHandler->AppOptions().InformNewVersions && !FUnattended) StartVersionCheck();
    UpdateCaption();
    UpdateActions();
}

void TMF::AutoRunTimer() {
    if (!FAppHandler->HasProject()) {
        QCoreApplication::exit(FExitCode ? FExitCode : BatchFailed);
        return;
    }
    Guarded([this] { acBuildRunExecute(); });
    // Not close(): that would ask to save the project.
    QCoreApplication::exit(FExitCode);
}

void TMF::closeEvent(QCloseEvent *Event) {
    if (FBusy) {
        Event->ignore();
        return;
    }
    bool mayClose = false;
    try {
        mayClose = QuerySaveChanges(false);
    } catch (...) {
        // The window stays open; the error is not shown.
    }
    if (mayClose)
        Event->accept();
    else
        Event->ignore();
}

void TMF::FormDestroy() noexcept {
    if (FDestroyed || !FAppHandler) return;
    FDestroyed = true;
    // Ends the transfers and joins their threads.
    FVersionChecks.reset();
    if (FManualCheckRunning) QApplication::restoreOverrideCursor();
    if (FRecentProjects) FAppHandler->RecentProjects = FRecentProjects->Paths();
    // Without a real screen the window's place means nothing: the bounds read are kept.
    const bool offscreen = QGuiApplication::platformName() == "offscreen";
    const int left = offscreen ? FBoundsRead.Left : x();
    const int top = offscreen ? FBoundsRead.Top : y();
    const int height = offscreen ? FBoundsRead.Height : this->height();
    const int width = offscreen ? FBoundsRead.Width : this->width();
    try {
        FAppHandler->SaveSettings(left, top, height, width);
    } catch (const std::exception &error) {
        std::cerr << "tav: " << error.what() << std::endl;
    }
}

void TMF::Guarded(const std::function<void()> &Handler) {
    try {
        Handler();
    } catch (...) {
        ShowApplicationError(CurrentMessage());
    }
}

void TMF::ShowApplicationError(const std::string &Message) {
    if (Message.empty()) return;
    if (FUnattended) {
        std::cerr << Message << std::endl;
        return;
    }
    ShowMessageBox(this, Message, "Application Error", MB_OK | MB_ICONERROR);
}

void TMF::ShowRunError(const std::string &Message) {
    if (FUnattended) {
        std::cerr << Message << std::endl;
        return;
    }
    ShowMessageBox(nullptr, Message, "TAV", MB_OK);
}

void TMF::UpdateCaption() {
    QString caption = AppCaption;
    if (FAppHandler->HasProject()) {
        const std::string &path = FAppHandler->AppOptions().CurrentProjectPath;
        caption += " - " + (path.empty() ? QString("[noname]") : QString::fromStdString(path));
    }
    setWindowTitle(caption);
}

bool TMF::IsEnabled(TEnableRule Rule) const {
    const TDsProjectHandler *project = FAppHandler->Project();
    switch (Rule) {
    case TEnableRule::Idle: return !FBusy;
    case TEnableRule::Project: return !FBusy && project;
    case TEnableRule::ProjectModified: return !FBusy && project && project->Modified;
    case TEnableRule::ProjectMainFile:
        return !FBusy && project && !project->OptionsHandler.ParserOptions.Path.empty();
    case TEnableRule::Running: return FBusy;
    case TEnableRule::MainDocument: return !FBusy && project && FileExists(FAppHandler->FindMainDocumentPath());
    case TEnableRule::Always: return true;
    }
    return false;
}

void TMF::UpdateActions() {
    ReportNewerVersion();
    for (const TActionDef &def : MainActionDefs())
        if (def.Rule != TEnableRule::Always) Action(def.Name)->setEnabled(IsEnabled(def.Rule));
    if (FStart.Addresses.WebSite.empty()) Action("acHelpBrowseVelkora")->setEnabled(false);
    if (ViewerIsActive() && !FBusy) {
        Action("acEditSelectAll")->setEnabled(!FViewer->document()->isEmpty());
        Action("acEditCopy")->setEnabled(FViewer->textCursor().hasSelection());
    }
    QPalette palette = FViewer->palette();
    const int color = FViewerOpen ? FAppHandler->AppOptions().ViewerColor : clBtnFace;
    palette.setColor(QPalette::Base, ColorFromTColor(color, QApplication::palette()));
    FViewer->setPalette(palette);
}

bool TMF::ViewerIsActive() const {
    return FViewerOpen && FViewer->hasFocus();
}

void TMF::OpenViewer(const std::string &FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    TTextEncoding encoding;
    if (!DecodeText(bytes, text, encoding)) text = Cp1252ToUtf8(bytes);
    FViewer->setPlainText(QString::fromStdString(text));
    FViewerOpen = true;
    FViewer->setFocus();
}

void TMF::CloseViewer() {
    FViewer->clear();
    FViewerOpen = false;
}

void TMF::ShowStatusFile() {
    TWaitCursor cursor;
    CloseViewer();
    const std::string path = FAppHandler->GetStatusFilePath();
    if (!FileExists(path)) return;
    try {
        OpenViewer(path);
    } catch (const std::exception &) {
        // A report that cannot be shown leaves the viewer closed.
        CloseViewer();
    }
}

void TMF::OpenMainDocument() {
    const std::string path = FAppHandler->GetMainDocumentPath();
    const std::string extension = AsciiLowerCase(ExtractFileExt(path));
    if (extension == ".htm" || extension == ".html" || extension == ".chm")
        OpenDocument(path);
    else
        Beep();
}

void TMF::ShowHelp(int Context) {
    tav::ShowHelp(Context);
}

bool TMF::QuerySaveForRun() {
    TDsProjectHandler *project = FAppHandler->Project();
    if (!project) return false;
    // A build names its output after the project file: a project never saved does not run.
    if (project->ProjectFile.empty()) {
        if (FUnattended) return false;
        const int answer = ShowMessageBox(this, "Want to save changes to [noname]", "TAV",
                                          MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) acFileSaveAsAccept();
        return !project->ProjectFile.empty();
    }
    return QuerySaveChanges(true);
}

bool TMF::QuerySaveChanges(bool FromRun) {
    TDsProjectHandler *project = FAppHandler->Project();
    if (!project || !project->Modified || FUnattended) return true;
    if (!FromRun || !FAppHandler->AppOptions().AutoSave) {
        const std::string &path = FAppHandler->AppOptions().CurrentProjectPath;
        const int answer = ShowMessageBox(this, "Want to save changes to " + (path.empty() ? "[noname]" : path),
                                          "TAV", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return false;
        if (answer == IDNO) {
            project->Modified = false;
            return true;
        }
    }
    acFileSaveProjectExecute();
    // A Save As cancelled keeps the changes: the caller stops.
    return !project->ProjectFile.empty();
}

void TMF::CloseProject() {
    if (!FAppHandler->HasProject() || !QuerySaveChanges(false)) return;
    FAppHandler->CloseProject();
    CloseViewer();
    UpdateCaption();
}

void TMF::AddToRecentProjects(const std::string &Path) {
    FRecentProjects->Add(Path);
}

void TMF::BeforeAction() {
    ReportNewerVersion();
}

void TMF::acFileNewProjectExecute() {
    if (!QuerySaveChanges(false)) return;
    FAppHandler->NewProject();
    UpdateCaption();
    EditProjectOptions();
    UpdateActions();
}

void TMF::acFileOpenProjectAccept() {
    if (!QuerySaveChanges(false)) return;
    TDsAppOptions &options = FAppHandler->AppOptions();
    TOpenFileRequest request;
    request.Folder = options.CurrentProjectDir;
    request.FileName = ExtractFileName(options.CurrentProjectPath);
    request.Filters = {"Tarnwick projects (*.twk)"};
    const std::vector<std::string> files = Prompts().OpenFileNames(this, request);
    if (files.empty()) return;
    const std::string &file = files.front();
    options.CurrentProjectDir = ExtractFilePath(file);
    // Loaded before the open project goes: a file that cannot be read leaves it as it was.
    FAppHandler->OpenProject(file);
    AddToRecentProjects(FAppHandler->AppOptions().CurrentProjectPath);
    ShowStatusFile();
    UpdateCaption();
    UpdateActions();
}

void TMF::acFileReopenProjectExecute(const std::string &Path) {
    if (FAppHandler->HasProject() && FAppHandler->AppOptions().CurrentProjectPath == Path) return;
    if (!FileExists(Path)) {
        ShowMessageBox(this, "Cannot find " + Path, "TAV", MB_OK);
        return;
    }
    if (!QuerySaveChanges(false)) return;
    FAppHandler->OpenProject(Path);
    ShowStatusFile();
    UpdateCaption();
    UpdateActions();
}

void TMF::acFileSaveProjectExecute() {
    TDsProjectHandler *project = FAppHandler->Project();
    if (!project) return;
    if (project->ProjectFile.empty()) {
        acFileSaveAsAccept();
    } else {
        TWaitCursor cursor;
        FAppHandler->SaveProject();
    }
    UpdateActions();
}

void TMF::acFileSaveAsAccept() {
    TDsProjectHandler *project = FAppHandler->Project();
    if (!project) return;
    TDsAppOptions &options = FAppHandler->AppOptions();
    std::string proposal = project->ProjectFile;
    const std::string &mainFile = project->OptionsHandler.ParserOptions.Path;
    if (proposal.empty() && !mainFile.empty())
        proposal = IncludeTrailingPathDelimiter(options.CurrentProjectDir) +
                   WithProjectExtension(std::string(ExtractFileName(mainFile)));
    const std::string chosen = Prompts().SaveProjectFileName(this, proposal.empty() ? options.CurrentProjectDir : proposal);
    if (chosen.empty()) return;
    // The dialog asked about the name chosen, not about the one the extension makes of it.
    const std::string file = WithProjectExtension(chosen);
    if (file != chosen && FileExists(file) &&
        ShowMessageBox(this, file + " already exists. Do you want to replace it?", "TAV",
                       MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    const std::string oldFile = project->ProjectFile;
    const std::string oldPath = options.CurrentProjectPath;
    options.CurrentProjectPath = file;
    project->ProjectFile = file;
    project->OptionsHandler.FileName = file;
    try {
        TWaitCursor cursor;
        FAppHandler->SaveProject();
    } catch (...) {
        // Not saved: the project keeps its file.
        options.CurrentProjectPath = oldPath;
        project->ProjectFile = oldFile;
        project->OptionsHandler.FileName = oldFile;
        throw;
    }
    AddToRecentProjects(file);
    UpdateCaption();
    UpdateActions();
}

void TMF::acOptionsSetAsDefaultExecute() {
    TDsProjectHandler *project = FAppHandler->Project();
    if (!project) return;
    if (ShowMessageBox(this, "Do you want to set as template for new projects?", "Message",
                       MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    TDsProjectOptionsHandler &defaults = FAppHandler->TemplateOptions();
    project->OptionsHandler.AssignTo(defaults);
    defaults.ParserOptions.Path.clear();
    defaults.Options.Description.clear();
}

void TMF::acOptionsViewerFontExecute() {
    TDsAppOptions &options = FAppHandler->AppOptions();
    TViewerFont font;
    // The family the viewer shows, which the dialog's list of fixed-pitch families holds.
    font.Name = QFontInfo(FViewer->font()).family().toStdString();
    font.Size = options.FontSize;
    font.Style = FontStyleFromFlags(options.FontBold, options.FontItalic, options.FontStrikeOut, options.FontUnderline);
    font.Color = ColorFromTColor(options.FontColor, QApplication::palette());
    if (!ExecuteViewerFontDialog(this, font)) return;
    TWaitCursor cursor;
    options.FontName = font.Name;
    options.FontSize = font.Size;
    FlagsFromFontStyle(font.Style, options.FontBold, options.FontItalic, options.FontStrikeOut, options.FontUnderline);
    options.FontColor = TColorFromQColor(font.Color);
    ApplyViewerOptions();
    FViewer->setFocus();
}

void TMF::acOptionsViewerColorExecute() {
    TDsAppOptions &options = FAppHandler->AppOptions();
    const QColor color =
        QColorDialog::getColor(ColorFromTColor(options.ViewerColor, QApplication::palette()), this, "Report viewer color");
    if (!color.isValid()) return;
    options.ViewerColor = TColorFromQColor(color);
    UpdateActions();
}

void TMF::StartVersionCheck() {
    if (FStart.Addresses.VersionPage.empty() || !FVersionChecks) return;
    FVersionChecks->Start(FStart.Addresses.VersionPage, FStart.AppVersion, false,
                          [this](const std::string &newText, const std::string &) {
                              // Reported at the next update of the actions or before the next action.
                              if (!newText.empty()) FNewerVersionText = newText;
                          });
}

void TMF::ReportNewerVersion() {
    if (FNewerVersionText.empty()) return;
    // Cleared first: the box runs an event loop that may update the actions again.
    const std::string version = std::exchange(FNewerVersionText, std::string());
    const std::string &current = FStart.AppVersion;
    // Only the first characters are compared: 9.x against 10.x counts as a new major version.
    if (!current.empty() && version[0] != current[0]) {
        ShowNewVersionDialog(this, version, FStart.Addresses.OrderPage);
        return;
    }
    ShowMessageBox(this,
                   "There is a newer version " + version + " available at our web site.\nYour current version is " +
                       current,
                   "Information", MB_OK | MB_ICONINFORMATION);
}

void TMF::acCheckNewerVersionExecute() {
    const std::string url = FStart.Addresses.VersionPage;
    if (url.empty() || FManualCheckRunning || !FVersionChecks) return;
    // The start-up check gives way; its result would only repeat this one's.
    FVersionChecks->AbortAll();
    FManualCheckRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FVersionChecks->Start(url, FStart.AppVersion, true, [this](const std::string &newText, const std::string &error) {
        FManualCheckRunning = false;
        QApplication::restoreOverrideCursor();
        Guarded([&] {
            if (!error.empty()) {
                ShowMessageBox(this, error, "Error", MB_OK | MB_ICONERROR);
            } else if (!newText.empty()) {
                FNewerVersionText = newText;
                ReportNewerVersion();
            } else {
                ShowMessageBox(this, "Your version " + FStart.AppVersion + " is the current one", "Information",
                               MB_OK | MB_ICONINFORMATION);
            }
        });
    });
}

void TMF::acBuildRunExecute() {
    if (FBusy) return;
    FBusy = true;
    CloseViewer();
    bool mayRun = false;
    try {
        mayRun = QuerySaveForRun();
    } catch (...) {
        FBusy = false;
        throw;
    }
    if (!mayRun) {
        FBusy = false;
        UpdateActions();
        return;
    }
    UpdateActions();
    TWaitCursor cursor;
    // The final step, however the run ends.
    struct TFinally {
        TMF &Window;
        ~TFinally() {
            Window.FBusy = false;
            Window.UpdateActions();
            Window.FStatusTextPane->SetCaption("-");
            Window.FStatusTextPane->update();
        }
    } final{*this};

    TDsProjectHandler &project = *FAppHandler->Project();
    if (FAppHandler->AppOptions().AutoSave && !FUnattended)
        project.Save(false);
    else
        project.Modified = true;

    TWindowProgress progress(*this, FUnattended.get());
    TRunResult result;
    try {
        RunInWaitThread([&] { result = FRunFunction(progress); });
    } catch (...) {
        result = {TRunOutcome::Failed, CurrentMessage()};
    }
    // Reports still queued by the worker are shown before the final step.
    QCoreApplication::processEvents();
    switch (result.Outcome) {
    case TRunOutcome::Succeeded: FExitCode = BatchSucceeded; break;
    case TRunOutcome::Failed: FExitCode = BatchFailed; break;
    case TRunOutcome::Cancelled: FExitCode = BatchCancelled; break;
    }
    ShowStatusFile();
    if (result.Outcome != TRunOutcome::Succeeded) {
        ShowRunError(result.ErrorText.empty() ? "Unknown error" : result.ErrorText);
    } else if (project.OptionsHandler.Options.OpenInApp && !FUnattended) {
        OpenMainDocument();
    }
}

void TMF::acBuildStopExecute() {
    RequestCancel();
    UpdateActions();
}

void TMF::SetStatusMode(bool Building) {
    FLineCounterPane->Reset();
    FLineCounterPane->BuildMode = Building;
    if (Building) {
        FLineCounterPane->SetCaption(QString(29, ' '));
        QMetaObject::invokeMethod(this, [this] { WMBuildProgress(0, 0); }, Qt::QueuedConnection);
        FInfoPane->SetAlignment(taLeftJustify);
        FInfoPane->SetCaption(" Estimated time left: -");
    } else {
        FLineCounterPane->SetCaption(LineCaption);
        FLineCounterPane->DrawLineCount();
        FInfoPane->SetAlignment(taCenter);
        FInfoPane->SetCaption(QString::fromStdString(GetAppCopyright()));
    }
}

void TMF::WMStatusText(const QString &Text, const QString &Detail) {
    FStatusTextPane->SetCaption(Text + Detail);
}

void TMF::WMLineProgress(int CurrentLine, int LinesToAdd) {
    ProgressCurrent = CurrentLine;
    const long long total = static_cast<long long>(ProgressTotal) + LinesToAdd;
    ProgressTotal = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    FLineCounterPane->DrawLineCount();
}

void TMF::WMBuildProgress(int Done, int Queued) {
    ProgressCurrent = Done;
    ProgressTotal = Queued;
    FLineCounterPane->DrawBuildCounts();
}

void TMF::WMTimeLeft(int Milliseconds) {
    if (Milliseconds <= 0) return;
    FInfoPane->SetCaption(QString::fromStdString(" Estimated time left: " + SecondsToHMS(Milliseconds / 1000)));
}

} // namespace tav

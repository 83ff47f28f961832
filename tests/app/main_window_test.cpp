// The main window offscreen: start-up without settings, captions, the enabled state of every action in
// each state, a build on the worker with its progress display and Stop, and a picture of the window.
// Under Xvfb (TAV_TEST_XVFB=1) the window is checked on the screen itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/dialog_helpers.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "foundation/process.h"
#include "project/progress.h"
#include "project/project_handler.h"
#include "qt_test_support.h"
#include "window_test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TestApplication;
using test_support::TTempFolder;
using test_support::UnderXvfb;
using ::testing::HasSubstr;

using MainWindowTest = test_support::WindowTest;

TEST_F(MainWindowTest, WithoutSettingsTheWindowIsCentredAndTheWholeFileIsWrittenAtTheEnd) {
    {
        TMF window(Start());
        window.show();
        ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return window.windowTitle() == "TAV - Tarnwick"; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(window.pos(), QPoint(40, 40));
        EXPECT_EQ(window.size(), QSize(720, 720));
        EXPECT_TRUE(window.findChild<QToolBar *>("ToolBar")->isVisible());
        EXPECT_TRUE(window.Action("acViewShowToolbar")->isChecked());
        EXPECT_EQ(window.Viewer()->font().family(), "Courier New");
        EXPECT_EQ(window.Viewer()->font().pointSize(), 8);
        EXPECT_FALSE(window.Viewer()->lineWrapMode());
        EXPECT_TRUE(window.Viewer()->isReadOnly());
        EXPECT_EQ(window.StatusTextPane()->Caption(), "-");
        // The panes leave the size grip its room.
        EXPECT_EQ(window.LineCounterPane()->geometry().right() + 1, window.statusBar()->width() - 16);

        // A picture of the window, kept beside the test program.
        const QImage picture = window.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(720, 720));
        picture.save(QString::fromStdString(
            (fs::read_symlink("/proc/self/exe").parent_path() / "main_window_offscreen.png").string()));
    }
    const std::string text = ReadFile(Folder / "tav.ini");
    std::vector<std::size_t> at;
    for (const char *section : {"[AppGeneral]", "[Viewer]", "[General]", "[Project]", "[Parser]"})
        at.push_back(text.find(section));
    EXPECT_NE(at.front(), std::string::npos);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
    EXPECT_THAT(text, HasSubstr("\r\nLeft=-1\r\nTop=-1\r\nHeight=720\r\nWidth=720\r\n"));
}

// The action table: caption, shortcut, and enabled without a project, with a new project, with a saved
// project, with that project modified, and while a build runs.
const struct {
    const char *Name, *Caption, *Shortcut, *Enabled;
} ActionTable[] = {
    {"acFileNewProject", "&New Project", "Ctrl+N", "11110"},
    {"acFileOpenProject", "&Open...", "Ctrl+O", "11110"},
    {"acFileReopenProject", "&Reopen", "", "11110"},
    {"acFileSaveProject", "&Save", "Ctrl+S", "00010"},
    {"acFileSaveAs", "Save &As...", "", "01110"},
    {"acFileCloseProject", "&Close", "", "01110"},
    {"acFilePrinterSetup", "Pr&inter Setup...", "", "11110"},
    {"acFileExit", "&Exit", "", "11110"},
    {"acEditCopy", "&Copy", "Ctrl+C", "11110"},
    {"acEditSelectAll", "Select &All", "Ctrl+A", "11110"},
    {"acViewShowToolbar", "Sh&ow Toolbar", "", "11110"},
    {"acBuildRun", "&Run", "Ctrl+R", "00110"},
    {"acBuildStop", "&Stop", "", "00001"},
    {"acOpenMainDocument", "&Open main document", "", "00110"},
    {"acOptionsProjectProperties", "&Project Properties...", "F11", "01110"},
    {"acOptionsSetAsDefault", "&Set as default for new projects", "", "01110"},
    {"acOptionsViewerFont", "&Report viewer font...", "", "11110"},
    {"acOptionsViewerColor", "R&eport viewer color...", "", "11110"},
    {"acOptionsPreferences", "Pre&ferences...", "F12", "11110"},
    {"acHelpContents", "&Contents", "F1", "11110"},
    {"acHelpBrowseVelkora", "&Visit Velkora on the Internet", "", "11110"},
    {"acCheckNewerVersion", "C&heck for newer version...", "", "11111"},
    {"acHelpAbout", "&About...", "", "11110"},
};

std::string ExpectedEnabled(int state) {
    std::string flags;
    for (const auto &row : ActionTable)
        flags += row.Enabled[state];
    return flags;
}

TEST_F(MainWindowTest, CaptionsAndTheEnabledStateOfEveryAction) {
    ASSERT_EQ(MainActionDefs().size(), std::size(ActionTable));
    TMF window(Start());
    for (std::size_t i = 0; i < std::size(ActionTable); ++i) {
        const QAction *action = window.Action(ActionTable[i].Name);
        ASSERT_TRUE(action) << ActionTable[i].Name;
        EXPECT_EQ(action->text().toStdString(), ActionTable[i].Caption);
        EXPECT_EQ(action->shortcut().toString().toStdString(), ActionTable[i].Shortcut);
        EXPECT_EQ(MainActionDefs()[i].Name, std::string(ActionTable[i].Name));
    }
    const std::vector<std::string> menus = {"&File", "&Edit", "&View", "&Generate", "&Options", "&Help"};
    std::vector<std::string> shown;
    for (const QAction *menu : window.menuBar()->actions())
        shown.push_back(menu->text().toStdString());
    EXPECT_EQ(shown, menus);

    window.UpdateCaption();
    window.UpdateActions();
    EXPECT_EQ(window.windowTitle(), "TAV - Tarnwick");
    EXPECT_EQ(Enabled(window), ExpectedEnabled(0));

    window.AppHandler().NewProject();
    window.UpdateCaption();
    window.UpdateActions();
    EXPECT_EQ(window.windowTitle(), "TAV - Tarnwick - [noname]");
    EXPECT_EQ(Enabled(window), ExpectedEnabled(1));

    window.AppHandler().OpenProject(ProjectFile);
    Folder.Write("p/out/Demo/Index.htm", "<html></html>");
    window.UpdateCaption();
    window.UpdateActions();
    EXPECT_EQ(window.windowTitle().toStdString(), "TAV - Tarnwick - " + ProjectFile);
    EXPECT_EQ(Enabled(window), ExpectedEnabled(2));

    window.AppHandler().Project()->Modified = true;
    window.UpdateActions();
    EXPECT_EQ(Enabled(window), ExpectedEnabled(3));

    // Enabling never raises: a project without primary templates only disables its main document.
    window.AppHandler().Project()->OptionsHandler.Options.UseDefaultTemplates = false;
    window.UpdateActions();
    EXPECT_FALSE(window.Action("acOpenMainDocument")->isEnabled());
    EXPECT_TRUE(Prompts.Boxes.empty());
}

// A fake build that reports progress and then waits for the Stop.
TEST_F(MainWindowTest, ABuildShowsItsProgressAndEndsWithTheStop) {
    TMF window(Start());
    window.show();
    window.AppHandler().OpenProject(ProjectFile);
    std::atomic<bool> waiting{false};
    window.SetRunFunction([&](IProgress &progress) -> TRunResult {
        progress.StatusText(std::string(300, 's'), "detail");
        progress.LineProgress(10, 10);
        progress.LineProgress(25, 15);
        progress.TimeLeft(3725000);
        progress.TimeLeft(0);
        waiting = true;
        TRunResult result;
        try {
            for (;;) {
                CheckCancelRequested();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } catch (const ECancelled &stop) {
            result = {TRunOutcome::Cancelled, stop.Message()};
        }
        progress.SetStatusMode(false);
        return result;
    });
    ProgressCurrent = 0;
    ProgressTotal = 0;
    bool checked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!waiting || checked) return;
        checked = true;
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.Busy());
        EXPECT_EQ(window.StatusTextPane()->Caption(), QString(255, 's') + "detail");
        EXPECT_EQ(ProgressCurrent, 25);
        EXPECT_EQ(ProgressTotal, 25);
        EXPECT_EQ(window.InfoPane()->Caption(), " Estimated time left: 01:02:05");
        EXPECT_EQ(Enabled(window), ExpectedEnabled(4));
        EXPECT_FALSE(window.close());
        window.Action("acBuildStop")->trigger();
    });
    poll.start(5);
    window.acBuildRunExecute();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(window.Busy());
    EXPECT_EQ(Prompts.Boxes, (std::vector<std::string>{"TAV: Cancelled by user"}));
    EXPECT_EQ(window.ExitCode(), 3);
    EXPECT_FALSE(CancelRequested.load());
    EXPECT_EQ(window.StatusTextPane()->Caption(), "-");
    EXPECT_EQ(window.LineCounterPane()->Caption(), "Line:          Total:");
    EXPECT_EQ(Enabled(window), ExpectedEnabled(2).replace(13, 1, "0")); // no main document written
}

TEST_F(MainWindowTest, ARunNeedsASavedProject) {
    TMF window(Start());
    window.AppHandler().NewProject();
    bool ran = false;
    window.SetRunFunction([&](IProgress &) {
        ran = true;
        return TRunResult();
    });
    Prompts.Answers = {IDNO, IDYES};
    window.acBuildRunExecute(); // No
    window.acBuildRunExecute(); // Yes, then Save As cancelled
    EXPECT_FALSE(ran);
    EXPECT_FALSE(window.Busy());
    EXPECT_EQ(Prompts.Boxes,
              (std::vector<std::string>{"TAV: Want to save changes to [noname]", "TAV: Want to save changes to [noname]",
                                        "Save As " + window.AppHandler().AppOptions().CurrentProjectDir}));
}

// After a successful run the main document is opened: only documents (others beep), and a project
// that names no main document reports it in the error box.
TEST_F(MainWindowTest, OpeningTheMainDocument) {
    TMF window(Start());
    window.AppHandler().OpenProject(ProjectFile);
    TDsProjectOptions &options = window.AppHandler().Project()->OptionsHandler.Options;
    options.OpenInApp = true;
    options.FileExtension = "sh";
    Folder.Write("p/out/Demo/Index.sh", "echo");
    window.SetRunFunction([](IProgress &) { return TRunResult(); });
    int beeps = 0;
    SetBeepHandler([&beeps] { ++beeps; });
    window.Action("acBuildRun")->trigger();
    EXPECT_EQ(beeps, 1);
    window.UpdateActions();
    window.Action("acOpenMainDocument")->trigger();
    EXPECT_EQ(beeps, 2);
    SetBeepHandler(nullptr);
    EXPECT_TRUE(Prompts.Boxes.empty());

    options.UseDefaultTemplates = false;
    window.Action("acBuildRun")->trigger();
    EXPECT_EQ(Prompts.Boxes, (std::vector<std::string>{"Application Error: No primary templates defined"}));
    EXPECT_FALSE(window.Busy());
}

// On a real (virtual) screen: the menu bar as drawn, the viewer's colour at its centre and the screen's
// background outside the window. No window manager runs: nothing about focus is tested here.
TEST_F(MainWindowTest, XvfbTheWindowIsOnTheScreen) {
    if (!UnderXvfb()) GTEST_SKIP() << "runs under xvfb-run with TAV_TEST_XVFB=1";
    Folder.Write("p/out/Demo/_Status.txt", "Project: Demo\r\n");
    TMF window(Start({ProjectFile}));
    window.show();
    ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return window.Viewer()->toPlainText().startsWith("Project"); }));
    test_support::ProcessEventsUntil([] { return false; }, 300);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage shot = screen->grabWindow(0).toImage();
    shot.save(QString::fromStdString(
        (fs::read_symlink("/proc/self/exe").parent_path() / "main_window_xvfb.png").string()));

    const QImage menu = window.menuBar()->grab().toImage();
    const QPoint menuAt = window.menuBar()->mapToGlobal(QPoint(0, 0));
    int same = 0;
    for (int y = 0; y < menu.height(); ++y)
        for (int x = 0; x < menu.width(); ++x)
            if (shot.pixel(menuAt.x() + x, menuAt.y() + y) == menu.pixel(x, y)) ++same;
    EXPECT_GT(same, menu.width() * menu.height() * 95 / 100);

    const QPoint centre = window.Viewer()->mapToGlobal(window.Viewer()->rect().center());
    EXPECT_EQ(QColor(shot.pixel(centre)), QApplication::palette().color(QPalette::ToolTipBase));
    const QRect frame = window.frameGeometry();
    const QPoint outside(frame.left() > 5 ? frame.left() - 5 : frame.right() + 5, frame.center().y());
    ASSERT_TRUE(shot.rect().contains(outside));
    EXPECT_NE(QColor(shot.pixel(outside)), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_NE(QColor(shot.pixel(outside)), QApplication::palette().color(QPalette::Window));
}

} // namespace
} // namespace tav

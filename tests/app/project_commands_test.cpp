// The recent projects of the Reopen submenu and the commands around the open project: new, open,
// reopen, save, save as, close, the save question, set as default, and the viewer's font and colour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QCheckBox>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/font_styles.h"
#include "app/project_options_dialog.h"
#include "app/recent_projects.h"
#include "app/viewer_font_dialog.h"
#include "foundation/paths.h"
#include "project/project_handler.h"
#include "window_test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using ::testing::HasSubstr;
using Paths = std::vector<std::string>;

TEST(RecentProjects, CaptionsAndStripMenuPrefix) {
    const struct {
        int Position;
        const char *Path, *Caption;
    } captions[] = {
        {0, "/p/a.twk", "&1 /p/a.twk"},
        {8, "/p/i.twk", "&9 /p/i.twk"},
        {9, "/p/x.twk", "1&0 /p/x.twk"},
        {0, "/p/R&D.twk", "&1 /p/R&&D.twk"},
    };
    for (const auto &c : captions)
        EXPECT_EQ(RecentProjectCaption(c.Position, c.Path).toStdString(), c.Caption);
    const struct {
        const char *Caption, *Path;
    } strips[] = {
        {"1&0 /p/x.twk", "/p/x.twk"},
        {"&1 /p/a.twk", "/p/a.twk"},
        {"&2  /p/b c.twk  ", "/p/b c.twk"},
        {"&3", ""},
    };
    for (const auto &c : strips)
        EXPECT_EQ(StripMenuPrefix(c.Caption), c.Path) << c.Caption;
}

TEST(RecentProjects, TenAtMostTheLatestOnTop) {
    test_support::TestApplication();
    QMenu menu;
    Paths reopened;
    TRecentProjectsMenu recent(&menu, [&](const std::string &path) { reopened.push_back(path); });
    Paths expected;
    for (int i = 1; i <= 11; ++i) {
        recent.Add("/p/" + std::to_string(i) + ".twk");
        expected.insert(expected.begin(), "/p/" + std::to_string(i) + ".twk");
    }
    expected.pop_back(); // the oldest went
    EXPECT_EQ(recent.Paths(), expected);
    EXPECT_EQ(recent.Entry(0)->text(), "&1 /p/11.twk");
    EXPECT_EQ(recent.Entry(8)->text(), "&9 /p/3.twk");
    EXPECT_EQ(recent.Entry(9)->text(), "1&0 /p/2.twk");
    EXPECT_EQ(recent.Entry(10), nullptr);

    // Opened again: on top, nothing dropped; another letter case is another file.
    recent.Add("/p/5.twk");
    EXPECT_EQ(recent.Paths().front(), "/p/5.twk");
    EXPECT_EQ(recent.Paths().back(), "/p/2.twk");
    recent.Add("/p/5.TWK");
    EXPECT_EQ(recent.Paths(), (Paths{"/p/5.TWK", "/p/5.twk", "/p/11.twk", "/p/10.twk", "/p/9.twk", "/p/8.twk",
                                     "/p/7.twk", "/p/6.twk", "/p/4.twk", "/p/3.twk"}));

    // One "&" shows, and the entry gives back the path as it was, blanks at its end included.
    recent.Add("/p/R&D.twk ");
    EXPECT_EQ(recent.Entry(0)->text(), "&1 /p/R&&D.twk ");
    recent.Entry(0)->trigger();
    EXPECT_EQ(reopened, Paths{"/p/R&D.twk "});
    int visible = 0;
    for (const QAction *action : menu.actions())
        visible += action->isVisible();
    EXPECT_EQ(visible, 10);
}

TEST(FontStyles, ConversionsRoundTripInTheirOrder) {
    EXPECT_EQ(FontStyleFromFlags(false, false, true, false), TFontStyles(fsStrikeOut));
    EXPECT_EQ(FontStyleFromFlags(false, false, false, true), TFontStyles(fsUnderline));
    for (unsigned flags = 0; flags < 16; ++flags) {
        const bool bold = flags & 1, italic = flags & 2, strikeOut = flags & 4, underline = flags & 8;
        bool b = !bold, i = !italic, s = !strikeOut, u = !underline;
        FlagsFromFontStyle(FontStyleFromFlags(bold, italic, strikeOut, underline), b, i, s, u);
        EXPECT_EQ((std::vector<bool>{b, i, s, u}), (std::vector<bool>{bold, italic, strikeOut, underline})) << flags;
    }
}

class ProjectCommandsTest : public test_support::WindowTest {
protected:
    ProjectCommandsTest() {
        OtherFile = Folder.Write("p/R&D.twk ", "[General]\r\nOutputRootDir=out\r\n[Project]\r\nPath=RD.dpr\r\n");
    }
    std::unique_ptr<TMF> Window() {
        auto window = std::make_unique<TMF>(Start());
        window->AddToRecentProjects(OtherFile);
        window->AddToRecentProjects(ProjectFile);
        return window;
    }
    // Reopens the recent project with this path.
    static void Reopen(TMF &window, const std::string &path) {
        for (int i = 0; QAction *entry = window.RecentProjects()->Entry(i); ++i)
            if (entry->data().toString().toStdString() == path) return entry->trigger();
        ADD_FAILURE() << "no entry " << path;
    }
    std::string OtherFile;
};

TEST_F(ProjectCommandsTest, RecentProjectsSurviveAnExitAndAStart) {
    {
        TMF window(Start());
        for (const char *path : {"/p/a.twk", "/p/R&D.twk", "/gone/x.twk"})
            window.AddToRecentProjects(path);
    }
    EXPECT_THAT(ReadFile(Folder / "tav.ini"), HasSubstr("[MRU]\r\nPath1=/gone/x.twk\r\nPath2=/p/R&D.twk\r\nPath3=/p/a.twk\r\n"));
    TMF window(Start());
    EXPECT_EQ(window.RecentProjects()->Paths(), (Paths{"/gone/x.twk", "/p/R&D.twk", "/p/a.twk"}));
}

TEST_F(ProjectCommandsTest, Reopen) {
    auto window = Window();
    const Paths list = window->RecentProjects()->Paths();
    Reopen(*window, OtherFile);
    ASSERT_TRUE(window->AppHandler().HasProject());
    EXPECT_EQ(window->AppHandler().AppOptions().CurrentProjectPath, OtherFile);
    EXPECT_EQ(window->windowTitle().toStdString(), "TAV - Tarnwick - " + OtherFile);

    // The open project again: nothing, not even the save question.
    TDsProjectHandler *open = window->AppHandler().Project();
    open->Modified = true;
    Reopen(*window, OtherFile);
    EXPECT_TRUE(Prompts.Boxes.empty());

    // Modified, then Cancel: the project stays with its changes.
    Prompts.Answers = {IDCANCEL};
    Reopen(*window, ProjectFile);
    EXPECT_EQ(Prompts.Boxes, Paths{"TAV: Want to save changes to " + OtherFile});
    EXPECT_EQ(window->AppHandler().Project(), open);
    EXPECT_TRUE(open->Modified);

    // A file that is gone: said, and the list stays.
    window->AddToRecentProjects(Folder / "gone.twk");
    Prompts.Boxes.clear();
    Reopen(*window, Folder / "gone.twk");
    EXPECT_EQ(Prompts.Boxes, Paths{"TAV: Cannot find " + Folder / "gone.twk"});
    EXPECT_EQ(window->AppHandler().Project(), open);
    EXPECT_EQ(window->RecentProjects()->Paths().size(), list.size() + 1);

    // Reopening changes neither the list nor its order.
    Prompts.Answers = {IDNO};
    Reopen(*window, ProjectFile);
    EXPECT_EQ(window->AppHandler().AppOptions().CurrentProjectPath, ProjectFile);
    EXPECT_EQ(window->RecentProjects()->Paths()[1], list[0]);
}

// Cancel at the save question stops every command that would drop the project.
TEST_F(ProjectCommandsTest, CancelAtTheSaveQuestionKeepsTheProject) {
    const struct {
        const char *Name;
        bool Saved;
        std::function<void(TMF &)> Command;
    } commands[] = {
        {"New", true, [](TMF &w) { w.Action("acFileNewProject")->trigger(); }},
        {"New unsaved", false, [](TMF &w) { w.Action("acFileNewProject")->trigger(); }},
        {"Open", true, [](TMF &w) { w.Action("acFileOpenProject")->trigger(); }},
        {"Reopen", true, [this](TMF &w) { Reopen(w, OtherFile); }},
        {"Close", true, [](TMF &w) { w.Action("acFileCloseProject")->trigger(); }},
        {"Exit", true, [](TMF &w) { EXPECT_FALSE(w.close()); }},
    };
    for (const auto &c : commands) {
        auto window = Window();
        window->show();
        if (c.Saved)
            window->AppHandler().OpenProject(ProjectFile);
        else
            window->AppHandler().NewProject();
        TDsProjectHandler *project = window->AppHandler().Project();
        project->Modified = true;
        Prompts.Boxes.clear();
        Prompts.Answers = {IDCANCEL};
        Prompts.Open = OtherFile;
        c.Command(*window);
        EXPECT_EQ(Prompts.Boxes, Paths{"TAV: Want to save changes to " + (c.Saved ? ProjectFile : "[noname]")})
            << c.Name;
        EXPECT_EQ(window->AppHandler().Project(), project) << c.Name;
        EXPECT_TRUE(project->Modified) << c.Name;
        project->Modified = false; // lets the window close
    }
}

TEST_F(ProjectCommandsTest, YesSavesNoDropsTheChanges) {
    auto window = Window();
    for (const int answer : {IDYES, IDNO}) {
        window->AppHandler().OpenProject(ProjectFile);
        window->AppHandler().Project()->OptionsHandler.Options.Description = answer == IDYES ? "saved" : "dropped";
        window->AppHandler().Project()->Modified = true;
        window->UpdateActions();
        Prompts.Answers = {answer};
        Prompts.Boxes.clear();
        window->Action("acFileCloseProject")->trigger();
        EXPECT_EQ(Prompts.Boxes, Paths{"TAV: Want to save changes to " + ProjectFile});
        EXPECT_FALSE(window->AppHandler().HasProject());
        EXPECT_EQ(window->windowTitle(), "TAV - Tarnwick");
    }
    EXPECT_THAT(ReadFile(ProjectFile), HasSubstr("saved"));
    EXPECT_THAT(ReadFile(ProjectFile), ::testing::Not(HasSubstr("dropped")));
}

// New opens the project options on their first page, whatever page was confirmed last; Cancel there
// keeps the new project.
TEST_F(ProjectCommandsTest, NewOpensTheProjectOptionsOnTheirFirstPage) {
    auto window = Window();
    window->AppHandler().OpenProject(ProjectFile);
    int shown = -1;
    test_support::WhenModal<TProjectOptionsDialog>([&](TProjectOptionsDialog &dialog) {
        shown = dialog.ActivePage();
        dialog.PageControl()->setCurrentIndex(2);
        dialog.CmdOKClick();
    });
    window->Action("acOptionsProjectProperties")->trigger();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(window->AppHandler().Project()->Modified);
    test_support::WhenModal<TProjectOptionsDialog>([&](TProjectOptionsDialog &dialog) {
        shown = dialog.ActivePage();
        dialog.reject();
    });
    window->Action("acOptionsProjectProperties")->trigger();
    EXPECT_EQ(shown, 2);

    window->AppHandler().Project()->Modified = false;
    test_support::WhenModal<TProjectOptionsDialog>([&](TProjectOptionsDialog &dialog) {
        shown = dialog.ActivePage();
        dialog.reject();
    });
    window->Action("acFileNewProject")->trigger();
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(window->AppHandler().HasProject());
    EXPECT_EQ(window->AppHandler().Project()->ProjectFile, "");
    EXPECT_EQ(window->windowTitle(), "TAV - Tarnwick - [noname]");
    EXPECT_TRUE(Prompts.Boxes.empty());
}

TEST_F(ProjectCommandsTest, SaveOfANewProjectSavesAsWithTheProjectExtension) {
    auto window = Window();
    window->AppHandler().NewProject();
    window->AppHandler().AppOptions().CurrentProjectDir = Folder.Path().string();
    window->AppHandler().Project()->Modified = true;
    window->UpdateActions();
    Prompts.SaveAs = Folder / "x.txt";
    window->Action("acFileSaveProject")->trigger();
    const std::string saved = Folder / "x.twk";
    EXPECT_EQ(Prompts.Boxes, Paths{"Save As " + Folder.Path().string()});
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_FALSE(fs::exists(Folder / "x.txt"));
    EXPECT_EQ(window->AppHandler().Project()->ProjectFile, saved);
    EXPECT_EQ(window->windowTitle().toStdString(), "TAV - Tarnwick - " + saved);
    EXPECT_EQ(window->RecentProjects()->Paths().front(), saved);
    EXPECT_FALSE(window->Action("acFileSaveProject")->isEnabled());

    // Another project with a main file: the dialog proposes the main file's name; the name the
    // extension makes exists already, so the user is asked first.
    window->AppHandler().NewProject();
    window->AppHandler().Project()->OptionsHandler.ParserOptions.Path = "C:\\src\\Main.dpr";
    Prompts.Boxes.clear();
    Prompts.Answers = {IDNO};
    window->Action("acFileSaveAs")->trigger();
    EXPECT_EQ(Prompts.Boxes, (Paths{"Save As " + Folder / "Main.twk",
                                    "TAV: " + saved + " already exists. Do you want to replace it?"}));
    EXPECT_EQ(window->AppHandler().Project()->ProjectFile, "");
    EXPECT_THAT(ReadFile(saved), ::testing::Not(HasSubstr("Main.dpr")));
}

TEST_F(ProjectCommandsTest, AFileThatCannotBeReadKeepsTheOpenProject) {
    const std::string bad = Folder.Write("bad.twk", "\xEF\xBB\xBF[General]\xFF\r\n");
    auto window = Window();
    window->AppHandler().OpenProject(ProjectFile);
    window->UpdateCaption();
    TDsProjectHandler *project = window->AppHandler().Project();
    const Paths list = window->RecentProjects()->Paths();
    Prompts.Open = bad;
    window->Action("acFileOpenProject")->trigger();
    ASSERT_EQ(Prompts.Boxes.size(), 2u);
    EXPECT_EQ(Prompts.Boxes[1], "Application Error: An encoding error occurred in " + bad +
                                    ". Please check the file for any invalid characters.");
    EXPECT_EQ(window->AppHandler().Project(), project);
    EXPECT_EQ(window->AppHandler().AppOptions().CurrentProjectPath, ProjectFile);
    EXPECT_EQ(window->windowTitle().toStdString(), "TAV - Tarnwick - " + ProjectFile);
    EXPECT_EQ(window->RecentProjects()->Paths(), list);

    // A good one is opened, joins the list on top, and its folder is the next dialog's.
    Prompts.Open = OtherFile;
    window->Action("acFileOpenProject")->trigger();
    EXPECT_EQ(window->AppHandler().AppOptions().CurrentProjectPath, OtherFile);
    EXPECT_EQ(window->RecentProjects()->Paths().front(), OtherFile);
    EXPECT_EQ(window->AppHandler().AppOptions().CurrentProjectDir, (Folder.Path() / "p/").string());
}

TEST_F(ProjectCommandsTest, SetAsDefaultGivesNewProjectsTheOptionsWithoutMainFileAndDescription) {
    auto window = Window();
    window->AppHandler().OpenProject(ProjectFile);
    window->AppHandler().Project()->OptionsHandler.Options.Description = "the demo";
    window->AppHandler().Project()->OptionsHandler.Options.FileExtension = "html";
    Prompts.Answers = {IDNO, IDYES};
    window->Action("acOptionsSetAsDefault")->trigger();
    EXPECT_EQ(window->AppHandler().TemplateOptions().Options.FileExtension, "htm");
    window->Action("acOptionsSetAsDefault")->trigger();
    EXPECT_EQ(Prompts.Boxes, Paths(2, "Message: Do you want to set as template for new projects?"));

    window->AppHandler().Project()->Modified = false;
    test_support::WhenModal<TProjectOptionsDialog>([](TProjectOptionsDialog &dialog) { dialog.reject(); });
    window->Action("acFileNewProject")->trigger();
    const TDsProjectOptionsHandler &options = window->AppHandler().Project()->OptionsHandler;
    EXPECT_EQ(options.Options.FileExtension, "html");
    EXPECT_EQ(options.Options.Description, "");
    EXPECT_EQ(options.ParserOptions.Path, "");
    EXPECT_EQ(NormalizePathSeparators(options.Options.OutputRootDir), (Folder.Path() / "p/out").string());
}

TEST_F(ProjectCommandsTest, VisitingTheWebSiteOpensItsAddress) {
    test_support::TLinkRecorder links;
    TMF window(Start());
    window.UpdateActions();
    window.Action("acHelpBrowseVelkora")->trigger();
    EXPECT_EQ(links.Urls, Paths{"https://velkora.invalid/"});
}

TEST_F(ProjectCommandsTest, PrinterSetupOpensWithoutAPrinter) {
    TMF window(Start());
    bool shown = false;
    test_support::WhenModal<QPrintDialog>([&](QPrintDialog &dialog) {
        shown = true;
        dialog.accept();
    });
    window.Action("acFilePrinterSetup")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Prompts.Boxes.empty());
}

TEST_F(ProjectCommandsTest, ViewerFontAndColourReachTheViewerAndTheSettings) {
    std::string family;
    {
        TMF window(Start());
        bool onlyFixed = true;
        test_support::WhenModal<TViewerFontDialog>([&](TViewerFontDialog &dialog) {
            for (int i = 0; i < dialog.cbName->count(); ++i)
                onlyFixed = onlyFixed && QFontDatabase::isFixedPitch(dialog.cbName->itemText(i));
            EXPECT_EQ(dialog.seSize->value(), 8);
            dialog.cbName->setCurrentIndex(dialog.cbName->count() - 1);
            family = dialog.cbName->currentText().toStdString();
            dialog.seSize->setValue(12);
            dialog.cbBold->setChecked(true);
            dialog.cbStrikeOut->setChecked(true);
            dialog.SetColor(QColor(0x12, 0x34, 0x56));
            test_support::SavePicture(dialog, "viewer_font_dialog");
            dialog.accept();
        });
        window.Action("acOptionsViewerFont")->trigger();
        EXPECT_TRUE(onlyFixed);
        const QFont font = window.Viewer()->font();
        EXPECT_EQ(font.family().toStdString(), family);
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.strikeOut());
        EXPECT_FALSE(font.underline());
        EXPECT_FALSE(font.italic());
        EXPECT_EQ(window.Viewer()->palette().color(QPalette::Text), QColor(0x12, 0x34, 0x56));

        // Cancelled, nothing changes.
        test_support::WhenModal<TViewerFontDialog>([](TViewerFontDialog &dialog) {
            dialog.seSize->setValue(20);
            dialog.reject();
        });
        window.Action("acOptionsViewerFont")->trigger();
        EXPECT_EQ(window.Viewer()->font().pointSize(), 12);

        test_support::WhenModal<QColorDialog>([](QColorDialog &dialog) {
            dialog.setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
            dialog.accept();
        });
        window.Action("acOptionsViewerColor")->trigger();
        EXPECT_EQ(window.AppHandler().AppOptions().ViewerColor, 0xEFCDAB);
    }
    const std::string ini = ReadFile(Folder / "tav.ini");
    EXPECT_THAT(ini, HasSubstr("[Viewer]\r\nFontName=" + family +
                               "\r\nFontSize=12\r\nFontBold=1\r\nFontItalic=0\r\nFontUnderline=0\r\nFontStrikeOut=1\r\n"
                               "FontColor=5649426\r\nViewerColor=15715755\r\n"));
}

} // namespace
} // namespace tav

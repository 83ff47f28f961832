// The project options dialog: its pages, the OK checks, how the options reach the controls and come back,
// the control states, the main-file and template file dialogs, and "Default switches".
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <vector>

#include "app/compiler_switch_frame.h"
#include "app/parser_frame.h"
#include "app/project_options_dialog.h"
#include "dialog_test_support.h"
#include "project/parser_options.h"
#include "project/project_options.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using test_support::Child;
using test_support::TDialogPrompts;
using test_support::TestApplication;
using test_support::TOnModal;

class ProjectOptionsDialogTest : public ::testing::Test {
protected:
    ProjectOptionsDialogTest() {
        TestApplication();
        Handler.Options.OutputRootDir = "/out";
    }
    bool Checked(const QDialog &dialog, const char *name) { return Child<QCheckBox>(dialog, name)->isChecked(); }
    bool Enabled(const QDialog &dialog, const char *name) { return Child<QWidget>(dialog, name)->isEnabled(); }

    TDsProjectOptionsHandler Handler{"/p/Demo.twk", false};
    TDialogPrompts Prompts;
};

TEST_F(ProjectOptionsDialogTest, CaptionPagesAndThePageAtOK) {
    TProjectOptionsDialog dialog(Handler, 3, "/src");
    EXPECT_EQ(dialog.windowTitle(), "Project options");
    EXPECT_EQ(dialog.size(), QSize(692, 663));
    std::vector<std::string> tabs;
    for (int i = 0; i < dialog.PageControl()->count(); ++i)
        tabs.push_back(dialog.PageControl()->tabText(i).toStdString());
    EXPECT_EQ(tabs, (std::vector<std::string>{"&General", "&Templates", "&Source", "&Parser", "S&witches"}));
    EXPECT_EQ(dialog.ActivePage(), 3);

    for (const bool ok : {true, false}) {
        int page = 2;
        std::string folder = "/src";
        TOnModal press([ok](QDialog &shown) {
            auto &options = static_cast<TProjectOptionsDialog &>(shown);
            EXPECT_EQ(options.ActivePage(), 2);
            options.PageControl()->setCurrentIndex(4);
            Child<QPushButton>(shown, ok ? "CmdOK" : "CmdCancel")->click();
        });
        EXPECT_EQ(ExecuteProjectOptionsDialog(Handler, page, folder), ok);
        EXPECT_EQ(page, ok ? 4 : 2);
        EXPECT_EQ(folder, "/src");
    }
}

TEST_F(ProjectOptionsDialogTest, OkChecks) {
    const struct {
        const char *Name;
        const char *OutputRoot;
        bool OwnTemplatesWithoutList;
        const char *TemplatesDir;
        std::vector<std::string> Messages;
        int Page;
        const char *Focus;
    } cases[] = {
        {"blank output root", "  ", false, "", {"\"Output root folder\" cannot be left blank"}, 0,
         "txtOutputRootDir"},
        {"no primary template", "/out", true, "/tpl", {"No primary templates selected"}, 1, "CmdAddTemplate"},
        // "Add" is disabled without a templates folder: the folder gets the focus.
        {"no primary template, no folder", "/out", true, "", {"No primary templates selected"}, 1,
         "txtTemplatesDir"},
        {"both",
         "",
         true,
         "/tpl",
         {"\"Output root folder\" cannot be left blank", "No primary templates selected"},
         1,
         "CmdAddTemplate"},
    };
    for (const auto &c : cases) {
        Prompts.Messages.clear();
        TProjectOptionsDialog dialog(Handler, 2, "");
        dialog.show();
        Child<QLineEdit>(dialog, "txtOutputRootDir")->setText(c.OutputRoot);
        Child<QPlainTextEdit>(dialog, "memDescription")->setPlainText("changed");
        if (c.OwnTemplatesWithoutList) Child<QCheckBox>(dialog, "chkUseDefaultTemplates")->click();
        Child<QLineEdit>(dialog, "txtTemplatesDir")->setText(c.TemplatesDir);
        dialog.CmdOKClick();
        EXPECT_EQ(Prompts.Messages, c.Messages) << c.Name;
        EXPECT_EQ(dialog.ActivePage(), c.Page) << c.Name;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.Name;
        EXPECT_TRUE(dialog.isVisible()) << c.Name;
        test_support::ProcessEventsUntil([&] { return QApplication::focusWidget() != nullptr; }, 200);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.Name;
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.Focus) << c.Name;
        EXPECT_EQ(Handler.Options.Description, "") << c.Name;
        EXPECT_TRUE(Handler.Options.UseDefaultTemplates) << c.Name;
        EXPECT_EQ(Handler.Options.TemplatesDir, "") << c.Name;
    }
}

TEST_F(ProjectOptionsDialogTest, EveryOptionRoundTrips) {
    TDsProjectOptions &o = Handler.Options;
    o.Description = "line 1\nline 2";
    o.OutputRootDir = "/out/root";
    o.TemplatesDir = "/tpl";
    o.EraseExistingFiles = false;
    o.AskBeforeErase = false;
    o.CopyFilesInSubDirs = false;
    o.OpenInApp = false;
    o.SourceLineNumbers = false;
    o.SourceHiLiUnusedID = true;
    o.SourceHiLiExposedID = false;
    o.SourceHiLiExposedUnUsedID = false;
    o.ShowCommentsFromIncludes = true;
    o.CommentsUpperFirst = false;
    o.CommentsCollectMode = 1;
    o.CommentsSubprogMode = 1;
    o.CommentsAlsoOverModule = false;
    o.CommentsAlsoUnderModule = false;
    o.CommentsAlsoOverElement = false;
    o.CommentsAlsoUnderElement = true;
    o.CommentsSkipWords = "TODO;FIXME";
    o.CommentsTrimChars = "#";
    o.TodosUpperFirst = false;
    o.UseDefaultTemplates = false;
    o.PrimaryTemplates = {"b.xsl", "a.xsl"};
    o.HyperlinkConstants = true;
    o.HyperlinkFields = true;
    o.HyperlinkOperators = true;
    o.HyperlinkProperties = true;
    o.HyperlinkSubprogs = false;
    o.HyperlinkTypes = false;
    o.HyperlinkVariables = true;
    o.IncludeJS = false;
    o.FileExtension = "html";
    o.HtmlEncode = false;
    o.KeepXML = true;
    o.CreateChmProjectFiles = true;
    o.CompileChmProject = true;
    o.JustKeepChmFile = false;
    o.UserTags = {"tag"};
    Handler.ParserOptions.Path = "/p/Main.dpr";
    Handler.ParserOptions.FilesParsed = 2;
    Handler.ParserOptions.TargetCode = 60;
    Handler.ParserOptions.Defines = "X";
    Handler.ParserOptions.Switches.Add("SCOPEDENUMS ON");
    const TDsProjectOptions options = Handler.Options;
    const TParserOptions parser = Handler.ParserOptions;

    TProjectOptionsDialog dialog(Handler, 0, "");
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtCommentsSkipWords")->toolTip(), "TODO\nFIXME");
    dialog.CmdOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Handler.Options == options);
    EXPECT_TRUE(Handler.ParserOptions == parser);
}

TEST_F(ProjectOptionsDialogTest, RelativeOutputRootShowsAndStoresAbsolute) {
    Handler.Options.OutputRootDir = "out";
    TProjectOptionsDialog dialog(Handler, 0, "");
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtOutputRootDir")->text().toStdString(), Handler.GetOutputRootDir());
    EXPECT_EQ(Handler.GetOutputRootDir().rfind("/p/", 0), 0u);
    dialog.CmdOKClick();
    EXPECT_EQ(Handler.Options.OutputRootDir, Handler.GetOutputRootDir());
    EXPECT_EQ(Handler.Options.OutputRootDir.front(), '/');
}

TEST_F(ProjectOptionsDialogTest, ChmBoxesClearAndDisableTheBoxesBelow) {
    Handler.Options.CreateChmProjectFiles = true;
    Handler.Options.CompileChmProject = true;
    Handler.Options.JustKeepChmFile = true;
    TProjectOptionsDialog dialog(Handler, 0, "");
    EXPECT_TRUE(Enabled(dialog, "chkCompileChmProject"));
    EXPECT_TRUE(Enabled(dialog, "chkJustKeepChmFile"));
    Child<QCheckBox>(dialog, "chkCompileChmProject")->click();
    EXPECT_FALSE(Checked(dialog, "chkJustKeepChmFile"));
    EXPECT_FALSE(Enabled(dialog, "chkJustKeepChmFile"));
    Child<QCheckBox>(dialog, "chkCompileChmProject")->click();
    Child<QCheckBox>(dialog, "chkJustKeepChmFile")->click();
    Child<QCheckBox>(dialog, "chkCreateChmProjectFiles")->click();
    for (const char *name : {"chkCompileChmProject", "chkJustKeepChmFile"}) {
        EXPECT_FALSE(Checked(dialog, name)) << name;
        EXPECT_FALSE(Enabled(dialog, name)) << name;
    }
}

TEST_F(ProjectOptionsDialogTest, MainFileTypesFollowTheTarget) {
    const struct {
        const char *Target;
        std::vector<std::string> Filters;
    } cases[] = {
        {"Borland Pascal 7 and earlier", {"Pascal files (*.pas)"}},
        {"Delphi 2", {"Delphi files (*.pas *.dpr)", "Unit source (*.pas)", "Project source (*.dpr)"}},
        {"Delphi 7",
         {"Delphi files (*.pas *.dpr *.dpk)", "Unit source (*.pas)", "Project source (*.dpr)",
          "Package source (*.dpk)"}},
        {"Delphi 2006 (.NET)",
         {"Delphi files (*.pas *.dpr *.dpk)", "Unit source (*.pas)", "Project source (*.dpr)",
          "Package source (*.dpk)"}},
        {"Delphi 2007 (Win32)",
         {"Delphi files (*.pas *.dpr *.dpk *.dproj)", "Unit source (*.pas)", "Project source (*.dpr)",
          "Package source (*.dpk)", "Project files (*.dproj)"}},
    };
    Handler.ParserOptions.Path = "/old/Main.dpr";
    TProjectOptionsDialog dialog(Handler, 0, "/last");
    for (const auto &c : cases) {
        QComboBox *combo = dialog.ParserFrame()->TargetCombo();
        combo->setCurrentIndex(combo->findText(c.Target));
        ASSERT_GE(combo->currentIndex(), 0) << c.Target;
        Prompts.Requests.clear();
        dialog.CmdSelPathClick();
        ASSERT_EQ(Prompts.Requests.size(), 1u);
        EXPECT_EQ(Prompts.Requests[0].Filters, c.Filters) << c.Target;
        EXPECT_EQ(Prompts.Requests[0].Folder, "/last");
        EXPECT_EQ(Prompts.Requests[0].FileName, "Main.dpr");
    }
    EXPECT_EQ(QtFileFilters(MainFileFilter(-1)), cases[4].Filters);
    // A chosen file becomes the main file, its folder the next start.
    Prompts.Files = {"/new/src/App.dpr"};
    dialog.CmdSelPathClick();
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtMainPath")->text(), "/new/src/App.dpr");
    EXPECT_EQ(dialog.LastFolder(), "/new/src");
}

TEST_F(ProjectOptionsDialogTest, TemplatesPage) {
    TProjectOptionsDialog dialog(Handler, 1, "");
    const char *own[] = {"txtTemplatesDir", "CmdSelTemplatesFolder", "lblTemplatesFolder", "lblPrimaryTemplates",
                         "lbPrimaryTemplates"};
    for (const char *name : own)
        EXPECT_FALSE(Enabled(dialog, name)) << name;
    Child<QCheckBox>(dialog, "chkUseDefaultTemplates")->click();
    for (const char *name : own)
        EXPECT_TRUE(Enabled(dialog, name)) << name;
    // "Add" needs a templates folder, typed or chosen.
    EXPECT_FALSE(Enabled(dialog, "CmdAddTemplate"));
    Child<QLineEdit>(dialog, "txtTemplatesDir")->setText("/tpl");
    EXPECT_TRUE(Enabled(dialog, "CmdAddTemplate"));

    Prompts.Files = {"/tpl/main.xsl", "/tpl/index.xsl", "/other/unit.xsl"};
    dialog.CmdAddTemplateClick();
    ASSERT_EQ(Prompts.Requests.size(), 1u);
    EXPECT_EQ(Prompts.Requests[0].Folder, "/tpl");
    EXPECT_EQ(Prompts.Requests[0].Filters, std::vector<std::string>{"XSL files (*.xsl)"});
    EXPECT_TRUE(Prompts.Requests[0].MultiSelect);
    auto *list = Child<QListWidget>(dialog, "lbPrimaryTemplates");
    ASSERT_EQ(list->count(), 3);
    EXPECT_FALSE(Enabled(dialog, "CmdDeleteTemplate"));
    EXPECT_FALSE(Enabled(dialog, "CmdUp"));
    list->setCurrentRow(2);
    EXPECT_TRUE(Enabled(dialog, "CmdUp"));
    EXPECT_FALSE(Enabled(dialog, "CmdDown"));
    dialog.CmdUpClick();
    dialog.CmdUpClick();
    EXPECT_EQ(list->currentRow(), 0);
    dialog.CmdDeleteTemplateClick();
    EXPECT_EQ(list->currentRow(), 0);
    dialog.CmdOKClick();
    EXPECT_EQ(Handler.Options.PrimaryTemplates, (std::vector<std::string>{"main.xsl", "index.xsl"}));
    EXPECT_FALSE(Handler.Options.UseDefaultTemplates);
    EXPECT_EQ(Handler.Options.TemplatesDir, "/tpl");
}

TEST_F(ProjectOptionsDialogTest, SourceOptionsNeedSourceCode) {
    TProjectOptionsDialog dialog(Handler, 2, "");
    const char *options[] = {"chkSourceHiLiUnusedID", "chkSourceHiLiExposedID", "chkSourceHiLiExposedUnUsedID",
                             "chkSourceLineNumbers",  "chkCommentsUpperFirst",  "chkShowIncludeComments"};
    for (const char *name : options)
        EXPECT_TRUE(Enabled(dialog, name)) << name;
    Child<QCheckBox>(dialog, "chkIncludeSourceCode")->click();
    for (const char *name : options)
        EXPECT_FALSE(Enabled(dialog, name)) << name;
}

TEST_F(ProjectOptionsDialogTest, TargetChangeEnablesTheSwitchesOfTheTarget) {
    TProjectOptionsDialog dialog(Handler, 4, "");
    TCompilerSwitchFrame *switches = dialog.SwitchFrame();
    // Loading leaves every box enabled.
    EXPECT_TRUE(switches->SwitchBox("E")->isEnabled());
    QComboBox *combo = dialog.ParserFrame()->TargetCombo();
    combo->setCurrentIndex(0);
    dialog.ParserFrame()->cbCompilerClick();
    EXPECT_TRUE(switches->SwitchBox("E")->isEnabled());
    EXPECT_FALSE(switches->SwitchBox("HINTS")->isEnabled());
    combo->setCurrentIndex(116);
    dialog.ParserFrame()->cbCompilerClick();
    EXPECT_FALSE(switches->SwitchBox("E")->isEnabled());
    EXPECT_TRUE(switches->SwitchBox("HINTS")->isEnabled());
}

TEST_F(ProjectOptionsDialogTest, DefaultSwitchesStayAfterCancel) {
    Handler.ParserOptions.Switches.Clear();
    Handler.ParserOptions.Switches.Add("R+");
    int page = 4;
    std::string folder;
    TOnModal reset([](QDialog &shown) {
        Child<QPushButton>(shown, "CmdDefaultSwitches")->click();
        auto &dialog = static_cast<TProjectOptionsDialog &>(shown);
        // The frame shows the defaults at once.
        EXPECT_FALSE(dialog.SwitchFrame()->SwitchBox("R")->isChecked());
        shown.reject();
    });
    EXPECT_FALSE(ExecuteProjectOptionsDialog(Handler, page, folder));
    TStringList defaults(dupIgnore, true);
    SetDefaultSwitches(defaults);
    EXPECT_TRUE(Handler.ParserOptions.Switches.Equals(defaults));
}

} // namespace
} // namespace tav

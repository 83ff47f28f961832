// The Options menu of the main window: Project Properties edits the open project's options and marks it
// modified on OK; Preferences changes the settings only on OK.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "app/main_window.h"
#include "dialog_test_support.h"
#include "foundation/platform_test_support.h"
#include "project/project_handler.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using test_support::Child;
using test_support::TestApplication;
using test_support::TOnModal;

class OptionsCommandsTest : public ::testing::Test {
protected:
    OptionsCommandsTest() {
        TestApplication();
        ProjectFile = Folder.Write("p/Demo.twk", "[General]\r\nOutputRootDir=out\r\n[Project]\r\nPath=Demo.dpr\r\n");
    }
    TStartOptions Start() const {
        TStartOptions start;
        start.IniFileName = Folder / "tav.ini";
        return start;
    }

    test_support::THomeSandbox Home;
    test_support::TTempFolder Folder;
    std::string ProjectFile;
    test_support::TDialogPrompts Prompts;
};

TEST_F(OptionsCommandsTest, ProjectPropertiesMarksTheProjectModifiedOnOK) {
    TMF window(Start());
    window.AppHandler().OpenProject(ProjectFile);
    window.UpdateActions();
    TDsProjectHandler &project = *window.AppHandler().Project();
    for (const bool ok : {false, true}) {
        TOnModal edit([ok](QDialog &dialog) {
            Child<QLineEdit>(dialog, "txtMainPath")->setText("Other.dpr");
            Child<QPushButton>(dialog, ok ? "CmdOK" : "CmdCancel")->click();
        });
        window.Action("acOptionsProjectProperties")->trigger();
        EXPECT_TRUE(edit.Ran);
        EXPECT_EQ(project.Modified, ok);
        EXPECT_EQ(project.OptionsHandler.ParserOptions.Path, ok ? "Other.dpr" : "Demo.dpr");
    }
}

TEST_F(OptionsCommandsTest, PreferencesChangeTheSettingsOnlyOnOK) {
    TMF window(Start());
    window.UpdateActions();
    const bool autoSave = window.AppHandler().AppOptions().AutoSave;
    for (const bool ok : {false, true}) {
        TOnModal edit([ok](QDialog &dialog) {
            Child<QCheckBox>(dialog, "chkAutoSave")->click();
            Child<QLineEdit>(dialog, "txtChmCompilerPath")->setText("/opt/chmcmd");
            Child<QPushButton>(dialog, ok ? "CmdOK" : "CmdCancel")->click();
        });
        window.Action("acOptionsPreferences")->trigger();
        EXPECT_TRUE(edit.Ran);
        EXPECT_EQ(window.AppHandler().AppOptions().AutoSave, ok ? !autoSave : autoSave);
        EXPECT_EQ(window.AppHandler().AppOptions().ChmCompilerPath, ok ? "/opt/chmcmd" : "");
    }
}

} // namespace
} // namespace tav

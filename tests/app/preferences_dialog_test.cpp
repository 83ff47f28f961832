// The preferences dialog: its texts, the four settings through OK and Cancel, and the browse button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/preferences_dialog.h"
#include "dialog_test_support.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using test_support::Child;
using test_support::TDialogPrompts;
using test_support::TestApplication;
using test_support::TOnModal;

const char *const Boxes[] = {"chkLoadLatestProject", "chkAutoSave", "chkInform"};

TEST(PreferencesDialog, Texts) {
    TestApplication();
    TAppOptionsDialog dialog{TDsAppOptions()};
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    EXPECT_EQ(dialog.size(), QSize(526, 227));
    EXPECT_EQ(Child<QCheckBox>(dialog, "chkLoadLatestProject")->text(), "Load project at startup");
    EXPECT_EQ(Child<QCheckBox>(dialog, "chkAutoSave")->text(), "Auto-save project when generating");
    EXPECT_EQ(Child<QCheckBox>(dialog, "chkInform")->text(), "Inform about new versions");
    EXPECT_EQ(Child<QLabel>(dialog, "lblChmCompilerPath")->text(), "CHM compiler path:");
    EXPECT_TRUE(Child<QPushButton>(dialog, "CmdChmCompilerPath")->font().bold());
}

TEST(PreferencesDialog, OkStoresAndCancelKeeps) {
    TestApplication();
    TDsAppOptions original;
    original.LoadLastProject = true;
    original.AutoSave = false;
    original.InformNewVersions = true;
    original.ChmCompilerPath = "/usr/bin/chmcmd";
    original.FontName = "Mono";
    for (const bool ok : {true, false}) {
        TDsAppOptions options = original;
        TOnModal edit([ok](QDialog &dialog) {
            for (const char *name : Boxes)
                Child<QCheckBox>(dialog, name)->click();
            Child<QLineEdit>(dialog, "txtChmCompilerPath")->clear();
            Child<QPushButton>(dialog, ok ? "CmdOK" : "CmdCancel")->click();
        });
        EXPECT_EQ(ExecutePreferencesDialog(options), ok);
        TDsAppOptions expected = original;
        if (ok) {
            expected.LoadLastProject = false;
            expected.AutoSave = true;
            expected.InformNewVersions = false;
            expected.ChmCompilerPath = "";
        }
        EXPECT_TRUE(options == expected) << ok;
    }
}

TEST(PreferencesDialog, BrowseStartsInThePathsFolder) {
    TestApplication();
    TDialogPrompts prompts;
    TAppOptionsDialog dialog{TDsAppOptions()};
    auto *path = Child<QLineEdit>(dialog, "txtChmCompilerPath");
    dialog.CmdChmCompilerPathClick();
    ASSERT_EQ(prompts.Requests.size(), 1u);
    EXPECT_EQ(prompts.Requests[0].Folder, "");
    EXPECT_EQ(path->text(), "");
    path->setText("/opt/help/chmcmd");
    prompts.Files = {"/usr/local/bin/hhc"};
    dialog.CmdChmCompilerPathClick();
    EXPECT_EQ(prompts.Requests.at(1).Folder, "/opt/help/");
    EXPECT_EQ(prompts.Requests[1].Filters, std::vector<std::string>{"All files (*)"});
    EXPECT_EQ(path->text(), "/usr/local/bin/hhc");
}

} // namespace
} // namespace tav

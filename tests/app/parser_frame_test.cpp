// The parser options frame: the target list, loading and storing the options, the controls a target
// enables, the list hints, and the list editors its buttons open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "app/dialog_helpers.h"
#include "app/parser_frame.h"
#include "dialog_test_support.h"
#include "project/parser_options.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using test_support::Child;
using test_support::TDialogPrompts;
using test_support::TestApplication;
using test_support::TOnModal;

int FilesParsedIndex(const TParserFrame &frame) {
    return Child<QGroupBox>(frame, "gbFilesParsedMode")->findChild<QButtonGroup *>()->checkedId();
}

void SelectTarget(TParserFrame &frame, const char *name) {
    const int index = frame.TargetCombo()->findText(name);
    ASSERT_GE(index, 0) << name;
    frame.TargetCombo()->setCurrentIndex(index);
    frame.cbCompilerClick();
}

TEST(ParserFrame, TargetList) {
    TestApplication();
    TParserFrame frame;
    QComboBox *combo = frame.TargetCombo();
    ASSERT_EQ(combo->count(), 124);
    EXPECT_EQ(combo->itemText(0), "Borland Pascal 7 and earlier");
    EXPECT_EQ(combo->itemText(115), "Delphi 13 (Win64)");
    EXPECT_EQ(combo->itemText(116), "Delphi 13 (Win64 ARM)");
    EXPECT_EQ(combo->itemText(117), "Delphi 13 (iOS Device 64-bits)");
    for (int position = 0; position < 88; ++position)
        EXPECT_EQ(combo->itemData(position).toInt(), position);
    for (int withdrawn : {88, 89, 98, 99})
        EXPECT_EQ(combo->findData(withdrawn), -1) << withdrawn;

    TParserOptions options;
    options.TargetCode = 109;
    frame.LoadParserOptions(options);
    EXPECT_EQ(combo->currentText(), "Delphi 12 (OSX)");
}

TEST(ParserFrame, LoadAndStoreEveryField) {
    TestApplication();
    TParserOptions options;
    options.TargetCode = 7;
    options.BuildConfig = "Release";
    options.FilesParsedMode = 1;
    options.Path = "/work/p/Main.dpr";
    options.ProjSettingsMode = false;
    options.SearchDirs = "/a;/b";
    options.ExcludedSearchDirs = "/c<+>";
    options.ExcludedFiles = "x.pas";
    options.AppendDelphiBrowsingPath = true;
    options.AppendDelphiLibPath = true;
    options.UnitAliases = "A=B";
    options.Defines = "DEBUG;X";
    options.IdExcludeDirs = "/d";
    options.IFExpressions = "X>1";
    options.Namespaces = "Vcl";
    options.BreakOnMissingInc = true;
    options.DefaultNamespace = "Ns";
    options.CompleteParsing = true;
    TParserFrame frame;
    frame.LoadParserOptions(options);
    EXPECT_EQ(frame.ProjectFolder, "/work/p/");
    TParserOptions stored;
    frame.StoreParserOptions(stored);
    stored.Path = options.Path;
    EXPECT_TRUE(stored == options);

    // The first target loads "Both source/form" whatever the options say.
    options.TargetCode = 0;
    frame.LoadParserOptions(options);
    EXPECT_EQ(FilesParsedIndex(frame), 0);
}

TEST(ParserFrame, TargetChangeSetsFilesParsedAndEnablesControls) {
    TestApplication();
    const char *controls[] = {"gbFilesParsedMode", "txtUnitAliases",    "CmdSelUnitAliases", "chkProjSettings",
                              "chkDelphiLibPath",  "chkDelphiBrowsingPath", "txtIFExpressions", "CmdSelIFExpressions",
                              "txtNamespaces",     "CmdNamespaces",     "txtDefaultNameSpace"};
    const struct {
        const char *Target;
        int FilesParsed;
        const char *Disabled;
    } cases[] = {
        {"Borland Pascal 7 and earlier", 1,
         "gbFilesParsedMode txtUnitAliases CmdSelUnitAliases chkProjSettings chkDelphiLibPath chkDelphiBrowsingPath "
         "txtIFExpressions CmdSelIFExpressions txtNamespaces CmdNamespaces txtDefaultNameSpace"},
        {"Delphi 1", 0,
         "txtUnitAliases CmdSelUnitAliases chkDelphiLibPath chkDelphiBrowsingPath txtIFExpressions "
         "CmdSelIFExpressions txtNamespaces CmdNamespaces txtDefaultNameSpace"},
        {"Delphi 6", 0, "txtNamespaces CmdNamespaces txtDefaultNameSpace"},
        {"Delphi 13 (Win64 ARM)", 0, ""},
    };
    TParserFrame frame;
    int compilerChanges = 0;
    frame.OnCompilerChange = [&compilerChanges] { ++compilerChanges; };
    frame.LoadParserOptions(TParserOptions());
    // Loading applies no enable rule.
    for (const char *name : controls)
        EXPECT_TRUE(Child<QWidget>(frame, name)->isEnabled()) << name;
    for (const auto &c : cases) {
        SelectTarget(frame, c.Target);
        EXPECT_EQ(FilesParsedIndex(frame), c.FilesParsed) << c.Target;
        std::string disabled;
        for (const char *name : controls)
            if (!Child<QWidget>(frame, name)->isEnabled()) disabled += std::string(disabled.empty() ? "" : " ") + name;
        EXPECT_EQ(disabled, c.Disabled) << c.Target;
    }
    EXPECT_EQ(compilerChanges, 4);
    EXPECT_EQ(Child<QLabel>(frame, "lblIdExcludeDirs")->text().toStdString(),
              "Exclude identifiers from these folders in documentation (<+> means subfolders are also excluded):");
}

TEST(ParserFrame, ListHints) {
    TestApplication();
    TParserFrame frame;
    auto *excluded = Child<QLineEdit>(frame, "txtExcludedSearchDirs");
    // The fixed hint shows while the field keeps its empty text.
    EXPECT_TRUE(excluded->toolTip().startsWith("Normally it is recommended that you let TAV find"));
    TParserOptions options;
    options.SearchDirs = "a;b";
    frame.LoadParserOptions(options);
    EXPECT_EQ(Child<QLineEdit>(frame, "txtSearchDirs")->toolTip(), "a\nb");
    excluded->setText("c<+>;d");
    EXPECT_EQ(excluded->toolTip(), "c<+>\nd");
}

TEST(ParserFrame, ListButtonsOpenTheirEditors) {
    TestApplication();
    const struct {
        const char *Button;
        const char *Dialog;
        const char *Header;
        const char *Caption;
        bool Browse;
        int Width;
    } cases[] = {
        {"CmdSelSearchDirs", "SelectDialog", "Ordered list of search folders", " Select search folders", true, 680},
        {"CmdSelUnitAliases", "SelectDialog", "Ordered list of unit aliases", "Select unit aliases", false, 480},
        {"CmdSelCondDefines", "SelectDialog", "Ordered list of conditional defines", "Select conditional defines",
         false, 480},
        {"CmdSelIFExpressions", "SelectDialog", "Expressions for $IF directives that evaluate to TRUE",
         "Select $IF expressions", false, 680},
        {"CmdNamespaces", "SelectDialog", "Namespaces", "Select namespaces", false, 680},
        {"CmdSelIdExcludeDirs", "SelectCheckDialog", "Ordered list of exclude folders", " Select exclude folders", true,
         744},
        {"CmdSelExcludedSearchDirs", "SelectCheckDialog", "Ordered list of excluded search folders",
         " Select excluded search folders", true, 744},
    };
    TParserFrame frame;
    frame.LoadParserOptions(TParserOptions());
    for (const auto &c : cases) {
        std::string header, hint;
        TOnModal look([&](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), c.Dialog) << c.Button;
            EXPECT_EQ(dialog.windowTitle(), c.Caption) << c.Button;
            EXPECT_EQ(dialog.width(), c.Width) << c.Button;
            EXPECT_EQ(Child<QPushButton>(dialog, "CmdBrowse")->isVisibleTo(&dialog), c.Browse) << c.Button;
            header = Child<QLabel>(dialog, "LblHeader")->text().toStdString();
            hint = Child<QLabel>(dialog, "LblHint")->text().toStdString();
            // OK returns the list with one entry more.
            Child<QLineEdit>(dialog, "txtElement")->setText("new");
            Child<QPushButton>(dialog, "CmdAdd")->click();
            Child<QPushButton>(dialog, "CmdOK")->click();
        });
        Child<QPushButton>(frame, c.Button)->click();
        EXPECT_TRUE(look.Ran) << c.Button;
        EXPECT_EQ(header, c.Header);
        if (std::string(c.Dialog) == "SelectCheckDialog") {
            EXPECT_EQ(hint, "Mark checkbox to include subfolders");
        }
    }
    TParserOptions stored;
    frame.StoreParserOptions(stored);
    EXPECT_EQ(stored.SearchDirs, "new");
    EXPECT_EQ(stored.UnitAliases, std::string(DefaultUnitAliases) + ";new");
    EXPECT_EQ(stored.IdExcludeDirs, std::string(DefaultIdExcludeDirs) + ";new");
    EXPECT_EQ(Child<QLineEdit>(frame, "txtSearchDirs")->toolTip(), "new");
}

TEST(ParserFrame, ExcludedFilesEditor) {
    TestApplication();
    const struct {
        int Position;
        std::vector<std::string> Filters;
    } cases[] = {
        {0, {"Pascal files (*.pas)"}},
        {1, {"Delphi files (*.pas *.dpr *.dpk)", "Unit source (*.pas)", "Project source (*.dpr)"}},
        {2, {"Delphi files (*.pas *.dpr *.dpk)", "Unit source (*.pas)", "Project source (*.dpr)"}},
        {3,
         {"Delphi files (*.pas *.dpr *.dpk)", "Unit source (*.pas)", "Project source (*.dpr)",
          "Package source (*.dpk)"}},
        {12,
         {"Delphi files (*.pas *.dpr *.dpk)", "Unit source (*.pas)", "Project source (*.dpr)",
          "Package source (*.dpk)"}},
        {13,
         {"Delphi files (*.pas *.dpr *.dpk)", "Delphi projects (*.dproj)", "Unit source (*.pas)",
          "Project source (*.dpr)", "Package source (*.dpk)"}},
        {123,
         {"Delphi files (*.pas *.dpr *.dpk)", "Delphi projects (*.dproj)", "Unit source (*.pas)",
          "Project source (*.dpr)", "Package source (*.dpk)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtFileFilters(ExcludedFilesFilter(c.Position)), c.Filters) << c.Position;

    // The button opens the sorted files editor in the main file's folder with the target's file types.
    TDialogPrompts prompts;
    TParserFrame frame;
    TParserOptions options;
    options.TargetCode = 3;
    options.Path = "/p/Main.dpr";
    options.ExcludedFiles = "z.pas";
    frame.LoadParserOptions(options);
    TOnModal add([&prompts](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), " Select excluded files");
        EXPECT_EQ(Child<QLabel>(dialog, "lblHeader")->text(), "Sorted list of excluded files");
        prompts.Files = {"/p/sub/b.pas"};
        Child<QPushButton>(dialog, "CmdAdd")->click();
        dialog.accept();
    });
    Child<QPushButton>(frame, "CmdSelExcludedFiles")->click();
    ASSERT_EQ(prompts.Requests.size(), 1u);
    EXPECT_EQ(prompts.Requests[0].Folder, "/p/");
    EXPECT_EQ(prompts.Requests[0].Filters, cases[3].Filters);
    EXPECT_EQ(Child<QLineEdit>(frame, "txtExcludedFiles")->text(), "b.pas;z.pas");
}

} // namespace
} // namespace tav

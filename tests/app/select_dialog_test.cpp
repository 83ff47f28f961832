// The list editors: loading and joining list texts, the edit actions and their buttons, check marks,
// the sorted file list, the sizes, and the Execute functions with OK and Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

#include "app/select_dialog.h"
#include "app/select_files_dialog.h"
#include "dialog_test_support.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using test_support::Child;
using test_support::TDialogPrompts;
using test_support::TestApplication;
using test_support::TOnModal;

std::vector<std::string> Shown(const QListWidget &list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i)->text().toStdString());
    return items;
}

TEST(SelectDialog, EditActions) {
    TestApplication();
    using TAction = std::function<void(TSelectDialog &, QLineEdit &)>;
    const struct {
        const char *Name;
        const char *List;
        TAction Action;
        const char *Result;
    } cases[] = {
        {"repeats dropped", "a;b;a", [](TSelectDialog &, QLineEdit &) {}, "a;b"},
        {"add trims", "a;b",
         [](TSelectDialog &d, QLineEdit &e) {
             e.setText(" c ");
             d.CmdAddClick();
         },
         "a;b;c"},
        {"add ignores case", "a;b",
         [](TSelectDialog &d, QLineEdit &e) {
             e.setText("A");
             d.CmdAddClick();
         },
         "a;b"},
        {"replace keeps text as typed", "a;b",
         [](TSelectDialog &d, QLineEdit &e) {
             d.ItemClick(1);
             e.setText(" X ");
             d.CmdReplaceClick();
         },
         "a; X "},
        {"delete last selects new last", "a;b;c",
         [](TSelectDialog &d, QLineEdit &) {
             d.ItemClick(2);
             d.CmdDeleteClick();
             d.CmdDeleteClick();
         },
         "a"},
        {"up and down", "a;b;c",
         [](TSelectDialog &d, QLineEdit &) {
             d.ItemClick(2);
             d.CmdUpClick();
             d.CmdUpClick();
             d.CmdDownClick();
         },
         "a;c;b"},
        {"empty list", "", [](TSelectDialog &, QLineEdit &) {}, ""},
    };
    for (const auto &c : cases) {
        TSelectDialog dialog(c.List, "Header", "Caption", false, false, 53);
        c.Action(dialog, *Child<QLineEdit>(dialog, "txtElement"));
        EXPECT_EQ(dialog.ListText(), c.Result) << c.Name;
        std::string shown;
        for (const std::string &item : Shown(*Child<QListWidget>(dialog, "LbItems")))
            shown += (shown.empty() ? "" : ";") + item;
        EXPECT_EQ(shown, c.Result) << c.Name;
    }
}

TEST(SelectDialog, ButtonsFollowSelectionAndEditField) {
    TestApplication();
    TSelectDialog dialog("abc;def", "Header", "Caption", false, false, 53);
    auto *edit = Child<QLineEdit>(dialog, "txtElement");
    auto enabled = [&dialog](const char *name) { return Child<QPushButton>(dialog, name)->isEnabled(); };
    // The first entry is selected at the start, the edit field is empty.
    EXPECT_FALSE(enabled("CmdAdd"));
    EXPECT_FALSE(enabled("CmdReplace"));
    EXPECT_TRUE(enabled("CmdDelete"));
    EXPECT_FALSE(enabled("CmdUp"));
    EXPECT_TRUE(enabled("CmdDown"));
    EXPECT_EQ(dialog.LastFolder(), "abc");
    // Clicking an entry fills the edit field; its own text in other case is no replacement.
    Child<QListWidget>(dialog, "LbItems")->setCurrentRow(1);
    EXPECT_EQ(edit->text(), "def");
    EXPECT_EQ(dialog.LastFolder(), "def");
    edit->setText("DEF");
    EXPECT_FALSE(enabled("CmdReplace"));
    EXPECT_TRUE(enabled("CmdAdd"));
    EXPECT_TRUE(enabled("CmdUp"));
    EXPECT_FALSE(enabled("CmdDown"));
    edit->setText("DEG");
    EXPECT_TRUE(enabled("CmdReplace"));
}

TEST(SelectCheckDialog, MarksLoadMoveAndStore) {
    TestApplication();
    TSelectCheckDialog dialog("C:\\src<+>;C:\\lib;C:\\src<+>", "Header", "Caption", "Hint", true, false, 53);
    auto *list = Child<QListWidget>(dialog, "LbCheckItems");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.ListText(), "C:\\src<+>;C:\\lib");
    // The mark moves with its entry.
    dialog.CmdDownClick();
    EXPECT_EQ(dialog.ListText(), "C:\\lib;C:\\src<+>");
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialog.ListText(), "C:\\lib;C:\\src");
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.ListText(), "C:\\lib<+>;C:\\src");
    EXPECT_TRUE(Child<QLabel>(dialog, "LblHint")->isVisibleTo(&dialog));
    EXPECT_TRUE(Child<QPushButton>(dialog, "CmdBrowse")->isVisibleTo(&dialog));
}

TEST(SelectDialogs, Sizes) {
    TestApplication();
    TSelectDialog normal("", "H", "C", false, false, 53);
    TSelectDialog wide("", "H", "C", true, true, 53);
    TSelectCheckDialog check("", "H", "C", "Hint", false, false, 53);
    TSelectCheckDialog checkWide("", "H", "C", "Hint", false, true, 53);
    TSelectFilesDialog files("", "H", "C", "", "", false, 53, true);
    EXPECT_EQ(normal.size(), QSize(480, 349));
    EXPECT_EQ(wide.size(), QSize(680, 349));
    EXPECT_EQ(check.size(), QSize(744, 349));
    EXPECT_EQ(checkWide.size(), QSize(944, 349));
    EXPECT_EQ(files.size(), QSize(587, 399));
    EXPECT_FALSE(Child<QPushButton>(normal, "CmdBrowse")->isVisibleTo(&normal));
    EXPECT_TRUE(Child<QPushButton>(normal, "CmdBrowse")->font().bold());
    EXPECT_FALSE(Child<QLabel>(normal, "LblHint")->isVisibleTo(&normal));
}

TEST(SelectDialogs, ExecuteReturnsTheListOnlyOnOK) {
    TestApplication();
    for (const bool ok : {true, false}) {
        std::string list = "a;b";
        TOnModal edit([ok](QDialog &dialog) {
            Child<QLineEdit>(dialog, "txtElement")->setText("c");
            Child<QPushButton>(dialog, "CmdAdd")->click();
            Child<QPushButton>(dialog, ok ? "CmdOK" : "CmdCancel")->click();
        });
        EXPECT_EQ(ExecuteSelectDialog(list, "Header", "Caption", false, false, 53), ok);
        EXPECT_EQ(list, ok ? "a;b;c" : "a;b");
    }
    std::string checked = "x<+>";
    TOnModal uncheck([](QDialog &dialog) {
        Child<QListWidget>(dialog, "LbCheckItems")->item(0)->setCheckState(Qt::Unchecked);
        dialog.reject();
    });
    EXPECT_FALSE(ExecuteSelectCheckDialog(checked, "Header", "Caption", "Hint", false, false, 53));
    EXPECT_EQ(checked, "x<+>");
}

TEST(SelectFilesDialog, AddsSortedNamesThroughTheFileDialog) {
    TestApplication();
    TDialogPrompts prompts;
    TSelectFilesDialog dialog("c.pas", "Header", "Caption", "Pascal files (*.pas)|*.pas", "/project", false, 53, true);
    prompts.Files = {"/x/b.pas", "/x/a.pas", "/y/C.PAS"};
    dialog.CmdAddClick();
    EXPECT_EQ(dialog.ListText(), "a.pas;b.pas;c.pas");
    ASSERT_EQ(prompts.Requests.size(), 1u);
    EXPECT_EQ(prompts.Requests[0].Folder, "/project");
    EXPECT_EQ(prompts.Requests[0].Filters, std::vector<std::string>{"Pascal files (*.pas)"});
    EXPECT_TRUE(prompts.Requests[0].MultiSelect);
    // The next Add opens where the first chosen file was; a cancelled one changes nothing.
    dialog.CmdAddClick();
    EXPECT_EQ(prompts.Requests.at(1).Folder, "/x/");
    EXPECT_EQ(dialog.ListText(), "a.pas;b.pas;c.pas");

    TSelectFilesDialog paths("", "Header", "Caption", "", "", false, 53, false);
    prompts.Files = {"/x/b.pas", "/x/a.pas"};
    paths.CmdAddClick();
    EXPECT_EQ(paths.ListText(), "/x/a.pas;/x/b.pas");
}

TEST(SelectFilesDialog, RemoveButtons) {
    TestApplication();
    TSelectFilesDialog dialog("b;a;c", "Header", "Caption", "", "", false, 53, true);
    auto *list = Child<QListWidget>(dialog, "lbFiles");
    auto *remove = Child<QPushButton>(dialog, "CmdRemove");
    auto *removeAll = Child<QPushButton>(dialog, "CmdRemoveAll");
    EXPECT_EQ(Shown(*list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(removeAll->isEnabled());
    list->setCurrentRow(2);
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(dialog.ListText(), "a;b");
    EXPECT_EQ(list->currentRow(), 1);
    removeAll->click();
    EXPECT_EQ(dialog.ListText(), "");
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(removeAll->isEnabled());
}

} // namespace
} // namespace tav

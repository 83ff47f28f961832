// The list-box model of the list-editing dialogs, the folder picker cancelled, and the small texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <string>
#include <vector>

#include "app/dialog_helpers.h"
#include "app/list_box.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using Items = std::vector<std::string>;

TListBox Box(const Items &items, int index, bool multi = false) {
    TListBox box;
    box.MultiSelect = multi;
    for (const std::string &item : items)
        box.Add(item);
    box.ItemIndex = index;
    return box;
}

TEST(ListBox, EditingOperations) {
    enum TOp { Delete, Up, Down, Select3, SelectLast, SelectFirst };
    const struct {
        const char *Name;
        Items Before;
        int Index;
        TOp Op;
        Items After;
        int IndexAfter;
    } cases[] = {
        {"delete the last of three", {"a", "b", "c"}, 2, Delete, {"a", "b"}, 1},
        {"delete the first", {"a", "b", "c"}, 0, Delete, {"b", "c"}, 0},
        {"delete in the middle", {"a", "b", "c"}, 1, Delete, {"a", "c"}, 1},
        {"delete the only item", {"a"}, 0, Delete, {}, -1},
        {"move up", {"a", "b", "c"}, 2, Up, {"a", "c", "b"}, 1},
        {"move up at the top", {"a", "b"}, 0, Up, {"a", "b"}, 0},
        {"move down", {"a", "b", "c"}, 0, Down, {"b", "a", "c"}, 1},
        {"move down at the bottom", {"a", "b"}, 1, Down, {"a", "b"}, 1},
        {"select past the end", {"a", "b", "c"}, 1, Select3, {"a", "b", "c"}, 1},
        {"select last", {"a", "b", "c"}, -1, SelectLast, {"a", "b", "c"}, 2},
        {"select first of none", {}, -1, SelectFirst, {}, -1},
    };
    for (const auto &c : cases) {
        TListBox box = Box(c.Before, c.Index);
        switch (c.Op) {
        case Delete: ListBoxDeleteSelected(box); break;
        case Up: ListBoxMoveUp(box); break;
        case Down: ListBoxMoveDown(box); break;
        case Select3: ListBoxSelect(box, 3); break;
        case SelectLast: ListBoxSelectLast(box); break;
        case SelectFirst: ListBoxSelectFirst(box); break;
        }
        EXPECT_EQ(box.Items, c.After) << c.Name;
        EXPECT_EQ(box.ItemIndex, c.IndexAfter) << c.Name;
        EXPECT_EQ(box.Selected.size(), box.Items.size()) << c.Name;
    }
}

TEST(ListBox, SelectionQueries) {
    const struct {
        const char *Name;
        TListBox Box;
        bool HasSelection, CanUp, CanDown;
        std::string Text;
    } cases[] = {
        {"empty", Box({}, -1), false, false, false, ""},
        {"nothing selected", Box({"a", "b"}, -1), false, false, false, ""},
        {"first", Box({"a", "b"}, 0), true, false, true, "a"},
        {"last", Box({"a", "b"}, 1), true, true, false, "b"},
        {"multi-select, none marked", Box({"a", "b"}, 0, true), false, false, false, "a"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ListBoxHasSelection(c.Box), c.HasSelection) << c.Name;
        EXPECT_EQ(ListBoxCanMoveUp(c.Box), c.CanUp) << c.Name;
        EXPECT_EQ(ListBoxCanMoveDown(c.Box), c.CanDown) << c.Name;
        EXPECT_EQ(ListBoxSelectedText(c.Box), c.Text) << c.Name;
    }
    // A multi-select box marks what is selected and keeps the other marks.
    TListBox multi = Box({"a", "b", "c"}, -1, true);
    ListBoxSelect(multi, 0);
    ListBoxSelect(multi, 2);
    EXPECT_EQ(multi.Selected, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(ListBoxHasSelection(multi));
    ListBoxMoveUp(multi);
    EXPECT_EQ(multi.Items, (Items{"a", "c", "b"}));
    EXPECT_EQ(multi.Selected, (std::vector<bool>{true, true, false}));
}

TEST(DialogTexts, DropLastCharAndByteToStr) {
    EXPECT_EQ(DropLastChar(""), "");
    EXPECT_EQ(DropLastChar("a"), "");
    EXPECT_EQ(DropLastChar("abc;"), "abc");
    EXPECT_EQ(DropLastChar("Gr\xC3\xBC\xC3\x9F"), "Gr\xC3\xBC");
    EXPECT_EQ(ByteToStr(0), "0");
    EXPECT_EQ(ByteToStr(255), "255");
}

TEST(SelectFolders, CancelledReturnsFalseWithNoPaths) {
    test_support::TestApplication();
    std::vector<std::string> paths{"left over"};
    // Cancels the dialog as soon as it is the modal one.
    QTimer retry;
    QObject::connect(&retry, &QTimer::timeout, [] {
        if (QWidget *dialog = QApplication::activeModalWidget()) static_cast<QDialog *>(dialog)->reject();
    });
    retry.start(10);
    EXPECT_FALSE(SelectFolders("/tmp", paths, sfMultiSelect | sfShowHidden, "Pick", "Folder:", "Take", nullptr));
    EXPECT_TRUE(paths.empty());
}

} // namespace
} // namespace tav

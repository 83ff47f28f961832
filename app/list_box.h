// The selection and reordering logic of the list boxes in which the user edits ordered lists (folders,
// defines and the like) with add, delete, move up and move down buttons. The dialogs keep their list in
// this model and show it; the buttons are enabled from ListBoxHasSelection, ListBoxCanMoveUp and
// ListBoxCanMoveDown, so moving and deleting are only asked for with a valid selection.
#pragma once

#include <string>
#include <vector>

namespace tav {

struct TListBox {
    std::vector<std::string> Items;
    int ItemIndex = -1;          // the current item, -1 for none
    bool MultiSelect = false;    // several items may be selected
    std::vector<bool> Selected;  // per item, for a multi-select box (kept as long as Items)
    std::vector<bool> Checked;   // per item, the check marks of a check list box (kept as long as Items)

    void Add(std::string Item, bool Check = false);
};

bool ListBoxHasItems(const TListBox &Box);
// Multi-select: at least one item selected; otherwise an item index other than -1.
bool ListBoxHasSelection(const TListBox &Box);
std::string ListBoxSelectedText(const TListBox &Box);
// Nothing when Index is out of range; multi-select: marks Index selected too; otherwise makes it current.
void ListBoxSelect(TListBox &Box, int Index);
void ListBoxSelectFirst(TListBox &Box);
void ListBoxSelectLast(TListBox &Box);
// Deletes the current item and selects the same index, or the one before it after the last.
void ListBoxDeleteSelected(TListBox &Box);
void ListBoxMoveUp(TListBox &Box);
void ListBoxMoveDown(TListBox &Box);
bool ListBoxCanMoveUp(const TListBox &Box);
bool ListBoxCanMoveDown(const TListBox &Box);

} // namespace tav

#include "app/list_box.h"

#include <utility>

namespace tav {

namespace {

bool ValidIndex(const TListBox &box, int index) {
    return index >= 0 && index < static_cast<int>(box.Items.size());
}

void SwapFlags(std::vector<bool> &flags, std::size_t size, int a, int b) {
    if (flags.size() != size) return;
    const bool flag = flags[a];
    flags[a] = flags[b];
    flags[b] = flag;
}

void EraseFlag(std::vector<bool> &flags, std::size_t size, int index) {
    if (flags.size() > static_cast<std::size_t>(index)) flags.erase(flags.begin() + index);
    flags.resize(size, false);
}

void SwapItems(TListBox &box, int a, int b) {
    std::swap(box.Items[a], box.Items[b]);
    SwapFlags(box.Selected, box.Items.size(), a, b);
    SwapFlags(box.Checked, box.Items.size(), a, b);
}

} // namespace

void TListBox::Add(std::string Item, bool Check) {
    Items.push_back(std::move(Item));
    Selected.resize(Items.size(), false);
    Checked.resize(Items.size(), false);
    Checked.back() = Check;
}

bool ListBoxHasItems(const TListBox &Box) {
    return !Box.Items.empty();
}

bool ListBoxHasSelection(const TListBox &Box) {
    if (Box.MultiSelect) {
        for (std::size_t i = 0; i < Box.Items.size() && i < Box.Selected.size(); ++i)
            if (Box.Selected[i]) return true;
        return false;
    }
    return ListBoxHasItems(Box) && Box.ItemIndex != -1;
}

std::string ListBoxSelectedText(const TListBox &Box) {
    return ValidIndex(Box, Box.ItemIndex) ? Box.Items[Box.ItemIndex] : std::string();
}

void ListBoxSelect(TListBox &Box, int Index) {
    if (!ValidIndex(Box, Index)) return;
    if (Box.MultiSelect) {
        Box.Selected.resize(Box.Items.size(), false);
        Box.Selected[Index] = true;
    }
    Box.ItemIndex = Index;
}

void ListBoxSelectFirst(TListBox &Box) {
    ListBoxSelect(Box, 0);
}

void ListBoxSelectLast(TListBox &Box) {
    ListBoxSelect(Box, static_cast<int>(Box.Items.size()) - 1);
}

void ListBoxDeleteSelected(TListBox &Box) {
    const int index = Box.ItemIndex;
    if (!ValidIndex(Box, index)) return;
    Box.Items.erase(Box.Items.begin() + index);
    EraseFlag(Box.Selected, Box.Items.size(), index);
    EraseFlag(Box.Checked, Box.Items.size(), index);
    Box.ItemIndex = -1;
    if (!Box.Items.empty()) ListBoxSelect(Box, index < static_cast<int>(Box.Items.size()) ? index : index - 1);
}

void ListBoxMoveUp(TListBox &Box) {
    if (!ListBoxCanMoveUp(Box)) return;
    SwapItems(Box, Box.ItemIndex, Box.ItemIndex - 1);
    --Box.ItemIndex;
}

void ListBoxMoveDown(TListBox &Box) {
    if (!ListBoxCanMoveDown(Box)) return;
    SwapItems(Box, Box.ItemIndex, Box.ItemIndex + 1);
    ++Box.ItemIndex;
}

bool ListBoxCanMoveUp(const TListBox &Box) {
    return ListBoxHasItems(Box) && ValidIndex(Box, Box.ItemIndex) && Box.ItemIndex > 0;
}

bool ListBoxCanMoveDown(const TListBox &Box) {
    return ListBoxHasItems(Box) && ListBoxHasSelection(Box) && ValidIndex(Box, Box.ItemIndex) &&
           Box.ItemIndex < static_cast<int>(Box.Items.size()) - 1;
}

} // namespace tav

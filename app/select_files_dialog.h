// The editor of a sorted file list kept as one ";"-separated text (the excluded files of a project):
// files are added through the file-open dialog, as names alone or as full paths, and removed.
#pragma once

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

#include "app/list_box.h"

class QListWidget;
class QPushButton;

namespace tav {

class TSelectFilesDialog final : public QDialog {
public:
    // Loads List (repeats dropped, sorted). Filter holds "name|mask|..." pairs for the file-open dialog,
    // which opens in InitialDir until a file was chosen; NamesOnly keeps the names without folders.
    TSelectFilesDialog(std::string_view List, const std::string &Header, const std::string &Caption,
                       const std::string &Filter, std::string InitialDir, bool StayOnTop, int HelpContext,
                       bool NamesOnly, QWidget *Owner = nullptr);

    // The entries in their sorted order.
    std::string ListText() const;

    void CmdAddClick();
    void CmdRemoveClick();
    void CmdRemoveAllClick();
    void UpdateButtons();

private:
    // Adds Name in its sorted place unless an entry equal to it (ignoring case) is there.
    void AddSorted(const std::string &Name);
    void ShowList();

    TListBox FBox;
    std::vector<std::string> FFilters;
    std::string FLastFolder;
    bool FNamesOnly = false;
    bool FStayOnTop = false;
    bool FShowing = false;
    QListWidget *FFiles = nullptr;
    QPushButton *FRemove = nullptr;
    QPushButton *FRemoveAll = nullptr;
};

// Shows the dialog modally; on OK List becomes the edited list text and the result is true, otherwise
// List stays as it was.
bool ExecuteSelectFilesDialog(std::string &List, const std::string &Header, const std::string &Caption,
                              const std::string &Filter, const std::string &InitialDir, bool StayOnTop,
                              int HelpContext, bool NamesOnly, QWidget *Owner = nullptr);

} // namespace tav

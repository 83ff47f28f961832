// The editors of a list kept as one ";"-separated text: an ordered list (search folders, defines,
// aliases ...) and the same with a check mark per entry that marks a folder whose subfolders count too
// (stored as "<+>" after the entry). Entries are added from an edit field (or the folder picker),
// replaced, deleted and moved up and down; the list never holds two entries that differ only in case.
#pragma once

#include <QDialog>

#include <string>
#include <string_view>

#include "app/list_box.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tav {

class TSelectDialog : public QDialog {
public:
    // Loads List (repeats dropped) and selects its first entry; ShowBrowse shows the ".." folder
    // button; Wide makes the dialog 200 pixels wider.
    TSelectDialog(std::string_view List, const std::string &Header, const std::string &Caption, bool ShowBrowse,
                  bool Wide, int HelpContext, QWidget *Owner = nullptr);

    // The list text of the entries as they stand.
    virtual std::string ListText() const;

    void CmdAddClick();
    void CmdReplaceClick();
    void CmdDeleteClick();
    void CmdUpClick();
    void CmdDownClick();
    // The folder picker from LastFolder; a chosen folder is added.
    void CmdBrowseClick();
    // The user picked the entry at Index: the edit field and LastFolder take its text.
    void ItemClick(int Index);
    void UpdateButtons();

    const std::string &LastFolder() const { return FLastFolder; }

protected:
    // Checks: the list shows a check box per entry (the marks in FBox.Checked).
    TSelectDialog(bool Checks, const std::string &Hint, const std::string &Header, const std::string &Caption,
                  bool ShowBrowse, bool Wide, int HelpContext, QWidget *Owner);
    // Shows the model in the list widget.
    void ShowList();
    void AfterLoad();

    TListBox FBox;

private:
    bool FChecks = false;
    bool FShowing = false; // the list widget is being refilled: its signals are not the user's
    std::string FLastFolder;
    QListWidget *FList = nullptr;
    QLineEdit *FElement = nullptr;
    QPushButton *FReplace = nullptr;
    QPushButton *FAdd = nullptr;
    QPushButton *FDelete = nullptr;
    QPushButton *FUp = nullptr;
    QPushButton *FDown = nullptr;
};

// The marks mean that a folder's subfolders count too.
class TSelectCheckDialog final : public TSelectDialog {
public:
    // Loads List: an entry followed by "<+>" is checked (repeats of it dropped), any other is unchecked.
    TSelectCheckDialog(std::string_view List, const std::string &Header, const std::string &Caption,
                       const std::string &Hint, bool ShowBrowse, bool Wide, int HelpContext,
                       QWidget *Owner = nullptr);

    // Each checked entry followed by "<+>".
    std::string ListText() const override;
};

// Each shows its dialog modally; on OK List becomes the edited list text and the result is true,
// otherwise List stays as it was.
bool ExecuteSelectDialog(std::string &List, const std::string &Header, const std::string &Caption, bool ShowBrowse,
                         bool Wide, int HelpContext, QWidget *Owner = nullptr);
bool ExecuteSelectCheckDialog(std::string &List, const std::string &Header, const std::string &Caption,
                              const std::string &Hint, bool ShowBrowse, bool Wide, int HelpContext,
                              QWidget *Owner = nullptr);

} // namespace tav

// The modal "Project options" dialog of the open project: five pages (general, templates, source, parser
// and switches) over the project's options handler. It edits the handler itself, but writes its controls
// back only when OK passes its two checks; only "Default switches" changes the project at once.
#pragma once

#include <QDialog>

#include <string>

class QTabWidget;

namespace tav {

class TDsProjectOptionsHandler;

class TProjectOptionsDialog final : public QDialog {
public:
    // The controls show the options at once; ActivePage is the page shown first.
    TProjectOptionsDialog(TDsProjectOptionsHandler &OptionsHandler, int ActivePage, std::string LastFolder,
                          QWidget *Owner = nullptr);

    // The checks of OK; when both pass, the controls are stored into the options and the dialog closes
    // with OK, otherwise it stays open on the page of the last failed check.
    void CmdOKClick();
    void StoreProjectOptions();
    void UpdateControlStates();

    int ActivePage() const;
    QTabWidget *PageControl() const { return FPageControl; }
    // The folder in which the main-file dialog opens; that of the last main file chosen there.
    const std::string &LastFolder() const { return FLastFolder; }

private:
    TDsProjectOptionsHandler &FOptionsHandler;
    std::string FLastFolder;
    QTabWidget *FPageControl = nullptr;
};

// Shows the dialog modally on ActivePage. On OK the options hold what the controls show, ActivePage is
// the page showing at OK, LastFolder the folder of the main-file dialog, and the result is true;
// otherwise the result is false and nothing changed.
bool ExecuteProjectOptionsDialog(TDsProjectOptionsHandler &OptionsHandler, int &ActivePage,
                                 std::string &LastFolder, QWidget *Owner = nullptr);

} // namespace tav

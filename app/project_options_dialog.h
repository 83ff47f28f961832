// The modal "Project options" dialog of the open project: five pages (general, templates, source, parser
// and switches) over the project's options handler. It edits the handler itself, but writes its controls
// back only when OK passes its two checks; only "Default switches" changes the project at once.
#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

#include "app/list_box.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tav {

class TCompilerSwitchFrame;
class TDsProjectOptionsHandler;
class TParserFrame;
struct TDsProjectOptions;

// The file types of the main-file dialog for the target at this position of the target list (-1: none
// selected), as "name|mask|..." pairs.
std::string MainFileFilter(int Position);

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

    void CmdSelPathClick();
    void CmdSelSkipWordsClick();
    void CmdAddTemplateClick();
    void CmdDeleteTemplateClick();
    void CmdUpClick();
    void CmdDownClick();
    // Refills the project's switch list with the default switches at once and shows it.
    void CmdDefaultSwitchesClick();

    int ActivePage() const;
    QTabWidget *PageControl() const { return FPageControl; }
    TParserFrame *ParserFrame() const { return FParserFrame; }
    TCompilerSwitchFrame *SwitchFrame() const { return FSwitchFrame; }
    // The folder in which the main-file dialog opens; that of the last main file chosen there.
    const std::string &LastFolder() const { return FLastFolder; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    using TBoolField = bool TDsProjectOptions::*;

    QWidget *CreateGeneralPage();
    QWidget *CreateTemplatesPage();
    QWidget *CreateSourcePage();
    QWidget *CreateSwitchesPage();
    // A check box shown for a Boolean option.
    QCheckBox *AddCheck(QWidget *Parent, const char *Name, const char *Caption, TBoolField Field);
    void LoadControls();
    void ShowTemplates();
    void SelectTemplate(int Index);

    TDsProjectOptionsHandler &FOptionsHandler;
    std::string FLastFolder;
    QTabWidget *FPageControl = nullptr;
    std::vector<std::pair<QCheckBox *, TBoolField>> FChecks;
    TListBox FTemplates;
    bool FShowingTemplates = false;

    QLineEdit *FMainPath = nullptr;
    QPlainTextEdit *FDescription = nullptr;
    QLineEdit *FOutputRootDir = nullptr;
    QButtonGroup *FFilesParsed = nullptr;
    QCheckBox *FCreateChmProjectFiles = nullptr;
    QCheckBox *FCompileChmProject = nullptr;
    QCheckBox *FJustKeepChmFile = nullptr;
    QCheckBox *FUseDefaultTemplates = nullptr;
    QLabel *FTemplatesFolderLabel = nullptr;
    QLineEdit *FTemplatesDir = nullptr;
    QPushButton *FSelTemplatesFolder = nullptr;
    QLabel *FPrimaryTemplatesLabel = nullptr;
    QListWidget *FPrimaryTemplates = nullptr;
    QPushButton *FAddTemplate = nullptr;
    QPushButton *FDeleteTemplate = nullptr;
    QPushButton *FUp = nullptr;
    QPushButton *FDown = nullptr;
    QLineEdit *FFileExtension = nullptr;
    QCheckBox *FIncludeSourceCode = nullptr;
    std::vector<QCheckBox *> FSourceCodeOptions;
    QLineEdit *FCommentsTrimChars = nullptr;
    QLineEdit *FCommentsSkipWords = nullptr;
    QButtonGroup *FCommentsCollectMode = nullptr;
    QButtonGroup *FCommentsSubprogMode = nullptr;
    TParserFrame *FParserFrame = nullptr;
    TCompilerSwitchFrame *FSwitchFrame = nullptr;
};

// Shows the dialog modally on ActivePage. On OK the options hold what the controls show, ActivePage is
// the page showing at OK, LastFolder the folder of the main-file dialog, and the result is true;
// otherwise the result is false and nothing changed but what "Default switches" did.
bool ExecuteProjectOptionsDialog(TDsProjectOptionsHandler &OptionsHandler, int &ActivePage,
                                 std::string &LastFolder, QWidget *Owner = nullptr);

} // namespace tav

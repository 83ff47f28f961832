// What the dialogs of the program share: the folder picker, the message boxes and the file-open dialog
// behind an interface that tests replace with a recorder, the wait cursor, the help pages, the ".."
// buttons, and small text routines.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tav {

// Buttons, icons and answers of a message box, as the platform numbers them.
enum : int {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// What the file-open dialog is asked for.
struct TOpenFileRequest {
    std::string Folder;               // empty: the dialog's own default folder
    std::string FileName;             // the name filled in
    std::vector<std::string> Filters; // Qt name filters, the first selected: "Unit source (*.pas)"
    bool MultiSelect = false;
};

// Every modal question and message of the program goes through this interface.
class IPrompts {
public:
    virtual ~IPrompts() = default;
    // A message box with the text shown as it stands (never as rich text); returns the button pressed.
    virtual int MessageBox(QWidget *Owner, const std::string &Text, const std::string &Caption, int Flags) = 0;
    // The file a project is saved as, the dialog opened on Proposal: a folder, or a file name (with its
    // folder) proposed; empty when the user cancels.
    virtual std::string SaveProjectFileName(QWidget *Owner, const std::string &Proposal) = 0;
    // The file-open dialog: the chosen files with their folders (at most one without MultiSelect), none
    // when the user cancels.
    virtual std::vector<std::string> OpenFileNames(QWidget *Owner, const TOpenFileRequest &Request);
};

// The prompts in use: the program's message boxes unless a test installed its own (null restores them).
IPrompts &Prompts();
void SetPrompts(IPrompts *Prompts);

// The message box with the caption "Message", a warning icon and an OK button.
int ShowWarning(const std::string &Text);
int ShowMessageBox(QWidget *Wnd, const std::string &Text, const std::string &Caption, int Flags);

// The folder picker. Flags: 1 hides the places, 2 does not resolve symbolic links, 4 shows hidden
// folders, 8 allows several folders. Paths is emptied first and, when the user confirms, holds the
// chosen folders in order. Empty texts keep the dialog's own.
enum : int { sfHidePlaces = 1, sfNoDereferenceLinks = 2, sfShowHidden = 4, sfMultiSelect = 8 };
bool SelectFolders(const std::string &DefaultFolder, std::vector<std::string> &Paths, int Flags,
                   const std::string &Title, const std::string &FileNameLabel, const std::string &OkLabel,
                   QWidget *Owner);

// The wait cursor while it lives.
struct TWaitCursor {
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// Opens the help page of a help context (help/N.html beside the program).
void ShowHelp(int Context);

// A dialog made by Create while the wait cursor shows.
template <typename TCreate>
auto CreateUnderWaitCursor(TCreate Create) {
    TWaitCursor cursor;
    return Create();
}

// The bottom buttons of a dialog: "OK" (the default), "Cancel" (closes the dialog) and "&Help" (runs
// OnHelp), named CmdOK, CmdCancel and CmdHelp. OK does what OnOK does; without one it closes with OK.
QDialogButtonBox *NewDialogButtons(QDialog *Dialog, std::function<void()> OnHelp,
                                   std::function<void()> OnOK = nullptr);

// The ".." button of a field: bold, just wide enough.
QPushButton *NewDotsButton(QWidget *Parent, const char *Name);

// The framed panel that fills a list dialog above its buttons, opened by a plain-text header label.
struct TBevelPanel {
    QWidget *Bevel;
    QVBoxLayout *Inner; // the panel's own layout, the header already in it
    QLabel *Header;
};
TBevelPanel NewBevelPanel(QDialog *Dialog, QVBoxLayout *DialogLayout, const std::string &Header,
                          const char *HeaderName);

// A framed group of radio buttons laid out in Columns columns; a button's id is its index.
struct TRadioGroup {
    QGroupBox *Box = nullptr;
    QButtonGroup *Buttons = nullptr;
};
TRadioGroup NewRadioGroup(QWidget *Parent, const char *Name, const char *Caption,
                          std::initializer_list<const char *> Items, int Columns);
// Checks the button of that index; none for an index out of range.
void SetRadioIndex(QButtonGroup *Group, int Index);

// Qt name filters from "name|mask|name|mask..." pairs, masks separated by ";": each becomes the name
// without a "(...)" of its own, followed by the masks separated by blanks in parentheses
// ("Delphi files (*.pas, *.dpr)|*.pas;*.dpr" gives "Delphi files (*.pas *.dpr)"), the form in which Qt
// lists the files.
std::vector<std::string> QtFileFilters(std::string_view Filter);

// S with every ";" replaced by a line feed: the hint of a list field, one entry a line.
std::string ListHint(std::string_view S);

// A label at (Left, Top), sized to its text, that shows the text as it stands (never as rich text).
QLabel *NewPlainLabel(QWidget *Parent, const std::string &Text, int Left, int Top);
// The same drawn as a link (blue, bold, underlined, a pointing hand); a click with the left button runs Click.
QLabel *NewLinkLabel(QWidget *Parent, const std::string &Text, int Left, int Top, std::function<void()> Click);

std::string ByteToStr(std::uint8_t B);
// S without its last character (a whole UTF-8 sequence); the empty string stays empty.
std::string DropLastChar(std::string_view S);

} // namespace tav

// The parser options of a project on one page: the target, the build configuration, the search and
// exclusion lists, unit aliases, conditional defines, $IF expressions, unit scopes and a few switches of
// the parse. The list fields open the list editors; the controls a target does not know are disabled
// from the first change of the target on.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tav {

struct TParserOptions;

// The target codes in the order of the target list.
const std::vector<int> &TargetListCodes();

// The file types of the excluded-files editor for the target at this position of the target list, as
// "name|mask|..." pairs.
std::string ExcludedFilesFilter(int Position);

class TParserFrame final : public QWidget {
public:
    explicit TParserFrame(QWidget *Parent = nullptr);

    void LoadParserOptions(const TParserOptions &Options);
    // Every field of the frame from its control, as it stands.
    void StoreParserOptions(TParserOptions &Options) const;
    void UpdateForCompiler();
    // The target selection changed: "Only source" for the first target, else "Both source/form"; the
    // controls enabled for the target; then OnCompilerChange and OnChange.
    void cbCompilerClick();

    // The position of the selected target in the list, -1 for none.
    int SelectedPosition() const;
    QComboBox *TargetCombo() const { return FCompiler; }

    std::string ProjectFolder;  // the folder of the main file: where the excluded-files editor opens
    int ListHelpContext = 0;    // the help context of the list editors
    std::function<void()> OnCompilerChange;
    std::function<void(QObject *Sender)> OnChange;

private:
    struct TListField {
        QLabel *Label = nullptr;
        QLineEdit *Edit = nullptr;
        QPushButton *Button = nullptr;
    };

    void ChangeDone(QObject *Sender);
    void ChangeDoneHint(QLineEdit *Sender);
    TListField AddListField(const char *Caption, const char *EditName, const char *ButtonName);
    // The field of a list editor: search folders, unit aliases, defines, $IF expressions, unit scopes,
    // identifier exclusion folders, excluded search folders.
    const TListField &EditorField(int Index) const;
    void OpenListEditor(int Index);
    void CmdSelExcludedFilesClick();

    QComboBox *FCompiler = nullptr;
    QLineEdit *FBuildConfig = nullptr;
    QWidget *FFilesParsedGroup = nullptr;
    QButtonGroup *FFilesParsedMode = nullptr;
    QCheckBox *FBreakOnMissingInc = nullptr;
    QCheckBox *FProjSettings = nullptr;
    QCheckBox *FCompleteParsing = nullptr;
    QCheckBox *FDelphiLibPath = nullptr;
    QCheckBox *FDelphiBrowsingPath = nullptr;
    TListField FSearchDirs, FExcludedSearchDirs, FExcludedFiles, FUnitAliases, FCondDefines, FIdExcludeDirs,
        FIfExpressions, FNamespaces;
    QLabel *FDefaultNamespaceLabel = nullptr;
    QLineEdit *FDefaultNamespace = nullptr;
};

} // namespace tav

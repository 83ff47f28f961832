#include "app/parser_frame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_helpers.h"
#include "app/select_dialog.h"
#include "app/select_files_dialog.h"
#include "foundation/paths.h"
#include "project/parser_options.h"
#include "project/target_codes.h"

namespace tav {

namespace {

constexpr const char *ExcludedSearchDirsHint =
    "Normally it is recommended that you let TAV find as much source code as possible.\n"
    "Instead use \"Exclude results from these folders..\" to limit report size.";
constexpr const char *IdExcludeDirsHint =
    "Example: \"C:\\Program Files (x86)<+>\" will exclude Delphi source code from reports.";
constexpr const char *SubfoldersHint = "Mark checkbox to include subfolders";

// The list editors of the fields, in the order of TParserFrame::EditorField.
struct TListEditor {
    bool Checked; // the editor with a check mark per folder
    const char *Header;
    const char *Caption;
    bool Browse;
    bool Wide;
};

constexpr TListEditor ListEditors[] = {
    {false, "Ordered list of search folders", " Select search folders", true, true},
    {false, "Ordered list of unit aliases", "Select unit aliases", false, false},
    {false, "Ordered list of conditional defines", "Select conditional defines", false, false},
    {false, "Expressions for $IF directives that evaluate to TRUE", "Select $IF expressions", false, true},
    {false, "Namespaces", "Select namespaces", false, true},
    {true, "Ordered list of exclude folders", " Select exclude folders", true, false},
    {true, "Ordered list of excluded search folders", " Select excluded search folders", true, false},
};

QString Q(const std::string &S) {
    return QString::fromStdString(S);
}

} // namespace

const std::vector<int> &TargetListCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> list;
        for (int code = 0; code <= 119; ++code)
            if (code != 88 && code != 89 && code != 98 && code != 99) list.push_back(code);
        // The newest platform of the newest release stands beside its Win64 sibling.
        list.push_back(127);
        for (int code = 120; code <= 126; ++code)
            list.push_back(code);
        return list;
    }();
    return codes;
}

std::string ExcludedFilesFilter(int Position) {
    if (Position <= 0) return "Pascal files (*.pas)|*.pas";
    if (Position <= 2)
        return "Delphi files (*.pas, *.dpr, *.dpk)|*.pas;*.dpr;*.dpk|Unit source (*.pas)|*.pas|"
               "Project source (*.dpr)|*.dpr";
    if (Position <= 12)
        return "Delphi files (*.pas, *.dpr, *.dpk)|*.pas;*.dpr;*.dpk|Unit source (*.pas)|*.pas|"
               "Project source (*.dpr)|*.dpr|Package source (*.dpk)|*.dpk";
    return "Delphi files (*.pas, *.dpr, *.dpk)|*.pas;*.dpr;*.dpk|Delphi projects (*.dproj)|*.dproj|"
           "Unit source (*.pas)|*.pas|Project source (*.dpr)|*.dpr|Package source (*.dpk)|*.dpk";
}

TParserFrame::TParserFrame(QWidget *Parent) : QWidget(Parent) {
    setObjectName("ParserFrame");
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(6, 6, 6, 6);

    auto *top = new QGridLayout;
    auto *targetLabel = new QLabel("Target version:", this);
    targetLabel->setObjectName("lblTarget");
    FCompiler = new QComboBox(this);
    FCompiler->setObjectName("cbCompiler");
    FCompiler->setMaxVisibleItems(24);
    for (int code : TargetListCodes())
        FCompiler->addItem(Q(TargetCodeName(code)), code);
    targetLabel->setBuddy(FCompiler);
    auto *configLabel = new QLabel("Build configuration:", this);
    configLabel->setObjectName("lblBuildConfig");
    FBuildConfig = new QLineEdit(this);
    FBuildConfig->setObjectName("txtBuildConfig");
    configLabel->setBuddy(FBuildConfig);
    top->addWidget(targetLabel, 0, 0);
    top->addWidget(FCompiler, 1, 0);
    top->addWidget(configLabel, 0, 1);
    top->addWidget(FBuildConfig, 1, 1);
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 2);
    layout->addLayout(top);

    const TRadioGroup filesParsed =
        NewRadioGroup(this, "gbFilesParsedMode", "Files parsed", {"Both source/form", "Only source"}, 2);
    FFilesParsedGroup = filesParsed.Box;
    FFilesParsedMode = filesParsed.Buttons;
    layout->addWidget(filesParsed.Box);

    auto *checks = new QGridLayout;
    auto check = [this, checks](const char *name, const char *caption, int row, int column) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(name);
        checks->addWidget(box, row, column);
        return box;
    };
    FBreakOnMissingInc = check("chkBreakOnMissingInc", "Include files must exist", 0, 0);
    FProjSettings = check("chkProjSettings", "Use Delphi project options if found", 0, 1);
    FCompleteParsing = check("chkCompleteParsing", "Parse implementations for non-reported units", 1, 0);
    checks->setColumnStretch(0, 1);
    checks->setColumnStretch(1, 1);
    layout->addLayout(checks);

    FSearchDirs = AddListField("Search folders:", "txtSearchDirs", "CmdSelSearchDirs");
    auto *paths = new QHBoxLayout;
    FDelphiLibPath = new QCheckBox("Append Delphi library path", this);
    FDelphiLibPath->setObjectName("chkDelphiLibPath");
    FDelphiBrowsingPath = new QCheckBox("Append Delphi browsing path", this);
    FDelphiBrowsingPath->setObjectName("chkDelphiBrowsingPath");
    paths->addWidget(FDelphiLibPath);
    paths->addWidget(FDelphiBrowsingPath);
    paths->addStretch();
    layout->addLayout(paths);
    FExcludedSearchDirs = AddListField("Excluded search folders (<+> means subfolders are also excluded):",
                                       "txtExcludedSearchDirs", "CmdSelExcludedSearchDirs");
    FExcludedFiles = AddListField("Excluded files:", "txtExcludedFiles", "CmdSelExcludedFiles");
    FUnitAliases = AddListField("Unit aliases:", "txtUnitAliases", "CmdSelUnitAliases");
    FCondDefines = AddListField("Conditional defines:", "txtCondDefines", "CmdSelCondDefines");
    FIdExcludeDirs = AddListField(
        "Exclude identifiers from these folders in reports (<+> means subfolders are also excluded):",
        "txtIdExcludeDirs", "CmdSelIdExcludeDirs");
    FIfExpressions = AddListField("Expressions for $IF-directives, that evaluate to TRUE:", "txtIFExpressions",
                                  "CmdSelIFExpressions");
    FNamespaces = AddListField("Unit scopes (namespaces):", "txtNamespaces", "CmdNamespaces");
    FDefaultNamespaceLabel = new QLabel("Default namespace:", this);
    FDefaultNamespaceLabel->setObjectName("lblDefaultNamespace");
    FDefaultNamespace = new QLineEdit(this);
    FDefaultNamespace->setObjectName("txtDefaultNameSpace");
    FDefaultNamespaceLabel->setBuddy(FDefaultNamespace);
    auto *namespaceRow = new QHBoxLayout;
    namespaceRow->addWidget(FDefaultNamespaceLabel);
    namespaceRow->addWidget(FDefaultNamespace, 1);
    namespaceRow->addStretch(1);
    layout->addLayout(namespaceRow);
    layout->addStretch();

    FExcludedSearchDirs.Edit->setToolTip(ExcludedSearchDirsHint);
    FIdExcludeDirs.Edit->setToolTip(IdExcludeDirsHint);

    connect(FCompiler, &QComboBox::activated, this, [this] { cbCompilerClick(); });
    connect(FBuildConfig, &QLineEdit::textChanged, this, [this] { ChangeDoneHint(FBuildConfig); });
    connect(FDefaultNamespace, &QLineEdit::textChanged, this, [this] { ChangeDone(FDefaultNamespace); });
    connect(FFilesParsedMode, &QButtonGroup::buttonClicked, this, [this] { ChangeDone(FFilesParsedGroup); });
    for (QCheckBox *box : {FBreakOnMissingInc, FProjSettings, FDelphiLibPath, FDelphiBrowsingPath})
        connect(box, &QCheckBox::clicked, this, [this, box] { ChangeDone(box); });
    for (int i = 0; i < static_cast<int>(std::size(ListEditors)); ++i)
        connect(EditorField(i).Button, &QPushButton::clicked, this, [this, i] { OpenListEditor(i); });
    connect(FExcludedFiles.Button, &QPushButton::clicked, this, [this] { CmdSelExcludedFilesClick(); });
    resize(673, 622);
}

TParserFrame::TListField TParserFrame::AddListField(const char *Caption, const char *EditName,
                                                    const char *ButtonName) {
    TListField field;
    field.Label = new QLabel(Caption, this);
    field.Label->setObjectName(QString(EditName).replace("txt", "lbl"));
    field.Label->setTextFormat(Qt::PlainText);
    field.Edit = new QLineEdit(this);
    field.Edit->setObjectName(EditName);
    field.Label->setBuddy(field.Edit);
    field.Button = NewDotsButton(this, ButtonName);
    auto *row = new QHBoxLayout;
    row->addWidget(field.Edit, 1);
    row->addWidget(field.Button);
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(field.Label);
    layout->addLayout(row);
    QLineEdit *edit = field.Edit;
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { ChangeDoneHint(edit); });
    return field;
}

const TParserFrame::TListField &TParserFrame::EditorField(int Index) const {
    const TListField *fields[] = {&FSearchDirs, &FUnitAliases,   &FCondDefines,       &FIfExpressions,
                                  &FNamespaces, &FIdExcludeDirs, &FExcludedSearchDirs};
    return *fields[Index];
}

int TParserFrame::SelectedPosition() const {
    return FCompiler->currentIndex();
}

void TParserFrame::LoadParserOptions(const TParserOptions &Options) {
    ProjectFolder = std::string(ExtractFilePath(Options.Path));
    FCompiler->setCurrentIndex(FCompiler->findData(static_cast<int>(Options.TargetCode)));
    FBuildConfig->setText(Q(Options.BuildConfig));
    SetRadioIndex(FFilesParsedMode, SelectedPosition() <= 0 ? 0 : Options.FilesParsedMode);
    FBreakOnMissingInc->setChecked(Options.BreakOnMissingInc);
    FProjSettings->setChecked(Options.ProjSettingsMode);
    FCompleteParsing->setChecked(Options.CompleteParsing);
    FDelphiLibPath->setChecked(Options.AppendDelphiLibPath);
    FDelphiBrowsingPath->setChecked(Options.AppendDelphiBrowsingPath);
    // Each text change refreshes the field's hint.
    FSearchDirs.Edit->setText(Q(Options.SearchDirs));
    FExcludedSearchDirs.Edit->setText(Q(Options.ExcludedSearchDirs));
    FExcludedFiles.Edit->setText(Q(Options.ExcludedFiles));
    FUnitAliases.Edit->setText(Q(Options.UnitAliases));
    FCondDefines.Edit->setText(Q(Options.Defines));
    FIdExcludeDirs.Edit->setText(Q(Options.IdExcludeDirs));
    FIfExpressions.Edit->setText(Q(Options.IFExpressions));
    FNamespaces.Edit->setText(Q(Options.Namespaces));
    FDefaultNamespace->setText(Q(Options.DefaultNamespace));
}

void TParserFrame::StoreParserOptions(TParserOptions &Options) const {
    const int position = SelectedPosition();
    if (position >= 0) Options.TargetCode = static_cast<TTargetCode>(TargetListCodes()[position]);
    Options.BuildConfig = FBuildConfig->text().toStdString();
    Options.ProjSettingsMode = FProjSettings->isChecked();
    Options.CompleteParsing = FCompleteParsing->isChecked();
    if (FFilesParsedMode->checkedId() >= 0) Options.FilesParsedMode = static_cast<std::uint8_t>(FFilesParsedMode->checkedId());
    Options.SearchDirs = FSearchDirs.Edit->text().toStdString();
    Options.AppendDelphiLibPath = FDelphiLibPath->isChecked();
    Options.AppendDelphiBrowsingPath = FDelphiBrowsingPath->isChecked();
    Options.ExcludedSearchDirs = FExcludedSearchDirs.Edit->text().toStdString();
    Options.ExcludedFiles = FExcludedFiles.Edit->text().toStdString();
    Options.UnitAliases = FUnitAliases.Edit->text().toStdString();
    Options.Defines = FCondDefines.Edit->text().toStdString();
    Options.IdExcludeDirs = FIdExcludeDirs.Edit->text().toStdString();
    Options.IFExpressions = FIfExpressions.Edit->text().toStdString();
    Options.BreakOnMissingInc = FBreakOnMissingInc->isChecked();
    Options.Namespaces = FNamespaces.Edit->text().toStdString();
    Options.DefaultNamespace = FDefaultNamespace->text().toStdString();
}

void TParserFrame::cbCompilerClick() {
    SetRadioIndex(FFilesParsedMode, SelectedPosition() == 0 ? 1 : 0);
    UpdateForCompiler();
    if (OnCompilerChange) OnCompilerChange();
    if (OnChange) OnChange(FCompiler);
}

void TParserFrame::UpdateForCompiler() {
    const int position = SelectedPosition();
    const int code = position >= 0 ? TargetListCodes()[position] : -1;
    FIdExcludeDirs.Label->setText(
        "Exclude identifiers from these folders in documentation (<+> means subfolders are also excluded):");
    FFilesParsedGroup->setEnabled(code >= 0 && IsDelphiTarget(code));
    auto enable = [](const TListField &field, bool on) {
        field.Label->setEnabled(on);
        field.Edit->setEnabled(on);
        field.Button->setEnabled(on);
    };
    enable(FUnitAliases, code > 1);
    FProjSettings->setEnabled(position > 0);
    FDelphiLibPath->setEnabled(position > 1);
    FDelphiBrowsingPath->setEnabled(position > 1);
    enable(FIfExpressions, position > 5);
    enable(FNamespaces, position > 7);
    FDefaultNamespaceLabel->setEnabled(position > 7);
    FDefaultNamespace->setEnabled(position > 7);
}

void TParserFrame::ChangeDone(QObject *Sender) {
    if (OnChange) OnChange(Sender);
}

void TParserFrame::ChangeDoneHint(QLineEdit *Sender) {
    Sender->setToolTip(Q(ListHint(Sender->text().toStdString())));
    ChangeDone(Sender);
}

void TParserFrame::OpenListEditor(int Index) {
    const TListEditor &editor = ListEditors[Index];
    QLineEdit *edit = EditorField(Index).Edit;
    std::string list = edit->text().toStdString();
    const bool confirmed =
        editor.Checked ? ExecuteSelectCheckDialog(list, editor.Header, editor.Caption, SubfoldersHint, editor.Browse,
                                                  editor.Wide, ListHelpContext, this)
                       : ExecuteSelectDialog(list, editor.Header, editor.Caption, editor.Browse, editor.Wide,
                                             ListHelpContext, this);
    if (confirmed) edit->setText(Q(list));
}

void TParserFrame::CmdSelExcludedFilesClick() {
    std::string list = FExcludedFiles.Edit->text().toStdString();
    if (ExecuteSelectFilesDialog(list, "Sorted list of excluded files", " Select excluded files",
                                 ExcludedFilesFilter(SelectedPosition()), ProjectFolder, false, ListHelpContext,
                                 true, this))
        FExcludedFiles.Edit->setText(Q(list));
}

} // namespace tav

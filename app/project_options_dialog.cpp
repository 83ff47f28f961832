#include "app/project_options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "app/compiler_switch_frame.h"
#include "app/dialog_helpers.h"
#include "app/parser_frame.h"
#include "app/select_dialog.h"
#include "foundation/paths.h"
#include "project/parser_options.h"
#include "project/project_options.h"
#include "source/text_trim.h"

namespace tav {

namespace {

// The help contexts of the pages, in page order.
constexpr int PageHelpContexts[] = {45, 12, 14, 47, 48};
constexpr int ListHelpContext = 53;

QString Q(const std::string &S) {
    return QString::fromStdString(S);
}

// A label above a field.
QLabel *NewLabel(QWidget *Parent, const char *Caption, QWidget *Buddy) {
    auto *label = new QLabel(Caption, Parent);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(Buddy);
    return label;
}

// A field with its ".." button in one row.
QHBoxLayout *FieldRow(QWidget *Field, QPushButton *Button) {
    auto *row = new QHBoxLayout;
    row->addWidget(Field, 1);
    row->addWidget(Button);
    return row;
}

} // namespace

std::string MainFileFilter(int Position) {
    if (Position == 0) return "Pascal files|*.pas";
    if (Position == 1 || Position == 2)
        return "Delphi files|*.pas;*.dpr|Unit source|*.pas|Project source|*.dpr";
    if (Position >= 3 && Position <= 12)
        return "Delphi files|*.pas;*.dpr;*.dpk|Unit source|*.pas|Project source|*.dpr|Package source|*.dpk";
    return "Delphi files|*.pas;*.dpr;*.dpk;*.dproj|Unit source|*.pas|Project source|*.dpr|"
           "Package source|*.dpk|Project files|*.dproj";
}

TProjectOptionsDialog::TProjectOptionsDialog(TDsProjectOptionsHandler &OptionsHandler, int ActivePage,
                                             std::string LastFolder, QWidget *Owner)
    : QDialog(Owner), FOptionsHandler(OptionsHandler), FLastFolder(std::move(LastFolder)) {
    setObjectName("ProjectOptionsDialog");
    setWindowTitle("Project options");
    auto *layout = new QVBoxLayout(this);
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName("PageControl");
    FPageControl->addTab(CreateGeneralPage(), "&General");
    FPageControl->addTab(CreateTemplatesPage(), "&Templates");
    FPageControl->addTab(CreateSourcePage(), "&Source");
    FParserFrame = new TParserFrame;
    FPageControl->addTab(FParserFrame, "&Parser");
    FPageControl->addTab(CreateSwitchesPage(), "S&witches");
    layout->addWidget(FPageControl, 1);
    layout->addWidget(NewDialogButtons(
        this,
        [this] {
            const int page = this->ActivePage();
            ShowHelp(page >= 0 && page < static_cast<int>(std::size(PageHelpContexts)) ? PageHelpContexts[page] : 0);
        },
        [this] { CmdOKClick(); }));
    FPageControl->setCurrentIndex(ActivePage >= 0 && ActivePage < FPageControl->count() ? ActivePage : 0);

    FParserFrame->ListHelpContext = ListHelpContext;
    FParserFrame->OnCompilerChange = [this] { FSwitchFrame->EnableSwitchesForTarget(FParserFrame->SelectedPosition()); };
    LoadControls();
    UpdateControlStates();
    resize(692, 663);
}

QCheckBox *TProjectOptionsDialog::AddCheck(QWidget *Parent, const char *Name, const char *Caption, TBoolField Field) {
    auto *box = new QCheckBox(Caption, Parent);
    box->setObjectName(Name);
    FChecks.emplace_back(box, Field);
    return box;
}

QWidget *TProjectOptionsDialog::CreateGeneralPage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    FMainPath = new QLineEdit(page);
    FMainPath->setObjectName("txtMainPath");
    QPushButton *selPath = NewDotsButton(page, "CmdSelPath");
    layout->addWidget(NewLabel(page, "Main file:", FMainPath));
    layout->addLayout(FieldRow(FMainPath, selPath));
    FDescription = new QPlainTextEdit(page);
    FDescription->setObjectName("memDescription");
    FDescription->setLineWrapMode(QPlainTextEdit::NoWrap);
    FDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(NewLabel(page, "Description:", FDescription));
    layout->addWidget(FDescription, 1);
    FOutputRootDir = new QLineEdit(page);
    FOutputRootDir->setObjectName("txtOutputRootDir");
    QPushButton *selOutput = NewDotsButton(page, "CmdSelOutputFolder");
    layout->addWidget(NewLabel(page, "Output root folder:", FOutputRootDir));
    layout->addLayout(FieldRow(FOutputRootDir, selOutput));

    const TRadioGroup filesParsed = NewRadioGroup(
        page, "rbFilesParsed", "Parsed files", {"All files", "Main file and directly used", "Only main file"}, 3);
    FFilesParsed = filesParsed.Buttons;
    layout->addWidget(filesParsed.Box);

    auto *general = new QGroupBox("General options", page);
    auto *generalGrid = new QGridLayout(general);
    using O = TDsProjectOptions;
    const struct {
        const char *Name;
        const char *Caption;
        TBoolField Field;
    } generalOptions[] = {
        {"chkEraseExistingFiles", "Erase existing files", &O::EraseExistingFiles},
        {"chkAskBeforeErase", "Ask before deleting files", &O::AskBeforeErase},
        {"chkTodosUpperFirst", "Force first character to upper case for todo items", &O::TodosUpperFirst},
        {"chkCopyFilesInSubDirs", "Copy files in sub folders", &O::CopyFilesInSubDirs},
        {"chkKeepXML", "Keep XML file", &O::KeepXML},
        {"chkOpenInApp", "Open in application", &O::OpenInApp},
    };
    int index = 0;
    for (const auto &option : generalOptions) {
        generalGrid->addWidget(AddCheck(general, option.Name, option.Caption, option.Field), index % 3, index / 3);
        ++index;
    }
    layout->addWidget(general);

    auto *chm = new QGroupBox("CHM file", page);
    auto *chmRow = new QHBoxLayout(chm);
    FCreateChmProjectFiles =
        AddCheck(chm, "chkCreateChmProjectFiles", "Create CHM project files", &O::CreateChmProjectFiles);
    FCompileChmProject = AddCheck(chm, "chkCompileChmProject", "Compile CHM project", &O::CompileChmProject);
    FJustKeepChmFile = AddCheck(chm, "chkJustKeepChmFile", "Just keep CHM file", &O::JustKeepChmFile);
    for (QCheckBox *box : {FCreateChmProjectFiles, FCompileChmProject, FJustKeepChmFile})
        chmRow->addWidget(box);
    chmRow->addStretch();
    layout->addWidget(chm);

    connect(selPath, &QPushButton::clicked, this, [this] { CmdSelPathClick(); });
    connect(selOutput, &QPushButton::clicked, this, [this] {
        std::vector<std::string> folders;
        if (SelectFolders(FOutputRootDir->text().toStdString(), folders, 0, "", "", "", this) && !folders.empty())
            FOutputRootDir->setText(Q(folders.front()));
    });
    // Clearing a CHM box clears the boxes that depend on it.
    connect(FCreateChmProjectFiles, &QCheckBox::clicked, this, [this] {
        if (!FCreateChmProjectFiles->isChecked()) {
            FCompileChmProject->setChecked(false);
            FJustKeepChmFile->setChecked(false);
        }
        UpdateControlStates();
    });
    connect(FCompileChmProject, &QCheckBox::clicked, this, [this] {
        if (!FCompileChmProject->isChecked()) FJustKeepChmFile->setChecked(false);
        UpdateControlStates();
    });
    return page;
}

QWidget *TProjectOptionsDialog::CreateTemplatesPage() {
    using O = TDsProjectOptions;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    FUseDefaultTemplates = AddCheck(page, "chkUseDefaultTemplates", "Use default XSLT-templates", &O::UseDefaultTemplates);
    layout->addWidget(FUseDefaultTemplates);
    FTemplatesDir = new QLineEdit(page);
    FTemplatesDir->setObjectName("txtTemplatesDir");
    FSelTemplatesFolder = NewDotsButton(page, "CmdSelTemplatesFolder");
    FTemplatesFolderLabel = NewLabel(page, "Templates folder:", FTemplatesDir);
    FTemplatesFolderLabel->setObjectName("lblTemplatesFolder");
    layout->addWidget(FTemplatesFolderLabel);
    layout->addLayout(FieldRow(FTemplatesDir, FSelTemplatesFolder));

    FPrimaryTemplates = new QListWidget(page);
    FPrimaryTemplates->setObjectName("lbPrimaryTemplates");
    FPrimaryTemplatesLabel = NewLabel(page, "Primary XSLT-templates:", FPrimaryTemplates);
    FPrimaryTemplatesLabel->setObjectName("lblPrimaryTemplates");
    layout->addWidget(FPrimaryTemplatesLabel);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(FPrimaryTemplates, 1);
    auto *buttons = new QVBoxLayout;
    FAddTemplate = new QPushButton("Add", page);
    FAddTemplate->setObjectName("CmdAddTemplate");
    FDeleteTemplate = new QPushButton("&Delete", page);
    FDeleteTemplate->setObjectName("CmdDeleteTemplate");
    FUp = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), "", page);
    FUp->setObjectName("CmdUp");
    FUp->setToolTip("Move up");
    FDown = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), "", page);
    FDown->setObjectName("CmdDown");
    FDown->setToolTip("Move down");
    for (QPushButton *button : {FAddTemplate, FDeleteTemplate, FUp, FDown}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    listRow->addLayout(buttons);
    layout->addLayout(listRow, 1);

    auto *links = new QGroupBox("Create hyperlinks to these kind of identifiers", page);
    auto *linkGrid = new QGridLayout(links);
    const struct {
        const char *Name;
        const char *Caption;
        TBoolField Field;
    } linkOptions[] = {
        {"chkHyperlinkConstants", "Constants", &O::HyperlinkConstants},
        {"chkHyperlinkFields", "Fields", &O::HyperlinkFields},
        {"chkHyperlinkOperators", "Operators", &O::HyperlinkOperators},
        {"chkHyperlinkProperties", "Properties", &O::HyperlinkProperties},
        {"chkHyperlinkSubprogs", "Subprogs", &O::HyperlinkSubprogs},
        {"chkHyperlinkTypes", "Types", &O::HyperlinkTypes},
        {"chkHyperlinkVariables", "Variables", &O::HyperlinkVariables},
    };
    int index = 0;
    for (const auto &option : linkOptions) {
        linkGrid->addWidget(AddCheck(links, option.Name, option.Caption, option.Field), index / 4, index % 4);
        ++index;
    }
    layout->addWidget(links);

    auto *output = new QGroupBox("Output options", page);
    auto *outputGrid = new QGridLayout(output);
    outputGrid->addWidget(AddCheck(output, "chkIncludeJS", "Include JavaScript", &O::IncludeJS), 0, 0);
    outputGrid->addWidget(AddCheck(output, "chkHtmlEncode", "Encode for HTML", &O::HtmlEncode), 0, 1);
    FFileExtension = new QLineEdit(output);
    FFileExtension->setObjectName("txtFileExtension");
    FFileExtension->setMaximumWidth(120);
    outputGrid->addWidget(NewLabel(output, "File extension for created documents:", FFileExtension), 1, 0);
    outputGrid->addWidget(FFileExtension, 1, 1, Qt::AlignLeft);
    layout->addWidget(output);

    connect(FUseDefaultTemplates, &QCheckBox::clicked, this, [this] { UpdateControlStates(); });
    connect(FTemplatesDir, &QLineEdit::textChanged, this, [this] { UpdateControlStates(); });
    connect(FPrimaryTemplates, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FShowingTemplates) SelectTemplate(row);
    });
    connect(FSelTemplatesFolder, &QPushButton::clicked, this, [this] {
        std::vector<std::string> folders;
        if (SelectFolders(FTemplatesDir->text().toStdString(), folders, 0, "", "", "", this) && !folders.empty())
            FTemplatesDir->setText(Q(folders.front()));
    });
    connect(FAddTemplate, &QPushButton::clicked, this, [this] { CmdAddTemplateClick(); });
    connect(FDeleteTemplate, &QPushButton::clicked, this, [this] { CmdDeleteTemplateClick(); });
    connect(FUp, &QPushButton::clicked, this, [this] { CmdUpClick(); });
    connect(FDown, &QPushButton::clicked, this, [this] { CmdDownClick(); });
    return page;
}

QWidget *TProjectOptionsDialog::CreateSourcePage() {
    using O = TDsProjectOptions;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    FIncludeSourceCode = AddCheck(page, "chkIncludeSourceCode", "Include source code", &O::IncludeSourceCode);
    layout->addWidget(FIncludeSourceCode);

    auto *source = new QGroupBox("Source code options", page);
    auto *sourceGrid = new QGridLayout(source);
    const struct {
        const char *Name;
        const char *Caption;
        TBoolField Field;
    } sourceOptions[] = {
        {"chkSourceHiLiUnusedID", "Show unused, non-exposed ids with special font", &O::SourceHiLiUnusedID},
        {"chkSourceHiLiExposedID", "Show used, exposed ids with special font", &O::SourceHiLiExposedID},
        {"chkSourceHiLiExposedUnUsedID", "Show unused, exposed ids with special font", &O::SourceHiLiExposedUnUsedID},
        {"chkSourceLineNumbers", "Show line numbers", &O::SourceLineNumbers},
        {"chkCommentsUpperFirst", "Force first character to uppercase in comments", &O::CommentsUpperFirst},
        {"chkShowIncludeComments", "Show comments from include files", &O::ShowCommentsFromIncludes},
    };
    int index = 0;
    for (const auto &option : sourceOptions) {
        QCheckBox *box = AddCheck(source, option.Name, option.Caption, option.Field);
        FSourceCodeOptions.push_back(box);
        sourceGrid->addWidget(box, index, 0);
        ++index;
    }
    layout->addWidget(source);

    auto *general = new QGroupBox("General", page);
    auto *generalLayout = new QVBoxLayout(general);
    FCommentsTrimChars = new QLineEdit(general);
    FCommentsTrimChars->setObjectName("txtCommentsTrimChars");
    FCommentsTrimChars->setMaximumWidth(160);
    auto *trimRow = new QHBoxLayout;
    trimRow->addWidget(NewLabel(general, "Remove these leading characters from comments:", FCommentsTrimChars));
    trimRow->addWidget(FCommentsTrimChars);
    trimRow->addStretch();
    generalLayout->addLayout(trimRow);
    FCommentsSkipWords = new QLineEdit(general);
    FCommentsSkipWords->setObjectName("txtCommentsSkipWords");
    QPushButton *selSkipWords = NewDotsButton(general, "CmdSelSkipWords");
    generalLayout->addWidget(NewLabel(general, "Skip comment lines starting with these words:", FCommentsSkipWords));
    generalLayout->addLayout(FieldRow(FCommentsSkipWords, selSkipWords));
    layout->addWidget(general);

    auto *locations = new QGroupBox("Search locations", page);
    auto *locationGrid = new QGridLayout(locations);
    const struct {
        const char *Name;
        const char *Caption;
        TBoolField Field;
    } locationOptions[] = {
        {"chkCommentsAlsoOverModule", "Comments over Module", &O::CommentsAlsoOverModule},
        {"chkCommentsAlsoUnderModule", "Comments under Module", &O::CommentsAlsoUnderModule},
        {"chkCommentsAlsoOverElement", "Comments over Element", &O::CommentsAlsoOverElement},
        {"chkCommentsAlsoUnderElement", "Comments under Element", &O::CommentsAlsoUnderElement},
    };
    index = 0;
    for (const auto &option : locationOptions) {
        locationGrid->addWidget(AddCheck(locations, option.Name, option.Caption, option.Field), index % 2, index / 2);
        ++index;
    }
    layout->addWidget(locations);

    auto *modes = new QHBoxLayout;
    const TRadioGroup collect = NewRadioGroup(page, "rbCommentsCollectMode", "Comment type", {"Normal", "XML tags"}, 1);
    FCommentsCollectMode = collect.Buttons;
    const TRadioGroup subprog = NewRadioGroup(page, "rbCommentsSubprogMode", "Comments for subprograms",
                                              {"From declaration", "From implementation", "From both"}, 1);
    FCommentsSubprogMode = subprog.Buttons;
    modes->addWidget(collect.Box, 1);
    modes->addWidget(subprog.Box, 1);
    layout->addLayout(modes);
    layout->addStretch();

    connect(FIncludeSourceCode, &QCheckBox::clicked, this, [this] { UpdateControlStates(); });
    connect(FCommentsSkipWords, &QLineEdit::textChanged, this,
            [this] { FCommentsSkipWords->setToolTip(Q(ListHint(FCommentsSkipWords->text().toStdString()))); });
    connect(selSkipWords, &QPushButton::clicked, this, [this] { CmdSelSkipWordsClick(); });
    return page;
}

QWidget *TProjectOptionsDialog::CreateSwitchesPage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    FSwitchFrame = new TCompilerSwitchFrame(page);
    layout->addWidget(FSwitchFrame);
    auto *row = new QHBoxLayout;
    auto *defaults = new QPushButton("Default switches", page);
    defaults->setObjectName("CmdDefaultSwitches");
    defaults->setAutoDefault(false);
    row->addWidget(defaults);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    connect(defaults, &QPushButton::clicked, this, [this] { CmdDefaultSwitchesClick(); });
    return page;
}

void TProjectOptionsDialog::LoadControls() {
    const TDsProjectOptions &options = FOptionsHandler.Options;
    const TParserOptions &parser = FOptionsHandler.ParserOptions;
    FMainPath->setText(Q(parser.Path));
    FDescription->setPlainText(Q(options.Description));
    FOutputRootDir->setText(Q(FOptionsHandler.GetOutputRootDir()));
    SetRadioIndex(FFilesParsed, parser.FilesParsed);
    for (const auto &[box, field] : FChecks)
        box->setChecked(options.*field);
    FTemplatesDir->setText(Q(options.TemplatesDir));
    FTemplates = TListBox();
    for (const std::string &name : options.PrimaryTemplates)
        FTemplates.Add(name);
    ShowTemplates();
    FFileExtension->setText(Q(options.FileExtension));
    FCommentsTrimChars->setText(Q(options.CommentsTrimChars));
    FCommentsSkipWords->setText(Q(options.CommentsSkipWords));
    FCommentsSkipWords->setToolTip(Q(ListHint(options.CommentsSkipWords)));
    SetRadioIndex(FCommentsCollectMode, options.CommentsCollectMode);
    SetRadioIndex(FCommentsSubprogMode, options.CommentsSubprogMode);
    FParserFrame->LoadParserOptions(parser);
    FSwitchFrame->LoadSwitches(parser.Switches);
    if (ActivePage() == 0) FMainPath->setFocus();
}

void TProjectOptionsDialog::showEvent(QShowEvent *Event) {
    QDialog::showEvent(Event);
    if (ActivePage() == 0) FMainPath->setFocus();
}

int TProjectOptionsDialog::ActivePage() const {
    return FPageControl->currentIndex();
}

void TProjectOptionsDialog::ShowTemplates() {
    FShowingTemplates = true;
    FPrimaryTemplates->clear();
    for (const std::string &name : FTemplates.Items)
        FPrimaryTemplates->addItem(Q(name));
    FPrimaryTemplates->setCurrentRow(FTemplates.ItemIndex);
    FShowingTemplates = false;
    UpdateControlStates();
}

void TProjectOptionsDialog::SelectTemplate(int Index) {
    ListBoxSelect(FTemplates, Index);
    UpdateControlStates();
}

void TProjectOptionsDialog::UpdateControlStates() {
    const bool own = !FUseDefaultTemplates->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{FTemplatesDir, FSelTemplatesFolder, FTemplatesFolderLabel,
                                                             FPrimaryTemplatesLabel, FPrimaryTemplates})
        control->setEnabled(own);
    FAddTemplate->setEnabled(own && !FTemplatesDir->text().isEmpty());
    FDeleteTemplate->setEnabled(ListBoxHasSelection(FTemplates));
    FUp->setEnabled(ListBoxCanMoveUp(FTemplates));
    FDown->setEnabled(ListBoxCanMoveDown(FTemplates));
    FCompileChmProject->setEnabled(FCreateChmProjectFiles->isChecked());
    FJustKeepChmFile->setEnabled(FCompileChmProject->isChecked());
    for (QCheckBox *box : FSourceCodeOptions)
        box->setEnabled(FIncludeSourceCode->isChecked());
}

void TProjectOptionsDialog::CmdOKClick() {
    bool passed = true;
    if (TrimBlanks(FOutputRootDir->text().toStdString()).empty()) {
        ShowMessageBox(this, "\"Output root folder\" cannot be left blank", "TAV", MB_OK);
        FPageControl->setCurrentIndex(0);
        FOutputRootDir->setFocus();
        passed = false;
    }
    if (!FUseDefaultTemplates->isChecked() && FTemplates.Items.empty()) {
        ShowMessageBox(this, "No primary templates selected", "TAV", MB_OK);
        FPageControl->setCurrentIndex(1);
        // Without a templates folder "Add" is disabled: the folder comes first.
        (FAddTemplate->isEnabled() ? static_cast<QWidget *>(FAddTemplate) : FTemplatesDir)->setFocus();
        passed = false;
    }
    if (!passed) return;
    StoreProjectOptions();
    accept();
}

void TProjectOptionsDialog::StoreProjectOptions() {
    TDsProjectOptions &options = FOptionsHandler.Options;
    TParserOptions &parser = FOptionsHandler.ParserOptions;
    parser.Path = FMainPath->text().toStdString();
    options.Description = FDescription->toPlainText().toStdString();
    options.OutputRootDir = FOutputRootDir->text().toStdString();
    if (FFilesParsed->checkedId() >= 0) parser.FilesParsed = static_cast<std::uint8_t>(FFilesParsed->checkedId());
    for (const auto &[box, field] : FChecks)
        options.*field = box->isChecked();
    options.TemplatesDir = FTemplatesDir->text().toStdString();
    options.PrimaryTemplates = FTemplates.Items;
    options.FileExtension = FFileExtension->text().toStdString();
    options.CommentsTrimChars = FCommentsTrimChars->text().toStdString();
    options.CommentsSkipWords = FCommentsSkipWords->text().toStdString();
    if (FCommentsCollectMode->checkedId() >= 0)
        options.CommentsCollectMode = static_cast<std::uint8_t>(FCommentsCollectMode->checkedId());
    if (FCommentsSubprogMode->checkedId() >= 0)
        options.CommentsSubprogMode = static_cast<std::uint8_t>(FCommentsSubprogMode->checkedId());
    FParserFrame->StoreParserOptions(parser);
    FSwitchFrame->StoreSwitches(parser.Switches);
}

void TProjectOptionsDialog::CmdSelPathClick() {
    TOpenFileRequest request;
    request.Folder = FLastFolder;
    request.FileName = std::string(ExtractFileName(FMainPath->text().toStdString()));
    request.Filters = QtFileFilters(MainFileFilter(FParserFrame->SelectedPosition()));
    const std::vector<std::string> files = Prompts().OpenFileNames(this, request);
    if (files.empty()) return;
    FMainPath->setText(Q(files.front()));
    FLastFolder = ExcludeTrailingPathDelimiter(ExtractFilePath(files.front()));
}

void TProjectOptionsDialog::CmdSelSkipWordsClick() {
    std::string list = FCommentsSkipWords->text().toStdString();
    if (ExecuteSelectDialog(list, "Skip comment lines starting with these words", " Select skip words", true, false,
                            ListHelpContext, this))
        FCommentsSkipWords->setText(Q(list));
}

void TProjectOptionsDialog::CmdAddTemplateClick() {
    TOpenFileRequest request;
    request.Folder = FTemplatesDir->text().toStdString();
    request.Filters = {"XSL files (*.xsl)"};
    request.MultiSelect = true;
    for (const std::string &file : Prompts().OpenFileNames(this, request))
        FTemplates.Add(std::string(ExtractFileName(file)));
    ShowTemplates();
}

void TProjectOptionsDialog::CmdDeleteTemplateClick() {
    ListBoxDeleteSelected(FTemplates);
    ShowTemplates();
}

void TProjectOptionsDialog::CmdUpClick() {
    ListBoxMoveUp(FTemplates);
    ShowTemplates();
}

void TProjectOptionsDialog::CmdDownClick() {
    ListBoxMoveDown(FTemplates);
    ShowTemplates();
}

void TProjectOptionsDialog::CmdDefaultSwitchesClick() {
    SetDefaultSwitches(FOptionsHandler.ParserOptions.Switches);
    FSwitchFrame->LoadSwitches(FOptionsHandler.ParserOptions.Switches);
}

bool ExecuteProjectOptionsDialog(TDsProjectOptionsHandler &OptionsHandler, int &ActivePage,
                                 std::string &LastFolder, QWidget *Owner) {
    const auto dialog = CreateUnderWaitCursor([&] {
        return std::make_unique<TProjectOptionsDialog>(OptionsHandler, ActivePage, LastFolder, Owner);
    });
    if (dialog->exec() != QDialog::Accepted) return false;
    ActivePage = dialog->ActivePage();
    LastFolder = dialog->LastFolder();
    return true;
}

} // namespace tav

#include "app/select_files_dialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "app/dialog_helpers.h"
#include "foundation/paths.h"
#include "foundation/string_helpers.h"
#include "foundation/string_list.h"
#include "foundation/text.h"

namespace tav {

TSelectFilesDialog::TSelectFilesDialog(std::string_view List, const std::string &Header, const std::string &Caption,
                                       const std::string &Filter, std::string InitialDir, bool StayOnTop,
                                       int HelpContext, bool NamesOnly, QWidget *Owner)
    : QDialog(Owner), FFilters(QtFileFilters(Filter)), FLastFolder(std::move(InitialDir)), FNamesOnly(NamesOnly),
      FStayOnTop(StayOnTop) {
    setObjectName("SelectFilesDialog");
    setWindowTitle(QString::fromStdString(Caption));
    if (FStayOnTop) setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    const TBevelPanel panel = NewBevelPanel(this, layout, Header, "lblHeader");
    QWidget *const bevel = panel.Bevel;
    QVBoxLayout *const inner = panel.Inner;
    QLabel *const header = panel.Header;
    auto *listRow = new QHBoxLayout;
    FFiles = new QListWidget(bevel);
    FFiles->setObjectName("lbFiles");
    header->setBuddy(FFiles);
    listRow->addWidget(FFiles, 1);
    auto *side = new QVBoxLayout;
    auto *add = new QPushButton("&Add", bevel);
    add->setObjectName("CmdAdd");
    FRemove = new QPushButton("&Remove", bevel);
    FRemove->setObjectName("CmdRemove");
    FRemoveAll = new QPushButton("Remove All", bevel);
    FRemoveAll->setObjectName("CmdRemoveAll");
    for (QPushButton *button : {add, FRemove, FRemoveAll}) {
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    side->addStretch();
    listRow->addLayout(side);
    inner->addLayout(listRow, 1);

    layout->addWidget(NewDialogButtons(this, [HelpContext] { ShowHelp(HelpContext); }));

    connect(add, &QPushButton::clicked, this, [this] { CmdAddClick(); });
    connect(FRemove, &QPushButton::clicked, this, [this] { CmdRemoveClick(); });
    connect(FRemoveAll, &QPushButton::clicked, this, [this] { CmdRemoveAllClick(); });
    connect(FFiles, &QListWidget::currentRowChanged, this, [this](int row) {
        if (FShowing) return;
        ListBoxSelect(FBox, row);
        UpdateButtons();
    });

    TStringList entries;
    SplitSemicolonList(List, entries, true);
    for (const TStringItem &entry : entries)
        AddSorted(entry.Text);
    ShowList();
    resize(587, 399);
}

void TSelectFilesDialog::AddSorted(const std::string &Name) {
    const auto same = [&Name](const std::string &item) { return SameTextLocale(item, Name); };
    if (std::any_of(FBox.Items.begin(), FBox.Items.end(), same)) return;
    const auto place = std::find_if(FBox.Items.begin(), FBox.Items.end(),
                                    [&Name](const std::string &item) { return CompareTextLocale(item, Name) > 0; });
    FBox.Items.insert(place, Name);
    FBox.Selected.resize(FBox.Items.size(), false);
    FBox.ItemIndex = -1;
}

std::string TSelectFilesDialog::ListText() const {
    TStringList entries;
    for (const std::string &item : FBox.Items)
        entries.Add(item);
    return JoinSemicolonList(entries);
}

void TSelectFilesDialog::ShowList() {
    FShowing = true;
    FFiles->clear();
    for (const std::string &item : FBox.Items)
        FFiles->addItem(QString::fromStdString(item));
    FFiles->setCurrentRow(FBox.ItemIndex);
    FShowing = false;
    UpdateButtons();
}

void TSelectFilesDialog::UpdateButtons() {
    FRemove->setEnabled(ListBoxHasSelection(FBox));
    FRemoveAll->setEnabled(ListBoxHasItems(FBox));
}

void TSelectFilesDialog::CmdAddClick() {
    TOpenFileRequest request;
    request.Folder = FLastFolder;
    request.Filters = FFilters;
    request.MultiSelect = true;
    // A window kept on top would hide the file dialog.
    const bool onTop = FStayOnTop && isVisible();
    if (onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        show();
    }
    const std::vector<std::string> files = Prompts().OpenFileNames(this, request);
    if (onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
    }
    if (files.empty()) return;
    for (const std::string &file : files)
        AddSorted(FNamesOnly ? std::string(ExtractFileName(file)) : file);
    FLastFolder = std::string(ExtractFilePath(files.front()));
    ShowList();
}

void TSelectFilesDialog::CmdRemoveClick() {
    ListBoxDeleteSelected(FBox);
    ShowList();
}

void TSelectFilesDialog::CmdRemoveAllClick() {
    FBox = TListBox();
    ShowList();
}

bool ExecuteSelectFilesDialog(std::string &List, const std::string &Header, const std::string &Caption,
                              const std::string &Filter, const std::string &InitialDir, bool StayOnTop,
                              int HelpContext, bool NamesOnly, QWidget *Owner) {
    const auto dialog = CreateUnderWaitCursor([&] {
        return std::make_unique<TSelectFilesDialog>(List, Header, Caption, Filter, InitialDir, StayOnTop,
                                                    HelpContext, NamesOnly, Owner);
    });
    if (dialog->exec() != QDialog::Accepted) return false;
    List = dialog->ListText();
    return true;
}

} // namespace tav

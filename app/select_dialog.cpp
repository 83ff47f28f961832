#include "app/select_dialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

#include "app/dialog_helpers.h"
#include "foundation/string_helpers.h"
#include "foundation/string_list.h"
#include "foundation/text.h"
#include "source/text_trim.h"

namespace tav {

namespace {

constexpr int NormalWidth = 480;
constexpr int CheckWidth = 744;
constexpr int DialogHeight = 349;
constexpr int WideExtra = 200;

int IndexOfText(const TListBox &box, std::string_view text) {
    for (std::size_t i = 0; i < box.Items.size(); ++i)
        if (SameTextLocale(box.Items[i], text)) return static_cast<int>(i);
    return -1;
}

} // namespace

TSelectDialog::TSelectDialog(std::string_view List, const std::string &Header, const std::string &Caption,
                             bool ShowBrowse, bool Wide, int HelpContext, QWidget *Owner)
    : TSelectDialog(false, {}, Header, Caption, ShowBrowse, Wide, HelpContext, Owner) {
    TStringList entries;
    SplitSemicolonList(List, entries, true);
    for (const TStringItem &entry : entries)
        FBox.Add(entry.Text);
    AfterLoad();
}

TSelectDialog::TSelectDialog(bool Checks, const std::string &Hint, const std::string &Header,
                             const std::string &Caption, bool ShowBrowse, bool Wide, int HelpContext,
                             QWidget *Owner)
    : QDialog(Owner), FChecks(Checks) {
    setObjectName(Checks ? "SelectCheckDialog" : "SelectDialog");
    setWindowTitle(QString::fromStdString(Caption));
    auto *layout = new QVBoxLayout(this);
    const TBevelPanel panel = NewBevelPanel(this, layout, Header, "LblHeader");
    QWidget *const bevel = panel.Bevel;
    QVBoxLayout *const inner = panel.Inner;
    QLabel *const header = panel.Header;

    // The list with the arrows beside it, the hint, and the edit field with ".." under the arrows.
    auto *grid = new QGridLayout;
    FList = new QListWidget(bevel);
    FList->setObjectName(Checks ? "LbCheckItems" : "LbItems");
    header->setBuddy(FList);
    grid->addWidget(FList, 0, 0);
    auto *arrows = new QVBoxLayout;
    FUp = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), "", bevel);
    FUp->setObjectName("CmdUp");
    FUp->setToolTip("Move up");
    FDown = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), "", bevel);
    FDown->setObjectName("CmdDown");
    FDown->setToolTip("Move down");
    arrows->addWidget(FUp);
    arrows->addWidget(FDown);
    arrows->addStretch();
    grid->addLayout(arrows, 0, 1);

    auto *hint = new QLabel(QString::fromStdString(Hint), bevel);
    hint->setObjectName("LblHint");
    hint->setTextFormat(Qt::PlainText);
    hint->setVisible(Checks);
    grid->addWidget(hint, 1, 0);

    FElement = new QLineEdit(bevel);
    FElement->setObjectName("txtElement");
    grid->addWidget(FElement, 2, 0);
    QPushButton *browse = NewDotsButton(bevel, "CmdBrowse");
    browse->setVisible(ShowBrowse);
    grid->addWidget(browse, 2, 1, Qt::AlignLeft);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    inner->addLayout(grid, 1);

    auto *actionRow = new QHBoxLayout;
    FReplace = new QPushButton("&Replace", bevel);
    FReplace->setObjectName("CmdReplace");
    FAdd = new QPushButton("&Add", bevel);
    FAdd->setObjectName("CmdAdd");
    FDelete = new QPushButton("&Delete", bevel);
    FDelete->setObjectName("CmdDelete");
    for (QPushButton *button : {FReplace, FAdd, FDelete}) {
        button->setAutoDefault(false);
        actionRow->addWidget(button);
    }
    actionRow->addStretch();
    inner->addLayout(actionRow);

    layout->addWidget(NewDialogButtons(this, [HelpContext] { ShowHelp(HelpContext); }));

    connect(FAdd, &QPushButton::clicked, this, [this] { CmdAddClick(); });
    connect(FReplace, &QPushButton::clicked, this, [this] { CmdReplaceClick(); });
    connect(FDelete, &QPushButton::clicked, this, [this] { CmdDeleteClick(); });
    connect(FUp, &QPushButton::clicked, this, [this] { CmdUpClick(); });
    connect(FDown, &QPushButton::clicked, this, [this] { CmdDownClick(); });
    connect(browse, &QPushButton::clicked, this, [this] { CmdBrowseClick(); });
    connect(FElement, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FShowing) ItemClick(row);
    });
    connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int row = FList->row(item);
        if (FShowing || !FChecks || row < 0 || row >= static_cast<int>(FBox.Checked.size())) return;
        FBox.Checked[row] = item->checkState() == Qt::Checked;
    });

    resize((Checks ? CheckWidth : NormalWidth) + (Wide ? WideExtra : 0), DialogHeight);
}

void TSelectDialog::AfterLoad() {
    ListBoxSelectFirst(FBox);
    if (!FBox.Items.empty()) FLastFolder = FBox.Items.front();
    ShowList();
}

std::string TSelectDialog::ListText() const {
    TStringList entries;
    for (const std::string &item : FBox.Items)
        entries.Add(item);
    return JoinSemicolonList(entries);
}

void TSelectDialog::ShowList() {
    FShowing = true;
    FList->clear();
    for (std::size_t i = 0; i < FBox.Items.size(); ++i) {
        auto *item = new QListWidgetItem(QString::fromStdString(FBox.Items[i]), FList);
        if (FChecks) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(i < FBox.Checked.size() && FBox.Checked[i] ? Qt::Checked : Qt::Unchecked);
        }
    }
    FList->setCurrentRow(FBox.ItemIndex);
    FShowing = false;
    UpdateButtons();
}

void TSelectDialog::UpdateButtons() {
    const std::string text = FElement->text().toStdString();
    const bool selected = ListBoxHasSelection(FBox);
    FAdd->setEnabled(!text.empty());
    FDelete->setEnabled(selected);
    FUp->setEnabled(ListBoxCanMoveUp(FBox));
    FDown->setEnabled(ListBoxCanMoveDown(FBox));
    FReplace->setEnabled(selected && !text.empty() && !SameTextLocale(text, ListBoxSelectedText(FBox)));
}

void TSelectDialog::CmdAddClick() {
    const std::string text(TrimBlanks(FElement->text().toStdString()));
    if (!text.empty() && IndexOfText(FBox, text) < 0) {
        FBox.Add(text);
        ListBoxSelectLast(FBox);
    }
    ShowList();
}

void TSelectDialog::CmdReplaceClick() {
    if (!ListBoxHasSelection(FBox)) return;
    FBox.Items[FBox.ItemIndex] = FElement->text().toStdString();
    ShowList();
}

void TSelectDialog::CmdDeleteClick() {
    ListBoxDeleteSelected(FBox);
    ShowList();
}

void TSelectDialog::CmdUpClick() {
    ListBoxMoveUp(FBox);
    ShowList();
}

void TSelectDialog::CmdDownClick() {
    ListBoxMoveDown(FBox);
    ShowList();
}

void TSelectDialog::CmdBrowseClick() {
    std::vector<std::string> folders;
    if (!SelectFolders(FLastFolder, folders, 0, "", "", "", this) || folders.empty()) return;
    FLastFolder = folders.front();
    FElement->setText(QString::fromStdString(FLastFolder));
    CmdAddClick();
}

void TSelectDialog::ItemClick(int Index) {
    ListBoxSelect(FBox, Index);
    const std::string text = ListBoxSelectedText(FBox);
    if (ListBoxHasSelection(FBox)) {
        FElement->setText(QString::fromStdString(text));
        FLastFolder = text;
    }
    UpdateButtons();
}

TSelectCheckDialog::TSelectCheckDialog(std::string_view List, const std::string &Header, const std::string &Caption,
                                       const std::string &Hint, bool ShowBrowse, bool Wide, int HelpContext,
                                       QWidget *Owner)
    : TSelectDialog(true, Hint, Header, Caption, ShowBrowse, Wide, HelpContext, Owner) {
    TStringList entries;
    SplitCheckedList(List, entries, true);
    for (const TStringItem &entry : entries)
        FBox.Add(entry.Text, entry.Object == SubfoldersMarkerObject());
    AfterLoad();
}

std::string TSelectCheckDialog::ListText() const {
    TStringList entries;
    for (std::size_t i = 0; i < FBox.Items.size(); ++i)
        entries.AddObject(FBox.Items[i], FBox.Checked[i] ? SubfoldersMarkerObject() : nullptr);
    return JoinCheckedList(entries);
}

namespace {

// Runs a list editor built by Create; on OK List takes its list text.
template <typename TCreate>
bool RunListDialog(std::string &List, TCreate Create) {
    const std::unique_ptr<TSelectDialog> dialog = CreateUnderWaitCursor(Create);
    if (dialog->exec() != QDialog::Accepted) return false;
    List = dialog->ListText();
    return true;
}

} // namespace

bool ExecuteSelectDialog(std::string &List, const std::string &Header, const std::string &Caption, bool ShowBrowse,
                         bool Wide, int HelpContext, QWidget *Owner) {
    return RunListDialog(List, [&] {
        return std::make_unique<TSelectDialog>(List, Header, Caption, ShowBrowse, Wide, HelpContext, Owner);
    });
}

bool ExecuteSelectCheckDialog(std::string &List, const std::string &Header, const std::string &Caption,
                              const std::string &Hint, bool ShowBrowse, bool Wide, int HelpContext,
                              QWidget *Owner) {
    return RunListDialog(List, [&] {
        return std::make_unique<TSelectCheckDialog>(List, Header, Caption, Hint, ShowBrowse, Wide, HelpContext,
                                                    Owner);
    });
}

} // namespace tav

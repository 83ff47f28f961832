#include "app/dialog_helpers.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/process.h"

namespace tav {

namespace {

class TQtPrompts final : public IPrompts {
public:
    int MessageBox(QWidget *Owner, const std::string &Text, const std::string &Caption, int Flags) override {
        QMessageBox box(Owner);
        box.setTextFormat(Qt::PlainText);
        box.setWindowTitle(QString::fromStdString(Caption));
        box.setText(QString::fromStdString(Text));
        switch (Flags & 0xF0) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        switch (Flags & 0x0F) {
        case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Ok: return IDOK;
        default: return IDCANCEL;
        }
    }

    std::string SaveProjectFileName(QWidget *Owner, const std::string &Proposal) override {
        QFileDialog dialog(Owner);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter("Tarnwick projects (*.twk)");
        const QString proposal = QString::fromStdString(Proposal);
        if (QFileInfo(proposal).isDir())
            dialog.setDirectory(proposal);
        else if (!proposal.isEmpty())
            dialog.selectFile(proposal);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
};

class TLinkLabel final : public QLabel {
public:
    TLinkLabel(QWidget *Parent, std::function<void()> Click) : QLabel(Parent), FClick(std::move(Click)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *Event) override {
        QLabel::mouseReleaseEvent(Event);
        if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && FClick) FClick();
    }

private:
    std::function<void()> FClick;
};

TQtPrompts QtPrompts;
IPrompts *CurrentPrompts = &QtPrompts;

} // namespace

std::vector<std::string> IPrompts::OpenFileNames(QWidget *Owner, const TOpenFileRequest &Request) {
    QFileDialog dialog(Owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(Request.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!Request.Folder.empty()) dialog.setDirectory(QString::fromStdString(Request.Folder));
    QStringList filters;
    for (const std::string &filter : Request.Filters)
        filters << QString::fromStdString(filter);
    dialog.setNameFilters(filters);
    if (!Request.FileName.empty()) dialog.selectFile(QString::fromStdString(Request.FileName));
    std::vector<std::string> files;
    if (dialog.exec() != QDialog::Accepted) return files;
    for (const QString &file : dialog.selectedFiles())
        files.push_back(file.toStdString());
    return files;
}

IPrompts &Prompts() {
    return *CurrentPrompts;
}

void SetPrompts(IPrompts *Prompts) {
    CurrentPrompts = Prompts ? Prompts : &QtPrompts;
}

int ShowWarning(const std::string &Text) {
    return Prompts().MessageBox(QApplication::activeWindow(), Text, "Message", MB_OK | MB_ICONWARNING);
}

int ShowMessageBox(QWidget *Wnd, const std::string &Text, const std::string &Caption, int Flags) {
    return Prompts().MessageBox(Wnd, Text, Caption, Flags);
}

bool SelectFolders(const std::string &DefaultFolder, std::vector<std::string> &Paths, int Flags,
                   const std::string &Title, const std::string &FileNameLabel, const std::string &OkLabel,
                   QWidget *Owner) {
    Paths.clear();
    // Qt's own dialog: several folders can only be chosen through its views.
    QFileDialog dialog(Owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (Flags & sfHidePlaces) dialog.setSidebarUrls({});
    if (Flags & sfNoDereferenceLinks) dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (Flags & sfShowHidden) dialog.setFilter(dialog.filter() | QDir::Hidden);
    if (Flags & sfMultiSelect) {
        for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>())
            if (view->objectName() == "listView" || view->objectName() == "treeView")
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    if (!Title.empty()) dialog.setWindowTitle(QString::fromStdString(Title));
    if (!DefaultFolder.empty()) dialog.setDirectory(QString::fromStdString(DefaultFolder));
    if (!FileNameLabel.empty()) dialog.setLabelText(QFileDialog::FileName, QString::fromStdString(FileNameLabel));
    if (!OkLabel.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(OkLabel));
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    for (const QString &path : chosen) {
        if (path.isEmpty()) continue;
        Paths.push_back(path.toStdString());
        if (!(Flags & sfMultiSelect)) break;
    }
    return true;
}

TWaitCursor::TWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void ShowHelp(int Context) {
    OpenDocument(GetAppFolder() + "/help/" + std::to_string(Context) + ".html");
}

QDialogButtonBox *NewDialogButtons(QDialog *Dialog, std::function<void()> OnHelp, std::function<void()> OnOK) {
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("CmdOK");
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CmdCancel");
    QPushButton *help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setObjectName("CmdHelp");
    help->setAutoDefault(false);
    if (OnOK)
        QObject::connect(buttons, &QDialogButtonBox::accepted, Dialog, std::move(OnOK));
    else
        QObject::connect(buttons, &QDialogButtonBox::accepted, Dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, Dialog, std::move(OnHelp));
    return buttons;
}

TBevelPanel NewBevelPanel(QDialog *Dialog, QVBoxLayout *DialogLayout, const std::string &Header,
                          const char *HeaderName) {
    auto *bevel = new QFrame(Dialog);
    bevel->setObjectName("Bevel");
    bevel->setFrameShape(QFrame::StyledPanel);
    DialogLayout->addWidget(bevel, 1);
    auto *inner = new QVBoxLayout(bevel);
    auto *header = new QLabel(QString::fromStdString(Header), bevel);
    header->setObjectName(HeaderName);
    header->setTextFormat(Qt::PlainText);
    inner->addWidget(header);
    return {bevel, inner, header};
}

QPushButton *NewDotsButton(QWidget *Parent, const char *Name) {
    auto *button = new QPushButton("..", Parent);
    button->setObjectName(Name);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    const int width = QFontMetrics(font).horizontalAdvance("....") + 8;
    button->setFixedWidth(std::max(width, 28));
    button->setAutoDefault(false);
    return button;
}

TRadioGroup NewRadioGroup(QWidget *Parent, const char *Name, const char *Caption,
                          std::initializer_list<const char *> Items, int Columns) {
    TRadioGroup group;
    group.Box = new QGroupBox(Caption, Parent);
    group.Box->setObjectName(Name);
    group.Buttons = new QButtonGroup(group.Box);
    auto *grid = new QGridLayout(group.Box);
    int index = 0;
    for (const char *item : Items) {
        auto *radio = new QRadioButton(item, group.Box);
        group.Buttons->addButton(radio, index);
        grid->addWidget(radio, index / Columns, index % Columns);
        ++index;
    }
    for (int column = 0; column < Columns; ++column)
        grid->setColumnStretch(column, 1);
    return group;
}

void SetRadioIndex(QButtonGroup *Group, int Index) {
    if (QAbstractButton *button = Group->button(Index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group unchecks its last button only while it is not exclusive.
    Group->setExclusive(false);
    for (QAbstractButton *button : Group->buttons())
        button->setChecked(false);
    Group->setExclusive(true);
}

std::vector<std::string> QtFileFilters(std::string_view Filter) {
    std::vector<std::string> filters;
    while (!Filter.empty()) {
        const std::size_t bar = Filter.find('|');
        std::string_view name = Filter.substr(0, bar);
        std::string_view mask;
        if (bar == std::string_view::npos) {
            Filter = {};
        } else {
            Filter.remove_prefix(bar + 1);
            const std::size_t next = Filter.find('|');
            mask = Filter.substr(0, next);
            Filter = next == std::string_view::npos ? std::string_view() : Filter.substr(next + 1);
        }
        const std::size_t open = name.rfind('(');
        if (open != std::string_view::npos && name.back() == ')') name = name.substr(0, open);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        std::string masks(mask);
        std::replace(masks.begin(), masks.end(), ';', ' ');
        filters.push_back(std::string(name) + " (" + masks + ")");
    }
    return filters;
}

std::string ListHint(std::string_view S) {
    std::string hint(S);
    std::replace(hint.begin(), hint.end(), ';', '\n');
    return hint;
}

QLabel *NewPlainLabel(QWidget *Parent, const std::string &Text, int Left, int Top) {
    auto *label = new QLabel(Parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(Text));
    label->move(Left, Top);
    label->adjustSize();
    return label;
}

QLabel *NewLinkLabel(QWidget *Parent, const std::string &Text, int Left, int Top, std::function<void()> Click) {
    auto *label = new TLinkLabel(Parent, std::move(Click));
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(Text));
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet("color: blue");
    label->setCursor(Qt::PointingHandCursor);
    label->move(Left, Top);
    label->adjustSize();
    return label;
}

std::string ByteToStr(std::uint8_t B) {
    return std::to_string(B);
}

std::string DropLastChar(std::string_view S) {
    if (S.empty()) return {};
    std::size_t end = S.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(S[end]) & 0xC0) == 0x80)
        --end;
    return std::string(S.substr(0, end));
}

} // namespace tav

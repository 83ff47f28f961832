#include "app/dialog_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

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

    std::string SaveProjectFileName(QWidget *Owner, const std::string &Folder) override {
        QFileDialog dialog(Owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDirectory(QString::fromStdString(Folder));
        dialog.setNameFilter("Tarnwick projects (*.twk)");
        dialog.setDefaultSuffix("twk");
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
};

TQtPrompts QtPrompts;
IPrompts *CurrentPrompts = &QtPrompts;

} // namespace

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

#include "app/project_options_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "app/dialog_helpers.h"
#include "source/text_trim.h"
#include "project/project_options.h"

namespace tav {

TProjectOptionsDialog::TProjectOptionsDialog(TDsProjectOptionsHandler &OptionsHandler, int ActivePage,
                                             std::string LastFolder, QWidget *Owner)
    : QDialog(Owner), FOptionsHandler(OptionsHandler), FLastFolder(std::move(LastFolder)) {
    setWindowTitle("Project options");
    setObjectName("ProjectOptionsDialog");
    auto *layout = new QVBoxLayout(this);
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName("PageControl");
    layout->addWidget(FPageControl);
    auto *general = new QWidget;
    auto *form = new QFormLayout(general);
    auto *outputRoot = new QLineEdit(QString::fromStdString(FOptionsHandler.GetOutputRootDir()), general);
    outputRoot->setObjectName("txtOutputRootDir");
    form->addRow("Output root folder:", outputRoot);
    FPageControl->addTab(general, "&General");
    for (const char *caption : {"&Templates", "&Source", "&Parser", "S&witches"})
        FPageControl->addTab(new QWidget, caption);
    FPageControl->setCurrentIndex(ActivePage >= 0 && ActivePage < FPageControl->count() ? ActivePage : 0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { CmdOKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(692, 663);
}

int TProjectOptionsDialog::ActivePage() const {
    return FPageControl->currentIndex();
}

void TProjectOptionsDialog::UpdateControlStates() {}

void TProjectOptionsDialog::CmdOKClick() {
    auto *outputRoot = findChild<QLineEdit *>("txtOutputRootDir");
    if (TrimBlanks(outputRoot->text().toStdString()).empty()) {
        ShowMessageBox(this, "\"Output root folder\" cannot be left blank", "TAV", MB_OK);
        FPageControl->setCurrentIndex(0);
        outputRoot->setFocus();
        return;
    }
    StoreProjectOptions();
    accept();
}

void TProjectOptionsDialog::StoreProjectOptions() {
    FOptionsHandler.Options.OutputRootDir = findChild<QLineEdit *>("txtOutputRootDir")->text().toStdString();
}

bool ExecuteProjectOptionsDialog(TDsProjectOptionsHandler &OptionsHandler, int &ActivePage,
                                 std::string &LastFolder, QWidget *Owner) {
    std::unique_ptr<TProjectOptionsDialog> dialog;
    {
        TWaitCursor cursor;
        dialog = std::make_unique<TProjectOptionsDialog>(OptionsHandler, ActivePage, LastFolder, Owner);
    }
    if (dialog->exec() != QDialog::Accepted) return false;
    ActivePage = dialog->ActivePage();
    LastFolder = dialog->LastFolder();
    return true;
}

} // namespace tav

#include "app/preferences_dialog.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "app/dialog_helpers.h"
#include "foundation/paths.h"

namespace tav {

namespace {

constexpr int PreferencesHelpContext = 9;

} // namespace

TAppOptionsDialog::TAppOptionsDialog(const TDsAppOptions &Options, QWidget *Owner)
    : QDialog(Owner), FOptions(Options) {
    setObjectName("AppOptionsDialog");
    setWindowTitle("Preferences");
    auto *layout = new QVBoxLayout(this);
    auto box = [this, layout](const char *name, const char *caption, bool checked) {
        auto *check = new QCheckBox(caption, this);
        check->setObjectName(name);
        check->setChecked(checked);
        layout->addWidget(check);
        return check;
    };
    FLoadLatestProject = box("chkLoadLatestProject", "Load project at startup", FOptions.LoadLastProject);
    FAutoSave = box("chkAutoSave", "Auto-save project when generating", FOptions.AutoSave);
    FInform = box("chkInform", "Inform about new versions", FOptions.InformNewVersions);
    layout->addSpacing(8);
    auto *label = new QLabel("CHM compiler path:", this);
    label->setObjectName("lblChmCompilerPath");
    layout->addWidget(label);
    auto *pathRow = new QHBoxLayout;
    FChmCompilerPath = new QLineEdit(QString::fromStdString(FOptions.ChmCompilerPath), this);
    FChmCompilerPath->setObjectName("txtChmCompilerPath");
    label->setBuddy(FChmCompilerPath);
    pathRow->addWidget(FChmCompilerPath);
    QPushButton *browse = NewDotsButton(this, "CmdChmCompilerPath");
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);
    layout->addStretch();

    layout->addWidget(NewDialogButtons(this, [] { ShowHelp(PreferencesHelpContext); }, [this] { CmdOKClick(); }));
    connect(browse, &QPushButton::clicked, this, [this] { CmdChmCompilerPathClick(); });
    resize(526, 227);
}

void TAppOptionsDialog::CmdOKClick() {
    FOptions.LoadLastProject = FLoadLatestProject->isChecked();
    FOptions.AutoSave = FAutoSave->isChecked();
    FOptions.InformNewVersions = FInform->isChecked();
    FOptions.ChmCompilerPath = FChmCompilerPath->text().toStdString();
    accept();
}

void TAppOptionsDialog::CmdChmCompilerPathClick() {
    TOpenFileRequest request;
    // The help compiler is any program here: no file type is singled out.
    request.Filters = {"All files (*)"};
    request.Folder = std::string(ExtractFilePath(FChmCompilerPath->text().toStdString()));
    const std::vector<std::string> files = Prompts().OpenFileNames(this, request);
    if (!files.empty()) FChmCompilerPath->setText(QString::fromStdString(files.front()));
}

bool ExecutePreferencesDialog(TDsAppOptions &Options, QWidget *Owner) {
    const auto dialog = CreateUnderWaitCursor([&] { return std::make_unique<TAppOptionsDialog>(Options, Owner); });
    if (dialog->exec() != QDialog::Accepted) return false;
    Options = dialog->Options();
    return true;
}

} // namespace tav

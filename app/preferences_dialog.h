// The "Preferences" dialog: four of the program's settings (load the last project at start-up, save the
// project when a build starts, tell about new versions, the help compiler's path), edited on a copy.
#pragma once

#include <QDialog>

#include "app/app_handler.h"

class QCheckBox;
class QLineEdit;

namespace tav {

class TAppOptionsDialog final : public QDialog {
public:
    // The controls show the four settings of Options.
    explicit TAppOptionsDialog(const TDsAppOptions &Options, QWidget *Owner = nullptr);

    // The controls into the copy, then closes with OK.
    void CmdOKClick();
    // The file dialog for the help compiler; a chosen file replaces the path.
    void CmdChmCompilerPathClick();
    const TDsAppOptions &Options() const { return FOptions; }

private:
    TDsAppOptions FOptions;
    QCheckBox *FLoadLatestProject = nullptr;
    QCheckBox *FAutoSave = nullptr;
    QCheckBox *FInform = nullptr;
    QLineEdit *FChmCompilerPath = nullptr;
};

// True when confirmed with OK: Options then holds the edited settings; otherwise it is unchanged.
bool ExecutePreferencesDialog(TDsAppOptions &Options, QWidget *Owner = nullptr);

} // namespace tav

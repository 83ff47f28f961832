// What the dialog tests share: a recorder of the prompts (message boxes and file-open dialogs), and a
// hook that acts on the next modal dialog once the code under test shows it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/dialog_helpers.h"

namespace tav::test_support {

// Records every message box (answered OK) and every file-open request (answered with Files, once).
class TDialogPrompts final : public IPrompts {
public:
    TDialogPrompts() { SetPrompts(this); }
    ~TDialogPrompts() override { SetPrompts(nullptr); }

    int MessageBox(QWidget *, const std::string &Text, const std::string &, int) override {
        Messages.push_back(Text);
        return IDOK;
    }
    std::string SaveProjectFileName(QWidget *, const std::string &) override { return {}; }
    std::vector<std::string> OpenFileNames(QWidget *, const TOpenFileRequest &Request) override {
        Requests.push_back(Request);
        return std::exchange(Files, {});
    }

    std::vector<std::string> Messages;
    std::vector<TOpenFileRequest> Requests;
    std::vector<std::string> Files;
};

// Runs Action once on the first modal dialog that shows while this lives.
class TOnModal {
public:
    explicit TOnModal(std::function<void(QDialog &)> Action) : FAction(std::move(Action)) {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || Ran) return;
            Ran = true;
            FTimer.stop();
            FAction(*dialog);
        });
        FTimer.start(10);
    }
    bool Ran = false;

private:
    std::function<void(QDialog &)> FAction;
    QTimer FTimer;
};

// The widget of that name and type inside Parent; fails the test when there is none.
template <typename T>
T *Child(const QObject &Parent, const char *Name) {
    T *child = Parent.findChild<T *>(Name);
    if (!child) throw std::runtime_error(std::string("no child ") + Name);
    return child;
}

} // namespace tav::test_support

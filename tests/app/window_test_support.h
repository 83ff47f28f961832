// What the window tests share: a recorder of message boxes and file dialogs, a recorder of opened links,
// a hook for the next modal dialog, and a window on settings in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialog_helpers.h"
#include "app/main_window.h"
#include "app/maker_links.h"
#include "foundation/platform_test_support.h"
#include "qt_test_support.h"

namespace tav::test_support {

// Records every message box and answers from a list (then No).
class TPromptRecorder final : public IPrompts {
public:
    TPromptRecorder() { SetPrompts(this); }
    ~TPromptRecorder() override { SetPrompts(nullptr); }

    int MessageBox(QWidget *, const std::string &Text, const std::string &Caption, int) override {
        Boxes.push_back(Caption + ": " + Text);
        if (Answers.empty()) return IDNO;
        const int answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }
    std::string SaveProjectFileName(QWidget *, const std::string &Proposal) override {
        Boxes.push_back("Save As " + Proposal);
        return SaveAs;
    }
    std::vector<std::string> OpenFileNames(QWidget *, const TOpenFileRequest &Request) override {
        Boxes.push_back("Open " + Request.Folder);
        return Open.empty() ? std::vector<std::string>() : std::vector<std::string>{Open};
    }

    std::vector<std::string> Boxes;
    std::vector<int> Answers;
    std::string SaveAs;
    std::string Open;
};

// A window on settings in a temporary folder, and a project there with a main file.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        TestApplication();
        ProjectFile = Folder.Write("p/Demo.twk", "[General]\r\nOutputRootDir=out\r\n[Project]\r\nPath=Demo.dpr\r\n");
    }
    TStartOptions Start(std::vector<std::string> args = {}) const {
        TStartOptions start;
        start.Args = std::move(args);
        start.IniFileName = Folder / "tav.ini";
        // A version page nobody answers (port 1 is never served): the check at start stays silent.
        start.Addresses = {"http://127.0.0.1:1/version", "", "https://velkora.invalid/", ""};
        return start;
    }
    std::string Enabled(const TMF &window) const {
        std::string flags;
        for (const TActionDef &def : MainActionDefs())
            flags += window.Action(def.Name)->isEnabled() ? '1' : '0';
        return flags;
    }

    test_support::THomeSandbox Home;
    TTempFolder Folder;
    std::string ProjectFile;
    TPromptRecorder Prompts;
};

class TLinkRecorder final : public ILinkOpener {
public:
    TLinkRecorder() { SetLinkOpener(this); }
    ~TLinkRecorder() override { SetLinkOpener(nullptr); }
    void OpenUrl(const std::string &Url) override { Urls.push_back(Url); }
    std::vector<std::string> Urls;
};

// A picture of the widget, kept beside the test program as Name.png.
inline void SavePicture(QWidget &Widget, const std::string &Name) {
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    Widget.grab().save(QString::fromStdString((folder / (Name + ".png")).string()));
}

// Runs Handler on the first modal dialog of class D that shows within ten seconds (the caller then opens
// it); Handler closes it.
template <class D> void WhenModal(std::function<void(D &)> Handler) {
    auto *timer = new QTimer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(timer, &QTimer::timeout, [timer, Handler, end] {
        auto *dialog = dynamic_cast<D *>(QApplication::activeModalWidget());
        if (!dialog && std::chrono::steady_clock::now() < end) return;
        timer->stop();
        timer->deleteLater();
        if (dialog) Handler(*dialog);
    });
    timer->start(10);
}

} // namespace tav::test_support

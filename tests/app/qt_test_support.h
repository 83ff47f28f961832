// The one QApplication of the app tests: offscreen (an 800 x 800 screen at 96 dpi) unless the test
// program runs under Xvfb for the screen tests (TAV_TEST_XVFB=1).
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace tav::test_support {

inline bool UnderXvfb() {
    const char *value = std::getenv("TAV_TEST_XVFB");
    return value && std::string(value) == "1";
}

inline QApplication &TestApplication() {
    static int argc = 1;
    static char name[] = "test_app";
    static char *argv[] = {name, nullptr};
    // Kept to the end of the process: Qt objects of other tests may still refer to it.
    static QApplication *app = [] {
        if (!UnderXvfb()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Serves events until `done` holds or the time is up; returns `done()`.
inline bool ProcessEventsUntil(const std::function<bool()> &done, int milliseconds = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace tav::test_support

// The new-version check against a web server on 127.0.0.1 that the tests start: the page formats, the
// comparison, the reports of the window, and that neither check blocks the window or its end.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>

#include "app/new_version_dialog.h"
#include "app/version_check.h"
#include "foundation/exceptions.h"
#include "http_test_server.h"
#include "window_test_support.h"

namespace tav {
namespace {

using test_support::ProcessEventsUntil;
using test_support::THttpTestServer;

TEST(VersionCheck, ParseVersion) {
    const struct {
        const char *Text;
        bool Understood;
        TVersion Version;
    } cases[] = {
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"1.2", true, {1, 2, 0, 0}},
        {"2", true, {2, 0, 0, 0}},
        {"10.0.0.345", true, {10, 0, 0, 345}},
        {"1..3", true, {1, 0, 3, 0}},
        {"1.x", false, {1, 0, 0, 0}},
        {"1.2.3.4.5", false, {1, 2, 3, 0}},
        {"-1", false, {}},
        {"1 .2", false, {}},
        {"99999999999", false, {}},
    };
    for (const auto &c : cases) {
        TVersion version{9, 9, 9, 9};
        EXPECT_EQ(ParseVersion(c.Text, version), c.Understood) << c.Text;
        EXPECT_EQ(version, c.Version) << c.Text;
    }
}

// One server, one table: the page, its status, the program's version and the newer version found.
TEST(VersionCheck, PagesAgainstTheProgramsVersion) {
    THttpTestServer server;
    const std::string body150 = "<html><head><title>TAV</title></head><body>1.5.0.0</body></html>";
    const struct {
        const char *Name;
        THttpTestServer::TReply Reply;
        const char *Current;
        const char *Newer;
    } cases[] = {
        {"newer build", {200, "1.2.3.4"}, "1.2.3.3", "1.2.3.4"},
        {"the same", {200, "1.2.3.4"}, "1.2.3.4", ""},
        {"older", {200, "1.2.3.4"}, "1.3.0.0", ""},
        {"newer major", {200, "2"}, "1.9.9.9", "2"},
        {"blanks and line ends", {200, "\r\n 1.2.3.4 \r\n"}, "1.0.0.0", "1.2.3.4"},
        {"150 characters, the body holds it", {200, body150 + std::string(150 - body150.size(), ' ')}, "1.0.0.0",
         "1.5.0.0"},
        {"99 characters", {200, "1.5.0.0" + std::string(92, ' ')}, "1.0.0.0", "1.5.0.0"},
        {"exactly 100 characters", {200, "1.5.0.0" + std::string(93, ' ')}, "1.0.0.0", ""},
        {"150 characters without a body", {200, "1.5.0.0" + std::string(143, ' ')}, "1.0.0.0", ""},
        {"not a number", {200, "1.x.0.0"}, "1.0.0.0", ""},
        {"not found", {404, "1.9.9.9"}, "1.0.0.0", ""},
        {"more than 64 KiB", {200, "1.9.9.9" + std::string(70000, ' ')}, "1.0.0.0", ""},
        {"no answer", {200, "1.9.9.9", 0, true}, "1.0.0.0", ""},
    };
    THttpLimits limits;
    limits.TotalTimeoutMs = 500;
    for (const auto &c : cases) {
        server.SetReply(c.Reply);
        EXPECT_EQ(CheckForNewerVersion(server.Url(), c.Current, false, limits), c.Newer) << c.Name;
    }
    // Asked to, the check says why it found nothing.
    server.SetReply({404, "1.9.9.9"});
    try {
        CheckForNewerVersion(server.Url(), "1.0.0.0", true, limits);
        ADD_FAILURE() << "no error";
    } catch (const EOwnHandledError &error) {
        EXPECT_EQ(error.Message(), "Could not get version info from " + server.Url());
    }
}

TEST(VersionCheck, OnlyWebAddressesAreFetched) {
    test_support::TTempFolder folder;
    const std::string file = folder.Write("version.txt", "1.2.3.4");
    std::string text;
    EXPECT_FALSE(HttpGetString("file://" + file, text));
    EXPECT_EQ(text, "");
}

class VersionReportTest : public test_support::WindowTest {
protected:
    // A window whose version page is the server's, at the given program version.
    std::unique_ptr<TMF> Window(const std::string &version) {
        TStartOptions start = Start();
        start.Addresses.VersionPage = Server.Url();
        start.Addresses.OrderPage = "https://velkora.invalid/order";
        start.AppVersion = version;
        return std::make_unique<TMF>(start);
    }
    // Runs the manual check and waits for its report.
    void CheckNow(TMF &window) {
        const std::size_t before = Prompts.Boxes.size();
        window.Action("acCheckNewerVersion")->trigger();
        ASSERT_TRUE(ProcessEventsUntil([&] { return Prompts.Boxes.size() > before; }));
    }
    THttpTestServer Server;
};

TEST_F(VersionReportTest, ManualCheckReports) {
    const struct {
        THttpTestServer::TReply Reply;
        const char *Program;
        std::string Box;
    } cases[] = {
        {{200, "1.2.3.4"}, "1.2.3.3",
         "Information: There is a newer version 1.2.3.4 available at our web site.\nYour current version is 1.2.3.3"},
        {{200, "1.2.3.4"}, "1.2.3.4", "Information: Your version 1.2.3.4 is the current one"},
        {{200, "11.0.0.0"}, "10.4.0.0",
         "Information: There is a newer version 11.0.0.0 available at our web site.\nYour current version is 10.4.0.0"},
        {{404, "9.9.9.9"}, "1.2.3.4", "Error: Could not get version info from " + Server.Url()},
    };
    for (const auto &c : cases) {
        Server.SetReply(c.Reply);
        auto window = Window(c.Program);
        Prompts.Boxes.clear();
        CheckNow(*window);
        EXPECT_EQ(Prompts.Boxes, std::vector<std::string>{c.Box}) << c.Program;
    }
}

TEST_F(VersionReportTest, ANewMajorVersionOpensTheDialog) {
    Server.SetReply({200, "10.0.0.0"});
    auto window = Window("9.1.0.0");
    std::string text, order, caption;
    QSize size;
    test_support::WhenModal<TNewVerDialog>([&](TNewVerDialog &dialog) {
        test_support::SavePicture(dialog, "new_version_dialog");
        caption = dialog.windowTitle().toStdString();
        size = dialog.size();
        text = dialog.lblText->text().toStdString();
        order = dialog.lblOrder->text().toStdString() + " " + dialog.lblUrlOrders->text().toStdString();
        dialog.OKButton->click();
    });
    window->Action("acCheckNewerVersion")->trigger();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !text.empty(); }));
    EXPECT_EQ(caption, "Message");
    EXPECT_EQ(size, QSize(389, 224));
    EXPECT_EQ(text, "There is a new major version 10.0.0.0\nGet more information at our web site.");
    EXPECT_EQ(order, "Order the new version: https://velkora.invalid/order");
    EXPECT_TRUE(Prompts.Boxes.empty());
}

TEST_F(VersionReportTest, TheCheckAtStartIsReportedOnceAtTheNextUpdateOrAction) {
    Server.SetReply({200, "1.2.3.4"});
    auto window = Window("1.2.3.3");
    window->show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window->NewerVersionText().empty(); }));
    EXPECT_TRUE(Prompts.Boxes.empty());
    const bool toolbar = window->Action("acViewShowToolbar")->isChecked();
    window->Action("acViewShowToolbar")->trigger();
    window->UpdateActions();
    window->UpdateActions();
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].substr(0, 38), "Information: There is a newer version ");
    // The action itself ran too.
    EXPECT_NE(window->Action("acViewShowToolbar")->isChecked(), toolbar);
}

TEST_F(VersionReportTest, ASlowCheckLeavesTheWindowServingEvents) {
    Server.SetReply({200, "1.2.3.4", 500});
    auto window = Window("1.2.3.4");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    const auto started = std::chrono::steady_clock::now();
    window->Action("acCheckNewerVersion")->trigger();
    const auto returned = std::chrono::steady_clock::now();
    EXPECT_LT(returned - started, std::chrono::milliseconds(200));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Prompts.Boxes.empty(); }));
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(Prompts.Boxes, std::vector<std::string>{"Information: Your version 1.2.3.4 is the current one"});
}

TEST_F(VersionReportTest, QuittingWhileTheServerHangsIsQuick) {
    Server.SetReply({200, "", 0, true});
    auto window = Window("1.0.0.0");
    window->show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Server.Requests() > 0; }));
    window->Action("acCheckNewerVersion")->trigger();
    const auto started = std::chrono::steady_clock::now();
    window.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Prompts.Boxes.empty());
}

// No check at start without a version page, nor in the unattended run (its box would wait for an answer).
TEST_F(VersionReportTest, NoCheckAtStartWithoutAPageOrUnattended) {
    Server.SetReply({200, "9.9.9.9"});
    for (const bool unattended : {false, true}) {
        TStartOptions start = Start();
        start.Unattended = unattended;
        if (unattended)
            start.Addresses.VersionPage = Server.Url();
        else
            start.Addresses = {};
        TMF window(start);
        window.show();
        ProcessEventsUntil([] { return false; }, 300);
        EXPECT_EQ(window.Action("acCheckNewerVersion")->isEnabled(), unattended);
        window.UpdateActions();
        EXPECT_EQ(window.Action("acHelpBrowseVelkora")->isEnabled(), unattended);
    }
    EXPECT_EQ(Server.Requests(), 0);
    EXPECT_TRUE(Prompts.Boxes.empty());
}

} // namespace
} // namespace tav

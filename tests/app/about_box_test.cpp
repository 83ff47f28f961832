// The About box: texts, size and the links it opens; it and the new-version dialog close on Enter and Escape.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "app/about_box.h"
#include "app/new_version_dialog.h"
#include "window_test_support.h"

namespace tav {
namespace {

const TMakerAddresses Addresses{"", "", "https://velkora.invalid/", "support@velkora.invalid"};

TEST(AboutBox, TextsAndLinks) {
    test_support::TestApplication();
    test_support::TLinkRecorder links;
    TAppAboutBox box("Copyright (c) 2026 Velkora", "TAV - Tarnwick", "3.2.0.17", Addresses);
    EXPECT_EQ(box.windowTitle(), "About TAV - Tarnwick");
    EXPECT_EQ(box.size(), QSize(384, 345));
    EXPECT_EQ(box.lblAppName->text(), "TAV - Tarnwick");
    EXPECT_EQ(box.lblVer->text(), "Version 3.2.0.17");
    EXPECT_EQ(box.lblCopyright->text(), "Copyright (c) 2026 Velkora");
    EXPECT_EQ(box.lblWeb->text(), "Visit Velkora on the Internet:");
    EXPECT_EQ(box.LblWebLink->text(), "Velkora Web Site");
    EXPECT_EQ(box.lblMail->text(), "Send a mail to Velkora:");
    EXPECT_EQ(box.LblMailLink->text(), "support@velkora.invalid");
    EXPECT_EQ(box.lblExtraInfo->text(), "");
    EXPECT_EQ(box.OKButton->text(), "Close");
    EXPECT_EQ(box.OKButton->geometry(), QRect(64, 308, 60, 20));

    // A click on each link.
    box.show();
    test_support::SavePicture(box, "about_box");
    QTest::mouseClick(box.LblWebLink, Qt::LeftButton);
    QTest::mouseClick(box.LblMailLink, Qt::LeftButton);
    QTest::mouseClick(box.LblMailLink, Qt::RightButton);
    EXPECT_EQ(links.Urls, (std::vector<std::string>{"https://velkora.invalid/", "mailto:support@velkora.invalid"}));
}

TEST(AboutBox, WithoutAddressesThereAreNoLinks) {
    test_support::TestApplication();
    test_support::TLinkRecorder links;
    TAppAboutBox box("", "TAV - Tarnwick", "1.0.0.0", TMakerAddresses{});
    box.show();
    EXPECT_FALSE(box.LblWebLink->isVisible());
    EXPECT_FALSE(box.LblMailLink->isVisible());
    box.LblWebLinkClick();
    box.LblMailLinkClick();
    EXPECT_TRUE(links.Urls.empty());
}

// Both boxes of the Help menu close with Enter (their one button) and Escape.
TEST(AboutBox, EnterAndEscapeCloseTheHelpBoxes) {
    test_support::TestApplication();
    const std::function<std::unique_ptr<QDialog>()> boxes[] = {
        [] { return std::make_unique<TAppAboutBox>("", "TAV - Tarnwick", "1.0.0.0", Addresses); },
        [] { return std::make_unique<TNewVerDialog>("2.0.0.0", "https://velkora.invalid/order"); },
    };
    for (const auto &make : boxes) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            const std::unique_ptr<QDialog> box = make();
            int result = -1;
            QObject::connect(box.get(), &QDialog::finished, [&](int code) { result = code; });
            box->show();
            QTest::keyClick(box.get(), key);
            EXPECT_EQ(result, key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected) << key;
        }
    }
}

} // namespace
} // namespace tav

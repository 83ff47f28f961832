#include "app/about_box.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include <functional>

#include "app/dialog_helpers.h"

namespace tav {

TAppAboutBox::TAppAboutBox(const std::string &Copyright, const std::string &AppName, const std::string &Version,
                           TMakerAddresses Addresses, QWidget *Parent)
    : QDialog(Parent), FAddresses(std::move(Addresses)) {
    setWindowTitle(QString::fromStdString("About " + AppName));
    setFixedSize(384, 345);
    QFont font("Tahoma");
    font.setPointSize(10);
    setFont(font);

    auto *icon = new QLabel(this);
    icon->setGeometry(16, 17, 38, 38);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));

    lblAppName = NewPlainLabel(this, AppName, 64, 13);
    QFont nameFont("MS Sans Serif");
    nameFont.setPointSize(11);
    nameFont.setBold(true);
    lblAppName->setFont(nameFont);
    lblAppName->setStyleSheet("color: navy");
    lblAppName->adjustSize();
    lblVer = NewPlainLabel(this, "Version " + Version, 64, 38);
    lblCopyright = NewPlainLabel(this, Copyright, 64, 58);

    // Without an address the line and its link are left out.
    lblWeb = NewPlainLabel(this, "Visit Velkora on the Internet:", 64, 106);
    LblWebLink = NewLinkLabel(this, "Velkora Web Site", 64, 125, [this] { LblWebLinkClick(); });
    lblWeb->setVisible(!FAddresses.WebSite.empty());
    LblWebLink->setVisible(!FAddresses.WebSite.empty());
    lblMail = NewPlainLabel(this, "Send a mail to Velkora:", 64, 150);
    LblMailLink = NewLinkLabel(this, FAddresses.SupportMail, 64, 169, [this] { LblMailLinkClick(); });
    lblMail->setVisible(!FAddresses.SupportMail.empty());
    LblMailLink->setVisible(!FAddresses.SupportMail.empty());

    lblExtraInfo = NewPlainLabel(this, "", 64, 197);
    lblExtraInfo->setFixedSize(300, 70);

    OKButton = new QPushButton("Close", this);
    OKButton->setGeometry(64, 308, 60, 20);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Escape closes any dialog (reject); Enter presses the default button.
}

void TAppAboutBox::LblWebLinkClick() {
    OpenLink(FAddresses.WebSite);
}

void TAppAboutBox::LblMailLinkClick() {
    if (!FAddresses.SupportMail.empty()) OpenLink("mailto:" + FAddresses.SupportMail);
}

void ShowAboutBox(QWidget *Owner, const std::string &Copyright, const std::string &AppName,
                  const std::string &Version) {
    TAppAboutBox box(Copyright, AppName, Version, BuildMakerAddresses(), Owner);
    box.exec();
}

} // namespace tav

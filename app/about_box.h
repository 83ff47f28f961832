// The About box: the program's name, version and copyright, a link to the maker's web site and one for a
// mail to the maker's support address.
#pragma once

#include <QDialog>

#include <string>

#include "app/maker_links.h"

class QLabel;
class QPushButton;

namespace tav {

class TAppAboutBox final : public QDialog {
public:
    TAppAboutBox(const std::string &Copyright, const std::string &AppName, const std::string &Version,
                 TMakerAddresses Addresses = BuildMakerAddresses(), QWidget *Parent = nullptr);

    void LblWebLinkClick();
    void LblMailLinkClick();

    QLabel *lblAppName = nullptr;
    QLabel *lblVer = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblWeb = nullptr;
    QLabel *LblWebLink = nullptr;
    QLabel *lblMail = nullptr;
    QLabel *LblMailLink = nullptr;
    QLabel *lblExtraInfo = nullptr;
    QPushButton *OKButton = nullptr;

private:
    TMakerAddresses FAddresses;
};

// Shows the box modally.
void ShowAboutBox(QWidget *Owner, const std::string &Copyright, const std::string &AppName,
                  const std::string &Version);

} // namespace tav

#include "app/maker_links.h"

#include <QDesktopServices>
#include <QUrl>

#include "foundation/version_info.h"

namespace tav {

namespace {

class TDesktopLinkOpener final : public ILinkOpener {
public:
    void OpenUrl(const std::string &Url) override {
        const QUrl url(QString::fromStdString(Url), QUrl::StrictMode);
        // Only web and mail links: a configured address never starts a local program.
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto"))
            QDesktopServices::openUrl(url);
    }
};

TDesktopLinkOpener DesktopLinkOpener;
ILinkOpener *CurrentLinkOpener = &DesktopLinkOpener;

} // namespace

TMakerAddresses BuildMakerAddresses() {
    return {version_info::VersionPageUrl, version_info::OrderPageUrl, version_info::WebSiteUrl,
            version_info::SupportMail};
}

ILinkOpener &LinkOpener() {
    return *CurrentLinkOpener;
}

void SetLinkOpener(ILinkOpener *Opener) {
    CurrentLinkOpener = Opener ? Opener : &DesktopLinkOpener;
}

void OpenLink(const std::string &Url) {
    if (!Url.empty()) LinkOpener().OpenUrl(Url);
}

} // namespace tav

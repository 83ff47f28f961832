// The maker's addresses compiled into the program (version page, order page, web site, support mail), and
// the opening of web and mail links through the desktop, behind an interface that tests replace.
#pragma once

#include <string>

namespace tav {

struct TMakerAddresses {
    std::string VersionPage; // empty: no version check
    std::string OrderPage;
    std::string WebSite; // empty: no link
    std::string SupportMail;
};

// The addresses this build was configured with.
TMakerAddresses BuildMakerAddresses();

class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    virtual void OpenUrl(const std::string &Url) = 0;
};

// The opener in use: the desktop's unless a test installed its own (null restores it).
ILinkOpener &LinkOpener();
void SetLinkOpener(ILinkOpener *Opener);

// Opens a web address or "mailto:" link; an empty one does nothing, a failure is not reported.
void OpenLink(const std::string &Url);

} // namespace tav

#include "site/site_builder.h"

namespace tav {

void TSiteBuilder::ExpandSourceTag(TPageContext &page, std::uint8_t code, TAbsElement *, int, std::string &value) {
    const TAbsElement *e = page.Producer.Element;
    switch (code) {
    case tagInit:
    case tagFin:
    case tagMainCode: value = e ? "" : "-"; break;
    case tagCODEOFF:
        if (page.Producer.Capturing) page.Producer.StopCapture(-10);
        break;
    default: break;
    }
}

} // namespace tav

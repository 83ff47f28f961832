// The tags of the site builder's template pass and output pass.
#include <climits>

#include "foundation/exceptions.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "model/element_classes.h"
#include "model/element_tests.h"
#include "project/code_handler.h"
#include "project/project_options.h"
#include "site/module_queries.h"
#include "site/project_xml.h"
#include "site/site_builder.h"

namespace tav {

namespace {

struct TTagWord {
    const char *Word;
    std::uint8_t Code;
};

// Tested in this order; a name only has to begin with the word.
constexpr TTagWord TagWords[] = {
    {"DocName", tagDocName},
    {"DocPath", tagDocPath},
    {"Extension", tagExtension},
    {"Source", tagSource},
    {"Init", tagInit},
    {"IdName", tagIdName},
    {"Fin", tagFin},
    {"MainCode", tagMainCode},
    {"DeclByID", tagDeclByID},
    {"Decl", tagDecl},
    {"DfmHier", tagDfmHier},
    {"TotalHier", tagTotalHier},
    {"FullUpDownHier", tagFullUpDownHier},
    {"FullUpHier", tagFullUpHier},
    {"UpHier", tagUpHier},
    {"DownHier", tagDownHier},
    {"UpDownHier", tagUpDownHier},
    {"AllModCallsHier", tagAllModCallsHier},
    {"ModCallsHier", tagModCallsHier},
    {"ModCalledByHier", tagModCalledByHier},
    {"CallsHier", tagCallsHier},
    {"CalledByHier", tagCalledByHier},
    {"IMGON", tagIMGON},
    {"IMGOFF", tagIMGOFF},
    {"CODEON", tagCODEON},
    {"CODEOFF", tagCODEOFF},
    {"URLAON", tagURLAON},
    {"URLAOFF", tagURLAOFF},
    {"URLBON", tagURLBON},
    {"URLBOFF", tagURLBOFF},
};

bool StartsWithWord(const std::string &name, std::string_view word) {
    return name.size() >= word.size() && SameTextAscii(std::string_view(name).substr(0, word.size()), word);
}

// The decimal digit at `index` of the tag name.
int DepthDigit(const std::string &name, std::size_t index) {
    if (index >= name.size() || name[index] < '0' || name[index] > '9') {
        const std::string text = index < name.size() ? name.substr(index, 1) : std::string();
        throw EOwnHandledError("'" + text + "' is not a valid integer value");
    }
    return name[index] - '0';
}

bool IsExactInterfaceType(const TAbsElement *element) {
    if (!IsExactly<TPascalType>(element)) return false;
    const auto kind = GetTypeKind(element);
    return kind == ktInterface || kind == ktDispInterface;
}

} // namespace

std::uint8_t TSiteBuilder::ClassifyTag(const std::string &tagName, TAbsElement *&target, int &depth) const {
    depth = 0;
    for (const TTagWord &entry : TagWords) {
        const std::string_view word = entry.Word;
        if (!StartsWithWord(tagName, word)) continue;
        switch (entry.Code) {
        case tagAllModCallsHier: target = FindModuleElement(0); break;
        case tagModCallsHier:
        case tagModCalledByHier: depth = DepthDigit(tagName, word.size()); break;
        case tagDeclByID: {
            const std::string id = tagName.substr(word.size());
            const bool hex = !id.empty() && id.size() <= 16 && id.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            if (!hex) throw EOwnHandledError("'$" + id + "' is not a valid integer value");
            const auto found = FElementsById.find(std::stoull(id, nullptr, 16));
            target = found == FElementsById.end() ? nullptr : found->second;
            break;
        }
        default: break;
        }
        return entry.Code;
    }
    return tagUnknown;
}

void TSiteBuilder::ExpandTemplateTag(TPageContext &page, const std::string &tagName, std::string &value) {
    const TAbsElement *e = page.Producer.Element;
    value.clear();
    if (SameTextAscii(tagName, "selfID")) {
        if (e) value = ElementIdText(e);
    } else if (SameTextAscii(tagName, "selfHasSource")) {
        bool has = false;
        if (FOptions.Options.IncludeSourceCode && e) {
            if (IsExactly<TModule>(e))
                has = e->GetModIdx() != -1;
            else
                has = !IsAbstract(e) &&
                      !((IsExactly<TPascalStrucProcedure>(e) || IsExactly<TPascalStrucFunction>(e)) &&
                        IsExactInterfaceType(static_cast<const TAbsBaseElement *>(e)->Owner));
        }
        value = has ? "1" : "0";
    } else {
        value = "{#" + tagName + "}";
    }
}

void TSiteBuilder::ExpandOutputTag(TPageContext &page, const std::string &tagName, std::string &value) {
    TDsTaggedDocProducer &sender = page.Producer;
    TAbsElement *e = sender.Element;
    value.clear();
    page.LastTagElement = e;
    page.LastTagName = tagName;
    TAbsElement *target = nullptr;
    int depth = 0;
    const std::uint8_t code = ClassifyTag(tagName, target, depth);
    switch (code) {
    case tagUnknown: value = "{#" + tagName + "}"; break;
    case tagDocName: value = ExtractFileName(page.CurrentDocument); break;
    case tagDocPath: value = page.CurrentDocument; break;
    case tagExtension: value = FileExtension; break;
    case tagIdName: value = e ? e->GetFullName() : std::string(ExtractFileName(page.CurrentDocument)); break;
    case tagTotalHier: value = ClassDiagram(page, RootObjectType, 3); break;
    case tagFullUpDownHier: value = e ? ClassDiagram(page, e, 3) : "-"; break;
    case tagFullUpHier: value = e ? ClassDiagram(page, e, 1) : "-"; break;
    case tagUpHier: value = e ? ClassDiagram(page, e, 0) : "-"; break;
    case tagDownHier: value = e ? ClassDiagram(page, e, 4) : "-"; break;
    case tagUpDownHier: value = e ? ClassDiagram(page, e, 2) : "-"; break;
    case tagIMGON: value = "<img src="; break;
    case tagIMGOFF: value = "/>"; break;
    case tagCODEON: sender.StartCapture(1); break;
    case tagURLAON: value = "<a href="; break;
    case tagURLAOFF: value = ">"; break;
    case tagURLBON: break;
    case tagURLBOFF: value = "</a>"; break;
    default: ExpandSourceTag(page, code, target, depth, value); break;
    }
    page.LastTagElement = nullptr;
    page.LastTagName.clear();
}

} // namespace tav

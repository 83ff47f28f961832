#include "site/output_filters.h"

#include "model/element_classes.h"
#include "project/code_handler.h"
#include "project/project_options.h"

namespace tav {

namespace {

constexpr const char *Nbsp = "&nbsp;";
constexpr const char *BranchRight = "&#9500;";
constexpr const char *CornerUpRight = "&#9492;";
constexpr const char *Vertical = "&#9474;";
constexpr const char *BranchLeft = "&#9508;";
constexpr const char *CornerUpLeft = "&#9496;";

bool Flag(const std::vector<bool> &flags, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)];
}

} // namespace

bool IsHyperlinkedKind(const TAbsElement *element, const TDsProjectOptions &options) {
    if (!element) return false;
    switch (element->ElemClass()) {
    case TElemClass::PascalConstant: return options.HyperlinkConstants;
    case TElemClass::PascalProperty:
    case TElemClass::PascalPropertyInstance: return options.HyperlinkProperties;
    case TElemClass::PascalField:
    case TElemClass::PascalFieldInstance:
    case TElemClass::DfmObject: return options.HyperlinkFields;
    case TElemClass::PascalVariable: return options.HyperlinkVariables;
    case TElemClass::PascalType: return options.HyperlinkTypes;
    case TElemClass::PascalOperator: return options.HyperlinkOperators;
    case TElemClass::Module: return true;
    default: return IsA<TAbsSubprog>(element) && options.HyperlinkSubprogs;
    }
}

bool IsLinkedElement(const TAbsElement *element, const TDsProjectOptions &options,
                     const TCodeHandler &codeHandler) {
    return IsHyperlinkedKind(element, options) && codeHandler.IsInSelectedModule(element);
}

std::string TreeLinePrefix(int depth, const std::vector<bool> &siblingFlags, bool collapse, int collapseDepth) {
    std::string result;
    for (int i = 1; i <= depth; ++i) {
        const bool closed = !Flag(siblingFlags, i) || (collapse && i <= collapseDepth);
        result += Nbsp;
        if (i < depth)
            result += closed ? Nbsp : Vertical;
        else
            result += closed ? CornerUpRight : BranchRight;
    }
    return result;
}

std::string MirroredTreeLineSuffix(int depth, const std::vector<bool> &siblingFlags) {
    std::string result;
    for (int i = depth; i >= 1; --i) {
        const bool more = Flag(siblingFlags, i);
        if (i == depth)
            result += more ? BranchLeft : CornerUpLeft;
        else
            result += more ? Vertical : Nbsp;
        result += Nbsp;
    }
    return result;
}

} // namespace tav

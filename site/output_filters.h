// Which elements get a page of their own and links from other pages, and the line glyphs of the tree
// listings (HTML character references of box-drawing characters).
#pragma once

#include <string>
#include <vector>

namespace tav {

class TAbsElement;
class TCodeHandler;
struct TDsProjectOptions;

// The hyperlink option of the element's exact class; modules always, parameters and labels never.
bool IsHyperlinkedKind(const TAbsElement *element, const TDsProjectOptions &options);
// Hyperlinked kind, and the element lies in a documented module.
bool IsLinkedElement(const TAbsElement *element, const TDsProjectOptions &options,
                     const TCodeHandler &codeHandler);

// The sibling flags are indexed from 1 to the depth (index 0 is not read): entry I says that more entries
// follow below at level I of the line's path. A missing entry counts as false.
// The prefix of a line of a tree that grows downwards; levels up to `collapseDepth` count as closed when
// `collapse` is set.
std::string TreeLinePrefix(int depth, const std::vector<bool> &siblingFlags, bool collapse, int collapseDepth);
// The suffix of a line of a tree that grows upwards, aligned to the right.
std::string MirroredTreeLineSuffix(int depth, const std::vector<bool> &siblingFlags);

} // namespace tav

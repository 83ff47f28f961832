// Tree diagrams of the site: which routines a routine calls or is called by, which units a unit uses or is
// used by, and the components of a form, each built as a list of lines and written as
// <pre><font class="HierId"> ... </font></pre> with box-drawing glyphs. Each tree keeps its own set of
// expanded elements, so diagrams can be made on several threads at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tav {

class TAbsElement;
class TAbsSubprog;
class TCodeHandler;

// One line of a tree.
struct THierarchyRec {
    TAbsElement *Element = nullptr;
    // 0 for the root.
    int Level = 0;
    // The element had been expanded already when the line was made; its subtree is not repeated.
    bool Visited = false;
    // The element is its own parent in the tree (a routine that calls itself).
    bool Recursive = false;
    // The line is the last child of its parent.
    bool IsLast = false;
};

// The lines of a tree in depth-first order, every parent before its children.
using THierarchyList = std::vector<THierarchyRec>;
// The elements a tree has expanded.
using THierarchyVisits = std::unordered_set<const TAbsElement *>;
// Sets `html` to the HTML link to the element's page.
using TLinkMaker = std::function<void(std::string &html, const TAbsElement *element)>;

// The frame of every diagram.
inline constexpr std::string_view HierarchyBegin = "<pre><font class=\"HierId\">\r\n";
inline constexpr std::string_view HierarchyEnd = "</font></pre>\r\n";

// The element part of a line: the own element's name emphasised, "..(rec).." for a recursive line, else
// the link (the escaped name without a link maker); "..." after it when `showVisited`.
std::string HierarchyElementText(const THierarchyRec &rec, const TAbsElement *ownElement,
                                 const TLinkMaker &linkMaker, bool showVisited);

// Appends the routine's line and, unless already visited, the routines it calls (or that call it, with
// `calledBy`) that lie in selected modules. Callers start with level 0, recursive false, isLast true.
void BuildCallTree(const TCodeHandler &handler, THierarchyList &list, int &maxLevel, TAbsSubprog *routine,
                   int level, bool calledBy, bool recursive, bool isLast, THierarchyVisits &visited);
// The same for units: the reported units a unit uses (or that use it, with `usedBy`), down to `maxDepth`.
void BuildModuleTree(THierarchyList &list, int &maxLevel, TAbsElement *moduleElement, int level, int maxDepth,
                     bool usedBy, bool isLast, THierarchyVisits &visited);
// The form objects of the element's module.
void BuildFormTree(THierarchyList &list, const TAbsElement *element, int &maxLevel);

// The diagram of the units the module uses (maxDepth 0: no limit); "-" when it shows no other unit.
std::string ModuleUsesHierarchy(const TAbsElement *element, int maxDepth, const TLinkMaker &linkMaker);
// The units that use the module, names right-aligned with the glyphs on the right.
std::string ModuleUsedByHierarchy(const TAbsElement *element, int maxDepth, const TLinkMaker &linkMaker);
// The components of the forms of the element's module; "-" when there are none.
std::string FormHierarchy(const TAbsElement *element, const TLinkMaker &linkMaker, const TCodeHandler &handler);

} // namespace tav

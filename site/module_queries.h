// Questions about modules over the current analysis context (module element of an index, main,
// initialization and finalization blocks, uses between reported modules, how a used unit is used), the
// readable text of a folder list, and two HTML helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

class TAbsElement;
class TIdList;
class TSourceModule;

// Each ";"-separated folder followed by ";"; "<+>" after a folder (and what follows it) becomes
// " (and subfolders)". The empty list gives the empty text.
std::string DescribeFolderList(std::string_view list);

// The first element of the modules list with the module index; nil when none.
TAbsElement *FindModuleElement(int moduleIndex);
bool HasMainBlock(const TAbsElement *module);
bool HasInitializationBlock(const TAbsElement *module);
bool HasFinalizationBlock(const TAbsElement *module);
// Some reported module uses the element's module through an entry that is marked used.
bool IsUsedByReportedModule(const TAbsElement *element);
// The element's module uses a reported module through an entry that is marked used.
bool UsesReportedModule(const TAbsElement *element);
// Clears Flag1 to Flag3 of every module element.
void ResetModuleMarks();
// The first element of the list named like the source module; nil when none.
TAbsElement *GetModuleElement(const TSourceModule &module, const TIdList &list);
// How the unit with index `unitIndex` is used from `module`: 1 from the interface part (always for the
// main module), 2 only from the implementation part, 0 not at all.
std::uint8_t GetUnitUsage(int unitIndex, const TSourceModule &module);

// <a href="Href" title="Title">Text</a>, the title only when not empty, the text HTML-escaped when asked.
std::string AnchorLink(std::string_view href, std::string_view text, bool encodeText, std::string_view title);
// "&nbsp;" `count` times; empty for 0 or less.
std::string NbspPadding(int count);
// The text with "&", "<", ">" and '"' as entities.
std::string HtmlEscape(std::string_view text);
// The same, appended to `out`.
void AppendHtmlEscaped(std::string &out, std::string_view text);

} // namespace tav

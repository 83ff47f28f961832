// Questions about a source location or a module index, answered from the module list of the current
// analysis context: texts and rows, whether a location is reported, and the comment written around a
// declaration. (The location text, row, short source name, line text and module name are answered through
// the source locator that the module list installs.)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/locations.h"

namespace tav {

class TAbsElement;
class TSourceModule;

// nullptr for -1 and outside the list.
TSourceModule *ModuleByIndex(TModIndex index);
bool IsModuleReported(TModIndex index);
// The 1-based row of the line in its own file.
int ModuleRowOfLine(int line, TModIndex moduleIndex);

int LocFormRow(TLoc loc);
// The module's name for its own lines, the include file's path for an include line, "???" when unknown.
std::string LocSourceName(TLoc loc);
// The path of the file the line comes from.
std::string LocFilePath(TLoc loc);
// The name of the byte-order mark of the module's own file ("ANSI" without one).
std::string LocFileFormat(TLoc loc);

bool IsLocExcluded(TLoc loc);
bool IsLocReported(TLoc loc);
bool IsLocReportSuppressed(TLoc loc, std::uint8_t report, std::uint8_t sub);
bool IsLocExcludedFromReport(TLoc loc, std::uint8_t report, std::uint8_t sub);
bool IsElementReportSuppressed(const TAbsElement *element, std::uint8_t report, std::uint8_t sub);

// The comment above (with `before`), on, inside and below (with `after`) the lines from start to stop.
std::string LocComment(TLoc start, TLoc stop, bool fromIncludes, bool before, bool after,
                       std::string_view stripChars, std::string_view skipPrefixes);

// "" when the trimmed text begins with one of the ";"-separated skip words; otherwise the text less the
// leading characters of `stripChars`, one pass per character in its order.
std::string CleanCommentLine(std::string_view text, std::string_view stripChars,
                             std::string_view skipPrefixes);

} // namespace tav

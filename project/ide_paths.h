// The installed IDE's library and browsing paths of a target, and the expansion of marked folder lists
// (";"-separated, "<+>" after a folder for its subfolders) into absolute folders.
#pragma once

#include <string>
#include <string_view>

#include "foundation/string_list.h"

namespace tav {

// Path, followed by ";" and the IDE's library path ("Search Path", or "SearchPath" for codes 2 and 3)
// when the target's library key holds a non-empty one; Path unchanged otherwise, also on any error.
std::string AppendIdeLibraryPath(std::string_view Path, int Code);
// The same with the IDE's "Browsing Path".
std::string AppendIdeBrowsingPath(std::string_view Path, int Code);

// Expands the IDE variables of every item of an unsorted marked folder list, combines relative results with
// BaseFolder (when not empty) and drops the items that come out empty, so that a reference to an IDE
// that is not installed ("$(BDS)<+>") leaves no entry that would stand for every folder. The subfolder
// marks (object value 1) stay with their items.
void ExpandFolderList(TStringList &Folders, int Code, const TStringList &Overrides,
                      std::string_view BaseFolder);

} // namespace tav

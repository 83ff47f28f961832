// Turning a name from the source (unit, include, resource or form file) into an existing file: the order
// of the folders tried, explicit and rooted paths, the project's excluded folders and files, and the 8.3
// names of the oldest target. Names may use "\" or "/"; they are matched without regard to letter case.
// Only regular files (after following links) count as found. Also the recognition of include directives
// on a line of source text.
#pragma once

#include <string>
#include <string_view>

namespace tav {

class TStringList;

// True when an acceptable file exists; `foundPath` is then its path. `excluded` is true when the file was
// found in one of the build's excluded search folders. SearchFolders may grow by the folder of a given
// path that was found relative to `baseDir`. Empty folder entries are skipped.
bool FindSourceFile(std::string_view name, std::string_view baseDir, TStringList &searchFolders,
                    const TStringList &excludedFiles, std::string &foundPath, bool isPath, bool addPasExt,
                    bool &excluded);
bool FindSourceFile(std::string_view name, std::string_view baseDir, TStringList &searchFolders,
                    const TStringList &excludedFiles, std::string &foundPath, bool isPath, bool addPasExt);

// True when `path`, read against `baseDir`, names an existing regular file; `path` is then its full path
// spelled as on disk.
bool LocateFile(std::string &path, std::string_view baseDir);

// Forgets the folder listings used for case-insensitive lookups (called when a build starts).
void ClearSourceFileCache();

// With `index` the 0-based position right after a "$": the directive word is I or INCLUDE followed by a
// blank; `afterPos` gets the position of the name.
bool IsIncludeDirective(std::string_view text, std::size_t index, std::size_t &afterPos);

// The first include directive of `line` outside string literals and comments. `includeName` gets its
// file name (a leading "*" replaced by the module name), `before` and `after` the text around it,
// `directiveText` the directive itself. Raises EIncludeBroken for a directive without a name.
bool FindIncludeDirective(std::string_view moduleName, std::string_view line, int targetCode,
                          std::string &includeName, std::string &before, std::string &after,
                          std::string &directiveText);

} // namespace tav

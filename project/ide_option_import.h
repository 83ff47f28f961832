// The compiler options that the IDE keeps beside a project's main source: ".opt" (target code 1), ".dof"
// (2 to 7), ".bdsproj" (8 to 12) or ".dproj" (13 and above), each generation in its own format. Switch
// items take the form letter or word followed by the value ("C+", "A8", "HINTS-").
#pragma once

#include <string>
#include <string_view>

#include "foundation/string_list.h"

namespace tav {

// What an import yields besides the switches.
struct TImportedCompilerOptions {
    std::string SearchPath;
    std::string UnitAliases;
    std::string Conditionals;
    std::string Namespaces;       // ".bdsproj" and ".dproj" only
    std::string DefaultNamespace; // ".bdsproj" and ".dproj" only
};

// The option file's extension for a target code (with its dot); empty for code 0 and codes above 127.
std::string_view CompilerOptionsFileExt(int TargetCode);

// Reads the option file of ProjectFile (its extension replaced by the target's; a file spelled in other
// letter cases is found too). Config is the build configuration for ".dproj" (may be empty) and receives
// the one used. Switch items are appended to Switches (".dproj": updated in place). Returns false, with
// Result empty, when the target has no option file, the file is missing, or reading it failed; items
// already appended to Switches then stay.
bool ReadCompilerOptionsFile(const std::string &ProjectFile, int TargetCode, std::string &Config,
                             TStringList &Switches, TImportedCompilerOptions &Result);

// A text file read as lines, searched for one-line XML elements by their opening tag.
class TXmlFileSimpleReader : public TStringList {
public:
    // Raises EFileError when the file cannot be read.
    explicit TXmlFileSimpleReader(const std::string &FileName);

    // The text of the first element on lines FromLine to ToLine (from 0; -1 for the first and the last
    // line) whose opening tag begins with "<" + Tag and whose text ends on the same line; Default when
    // there is none.
    std::string GetTagValue(std::string_view Tag, std::string_view Default, int FromLine, int ToLine) const;
};

} // namespace tav

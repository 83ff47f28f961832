// The environment of the installed IDE of a target: its root folder, its environment variables (registry
// overrides and the "@SET" lines of bin/rsvars.bat), the built-in IDE variables, and the expansion of
// "$(NAME)" references in folder lists. Nothing here writes; a missing IDE yields empty values.
#pragma once

#include <string>
#include <string_view>

#include "foundation/string_list.h"

namespace tav {

// The registry value "RootDir" of the IDE key, without one trailing separator; empty when the code has
// no IDE key, when the key or value is missing, or when reading fails.
std::string GetIdeRootDir(int Code);

// The value Name of the IDE key's "\Environment Variables" key; empty when missing or on any error.
std::string ReadIdeEnvironmentVariable(std::string_view Name, int Code);

// Fills Vars with the NAME=value lines of the "@SET" lines of the IDE's bin/rsvars.bat (not PATH, no
// "@ECHO" lines). Vars is left untouched when there is no IDE root or no such file.
void ReadRsVars(int Code, TStringList &Vars);

// The built-in variables (BDS, BDSLIB, PLATFORM ...), names compared ignoring case. False for another
// name or below the variable's lowest target code; true for a known name even when its value is empty.
bool GetBuiltinIdeVariable(std::string_view Name, std::string &Value, int Code);

// Resolves one name: the IDE's environment override, then the first line of Overrides with that name,
// then the process environment (each only when not empty), then the built-in variables.
bool GetIdeVariable(std::string_view Name, std::string &Value, int Code, const TStringList &Overrides);

// Text with every "$(NAME)" whose name resolves replaced by its value (ignoring the case of the name);
// unresolved references stay. Inserted values are not scanned again, so a value that holds a reference
// (even to itself) is inserted as it is. With a Log, each resolved name adds "$(NAME)=value" once and
// each unresolved reference met adds "Not found: $(NAME)".
std::string ExpandIdeVariables(std::string_view Text, int Code, const TStringList &Overrides,
                               TStringList *Log = nullptr);

} // namespace tav

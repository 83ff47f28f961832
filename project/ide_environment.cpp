#include "project/ide_environment.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <unordered_map>

#include "foundation/paths.h"
#include "foundation/platform_folders.h"
#include "foundation/registry.h"
#include "foundation/text.h"
#include "project/ini_file.h"
#include "project/target_codes.h"

namespace tav {

namespace {

// The parts joined with exactly one "/" between them; empty parts (a folder the system does not have)
// are left out.
std::string JoinFolders(std::initializer_list<std::string_view> Parts) {
    std::string result;
    for (std::string_view part : Parts) {
        if (part.empty()) continue;
        if (!result.empty()) {
            while (!result.empty() && IsPathSeparator(result.back()))
                result.pop_back();
            while (!part.empty() && IsPathSeparator(part.front()))
                part.remove_prefix(1);
            result += PathDelim;
        }
        result += part;
    }
    return result;
}

std::string ReadCurrentUserString(const std::string &Key, std::string_view Name) {
    if (Key.empty()) return {};
    try {
        return ReadRegistryString(TRegistryRoot::CurrentUser, Key, Name);
    } catch (...) {
        return {}; // an unreadable registry is an absent IDE
    }
}

std::string SharedDocumentsFolder() {
    return GetSpecialFolder(CSIDL_COMMON_DOCUMENTS);
}

std::string ProjectsFolder(int Code) {
    const std::string key = GetIdeProjectsRegistryKey(Code);
    if (!key.empty()) {
        const std::string globals = key + "\\Globals";
        try {
            if (RegistryKeyExists(TRegistryRoot::CurrentUser, globals)) {
                std::string value = ReadCurrentUserString(globals, "DefaultProjectsDirectory");
                if (!value.empty()) return value;
            }
        } catch (...) {
        }
    }
    return JoinFolders({GetDocumentsFolder(), "Embarcadero/Studio/Projects"});
}

struct TBuiltin {
    const char *Name;
    int LowestCode;
};

// The built-in variables with the lowest target code that knows each.
constexpr TBuiltin Builtins[] = {
    {"DELPHI", 0},
    {"BDS", 0},
    {"BDSBIN", 17},
    {"BDSINCLUDE", 17},
    {"BDSLIB", 17},
    {"BDSCatalogRepository", 47},
    {"BDSCatalogRepositoryAllUsers", 47},
    {"BDSCOMMONDIR", 0},
    {"BDSPLATFORMSDKSDIR", 24},
    {"BDSPROFILESDIR", 18},
    {"BDSPROJECTSDIR", 0},
    {"BDSUSERDIR", 0},
    {"PLATFORM", 0},
};

std::string BuiltinValue(std::string_view Name, int Code) {
    const auto is = [&](const char *n) { return SameTextAscii(Name, n); };
    if (is("DELPHI") || is("BDS")) return GetIdeRootDir(Code);
    if (is("BDSBIN")) return JoinFolders({GetIdeRootDir(Code), "bin"});
    if (is("BDSINCLUDE")) return JoinFolders({GetIdeRootDir(Code), "include"});
    if (is("BDSLIB")) return JoinFolders({GetIdeRootDir(Code), "lib"});
    const std::string version = GetIdeVersionFolder(Code);
    if (is("BDSCatalogRepository"))
        return JoinFolders({GetDocumentsFolder(), "Embarcadero/Studio", version, "CatalogRepository"});
    if (is("BDSCatalogRepositoryAllUsers"))
        return JoinFolders({SharedDocumentsFolder(), "Embarcadero/Studio", version, "CatalogRepository"});
    if (is("BDSCOMMONDIR")) return JoinFolders({SharedDocumentsFolder(), "Embarcadero/Studio", version});
    if (is("BDSPLATFORMSDKSDIR")) return JoinFolders({GetDocumentsFolder(), "Embarcadero/Studio/SDKs"});
    if (is("BDSPROFILESDIR")) return JoinFolders({GetDocumentsFolder(), "Embarcadero/Studio/Profiles"});
    if (is("BDSPROJECTSDIR")) return ProjectsFolder(Code);
    if (is("BDSUSERDIR")) return GetIdeDocumentsFolder(Code);
    return GetPlatformName(Code); // PLATFORM
}

} // namespace

std::string GetIdeRootDir(int Code) {
    std::string root = ReadCurrentUserString(GetIdeRegistryKey(Code), "RootDir");
    if (!root.empty() && IsPathSeparator(root.back())) root.pop_back();
    return root;
}

std::string ReadIdeEnvironmentVariable(std::string_view Name, int Code) {
    const std::string key = GetIdeRegistryKey(Code);
    if (key.empty()) return {};
    return ReadCurrentUserString(key + "\\Environment Variables", Name);
}

void ReadRsVars(int Code, TStringList &Vars) {
    const std::string root = GetIdeRootDir(Code);
    if (root.empty()) return;
    const std::string script = JoinFolders({NormalizePathSeparators(root), "bin/rsvars.bat"});
    std::error_code ec;
    if (!std::filesystem::is_regular_file(script, ec)) return;
    Vars.LoadFromFile(script);
    for (int i = 0; i < Vars.GetCount(); ++i) {
        const std::string &line = Vars.Get(i);
        std::string result;
        if (line.find("@SET PATH=") == std::string::npos && line.find("@ECHO ") == std::string::npos) {
            const std::string upper = AsciiUpperCase(line);
            const std::size_t at = upper.find("@SET");
            if (at != std::string::npos) result = TrimIniText(std::string_view(line).substr(at + 4));
        }
        Vars.Put(i, std::move(result));
    }
    for (int i = Vars.GetCount() - 1; i >= 0; --i)
        if (Vars.Get(i).empty()) Vars.Delete(i);
}

bool GetBuiltinIdeVariable(std::string_view Name, std::string &Value, int Code) {
    Value.clear();
    for (const TBuiltin &builtin : Builtins) {
        if (!SameTextAscii(Name, builtin.Name)) continue;
        if (Code < builtin.LowestCode || Code < 0 || Code > MaxTargetCode) return false;
        Value = BuiltinValue(Name, Code);
        return true;
    }
    return false;
}

bool GetIdeVariable(std::string_view Name, std::string &Value, int Code, const TStringList &Overrides) {
    Value = ReadIdeEnvironmentVariable(Name, Code);
    if (!Value.empty()) return true;

    for (const TStringItem &item : Overrides) {
        const std::string_view line = item.Text;
        const std::size_t eq = line.find('=');
        if (!SameTextAscii(TrimIniText(line.substr(0, eq)), Name)) continue;
        if (eq != std::string_view::npos && eq + 1 < line.size()) {
            Value.assign(line.substr(eq + 1));
            return true;
        }
        break; // only the first line with the name counts
    }

    const std::string name(Name);
    if (const char *env = std::getenv(name.c_str()); env && *env) {
        Value = env;
        return true;
    }
    return GetBuiltinIdeVariable(Name, Value, Code);
}

std::string ExpandIdeVariables(std::string_view Text, int Code, const TStringList &Overrides,
                               TStringList *Log) {
    // Names already resolved: later references to them take the same value without a new look-up.
    std::unordered_map<std::string, std::string, TAsciiCaseHash, TAsciiCaseEqual> resolved;
    std::string result;
    std::size_t pos = 0; // in Text; everything before it has been copied or replaced
    std::size_t scan = 0;
    for (;;) {
        const std::size_t start = Text.find("$(", scan);
        if (start == std::string_view::npos) break;
        const std::size_t close = Text.find(')', start + 2);
        if (close == std::string_view::npos) {
            scan = start + 2;
            continue;
        }
        scan = close + 1;
        const std::string_view name = Text.substr(start + 2, close - start - 2);
        if (name.empty()) continue;

        auto found = resolved.find(name);
        if (found == resolved.end()) {
            std::string value;
            if (!GetIdeVariable(name, value, Code, Overrides)) {
                if (Log) Log->Add("Not found: $(" + std::string(name) + ")");
                continue;
            }
            if (Log) Log->Add("$(" + std::string(name) + ")=" + value);
            found = resolved.emplace(std::string(name), std::move(value)).first;
        }
        result.append(Text.substr(pos, start - pos));
        result += found->second;
        pos = close + 1;
    }
    result.append(Text.substr(pos));
    return result;
}

} // namespace tav

#include "project/ide_option_import.h"

#include <exception>
#include <filesystem>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "project/ide_project_reader.h"
#include "project/ini_file.h"

namespace tav {

namespace {

// The switch item of a value read: "0" and "1" become "-" and "+" (with Words also "False" and "True",
// and the four compared ignoring case); any other value is kept. Nothing for an empty value.
void AddSwitchItem(TStringList &Switches, std::string_view Switch, std::string_view Value, bool Words) {
    if (Value.empty()) return;
    std::string item(Switch);
    if (Value == "0" || (Words && SameTextAscii(Value, "False")))
        item += '-';
    else if (Value == "1" || (Words && SameTextAscii(Value, "True")))
        item += '+';
    else
        item += Value;
    Switches.Add(item);
}

constexpr std::string_view AllLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The letters that the ".opt" files of the first release hold.
constexpr std::string_view FirstReleaseLetters = "ABDEFGIKLPQRSTUVWXYZ";

// ".opt" and ".dof".
void ReadIniOptions(const std::string &FileName, int TargetCode, TStringList &Switches,
                    TImportedCompilerOptions &Result) {
    const TExtendedIniFile ini(FileName, TIniOpen::Read);
    const bool laterRelease = TargetCode >= 2;
    for (const char letter : laterRelease ? AllLetters : FirstReleaseLetters) {
        const std::string key(1, letter);
        AddSwitchItem(Switches, key, ini.ReadString("Compiler", key, ""), false);
    }
    Result.Conditionals = ini.ReadString("Directories", "Conditionals", "");
    Result.SearchPath = ini.ReadString("Directories", "SearchPath", "");
    if (!laterRelease) return;
    AddSwitchItem(Switches, "HINTS", ini.ReadString("Compiler", "ShowHints", ""), false);
    AddSwitchItem(Switches, "WARNINGS", ini.ReadString("Compiler", "ShowWarnings", ""), false);
    Result.UnitAliases = ini.ReadString("Compiler", "UnitAliases", "");
}

// ".bdsproj": one element per line.
void ReadBdsprojOptions(const std::string &FileName, TStringList &Switches,
                        TImportedCompilerOptions &Result) {
    const TXmlFileSimpleReader reader(FileName);
    auto value = [&reader](const std::string &Tag) { return reader.GetTagValue(Tag, "", -1, -1); };
    for (const char letter : AllLetters)
        AddSwitchItem(Switches, std::string(1, letter),
                      value("Compiler Name=\"" + std::string(1, letter) + "\""), true);
    AddSwitchItem(Switches, "HINTS", value("Compiler Name=\"ShowHints\""), true);
    AddSwitchItem(Switches, "WARNINGS", value("Compiler Name=\"ShowWarnings\""), true);
    Result.Conditionals = value("Directories Name=\"Conditionals\"");
    Result.SearchPath = value("Directories Name=\"SearchPath\"");
    Result.UnitAliases = value("Compiler Name=\"UnitAliases\"");
    Result.Namespaces = value("Compiler Name=\"NamespacePrefix\"");
    Result.DefaultNamespace = value("Compiler Name=\"DefaultNamespace\"");
}

void ReadDprojOptions(const std::string &FileName, int TargetCode, std::string &Config, TStringList &Switches,
                      TImportedCompilerOptions &Result) {
    TDelphiProjectReader reader(TargetCode);
    reader.Config = Config;
    reader.Switches = &Switches;
    reader.LoadFromFile(FileName);
    Result.SearchPath = reader.SearchPath;
    Result.UnitAliases = reader.UnitAliases;
    Result.Conditionals = reader.Defines;
    Result.Namespaces = reader.Namespaces;
    Result.DefaultNamespace = reader.DefaultNamespace;
    Config = reader.Config;
}

// ProjectFile with its extension replaced by Ext (appended when it has none), as it exists on disk;
// empty when there is no such file.
std::string ExistingOptionFile(const std::string &ProjectFile, std::string_view Ext) {
    const std::string path = NormalizePathSeparators(ProjectFile);
    const std::string_view name = ExtractFileName(path);
    const std::string_view oldExt = ExtractFileExt(name);
    const std::string fileName = std::string(name.substr(0, name.size() - oldExt.size())) + std::string(Ext);
    const std::string folder(ExtractFilePath(path));
    std::error_code ec;
    if (std::filesystem::is_regular_file(folder + fileName, ec)) return folder + fileName;
    TCaseInsensitiveResolver resolver;
    std::string found = resolver.Resolve(folder.empty() ? "." : folder, fileName);
    if (!found.empty() && !std::filesystem::is_regular_file(found, ec)) found.clear();
    return found;
}

} // namespace

std::string_view CompilerOptionsFileExt(int TargetCode) {
    if (TargetCode == 1) return ".opt";
    if (TargetCode >= 2 && TargetCode <= 7) return ".dof";
    if (TargetCode >= 8 && TargetCode <= 12) return ".bdsproj";
    if (TargetCode >= 13 && TargetCode <= 127) return ".dproj";
    return {};
}

bool ReadCompilerOptionsFile(const std::string &ProjectFile, int TargetCode, std::string &Config,
                             TStringList &Switches, TImportedCompilerOptions &Result) {
    Result = {};
    const std::string_view ext = CompilerOptionsFileExt(TargetCode);
    if (ext.empty() || ProjectFile.empty()) return false;
    const std::string fileName = ExistingOptionFile(ProjectFile, ext);
    if (fileName.empty()) return false;
    try {
        if (TargetCode <= 7)
            ReadIniOptions(fileName, TargetCode, Switches, Result);
        else if (TargetCode <= 12)
            ReadBdsprojOptions(fileName, Switches, Result);
        else
            ReadDprojOptions(fileName, TargetCode, Config, Switches, Result);
        return true;
    } catch (const std::exception &) {
        Result = {};
        return false;
    }
}

TXmlFileSimpleReader::TXmlFileSimpleReader(const std::string &FileName) {
    LoadFromFile(NormalizePathSeparators(FileName));
}

std::string TXmlFileSimpleReader::GetTagValue(std::string_view Tag, std::string_view Default, int FromLine,
                                              int ToLine) const {
    const int last = GetCount() - 1;
    if (FromLine == -1) FromLine = 0;
    if (ToLine == -1 || ToLine > last) ToLine = last;
    if (FromLine < 0 || ToLine < FromLine) return std::string(Default);
    const std::string open = "<" + std::string(Tag);
    for (int i = FromLine; i <= ToLine; ++i) {
        const std::string_view line = Get(i);
        const std::size_t at = line.find(open);
        if (at == std::string_view::npos) continue;
        std::string_view rest = line.substr(at + open.size() - 1); // from the tag's last character
        if (const std::size_t close = rest.find('>'); close != std::string_view::npos)
            rest.remove_prefix(close + 1);
        if (const std::size_t end = rest.find('<'); end != std::string_view::npos)
            return std::string(rest.substr(0, end));
    }
    return std::string(Default);
}

} // namespace tav

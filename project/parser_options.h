// The parser options of a project: the target, the main file, search and exclusion folders, unit
// aliases, conditional symbols, compiler switches, $IF expressions and unit scopes, with their keys in the
// project file and their defaults.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/string_list.h"
#include "project/target_codes.h"

namespace tav {

class TExtendedIniFile;

inline constexpr const char *DefaultIdExcludeDirs = "$(BDS)<+>";
inline constexpr const char *DefaultExcludedFiles = "System.pas";
inline constexpr const char *DefaultNamespaces = "System;Winapi;Vcl;Xml;Data;Datasnap;Web;Soap";
inline constexpr const char *DefaultUnitAliases =
    "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE";
inline constexpr const char *DefaultDotNetUnitAliases =
    "WinTypes=Borland.Vcl.Windows;WinProcs=Borland.Vcl.Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE";

struct TParserOptions {
    TTargetCode TargetCode = DefaultTargetCode;
    std::string BuildConfig;
    std::uint8_t FilesParsedMode = 0; // 0 source and form files, 1 only source files
    std::string Path;                 // the main file
    bool ProjSettingsMode = true;     // use the IDE's project options when found
    std::string SearchDirs;
    std::string ExcludedSearchDirs;
    std::string ExcludedFiles = DefaultExcludedFiles;
    bool AppendDelphiBrowsingPath = false;
    bool AppendDelphiLibPath = false;
    std::string UnitAliases = DefaultUnitAliases;
    std::string Defines;
    // One switch setting per entry ("R-", "HINTS ON", "WARN GARBAGE ON"); sorted, duplicates ignored.
    TStringList Switches;
    std::string IdExcludeDirs = DefaultIdExcludeDirs;
    std::string IFExpressions;
    std::string Namespaces;
    bool AllowMultiByte = false;
    bool BreakOnMissingInc = false;
    std::string DefaultNamespace;
    std::uint8_t FilesParsed = 0; // 0 all files, 1 main file and directly used, 2 only main file
    bool CompleteParsing = false;

    // Holds the defaults, with the default switches.
    TParserOptions();

    // Every field to its default (Path only when ClearPath), the switches to the default set.
    void SetDefaults(bool ClearPath);
    // Reads the fields from an open ini file; [Project] "Path" only when ReadPath. Missing keys take the
    // defaults; the switch list changes only by the entries found, so SetDefaults comes first.
    void Read(const TExtendedIniFile &Ini, bool ReadPath);
    // Writes the fields; [Project] "Path" only when WritePath.
    void Write(TExtendedIniFile &Ini, bool WritePath) const;
    // Copies every field; Dest keeps its own switch list and receives the entries.
    void AssignTo(TParserOptions &Dest) const;

    bool operator==(const TParserOptions &Other) const;
};

// Empties the list and adds the 139 default switch settings.
void SetDefaultSwitches(TStringList &Switches);

// The target that a stored "Compiler" value stands for: out-of-range values give the default target,
// the withdrawn targets 88, 89, 98 and 99 their successors 95, 90, 105 and 100.
TTargetCode StoredTargetCode(int Stored);

} // namespace tav

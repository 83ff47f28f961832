#include "project/parser_options.h"

#include "project/ini_file.h"
#include "source/switches.h"

namespace tav {

namespace {

constexpr const char *General = "General";
constexpr const char *Project = "Project";
constexpr const char *Parser = "Parser";

constexpr const char *DefaultSettings[] = {
    "A+",
    "ALLOWBIND ON",
    "ALLOWISOLATION ON",
    "C+",
    "B-",
    "CODEALIGN 0",
    "COMPATIBLELITERALS OFF",
    "D-",
    "YD",
    "DENYPACKAGEUNIT OFF",
    "DUPLICATEENABLE OFF",
    "DYNAMICBASE ON",
    "EXCESSPRECISION ON",
    "EXTENDEDCOMPATIBILITY OFF",
    "X+",
    "F-",
    "G+",
    "HIGHCHARUNICODE OFF",
    "HIGHENTROPYVA ON",
    "HINTS ON",
    "I+",
    "IMPLICITBUILD ON",
    "INLINE ON",
    "LARGEADDRESSAWARE OFF",
    "LEGACYIFEND OFF",
    "L-",
    "H+",
    "Z-",
    "NATIVE_CPP_INTERFACES OFF",
    "N+",
    "E-",
    "NXCOMPAT ON",
    "OBJEXPORTALL OFF",
    "OLDTYPELAYOUT OFF",
    "P+",
    "O+",
    "Q-",
    "POINTERMATH OFF",
    "R-",
    "REALCOMPATIBILITY OFF",
    "Y-",
    "RUNONLY OFF",
    "U-",
    "SCOPEDENUMS OFF",
    "K-",
    "S-",
    "W-",
    "STRONGLINKTYPES OFF",
    "TEXTBLOCK NATIVE",
    "TSAWARE ON",
    "T-",
    "M-",
    "VARPROPSETTER OFF",
    "V+",
    "WARNINGS ON",
    "WEAKLINKRTTI OFF",
    "WEAKPACKAGEUNIT OFF",
    "J-",
    "ZEROBASEDSTRINGS OFF",
};

// Each is written "WARN <name> ON".
constexpr const char *DefaultWarnings[] = {
    "SYMBOL_DEPRECATED",
    "SYMBOL_LIBRARY",
    "SYMBOL_PLATFORM",
    "SYMBOL_EXPERIMENTAL",
    "UNIT_LIBRARY",
    "UNIT_PLATFORM",
    "UNIT_DEPRECATED",
    "UNIT_EXPERIMENTAL",
    "HRESULT_COMPAT",
    "HIDING_MEMBER",
    "HIDDEN_VIRTUAL",
    "GARBAGE",
    "BOUNDS_ERROR",
    "ZERO_NIL_COMPAT",
    "STRING_CONST_TRUNCED",
    "FOR_LOOP_VAR_VARPAR",
    "TYPED_CONST_VARPAR",
    "ASG_TO_TYPED_CONST",
    "CASE_LABEL_RANGE",
    "FOR_VARIABLE",
    "CONSTRUCTING_ABSTRACT",
    "COMPARISON_FALSE",
    "COMPARISON_TRUE",
    "COMPARING_SIGNED_UNSIGNED",
    "COMBINING_SIGNED_UNSIGNED",
    "UNSUPPORTED_CONSTRUCT",
    "FILE_OPEN",
    "FILE_OPEN_UNITSRC",
    "BAD_GLOBAL_SYMBOL",
    "DUPLICATE_CTOR_DTOR",
    "INVALID_DIRECTIVE",
    "PACKAGE_NO_LINK",
    "PACKAGED_THREADVAR",
    "IMPLICIT_IMPORT",
    "HPPEMIT_IGNORED",
    "NO_RETVAL",
    "USE_BEFORE_DEF",
    "FOR_LOOP_VAR_UNDEF",
    "UNIT_NAME_MISMATCH",
    "NO_CFG_FILE_FOUND",
    "IMPLICIT_VARIANTS",
    "UNICODE_TO_LOCALE",
    "LOCALE_TO_UNICODE",
    "IMAGEBASE_MULTIPLE",
    "SUSPICIOUS_TYPECAST",
    "PRIVATE_PROPACCESSOR",
    "UNSAFE_TYPE",
    "UNSAFE_CODE",
    "UNSAFE_CAST",
    "OPTION_TRUNCATED",
    "WIDECHAR_REDUCED",
    "DUPLICATES_IGNORED",
    "MESSAGE_DIRECTIVE",
    "TYPEINFO_IMPLICITLY_ADDED",
    "RLINK_WARNING",
    "IMPLICIT_STRING_CAST",
    "IMPLICIT_STRING_CAST_LOSS",
    "EXPLICIT_STRING_CAST",
    "EXPLICIT_STRING_CAST_LOSS",
    "CVT_WCHAR_TO_ACHAR",
    "CVT_NARROWING_STRING_LOST",
    "CVT_ACHAR_TO_WCHAR",
    "CVT_WIDENING_STRING_LOST",
    "LOST_EXTENDED_PRECISION",
    "LNKDFM_NOTFOUND",
    "IMMUTABLE_STRINGS",
    "MOBILE_DELPHI",
    "UNSAFE_VOID_POINTER",
    "IMPLICIT_INTEGER_CAST_LOSS",
    "IMPLICIT_CONVERSION_LOSS",
    "COMBINING_SIGNED_UNSIGNED64",
    "UNKNOWN_CUSTOM_ATTRIBUTE",
    "XML_WHITESPACE_NOT_ALLOWED",
    "XML_UNKNOWN_ENTITY",
    "XML_INVALID_NAME_START",
    "XML_INVALID_NAME",
    "XML_EXPECTED_CHARACTER",
    "XML_CREF_NO_RESOLVE",
    "XML_NO_PARM",
    "XML_NO_MATCHING_PARM",
};

// "ALLOWBIND ON" gives ALLOWBIND and ON, "WARN GARBAGE ON" gives WARN and "GARBAGE ON", "R-" gives R and -.
void ApplyStoredSwitch(TStringList &Switches, std::string_view Entry) {
    const std::size_t blank = Entry.find(' ');
    if (blank != std::string_view::npos)
        ApplySwitchSetting(Switches, Entry.substr(0, blank), TrimIniText(Entry.substr(blank + 1)));
    else
        ApplySwitchSetting(Switches, Entry.substr(0, 1), Entry.substr(1));
}

} // namespace

TTargetCode StoredTargetCode(int Stored) {
    switch (Stored) {
    case 88:
        return 95;
    case 89:
        return 90;
    case 98:
        return 105;
    case 99:
        return 100;
    default:
        break;
    }
    if (Stored < 0 || Stored > MaxTargetCode) return DefaultTargetCode;
    return static_cast<TTargetCode>(Stored);
}

void SetDefaultSwitches(TStringList &Switches) {
    Switches.Clear();
    for (const char *setting : DefaultSettings)
        Switches.Add(setting);
    for (const char *warning : DefaultWarnings)
        Switches.Add(std::string("WARN ") + warning + " ON");
}

TParserOptions::TParserOptions() : Switches(dupIgnore, true) {
    SetDefaultSwitches(Switches);
}

void TParserOptions::SetDefaults(bool ClearPath) {
    TParserOptions defaults;
    if (!ClearPath) defaults.Path = std::move(Path);
    defaults.AssignTo(*this);
}

void TParserOptions::Read(const TExtendedIniFile &Ini, bool ReadPath) {
    IdExcludeDirs = Ini.ReadString(General, "IdExcludeDirs", DefaultIdExcludeDirs);
    ProjSettingsMode = Ini.ReadBool(General, "ProjSettingsMode", true);
    if (ReadPath) Path = Ini.ReadString(Project, "Path", "");
    SearchDirs = Ini.ReadString(Project, "SearchDirs", "");
    ExcludedSearchDirs = Ini.ReadString(Project, "ExcludedSearchDirs", "");
    ExcludedFiles = Ini.ReadString(Project, "ExcludedFiles", DefaultExcludedFiles);
    AppendDelphiBrowsingPath = Ini.ReadBool(Project, "AppendDelphiBrowsingPath", false);
    AppendDelphiLibPath = Ini.ReadBool(Project, "AppendDelphiLibPath", false);

    TargetCode = StoredTargetCode(Ini.ReadInteger(Parser, "Compiler", DefaultTargetCode));
    Namespaces = Ini.ReadString(General, "Namespaces", "");
    if (TargetCode > 18 && Namespaces.empty()) Namespaces = DefaultNamespaces;

    BuildConfig = Ini.ReadString(Parser, "BuildConfig", "");
    FilesParsedMode = ReadIniByte(Ini, Parser, "FilesParsedMode", 0);
    UnitAliases = Ini.ReadString(Parser, "UnitAliases",
                                 IsDotNetTarget(TargetCode) ? DefaultDotNetUnitAliases : DefaultUnitAliases);
    Defines = Ini.ReadString(Parser, "Defines", "");
    for (const std::string &entry : Ini.ReadNumberedList(Parser, "Switches"))
        ApplyStoredSwitch(Switches, entry);

    IFExpressions = Ini.ReadString(Parser, "IFExpressions", "");
    AllowMultiByte = Ini.ReadBool(Parser, "AllowMultiByte", false);
    BreakOnMissingInc = Ini.ReadBool(Parser, "BreakOnMissingInc", false);
    DefaultNamespace = Ini.ReadString(Parser, "DefaultNamespace", "");
    FilesParsed = ReadIniByte(Ini, Parser, "FilesParsed", 0);
    CompleteParsing = Ini.ReadBool(Parser, "CompleteParsing", false);
}

void TParserOptions::Write(TExtendedIniFile &Ini, bool WritePath) const {
    Ini.WriteString(General, "IdExcludeDirs", IdExcludeDirs);
    Ini.WriteString(General, "Namespaces", Namespaces);
    Ini.WriteBool(General, "ProjSettingsMode", ProjSettingsMode);
    if (WritePath) Ini.WriteString(Project, "Path", Path);
    Ini.WriteString(Project, "SearchDirs", TrimIniText(SearchDirs));
    Ini.WriteString(Project, "ExcludedSearchDirs", TrimIniText(ExcludedSearchDirs));
    Ini.WriteString(Project, "ExcludedFiles", TrimIniText(ExcludedFiles));
    Ini.WriteBool(Project, "AppendDelphiBrowsingPath", AppendDelphiBrowsingPath);
    Ini.WriteBool(Project, "AppendDelphiLibPath", AppendDelphiLibPath);
    Ini.WriteInteger(Parser, "Compiler", TargetCode);
    Ini.WriteString(Parser, "BuildConfig", TrimIniText(BuildConfig));
    Ini.WriteInteger(Parser, "FilesParsedMode", FilesParsedMode);
    Ini.WriteString(Parser, "UnitAliases", TrimIniText(UnitAliases));
    std::vector<std::string> switches;
    for (const TStringItem &item : Switches)
        switches.push_back(item.Text);
    Ini.WriteNumberedList(Parser, "Switches", switches);
    Ini.WriteString(Parser, "Defines", TrimIniText(Defines));
    Ini.WriteString(Parser, "IFExpressions", TrimIniText(IFExpressions));
    Ini.WriteBool(Parser, "AllowMultiByte", AllowMultiByte);
    Ini.WriteBool(Parser, "BreakOnMissingInc", BreakOnMissingInc);
    Ini.WriteString(Parser, "DefaultNamespace", DefaultNamespace);
    Ini.WriteInteger(Parser, "FilesParsed", FilesParsed);
    Ini.WriteBool(Parser, "CompleteParsing", CompleteParsing);
}

void TParserOptions::AssignTo(TParserOptions &Dest) const {
    if (&Dest != this) Dest = *this; // the switch list is a value: Dest gets its own copy
}

bool TParserOptions::operator==(const TParserOptions &Other) const {
    return TargetCode == Other.TargetCode && BuildConfig == Other.BuildConfig &&
           FilesParsedMode == Other.FilesParsedMode && Path == Other.Path &&
           ProjSettingsMode == Other.ProjSettingsMode && SearchDirs == Other.SearchDirs &&
           ExcludedSearchDirs == Other.ExcludedSearchDirs && ExcludedFiles == Other.ExcludedFiles &&
           AppendDelphiBrowsingPath == Other.AppendDelphiBrowsingPath &&
           AppendDelphiLibPath == Other.AppendDelphiLibPath && UnitAliases == Other.UnitAliases &&
           Defines == Other.Defines && Switches.Equals(Other.Switches) &&
           IdExcludeDirs == Other.IdExcludeDirs && IFExpressions == Other.IFExpressions &&
           Namespaces == Other.Namespaces && AllowMultiByte == Other.AllowMultiByte &&
           BreakOnMissingInc == Other.BreakOnMissingInc && DefaultNamespace == Other.DefaultNamespace &&
           FilesParsed == Other.FilesParsed && CompleteParsing == Other.CompleteParsing;
}

} // namespace tav

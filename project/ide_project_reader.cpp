#include "project/ide_project_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <mutex>

#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/string_helpers.h"
#include "foundation/text.h"
#include "project/ini_file.h"

namespace tav {

namespace {

// ---- Platform names

struct TPlatformCodes {
    const char *Name;
    std::initializer_list<int> Codes;
};

// The first line holding a code gives its name; codes in no line are "Win32", except 0 and 1.
// 98 and 109 are the OSX targets of their releases (like 88 of the release before), so they read "OSX32".
const TPlatformCodes PlatformCodes[] = {
    {"OSX32",
     {20, 23, 26, 31, 37, 43, 49, 56, 63, 70, 78, 85, 88, 95, 98, 105, 106, 109, 116, 117, 125, 126}},
    {"iOSDevice", {27, 32, 38, 44, 50}},
    {"iOSDevice32", {57, 64, 71, 79, 89, 99, 110}},
    {"iOSDevice64", {51, 58, 65, 72, 80, 90, 100, 111, 120}},
    {"iOSSimulator", {28, 33, 39, 45, 52, 59, 66, 73, 81, 91, 101, 112, 121}},
    {"Android", {34, 40, 46, 53, 60, 67, 74, 82, 92, 102, 113, 122}},
    {"Android64", {83, 93, 103, 114, 123}},
    {"Linux64", {75, 84, 94, 104, 115, 124}},
    {"Win64", {19, 22, 25, 30, 36, 42, 48, 55, 62, 69, 77, 87, 97, 108, 119, 127}},
    {"", {0, 1}},
};

// ---- Switch and value keys

struct TSwitchKey {
    const char *Key;
    const char *Switch;
};

const TSwitchKey SwitchKeys[] = {
    {"DCC_AssertionsAtRuntime", "C"},  {"DCC_DebugInformation", "D"},
    {"DCC_ExtendedSyntax", "X"},       {"DCC_FullBooleanEvaluations", "B"},
    {"DCC_GenerateStackFrames", "W"},  {"DCC_Hints", "HINTS"},
    {"DCC_IntegerOverflowCheck", "Q"}, {"DCC_IOChecking", "I"},
    {"DCC_LocalDebugSymbols", "L"},    {"DCC_LongStrings", "H"},
    {"DCC_OpenStringParams", "P"},     {"DCC_Optimize", "O"},
    {"DCC_PentiumSafeDivide", "U"},    {"DCC_RangeChecking", "R"},
    {"DCC_StrictVarStrings", "V"},     {"DCC_SymbolReferenceInfo", "Y"},
    {"DCC_TypedAtParameter", "T"},     {"DCC_Warnings", "WARNINGS"},
    {"DCC_WriteableConstants", "J"},
};

// ---- The XML layer

// No network, no DTD, no entity substitution, no messages on stderr.
constexpr int SafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void InitXmlParserOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

std::string_view NodeName(const xmlNode *Node) {
    return Node->name ? std::string_view(reinterpret_cast<const char *>(Node->name)) : std::string_view();
}

bool IsElementNamed(const xmlNode *Node, std::string_view Name) {
    return Node->type == XML_ELEMENT_NODE && SameTextAscii(NodeName(Node), Name);
}

const xmlNode *FindChild(const xmlNode *Parent, std::string_view Name) {
    for (const xmlNode *child = Parent->children; child; child = child->next)
        if (IsElementNamed(child, Name)) return child;
    return nullptr;
}

bool HasChild(const xmlNode *Parent, std::string_view Name) {
    return FindChild(Parent, Name) != nullptr;
}

// The text and CDATA children joined; entity references are left out, not expanded.
std::string JoinedText(const xmlNode *First) {
    std::string text;
    for (const xmlNode *node = First; node; node = node->next)
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
            text += reinterpret_cast<const char *>(node->content);
    return text;
}

std::string ConditionOf(const xmlNode *Group) {
    for (const xmlAttr *attr = Group->properties; attr; attr = attr->next)
        if (attr->name && std::string_view(reinterpret_cast<const char *>(attr->name)) == "Condition")
            return JoinedText(attr->children);
    return {};
}

bool Contains(std::string_view Text, std::string_view Part) {
    return Text.find(Part) != std::string_view::npos;
}

// A property group that holds values rather than declaring a configuration.
bool IsValueGroup(const xmlNode *Group) {
    return !HasChild(Group, "Config") && !HasChild(Group, "Configuration") && !HasChild(Group, "Base") &&
           !HasChild(Group, "CfgParent");
}

} // namespace

std::string DprojPlatformName(int Code) {
    for (const TPlatformCodes &line : PlatformCodes)
        if (std::find(line.Codes.begin(), line.Codes.end(), Code) != line.Codes.end()) return line.Name;
    return "Win32";
}

void TDelphiProjectReader::TDocumentDeleter::operator()(xmlDoc *Document) const noexcept {
    xmlFreeDoc(Document);
}

TDelphiProjectReader::TDelphiProjectReader(int Code) : Platform(DprojPlatformName(Code)) {}

TDelphiProjectReader::~TDelphiProjectReader() = default;

namespace {

// The element's text; an element holding elements has none, which is an error of the file.
std::string NodeValue(const xmlNode *Node, const std::string &FileName) {
    for (const xmlNode *child = Node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            throw EXmlReadError("Element \"" + std::string(NodeName(Node)) +
                                "\" holds elements where a text " + "is expected (line " +
                                std::to_string(xmlGetLineNo(Node)) + " of " + FileName + ")");
    return std::string(TrimIniText(JoinedText(Node->children)));
}

} // namespace

void TDelphiProjectReader::LoadFromFile(const std::string &FileName) {
    InitXmlParserOnce();
    FFileName = FileName;
    std::string bytes;
    LoadStreamWithRetry(FileName, bytes);
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw EXmlReadError("The project file " + FileName + " is too large");

    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) throw EXmlReadError("No memory to read the project file " + FileName);
    FDocument.reset(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      nullptr, SafeParseOptions));
    if (!FDocument || !xmlDocGetRootElement(FDocument.get())) {
        std::string message = "The project file " + FileName + " is no well-formed XML";
        if (const xmlError *error = xmlCtxtGetLastError(context.get()); error && error->message) {
            if (error->line > 0) message += " at line " + std::to_string(error->line);
            message += ": ";
            message += TrimIniText(error->message);
        }
        FDocument.reset();
        throw EXmlReadError(message);
    }
    ReadProject();
}

void TDelphiProjectReader::ReadProject() {
    const xmlNode *root = xmlDocGetRootElement(FDocument.get());
    auto groups = [root](auto &&Visit) {
        for (const xmlNode *node = root->children; node; node = node->next)
            if (IsElementNamed(node, "PropertyGroup") && !Visit(node)) return;
    };

    // The configuration: the caller's, or the file's default.
    if (Config.empty() && Configuration.empty()) {
        groups([&](const xmlNode *group) {
            if (const xmlNode *config = FindChild(group, "Config")) {
                Config = NodeValue(config, FFileName);
                return false;
            }
            if (const xmlNode *configuration = FindChild(group, "Configuration")) {
                Configuration = NodeValue(configuration, FFileName);
                return false;
            }
            return true;
        });
        if (Config.empty() && Configuration.empty()) return;
    }

    // The group names declared for the configuration, each with its platform variant first.
    const std::string declared = "$(Config)'=='" + Config + "'";
    groups([&](const xmlNode *group) {
        if (HasChild(group, "CfgParent") && Contains(ConditionOf(group), declared))
            for (const xmlNode *child = group->children; child; child = child->next)
                if (child->type == XML_ELEMENT_NODE && Contains(NodeName(child), "Cfg_")) {
                    CfgNames.push_back(std::string(NodeName(child)) + "_" + Platform);
                    CfgNames.push_back(std::string(NodeName(child)));
                }
        return true;
    });

    if (!Configuration.empty()) { // the older file form: one group per configuration
        groups([&](const xmlNode *group) {
            const std::string condition = ConditionOf(group);
            if (!IsValueGroup(group) || !Contains(condition, "$(Configuration)") ||
                !Contains(condition, Configuration))
                return true;
            ReadGroupValues(group);
            return false;
        });
        return;
    }

    CfgNames.push_back("Base_" + Platform);
    CfgNames.push_back("Base");
    for (const std::string &name : CfgNames) {
        const std::string reference = "$(" + name + ")";
        groups([&](const xmlNode *group) {
            if (!IsValueGroup(group) || !Contains(ConditionOf(group), reference)) return true;
            ReadGroupValues(group);
            return false;
        });
    }
}

void TDelphiProjectReader::ReadGroupValues(const xmlNode *Group) {
    const struct {
        const char *Key;
        std::string &Field;
    } lists[] = {
        {"DCC_DefaultNamespace", DefaultNamespace},
        {"DCC_Define", Defines},
        {"DCC_Namespace", Namespaces},
        {"DCC_UnitSearchPath", SearchPath},
        {"DCC_UnitAlias", UnitAliases},
    };
    for (std::size_t i = 0; i < std::size(lists); ++i)
        if (!FDecided[i] && ReadListValue(Group, lists[i].Key, lists[i].Field)) FDecided[i] = true;
    for (const TSwitchKey &key : SwitchKeys)
        ReadSwitchValue(Group, key.Key, key.Switch);
}

bool TDelphiProjectReader::ReadListValue(const xmlNode *Group, std::string_view Key, std::string &Field) {
    const xmlNode *node = FindChild(Group, Key);
    if (!node) return false;
    const std::string value = NodeValue(node, FFileName);
    const std::string reference = "$(" + std::string(Key) + ")";
    // A value that refers to the less specific groups adds its own part and leaves the key open; a bare
    // reference adds nothing. Any other value ends the chain and comes after the parts collected from
    // the more specific groups.
    const std::size_t inherit = value.find(";" + reference);
    const bool decides = inherit == std::string::npos && value != reference;
    if (inherit != std::string::npos) {
        Field += ';';
        Field.append(value, 0, inherit);
    } else if (decides && !value.empty()) {
        Field += ';';
        Field += value;
    }
    Field.erase(0, Field.starts_with(';') ? 1 : 0);
    return decides;
}

void TDelphiProjectReader::ReadSwitchValue(const xmlNode *Group, std::string_view Key,
                                           std::string_view Switch) {
    if (!Switches) return;
    std::string value;
    for (const xmlNode *child = Group->children; child && value.empty(); child = child->next)
        if (IsElementNamed(child, Key)) value = NodeValue(child, FFileName);
    if (value.empty()) return;
    if (value == "0" || SameTextAscii(value, "False"))
        value = "-";
    else if (value == "1" || SameTextAscii(value, "True"))
        value = "+";

    const std::string item = std::string(Switch) + value;
    for (int i = 0; i < Switches->GetCount(); ++i) {
        const std::string &text = Switches->Get(i);
        if (text.empty() || !SameTextAscii(std::string_view(text).substr(0, text.size() - 1), Switch))
            continue;
        if (Switches->GetObject(i) == DprojSwitchMark()) return; // a more specific group decided it
        if (Switches->GetSorted()) {
            Switches->Delete(i);
            Switches->AddObject(item, DprojSwitchMark());
        } else {
            Switches->Put(i, item);
            Switches->PutObject(i, DprojSwitchMark());
        }
        return;
    }
    Switches->AddObject(item, DprojSwitchMark());
}

namespace {

// The five predefined entities and character references of an XML text.
std::string DecodeXmlText(std::string_view Text) {
    std::string out;
    std::size_t i = 0;
    while (i < Text.size()) {
        const std::size_t semi = Text[i] == '&' ? Text.find(';', i) : std::string_view::npos;
        if (semi == std::string_view::npos) {
            out += Text[i++];
            continue;
        }
        const std::string_view name = Text.substr(i + 1, semi - i - 1);
        static const struct {
            const char *Name;
            char Ch;
        } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto &entity : named)
            if (name == entity.Name) {
                out += entity.Ch;
                done = true;
            }
        if (!done && name.size() > 1 && name.size() < 10 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits(name.substr(hex ? 2 : 1));
            char *end = nullptr;
            const unsigned long cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (cp > 0 && cp <= 0x10FFFF && end && *end == '\0' && (cp < 0xD800 || cp > 0xDFFF)) {
                AppendUtf8(out, static_cast<char32_t>(cp));
                done = true;
            }
        }
        if (done)
            i = semi + 1;
        else
            out += Text[i++];
    }
    return out;
}

} // namespace

std::string ReadDprojMainSource(const std::string &FileName) {
    TStringList lines;
    LoadStringsWithRetry(FileName, lines);
    constexpr std::string_view OpenTag = "<MainSource>";
    for (const TStringItem &line : lines) {
        if (!TrimIniText(line.Text).starts_with(OpenTag)) continue;
        const std::size_t start = PosIgnoreCase(OpenTag, line.Text); // 1-based
        const std::size_t stop = PosExIgnoreCase("</MainSource>", line.Text, start + OpenTag.size());
        if (stop == 0) return {};
        const std::string name = std::string(TrimIniText(DecodeXmlText(
            std::string_view(line.Text).substr(start - 1 + OpenTag.size(), stop - start - OpenTag.size()))));
        if (name.empty()) return {};
        if (!IsRelativePath(name)) return HasDrive(name) ? name : NormalizePathSeparators(name);
        const std::string_view folder = ExtractFilePath(FileName);
        return folder.empty() ? NormalizePathSeparators(name) : CombinePath(folder, name);
    }
    return {};
}

} // namespace tav

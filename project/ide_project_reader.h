// The IDE project file (".dproj", an MSBuild XML document): the build configuration, the platform's
// property groups and from them the conditional defines, the unit search path, the unit aliases, the
// namespace prefixes, the default namespace and nineteen compiler switches. Also the main source file
// named in such a file.
//
// The XML is parsed without network access, without loading a DTD and without expanding entities: an
// entity reference in an element's text is left out, never replaced.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/string_list.h"

struct _xmlDoc;
struct _xmlNode;

namespace tav {

// A project file that cannot be read as XML, or whose content does not have the expected form.
class EXmlReadError : public Exception {
public:
    using Exception::Exception;
};

// The platform part of the property group names for a target code ("Win32", "OSX32", "iOSDevice64" ...);
// empty for codes 0 and 1.
std::string DprojPlatformName(int Code);

// The object value that marks a switch item written by the reader.
inline TListObject DprojSwitchMark() noexcept {
    return IntToListObject(1);
}

class TDelphiProjectReader {
public:
    explicit TDelphiProjectReader(int Code);
    ~TDelphiProjectReader();

    TDelphiProjectReader(const TDelphiProjectReader &) = delete;
    TDelphiProjectReader &operator=(const TDelphiProjectReader &) = delete;

    // Loads the file and reads it. Raises EFileError when the file cannot be read and EXmlReadError when
    // it is no well-formed XML or an element holds elements where a text is expected.
    void LoadFromFile(const std::string &FileName);

    // Set by the caller before loading (empty: the file's own default configuration); read back after.
    std::string Config;
    // The switch list to update ("C+", "HINTS-" ...); not owned. Items that come in must have no object
    // value: the reader marks the items it writes with DprojSwitchMark().
    TStringList *Switches = nullptr;

    // The configuration name of the older file form (element "Configuration").
    std::string Configuration;
    // The group names read, most specific first.
    std::vector<std::string> CfgNames;
    std::string Platform;

    std::string DefaultNamespace;
    std::string Defines;
    std::string Namespaces;
    std::string SearchPath;
    std::string UnitAliases;

private:
    struct TDocumentDeleter {
        void operator()(_xmlDoc *Document) const noexcept;
    };

    void ReadProject();
    void ReadGroupValues(const _xmlNode *Group);
    // True when the value decides the key (it does not refer to the less specific groups).
    bool ReadListValue(const _xmlNode *Group, std::string_view Key, std::string &Field);
    void ReadSwitchValue(const _xmlNode *Group, std::string_view Key, std::string_view Switch);

    std::unique_ptr<_xmlDoc, TDocumentDeleter> FDocument;
    std::string FFileName;
    bool FDecided[5] = {};
};

// The main source file named by the first line that starts with "<MainSource>": a relative name is
// taken relative to the project file's folder ("\" and "/" both separate folders). Empty when no line
// names one. Raises EFileError when the file cannot be read.
std::string ReadDprojMainSource(const std::string &FileName);

} // namespace tav

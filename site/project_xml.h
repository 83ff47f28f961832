// The XML data file of a build: the one document the site is made from. It holds the General section
// (the build's settings), the to-do items, one item per documented module and one per documented element
// with its type, relations, references and comments. While writing it collects the elements that get a
// page of their own and, for the help project, the entries of the modules and types.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/string_list.h"

namespace tav {

class TAbsElement;
class TCodeHandler;
class TXmlStreamWriter;
struct TDsProjectOptions;

// The element's id in the data file, its page name and the site's tags: ElementId in upper-case
// hexadecimal without leading zeros.
std::string ElementIdText(const TAbsElement *element);
// "yyyy-mm-dd hh:mm:ss" in local time, the form of every date and time of the data file.
std::string XmlDateTimeText(std::int64_t unixSeconds);

struct TProjectXmlParams {
    std::string ProjectName;      // the project file's name without folder and extension, or empty
    std::string ProjectFile;      // its full path, or empty
    std::string DirectSourceName; // a directly opened source file's name without folder and extension
    std::string DirectSourceFile;
    std::string OutputFolder;
    std::string XmlFileName;      // the data file's path, inside OutputFolder
};

// What the file's writer hands on to the later steps of a build.
struct TProjectXmlOutput {
    std::vector<TAbsElement *> Pages; // the elements that get a page; an element may stand more than once
    std::string MainModuleEntry;      // "Name;ID" of the main module
    TStringList *ChmModules = nullptr; // when given: "Name;ID" of each module item written
    TStringList *ChmTypes = nullptr;   // when given: "Name;ID" of each type item written
};

// Writes the document into `writer` (which already holds the declaration) from the analysis context of
// `codeHandler`, whose element lists are filtered and sorted. The page list is shuffled last. Raises
// ECancelled when a status report finds Stop pressed.
void WriteProjectXml(TCodeHandler &codeHandler, TXmlStreamWriter &writer, const TProjectXmlParams &params,
                     const TDsProjectOptions &options, TProjectXmlOutput &output);

// The data file of a build as the later steps (site, help project) use it.
struct TXmlDataFile {
    std::string FileName;
    std::vector<TAbsElement *> Pages;
    std::string MainModuleEntry; // "Name;ID" of the main module
    TStringList ChmModules;
    TStringList ChmTypes;
};

// The steps of a build around the data file: sorts the element lists, writes the file XmlFileName (the
// output folder must exist), runs `buildSite` on it (may be empty), and then deletes the
// file unless the options keep it. An error leaves the file in place and passes on.
void BuildWithXmlDataFile(TCodeHandler &codeHandler, const TDsProjectOptions &options, const TProjectXmlParams &params,
                          const std::function<void(TXmlDataFile &)> &buildSite);

} // namespace tav

// The help project of a site: its contents, index and file list, written as the three project files
// the help compiler reads (<name>.hhp, <name>.hhc, <name>.hhk), and the compiler's run on them, which
// packs the site into <name>.chm.
#pragma once

#include <string>

#include "foundation/string_list.h"

namespace tav {

struct TDsProjectOptions;
struct TXmlDataFile;

class TChmProducer {
public:
    // HelpFolder gets a final "/" when it has none.
    TChmProducer(std::string HelpName, std::string HelpFolder);

    std::string HelpName;   // the base of every file name
    std::string HelpFolder; // with a final "/"
    TStringList IndexLines;
    TStringList ContentsLines;
    TStringList FileList;

    static void WriteSitemapHeader(TStringList &Lines);
    static void WriteSitemapFooter(TStringList &Lines);

    // Names and links are written as given, without escaping. An empty Local leaves out its line.
    void AddIndexEntry(const std::string &Name, const std::string &Local);
    void AddContentsEntry(const std::string &Name, const std::string &Local);
    // A heading without a page.
    void AddContentsFolder(const std::string &Name);
    void BeginContentsLevel();
    void EndContentsLevel();
    void AddFile(const std::string &FileName);
    // The names of the ordinary files of HelpFolder whose extension is Extension (ASCII case ignored),
    // sorted by name.
    void AddFiles(const std::string &Extension);

    // Writes the three files into HelpFolder: Windows-1252 ("?" for a character it lacks), CR LF, no
    // byte-order mark. Raises EFileError when one cannot be written.
    void WriteProjectFiles(const std::string &DefaultTopic, bool BinaryToc, const std::string &ErrorLogFile);

    // Runs the compiler on HelpName.hhp in WorkFolder (the project's folder), its standard output and
    // error going into HelpName.log there. CompilerPath without a "/" is searched on PATH. A Stop ends
    // the compiler and raises ECancelled. Raises Exception "Cannot find " + CompilerPath when there is no
    // such program (nothing is started), "Error executing ..." when it cannot be started, and an error
    // naming the log when the compile failed: a non-zero exit status, no non-empty HelpName.chm (an
    // empty one is removed), or a log line starting with "Error".
    void Compile(const std::string &CompilerPath, const std::string &WorkFolder) const;

    std::string FileName(const std::string &Extension) const { return HelpFolder + HelpName + Extension; }
};

// The contents and index of a build's help project, from the lists of its data file (entries
// "Name;ID", pages "ID.<ext>"): the heading "General" with the fixed pages of the default templates
// (or one entry per primary template), the main module, the heading "All Modules" with every module,
// the heading "All Classes" with every type when there is one; the index holds one entry per element
// of the page list, in its order.
void AddBuildContents(TChmProducer &Producer, const TXmlDataFile &Data, const TDsProjectOptions &Options);

} // namespace tav

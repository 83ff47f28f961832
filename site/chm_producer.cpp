#include "site/chm_producer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/process.h"
#include "foundation/text.h"
#include "model/code_element.h"
#include "project/progress.h"
#include "project/project_options.h"
#include "site/project_xml.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

void AddSitemapEntry(TStringList &lines, const std::string &name, const std::string &local) {
    lines.Add("<li> <object type=\"text/sitemap\">");
    lines.Add("<param name=\"Name\" value=\"" + name + "\">");
    if (!local.empty()) lines.Add("<param name=\"Local\" value=\"" + local + "\">");
    lines.Add("</object>");
}

void SaveAnsiLines(const TStringList &lines, const std::string &fileName) {
    SaveBytesToFile(fileName, Utf8ToCp1252(lines.GetText()));
}

// A sitemap file: its head, the lines of `properties`, the entries as one list, its end.
void SaveSitemap(const std::string &fileName, std::initializer_list<const char *> properties,
                 const TStringList &entries) {
    TStringList lines;
    TChmProducer::WriteSitemapHeader(lines);
    for (const char *line : properties)
        lines.Add(line);
    lines.Add("<ul>");
    for (const TStringItem &entry : entries)
        lines.Add(entry.Text);
    lines.Add("</ul>");
    TChmProducer::WriteSitemapFooter(lines);
    SaveAnsiLines(lines, fileName);
}

// The first line of the compiler's output that starts with "Error"; empty when there is none.
std::string FirstErrorLine(const std::string &logFile) {
    std::ifstream log(logFile, std::ios::binary);
    std::string line;
    while (std::getline(log, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("Error")) return line;
    }
    return {};
}

// An entry "Name;ID" of the data file's lists: the name, and the page "ID.<ext>" (empty without ";").
struct TChmEntry {
    std::string Name;
    std::string Page;
};

TChmEntry SplitChmEntry(const std::string &entry, const std::string &ext) {
    const std::size_t semicolon = entry.find(';');
    if (semicolon == std::string::npos) return {entry, ""};
    return {entry.substr(0, semicolon), entry.substr(semicolon + 1) + "." + ext};
}

void AddContentsEntries(TChmProducer &producer, const TStringList &entries, const std::string &ext) {
    for (const TStringItem &item : entries) {
        const TChmEntry entry = SplitChmEntry(item.Text, ext);
        producer.AddContentsEntry(entry.Name, entry.Page);
    }
}

} // namespace

TChmProducer::TChmProducer(std::string HelpName, std::string HelpFolder)
    : HelpName(std::move(HelpName)), HelpFolder(IncludeTrailingPathDelimiter(HelpFolder)) {}

void TChmProducer::WriteSitemapHeader(TStringList &Lines) {
    Lines.Add("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">");
    Lines.Add("<html>");
    Lines.Add("<head>");
    Lines.Add("<meta name=\"GENERATOR\" content=\"Microsoft&reg; HTML Help Workshop 4.1\">");
    Lines.Add("<!-- Sitemap 1.0 -->");
    Lines.Add("</head>");
    Lines.Add("<body>");
}

void TChmProducer::WriteSitemapFooter(TStringList &Lines) {
    Lines.Add("</body>");
    Lines.Add("</html>");
}

void TChmProducer::AddIndexEntry(const std::string &Name, const std::string &Local) {
    AddSitemapEntry(IndexLines, Name, Local);
}

void TChmProducer::AddContentsEntry(const std::string &Name, const std::string &Local) {
    AddSitemapEntry(ContentsLines, Name, Local);
}

void TChmProducer::AddContentsFolder(const std::string &Name) {
    AddSitemapEntry(ContentsLines, Name, "");
}

void TChmProducer::BeginContentsLevel() {
    ContentsLines.Add("<ul>");
}

void TChmProducer::EndContentsLevel() {
    ContentsLines.Add("</ul>");
}

void TChmProducer::AddFile(const std::string &FileName) {
    FileList.Add(FileName);
}

void TChmProducer::AddFiles(const std::string &Extension) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(HelpFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (!it->is_regular_file(statusError)) continue;
        const std::string name = it->path().filename().string();
        const std::string_view ext = ExtractFileExt(name);
        if (!ext.empty() && SameTextAscii(ext.substr(1), Extension)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string &name : names)
        AddFile(name);
}

void TChmProducer::WriteProjectFiles(const std::string &DefaultTopic, bool BinaryToc,
                                     const std::string &ErrorLogFile) {
    TStringList project;
    project.Add("[OPTIONS]");
    project.AddIf("Binary TOC=Yes", BinaryToc);
    project.Add("Compatibility=1.1 or later");
    project.Add("Compiled file=" + HelpName + ".chm");
    project.Add("Contents file=" + HelpName + ".hhc");
    project.Add("Default topic=" + DefaultTopic);
    project.Add("Display compile progress=Yes");
    project.Add("Full-text search=Yes");
    project.Add("Index file=" + HelpName + ".hhk");
    project.AddIf("Error log file=" + ErrorLogFile, !ErrorLogFile.empty());
    project.Add("Language=0x409 English (United States)");
    project.Add("Title=" + HelpName);
    project.Add("");
    project.Add("[FILES]");
    for (const TStringItem &file : FileList)
        project.Add(file.Text);
    SaveAnsiLines(project, FileName(".hhp"));

    SaveSitemap(FileName(".hhc"),
                {"<object type=\"text/site properties\">", "<param name=\"ImageType\" value=\"Folder\">", "</object>"},
                ContentsLines);
    SaveSitemap(FileName(".hhk"), {}, IndexLines);
}

void TChmProducer::Compile(const std::string &CompilerPath, const std::string &WorkFolder) const {
    const std::string program = FindProgram(CompilerPath);
    if (program.empty()) throw Exception("Cannot find " + CompilerPath);
    const std::string folder = IncludeTrailingPathDelimiter(WorkFolder);
    const std::string projectFile = HelpName + ".hhp";
    const std::string chmFile = folder + HelpName + ".chm";
    const std::string logFile = folder + HelpName + ".log";

    // An old help file must not pass for the result of this compile.
    std::error_code error;
    fs::remove(chmFile, error);
    if (error) throw EFileError("Cannot delete \"" + chmFile + "\". " + error.message());

    TProgramRun run;
    run.WorkingFolder = WorkFolder;
    run.OutputFile = logFile;
    run.WakeFd = CancelWakeFd();
    run.StopRequested = [] { return CancelRequested.exchange(false); };
    TProgramExit result;
    try {
        // The folder changes before the program starts: a relative path must not move with it.
        result = RunProgramAndWait({fs::absolute(program).lexically_normal().string(), projectFile}, run);
    } catch (const EFileError &) {
        throw Exception("Error executing \"" + CompilerPath + " " + projectFile + "\"");
    }

    const auto chmSize = fs::file_size(chmFile, error);
    const bool chmWritten = !error && chmSize > 0;
    if (!error && chmSize == 0) fs::remove(chmFile, error);
    if (result.Stopped) {
        // What a stopped compiler left is no help file.
        fs::remove(chmFile, error);
        throw ECancelled();
    }
    const std::string see = "; see " + logFile;
    if (result.ExitCode != 0)
        throw Exception("The help compiler ended with exit status " + std::to_string(result.ExitCode) + see);
    const std::string errorLine = FirstErrorLine(logFile);
    if (!errorLine.empty()) throw Exception("The help compiler reported \"" + errorLine + "\"" + see);
    if (!chmWritten) throw Exception("The help compiler wrote no " + chmFile + see);
}

void AddBuildContents(TChmProducer &Producer, const TXmlDataFile &Data, const TDsProjectOptions &Options) {
    const std::string &ext = Options.FileExtension;
    Producer.AddContentsFolder("General");
    Producer.BeginContentsLevel();
    if (Options.UseDefaultTemplates) {
        const struct {
            const char *Name, *Page;
        } fixedPages[] = {
            {"Start Page", "Home"},
            {"Overview", "Overview"},
            {"Settings", "Settings"},
            {"Module Index", "ModuleIndex"},
            {"Class Index", "ClassIndex"},
            {"Subprogram Index", "SubprogIndex"},
            {"Identifier Index", "IdentifierIndex"},
        };
        for (const auto &page : fixedPages)
            Producer.AddContentsEntry(page.Name, std::string(page.Page) + "." + ext);
    } else {
        for (const std::string &templateFile : Options.PrimaryTemplates) {
            const std::string name = ExtractFileNameWithoutExt(templateFile);
            Producer.AddContentsEntry(name, name + "." + ext);
        }
    }
    Producer.EndContentsLevel();

    if (!Data.MainModuleEntry.empty()) {
        const TChmEntry main = SplitChmEntry(Data.MainModuleEntry, ext);
        Producer.AddContentsEntry("Main Module: " + main.Name, main.Page);
    }
    Producer.AddContentsFolder("All Modules");
    Producer.BeginContentsLevel();
    AddContentsEntries(Producer, Data.ChmModules, ext);
    Producer.EndContentsLevel();
    if (Data.ChmTypes.GetCount() > 0) {
        Producer.AddContentsFolder("All Classes");
        Producer.BeginContentsLevel();
        AddContentsEntries(Producer, Data.ChmTypes, ext);
        Producer.EndContentsLevel();
    }

    // An element without a name (a main block, the routine of a procedural type) cannot be looked up in
    // an index, and an entry without a name makes the help compiler fail.
    for (const TAbsElement *element : Data.Pages)
        if (!element->GetName().empty()) Producer.AddIndexEntry(element->GetName(), ElementIdText(element) + "." + ext);
}

} // namespace tav

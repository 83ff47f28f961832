// The open project and one build on it: the output folder (created, and erased after a question when the
// project asks for it), the analysis, the thinning of the element lists to what is reported, the output
// steps, the project file's save and the status report "_Status.txt".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/string_list.h"
#include "project/project_options.h"

namespace tav {

class IProgress;
class TAbsElement;
class TCodeHandler;
struct TXmlDataFile;

class TDsProjectHandler {
public:
    // A non-empty ProjectFile loads the options from that file; an empty one (a project never saved)
    // takes a copy of TemplateOptions.
    TDsProjectHandler(std::string ProjectFile, const TDsProjectOptionsHandler &TemplateOptions,
                      std::string ChmCompilerPath);
    ~TDsProjectHandler();
    TDsProjectHandler(const TDsProjectHandler &) = delete;
    TDsProjectHandler &operator=(const TDsProjectHandler &) = delete;

    std::uint32_t BuildMilliseconds = 0; // the last site build
    std::string ChmCompilerPath;
    std::unique_ptr<TCodeHandler> CodeHandler; // from CreateCodeHandler to FreeCodeHandler
    bool Modified = false;                     // the options changed since the last save
    TStringList IdeVariables;                  // refilled by the status report
    int DocumentCount = 0;                     // documents of the last site build
    int LinesParsed = 0;                       // lines of the last parse
    TDsProjectOptionsHandler OptionsHandler;
    std::string ProjectFile; // empty for a project never saved
    // Site pages made at once (0 or less: one per core); the pages are the same for every count.
    int SiteWorkerCount = 0;

    // The project file's name without folder and extension; empty without a project file.
    std::string GetProjectName() const;
    // The output root with a final "/", followed by the project name.
    std::string GetOutputFolder() const;
    // The output folder, "/", the project name and ".xml".
    std::string GetXmlFileName() const;
    // The output folder, "/" and "_Status.txt".
    std::string GetStatusFilePath() const;

    // The build's analysis driver; its progress reports, questions and warnings go to Progress (none:
    // questions are answered No and warnings dropped).
    void CreateCodeHandler(IProgress *Progress = nullptr);
    void FreeCodeHandler() noexcept;

    // The first half of a build: output folder, the guarded erase, preparation, parse, filtering.
    void Parse();
    // Raises EOwnHandledError when the project names no output root.
    void CheckOutputRoot() const;
    // Empties the entries of the element lists that the output does not report, keeping the order.
    void FilterElementLists();
    // The second half of a build: the output steps.
    void Build();
    // Writes the project file when it is modified (Force: always).
    void Save(bool Force);
    // Writes "_Status.txt" into the output folder; ErrorText empty means the build succeeded. Raises
    // EFileError when the file cannot be written, and for an empty output root.
    void WriteStatusReport(const std::string &ErrorText);

    // Why the output folder must not be erased: it is a symbolic link, it does not lie strictly inside
    // the output root (a project never saved, a project named "." or ".."), or it holds a folder that is
    // never erased. Empty when it may be erased.
    std::string EraseRefusal() const;

private:
    TCodeHandler &Driver() const;
    bool IsReportedElement(const TAbsElement *Element) const;
    bool Ask(const std::string &Question) const;
    void Warn(const std::string &Text) const;
    // The help project of the site just built from Data: written, compiled when the options say so,
    // and the site cleared away around the help file when they ask for that.
    void BuildHelpFile(const TXmlDataFile &Data);

    IProgress *FProgress = nullptr;
};

} // namespace tav

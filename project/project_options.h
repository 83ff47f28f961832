// The options of a project and the project file (".twk"): the output options of the [General] section
// and the parser options, loaded, saved, reset and copied by one handler. The same handler holds the
// default options for new projects in the settings file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/parser_options.h"

namespace tav {

class TExtendedIniFile;

// The default output root: the user's documents folder, then "Tarnwick/Projects/Output/". Set once at
// start-up by InitDefaultOutputRoot.
extern std::string DefaultOutputRoot;
void InitDefaultOutputRoot();

struct TDsProjectOptions {
    std::string Description;
    std::string OutputRootDir = DefaultOutputRoot; // may be relative to the project file's folder
    std::string TemplatesDir;
    bool EraseExistingFiles = true;
    bool AskBeforeErase = true;
    bool CopyFilesInSubDirs = true;
    bool IncludeSourceCode = true;
    bool OpenInApp = true;
    bool SourceLineNumbers = true;
    bool SourceHiLiUnusedID = false;
    bool SourceHiLiExposedID = true;
    bool SourceHiLiExposedUnUsedID = true;
    bool ShowCommentsFromIncludes = false;
    bool CommentsUpperFirst = true;
    std::uint8_t CommentsCollectMode = 0; // 0 normal, 1 XML tags
    std::uint8_t CommentsSubprogMode = 2; // 0 declaration, 1 implementation, 2 both
    bool CommentsAlsoOverModule = true;
    bool CommentsAlsoUnderModule = true;
    bool CommentsAlsoOverElement = true;
    bool CommentsAlsoUnderElement = false;
    std::string CommentsSkipWords;
    std::string CommentsTrimChars = "/@*";
    bool TodosUpperFirst = true;
    bool UseDefaultTemplates = true;
    std::vector<std::string> PrimaryTemplates; // file names of the templates of the fixed pages, in order
    bool HyperlinkConstants = false;
    bool HyperlinkFields = false;
    bool HyperlinkOperators = false;
    bool HyperlinkProperties = false;
    bool HyperlinkSubprogs = true;
    bool HyperlinkTypes = true;
    bool HyperlinkVariables = false;
    bool IncludeJS = true;
    std::string FileExtension = "htm";
    bool HtmlEncode = true;
    bool KeepXML = false;
    bool CreateChmProjectFiles = false;
    bool CompileChmProject = false;
    bool JustKeepChmFile = true;
    std::vector<std::string> UserTags;

    bool operator==(const TDsProjectOptions &) const = default;
};

class TDsProjectOptionsHandler {
public:
    TDsProjectOptions Options;
    TParserOptions ParserOptions;
    std::string FileName; // the project file, or the settings file for the default options
    bool IsTemplate;      // the default options of new projects: no [Project] "Path"

    // Holds the defaults until Load or a copy fills it.
    TDsProjectOptionsHandler(std::string FileName, bool IsTemplate);

    void SetDefaults();
    // The defaults, then what the file holds; a missing file gives the defaults. The file is not written.
    void Load();
    // Without Ini, writes the file FileName anew (through a temporary file, so a failed save keeps the
    // old file); with Ini (the open settings file), writes into it and leaves it open.
    void Save(TExtendedIniFile *Ini = nullptr) const;
    // OutputRootDir when absolute; otherwise combined with the folder of FileName (when there is one).
    std::string GetOutputRootDir() const;
    // Copies the options into Dest, OutputRootDir made absolute; Dest keeps its FileName and IsTemplate.
    void AssignTo(TDsProjectOptionsHandler &Dest) const;
};

} // namespace tav

#include "project/project_options.h"

#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/platform_folders.h"
#include "project/ini_file.h"

namespace tav {

std::string DefaultOutputRoot;

void InitDefaultOutputRoot() {
    DefaultOutputRoot = GetDocumentsSubfolder("Velkora", "Tarnwick", "Projects/Output/");
}

namespace {

constexpr const char *General = "General";

// The [General] keys of the output options, in the order in which they are written.
void WriteOptions(const TDsProjectOptions &O, TExtendedIniFile &Ini) {
    Ini.WriteBool(General, "EraseExistingFiles", O.EraseExistingFiles);
    Ini.WriteBool(General, "AskBeforeErase", O.AskBeforeErase);
    Ini.WriteBool(General, "CopyFilesInSubDirs", O.CopyFilesInSubDirs);
    Ini.WriteBool(General, "IncludeSourceCode", O.IncludeSourceCode);
    Ini.WriteBool(General, "OpenInApp", O.OpenInApp);
    Ini.WriteString(General, "Description", O.Description);
    Ini.WriteString(General, "OutputRootDir", O.OutputRootDir);
    Ini.WriteBool(General, "SourceLineNumbers", O.SourceLineNumbers);
    Ini.WriteBool(General, "SourceHiLiUnusedID", O.SourceHiLiUnusedID);
    Ini.WriteBool(General, "SourceHiLiExposedID", O.SourceHiLiExposedID);
    Ini.WriteBool(General, "SourceHiLiExposedUnUsedID", O.SourceHiLiExposedUnUsedID);
    Ini.WriteBool(General, "ShowCommentsFromIncludes", O.ShowCommentsFromIncludes);
    Ini.WriteBool(General, "CommentsUpperFirst", O.CommentsUpperFirst);
    Ini.WriteInteger(General, "CommentsCollectMode", O.CommentsCollectMode);
    Ini.WriteInteger(General, "CommentsSubprogMode", O.CommentsSubprogMode);
    Ini.WriteBool(General, "CommentsAlsoOverModule", O.CommentsAlsoOverModule);
    Ini.WriteBool(General, "CommentsAlsoUnderModule", O.CommentsAlsoUnderModule);
    Ini.WriteBool(General, "CommentsAlsoOverElement", O.CommentsAlsoOverElement);
    Ini.WriteBool(General, "CommentsAlsoUnderElement", O.CommentsAlsoUnderElement);
    Ini.WriteString(General, "CommentsTrimChars", O.CommentsTrimChars);
    Ini.WriteString(General, "CommentsSkipWords", O.CommentsSkipWords);
    Ini.WriteBool(General, "TodosUpperFirst", O.TodosUpperFirst);
    Ini.WriteString(General, "TemplatesDir", O.TemplatesDir);
    Ini.WriteBool(General, "UseDefaultTemplates", O.UseDefaultTemplates);
    Ini.WriteNumberedList(General, "PrimaryTemplates", O.PrimaryTemplates);
    Ini.WriteString(General, "FileExtension", O.FileExtension);
    Ini.WriteBool(General, "HyperlinkConstants", O.HyperlinkConstants);
    Ini.WriteBool(General, "HyperlinkFields", O.HyperlinkFields);
    Ini.WriteBool(General, "HyperlinkOperators", O.HyperlinkOperators);
    Ini.WriteBool(General, "HyperlinkProperties", O.HyperlinkProperties);
    Ini.WriteBool(General, "HyperlinkSubprogs", O.HyperlinkSubprogs);
    Ini.WriteBool(General, "HyperlinkTypes", O.HyperlinkTypes);
    Ini.WriteBool(General, "HyperlinkVariables", O.HyperlinkVariables);
    Ini.WriteBool(General, "IncludeJS", O.IncludeJS);
    Ini.WriteBool(General, "HtmlEncode", O.HtmlEncode);
    Ini.WriteBool(General, "KeepXML", O.KeepXML);
    Ini.WriteBool(General, "CreateChmProjectFiles", O.CreateChmProjectFiles);
    Ini.WriteBool(General, "CompileChmProject", O.CompileChmProject);
    Ini.WriteBool(General, "JustKeepChmFile", O.JustKeepChmFile);
    Ini.WriteNumberedList(General, "UserTags", O.UserTags);
}

void ReadOptions(TDsProjectOptions &O, const TExtendedIniFile &Ini) {
    const TDsProjectOptions d; // the defaults
    const auto readBool = [&](const char *key, bool def) { return Ini.ReadBool(General, key, def); };
    O.EraseExistingFiles = readBool("EraseExistingFiles", d.EraseExistingFiles);
    O.AskBeforeErase = readBool("AskBeforeErase", d.AskBeforeErase);
    O.CopyFilesInSubDirs = readBool("CopyFilesInSubDirs", d.CopyFilesInSubDirs);
    O.IncludeSourceCode = readBool("IncludeSourceCode", d.IncludeSourceCode);
    O.OpenInApp = readBool("OpenInApp", d.OpenInApp);
    O.Description = Ini.ReadString(General, "Description", d.Description);
    O.OutputRootDir = Ini.ReadString(General, "OutputRootDir", d.OutputRootDir);
    O.SourceLineNumbers = readBool("SourceLineNumbers", d.SourceLineNumbers);
    O.SourceHiLiUnusedID = readBool("SourceHiLiUnusedID", d.SourceHiLiUnusedID);
    O.SourceHiLiExposedID = readBool("SourceHiLiExposedID", d.SourceHiLiExposedID);
    O.SourceHiLiExposedUnUsedID = readBool("SourceHiLiExposedUnUsedID", d.SourceHiLiExposedUnUsedID);
    O.ShowCommentsFromIncludes = readBool("ShowCommentsFromIncludes", d.ShowCommentsFromIncludes);
    O.CommentsUpperFirst = readBool("CommentsUpperFirst", d.CommentsUpperFirst);
    O.CommentsCollectMode = ReadIniByte(Ini, General, "CommentsCollectMode", d.CommentsCollectMode);
    O.CommentsSubprogMode = ReadIniByte(Ini, General, "CommentsSubprogMode", d.CommentsSubprogMode);
    O.CommentsAlsoOverModule = readBool("CommentsAlsoOverModule", d.CommentsAlsoOverModule);
    O.CommentsAlsoUnderModule = readBool("CommentsAlsoUnderModule", d.CommentsAlsoUnderModule);
    O.CommentsAlsoOverElement = readBool("CommentsAlsoOverElement", d.CommentsAlsoOverElement);
    O.CommentsAlsoUnderElement = readBool("CommentsAlsoUnderElement", d.CommentsAlsoUnderElement);
    O.CommentsTrimChars = Ini.ReadString(General, "CommentsTrimChars", d.CommentsTrimChars);
    O.CommentsSkipWords = Ini.ReadString(General, "CommentsSkipWords", d.CommentsSkipWords);
    O.TodosUpperFirst = readBool("TodosUpperFirst", d.TodosUpperFirst);
    O.UseDefaultTemplates = readBool("UseDefaultTemplates", d.UseDefaultTemplates);
    O.TemplatesDir = Ini.ReadString(General, "TemplatesDir", d.TemplatesDir);
    O.PrimaryTemplates = Ini.ReadNumberedList(General, "PrimaryTemplates");
    O.UserTags = Ini.ReadNumberedList(General, "UserTags");
    O.FileExtension = Ini.ReadString(General, "FileExtension", d.FileExtension);
    O.HyperlinkConstants = readBool("HyperlinkConstants", d.HyperlinkConstants);
    O.HyperlinkFields = readBool("HyperlinkFields", d.HyperlinkFields);
    O.HyperlinkOperators = readBool("HyperlinkOperators", d.HyperlinkOperators);
    O.HyperlinkProperties = readBool("HyperlinkProperties", d.HyperlinkProperties);
    O.HyperlinkSubprogs = readBool("HyperlinkSubprogs", d.HyperlinkSubprogs);
    O.HyperlinkTypes = readBool("HyperlinkTypes", d.HyperlinkTypes);
    O.HyperlinkVariables = readBool("HyperlinkVariables", d.HyperlinkVariables);
    O.IncludeJS = readBool("IncludeJS", d.IncludeJS);
    O.HtmlEncode = readBool("HtmlEncode", d.HtmlEncode);
    O.KeepXML = readBool("KeepXML", d.KeepXML);
    O.CreateChmProjectFiles = readBool("CreateChmProjectFiles", d.CreateChmProjectFiles);
    O.CompileChmProject = readBool("CompileChmProject", d.CompileChmProject);
    O.JustKeepChmFile = readBool("JustKeepChmFile", d.JustKeepChmFile);
}

} // namespace

TDsProjectOptionsHandler::TDsProjectOptionsHandler(std::string FileName, bool IsTemplate)
    : FileName(std::move(FileName)), IsTemplate(IsTemplate) {}

void TDsProjectOptionsHandler::SetDefaults() {
    Options = TDsProjectOptions();
    ParserOptions.SetDefaults(true);
}

void TDsProjectOptionsHandler::Load() {
    SetDefaults();
    const TExtendedIniFile ini(FileName);
    ParserOptions.Read(ini, !IsTemplate);
    ReadOptions(Options, ini);
}

void TDsProjectOptionsHandler::Save(TExtendedIniFile *Ini) const {
    if (Ini) {
        WriteOptions(Options, *Ini);
        ParserOptions.Write(*Ini, !IsTemplate);
        return;
    }
    // Starts empty, so keys and sections not written here are gone from the new file.
    TExtendedIniFile ini(FileName, TIniOpen::Empty);
    WriteOptions(Options, ini);
    ParserOptions.Write(ini, !IsTemplate);
    ini.UpdateFile();
}

std::string TDsProjectOptionsHandler::GetOutputRootDir() const {
    const std::string &root = Options.OutputRootDir;
    const std::string_view folder = ExtractFilePath(FileName);
    // A file name without a folder lies in the current folder, as the relative root does.
    if (!IsRelativePath(root) || folder.empty()) return root;
    return CombinePath(folder, root);
}

void TDsProjectOptionsHandler::AssignTo(TDsProjectOptionsHandler &Dest) const {
    if (&Dest == this) return;
    ParserOptions.AssignTo(Dest.ParserOptions);
    Dest.Options = Options;
    Dest.Options.OutputRootDir = GetOutputRootDir();
}

} // namespace tav

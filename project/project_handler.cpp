#include "project/project_handler.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "model/element_lists.h"
#include "model/element_tests.h"
#include "project/code_handler.h"
#include "project/ini_file.h"
#include "project/progress.h"
#include "site/abs_site_builder.h"
#include "site/module_queries.h"
#include "site/project_xml.h"
#include "site/site_builder.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

// The names of a path's parts, empty parts (a final "/") left out.
std::vector<fs::path> PathParts(const fs::path &path) {
    std::vector<fs::path> parts;
    for (const fs::path &part : path)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// True when `inner` lies below `outer`, not when it is `outer` itself.
bool LiesStrictlyInside(const fs::path &inner, const fs::path &outer) {
    const std::vector<fs::path> in = PathParts(inner), out = PathParts(outer);
    if (in.size() <= out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (in[i] != out[i]) return false;
    return true;
}

// The list indexes that the filter visits, in its order; form objects and property instances stay.
constexpr TIdListIndex FilteredLists[] = {
    ilConstants,    ilModules,     ilTypes,          ilModuleBlocks,    ilFunctions, ilProcedures,
    ilConstructors, ilDestructors, ilStrucFunctions, ilStrucProcedures, ilOperators, ilJumpLabels,
    ilVariables,    ilFields,      ilFieldInstances, ilProperties,      ilParameters};

} // namespace

TDsProjectHandler::TDsProjectHandler(std::string ProjectFile, const TDsProjectOptionsHandler &TemplateOptions,
                                     std::string ChmCompilerPath)
    : ChmCompilerPath(std::move(ChmCompilerPath)), OptionsHandler(ProjectFile, false),
      ProjectFile(std::move(ProjectFile)) {
    if (!this->ProjectFile.empty())
        OptionsHandler.Load();
    else
        TemplateOptions.AssignTo(OptionsHandler);
}

TDsProjectHandler::~TDsProjectHandler() = default;

std::string TDsProjectHandler::GetProjectName() const {
    return ProjectFile.empty() ? std::string() : ExtractFileNameWithoutExt(ProjectFile);
}

std::string TDsProjectHandler::GetOutputFolder() const {
    return IncludeTrailingPathDelimiter(NormalizePathSeparators(OptionsHandler.GetOutputRootDir())) +
           GetProjectName();
}

std::string TDsProjectHandler::GetXmlFileName() const {
    return GetOutputFolder() + PathDelim + GetProjectName() + ".xml";
}

std::string TDsProjectHandler::GetStatusFilePath() const {
    return GetOutputFolder() + PathDelim + "_Status.txt";
}

void TDsProjectHandler::CreateCodeHandler(IProgress *Progress) {
    CodeHandler.reset();
    FProgress = Progress;
    CodeHandler = std::make_unique<TCodeHandler>(Progress);
}

void TDsProjectHandler::FreeCodeHandler() noexcept {
    CodeHandler.reset();
    FProgress = nullptr;
}

TCodeHandler &TDsProjectHandler::Driver() const {
    if (!CodeHandler) throw Exception("The build has no analysis driver");
    return *CodeHandler;
}

bool TDsProjectHandler::Ask(const std::string &Question) const {
    return FProgress && FProgress->AskYesNo(Question);
}

void TDsProjectHandler::Warn(const std::string &Text) const {
    if (FProgress) FProgress->Warning(Text);
}

std::string TDsProjectHandler::EraseRefusal() const {
    const std::string folder = GetOutputFolder();
    const std::string root = NormalizePathSeparators(OptionsHandler.GetOutputRootDir());
    std::error_code error;
    if (fs::is_symlink(ExcludeTrailingPathDelimiter(folder), error))
        return "the output folder " + folder + " is a symbolic link";
    const fs::path realRoot = fs::weakly_canonical(root.empty() ? "." : root, error);
    if (error) return "the output root " + root + " cannot be resolved (" + error.message() + ")";
    const fs::path realFolder = fs::weakly_canonical(folder, error);
    if (error) return "the output folder " + folder + " cannot be resolved (" + error.message() + ")";
    if (!LiesStrictlyInside(realFolder, realRoot))
        return "the output folder " + folder + " is not a folder of its own inside the output root " + root;
    try {
        CheckDeletableFolder(folder);
    } catch (const EFileError &refused) {
        return refused.Message();
    }
    return {};
}

void TDsProjectHandler::CheckOutputRoot() const {
    // An empty root would put the output at the top of the file system.
    if (TrimIniText(OptionsHandler.Options.OutputRootDir).empty())
        throw EOwnHandledError("\"Output root folder\" cannot be left blank");
}

void TDsProjectHandler::Parse() {
    TCodeHandler &driver = Driver();
    CheckOutputRoot();
    const std::string folder = GetOutputFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw EFileError("Cannot create folder \"" + folder + "\". " + error.message());

    const TDsProjectOptions &options = OptionsHandler.Options;
    if (options.EraseExistingFiles && options.AskBeforeErase) {
        // The question is asked only for a folder that may be erased; any other is left as it is.
        const std::string refusal = EraseRefusal();
        if (!refusal.empty())
            Warn("Nothing was erased: " + refusal + ".");
        else if (Ask("Delete *ALL* files (recursively) in " + folder + "?"))
            DeleteFolderContents(folder, "", "");
    }

    // The configuration that the IDE option import used replaces the stored one; it reaches the project
    // file at the next save, which this does not force.
    TParserOptions &parserOptions = OptionsHandler.ParserOptions;
    std::string buildConfig = parserOptions.BuildConfig;
    driver.Prepare(ProjectFile, buildConfig, parserOptions, folder);
    parserOptions.BuildConfig = buildConfig;

    driver.Parse();
    LinesParsed = driver.LinesParsed;
    FilterElementLists();
}

bool TDsProjectHandler::IsReportedElement(const TAbsElement *Element) const {
    if (!IsModule(Element)) return Driver().IsInSelectedModule(Element);
    if (!Element->IsDeclared()) return false;
    const TSourceModuleList *modules = Driver().Context().Modules.get();
    const TModIndex index = Element->GetModIdx();
    if (!modules || index < 0 || index >= modules->GetCount()) return false;
    const TSourceModule *module = modules->GetModule(index);
    return module && module->Reported;
}

void TDsProjectHandler::FilterElementLists() {
    TIdLists &lists = Driver().Context().IdLists;
    for (const TIdListIndex index : FilteredLists) {
        TIdList &list = *lists[index];
        for (int i = 0; i < list.GetCount(); ++i) {
            const TAbsElement *element = list.GetItem(i);
            if (!element) continue;
            // Code blocks of predefined routines stay when their module is reported.
            if ((index != ilModuleBlocks && element->IsPredefined()) || !IsReportedElement(element))
                list.SetItem(i, nullptr);
        }
        list.Pack();
    }
}

void TDsProjectHandler::Build() {
    TCodeHandler &driver = Driver();
    const TDsProjectOptions &options = OptionsHandler.Options;
    // The page names come from the options: refuse bad ones before anything is written.
    CheckSiteFileNames(options.FileExtension, options.PrimaryTemplates);
    // The output steps, in this order, each on the sorted and filtered lists:
    //  1. the XML data file GetXmlFileName() (with the help contents lists when CreateChmProjectFiles);
    //  2. the site built from it into GetOutputFolder(): DocumentCount and BuildMilliseconds;
    //  3. when CreateChmProjectFiles, the help project, compiled when CompileChmProject; its clean-up
    //     for JustKeepChmFile erases only where EraseRefusal() is empty, and its errors are warnings;
    //  4. the XML data file deleted unless KeepXML.
    TProjectXmlParams params;
    params.ProjectName = GetProjectName();
    params.ProjectFile = ProjectFile;
    params.OutputFolder = GetOutputFolder();
    params.XmlFileName = GetXmlFileName();
    BuildWithXmlDataFile(driver, options, params, [&](TXmlDataFile &data) {
        TSiteBuilder builder(driver, data.Pages, OptionsHandler, params.ProjectName, "", FindModuleElement(0),
                             FProgress);
        builder.WorkerCount = SiteWorkerCount;
        builder.LoadTemplates();
        builder.Build();
        DocumentCount = builder.DocumentCount;
        BuildMilliseconds = builder.ElapsedMs;
        if (options.CreateChmProjectFiles) BuildHelpFile(data);
    });
}

void TDsProjectHandler::Save(bool Force) {
    if (Force) Modified = true;
    if (!Modified) return;
    OptionsHandler.FileName = ProjectFile;
    OptionsHandler.Save();
    Modified = false;
}

} // namespace tav

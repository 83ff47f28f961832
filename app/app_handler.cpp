#include "app/app_handler.h"

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/platform_folders.h"
#include "project/ini_file.h"
#include "project/project_handler.h"

namespace tav {

namespace {

constexpr const char *AppGeneral = "AppGeneral";
constexpr const char *Viewer = "Viewer";
constexpr const char *Mru = "MRU";

// Window bounds that would put the window past the right or bottom screen edge, or that are too small,
// are replaced; -1 (centred) and other negative edges stay.
void CheckBounds(TDsAppOptions &o, TScreenSize screen) {
    if (o.Left > screen.Width) o.Left = 100;
    if (o.Top > screen.Height) o.Top = 100;
    if (o.Height < 480) o.Height = static_cast<int>(screen.Height * 0.9);
    if (o.Width < 600) o.Width = static_cast<int>(screen.Width * 0.9);
}

void ReadOptions(const TExtendedIniFile &ini, TDsAppOptions &o) {
    o.CurrentProjectDir = ini.ReadString(AppGeneral, "CurrentProjectDir", o.CurrentProjectDir);
    o.CurrentProjectPath = ini.ReadString(AppGeneral, "CurrentProjectPath", o.CurrentProjectPath);
    o.CurrentMainFileDir = ini.ReadString(AppGeneral, "CurrentMainFileDir", o.CurrentMainFileDir);
    o.LoadLastProject = ini.ReadBool(AppGeneral, "LoadLastProject", o.LoadLastProject);
    o.LastInformedVersion = ini.ReadString(AppGeneral, "LastInformedVersion", o.LastInformedVersion);
    o.InformNewVersions = ini.ReadBool(AppGeneral, "InformNewVersions", o.InformNewVersions);
    o.ChmCompilerPath = ini.ReadString(AppGeneral, "ChmCompilerPath", o.ChmCompilerPath);
    o.Left = ini.ReadInteger(AppGeneral, "Left", o.Left);
    o.Top = ini.ReadInteger(AppGeneral, "Top", o.Top);
    o.Height = ini.ReadInteger(AppGeneral, "Height", o.Height);
    o.Width = ini.ReadInteger(AppGeneral, "Width", o.Width);
    o.ShowToolbar = ini.ReadBool(AppGeneral, "ShowToolbar", o.ShowToolbar);
    o.AutoSave = ini.ReadBool(AppGeneral, "AutoSave", o.AutoSave);
    o.FontName = ini.ReadString(Viewer, "FontName", o.FontName);
    o.FontSize = ini.ReadInteger(Viewer, "FontSize", o.FontSize);
    o.FontBold = ini.ReadBool(Viewer, "FontBold", o.FontBold);
    o.FontItalic = ini.ReadBool(Viewer, "FontItalic", o.FontItalic);
    o.FontUnderline = ini.ReadBool(Viewer, "FontUnderline", o.FontUnderline);
    o.FontStrikeOut = ini.ReadBool(Viewer, "FontStrikeOut", o.FontStrikeOut);
    o.FontColor = ini.ReadInteger(Viewer, "FontColor", o.FontColor);
    o.ViewerColor = ini.ReadInteger(Viewer, "ViewerColor", o.ViewerColor);
}

void WriteOptions(TExtendedIniFile &ini, const TDsAppOptions &o) {
    ini.WriteString(AppGeneral, "CurrentProjectDir", o.CurrentProjectDir);
    ini.WriteString(AppGeneral, "CurrentProjectPath", o.CurrentProjectPath);
    ini.WriteString(AppGeneral, "CurrentMainFileDir", o.CurrentMainFileDir);
    ini.WriteBool(AppGeneral, "LoadLastProject", o.LoadLastProject);
    ini.WriteString(AppGeneral, "LastInformedVersion", o.LastInformedVersion);
    ini.WriteBool(AppGeneral, "InformNewVersions", o.InformNewVersions);
    ini.WriteString(AppGeneral, "ChmCompilerPath", o.ChmCompilerPath);
    ini.WriteInteger(AppGeneral, "Left", o.Left);
    ini.WriteInteger(AppGeneral, "Top", o.Top);
    ini.WriteInteger(AppGeneral, "Height", o.Height);
    ini.WriteInteger(AppGeneral, "Width", o.Width);
    ini.WriteBool(AppGeneral, "ShowToolbar", o.ShowToolbar);
    ini.WriteBool(AppGeneral, "AutoSave", o.AutoSave);
    ini.WriteString(Viewer, "FontName", o.FontName);
    ini.WriteInteger(Viewer, "FontSize", o.FontSize);
    ini.WriteBool(Viewer, "FontBold", o.FontBold);
    ini.WriteBool(Viewer, "FontItalic", o.FontItalic);
    ini.WriteBool(Viewer, "FontUnderline", o.FontUnderline);
    ini.WriteBool(Viewer, "FontStrikeOut", o.FontStrikeOut);
    ini.WriteInteger(Viewer, "FontColor", o.FontColor);
    ini.WriteInteger(Viewer, "ViewerColor", o.ViewerColor);
}

} // namespace

TDsAppOptionsHandler::TDsAppOptionsHandler(std::string IniFileName)
    : TemplateOptions(IniFileName, true), FIniFileName(std::move(IniFileName)) {}

std::string TDsAppOptionsHandler::Load(std::vector<std::string> &MruList, TScreenSize Screen) {
    AppOptions = TDsAppOptions();
    AppOptions.CurrentProjectDir = DocumentsFolder;
    std::string error;
    try {
        const TExtendedIniFile ini(FIniFileName);
        TDsAppOptions read = AppOptions;
        ReadOptions(ini, read);
        std::vector<std::string> mru = ini.ReadNumberedList(Mru, "Path");
        TemplateOptions.Load();
        AppOptions = read;
        MruList.insert(MruList.end(), mru.begin(), mru.end());
    } catch (const std::exception &e) {
        error = e.what();
        if (error.empty()) error = "Cannot read " + FIniFileName;
        TemplateOptions.SetDefaults();
    }
    CheckBounds(AppOptions, Screen);
    return error;
}

void TDsAppOptionsHandler::Save(const std::vector<std::string> &MruList, int Left, int Top, int Height,
                                int Width) const {
    TDsAppOptions options = AppOptions;
    options.Left = Left;
    options.Top = Top;
    options.Height = Height;
    options.Width = Width;
    TExtendedIniFile ini(FIniFileName, TIniOpen::Empty);
    WriteOptions(ini, options);
    ini.WriteNumberedList(Mru, "Path", MruList);
    TemplateOptions.Save(&ini);
    ini.UpdateFile();
}

TDsAppHandler::TDsAppHandler(std::string IniFileName, TScreenSize Screen)
    : FOptionsHandler(std::move(IniFileName)) {
    FLoadError = FOptionsHandler.Load(RecentProjects, Screen);
}

TDsAppHandler::~TDsAppHandler() = default;

void TDsAppHandler::SaveSettings(int Left, int Top, int Height, int Width) const {
    FOptionsHandler.Save(RecentProjects, Left, Top, Height, Width);
}

void TDsAppHandler::SetAppOptions(const TDsAppOptions &Options) {
    FOptionsHandler.AppOptions = Options;
    if (FProject) FProject->ChmCompilerPath = Options.ChmCompilerPath;
}

void TDsAppHandler::NewProject() {
    FProject.reset();
    FProject = std::make_unique<TDsProjectHandler>("", FOptionsHandler.TemplateOptions,
                                                   AppOptions().ChmCompilerPath);
    AppOptions().CurrentProjectPath.clear();
}

void TDsAppHandler::OpenProject(const std::string &FileName) {
    const TDsProjectOptionsHandler none("", false);
    // Loaded first: a file that cannot be read leaves the open project as it was.
    auto project = std::make_unique<TDsProjectHandler>(FileName, none, AppOptions().ChmCompilerPath);
    FProject = std::move(project);
    AppOptions().CurrentProjectPath = FProject->ProjectFile;
}

void TDsAppHandler::CloseProject() {
    FProject.reset();
    AppOptions().CurrentProjectPath.clear();
}

void TDsAppHandler::SaveProject() {
    if (FProject) FProject->Save(true);
}

TRunResult TDsAppHandler::RunGeneration(IProgress &Progress, bool SaveAfterSuccess) {
    FErrorText.clear();
    if (!FProject) {
        FErrorText = "No project is open";
        return {TRunOutcome::Failed, FErrorText};
    }
    TRunResult result = tav::RunGeneration(*FProject, Progress, SaveAfterSuccess);
    FErrorText = result.ErrorText;
    return result;
}

std::string TDsAppHandler::GetStatusFilePath() const {
    return FProject ? FProject->GetStatusFilePath() : std::string();
}

std::string TDsAppHandler::GetMainDocumentPath() const {
    if (!FProject) return {};
    const TDsProjectOptions &options = FProject->OptionsHandler.Options;
    const std::string folder = IncludeTrailingPathDelimiter(FProject->GetOutputFolder());
    if (options.CreateChmProjectFiles && options.CompileChmProject)
        return folder + FProject->GetProjectName() + ".chm";
    if (options.UseDefaultTemplates) return folder + "Index." + options.FileExtension;
    if (options.PrimaryTemplates.empty()) throw EOwnHandledError("No primary templates defined");
    return folder + ExtractFileNameWithoutExt(options.PrimaryTemplates.front()) + "." + options.FileExtension;
}

std::string TDsAppHandler::FindMainDocumentPath() const noexcept {
    try {
        return GetMainDocumentPath();
    } catch (...) {
        return {};
    }
}

} // namespace tav

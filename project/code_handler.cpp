#include "project/code_handler.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/small_tools.h"
#include "foundation/string_helpers.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/control_structures.h"
#include "model/element_ancestry.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_lookups.h"
#include "model/element_names.h"
#include "model/element_pools.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"
#include "model/source_locator.h"
#include "model/usage_analysis.h"
#include "model/well_known.h"
#include "parser/keywords.h"
#include "predefined/predefined_rebuild.h"
#include "project/format_calls.h"
#include "project/ide_environment.h"
#include "project/ide_option_import.h"
#include "project/ide_paths.h"
#include "project/ide_project_reader.h"
#include "project/parser_options.h"
#include "project/progress.h"
#include "project/source_todo.h"
#include "source/directive_handler.h"
#include "source/namespace_handler.h"
#include "source/numeric_evaluator.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {

namespace {

constexpr std::array<const char *, WellKnownIdentifierCount> WellKnownIdentifierTexts = {"action",
                                                                                         "afterconstruction",
                                                                                         "align",
                                                                                         "beforedestruction",
                                                                                         "bordericons",
                                                                                         "borderstyle",
                                                                                         "bsdialog",
                                                                                         "bsnone",
                                                                                         "bssingle",
                                                                                         "bssizeable",
                                                                                         "bssizetoolwin",
                                                                                         "bstoolwindow",
                                                                                         "caption",
                                                                                         "create",
                                                                                         "datamoduleclose",
                                                                                         "datamoduledestroy",
                                                                                         "destroy",
                                                                                         "dummy",
                                                                                         "e",
                                                                                         "exception",
                                                                                         "execute",
                                                                                         "exit",
                                                                                         "false",
                                                                                         "focuscontrol",
                                                                                         "font.name",
                                                                                         "format",
                                                                                         "formclose",
                                                                                         "formdestroy",
                                                                                         "formstyle",
                                                                                         "free",
                                                                                         "freeandnil",
                                                                                         "fsmdichild",
                                                                                         "fsmdiform",
                                                                                         "fsnormal",
                                                                                         "fsstayontop",
                                                                                         "height",
                                                                                         "helpcontext",
                                                                                         "helper",
                                                                                         "hint",
                                                                                         "index",
                                                                                         "item",
                                                                                         "left",
                                                                                         "loadlibrary",
                                                                                         "loadpackage",
                                                                                         "modalresult",
                                                                                         "name",
                                                                                         "onclick",
                                                                                         "=",
                                                                                         ">",
                                                                                         ">=",
                                                                                         "<",
                                                                                         "<=",
                                                                                         "<>",
                                                                                         "parentshowhint",
                                                                                         "podefault",
                                                                                         "podefaultposonly",
                                                                                         "podefaultsizeonly",
                                                                                         "podesigned",
                                                                                         "podesktopcenter",
                                                                                         "pointer",
                                                                                         "pomainformcenter",
                                                                                         "poownerformcenter",
                                                                                         "poscreencenter",
                                                                                         "position",
                                                                                         "register",
                                                                                         "release",
                                                                                         "result",
                                                                                         "self",
                                                                                         "sender",
                                                                                         "shortcut",
                                                                                         "showaccelchar",
                                                                                         "showhint",
                                                                                         "t",
                                                                                         "taborder",
                                                                                         "tabstop",
                                                                                         "tbevel",
                                                                                         "tbutton",
                                                                                         "tbuttoncontrol",
                                                                                         "tcomponent",
                                                                                         "tcontrol",
                                                                                         "tcustomcheckbox",
                                                                                         "tcustomstatictext",
                                                                                         "tdatamodule",
                                                                                         "tform",
                                                                                         "tformatsettings",
                                                                                         "tlabel",
                                                                                         "tlist",
                                                                                         "tmenuitem",
                                                                                         "top",
                                                                                         "true",
                                                                                         "tradiobutton",
                                                                                         "tspeedbutton",
                                                                                         "tstatictext",
                                                                                         "tstringlist",
                                                                                         "tthread",
                                                                                         "twebmodule",
                                                                                         "width",
                                                                                         "x",
                                                                                         "tcustomadodataset",
                                                                                         "tcustomsqldataset",
                                                                                         "tdataset",
                                                                                         "tfdcustomcommand",
                                                                                         "tfdrdbmsdataset"};

constexpr std::array<const char *, WellKnownLiteralCount> WellKnownLiteralTexts = {
    "False", "True", "=", ">", ">=", "<", "<=", "<>", "??"};

// The lists the passes visit, in the order they visit them.
constexpr TIdListIndex FilteredLists[] = {
    ilConstants,       ilDfmObjects, ilModules,           ilTypes,       ilModuleBlocks,
    ilFunctions,       ilProcedures, ilConstructors,      ilDestructors, ilStrucFunctions,
    ilStrucProcedures, ilOperators,  ilJumpLabels,        ilVariables,   ilFields,
    ilFieldInstances,  ilProperties, ilPropertyInstances, ilParameters};

TAbsBaseElement *BaseAt(const TIdList &list, int i) noexcept {
    return As<TAbsBaseElement>(list.GetItem(i));
}

// The positions of a list's entries grouped by name id, each group in list order: the pairwise member
// comparisons only look at entries of the same name. Built on the first question, as most lists hold no
// entry that asks: one array of (name id, position) pairs sorted by both, so a group is a run of it.
class TSameNameIndex {
public:
    explicit TSameNameIndex(const TIdList &list) : FList(list) {}

    std::span<const int> SameNamed(std::int32_t nameId) {
        if (!FBuilt) Build();
        const auto first = std::lower_bound(FNameIds.begin(), FNameIds.end(), nameId);
        const auto last = std::upper_bound(first, FNameIds.end(), nameId);
        const auto offset = first - FNameIds.begin();
        return {FPositions.data() + offset, static_cast<std::size_t>(last - first)};
    }

private:
    void Build() {
        std::vector<std::pair<std::int32_t, int>> keys;
        keys.reserve(static_cast<std::size_t>(FList.GetCount()));
        for (int i = 0; i < FList.GetCount(); ++i)
            if (const TAbsElement *e = FList.GetItem(i)) keys.emplace_back(e->NameId, i);
        std::sort(keys.begin(), keys.end());
        FNameIds.reserve(keys.size());
        FPositions.reserve(keys.size());
        for (const auto &[nameId, position] : keys) {
            FNameIds.push_back(nameId);
            FPositions.push_back(position);
        }
        FBuilt = true;
    }

    const TIdList &FList;
    bool FBuilt = false;
    std::vector<std::int32_t> FNameIds;  // sorted
    std::vector<int> FPositions;         // the list positions, in step with FNameIds
};

bool IsCallRef(const TRef &r) noexcept {
    return r.Has(TRefKind::CRef) && (r.Has(TRefKind::Read) || r.Has(TRefKind::Set));
}

// A generic instance, or a type nested in one (a copy made with the instance).
bool IsGenericInstanceOrNestedInOne(const TAbsBaseElement *e) noexcept {
    for (int steps = 0; e && steps < 1000; ++steps) {
        if (e->IsGenericInstance()) return true;
        e = IsExactly<TPascalType>(e) ? As<TAbsBaseElement>(static_cast<const TPascalType *>(e)->NestedOuter)
                                      : nullptr;
    }
    return false;
}

bool HasGenericInstanceInChain(const TAbsBaseElement *e) noexcept {
    for (int steps = 0; e && steps < 1000; ++steps, e = e->Owner)
        if (IsGenericInstanceOrNestedInOne(e)) return true;
    return false;
}

TSourceModule *ModuleOf(TModIndex index) {
    if (!AnalysisGlobals || !AnalysisGlobals->Modules || index < 0) return nullptr;
    return AnalysisGlobals->Modules->GetModule(index);
}

bool ModuleReported(TModIndex index) {
    TSourceModule *module = ModuleOf(index);
    return module && module->Reported;
}

} // namespace

std::array<std::int32_t, WellKnownIdentifierCount> WellKnownIdentifierIds = [] {
    std::array<std::int32_t, WellKnownIdentifierCount> ids;
    ids.fill(-1);
    return ids;
}();
std::array<std::int32_t, WellKnownLiteralCount> WellKnownLiteralIds = [] {
    std::array<std::int32_t, WellKnownLiteralCount> ids;
    ids.fill(-1);
    return ids;
}();

std::int32_t WellKnownIdentifierId(std::string_view text) {
    for (int i = 0; i < WellKnownIdentifierCount; ++i)
        if (text == WellKnownIdentifierTexts[static_cast<std::size_t>(i)])
            return WellKnownIdentifierIds[static_cast<std::size_t>(i)];
    return -1;
}

void InternWellKnownIdentifiers() {
    TAnalysisGlobals &context = *AnalysisGlobals;
    for (std::size_t i = 0; i < WellKnownIdentifierTexts.size(); ++i)
        WellKnownIdentifierIds[i] = context.Identifiers->AddNew(WellKnownIdentifierTexts[i]);
    for (std::size_t i = 0; i < WellKnownLiteralTexts.size(); ++i)
        WellKnownLiteralIds[i] = context.Literals->AddNew(WellKnownLiteralTexts[i]);
    WellKnownIds.Result = WellKnownIdentifierId("result");
    WellKnownIds.TForm = WellKnownIdentifierId("tform");
    WellKnownIds.Exception = WellKnownIdentifierId("exception");
    WellKnownIds.Sender = WellKnownIdentifierId("sender");
    WellKnownIds.TControl = WellKnownIdentifierId("tcontrol");
    WellKnownIds.TComponent = WellKnownIdentifierId("tcomponent");
    RegisterEvaluatorFunctionNames(*context.Identifiers);
}

// ---- Creation and preparation.

TCodeHandler::TCodeHandler(IProgress *progress) : FProgress(progress) {
    FContext = std::make_unique<TAnalysisGlobals>();
    AnalysisGlobals = FContext.get();
    FContext->OnStatus = [this](const std::string &text, const std::string &detail) {
        DoStatus(text, detail);
    };
    FContext->OnLineProgress = [this](int line, int linesToAdd) { DoLineProgress(line, linesToAdd); };
    InternWellKnownIdentifiers();
}

TCodeHandler::~TCodeHandler() {
    if (AnalysisGlobals == FContext.get()) AnalysisGlobals = nullptr;
    FContext.reset();
    FDirectiveHandler.reset();
}

std::string TCodeHandler::Expand(std::string_view text) const {
    return ExpandIdeVariables(text, FContext->TargetCode, IdeVariableOverrides);
}

void TCodeHandler::Prepare(const std::string &projectFile, std::string &buildConfig,
                           const TParserOptions &options, const std::string &outputFolder) {
    TAnalysisGlobals &context = *FContext;
    FProjectDir = projectFile.empty() ? std::string() : std::string(ExtractFilePath(projectFile));
    // 1-3: the options the analysis reads; pooled elements of an earlier build are returned.
    context.BreakOnMissingInc = options.BreakOnMissingInc;
    context.TargetCode = options.TargetCode;
    context.CompleteParsing = options.CompleteParsing;
    context.FilesParsed = options.FilesParsed;
    context.FilesParsedMode = options.FilesParsedMode;
    UnitInNames.Clear();
    UnitInPaths.Clear();
    ResetObjectPools();
    FormatCallCollector().Reset();
    Defines = options.Defines;
    UnitAliases = options.UnitAliases;
    IdExcludeDirs = options.IdExcludeDirs;
    context.ExcludedFiles = options.ExcludedFiles;
    NamespacesText = options.Namespaces;
    DefaultNamespaceText = options.DefaultNamespace;
    // 4-5: the lists of the build.
    Switches = TStringList(dupIgnore, true);
    for (TStringList &list : FDirectiveLists)
        list = TStringList(dupIgnore, true);
    for (auto &list : FDirectiveLocLists)
        list = std::make_unique<TStringLocArray>(true);
    context.IdExcludedFolders.Clear();
    context.ExcludedSearchFolders.Clear();
    SplitCheckedList(IdExcludeDirs, context.IdExcludedFolders, true);
    SplitCheckedList(options.ExcludedSearchDirs, context.ExcludedSearchFolders, true);
    // 6-8: the IDE's variables and the main file.
    IdeVariableOverrides.Clear();
    ReadRsVars(context.TargetCode, IdeVariableOverrides);
    MainFile = Expand(options.Path);
    if (IsRelativePath(MainFile) && !projectFile.empty()) MainFile = CombinePath(FProjectDir, MainFile);
    const std::string optionFileBase = MainFile;
    if (MainFile.size() >= 6 && MainFile.compare(MainFile.size() - 6, 6, ".dproj") == 0)
        MainFile = ReadDprojMainSource(MainFile);
    // 9-11: search folders and switches.
    const std::string mainDir(ExtractFilePath(MainFile));
    std::string searchDirs = mainDir;
    if (!options.SearchDirs.empty()) {
        const std::string expanded = Expand(options.SearchDirs);
        searchDirs +=
            ";" + MakePathListAbsolute(FProjectDir, expanded) + ";" + MakePathListAbsolute(mainDir, expanded);
    }
    context.SearchPath = searchDirs;
    Switches.AddStrings(options.Switches);
    // 12: the IDE's option file of a program or package.
    const std::string ext = AsciiLowerCase(std::string(ExtractFileExt(MainFile)));
    if ((ext == ".dpr" || ext == ".dpk") && context.TargetCode >= 1)
        ImportIdeOptions(optionFileBase, buildConfig, options);
    // 13-18: the IDE's library paths, then everything expanded, normalized and made absolute.
    if (options.AppendDelphiLibPath) {
        context.SearchPath = AppendIdeLibraryPath(context.SearchPath, context.TargetCode);
        if (options.AppendDelphiBrowsingPath)
            context.SearchPath = AppendIdeBrowsingPath(context.SearchPath, context.TargetCode);
    }
    context.SearchPath =
        MakePathListAbsolute(FProjectDir, NormalizeSemicolonList(Expand(context.SearchPath)));
    context.ExcludedFiles = NormalizeSemicolonList(Expand(context.ExcludedFiles));
    Defines = NormalizeSemicolonList(Defines);
    UnitAliases = NormalizeSemicolonList(UnitAliases);
    NamespacesText = NormalizeSemicolonList(NamespacesText);
    DefaultNamespaceText = NormalizeSemicolonList(DefaultNamespaceText);
    ParseUnitAliases(UnitAliases, context.AliasNames, context.AliasTargets);
    for (TStringList *list : {&context.IdExcludedFolders, &context.ExcludedSearchFolders})
        for (int i = 0; i < list->GetCount(); ++i) {
            std::string folder = Expand(list->Get(i));
            if (!folder.empty() && IsRelativePath(folder)) folder = CombinePath(FProjectDir, folder);
            list->Put(i, folder);
        }
    // 19-22: the directive handler, the unit scopes, the structures and the target's keywords.
    TDirectiveReportLists reportLists{&FDirectiveLists[0],         &FDirectiveLists[1],
                                      &FDirectiveLists[2],         &FDirectiveLists[3],
                                      FDirectiveLocLists[0].get(), FDirectiveLocLists[1].get()};
    FDirectiveHandler.reset();
    FDirectiveHandler =
        std::make_unique<TDirectiveHandler>(Defines, Switches, options.IFExpressions, reportLists);
    SplitSemicolonList(NamespacesText, context.NamespaceHandler->GetNamespaceList(), true);
    SplitSemicolonList(DefaultNamespaceText, context.NamespaceHandler->GetDefaultNamespaceList(), true);
    FCodeStructures = TCodeStructures::Create();
    context.CodeStructures = &FCodeStructures;
    InitKeywordsForTarget(context.TargetCode);
    OutputFolder = outputFolder;
    if (!OutputFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(OutputFolder, error);
        if (error) throw EFileError("Cannot create folder " + OutputFolder + ": " + error.message());
    }
    FPrepared = true;
}

void TCodeHandler::ImportIdeOptions(const std::string &optionFileBase, std::string &buildConfig,
                                    const TParserOptions &options) {
    TAnalysisGlobals &context = *FContext;
    if (!options.ProjSettingsMode) return;
    TStringList imported;
    if (context.TargetCode >= 13)
        for (const TStringItem &item : Switches)
            imported.Add(item.Text);
    TImportedCompilerOptions result;
    if (!ReadCompilerOptionsFile(optionFileBase, context.TargetCode, buildConfig, imported, result)) return;
    const std::string searchPath = MakePathListAbsolute(ExtractFilePath(MainFile), Expand(result.SearchPath));
    Switches.Clear();
    for (const TStringItem &item : imported)
        Switches.Add(item.Text);
    auto prepend = [](std::string imported, const std::string &own) {
        if (imported.empty()) return own;
        if (imported.back() != ';') imported += ';';
        return imported + own;
    };
    Defines = prepend(result.Conditionals, Defines);
    UnitAliases = prepend(result.UnitAliases, UnitAliases);
    if (!searchPath.empty()) context.SearchPath += ";" + searchPath;
    auto append = [](std::string &text, const std::string &more) {
        if (!more.empty()) text += ";" + more;
        if (!text.empty() && text.front() == ';') text.erase(0, 1);
    };
    append(NamespacesText, result.Namespaces);
    append(DefaultNamespaceText, result.DefaultNamespace);
}

// ---- Queries.

std::unique_ptr<TSourceTodoHandler> TCodeHandler::CollectTodoItems(bool upperFirst) const {
    if (!FContext->Modules) return std::make_unique<TSourceTodoHandler>(MainFile, upperFirst);
    const TModuleListTodoComments modules(*FContext->Modules);
    return std::make_unique<TSourceTodoHandler>(MainFile, upperFirst, &modules);
}

std::string TCodeHandler::GetUnitName(const TAbsElement *element) const {
    if (!element || element->GetModIdx() == -1 || IsModule(element)) return {};
    TSourceModule *module = ModuleOf(element->GetModIdx());
    return module ? module->Name : std::string();
}

std::string TCodeHandler::GetFullName(const TAbsElement *element) const {
    if (!element || element->GetModIdx() == -1) return {};
    TSourceModule *module = ModuleOf(element->GetModIdx());
    if (!module) return {};
    if (IsModule(element)) return module->Files.GetCount() > 0 ? module->Files.Get(0) : std::string();
    return module->Name + "." + GenericDisplayFullName(element);
}

bool TCodeHandler::IsInSelectedModule(const TAbsElement *element) const {
    return element && element->IsDeclared() && !element->IsPredefined() &&
           ModuleReported(element->GetModIdx());
}

// ---- Parse run and progress.

void TCodeHandler::DoStatus(const std::string &text, const std::string &detail) {
    CheckCancelRequested();
    if (FProgress) FProgress->StatusText(CutProgressText(text), CutProgressText(detail));
}

void TCodeHandler::DoLineProgress(int currentLine, int linesToAdd) {
    CheckCancelRequested();
    LinesParsed += linesToAdd;
    if (FProgress) FProgress->LineProgress(currentLine, linesToAdd);
}

void TCodeHandler::Parse() {
    CancelRequested = false;
    std::error_code error;
    if (MainFile.empty() || !std::filesystem::is_regular_file(MainFile, error))
        throw EOwnHandledError("Cannot find " + MainFile);
    TAnalysisGlobals &context = *FContext;
    try {
        for (TStringList &list : FDirectiveLists)
            list.Clear();
        for (auto &list : FDirectiveLocLists)
            if (list) list->Clear();
        InitPredefinedIdentifiers(context.IdLists);
        std::unique_ptr<TTimeMeasurer> measurer;
        StartTimeMeasure(measurer);
        const std::string ext = AsciiLowerCase(std::string(ExtractFileExt(MainFile)));
        const TModuleKind kind = ext == ".dpr"   ? TModuleKind::Program
                                 : ext == ".dpk" ? TModuleKind::Package
                                                 : TModuleKind::Unit;
        TSourceModule *main =
            TSourceModule::Create(0, kind, FDirectiveHandler.get(), ExtractFileNameWithoutExt(MainFile),
                                  MainFile, std::string(ExtractFilePath(MainFile)));
        main->Process();
        const std::string elapsed = StopTimeMeasure(measurer, LinesParsed + 1);
        const std::string degree = "\xC2\xB0";
        const std::size_t at = elapsed.find(degree);
        ParseSeconds = elapsed.substr(0, at);
        ParseRate = at == std::string::npos ? std::string() : elapsed.substr(at + degree.size());
        if (context.OnLineProgress) context.OnLineProgress(0, 0);
        RunPostParsePasses();
    } catch (...) {
        // The line display goes back to zero; a Stop pending now must not replace the real error.
        const bool stopPending = CancelRequested.load();
        try {
            if (FProgress) FProgress->LineProgress(0, 0);
        } catch (...) {
        }
        CancelRequested = stopPending;
        throw;
    }
    context.ShowGenericParamNames = true;
    FParseCompleted = true;
}

// ---- Post-parse passes.

void TCodeHandler::RunPostParsePasses() {
    TAnalysisGlobals &context = *FContext;
    TIdLists &lists = context.IdLists;
    // 1: housekeeping.
    context.CollectStatementRefs = false;
    context.AliasNames.Clear();
    context.AliasTargets.Clear();
    context.FreeIncludeFileCache();
    // 2: uses of members of generic instances carried to the generic's own members, then uses carried
    // over to members of descendant types.
    CarryGenericInstanceUses();
    CopyCallReferencesToDescendants();
    MarkOverridesOfCalledMembers();
    CopySelfCallsToOverrides();
    MarkThreadExecuteUsed();
    MarkVirtualOverridesUsed();
    // 3-4: findings without module; the documented model only.
    CleanUpFindings();
    for (TIdListIndex index : FilteredLists)
        FilterElementList(*lists[index]);
    // 5: parameters of interface methods.
    TIdList &params = *lists[ilParameters];
    for (int i = params.GetCount() - 1; i >= 0; --i)
        if (const auto *p = As<TPascalParameter>(params.GetItem(i)); p && p->IsInterfaceMethodParam())
            params.SetItem(i, nullptr);
    params.Pack();
    // 6-7.
    MergeInstanceReferences();
    NumberReferences();
    // 8: generic type names interned with their parameter count.
    TIdList &types = *lists[ilTypes];
    for (int i = 0; i < types.GetCount(); ++i)
        if (TAbsElement *t = types.GetItem(i); t && IsGeneric(t)) {
            t->NameId = context.Identifiers->Add(AsciiLowerCase(t->GetName()));
            if (t->FiledAsMember) NoteMemberName(t->NameId);
        }
    // 9: generic instances.
    for (TIdListIndex index : {ilProcedures, ilFunctions, ilStrucFunctions, ilStrucProcedures, ilConstructors,
                               ilDestructors, ilOperators}) {
        TIdList &list = *lists[index];
        for (int i = 0; i < list.GetCount(); ++i)
            if (HasGenericInstanceInChain(BaseAt(list, i))) list.SetItem(i, nullptr);
        list.Pack();
    }
    // 10-12.
    FilterStructures();
    TAbsBaseElement *predefinedExit = nullptr;
    const TIdList &procedures = *lists[ilProcedures];
    for (int i = 0; i < procedures.GetCount() && !predefinedExit; ++i)
        if (TAbsBaseElement *p = BaseAt(procedures, i);
            p && p->IsPredefined() && p->NameId == WellKnownIdentifierId("exit"))
            predefinedExit = p;
    FCodeStructures.BuildModuleIndexes(predefinedExit);
    FixDuplicateLines();
    // 13: the parsers are no longer needed.
    if (context.Modules)
        for (int i = 0; i < context.Modules->GetCount(); ++i)
            if (TSourceModule *module = context.Modules->GetModule(i)) module->ReleaseParser();
}

void TCodeHandler::FilterElementList(TIdList &list) const {
    for (int i = 0; i < list.GetCount(); ++i) {
        TAbsElement *e = list.GetItem(i);
        if (!e) continue;
        bool keep;
        if (e == SelfVariable)
            keep = true;
        else if (IsModule(e))
            keep = e->IsDeclared() && ModuleReported(e->GetModIdx());
        else
            keep = e->IsDeclared() && !e->IsPredefined() && ModuleReported(e->GetModIdx()) &&
                   (IsA<TDfmObject>(e) || IsA<TAbsBaseElement>(e));
        // A name holding "dummy" drops any element; the name is only read for those the tests above keep.
        if (keep) {
            static constexpr std::string_view dummy = "dummy";
            std::string scratch;
            const std::string_view name = e->ReadName(scratch);
            if (std::search(name.begin(), name.end(), dummy.begin(), dummy.end(),
                            [](char c, char d) { return AsciiLower(c) == d; }) != name.end())
                keep = false;
        }
        if (!keep) list.SetItem(i, nullptr);
    }
    list.Pack();
}

void TCodeHandler::CleanUpFindings() {
    TCodeStructures &s = FCodeStructures;
    if (!s.FindingLocs) return;
    for (int i = s.FindingLocs->GetCount() - 1; i >= 0; --i) {
        if (s.FindingLocs->GetItem(i).ModIndex != -1) continue;
        s.FindingLocs->Delete(i);
        if (s.FindingElements && i < s.FindingElements->GetCount()) s.FindingElements->Delete(i);
        if (s.FindingTexts && i < s.FindingTexts->GetCount()) s.FindingTexts->Delete(i);
    }
}

void TCodeHandler::FilterStructures() {
    for (int kind = 1; kind <= 6; ++kind) {
        TStructureList *list = FCodeStructures.StructureList(kind);
        if (!list) continue;
        for (std::int64_t i = 0; i < list->GetCount(); ++i) {
            TStructure *s = list->GetItem(i);
            if (s && (s->Start.ModIndex == -1 || !ModuleReported(s->Start.ModIndex)))
                list->SetItem(i, nullptr);
        }
        list->Pack();
    }
}

void TCodeHandler::FixDuplicateLines() {
    std::vector<TDuplicateLine> &pairs = FContext->DuplicateLines;
    std::erase_if(pairs, [this](const TDuplicateLine &pair) {
        return FindInnermostStructure(pair.First, FCodeStructures) !=
               FindInnermostStructure(pair.Second, FCodeStructures);
    });
    std::vector<std::pair<std::string, const TDuplicateLine *>> keyed;
    for (const TDuplicateLine &pair : pairs)
        keyed.emplace_back(AsciiLowerCase(LocShortSourceName(pair.First)), &pair);
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keyed[a].first != keyed[b].first) return keyed[a].first < keyed[b].first;
        return pairs[a].First.Line < pairs[b].First.Line;
    });
    std::vector<TDuplicateLine> sorted;
    sorted.reserve(pairs.size());
    for (std::size_t i : order)
        sorted.push_back(pairs[i]);
    pairs = std::move(sorted);
}

void TCodeHandler::NumberReferences() {
    auto number = [](TAbsElement *e) {
        auto *base = As<TAbsBaseElement>(e);
        if (!base || base->IsExceptionVar() || (base->Owner && base->Owner->IsExceptionVar()) || !base->Refs)
            return;
        TRefList &refs = *base->Refs;
        for (int i = 0; i < refs.GetCount(); ++i) {
            TRef r = refs.GetItem(i);
            r.Index = static_cast<std::uint16_t>(i);
            refs.SetItem(i, r);
        }
    };
    TIdLists &lists = FContext->IdLists;
    for (TIdListIndex index : {ilConstants, ilVariables, ilFields, ilFieldInstances, ilProperties,
                               ilPropertyInstances, ilParameters})
        for (int i = 0; i < lists[index]->GetCount(); ++i)
            number(lists[index]->GetItem(i));
    for (TIdListIndex index : {ilFunctions, ilStrucFunctions, ilOperators})
        for (int i = 0; i < lists[index]->GetCount(); ++i)
            if (auto *f = As<TPascalFunction>(lists[index]->GetItem(i)); f && f->ResultVar)
                number(f->ResultVar.get());
}

void TCodeHandler::SortElementLists() {
    TIdLists &lists = FContext->IdLists;
    for (TIdListIndex index :
         {ilConstants, ilJumpLabels, ilModules, ilTypes, ilStrucProcedures, ilStrucFunctions, ilOperators,
          ilConstructors, ilDestructors, ilVariables, ilFields, ilFieldInstances, ilProperties,
          ilPropertyInstances, ilParameters, ilProcedures, ilFunctions, ilModuleBlocks})
        lists[index]->Sort();
}

// ---- Member use propagation.

void TCodeHandler::CarryGenericInstanceUses() {
    // The copies a generic instance makes of its members, and the instances of generic routines, go
    // with the instances; their uses stay with the member of the generic they were copied from.
    for (const std::unique_ptr<TIdList> &list : FContext->IdLists) {
        if (!list || list.get() == FContext->IdLists[ilFieldInstances].get() ||
            list.get() == FContext->IdLists[ilPropertyInstances].get())
            continue;
        for (int i = 0; i < list->GetCount(); ++i) {
            TAbsBaseElement *copy = BaseAt(*list, i);
            if (!copy || !copy->BaseGenericType || copy->GetRefCount() == 0) continue;
            if (IsA<TPascalType>(copy) && copy->IsGenericInstance()) continue;
            if (!HasGenericInstanceInChain(copy)) continue;
            auto *generic = As<TAbsBaseElement>(copy->BaseGenericType);
            if (!generic || generic == copy || HasGenericInstanceInChain(generic)) continue;
            for (int k = 0; k < copy->GetRefCount(); ++k)
                MergeReference(generic, copy->Refs->GetItem(k));
        }
    }
}

void TCodeHandler::CopyCallReferencesToDescendants() {
    if (FContext->TargetCode < 1) return;
    TIdLists &lists = FContext->IdLists;
    for (TIdListIndex index : {ilConstructors, ilDestructors, ilStrucProcedures, ilStrucFunctions,
                               ilOperators, ilProperties, ilFields}) {
        const TIdList &list = *lists[index];
        TSameNameIndex buckets(list);
        for (int i = 0; i < list.GetCount(); ++i) {
            TAbsBaseElement *s = BaseAt(list, i);
            if (!s || !s->Owner || !s->HasCRef()) continue;
            for (int j : buckets.SameNamed(s->NameId)) {
                TAbsBaseElement *t = BaseAt(list, j);
                if (j == i || !t || !t->Owner || !IsAncestorType(s->Owner, t->Owner)) continue;
                if (s->GetRefCount() == 0) break;
                const std::uint8_t visibility = t->GetVisibility();
                const TRefSpan items = s->Refs->Items();
                const TRefArray refs(items.begin(), items.end());
                for (const TRef &r : refs) {
                    if (!IsCallRef(r) || visibility == static_cast<std::uint8_t>(TElementFlag::StrictPrivate))
                        continue;
                    if (visibility == static_cast<std::uint8_t>(TElementFlag::Private) &&
                        t->GetModIdx() != r.Loc.ModIndex)
                        continue;
                    t->AddRef(r.Loc, r.Kinds, nullptr);
                }
            }
        }
    }
}

void TCodeHandler::MarkOverridesOfCalledMembers() {
    std::vector<TAbsElement *> collected;
    TIdLists &lists = FContext->IdLists;
    for (TIdListIndex index : {ilStrucProcedures, ilStrucFunctions, ilProperties, ilConstructors,
                               ilDestructors, ilOperators, ilFields}) {
        const TIdList &list = *lists[index];
        TSameNameIndex buckets(list);
        for (int i = 0; i < list.GetCount(); ++i) {
            TAbsBaseElement *s = BaseAt(list, i);
            if (!s || !s->HasCRef()) continue;
            for (int j : buckets.SameNamed(s->NameId)) {
                TAbsBaseElement *t = BaseAt(list, j);
                if (j > i && t && t->Owner != s->Owner && IsAncestorType(s->Owner, t->Owner))
                    collected.push_back(t);
            }
        }
    }
    for (TAbsElement *e : collected)
        e->SetPossiblyUsed(true);
}

void TCodeHandler::CopySelfCallsToOverrides() {
    if (FContext->TargetCode < 1) return;
    TIdLists &lists = FContext->IdLists;
    for (TIdListIndex index : {ilConstructors, ilDestructors, ilStrucProcedures, ilStrucFunctions}) {
        const TIdList &list = *lists[index];
        TSameNameIndex buckets(list);
        for (int i = 0; i < list.GetCount(); ++i) {
            TAbsBaseElement *s = BaseAt(list, i);
            if (!s) continue;
            const auto *ownerType = As<TPascalType>(s->Owner);
            if (s->IsDeclared() && !s->IsPredefined() && IsVirtualOrDynamic(s) && s->HasReadRefs() &&
                ownerType) {
                // The routines of the owning type other than S, whose bodies count as "inside the type".
                std::vector<const TAbsSubprog *> bodies;
                for (int m = 0; m < ownerType->Members.GetCount(); ++m)
                    if (const auto *sub = As<TAbsSubprog>(ownerType->Members.GetItem(m)); sub && sub != s)
                        bodies.push_back(sub);
                for (int j : buckets.SameNamed(s->NameId)) {
                    TAbsBaseElement *t = BaseAt(list, j);
                    if (!t || !IsOverride(t) || t->Owner == s->Owner ||
                        !IsMemberOfDescendantOrHelper(ownerType, t))
                        continue;
                    if (s->GetRefCount() == 0) break;
                    const TRefSpan items = s->Refs->Items();
                    const TRefArray refs(items.begin(), items.end());
                    for (const TRef &r : refs) {
                        if (!r.Has(TRefKind::Read) || r.Loc.ModIndex != s->GetModIdx()) continue;
                        const bool inside =
                            std::any_of(bodies.begin(), bodies.end(), [&](const TAbsSubprog *m) {
                                return m->CodeBeginsLoc.ModIndex == r.Loc.ModIndex &&
                                       m->CodeEndsLoc.ModIndex == r.Loc.ModIndex &&
                                       m->CodeBeginsLoc.Line <= r.Loc.Line &&
                                       r.Loc.Line <= m->CodeEndsLoc.Line;
                            });
                        if (inside) t->AddRef(r.Loc, r.Kinds, nullptr);
                    }
                }
            }
            if (IsAbstract(s)) s->FreeRefs();
        }
    }
}

void TCodeHandler::MarkThreadExecuteUsed() {
    const std::int32_t execute = WellKnownIdentifierId("execute");
    const std::int32_t tthread = WellKnownIdentifierId("tthread");
    const TIdList &list = *FContext->IdLists[ilStrucProcedures];
    for (int i = 0; i < list.GetCount(); ++i) {
        TAbsBaseElement *e = BaseAt(list, i);
        if (e && e->NameId == execute && e->Owner && e->Owner->HasOwnerNamed(tthread) && IsOverride(e))
            e->SetPossiblyUsed(true);
    }
}

void TCodeHandler::MarkVirtualOverridesUsed() {
    std::vector<TAbsElement *> collected;
    TIdLists &lists = FContext->IdLists;
    for (TIdListIndex index : {ilStrucProcedures, ilStrucFunctions}) {
        const TIdList &list = *lists[index];
        TSameNameIndex buckets(list);
        for (int i = 0; i < list.GetCount(); ++i) {
            TAbsBaseElement *s = BaseAt(list, i);
            if (!s || !HasDirective(s->Directives, TDirective::Virtual)) continue;
            // Same-named members of the ancestors listed before S and of the descendants listed after it.
            for (int j : buckets.SameNamed(s->NameId)) {
                TAbsBaseElement *t = BaseAt(list, j);
                if (j == i || !t || t->Owner == s->Owner) continue;
                if (j < i ? IsAncestorType(t->Owner, s->Owner) : IsAncestorType(s->Owner, t->Owner))
                    collected.push_back(t);
            }
        }
    }
    for (TAbsElement *e : collected)
        if (IsOverride(e)) e->SetPossiblyUsed(true);
}

// ---- Instance reference merging.

namespace {

bool IsInstance(const TAbsElement *e) noexcept {
    return IsA<TPascalFieldInstance>(e) || IsA<TPascalPropertyInstance>(e);
}

// The function whose Result variable the element is; nil otherwise.
TPascalFunction *FunctionOfResultVar(TAbsBaseElement *e) noexcept {
    auto *f = As<TPascalFunction>(static_cast<TAbsElement *>(e ? e->SubprogOwner : nullptr));
    return f && IsFunction(f) && f->ResultVar.get() == e ? f : nullptr;
}

} // namespace

void MergeReference(TAbsBaseElement *target, const TRef &source) {
    TRef ref = source;
    // An owner chain of instances is short in sound source; a cycle of broken source ends here.
    for (int depth = 0; target && depth < 1000; ++depth) {
        const bool propertyInstance = IsA<TPascalPropertyInstance>(target);
        bool merged = false;
        if (target->GetRefCount() > 0) {
            TRefList &refs = *target->Refs;
            if (const int at = refs.IndexOfLoc(ref); at >= 0) {
                TPascalFunction *function = FunctionOfResultVar(target);
                for (int i = at; i < refs.GetCount(); ++i) {
                    TRef x = refs.GetItem(i);
                    if (x.Loc.ModIndex != ref.Loc.ModIndex) continue;
                    if (x.Loc.Line > ref.Loc.Line) break;
                    if (x.Loc.Line != ref.Loc.Line) continue;
                    if (propertyInstance) x.Kinds &= ~RefKindBit(TRefKind::AlsoMemberAccess);
                    refs.SetItem(i, x);
                    if (function && function->ResultSet) function->ResultSet->Add(x.Loc);
                    merged = true;
                }
            }
        }
        if (merged) return;
        TRef copy = ref;
        if (propertyInstance) copy.Kinds &= ~RefKindBit(TRefKind::AlsoMemberAccess);
        target->EnsureRefs().InsertByLoc(copy);
        if (!IsInstance(target)) return;
        // The copy travels on up the chain of instances.
        ref = copy;
        target = target->Owner;
    }
}

void TCodeHandler::MergeInstanceReferences() {
    TIdLists &lists = FContext->IdLists;
    for (TIdListIndex index : {ilFieldInstances, ilPropertyInstances}) {
        const TIdList &list = *lists[index];
        const int count = list.GetCount();
        for (bool withFields : {false, true})
            for (int i = 0; i < count; ++i) {
                TAbsBaseElement *e = BaseAt(list, i);
                if (!e || !e->Owner || e->TypeHasFields() != withFields || e->GetRefCount() == 0) continue;
                for (int k = 0; k < e->GetRefCount(); ++k) {
                    const TRef r = e->Refs->GetItem(k);
                    if (!r.Has(TRefKind::Implicit)) MergeReference(e->Owner, r);
                }
            }
    }
}

} // namespace tav

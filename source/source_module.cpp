#include "source/source_module.h"

#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/string_helpers.h"
#include "model/analysis_globals.h"
#include "source/directive_handler.h"
#include "source/file_finder.h"
#include "source/namespace_handler.h"
#include "source/source_module_list.h"
#include "source/text_trim.h"

namespace tav {

TStringList UnitInNames;
TStringList UnitInPaths;

namespace {

TModuleParserFactory &ParserFactorySlot() {
    static TModuleParserFactory factory;
    return factory;
}

// Nested module processing deeper than this ends the build with an error instead of exhausting the stack.
constexpr int MaxNesting = 2000;
thread_local int Nesting = 0;

class TNestingGuard {
public:
    explicit TNestingGuard(const std::string &name) {
        if (++Nesting > MaxNesting) {
            --Nesting;
            throw EOwnHandledError("Units are nested too deeply at " + name);
        }
    }
    ~TNestingGuard() { --Nesting; }
    TNestingGuard(const TNestingGuard &) = delete;
    TNestingGuard &operator=(const TNestingGuard &) = delete;
};

// Sets a pointer for the duration of a call and restores the previous value.
class TWaitGuard {
public:
    TWaitGuard(TSourceModule *&slot, TSourceModule *value) : FSlot(slot), FOld(slot) { slot = value; }
    ~TWaitGuard() { FSlot = FOld; }
    TWaitGuard(const TWaitGuard &) = delete;
    TWaitGuard &operator=(const TWaitGuard &) = delete;

private:
    TSourceModule *&FSlot;
    TSourceModule *FOld;
};

TAnalysisGlobals &Globals() {
    if (!AnalysisGlobals || !AnalysisGlobals->Modules) throw Exception("No analysis context");
    return *AnalysisGlobals;
}

TSourceModuleList &ModuleList() {
    return *Globals().Modules;
}

int FilesParsed() {
    return AnalysisGlobals ? AnalysisGlobals->FilesParsed : 0;
}

void AppendToList(const TStringList &from, TStringList &to) {
    for (const TStringItem &item : from)
        to.Add(item.Text);
}

// The module that a uses entry stands for; an unloaded entry that took another module's index leads there.
TSourceModule *ModuleOfEntry(std::string_view name) {
    TSourceModuleList &list = ModuleList();
    TSourceModule *module = list.FindByName(name);
    if (module && !module->Loaded && module->ModuleIndex >= 0 && list.GetModule(module->ModuleIndex))
        module = list.GetModule(module->ModuleIndex);
    return module;
}

void WithParserContext(const std::string &name, const std::function<void()> &step) {
    try {
        step();
    } catch (EParserError &e) {
        e.AppendMessage(" in " + name);
        throw;
    }
}

// The project folder and the search path without repeats, kept in the analysis context: every module
// starts with the same list, and with hundreds of folders a search for repeats per module is too slow.
const TStringList &SharedSearchFolders(TAnalysisGlobals &globals, const std::string &projectDir) {
    TStringList &folders = globals.ModuleSearchFolders;
    if (folders.Any() && globals.ModuleSearchFoldersDir == projectDir &&
        globals.ModuleSearchFoldersPath == globals.SearchPath)
        return folders;
    folders.Clear();
    TStringList seen(dupIgnore, true); // the same comparison as the list's own IndexOf, by halving
    folders.Add(projectDir);
    seen.Add(projectDir);
    std::string_view rest = globals.SearchPath;
    while (!rest.empty()) {
        std::string folder = NormalizePathSeparators(TrimBlanks(CutToken(rest, ';')));
        if (folder.empty() || seen.IndexOf(folder) >= 0) continue;
        seen.Add(folder);
        folders.Add(std::move(folder));
    }
    globals.ModuleSearchFoldersDir = projectDir;
    globals.ModuleSearchFoldersPath = globals.SearchPath;
    return folders;
}

} // namespace

void SetModuleParserFactory(TModuleParserFactory factory) {
    ParserFactorySlot() = std::move(factory);
}

const TModuleParserFactory &ModuleParserFactory() {
    return ParserFactorySlot();
}

TSourceModule *TSourceModule::Create(int depth, TModuleKind kind, TDirectiveHandler *directiveHandler,
                                     std::string_view name, std::string_view fileName,
                                     std::string_view projectDir) {
    TAnalysisGlobals &globals = Globals();
    std::unique_ptr<TSourceModule> module(new TSourceModule);
    TSourceModule *m = module.get();
    m->Depth = depth;
    m->IsPackage = kind == TModuleKind::Package;
    m->IsProgram = kind == TModuleKind::Program;
    m->DirectiveHandler = directiveHandler;
    m->ProjectDir = NormalizePathSeparators(projectDir);
    m->SearchFolders.Assign(SharedSearchFolders(globals, m->ProjectDir));
    SplitSemicolonList(globals.ExcludedFiles, m->ExcludedFileNames, true);
    m->Name = name;
    m->IsSystem = m->Name == "System";
    m->GivenFileName = NormalizePathSeparators(fileName);
    if (m->GivenFileName.empty()) {
        int index = UnitInNames.IndexOf(m->Name);
        if (index >= 0 && index < UnitInPaths.GetCount())
            m->GivenFileName = NormalizePathSeparators(UnitInPaths[index]);
        if (!m->GivenFileName.empty() && IsRelativePath(m->GivenFileName))
            m->GivenFileName = CombinePath(m->ProjectDir, m->GivenFileName);
        std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(m->GivenFileName));
        if (!folder.empty()) m->SearchFolders.Add(folder);
    }
    m->Lines = std::make_unique<TCodeLines>(m, directiveHandler);
    m->FormLines = std::make_unique<TCodeLines>(m, nullptr);
    m->ModuleIndex = globals.Modules->AddObject(m->Name, std::move(module));
    m->ParserRefs = std::make_unique<std::vector<TAbsElement *>>();
    m->ParserRefs->reserve(1024);
    if (ParserFactorySlot()) m->Parser = ParserFactorySlot()(*m);
    return m;
}

TSourceModule::~TSourceModule() = default;

void TSourceModule::Status(const std::string &text, const std::string &detail) const {
    if (AnalysisGlobals && AnalysisGlobals->OnStatus) AnalysisGlobals->OnStatus(text, detail);
}

void TSourceModule::LineProgress(int line, int linesToAdd) const {
    if (AnalysisGlobals && AnalysisGlobals->OnLineProgress) AnalysisGlobals->OnLineProgress(line, linesToAdd);
}

bool TSourceModule::HeadingIsProgram() const {
    return Parser && (Parser->IsProgram() || Parser->IsLibrary() || Parser->IsPackage());
}

bool TSourceModule::InParseScope() const {
    if (IsSystem) return false;
    switch (FilesParsed()) {
    case 0:
        return true;
    case 2:
        return Depth == 0;
    case 1: {
        if (Depth == 0) return true;
        const TStringList &used = ModuleList().DirectlyUsed;
        if (used.IndexOf(Name) >= 0) return true;
        for (const TStringItem &item : used)
            if (item.Text.ends_with(Name)) return true;
        return false;
    }
    default:
        return true;
    }
}

TSourceModule *TSourceModule::CreateAndProcess(const std::string &name) {
    TNestingGuard guard(name);
    TSourceModule *module =
        Create(Depth + 1, TModuleKind::Unit, DirectiveHandler, name, std::string_view(), ProjectDir);
    TWaitGuard wait(FWaitingOn, module);
    module->Process();
    return module;
}

void TSourceModule::Process() {
    TSourceModuleList &list = ModuleList();
    if (Depth == 0) {
        list.DirectlyUsed.Clear();
        ClearSourceFileCache();
    }
    if (InParseScope()) {
        std::string path;
        bool found = false;
        bool known = false;
        int knownIndex = -1;
        if (!GivenFileName.empty()) {
            bool isPath = GivenFileName.find_first_of(":/") != std::string::npos;
            found = FindSourceFile(GivenFileName, ProjectDir, SearchFolders, ExcludedFileNames, path, isPath,
                                   false);
        } else {
            TNamespaceHandler &namespaces = *Globals().NamespaceHandler;
            namespaces.ResolveUnitName(Name, known, knownIndex);
            const TStringList candidates = namespaces.GetCandidates();
            for (const TStringItem &candidate : candidates) {
                if (!FindSourceFile(candidate.Text, ProjectDir, SearchFolders, ExcludedFileNames, path, false,
                                    true))
                    continue;
                found = true;
                if (!SameTextAscii(candidate.Text, Name)) TakeQualifiedName(candidate.Text);
                break;
            }
        }
        int other = -1;
        if (!found && known) {
            ModuleIndex = knownIndex;
        } else if (found && list.FindByFileName(path, other)) {
            ModuleIndex = other;
        } else if (found) {
            LoadAndParse(path);
        }
    }
    if (InterfaceParsed && ImplementationParsed && !FormLoaded) Parser.reset();
}

void TSourceModule::TakeQualifiedName(const std::string &qualifiedName) {
    TSourceModuleList &list = ModuleList();
    QualifiedName = qualifiedName;
    auto rename = [&](TStringList &names) {
        for (int i = 0; i < names.GetCount(); ++i)
            if (SameTextAscii(names[i], Name)) names.Put(i, QualifiedName);
    };
    for (int i = 0; i < list.GetCount(); ++i) {
        TSourceModule *module = list.GetModule(i);
        if (!module || module == this || !module->Parser) continue;
        rename(module->InterfaceUses);
        rename(module->ImplementationUses);
    }
    rename(list.DirectlyUsed);
    Name = QualifiedName;
}

void TSourceModule::LoadAndParse(const std::string &path) {
    Files.Add(path);
    FileAges.push_back(0);
    FileSizes.push_back(0);
    ++FileCount;
    LinesLoaded = 0;
    DecideReported();
    if (Parser) Parser->SetReported(Reported);
    if (DirectiveHandler) DirectiveHandler->CollectInfo = Reported;
    LoadSource(path, false);
    Lines->Preprocess();
    for (int i = 0; i < ResourceFiles.GetCount(); ++i) {
        std::string found;
        if (FindSourceFile(ResourceFiles[i], ProjectDir, SearchFolders, ExcludedFileNames, found, false,
                           false))
            ResourceFiles.Put(i, found);
    }

    LinesLoaded = 0;
    ScanInterfaceUses();
    if (!HeadingIsProgram() && Depth == 0 && FilesParsed() == 1) ScanImplementationUses();

    TSourceModuleList &list = ModuleList();
    for (int i = 0; i < InterfaceUses.GetCount(); ++i) {
        int index = list.IndexOfName(InterfaceUses[i]);
        if (index < 0) {
            TSourceModule *used = CreateAndProcess(InterfaceUses[i]);
            SetUsesEntry(InterfaceUses, &InterfaceUsesLines, InterfaceUsesNames, i, *used);
            continue;
        }
        TSourceModule *used = list.GetModule(index);
        SetUsesEntry(InterfaceUses, &InterfaceUsesLines, InterfaceUsesNames, i, *used, false);
        if (used->Loaded) {
            TWaitGuard wait(FWaitingOn, used);
            used->ScanInterfaceUses();
            used->ParseInterface();
        }
    }
    ParseInterface();

    if (InterfaceParsed) {
        for (int i = 0; i < InterfaceUses.GetCount(); ++i) {
            TSourceModule *used = ModuleOfEntry(InterfaceUses[i]);
            if (used && used->Loaded && used->InterfaceParsed && !used->ImplementationParsed) {
                used->ScanImplementationUses();
                used->ParseImplementation();
                used->FreeParserBuffers();
            }
        }
        if (!(Depth == 0 && FilesParsed() == 1)) ScanImplementationUses();
        for (int i = 0; i < ImplementationUses.GetCount(); ++i) {
            int index = list.IndexOfName(ImplementationUses[i]);
            if (index < 0) {
                TSourceModule *used = CreateAndProcess(ImplementationUses[i]);
                SetUsesEntry(ImplementationUses, nullptr, ImplementationUsesNames, i, *used);
                continue;
            }
            TSourceModule *used = list.GetModule(index);
            SetUsesEntry(ImplementationUses, nullptr, ImplementationUsesNames, i, *used, false);
            if (used->Loaded) {
                used->ScanInterfaceUses();
                used->ParseInterface();
                used->ScanImplementationUses();
                used->ParseImplementation();
                used->FreeParserBuffers();
            }
        }
        ParseImplementation();
        FreeParserBuffers();
        LineProgress(0, 0);
    }
    ProcessFormFile(path);
}

void TSourceModule::SetUsesEntry(TStringList &uses, TStringList *usesLines, TStringList &usesNames, int entry,
                                 const TSourceModule &used, bool takeQualifiedName) {
    TListObject index = IntToListObject(used.ModuleIndex);
    uses.PutObject(entry, index);
    if (usesLines && entry < usesLines->GetCount()) usesLines->PutObject(entry, index);
    if (takeQualifiedName && !used.QualifiedName.empty() && entry < usesNames.GetCount())
        usesNames.Put(entry, used.QualifiedName);
}

void TSourceModule::ScanInterfaceUses() {
    if (!InParseScope() || InterfaceParsed) return;
    if (IsProgram || IsPackage) {
        ImplementationParsed = true;
        ImplementationUsesScanned = true;
    }
    if (!InterfaceUsesScanned && Lines->GetCount() > 0) {
        if (Parser) WithParserContext(Name, [&] { Parser->ScanUses(*Lines, true, IsProgram, IsPackage); });
        InterfaceUsesScanned = true;
        if (Depth == 0) AppendToList(InterfaceUses, ModuleList().DirectlyUsed);
    }
}

void TSourceModule::ScanImplementationUses() {
    if (!InParseScope() || ImplementationParsed || HeadingIsProgram()) return;
    if (((Depth == 0 && FilesParsed() == 1) || InterfaceParsed) && !ImplementationUsesScanned &&
        Lines->GetCount() > 0) {
        if (Parser) WithParserContext(Name, [&] { Parser->ScanUses(*Lines, false, IsProgram, IsPackage); });
        ImplementationUsesScanned = true;
        if (Depth == 0) AppendToList(ImplementationUses, ModuleList().DirectlyUsed);
    }
}

std::string TSourceModule::FileForMessage() const {
    if (!GivenFileName.empty()) return GivenFileName;
    return Files.Any() ? Files[0] : Name;
}

void TSourceModule::CheckCircularReference(const TSourceModule &used) const {
    TSourceModuleList &list = ModuleList();
    bool circular = false;
    for (const TStringItem &entry : used.InterfaceUses) {
        const TSourceModule *module = list.FindByName(entry.Text);
        if (module && (module == this || module->ModuleIndex == ModuleIndex)) circular = true;
    }
    // A longer cycle: the used module waits, through other modules, for this module's interface.
    const TSourceModule *waiting = &used;
    for (int steps = 0; !circular && waiting && !waiting->InterfaceParsed && steps <= list.GetCount();
         ++steps) {
        if (waiting == this) circular = true;
        waiting = waiting->FWaitingOn;
    }
    if (circular)
        throw EOwnHandledError("Circular reference between " + used.FileForMessage() + " and " +
                               FileForMessage());
}

void TSourceModule::ParseInterface() {
    if (!InParseScope() || InterfaceParsed || Lines->GetCount() == 0) return;
    TNestingGuard guard(Name);
    std::string text = "Parsing unit interface: ";
    if (HeadingIsProgram()) {
        ImplementationParsed = true;
        ImplementationUsesScanned = true;
        text = "Parsing main module: ";
    }
    Status(text, std::string(ExtractFileName(Name)));
    LineProgress(0, 0);
    TSourceModuleList &list = ModuleList();
    for (int i = 0; i < InterfaceUses.GetCount(); ++i) {
        TSourceModule *used = list.FindByName(InterfaceUses[i]);
        if (!used || used->IsProgram || used->IsPackage) {
            used = CreateAndProcess(InterfaceUses[i]);
            SetUsesEntry(InterfaceUses, &InterfaceUsesLines, InterfaceUsesNames, i, *used);
        } else if (used->Loaded && !used->InterfaceParsed) {
            CheckCircularReference(*used);
            TWaitGuard wait(FWaitingOn, used);
            used->ScanInterfaceUses();
            used->ParseInterface();
        }
    }
    if (InterfaceParsed) return;
    if (Parser)
        WithParserContext(Name,
                          [&] { Parser->ParseModuleInterface(*Lines, ModuleIndex, IsProgram, IsPackage); });
    Globals().InterfaceParsedModules.AddObject(Name, IntToListObject(ModuleIndex));
    InterfaceParsed = true;
}

void TSourceModule::ParseImplementation() {
    bool complete = AnalysisGlobals && AnalysisGlobals->CompleteParsing;
    if (!InParseScope() || ImplementationParsed || !(Reported || complete) || HeadingIsProgram() ||
        !InterfaceParsed || Lines->GetCount() == 0)
        return;
    TSourceModuleList &list = ModuleList();
    for (int i = 0; i < InterfaceUses.GetCount(); ++i) {
        TSourceModule *used = list.FindByName(InterfaceUses[i]);
        if (!used) {
            used = CreateAndProcess(InterfaceUses[i]);
            SetUsesEntry(InterfaceUses, &InterfaceUsesLines, InterfaceUsesNames, i, *used);
        } else if (used->Loaded && !used->InterfaceParsed) {
            used->ScanInterfaceUses();
            used->ParseInterface();
        }
    }
    for (int i = 0; i < ImplementationUses.GetCount(); ++i) {
        TSourceModule *used = list.FindByName(ImplementationUses[i]);
        if (!used) {
            used = CreateAndProcess(ImplementationUses[i]);
            SetUsesEntry(ImplementationUses, nullptr, ImplementationUsesNames, i, *used);
        } else if (used->Loaded && !used->InterfaceParsed) {
            used->ScanInterfaceUses();
            used->ParseInterface();
        }
    }
    if (ImplementationParsed) return;
    Status("Parsing unit implementation: ", std::string(ExtractFileName(Name)));
    LineProgress(0, 0);
    if (Parser) {
        WithParserContext(Name, [&] { Parser->ParseImplementation(*Lines); });
        ImplementationLine = Parser->ImplementationLine();
    }
    FreeParserBuffers();
    ImplementationParsed = true;
}

void TSourceModule::FreeParserBuffers() {
    if (Parser) Parser->FreeStatementBuf();
}

void TSourceModule::DecideReported() {
    if (Depth == 0) {
        Reported = true;
        return;
    }
    Reported = true;
    if (!AnalysisGlobals || !Files.Any()) return;
    std::string file = Files[0];
    if (IsRelativePath(file)) file = CombinePath(ProjectDir, file);
    const std::string dir = ExcludeTrailingPathDelimiter(ExtractFilePath(file));
    const TStringList &folders = AnalysisGlobals->IdExcludedFolders;
    for (int i = 0; i < folders.GetCount(); ++i) {
        std::string entry = NormalizePathSeparators(TrimBlanks(folders[i]));
        if (entry.empty()) continue;
        bool isMask = entry.find_first_of("*?") != std::string::npos;
        std::string folder = isMask ? ExcludeTrailingPathDelimiter(ExtractFilePath(entry)) : entry;
        bool match = SameTextAscii(IncludeTrailingPathDelimiter(dir), IncludeTrailingPathDelimiter(folder)) ||
                     (folders.GetObject(i) != nullptr && IsInFolder(dir, folder, true, true));
        if (match && isMask) match = FindFileByMask(entry, ExtractFileName(file));
        if (match) {
            Reported = false;
            return;
        }
    }
}

} // namespace tav

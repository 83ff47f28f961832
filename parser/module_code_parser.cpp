#include "parser/module_code_parser.h"

#include "model/analysis_globals.h"
#include "model/code_structures.h"
#include "parser/keywords.h"
#include "parser/text_source.h"
#include "source/code_lines.h"
#include "source/namespace_handler.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {

namespace {

TUsesClause InterfaceClause(TSourceModule &m) {
    return {m.InterfaceUses, m.InterfaceUsesLines, m.InterfaceUsesNames, m.InterfaceUsesUsage};
}

TUsesClause ImplementationClause(TSourceModule &m) {
    return {m.ImplementationUses, m.ImplementationUsesLines, m.ImplementationUsesNames,
            m.ImplementationUsesUsage};
}

int ModuleIndexOfName(std::string_view name) {
    if (!AnalysisGlobals || !AnalysisGlobals->Modules) return -1;
    const TSourceModule *module = AnalysisGlobals->Modules->FindByName(name);
    return module ? module->ModuleIndex : -1;
}

std::span<TAbsElement *const> InterfaceElementsOfModule(TModIndex modIndex) {
    if (!AnalysisGlobals || !AnalysisGlobals->Modules) return {};
    const TSourceModule *module = AnalysisGlobals->Modules->GetModule(modIndex);
    if (!module) return {};
    const TDynPointerArray<TAbsElement> &elements = module->InterfaceElements;
    return {elements.begin(), static_cast<std::size_t>(elements.GetCount())};
}

} // namespace

TModuleCodeParser::TModuleCodeParser(TSourceModule &module) : FModule(module) {}

TModuleCodeParser::~TModuleCodeParser() = default;

TCodeParser &TModuleCodeParser::CodeParser() {
    // Made on first use: by then a module found under its scope-qualified name carries that name.
    if (!FParser) {
        TCodeStructures structures = AnalysisGlobals && AnalysisGlobals->CodeStructures
                                         ? *AnalysisGlobals->CodeStructures
                                         : TCodeStructures::Create();
        FParser = std::make_unique<TCodeParser>(FModule.Name, InterfaceClause(FModule),
                                                ImplementationClause(FModule), std::move(structures),
                                                InterfaceElementsOfModule, &FModule.InterfaceElements);
        FParser->BlockElements = &FModule.BlockElements;
        FParser->BlockEndLines = &FModule.BlockEndLines;
        FParser->SetReported(FReported);
    }
    return *FParser;
}

void TModuleCodeParser::SetReported(bool reported) {
    FReported = reported;
    if (FParser) FParser->SetReported(reported);
}

void TModuleCodeParser::BeginPass(const TCodeLines &lines) {
    // The reserved words follow the build's target, which is known only once the build runs.
    InitKeywordsForTarget();
    CodeParser();
    FParser->ModIndex = FModule.ModuleIndex;
    FParser->FileFormat = lines.GetFileFormat();
}

void TModuleCodeParser::PublishScanResults() {
    for (const TUnitInFile &entry : FParser->UnitInFiles) {
        UnitInNames.Add(entry.Unit);
        UnitInPaths.Add(entry.Path);
    }
    FParser->UnitInFiles.clear();
    if (!FParser->UnitScope.empty() && AnalysisGlobals && AnalysisGlobals->NamespaceHandler)
        AnalysisGlobals->NamespaceHandler->SetUnitScope(FParser->UnitScope);
    FParser->UnitScope.clear();
}

void TModuleCodeParser::ScanUses(const TCodeLines &lines, bool interfacePart, bool isProgram,
                                 bool isPackage) {
    BeginPass(lines);
    TLineSourceReader reader(lines);
    try {
        FParser->ScanUses(reader, interfacePart, isProgram, isPackage);
    } catch (...) {
        PublishScanResults();
        throw;
    }
    PublishScanResults();
}

void TModuleCodeParser::ParseModuleInterface(const TCodeLines &lines, TModIndex moduleIndex, bool isProgram,
                                             bool isPackage) {
    BeginPass(lines);
    FParser->ModIndex = moduleIndex;
    TLineSourceReader reader(lines);
    FParser->ParseModuleInterface(reader, moduleIndex, isProgram, isPackage, ModuleIndexOfName);
}

void TModuleCodeParser::ParseImplementation(const TCodeLines &lines) {
    BeginPass(lines);
    TLineSourceReader reader(lines);
    FParser->ParseImplementation(reader, ModuleIndexOfName);
}

void TModuleCodeParser::FreeStatementBuf() {
    if (FParser) FParser->FreeStatementBuf();
}

bool TModuleCodeParser::IsProgram() const {
    return FParser && FParser->IsProgram;
}

bool TModuleCodeParser::IsLibrary() const {
    return FParser && FParser->IsLibrary;
}

bool TModuleCodeParser::IsPackage() const {
    return FParser && FParser->IsPackage;
}

int TModuleCodeParser::ImplementationLine() const {
    return FParser ? FParser->ImplementationLine : -1;
}

TSymbolFinder *TModuleCodeParser::SymbolFinder() const {
    return FParser ? FParser->Context().SymbolFinder : nullptr;
}

void UseCodeParserForModules() {
    SetModuleParserFactory([](TSourceModule &module) { return std::make_unique<TModuleCodeParser>(module); });
}

} // namespace tav

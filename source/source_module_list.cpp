#include "source/source_module_list.h"

#include "foundation/paths.h"
#include "model/analysis_globals.h"
#include "model/source_locator.h"
#include "source/source_module.h"

namespace tav {

namespace {

TSourceModule *CurrentModule(TModIndex index) {
    if (!AnalysisGlobals || !AnalysisGlobals->Modules) return nullptr;
    return AnalysisGlobals->Modules->GetModule(index);
}

// Answers the location questions of the model from the module list of the current analysis context.
class TModuleListLocator final : public ISourceLocator {
public:
    std::string ShortSourceName(TLoc loc) const override {
        std::string name(ExtractFileName(SourceName(loc)));
        if (SameTextAscii(ExtractFileExt(name), ".pas")) name.resize(name.size() - 4);
        return name;
    }
    std::string SourceName(TLoc loc) const override {
        TSourceModule *module = CurrentModule(loc.ModIndex);
        return module ? module->FileNameOfLine(loc.Line) : std::string("???");
    }
    int Row(TLoc loc) const override {
        TSourceModule *module = CurrentModule(loc.ModIndex);
        return module ? module->RowOfLine(loc.Line) : loc.Line + 1;
    }
    std::string LineText(TLoc loc) const override {
        TSourceModule *module = CurrentModule(loc.ModIndex);
        return module ? module->GetLineText(loc.Line) : std::string();
    }
    std::string ModuleName(TModIndex index) const override {
        TSourceModule *module = CurrentModule(index);
        return module ? module->Name : std::string();
    }
    void ReadModuleName(TModIndex index, std::string &name) const override {
        if (TSourceModule *module = CurrentModule(index))
            name = module->Name;
        else
            name.clear();
    }
    // A list that holds no module yet counts as none.
    bool HasModules() const override {
        return AnalysisGlobals && AnalysisGlobals->Modules && AnalysisGlobals->Modules->GetCount() > 0;
    }
};

const TModuleListLocator ModuleListLocator;

} // namespace

TSourceModuleList::TSourceModuleList() {
    // The module list of whatever build is current answers locations; a locator installed with
    // SetSourceLocator (tests) takes precedence.
    SetDefaultSourceLocator(&ModuleListLocator);
}

TSourceModuleList::~TSourceModuleList() {
    while (!FModules.empty())
        FModules.pop_back();
}

int TSourceModuleList::AddObject(std::string_view name, std::unique_ptr<TSourceModule> module) {
    const int index = GetCount();
    FNames.emplace_back(name);
    FModules.push_back(std::move(module));
    FIndex.try_emplace(std::string(name), index);
    return index;
}

int TSourceModuleList::IndexOfName(std::string_view name) const {
    auto found = FIndex.find(name);
    return found == FIndex.end() ? -1 : found->second;
}

TSourceModule *TSourceModuleList::GetModule(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return FModules[static_cast<std::size_t>(index)].get();
}

TSourceModule *TSourceModuleList::FindByName(std::string_view name) const {
    return GetModule(IndexOfName(name));
}

const std::string &TSourceModuleList::GetModuleName(int index) const {
    static const std::string none;
    if (index < 0 || index >= GetCount()) return none;
    return FNames[static_cast<std::size_t>(index)];
}

bool TSourceModuleList::IsModuleLoaded(int index) const {
    TSourceModule *module = GetModule(index);
    return module && module->Loaded;
}

bool TSourceModuleList::FindByFileName(std::string_view fileName, int &index) const {
    for (const auto &module : FModules) {
        if (!module || module->IsSystem || !module->Files.Any()) continue;
        if (SameTextAscii(module->Files[0], fileName)) {
            index = module->ModuleIndex;
            return true;
        }
    }
    return false;
}

} // namespace tav

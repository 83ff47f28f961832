// The build's list of source modules, keyed by the name under which each was first requested. A module's
// position in the list is its module index: 0 is the main module, 1 System. The list owns its modules and
// frees them from the last to the first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/string_list.h"
#include "foundation/text.h"

namespace tav {

class TSourceModule;

class TSourceModuleList {
public:
    TSourceModuleList();
    ~TSourceModuleList();
    TSourceModuleList(const TSourceModuleList &) = delete;
    TSourceModuleList &operator=(const TSourceModuleList &) = delete;

    int GetCount() const noexcept { return static_cast<int>(FModules.size()); }
    int Count() const noexcept { return GetCount(); }
    // Adds the module under `name`; returns its index.
    int AddObject(std::string_view name, std::unique_ptr<TSourceModule> module);
    // The first entry of that name (ASCII case ignored); -1 when none.
    int IndexOfName(std::string_view name) const;
    // The module of an entry; nullptr outside the list.
    TSourceModule *GetModule(int index) const;
    TSourceModule *FindByName(std::string_view name) const;
    // The name the entry was added under.
    const std::string &GetModuleName(int index) const;
    bool IsModuleLoaded(int index) const;
    // The module index of the first module whose own file is `fileName` (ASCII case ignored).
    bool FindByFileName(std::string_view fileName, int &index) const;

    // The unit names the main module's uses clauses name, in the order met.
    TStringList DirectlyUsed;

private:
    std::vector<std::string> FNames;
    std::vector<std::unique_ptr<TSourceModule>> FModules;
    std::unordered_map<std::string, int, TAsciiCaseHash, TAsciiCaseEqual> FIndex;
};

} // namespace tav

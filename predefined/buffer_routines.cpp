#include "predefined/buffer_routines.h"

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "predefined/predefined_builder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tav {

namespace {

struct TBufferRoutine {
    std::string_view Name;
    std::uint16_t Buffers; // bit n: parameter n is a buffer
    std::uint16_t ApiInfo; // bit n: parameter n carries API information
};

constexpr TBufferRoutine kWindowsRoutines[] = {
#include "predefined/windows_buffer_routines.inc"
};

struct TUnitBufferRow {
    std::string_view Unit;
    int Position;
    std::vector<std::string_view> Names;
};

const std::vector<TUnitBufferRow> &UnitRows() {
    static const std::vector<TUnitBufferRow> rows = {
        {"SHFolder", 4, {"shgetfolderpath", "shgetfolderpatha", "shgetfolderpathw"}},
        {"ShlObj", 1, {"shgetspecialfolderpath", "shgetspecialfolderpatha", "shgetspecialfolderpathw"}},
        {"ShLwApi", 0, {"pathcanonicalize", "pathcanonicalizea", "pathcanonicalizew"}},
        {"SysUtils",
         0,
         {"floattotext", "floattotextfmt", "strcat", "strcopy", "strecopy", "strlcat", "strlcopy", "strpcopy",
          "strplcopy"}},
        {"TlHelp32",
         1,
         {"heap32listnext", "process32next", "process32nexta", "process32nextw", "thread32next",
          "module32next", "module32nexta", "module32nextw"}},
        {"FileCtrl", 2, {"selectdirectory"}},
    };
    return rows;
}

// The name ids of the current build's identifier table.
struct TBufferIds {
    const TStringTable *Table = nullptr;
    std::int32_t FirstId = -1; // the id of the first Windows name, to recognise a new table at the same place
    std::unordered_map<std::int32_t, const TBufferRoutine *> Windows;
    std::vector<std::vector<std::int32_t>> UnitIds; // per row of UnitRows()
};

TBufferIds &Ids() {
    static TBufferIds ids;
    return ids;
}

bool IdsCurrent(const TBufferIds &ids) {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers || ids.Table != AnalysisGlobals->Identifiers.get())
        return false;
    return ids.FirstId >= 0 && ids.FirstId < ids.Table->GetCount() &&
           ids.Table->GetString(ids.FirstId) == kWindowsRoutines[0].Name;
}

} // namespace

void RegisterBufferFunctionNames() {
    TBufferIds &ids = Ids();
    // A table already interned keeps its ids: names are never removed from it.
    if (IdsCurrent(ids)) return;
    ids.Windows.clear();
    ids.UnitIds.clear();
    ids.Table = nullptr;
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return;
    TStringTable &table = *AnalysisGlobals->Identifiers;
    for (const TBufferRoutine &r : kWindowsRoutines)
        ids.Windows[table.Add(r.Name)] = &r;
    for (const TUnitBufferRow &row : UnitRows()) {
        std::vector<std::int32_t> rowIds;
        for (std::string_view name : row.Names)
            rowIds.push_back(table.Add(name));
        ids.UnitIds.push_back(std::move(rowIds));
    }
    ids.Table = &table;
    ids.FirstId = table.IndexOf(kWindowsRoutines[0].Name);
}

bool IsWindowsBufferParameter(const TAbsElement *routine, int paramIndex, bool &apiInfo) {
    apiInfo = false;
    const TBufferIds &ids = Ids();
    if (!routine || paramIndex < 0 || paramIndex > 15) return false;
    auto it = ids.Windows.find(routine->NameId);
    if (it == ids.Windows.end()) return false;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << paramIndex);
    apiInfo = (it->second->ApiInfo & bit) != 0;
    return (it->second->Buffers & bit) != 0;
}

bool IsBufferParameter(const TAbsElement *routine, int paramIndex, bool &apiInfo) {
    apiInfo = false;
    if (!routine) return false;
    if (paramIndex == 1 && Predefined().Routines.Is(TRoutineField::SetString, routine)) return true;
    const TBufferIds &ids = Ids();
    // The names belong to one build's identifier table; another table means they must be interned again.
    RegisterBufferFunctionNames();
    const std::string unit = routine->GetShortModuleName();
    if (SameTextAscii(unit, "Windows")) return IsWindowsBufferParameter(routine, paramIndex, apiInfo);
    const std::vector<TUnitBufferRow> &rows = UnitRows();
    for (std::size_t i = 0; i < rows.size() && i < ids.UnitIds.size(); ++i) {
        if (!SameTextAscii(unit, rows[i].Unit)) continue;
        if (paramIndex != rows[i].Position) return false;
        const std::vector<std::int32_t> &rowIds = ids.UnitIds[i];
        return std::find(rowIds.begin(), rowIds.end(), routine->NameId) != rowIds.end();
    }
    return false;
}

} // namespace tav

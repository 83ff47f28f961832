#include "predefined/buffer_routines.h"

#include "foundation/string_table.h"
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

// The Windows routines by lower-case name, made once for the process.
const std::unordered_map<std::string_view, const TBufferRoutine *> &WindowsByName() {
    static const std::unordered_map<std::string_view, const TBufferRoutine *> byName = [] {
        std::unordered_map<std::string_view, const TBufferRoutine *> map;
        map.reserve(std::size(kWindowsRoutines));
        for (const TBufferRoutine &r : kWindowsRoutines)
            map[r.Name] = &r; // a name listed twice: the last entry counts
        return map;
    }();
    return byName;
}

// The interned text of a routine's name in the current build's identifier table; empty when there is none.
std::string_view RoutineNameText(const TAbsElement *routine) {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return {};
    const TStringTable &table = *AnalysisGlobals->Identifiers;
    if (routine->NameId <= 0 || routine->NameId >= table.GetCount()) return {};
    return table.GetString(routine->NameId);
}

} // namespace

bool IsWindowsBufferParameter(const TAbsElement *routine, int paramIndex, bool &apiInfo) {
    apiInfo = false;
    if (!routine || paramIndex < 0 || paramIndex > 15) return false;
    const std::string_view name = RoutineNameText(routine);
    if (name.empty()) return false;
    thread_local std::string lower; // the table keeps a name's first spelling; the routines are lower-case
    AsciiLowerInto(name, lower);
    const auto &byName = WindowsByName();
    auto it = byName.find(lower);
    if (it == byName.end()) return false;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << paramIndex);
    apiInfo = (it->second->ApiInfo & bit) != 0;
    return (it->second->Buffers & bit) != 0;
}

bool IsBufferParameter(const TAbsElement *routine, int paramIndex, bool &apiInfo) {
    apiInfo = false;
    if (!routine) return false;
    if (paramIndex == 1 && Predefined().Routines.Is(TRoutineField::SetString, routine)) return true;
    const std::string unit = routine->GetShortModuleName();
    if (SameTextAscii(unit, "Windows")) return IsWindowsBufferParameter(routine, paramIndex, apiInfo);
    for (const TUnitBufferRow &row : UnitRows()) {
        if (!SameTextAscii(unit, row.Unit)) continue;
        if (paramIndex != row.Position) return false;
        const std::string_view name = RoutineNameText(routine);
        return !name.empty() && std::any_of(row.Names.begin(), row.Names.end(),
                                            [name](std::string_view n) { return SameTextAscii(n, name); });
    }
    return false;
}

} // namespace tav

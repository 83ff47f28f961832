// The row interpreters: they run the rows of an intrinsic-routine table or a System declaration table
// through the builder operations, keeping each row's element for later rows that name it (@N) and filling
// the well-known pointer a row names.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/element_enums.h"
#include "predefined/decl_table_rows.h"
#include "predefined/table_rows.h"

namespace tav {

// Name-to-code conversions of the table cells; each raises ETableDataError for an unknown name.
std::uint8_t TypeKindByName(std::string_view name);
std::uint8_t IdKindByName(std::string_view name);
std::uint8_t VisibilityByName(std::string_view name); // empty: 0
TDirectives DirectivesByNames(const std::vector<std::string> &names);

void RunRoutineTable(const std::vector<TRoutineTableRow> &rows);
void RunDeclTable(const std::vector<TDeclTableRow> &rows);

} // namespace tav

// The System declaration table files of predefined/tables/system/, compiled into the program (see
// tables.cmake).
#pragma once

#include "predefined/tables/routine_table_data.h"

#include <span>
#include <string_view>

namespace tav {

using TEmbeddedDeclTable = TEmbeddedRoutineTable; // a file's name without ".tsv" and its whole text

// Every declaration table file but dispatch.tsv, sorted by name.
std::span<const TEmbeddedDeclTable> EmbeddedDeclTableFiles() noexcept;

// The text of system/dispatch.tsv.
std::string_view EmbeddedDeclDispatch() noexcept;

} // namespace tav

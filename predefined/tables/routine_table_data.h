// The intrinsic-routine table files of predefined/tables/, compiled into the program (see tables.cmake).
#pragma once

#include <span>
#include <string_view>

namespace tav {

struct TEmbeddedRoutineTable {
    std::string_view Name; // the file name without ".tsv"
    std::string_view Text; // the whole file
};

// Every table file but dispatch.tsv, sorted by name.
std::span<const TEmbeddedRoutineTable> EmbeddedRoutineTables() noexcept;

// The text of dispatch.tsv.
std::string_view EmbeddedRoutineDispatch() noexcept;

} // namespace tav

// The row interpreters: they run the rows of an intrinsic-routine table or a System declaration table
// through the builder operations, keeping each row's element for later rows that name it (@N) and filling
// the well-known pointer a row names.
#pragma once

#include <cstdint>
#include <string>
#include <span>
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

// The well-known element that a declaration row hands its element to.
enum class TDeclPointer : std::uint8_t {
    None,
    TObject,
    IInterface,
    TMethod,
    TInterfacedObject,
    TObjectFree,
    AllocMem,
    Move,
    GetMemory,
};

// A declaration table in the form a build runs it: the cells' names already turned into codes, the texts
// in one block and the parameters of all rows in one array. Made straight from the table text: no row is
// kept beyond its own conversion.
class TDeclRunTable {
public:
    struct TTextPlace {
        std::uint32_t Start = 0;
        std::uint32_t Length = 0;
    };
    struct TRow {
        TDeclOperation Operation = TDeclOperation::AddPredefinedVariable;
        std::uint8_t Kind = ktUnknown;
        std::uint8_t BaseKind = ktUnknown;
        std::uint8_t Visibility = 0;
        std::uint8_t MethodKind = 0;
        bool Intrinsic = false;
        bool ClassMethod = false;
        bool HasValue = false;
        TDeclPointer Pointer = TDeclPointer::None;
        int OwnerRow = 0;
        int BaseRow = 0;
        int GenericCount = 0;
        std::uint32_t FirstParam = 0;
        std::uint32_t ParamCount = 0;
        TDirectives Directives = 0;
        // The row's texts as places in the table's text block (half the size of views: the rows of a
        // large table fill fewer fresh pages).
        TTextPlace Name;
        TTextPlace TypeName;
        TTextPlace Value;
    };

    // Parses the table text as ParseDeclTable does; raises ETableDataError as it does and for a name of a
    // cell that has no code.
    TDeclRunTable(std::string_view tableName, std::string_view text);
    TDeclRunTable() = default; // no rows
    TDeclRunTable(const TDeclRunTable &) = delete;
    TDeclRunTable &operator=(const TDeclRunTable &) = delete;

    std::span<const TRow> Rows() const noexcept { return FRows; }
    std::string_view Text(TTextPlace place) const noexcept {
        return std::string_view(FText.data() + place.Start, place.Length);
    }
    std::span<const TRoutineTableParam> Params(const TRow &row) const noexcept {
        return std::span<const TRoutineTableParam>(FParams).subspan(row.FirstParam, row.ParamCount);
    }

private:
    std::string FText; // every row's texts
    std::vector<TRoutineTableParam> FParams;
    std::vector<TRow> FRows;
};

// The run form of a target's declaration table (empty for a target without one), made on the first use of
// its table and kept for the life of the process.
const TDeclRunTable &DeclRunTableForTarget(int targetCode);

void RunRoutineTable(const std::vector<TRoutineTableRow> &rows);
void RunDeclTable(const TDeclRunTable &table);

} // namespace tav

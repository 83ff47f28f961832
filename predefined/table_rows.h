// Typed rows of the intrinsic-routine tables (predefined/tables/*.tsv, FORMAT.md there) and the dispatch
// from a target code to its table. The row interpreter of the predefined-element builder walks these rows.
#pragma once

#include "foundation/exceptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// A table file that breaks its format: our own data, so this is a build fault, reported loudly.
class ETableDataError : public Exception {
public:
    using Exception::Exception;
};

// The builder operation of a row.
enum class TTableOperation : std::uint8_t {
    AddIntrinsicFunction,
    AddIntrinsicProcedure,
    AddIntrinsicConstant,
    AddPredefinedConstant,
    AddIntrinsicVariable,
    AddSimpleType,
};

std::string_view TableOperationName(TTableOperation op) noexcept;

struct TRoutineTableParam {
    char Kind = '.'; // the parameter-kind character: '.' value ... '4' untyped out
    std::string Name;
    std::string TypeName;  // empty: untyped
    bool Optional = false; // DefaultParam
};

struct TRoutineTableRow {
    int Number = 0; // 1-based position in the table
    TTableOperation Operation = TTableOperation::AddIntrinsicFunction;
    std::string Name;
    std::vector<TRoutineTableParam> Params;
    std::string TypeName;                // function result or variable type; empty: none
    std::string Kind;                    // TPasTypeKind name of a constant or type; empty: none
    int BaseRow = 0;                     // simple type: row number of the base type; 0: none
    std::string BaseKind;                // simple type: base TPasTypeKind name; empty: ktUnknown
    std::vector<std::string> Directives; // TDirective member names, in bit order
    bool Intrinsic = true;
    int OwnerRow = 0; // predefined constant: row number of its owner type; 0: none
    bool HasValue = false;
    std::string Value;
    std::string PointerField; // empty: the row fills no routine pointer
    int PointerIndex = 0;     // n of "Field#n"; 0 for "Field", a field with one pointer

    bool HasDirective(std::string_view name) const;
    bool FillsPointer() const { return !PointerField.empty(); }
    // "Field" or "Field#n" as the file writes it; empty when the row fills none.
    std::string PointerText() const;
};

struct TRoutineDispatchEntry {
    int TargetCode = 0;
    std::string Operation; // e.g. AddPredefinedRoutinesDelphi13Win64
    std::string Table;     // table name, the file name without ".tsv"
};

inline constexpr int kRoutineTargetCount = 128;

// Parses the text of one table file; TableName only labels the error messages.
std::vector<TRoutineTableRow> ParseRoutineTable(std::string_view tableName, std::string_view text);

// Parses dispatch.tsv: exactly one entry for every target code 0 to 127, in code order.
std::vector<TRoutineDispatchEntry> ParseRoutineDispatch(std::string_view text);

// The embedded tables, all parsed once (on first use) and checked together: every table parses and every
// table that the dispatch names exists. A build reads its own table through RoutineTableForTarget instead.
struct TRoutineTables {
    struct TNamedTable {
        std::string Name;
        std::vector<TRoutineTableRow> Rows;
    };
    std::vector<TNamedTable> Tables; // sorted by name
    std::array<TRoutineDispatchEntry, kRoutineTargetCount> Dispatch;

    // The rows of a table by name; raises ETableDataError for an unknown name.
    const std::vector<TRoutineTableRow> &Rows(std::string_view tableName) const;
};

const TRoutineTables &EmbeddedTables();

// The dispatch entry of a target code; raises ETableDataError outside 0 to 127.
const TRoutineDispatchEntry &RoutineDispatchFor(int targetCode);

// The rows that the table operation of a target code runs. Only this table is parsed (on its first use),
// and its rows stay for the life of the process.
const std::vector<TRoutineTableRow> &RoutineTableForTarget(int targetCode);

} // namespace tav

// Typed rows of the System declaration tables (predefined/tables/system/*.tsv, FORMAT.md in
// predefined/tables/) and the dispatch from a target code to its table. The row interpreter of the
// predefined-element builder walks these rows after the intrinsic-routine table of the target.
#pragma once

#include "predefined/table_rows.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The builder operation of a declaration row.
enum class TDeclOperation : std::uint8_t {
    AddPredefinedVariable,
    AddPredefinedConstant,
    AddPredefinedType,
    AddRootType,
    AddRecordField,
    AddPredefinedProcedure,
    AddPredefinedFunction,
    AddPredefinedMethod,
};

std::string_view DeclOperationName(TDeclOperation op) noexcept;

using TDeclTableParam = TRoutineTableParam;

struct TDeclTableRow {
    int Number = 0; // 1-based position in the table
    int Region = 0; // n of the "# region Rn" comment above the row; 0 before the first
    TDeclOperation Operation = TDeclOperation::AddPredefinedVariable;
    std::string Name;
    std::string MethodKind; // method: TPascalIdKind name (ikClassFunction); empty elsewhere
    int OwnerRow = 0;       // row number of the owner (a type's enclosing type); 0: none
    std::vector<TDeclTableParam> Params;
    std::string TypeName;   // variable or field type, function or method result; empty: none
    std::string Kind;       // TPasTypeKind name of a constant, type or root type; empty elsewhere
    int GenericCount = 0;   // type rows
    int BaseRow = 0;        // type: row number of the base type; 0: none
    std::string BaseKind;   // type: base TPasTypeKind name; empty: ktUnknown
    std::string Visibility; // field or method: TElementFlag name (Public); empty: no visibility
    bool ClassMethod = false;
    std::vector<std::string> Directives; // TDirective member names, in bit order
    bool Intrinsic = false;
    bool HasValue = false;
    std::string Value;
    std::string PointerName; // the row's element goes to Predefined<PointerName>; empty: none

    bool HasDirective(std::string_view name) const;
    bool FillsPointer() const { return !PointerName.empty(); }
    bool IsRoutine() const {
        return Operation == TDeclOperation::AddPredefinedProcedure ||
               Operation == TDeclOperation::AddPredefinedFunction;
    }
    bool AddsType() const {
        return Operation == TDeclOperation::AddPredefinedType || Operation == TDeclOperation::AddRootType;
    }
};

struct TDeclDispatchEntry {
    int TargetCode = 0;
    std::string Operation; // e.g. AddPredefinedDeclsDelphi13Win64
    std::string Table;     // table name, the file name without ".tsv"
};

// Parses the text of one declaration table file; TableName only labels the error messages.
std::vector<TDeclTableRow> ParseDeclTable(std::string_view tableName, std::string_view text);

// The same parse handing each row to onRow as soon as it is read and checked, without keeping the rows.
void ForEachDeclTableRow(std::string_view tableName, std::string_view text,
                         const std::function<void(TDeclTableRow &&row)> &onRow);

// Parses system/dispatch.tsv: target codes 0 to 127, ascending, each at most once.
std::vector<TDeclDispatchEntry> ParseDeclDispatch(std::string_view text);

// The embedded declaration tables, all parsed once (on first use) and checked together: every table parses
// and every table that the dispatch names exists. A build reads its own table through DeclTableForTarget.
struct TDeclTables {
    struct TNamedTable {
        std::string Name;
        std::vector<TDeclTableRow> Rows;
    };
    std::vector<TNamedTable> Tables; // sorted by name
    std::vector<TDeclDispatchEntry> Dispatch;

    // The rows of a table by name; raises ETableDataError for an unknown name.
    const std::vector<TDeclTableRow> &Rows(std::string_view tableName) const;
};

const TDeclTables &EmbeddedDeclTables();

// The dispatch entry of a target code, or nullptr when the code runs no declaration table held here;
// raises ETableDataError outside 0 to 127.
const TDeclDispatchEntry *DeclDispatchFor(int targetCode);

// The rows that the declaration table of a target code runs; empty for a code without one. Only this table
// is parsed (on its first use), and its rows stay for the life of the process.
const std::vector<TDeclTableRow> &DeclTableForTarget(int targetCode);

} // namespace tav

#include "predefined/table_rows.h"

#include "predefined/table_text.h"
#include "predefined/tables/routine_table_data.h"

#include <algorithm>

namespace tav {

namespace {

constexpr std::size_t kColumnCount = 11;
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "operation",  "name",      "parameters", "type",  "kind",   "base",
    "directives", "intrinsic", "owner",      "value", "pointer"};

enum TColumn : std::size_t {
    colOp,
    colName,
    colParams,
    colType,
    colKind,
    colBase,
    colDirectives,
    colIntrinsic,
    colOwner,
    colValue,
    colPointer
};

constexpr std::array<std::string_view, 6> kOperationNames = {"AddIntrinsicFunction", "AddIntrinsicProcedure",
                                                             "AddIntrinsicConstant", "AddPredefinedConstant",
                                                             "AddIntrinsicVariable", "AddSimpleType"};

// Which cells an operation takes; every other cell must be "none".
struct TOperationRules {
    bool Params, Type, TypeRequired, Kind, Base, Directives, AnyIntrinsic, Owner, Value, Pointer;
};

constexpr TOperationRules RulesOf(TTableOperation op) {
    switch (op) {
    case TTableOperation::AddIntrinsicFunction:
        return {true, true, false, false, false, true, false, false, false, true};
    case TTableOperation::AddIntrinsicProcedure:
        return {true, false, false, false, false, true, false, false, false, true};
    case TTableOperation::AddIntrinsicConstant:
        return {false, false, false, true, false, false, false, false, false, false};
    case TTableOperation::AddPredefinedConstant:
        return {false, false, false, true, false, false, true, true, true, false};
    case TTableOperation::AddIntrinsicVariable:
        return {false, true, true, false, false, false, false, false, false, false};
    case TTableOperation::AddSimpleType:
        return {false, false, false, true, true, false, false, false, false, false};
    }
    return {};
}

using table_text::IsIdentifier;
using table_text::IsKindName;
using table_text::IsTypeText;
using table_text::kNone;
using table_text::TLinePlace;

constexpr std::string_view kLabel = "Routine table";

// "@N" (or "@N:ktKind" when kind is given) naming an earlier row that added a type.
int ParseTypeRef(const TLinePlace &p, TColumn column, std::string_view cell,
                 const std::vector<TRoutineTableRow> &rows, std::string *kind) {
    const int number = kind ? table_text::ParseBaseRef(p, column, cell, rows.size(), *kind)
                            : table_text::ParseRowRef(p, column, cell, rows.size());
    if (rows[number - 1].Operation != TTableOperation::AddSimpleType)
        p.FailCell(column, cell, "names a row that adds no type");
    return number;
}

void ParsePointer(const TLinePlace &p, std::string_view cell, TRoutineTableRow &row) {
    std::size_t hash = cell.find('#');
    std::string_view field = cell.substr(0, hash);
    if (!IsIdentifier(field)) p.FailCell(colPointer, cell, "pointer field is no identifier");
    row.PointerField = std::string(field);
    if (hash != std::string_view::npos) {
        row.PointerIndex = table_text::ParsePositive(cell.substr(hash + 1));
        if (row.PointerIndex == 0) p.FailCell(colPointer, cell, "expected Field#n with n from 1");
    }
}

TRoutineTableRow ParseRow(const TLinePlace &p, std::string_view line,
                          const std::vector<TRoutineTableRow> &rows) {
    std::vector<std::string_view> c = table_text::SplitCells(p, line, kColumnCount, colValue);

    TRoutineTableRow row;
    row.Number = static_cast<int>(rows.size()) + 1;
    auto op = std::find(kOperationNames.begin(), kOperationNames.end(), c[colOp]);
    if (op == kOperationNames.end()) p.FailCell(colOp, c[colOp], "unknown builder operation");
    row.Operation = static_cast<TTableOperation>(op - kOperationNames.begin());
    const TOperationRules rules = RulesOf(row.Operation);

    auto takes = [&](TColumn column, bool allowed) {
        if (c[column] == kNone) return false;
        if (!allowed) p.FailCell(column, c[column], "must be ~ for " + std::string(c[colOp]));
        return true;
    };

    if (!IsIdentifier(c[colName])) p.FailCell(colName, c[colName], "is no identifier");
    row.Name = std::string(c[colName]);
    if (takes(colParams, rules.Params)) row.Params = table_text::ParseParams(p, colParams, c[colParams]);
    if (takes(colType, rules.Type)) {
        if (!IsTypeText(c[colType])) p.FailCell(colType, c[colType], "is no type name");
        row.TypeName = std::string(c[colType]);
    } else if (rules.TypeRequired) {
        p.FailCell(colType, c[colType], "a type name is required");
    }
    if (takes(colKind, rules.Kind)) {
        if (!IsKindName(c[colKind])) p.FailCell(colKind, c[colKind], "is no type kind (ktName)");
        row.Kind = std::string(c[colKind]);
    } else if (rules.Kind) {
        p.FailCell(colKind, c[colKind], "a type kind is required");
    }
    if (takes(colBase, rules.Base)) row.BaseRow = ParseTypeRef(p, colBase, c[colBase], rows, &row.BaseKind);
    if (takes(colDirectives, rules.Directives))
        row.Directives = table_text::ParseDirectives(p, colDirectives, c[colDirectives]);
    if (c[colIntrinsic] != "1" && c[colIntrinsic] != "0")
        p.FailCell(colIntrinsic, c[colIntrinsic], "expected 1 or 0");
    row.Intrinsic = c[colIntrinsic] == "1";
    if (!row.Intrinsic && !rules.AnyIntrinsic)
        p.FailCell(colIntrinsic, c[colIntrinsic], std::string(c[colOp]) + " is always intrinsic");
    if (takes(colOwner, rules.Owner)) row.OwnerRow = ParseTypeRef(p, colOwner, c[colOwner], rows, nullptr);
    if (c[colValue] != kNone) {
        if (!rules.Value) p.FailCell(colValue, c[colValue], "must be ~ for " + std::string(c[colOp]));
        row.HasValue = true;
        row.Value = std::string(c[colValue]);
    }
    if (takes(colPointer, rules.Pointer)) ParsePointer(p, c[colPointer], row);
    return row;
}

table_text::TLazyTables<TRoutineTableRow> &TargetTables() {
    static table_text::TLazyTables<TRoutineTableRow> tables(EmbeddedRoutineTables(), &ParseRoutineTable,
                                                            kLabel);
    return tables;
}

// The dispatch, parsed on first use; every table it names must be embedded (the tables themselves are
// parsed when a build first needs them).
const std::array<TRoutineDispatchEntry, kRoutineTargetCount> &EmbeddedDispatch() {
    static const std::array<TRoutineDispatchEntry, kRoutineTargetCount> dispatch = [] {
        std::array<TRoutineDispatchEntry, kRoutineTargetCount> entries;
        std::vector<TRoutineDispatchEntry> parsed = ParseRoutineDispatch(EmbeddedRoutineDispatch());
        std::copy(parsed.begin(), parsed.end(), entries.begin());
        for (const TRoutineDispatchEntry &entry : entries)
            if (!TargetTables().Has(entry.Table)) table_text::FailMissingTable(kLabel, entry.Table);
        return entries;
    }();
    return dispatch;
}

const TRoutineTables &LoadEmbeddedTables() {
    static const TRoutineTables tables = [] {
        TRoutineTables t;
        for (const TEmbeddedRoutineTable &table : EmbeddedRoutineTables())
            t.Tables.push_back({std::string(table.Name), ParseRoutineTable(table.Name, table.Text)});
        std::sort(t.Tables.begin(), t.Tables.end(),
                  [](const auto &a, const auto &b) { return a.Name < b.Name; });
        t.Dispatch = EmbeddedDispatch();
        return t;
    }();
    return tables;
}

} // namespace

std::string_view TableOperationName(TTableOperation op) noexcept {
    return kOperationNames[static_cast<std::size_t>(op)];
}

bool TRoutineTableRow::HasDirective(std::string_view name) const {
    return std::find(Directives.begin(), Directives.end(), name) != Directives.end();
}

std::string TRoutineTableRow::PointerText() const {
    if (PointerField.empty()) return {};
    return PointerIndex == 0 ? PointerField : PointerField + "#" + std::to_string(PointerIndex);
}

std::vector<TRoutineTableRow> ParseRoutineTable(std::string_view tableName, std::string_view text) {
    std::vector<TRoutineTableRow> rows;
    rows.reserve(table_text::LineCount(text)); // rows are large: no regrowth
    table_text::ForEachLine(
        kLabel, tableName, text, [&](std::string_view line, int lineNumber, bool comment) {
            if (!comment)
                rows.push_back(ParseRow(TLinePlace(kLabel, tableName, lineNumber, kColumnNames), line, rows));
        });
    if (rows.empty()) throw ETableDataError("Routine table \"" + std::string(tableName) + "\" has no rows");
    return rows;
}

std::vector<TRoutineDispatchEntry> ParseRoutineDispatch(std::string_view text) {
    std::vector<TRoutineDispatchEntry> entries;
    table_text::ForEachLine(
        kLabel, "dispatch", text, [&](std::string_view line, int lineNumber, bool comment) {
            if (comment) return;
            const TLinePlace p(kLabel, "dispatch", lineNumber, {});
            const table_text::TDispatchCells c = table_text::ParseDispatchCells(p, line);
            const int expected = static_cast<int>(entries.size());
            if (c.Code != expected)
                p.Fail("target code \"" + std::string(c.CodeText) + "\" where code " +
                       std::to_string(expected) + " is due (one line per code, in order)");
            entries.push_back({c.Code, std::string(c.Operation), std::string(c.Table)});
        });
    if (entries.size() != kRoutineTargetCount)
        throw ETableDataError("Routine dispatch has " + std::to_string(entries.size()) +
                              " target codes, not " + std::to_string(kRoutineTargetCount));
    return entries;
}

const std::vector<TRoutineTableRow> &TRoutineTables::Rows(std::string_view tableName) const {
    return table_text::FindTableRows(Tables, tableName, kLabel);
}

const TRoutineTables &EmbeddedTables() {
    return LoadEmbeddedTables();
}

const TRoutineDispatchEntry &RoutineDispatchFor(int targetCode) {
    if (targetCode < 0 || targetCode >= kRoutineTargetCount)
        throw ETableDataError("Target code " + std::to_string(targetCode) + " has no routine table");
    return EmbeddedDispatch()[static_cast<std::size_t>(targetCode)];
}

const std::vector<TRoutineTableRow> &RoutineTableForTarget(int targetCode) {
    return TargetTables().Rows(RoutineDispatchFor(targetCode).Table);
}

} // namespace tav

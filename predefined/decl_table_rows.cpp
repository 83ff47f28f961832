#include "predefined/decl_table_rows.h"

#include "predefined/table_text.h"
#include "predefined/tables/decl_table_data.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tav {

namespace {

using table_text::IsIdentifier;
using table_text::IsKindName;
using table_text::IsTypeText;
using table_text::kNone;
using table_text::TLinePlace;

constexpr std::string_view kLabel = "Declaration table";

constexpr std::size_t kColumnCount = 15;
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "operation", "name",       "method kind",  "owner",      "parameters", "type",  "kind",   "generic",
    "base",      "visibility", "class method", "directives", "intrinsic",  "value", "pointer"};

enum TColumn : std::size_t {
    colOp,
    colName,
    colMethodKind,
    colOwner,
    colParams,
    colType,
    colKind,
    colGeneric,
    colBase,
    colVisibility,
    colClassMethod,
    colDirectives,
    colIntrinsic,
    colValue,
    colPointer
};

constexpr std::array<std::string_view, 8> kOperationNames = {
    "AddPredefinedVariable", "AddPredefinedConstant",  "AddPredefinedType",     "AddRootType",
    "AddRecordField",        "AddPredefinedProcedure", "AddPredefinedFunction", "AddPredefinedMethod"};

// The method kinds that create an element (constructors, destructors, functions, procedures, operators).
constexpr std::array<std::string_view, 15> kMethodKinds = {
    "ikClassConstructor",  "ikClassDestructor",  "ikClassFunction",  "ikClassOperator",  "ikClassProcedure",
    "ikConstructor",       "ikDestructor",       "ikInterfaceFunc",  "ikInterfaceProc",  "ikOperator",
    "ikRecordConstructor", "ikRecordDestructor", "ikRecordFunction", "ikRecordOperator", "ikRecordProcedure"};

constexpr std::array<std::string_view, 8> kVisibilities = {"Private",         "StrictPrivate",  "Protected",
                                                           "StrictProtected", "Public",         "Published",
                                                           "Automated",       "PublicPublished"};

enum class TCell : std::uint8_t { No, Optional, Required };

// Which cells an operation takes; every other cell must be "none".
struct TOperationRules {
    TCell MethodKind, Owner, Params, Type, Kind, Generic, Base, Visibility, ClassMethod, Directives,
        Intrinsic, Value, Pointer;
};

constexpr TOperationRules RulesOf(TDeclOperation op) {
    constexpr TCell N = TCell::No, O = TCell::Optional, R = TCell::Required;
    switch (op) {
    case TDeclOperation::AddPredefinedVariable:
        return {N, N, N, O, N, N, N, N, N, O, R, N, O};
    case TDeclOperation::AddPredefinedConstant:
        return {N, O, N, N, R, N, N, N, N, N, R, O, O};
    case TDeclOperation::AddPredefinedType:
        return {N, O, N, N, R, R, O, N, N, N, R, N, O};
    case TDeclOperation::AddRootType:
        return {N, N, N, N, R, N, N, N, N, N, N, N, O};
    case TDeclOperation::AddRecordField:
        return {N, R, N, O, N, N, N, O, N, O, N, N, O};
    case TDeclOperation::AddPredefinedProcedure:
        return {N, N, O, N, N, N, N, N, N, O, R, N, O};
    case TDeclOperation::AddPredefinedFunction:
        return {N, N, O, O, N, N, N, N, N, O, R, N, O};
    case TDeclOperation::AddPredefinedMethod:
        return {R, R, O, O, N, N, N, O, R, O, N, N, O};
    }
    return {};
}

template <std::size_t N> bool IsOneOf(const std::array<std::string_view, N> &names, std::string_view s) {
    return std::find(names.begin(), names.end(), s) != names.end();
}

// An identifier, for a method declared with generic parameters followed by "<n>" (FixArray<1>).
bool IsElementName(std::string_view s) {
    const std::size_t open = s.find('<');
    if (open == std::string_view::npos) return IsIdentifier(s);
    return IsIdentifier(s.substr(0, open)) && s.ends_with('>') &&
           table_text::ParsePositive(s.substr(open + 1, s.size() - open - 2)) > 0;
}

bool ParseFlag(const TLinePlace &p, TColumn column, std::string_view cell) {
    if (cell != "0" && cell != "1") p.FailCell(column, cell, "expected 1 or 0");
    return cell == "1";
}

// What the checks of a row need of the rows before it.
struct TRowsSoFar {
    std::vector<bool> AddsType; // per row
    std::vector<std::pair<std::string, int>> Pointers; // a pointer name and the row that fills it
    int LastRegion = 0;                                 // the region of the last row

    std::size_t size() const { return AddsType.size(); }
    bool empty() const { return AddsType.empty(); }
    void Add(const TDeclTableRow &row) {
        AddsType.push_back(row.AddsType());
        if (row.FillsPointer()) Pointers.emplace_back(row.PointerName, row.Number);
        LastRegion = row.Region;
    }
};

TDeclTableRow ParseRow(const TLinePlace &p, std::string_view line, const TRowsSoFar &rows, int region) {
    std::vector<std::string_view> c = table_text::SplitCells(p, line, kColumnCount, colValue);

    TDeclTableRow row;
    row.Number = static_cast<int>(rows.size()) + 1;
    row.Region = region;
    auto op = std::find(kOperationNames.begin(), kOperationNames.end(), c[colOp]);
    if (op == kOperationNames.end()) p.FailCell(colOp, c[colOp], "unknown builder operation");
    row.Operation = static_cast<TDeclOperation>(op - kOperationNames.begin());
    const TOperationRules rules = RulesOf(row.Operation);

    // True when the cell holds a value; "none" where the operation takes no such cell or may leave it out.
    auto takes = [&](TColumn column, TCell rule) {
        if (c[column] == kNone) {
            if (rule == TCell::Required)
                p.FailCell(column, c[column], "required for " + std::string(c[colOp]));
            return false;
        }
        if (rule == TCell::No) p.FailCell(column, c[column], "must be ~ for " + std::string(c[colOp]));
        return true;
    };
    auto typeRef = [&](TColumn column, std::string_view cell, int number) {
        if (!rows.AddsType[number - 1]) p.FailCell(column, cell, "names a row that adds no type");
        return number;
    };

    if (!IsElementName(c[colName])) p.FailCell(colName, c[colName], "is no identifier");
    if (c[colName].find('<') != std::string_view::npos &&
        row.Operation != TDeclOperation::AddPredefinedMethod)
        p.FailCell(colName, c[colName], "only a method name carries generic parameters");
    row.Name = std::string(c[colName]);
    if (takes(colMethodKind, rules.MethodKind)) {
        if (!IsOneOf(kMethodKinds, c[colMethodKind]))
            p.FailCell(colMethodKind, c[colMethodKind], "is no method kind that creates an element");
        row.MethodKind = std::string(c[colMethodKind]);
    }
    if (takes(colOwner, rules.Owner))
        row.OwnerRow =
            typeRef(colOwner, c[colOwner], table_text::ParseRowRef(p, colOwner, c[colOwner], rows.size()));
    if (takes(colParams, rules.Params)) row.Params = table_text::ParseParams(p, colParams, c[colParams]);
    if (takes(colType, rules.Type)) {
        if (!IsTypeText(c[colType])) p.FailCell(colType, c[colType], "is no type name");
        row.TypeName = std::string(c[colType]);
    }
    if (takes(colKind, rules.Kind)) {
        if (!IsKindName(c[colKind])) p.FailCell(colKind, c[colKind], "is no type kind (ktName)");
        row.Kind = std::string(c[colKind]);
    }
    if (takes(colGeneric, rules.Generic)) {
        row.GenericCount = c[colGeneric] == "0" ? 0 : table_text::ParsePositive(c[colGeneric]);
        if (row.GenericCount == 0 && c[colGeneric] != "0")
            p.FailCell(colGeneric, c[colGeneric], "expected a generic parameter count");
    }
    if (takes(colBase, rules.Base))
        row.BaseRow = typeRef(colBase, c[colBase],
                              table_text::ParseBaseRef(p, colBase, c[colBase], rows.size(), row.BaseKind));
    if (takes(colVisibility, rules.Visibility)) {
        if (!IsOneOf(kVisibilities, c[colVisibility]))
            p.FailCell(colVisibility, c[colVisibility], "is no visibility");
        row.Visibility = std::string(c[colVisibility]);
    }
    if (takes(colClassMethod, rules.ClassMethod))
        row.ClassMethod = ParseFlag(p, colClassMethod, c[colClassMethod]);
    if (takes(colDirectives, rules.Directives))
        row.Directives = table_text::ParseDirectives(p, colDirectives, c[colDirectives]);
    if (takes(colIntrinsic, rules.Intrinsic)) row.Intrinsic = ParseFlag(p, colIntrinsic, c[colIntrinsic]);
    if (takes(colValue, rules.Value)) {
        row.HasValue = true;
        row.Value = std::string(c[colValue]);
    }
    if (takes(colPointer, rules.Pointer)) {
        if (!IsIdentifier(c[colPointer]))
            p.FailCell(colPointer, c[colPointer], "pointer name is no identifier");
        for (const auto &[name, number] : rows.Pointers)
            if (name == c[colPointer])
                p.FailCell(colPointer, c[colPointer], "filled by row " + std::to_string(number) + " already");
        row.PointerName = std::string(c[colPointer]);
    }
    return row;
}

// "# region Rn": the number n, or 0 for any other comment.
int RegionOf(std::string_view comment) {
    constexpr std::string_view prefix = "# region R";
    return comment.starts_with(prefix) ? table_text::ParsePositive(comment.substr(prefix.size())) : 0;
}

table_text::TLazyTables<TDeclTableRow> &TargetTables() {
    static table_text::TLazyTables<TDeclTableRow> tables(EmbeddedDeclTableFiles(), &ParseDeclTable, kLabel);
    return tables;
}

// The dispatch, parsed on first use; every table it names must be embedded (the tables themselves are
// parsed when a build first needs them).
const std::vector<TDeclDispatchEntry> &EmbeddedDispatch() {
    static const std::vector<TDeclDispatchEntry> dispatch = [] {
        std::vector<TDeclDispatchEntry> entries = ParseDeclDispatch(EmbeddedDeclDispatch());
        for (const TDeclDispatchEntry &entry : entries)
            if (!TargetTables().Has(entry.Table)) table_text::FailMissingTable(kLabel, entry.Table);
        return entries;
    }();
    return dispatch;
}

const TDeclTables &LoadEmbeddedDeclTables() {
    static const TDeclTables tables = [] {
        TDeclTables t;
        for (const TEmbeddedDeclTable &table : EmbeddedDeclTableFiles())
            t.Tables.push_back({std::string(table.Name), ParseDeclTable(table.Name, table.Text)});
        std::sort(t.Tables.begin(), t.Tables.end(),
                  [](const auto &a, const auto &b) { return a.Name < b.Name; });
        t.Dispatch = EmbeddedDispatch();
        return t;
    }();
    return tables;
}

} // namespace

std::string_view DeclOperationName(TDeclOperation op) noexcept {
    return kOperationNames[static_cast<std::size_t>(op)];
}

bool TDeclTableRow::HasDirective(std::string_view name) const {
    return std::find(Directives.begin(), Directives.end(), name) != Directives.end();
}

void ForEachDeclTableRow(std::string_view tableName, std::string_view text,
                         const std::function<void(TDeclTableRow &&row)> &onRow) {
    TRowsSoFar rows;
    int region = 0;
    table_text::ForEachLine(kLabel, tableName, text,
                            [&](std::string_view line, int lineNumber, bool comment) {
                                const TLinePlace place(kLabel, tableName, lineNumber, kColumnNames);
                                if (!comment) {
                                    TDeclTableRow row = ParseRow(place, line, rows, region);
                                    rows.Add(row);
                                    onRow(std::move(row));
                                    return;
                                }
                                if (!line.starts_with("# region")) return;
                                const int next = RegionOf(line);
                                if (next != region + 1)
                                    place.Fail("region marker \"" + std::string(line) + "\" where region R" +
                                               std::to_string(region + 1) + " is due");
                                if (region > 0 && (rows.empty() || rows.LastRegion != region))
                                    place.Fail("region R" + std::to_string(region) + " has no rows");
                                region = next;
                            });
    if (rows.empty())
        throw ETableDataError(std::string(kLabel) + " \"" + std::string(tableName) + "\" has no rows");
    if (region > 0 && rows.LastRegion != region)
        throw ETableDataError(std::string(kLabel) + " \"" + std::string(tableName) + "\": region R" +
                              std::to_string(region) + " has no rows");
}

std::vector<TDeclTableRow> ParseDeclTable(std::string_view tableName, std::string_view text) {
    std::vector<TDeclTableRow> rows;
    rows.reserve(table_text::LineCount(text)); // rows are large: no regrowth
    ForEachDeclTableRow(tableName, text, [&rows](TDeclTableRow &&row) { rows.push_back(std::move(row)); });
    return rows;
}

std::vector<TDeclDispatchEntry> ParseDeclDispatch(std::string_view text) {
    std::vector<TDeclDispatchEntry> entries;
    table_text::ForEachLine(
        kLabel, "dispatch", text, [&](std::string_view line, int lineNumber, bool comment) {
            if (comment) return;
            const TLinePlace p(kLabel, "dispatch", lineNumber, {});
            const table_text::TDispatchCells c = table_text::ParseDispatchCells(p, line);
            if (c.Code < 0 || c.Code >= kRoutineTargetCount)
                p.Fail("target code \"" + std::string(c.CodeText) + "\" is none of 0 to 127");
            if (!entries.empty() && c.Code <= entries.back().TargetCode)
                p.Fail("target code " + std::to_string(c.Code) + " after " +
                       std::to_string(entries.back().TargetCode) + " (codes ascend, each once)");
            entries.push_back({c.Code, std::string(c.Operation), std::string(c.Table)});
        });
    return entries;
}

const std::vector<TDeclTableRow> &TDeclTables::Rows(std::string_view tableName) const {
    return table_text::FindTableRows(Tables, tableName, kLabel);
}

const TDeclTables &EmbeddedDeclTables() {
    return LoadEmbeddedDeclTables();
}

const TDeclDispatchEntry *DeclDispatchFor(int targetCode) {
    if (targetCode < 0 || targetCode >= kRoutineTargetCount)
        throw ETableDataError("Target code " + std::to_string(targetCode) + " has no declaration table");
    const auto &dispatch = EmbeddedDispatch();
    auto it = std::find_if(dispatch.begin(), dispatch.end(),
                           [targetCode](const TDeclDispatchEntry &e) { return e.TargetCode == targetCode; });
    return it == dispatch.end() ? nullptr : &*it;
}

const std::vector<TDeclTableRow> &DeclTableForTarget(int targetCode) {
    static const std::vector<TDeclTableRow> kNoRows;
    const TDeclDispatchEntry *entry = DeclDispatchFor(targetCode);
    return entry ? TargetTables().Rows(entry->Table) : kNoRows;
}

} // namespace tav

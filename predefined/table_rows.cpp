#include "predefined/table_rows.h"

#include "predefined/tables/routine_table_data.h"

#include <algorithm>
#include <charconv>

namespace tav {

namespace {

constexpr std::string_view kNone = "~";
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

class TLineParser {
public:
    TLineParser(std::string_view table, int line) : FTable(table), FLine(line) {}

    [[noreturn]] void Fail(std::string_view what) const {
        throw ETableDataError("Routine table \"" + std::string(FTable) + "\", line " + std::to_string(FLine) +
                              ": " + std::string(what));
    }
    [[noreturn]] void FailCell(std::size_t column, std::string_view cell, std::string_view what) const {
        Fail("column " + std::string(kColumnNames[column]) + " \"" + std::string(cell) +
             "\": " + std::string(what));
    }

private:
    std::string_view FTable;
    int FLine;
};

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsIdentifier(std::string_view s) {
    if (s.empty() || !IsLetter(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return IsLetter(c) || IsDigit(c); });
}

bool IsTypeText(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return IsLetter(c) || IsDigit(c) || c == '.' || c == '<' || c == '>';
    });
}

bool IsKindName(std::string_view s) {
    return s.size() > 2 && s.starts_with("kt") && IsIdentifier(s);
}

// A positive decimal number without sign or leading zero; 0 when the text is none.
int ParsePositive(std::string_view s) {
    if (s.empty() || s.size() > 6 || s[0] == '0') return 0;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return (ec == std::errc() && end == s.data() + s.size()) ? value : 0;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

// Calls onLine(text, lineNumber) for every line that is not a comment; rejects blank lines.
template <typename F> void ForEachDataLine(std::string_view table, std::string_view text, F onLine) {
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with('#')) continue;
        if (line.empty()) TLineParser(table, lineNumber).Fail("blank line");
        onLine(line, lineNumber);
    }
}

std::vector<TRoutineTableParam> ParseParams(const TLineParser &p, std::string_view cell) {
    std::vector<TRoutineTableParam> params;
    for (std::string_view item : Split(cell, ';')) {
        TRoutineTableParam param;
        if (item.size() < 2 || std::string_view("./01234").find(item[0]) == std::string_view::npos)
            p.FailCell(colParams, cell,
                       "parameter \"" + std::string(item) + "\" lacks a kind character ./01234");
        param.Kind = item[0];
        item.remove_prefix(1);
        if (item.ends_with('?')) {
            param.Optional = true;
            item.remove_suffix(1);
        }
        std::size_t colon = item.find(':');
        param.Name = std::string(item.substr(0, colon));
        if (!IsIdentifier(param.Name))
            p.FailCell(colParams, cell, "parameter name \"" + param.Name + "\" is no identifier");
        if (colon != std::string_view::npos) {
            param.TypeName = std::string(item.substr(colon + 1));
            if (!IsTypeText(param.TypeName))
                p.FailCell(colParams, cell, "parameter type \"" + param.TypeName + "\" is no type name");
        }
        params.push_back(std::move(param));
    }
    return params;
}

// "@N" (or "@N:ktKind" when kind is given) naming an earlier row that added a type.
int ParseTypeRef(const TLineParser &p, TColumn column, std::string_view cell,
                 const std::vector<TRoutineTableRow> &rows, std::string *kind) {
    std::string_view ref = cell;
    if (kind) {
        std::size_t colon = cell.find(':');
        if (colon == std::string_view::npos || !IsKindName(cell.substr(colon + 1)))
            p.FailCell(column, cell, "expected @N:ktKind");
        *kind = std::string(cell.substr(colon + 1));
        ref = cell.substr(0, colon);
    }
    int number = ref.starts_with('@') ? ParsePositive(ref.substr(1)) : 0;
    if (number == 0) p.FailCell(column, cell, "expected @N, a row number");
    if (number > static_cast<int>(rows.size())) p.FailCell(column, cell, "names no earlier row");
    if (rows[number - 1].Operation != TTableOperation::AddSimpleType)
        p.FailCell(column, cell, "names a row that adds no type");
    return number;
}

void ParsePointer(const TLineParser &p, std::string_view cell, TRoutineTableRow &row) {
    std::size_t hash = cell.find('#');
    std::string_view field = cell.substr(0, hash);
    if (!IsIdentifier(field)) p.FailCell(colPointer, cell, "pointer field is no identifier");
    row.PointerField = std::string(field);
    if (hash != std::string_view::npos) {
        row.PointerIndex = ParsePositive(cell.substr(hash + 1));
        if (row.PointerIndex == 0) p.FailCell(colPointer, cell, "expected Field#n with n from 1");
    }
}

TRoutineTableRow ParseRow(const TLineParser &p, std::string_view line,
                          const std::vector<TRoutineTableRow> &rows) {
    std::vector<std::string_view> c = Split(line, '\t');
    if (c.size() != kColumnCount)
        p.Fail("expected " + std::to_string(kColumnCount) + " tab-separated cells, found " +
               std::to_string(c.size()));
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].empty() && i != colValue) p.FailCell(i, c[i], "empty (write ~ for none)");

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
    if (takes(colParams, rules.Params)) row.Params = ParseParams(p, c[colParams]);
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
    if (takes(colDirectives, rules.Directives)) {
        for (std::string_view d : Split(c[colDirectives], ',')) {
            if (!IsIdentifier(d))
                p.FailCell(colDirectives, c[colDirectives],
                           "directive \"" + std::string(d) + "\" is no name");
            if (row.HasDirective(d))
                p.FailCell(colDirectives, c[colDirectives], "directive \"" + std::string(d) + "\" twice");
            row.Directives.emplace_back(d);
        }
    }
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

const TRoutineTables &LoadEmbeddedTables() {
    static const TRoutineTables tables = [] {
        TRoutineTables t;
        for (const TEmbeddedRoutineTable &table : EmbeddedRoutineTables())
            t.Tables.push_back({std::string(table.Name), ParseRoutineTable(table.Name, table.Text)});
        std::sort(t.Tables.begin(), t.Tables.end(),
                  [](const auto &a, const auto &b) { return a.Name < b.Name; });
        std::vector<TRoutineDispatchEntry> dispatch = ParseRoutineDispatch(EmbeddedRoutineDispatch());
        std::copy(dispatch.begin(), dispatch.end(), t.Dispatch.begin());
        for (const TRoutineDispatchEntry &entry : t.Dispatch)
            t.Rows(entry.Table); // raises for a table that does not exist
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
    ForEachDataLine(tableName, text, [&](std::string_view line, int lineNumber) {
        rows.push_back(ParseRow(TLineParser(tableName, lineNumber), line, rows));
    });
    if (rows.empty()) throw ETableDataError("Routine table \"" + std::string(tableName) + "\" has no rows");
    return rows;
}

std::vector<TRoutineDispatchEntry> ParseRoutineDispatch(std::string_view text) {
    std::vector<TRoutineDispatchEntry> entries;
    ForEachDataLine("dispatch", text, [&](std::string_view line, int lineNumber) {
        TLineParser p("dispatch", lineNumber);
        std::vector<std::string_view> c = Split(line, '\t');
        if (c.size() != 3) p.Fail("expected code, operation and table separated by tabs");
        const int expected = static_cast<int>(entries.size());
        int code = -1;
        if (c[0] == "0")
            code = 0;
        else if (int n = ParsePositive(c[0]); n > 0)
            code = n;
        if (code != expected)
            p.Fail("target code \"" + std::string(c[0]) + "\" where code " + std::to_string(expected) +
                   " is due (one line per code, in order)");
        if (!IsIdentifier(c[1])) p.Fail("operation \"" + std::string(c[1]) + "\" is no identifier");
        if (c[2].empty() || !std::all_of(c[2].begin(), c[2].end(), [](char ch) {
                return (ch >= 'a' && ch <= 'z') || IsDigit(ch) || ch == '_';
            }))
            p.Fail("table name \"" + std::string(c[2]) + "\" is no file name");
        entries.push_back({code, std::string(c[1]), std::string(c[2])});
    });
    if (entries.size() != kRoutineTargetCount)
        throw ETableDataError("Routine dispatch has " + std::to_string(entries.size()) +
                              " target codes, not " + std::to_string(kRoutineTargetCount));
    return entries;
}

const std::vector<TRoutineTableRow> &TRoutineTables::Rows(std::string_view tableName) const {
    auto it = std::lower_bound(Tables.begin(), Tables.end(), tableName,
                               [](const TNamedTable &t, std::string_view name) { return t.Name < name; });
    if (it == Tables.end() || it->Name != tableName)
        throw ETableDataError("Routine table \"" + std::string(tableName) + "\" does not exist");
    return it->Rows;
}

const TRoutineTables &EmbeddedTables() {
    return LoadEmbeddedTables();
}

const TRoutineDispatchEntry &RoutineDispatchFor(int targetCode) {
    if (targetCode < 0 || targetCode >= kRoutineTargetCount)
        throw ETableDataError("Target code " + std::to_string(targetCode) + " has no routine table");
    return EmbeddedTables().Dispatch[static_cast<std::size_t>(targetCode)];
}

const std::vector<TRoutineTableRow> &RoutineTableForTarget(int targetCode) {
    return EmbeddedTables().Rows(RoutineDispatchFor(targetCode).Table);
}

} // namespace tav

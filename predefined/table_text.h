// The line and cell syntax shared by the predefined table files (predefined/tables/FORMAT.md): data lines
// and comments, tab-separated cells, names, type names, kind names, row references and parameter lists.
// The routine-table and declaration-table readers build their rows from these pieces.
#pragma once

#include "predefined/table_rows.h"
#include "predefined/tables/routine_table_data.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::table_text {

inline constexpr std::string_view kNone = "~";

// Where a cell or line of a table file stands, for the error messages; every failure raises ETableDataError
// with the text "<Label> "<table>", line <n>: ...".
class TLinePlace {
public:
    TLinePlace(std::string_view label, std::string_view table, int line,
               std::span<const std::string_view> columnNames)
        : FLabel(label), FTable(table), FLine(line), FColumns(columnNames) {}

    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void FailCell(std::size_t column, std::string_view cell, std::string_view what) const;

private:
    std::string_view FLabel;
    std::string_view FTable;
    int FLine;
    std::span<const std::string_view> FColumns;
};

bool IsLetter(char c);
bool IsDigit(char c);
bool IsIdentifier(std::string_view s);
// A type name as the tables write it: letters, digits, '_', '.', '<' and '>'.
bool IsTypeText(std::string_view s);
// A TPasTypeKind member name: "kt" and more letters or digits.
bool IsKindName(std::string_view s);
// A positive decimal number without sign or leading zero; 0 when the text is none.
int ParsePositive(std::string_view s);

std::vector<std::string_view> Split(std::string_view text, char separator);

// Splits a line into exactly columnNames.size() cells; a cell may be empty only at allowEmpty.
std::vector<std::string_view> SplitCells(const TLinePlace &place, std::string_view line,
                                         std::size_t columnCount, std::size_t allowEmpty);

// The number of lines of a text (an upper bound of a table's rows).
std::size_t LineCount(std::string_view text);
// The number of `c` in `text`.
std::size_t CharCount(std::string_view text, char c);

// Calls onLine(text, lineNumber, isComment) for every line (without its line end); rejects blank lines.
template <typename F>
void ForEachLine(std::string_view label, std::string_view table, std::string_view text, F onLine) {
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) TLinePlace(label, table, lineNumber, {}).Fail("blank line");
        onLine(line, lineNumber, line.starts_with('#'));
    }
}

// "<kind><name>[:<type>][?]" items separated by ';'.
std::vector<TRoutineTableParam> ParseParams(const TLinePlace &place, std::size_t column,
                                            std::string_view cell);

// Comma-separated directive names, each once.
std::vector<std::string> ParseDirectives(const TLinePlace &place, std::size_t column, std::string_view cell);

// "@N" naming an earlier row; returns N. The caller checks what the row added.
int ParseRowRef(const TLinePlace &place, std::size_t column, std::string_view cell, std::size_t rowsSoFar);

// "@N:ktKind": the row reference and the kind name.
int ParseBaseRef(const TLinePlace &place, std::size_t column, std::string_view cell, std::size_t rowsSoFar,
                 std::string &kind);

// Raises ETableDataError "<label> "<name>" does not exist".
[[noreturn]] void FailMissingTable(std::string_view label, std::string_view name);

// The rows of the table of that name in a list of named tables sorted by name (elements with Name and Rows);
// raises ETableDataError "<label> "<name>" does not exist" when there is none.
template <typename TNamedTable>
const auto &FindTableRows(const std::vector<TNamedTable> &tables, std::string_view name,
                          std::string_view label) {
    auto it = std::lower_bound(tables.begin(), tables.end(), name,
                               [](const TNamedTable &t, std::string_view n) { return t.Name < n; });
    if (it == tables.end() || it->Name != name) FailMissingTable(label, name);
    return it->Rows;
}

// The embedded table files of one folder, each parsed on its first use and kept for the life of the
// process: a build reads only the table of its target. Safe to use from several threads.
template <typename TRow> class TLazyTables {
public:
    using TParse = std::vector<TRow> (*)(std::string_view tableName, std::string_view text);

    TLazyTables(std::span<const TEmbeddedRoutineTable> files, TParse parse, std::string_view label)
        : FFiles(files), FParse(parse), FLabel(label), FRows(files.size()) {}

    // Whether a file of that name is embedded (nothing is parsed).
    bool Has(std::string_view name) const { return IndexOf(name) < FFiles.size(); }

    // The rows of the table of that name, parsed now when this is its first use; raises ETableDataError
    // for an unknown name or a table that breaks its format (and parses it again on the next call).
    const std::vector<TRow> &Rows(std::string_view name) {
        const std::size_t index = IndexOf(name);
        if (index == FFiles.size()) FailMissingTable(FLabel, name);
        std::lock_guard guard(FLock);
        auto &rows = FRows[index];
        if (!rows)
            rows = std::make_unique<const std::vector<TRow>>(FParse(FFiles[index].Name, FFiles[index].Text));
        return *rows;
    }

private:
    std::size_t IndexOf(std::string_view name) const {
        std::size_t i = 0;
        while (i < FFiles.size() && FFiles[i].Name != name)
            ++i;
        return i;
    }

    std::span<const TEmbeddedRoutineTable> FFiles;
    TParse FParse;
    std::string_view FLabel;
    std::mutex FLock;
    std::vector<std::unique_ptr<const std::vector<TRow>>> FRows; // one per file, nil until parsed
};

// One line of a dispatch file: target code, table operation, table name.
struct TDispatchCells {
    int Code = -1; // -1 unless the first cell is a number without sign or leading zero
    std::string_view CodeText;
    std::string_view Operation;
    std::string_view Table;
};

// Splits and checks a dispatch line: three cells, an identifier as operation, a file name (a-z, 0-9, _) as
// table; the caller checks the code.
TDispatchCells ParseDispatchCells(const TLinePlace &place, std::string_view line);

} // namespace tav::table_text

#include "predefined/table_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tav::table_text {

void TLinePlace::Fail(std::string_view what) const {
    throw ETableDataError(std::string(FLabel) + " \"" + std::string(FTable) + "\", line " +
                          std::to_string(FLine) + ": " + std::string(what));
}

void TLinePlace::FailCell(std::size_t column, std::string_view cell, std::string_view what) const {
    const std::string name =
        column < FColumns.size() ? std::string(FColumns[column]) : std::to_string(column + 1);
    Fail("column " + name + " \"" + std::string(cell) + "\": " + std::string(what));
}

void FailMissingTable(std::string_view label, std::string_view name) {
    throw ETableDataError(std::string(label) + " \"" + std::string(name) + "\" does not exist");
}

std::size_t LineCount(std::string_view text) {
    return 1 + CharCount(text, '\n');
}

std::size_t CharCount(std::string_view text, char c) {
    // memchr steps over the long runs between hits.
    std::size_t count = 0;
    const char *p = text.data();
    const char *const end = p + text.size();
    while (const void *hit = p < end ? std::memchr(p, c, static_cast<std::size_t>(end - p)) : nullptr) {
        ++count;
        p = static_cast<const char *>(hit) + 1;
    }
    return count;
}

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

int ParsePositive(std::string_view s) {
    if (s.empty() || s.size() > 6 || s[0] == '0' || !std::all_of(s.begin(), s.end(), IsDigit)) return 0;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return (ec == std::errc() && end == s.data() + s.size()) ? value : 0;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    // A table line has fifteen cells; memchr finds each separator.
    std::vector<std::string_view> parts;
    parts.reserve(16);
    const char *p = text.data();
    const char *const end = p + text.size();
    while (const void *hit = p < end ? std::memchr(p, separator, static_cast<std::size_t>(end - p)) : nullptr) {
        const char *const at = static_cast<const char *>(hit);
        parts.emplace_back(p, static_cast<std::size_t>(at - p));
        p = at + 1;
    }
    parts.emplace_back(p, static_cast<std::size_t>(end - p));
    return parts;
}

std::vector<std::string_view> SplitCells(const TLinePlace &place, std::string_view line,
                                         std::size_t columnCount, std::size_t allowEmpty) {
    std::vector<std::string_view> cells = Split(line, '\t');
    if (cells.size() != columnCount)
        place.Fail("expected " + std::to_string(columnCount) + " tab-separated cells, found " +
                   std::to_string(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].empty() && i != allowEmpty) place.FailCell(i, cells[i], "empty (write ~ for none)");
    return cells;
}

std::vector<TRoutineTableParam> ParseParams(const TLinePlace &place, std::size_t column,
                                            std::string_view cell) {
    std::vector<TRoutineTableParam> params;
    for (std::string_view item : Split(cell, ';')) {
        TRoutineTableParam param;
        if (item.size() < 2 || std::string_view("./01234").find(item[0]) == std::string_view::npos)
            place.FailCell(column, cell,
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
            place.FailCell(column, cell, "parameter name \"" + param.Name + "\" is no identifier");
        if (colon != std::string_view::npos) {
            param.TypeName = std::string(item.substr(colon + 1));
            if (!IsTypeText(param.TypeName))
                place.FailCell(column, cell, "parameter type \"" + param.TypeName + "\" is no type name");
        }
        params.push_back(std::move(param));
    }
    return params;
}

std::vector<std::string> ParseDirectives(const TLinePlace &place, std::size_t column, std::string_view cell) {
    std::vector<std::string> directives;
    for (std::string_view d : Split(cell, ',')) {
        if (!IsIdentifier(d)) place.FailCell(column, cell, "directive \"" + std::string(d) + "\" is no name");
        if (std::find(directives.begin(), directives.end(), d) != directives.end())
            place.FailCell(column, cell, "directive \"" + std::string(d) + "\" twice");
        directives.emplace_back(d);
    }
    return directives;
}

int ParseRowRef(const TLinePlace &place, std::size_t column, std::string_view cell, std::size_t rowsSoFar) {
    int number = cell.starts_with('@') ? ParsePositive(cell.substr(1)) : 0;
    if (number == 0) place.FailCell(column, cell, "expected @N, a row number");
    if (static_cast<std::size_t>(number) > rowsSoFar) place.FailCell(column, cell, "names no earlier row");
    return number;
}

int ParseBaseRef(const TLinePlace &place, std::size_t column, std::string_view cell, std::size_t rowsSoFar,
                 std::string &kind) {
    std::size_t colon = cell.find(':');
    if (colon == std::string_view::npos || !IsKindName(cell.substr(colon + 1)))
        place.FailCell(column, cell, "expected @N:ktKind");
    kind = std::string(cell.substr(colon + 1));
    return ParseRowRef(place, column, cell.substr(0, colon), rowsSoFar);
}

TDispatchCells ParseDispatchCells(const TLinePlace &place, std::string_view line) {
    std::vector<std::string_view> c = Split(line, '\t');
    if (c.size() != 3) place.Fail("expected code, operation and table separated by tabs");
    TDispatchCells cells{c[0] == "0" ? 0 : ParsePositive(c[0]), c[0], c[1], c[2]};
    if (cells.Code == 0 && c[0] != "0") cells.Code = -1;
    if (!IsIdentifier(cells.Operation))
        place.Fail("operation \"" + std::string(cells.Operation) + "\" is no identifier");
    if (cells.Table.empty() || !std::all_of(cells.Table.begin(), cells.Table.end(), [](char ch) {
            return (ch >= 'a' && ch <= 'z') || IsDigit(ch) || ch == '_';
        }))
        place.Fail("table name \"" + std::string(cells.Table) + "\" is no file name");
    return cells;
}

} // namespace tav::table_text

// Lookups over the rows of the embedded System declaration tables, shared by the table tests.
#pragma once

#include "predefined/decl_table_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::decl_table_test {

inline const std::vector<TDeclTableRow> &Rows(const char *table) {
    return EmbeddedDeclTables().Rows(table);
}

inline const TDeclTableRow *Find(const std::vector<TDeclTableRow> &rows, std::string_view name, int nth = 1) {
    for (const TDeclTableRow &r : rows)
        if (r.Name == name && --nth == 0) return &r;
    return nullptr;
}

// The type row of that name (the first one) and the rows that name it as owner, in table order.
inline std::vector<const TDeclTableRow *> Members(const std::vector<TDeclTableRow> &rows,
                                                  std::string_view typeName, int nth = 1) {
    const TDeclTableRow *type = nullptr;
    for (const TDeclTableRow &r : rows)
        if (r.AddsType() && r.Name == typeName && --nth == 0) {
            type = &r;
            break;
        }
    std::vector<const TDeclTableRow *> members;
    if (!type) return members;
    for (const TDeclTableRow &r : rows)
        if (r.OwnerRow == type->Number && !r.AddsType()) members.push_back(&r);
    return members;
}

inline std::vector<std::string> Names(const std::vector<const TDeclTableRow *> &rows) {
    std::vector<std::string> names;
    for (const TDeclTableRow *r : rows)
        names.push_back(r->Name);
    return names;
}

// The parameters of a row as "<kind><name>:<type>[?]" texts, the form the table files use.
inline std::string ParamText(const TDeclTableRow &row) {
    std::string text;
    for (const TDeclTableParam &p : row.Params) {
        if (!text.empty()) text += ';';
        text += p.Kind + p.Name + (p.TypeName.empty() ? "" : ":" + p.TypeName) + (p.Optional ? "?" : "");
    }
    return text;
}

// The parameters of a table's rows that a call may leave out.
inline int DefaultParams(const std::vector<TDeclTableRow> &rows) {
    int n = 0;
    for (const TDeclTableRow &r : rows)
        for (const TDeclTableParam &p : r.Params)
            n += p.Optional ? 1 : 0;
    return n;
}

// Rows per operation of a table, indexed by TDeclOperation (variable, constant, type, root type, field,
// procedure, function, method).
inline std::array<int, 8> OperationCounts(const std::vector<TDeclTableRow> &rows) {
    std::array<int, 8> counts{};
    for (const TDeclTableRow &r : rows)
        ++counts[static_cast<std::size_t>(r.Operation)];
    return counts;
}

// The name of a row's owner, empty for a row without one.
inline std::string OwnerName(const std::vector<TDeclTableRow> &rows, const TDeclTableRow &row) {
    return row.OwnerRow ? rows[row.OwnerRow - 1].Name : std::string();
}

// A text per table of a group of five; nullptr where the table has no such row.
struct TPerTable {
    const char *Name;
    int Nth;
    const char *Texts[5];
};

// Checks, table by table, the kind of each type in `kinds` and the value text of each row in `values` ("" for
// a row without a value); a case without a text for a table has no such row there.
inline void ExpectKindsAndValues(const char *const (&tables)[5], std::span<const TPerTable> kinds,
                                 std::span<const TPerTable> values) {
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(tables[t]);
        const auto &rows = Rows(tables[t]);
        auto rowOf = [&](const TPerTable &c) -> const TDeclTableRow * {
            const TDeclTableRow *row = Find(rows, c.Name, c.Nth);
            EXPECT_EQ(row != nullptr, c.Texts[t] != nullptr) << c.Name << " " << c.Nth;
            return c.Texts[t] ? row : nullptr;
        };
        for (const TPerTable &c : kinds)
            if (const TDeclTableRow *row = rowOf(c)) {
                EXPECT_EQ(row->Operation, TDeclOperation::AddPredefinedType) << c.Name;
                EXPECT_EQ(row->Kind, c.Texts[t]) << c.Name << " " << c.Nth;
            }
        for (const TPerTable &c : values)
            if (const TDeclTableRow *row = rowOf(c)) {
                EXPECT_EQ(row->HasValue, *c.Texts[t] != '\0') << c.Name;
                EXPECT_EQ(row->Value, row->HasValue ? c.Texts[t] : "") << c.Name;
            }
    }
}

} // namespace tav::decl_table_test

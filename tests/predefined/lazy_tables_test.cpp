#include "predefined/decl_table_rows.h"
#include "predefined/table_rows.h"
#include "predefined/table_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

int ParseCalls = 0;

// One row per line; a line "bad" breaks the format.
std::vector<std::string> ParseLines(std::string_view, std::string_view text) {
    ++ParseCalls;
    std::vector<std::string> rows;
    for (std::string_view line : table_text::Split(text, '\n')) {
        if (line == "bad") throw ETableDataError("broken");
        rows.emplace_back(line);
    }
    return rows;
}

constexpr TEmbeddedRoutineTable kFiles[] = {{"alpha", "a1\na2"}, {"broken", "b1\nbad"}, {"gamma", "g1"}};

TEST(LazyTables, EachTableIsParsedOnItsFirstUseOnly) {
    table_text::TLazyTables<std::string> tables(kFiles, &ParseLines, "Test table");
    ParseCalls = 0;
    EXPECT_TRUE(tables.Has("gamma"));
    EXPECT_FALSE(tables.Has("delta"));
    EXPECT_EQ(ParseCalls, 0);

    const auto &gamma = tables.Rows("gamma");
    EXPECT_EQ(gamma, std::vector<std::string>{"g1"});
    EXPECT_EQ(&tables.Rows("gamma"), &gamma);
    EXPECT_EQ(tables.Rows("alpha"), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(ParseCalls, 2);

    // A broken table fails every time it is asked for, and never comes back empty.
    EXPECT_THROW(tables.Rows("broken"), ETableDataError);
    EXPECT_THROW(tables.Rows("broken"), ETableDataError);
    try {
        tables.Rows("delta");
        ADD_FAILURE() << "no error for an unknown table";
    } catch (const ETableDataError &e) {
        EXPECT_STREQ(e.what(), "Test table \"delta\" does not exist");
    }
}

// The tables that builds read one by one hold the same rows as the whole set parsed at once.
TEST(LazyTables, TargetTablesMatchTheWholeSet) {
    for (int code = 0; code < kRoutineTargetCount; ++code) {
        SCOPED_TRACE(code);
        const auto &rows = RoutineTableForTarget(code);
        const auto &whole = EmbeddedTables().Rows(RoutineDispatchFor(code).Table);
        ASSERT_EQ(rows.size(), whole.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].Name, whole[i].Name);

        const TDeclDispatchEntry *entry = DeclDispatchFor(code);
        const auto &decls = DeclTableForTarget(code);
        if (!entry) {
            EXPECT_TRUE(decls.empty());
            continue;
        }
        const auto &wholeDecls = EmbeddedDeclTables().Rows(entry->Table);
        ASSERT_EQ(decls.size(), wholeDecls.size());
        for (std::size_t i = 0; i < decls.size(); ++i) {
            EXPECT_EQ(decls[i].Name, wholeDecls[i].Name);
            EXPECT_EQ(decls[i].Region, wholeDecls[i].Region);
        }
    }
}

} // namespace
} // namespace tav

// The run form of the declaration tables: every cell of every embedded table survives the conversion, one
// run form per table, and broken tables are refused as the row parse refuses them.
#include "predefined/decl_table_rows.h"
#include "predefined/table_interpreter.h"
#include "predefined/table_test_support.h"
#include "predefined/tables/decl_table_data.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

using table_test::Row;

std::string PointerText(TDeclPointer p) {
    constexpr const char *kNames[] = {"",          "TObject",  "IInterface", "TMethod",  "TInterfacedObject",
                                      "TObjectFree", "AllocMem", "Move",       "GetMemory"};
    return kNames[static_cast<std::size_t>(p)];
}

TEST(DeclRunTable, KeepsEveryCellOfEveryTable) {
    for (const TEmbeddedDeclTable &file : EmbeddedDeclTableFiles()) {
        SCOPED_TRACE(std::string(file.Name));
        const std::vector<TDeclTableRow> rows = ParseDeclTable(file.Name, file.Text);
        const TDeclRunTable run(file.Name, file.Text);
        ASSERT_EQ(run.Rows().size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TDeclTableRow &row = rows[i];
            const TDeclRunTable::TRow &r = run.Rows()[i];
            SCOPED_TRACE(row.Number);
            EXPECT_EQ(r.Operation, row.Operation);
            EXPECT_EQ(run.Text(r.Name), row.Name);
            EXPECT_EQ(run.Text(r.TypeName), row.TypeName);
            EXPECT_EQ(run.Text(r.Value), row.Value);
            EXPECT_EQ(r.HasValue, row.HasValue);
            EXPECT_EQ(r.Kind, row.Kind.empty() ? std::uint8_t(ktUnknown) : TypeKindByName(row.Kind));
            EXPECT_EQ(r.BaseKind, row.BaseKind.empty() ? std::uint8_t(ktUnknown) : TypeKindByName(row.BaseKind));
            EXPECT_EQ(r.Visibility, VisibilityByName(row.Visibility));
            EXPECT_EQ(r.MethodKind, row.MethodKind.empty() ? std::uint8_t(0) : IdKindByName(row.MethodKind));
            EXPECT_EQ(r.Directives, DirectivesByNames(row.Directives));
            EXPECT_EQ(PointerText(r.Pointer), row.PointerName);
            EXPECT_EQ(r.OwnerRow, row.OwnerRow);
            EXPECT_EQ(r.BaseRow, row.BaseRow);
            EXPECT_EQ(r.GenericCount, row.GenericCount);
            EXPECT_EQ(r.Intrinsic, row.Intrinsic);
            EXPECT_EQ(r.ClassMethod, row.ClassMethod);
            const auto params = run.Params(r);
            ASSERT_EQ(params.size(), row.Params.size());
            for (std::size_t p = 0; p < params.size(); ++p) {
                EXPECT_EQ(params[p].Kind, row.Params[p].Kind);
                EXPECT_EQ(params[p].Name, row.Params[p].Name);
                EXPECT_EQ(params[p].TypeName, row.Params[p].TypeName);
                EXPECT_EQ(params[p].Optional, row.Params[p].Optional);
            }
        }
    }
}

TEST(DeclRunTable, OneRunFormPerTable) {
    EXPECT_EQ(&DeclRunTableForTarget(127), &DeclRunTableForTarget(119));
    EXPECT_EQ(DeclRunTableForTarget(119).Rows().size(), DeclTableForTarget(119).size());
    EXPECT_TRUE(DeclRunTableForTarget(0).Rows().empty());
    EXPECT_TRUE(DeclRunTableForTarget(110).Rows().empty());
    EXPECT_THROW(DeclRunTableForTarget(128), ETableDataError);
}

// A broken table fails as the row parse fails; an element pointer the builder does not know fails too.
TEST(DeclRunTable, RefusesWhatTheRowParseRefuses) {
    const std::string root =
        Row({"AddRootType", "TObject", "~", "~", "~", "~", "ktClass", "~", "~", "~", "~", "~", "~", "~", "~"});
    const std::string variable = Row({"AddPredefinedVariable", "X", "~", "~", "~", "Integer", "~", "~", "~",
                                      "~", "~", "~", "0", "~", "~"});
    const table_test::TFailureCase cases[] = {
        {"# header only\n", "has no rows"},
        {"# region R1\n" + root + "# region R2\n", "region R2 has no rows"},
        {"# region R1\n# region R2\n" + root, "region R1 has no rows"},
        {root + Row({"AddRecordField", "F", "~", "@2", "~", "Integer", "~", "~", "~", "~", "~", "~", "~", "~", "~"}),
         "column owner"},
        {variable + Row({"AddRecordField", "F", "~", "@1", "~", "Integer", "~", "~", "~", "~", "~", "~", "~", "~",
                         "~"}),
         "names a row that adds no type"},
        {Row({"AddRootType", "TObject", "~", "~", "~", "~", "ktClass", "~", "~", "~", "~", "~", "~", "~",
              "TObject"}) +
             Row({"AddRootType", "IInterface", "~", "~", "~", "~", "ktInterface", "~", "~", "~", "~", "~", "~",
                  "~", "TObject"}),
         "filled by row 1 already"},
    };
    table_test::ExpectTableErrors(cases, [](const std::string &text) { ParseDeclTable("sample", text); });
    table_test::ExpectTableErrors(cases, [](const std::string &text) { TDeclRunTable run("sample", text); });

    const table_test::TFailureCase unknownPointer[] = {
        {Row({"AddRootType", "TObject", "~", "~", "~", "~", "ktClass", "~", "~", "~", "~", "~", "~", "~", "Nowhere"}),
         "Unknown element pointer \"Nowhere\""}};
    table_test::ExpectTableErrors(unknownPointer,
                                  [](const std::string &text) { TDeclRunTable run("sample", text); });
}

} // namespace
} // namespace tav

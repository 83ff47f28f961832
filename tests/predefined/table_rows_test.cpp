#include "predefined/table_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

// Joins cells with tabs; the sample rows below read like the table files.
std::string Row(std::initializer_list<std::string_view> cells) {
    std::string line;
    for (std::string_view c : cells) {
        if (!line.empty()) line += '\t';
        line += c;
    }
    return line + "\n";
}

const std::string kHeader =
    "# operation\tname\tparameters\ttype\tkind\tbase\tdirectives\tintrinsic\towner\tvalue\tpointer\n";

TEST(RoutineTableRows, EveryColumnIsRead) {
    const std::string text =
        kHeader +
        Row({"AddIntrinsicProcedure", "BlockRead", "1F:file;2Buf;.Count:Integer;1AmtTransferred:Integer?",
             "~", "~", "~", "~", "1", "~", "~", "BlockRead"}) +
        Row({"AddIntrinsicFunction", "Pos", "/substr:AnsiString;/str:AnsiString", "Integer", "~", "~",
             "AsmMacro,Overload", "1", "~", "~", "~"}) +
        Row({"AddIntrinsicFunction", "Eof", "2F?", "Boolean", "~", "~", "Overload", "1", "~", "~", "Eof#2"}) +
        Row({"AddSimpleType", "TClass", "~", "~", "ktClassRef", "~", "~", "1", "~", "~", "~"}) +
        Row({"AddSimpleType", "PClass", "~", "~", "ktPointer", "@4:ktClassRef", "~", "1", "~", "~", "~"}) +
        Row({"AddPredefinedConstant", "Empty", "~", "~", "ktInt32", "~", "~", "0", "@4", "", "~"}) +
        Row({"AddPredefinedConstant", "MaxInt", "~", "~", "ktInt32", "~", "~", "1", "~", "~", "~"}) +
        Row({"AddIntrinsicVariable", "Input", "~", "Text", "~", "~", "~", "1", "~", "~", "~"});
    const auto rows = ParseRoutineTable("sample", text);
    ASSERT_EQ(rows.size(), 8u);

    const TRoutineTableRow &block = rows[0];
    EXPECT_EQ(block.Number, 1);
    EXPECT_EQ(block.Operation, TTableOperation::AddIntrinsicProcedure);
    ASSERT_EQ(block.Params.size(), 4u);
    EXPECT_EQ(block.Params[0].Kind, '1');
    EXPECT_EQ(block.Params[0].TypeName, "file");
    EXPECT_EQ(block.Params[1].Kind, '2');
    EXPECT_EQ(block.Params[1].Name, "Buf");
    EXPECT_EQ(block.Params[1].TypeName, "");
    EXPECT_FALSE(block.Params[2].Optional);
    EXPECT_TRUE(block.Params[3].Optional);
    EXPECT_EQ(block.Params[3].Name, "AmtTransferred");
    EXPECT_EQ(block.PointerField, "BlockRead");
    EXPECT_EQ(block.PointerIndex, 0);
    EXPECT_EQ(block.PointerText(), "BlockRead");

    EXPECT_EQ(rows[1].TypeName, "Integer");
    EXPECT_TRUE(rows[1].HasDirective("AsmMacro"));
    EXPECT_TRUE(rows[1].HasDirective("Overload"));
    EXPECT_FALSE(rows[1].FillsPointer());

    EXPECT_EQ(rows[2].PointerField, "Eof");
    EXPECT_EQ(rows[2].PointerIndex, 2);
    EXPECT_EQ(rows[2].PointerText(), "Eof#2");

    EXPECT_EQ(rows[3].Kind, "ktClassRef");
    EXPECT_EQ(rows[3].BaseRow, 0);
    EXPECT_EQ(rows[4].BaseRow, 4);
    EXPECT_EQ(rows[4].BaseKind, "ktClassRef");

    EXPECT_FALSE(rows[5].Intrinsic);
    EXPECT_EQ(rows[5].OwnerRow, 4);
    EXPECT_TRUE(rows[5].HasValue); // an empty cell is an empty value, "~" none
    EXPECT_EQ(rows[5].Value, "");
    EXPECT_FALSE(rows[6].HasValue);
    EXPECT_EQ(rows[7].TypeName, "Text");
    EXPECT_TRUE(rows[7].Params.empty());
}

TEST(RoutineTableRows, MalformedRowsFailWithTheirLine) {
    const std::string good =
        Row({"AddIntrinsicFunction", "Abs", ".X", "~", "~", "~", "~", "1", "~", "~", "~"});
    const std::string type =
        Row({"AddSimpleType", "TClass", "~", "~", "ktClassRef", "~", "~", "1", "~", "~", "~"});
    struct Case {
        std::string text;
        std::string message; // part of the error text
    } cases[] = {
        {good + "AddIntrinsicFunction\tAbs\n", "line 2: expected 11 tab-separated cells, found 2"},
        {good + "\n" + good, "line 2: blank line"},
        {Row({"AddIntrinsicThing", "Abs", "~", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "unknown builder operation"},
        {Row({"AddIntrinsicFunction", "", "~", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "column name \"\": empty"},
        {Row({"AddIntrinsicFunction", "1Abs", "~", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "is no identifier"},
        {Row({"AddIntrinsicFunction", "Abs", "X", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "lacks a kind character"},
        {Row({"AddIntrinsicFunction", "Abs", "9X", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "lacks a kind character"},
        {Row({"AddIntrinsicFunction", "Abs", ".X;;.Y", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "lacks a kind"},
        {Row({"AddIntrinsicFunction", "Abs", ".X:", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "is no type name"},
        {Row({"AddIntrinsicFunction", "Abs", ".X", "~", "ktInt32", "~", "~", "1", "~", "~", "~"}),
         "column kind \"ktInt32\": must be ~ for AddIntrinsicFunction"},
        {Row({"AddIntrinsicProcedure", "Halt", "~", "Integer", "~", "~", "~", "1", "~", "~", "~"}),
         "must be ~"},
        {Row({"AddIntrinsicFunction", "Abs", ".X", "~", "~", "~", "~", "0", "~", "~", "~"}),
         "always intrinsic"},
        {Row({"AddIntrinsicFunction", "Abs", ".X", "~", "~", "~", "~", "yes", "~", "~", "~"}),
         "expected 1 or 0"},
        {Row({"AddIntrinsicFunction", "Abs", ".X", "~", "~", "~", "Overload,Overload", "1", "~", "~", "~"}),
         "directive \"Overload\" twice"},
        {Row({"AddIntrinsicFunction", "Abs", ".X", "~", "~", "~", "~", "1", "~", "~", "Abs#0"}), "Field#n"},
        {Row({"AddIntrinsicConstant", "MaxInt", "~", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "type kind is required"},
        {Row({"AddIntrinsicConstant", "MaxInt", "~", "~", "Int32", "~", "~", "1", "~", "~", "~"}),
         "is no type kind"},
        {Row({"AddIntrinsicConstant", "MaxInt", "~", "~", "ktInt32", "~", "~", "1", "~", "~", "MaxInt"}),
         "must be ~"},
        {Row({"AddIntrinsicVariable", "Input", "~", "~", "~", "~", "~", "1", "~", "~", "~"}),
         "type name is required"},
        {good + Row({"AddPredefinedConstant", "A", "~", "~", "ktInt32", "~", "~", "1", "@1", "~", "~"}),
         "adds no type"},
        {Row({"AddPredefinedConstant", "A", "~", "~", "ktInt32", "~", "~", "1", "@1", "~", "~"}),
         "names no earlier row"},
        {type + Row({"AddPredefinedConstant", "A", "~", "~", "ktInt32", "~", "~", "1", "@2", "~", "~"}),
         "names no earlier row"},
        {type + Row({"AddPredefinedConstant", "A", "~", "~", "ktInt32", "~", "~", "1", "1", "~", "~"}),
         "expected @N"},
        {type + Row({"AddSimpleType", "P", "~", "~", "ktPointer", "@1", "~", "1", "~", "~", "~"}),
         "@N:ktKind"},
        {"# only a comment\n", "has no rows"},
    };
    for (const Case &c : cases) {
        try {
            ParseRoutineTable("sample", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ETableDataError &e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("\"sample\""), std::string::npos) << e.Message();
        }
    }
}

TEST(RoutineTableRows, CarriageReturnsAreTolerated) {
    const auto rows =
        ParseRoutineTable("crlf", "# header\r\nAddIntrinsicFunction\tAbs\t.X\t~\t~\t~\t~\t1\t~\t~\t~\r\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PointerField, "");
}

std::string Dispatch(int count, int skip = -1) {
    std::string text = "# code\toperation\ttable\n";
    for (int code = 0; code < count; ++code)
        if (code != skip) text += std::to_string(code) + "\tAddPredefinedRoutinesX\tsome_table\n";
    return text;
}

TEST(RoutineDispatch, EveryCodeOnceInOrder) {
    const auto entries = ParseRoutineDispatch(Dispatch(kRoutineTargetCount));
    ASSERT_EQ(entries.size(), 128u);
    EXPECT_EQ(entries[127].TargetCode, 127);
    EXPECT_EQ(entries[127].Table, "some_table");

    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {Dispatch(127), "has 127 target codes, not 128"},
        {Dispatch(128, 5), "line 7: target code \"6\" where code 5 is due"},
        {Dispatch(128) + "127\tAddPredefinedRoutinesX\tsome_table\n", "where code 128 is due"},
        {Dispatch(2) + "02\tAddPredefinedRoutinesX\tt\n", "target code \"02\""},
        {"0\tAddPredefinedRoutinesX\n", "expected code, operation and table"},
        {"0\tAddPredefinedRoutinesX\tSome-Table\n", "is no file name"},
    };
    for (const Case &c : cases) {
        try {
            ParseRoutineDispatch(c.text);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ETableDataError &e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
    }
}

TEST(RoutineDispatch, CodesOutsideTheRangeHaveNoTable) {
    EXPECT_THROW(RoutineDispatchFor(-1), ETableDataError);
    EXPECT_THROW(RoutineDispatchFor(128), ETableDataError);
    EXPECT_THROW(EmbeddedTables().Rows("no_such_table"), ETableDataError);
}

} // namespace
} // namespace tav

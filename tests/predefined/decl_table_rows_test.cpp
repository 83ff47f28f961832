#include "predefined/decl_table_rows.h"

#include "predefined/table_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

using table_test::Row;
using table_test::TFailureCase;

// clang-format off
//                                 op                        name          ik                 owner  params              type       kind           gen  base          vis          cm   dirs              intr value pointer
const std::string kRoot =   Row({"AddRootType",            "TObject",    "~",               "~",   "~",                "~",       "ktClass",     "~", "~",          "~",         "~", "~",              "~", "~",  "TObject"});
const std::string kRecord = Row({"AddPredefinedType",      "TRec",       "~",               "~",   "~",                "~",       "ktRecord",    "0", "~",          "~",         "~", "~",              "0", "~",  "~"});
// clang-format on

TEST(DeclTableRows, EveryColumnIsRead) {
    // clang-format off
    const std::string text =
        "# sample\n# region R1\n" +
        Row({"AddPredefinedVariable",  "DllProcEx",  "~",               "~",   "~",                "~",       "~",           "~", "~",          "~",         "~", "Absolute",       "0", "~",  "~"}) +
        Row({"AddPredefinedConstant",  "RTLVersion", "~",               "~",   "~",                "~",       "ktUnknown",   "~", "~",          "~",         "~", "~",              "1", "37.00", "~"}) +
        "# region R2\n" + kRoot +
        Row({"AddPredefinedMethod",    "GetInterface", "ikClassFunction", "@3", "/IID:TGUID;4Obj", "Boolean", "~",           "~", "~",          "Public",    "0", "~",              "~", "~",  "~"}) +
        Row({"AddPredefinedType",      "TArray",     "~",               "~",   "~",                "~",       "ktArrayDyn",  "1", "~",          "~",         "~", "~",              "0", "~",  "~"}) +
        Row({"AddPredefinedType",      "PWait",      "~",               "@3",  "~",                "~",       "ktPointer",   "0", "@5:ktArrayDyn", "~",      "~", "~",              "0", "~",  "~"}) +
        Row({"AddRecordField",         "FFlag",      "~",               "@3",  "~",                "Boolean", "~",           "~", "~",          "~",         "~", "Platform",       "~", "~",  "~"}) +
        Row({"AddPredefinedConstant",  "mkFriend",   "~",               "@3",  "~",                "~",       "ktUnknown",   "~", "~",          "~",         "~", "~",              "1", "",   "~"}) +
        Row({"AddPredefinedFunction",  "GetMemory",  "~",               "~",   ".Size:NativeInt?", "Pointer", "~",           "~", "~",          "~",         "~", "Cdecl,Overload", "0", "~",  "GetMemory"}) +
        Row({"AddPredefinedProcedure", "VclExit",    "~",               "~",   "~",                "~",       "~",           "~", "~",          "~",         "~", "~",              "0", "~",  "~"}) +
        Row({"AddPredefinedMethod",    "FixArray<1>", "ikClassFunction", "@3", "/Arr:TArray<1>",   "~",       "~",           "~", "~",          "PublicPublished", "1", "~",        "~", "~",  "~"});
    // clang-format on
    const auto rows = ParseDeclTable("sample", text);
    ASSERT_EQ(rows.size(), 11u);

    EXPECT_EQ(rows[0].Number, 1);
    EXPECT_EQ(rows[0].Region, 1);
    EXPECT_EQ(rows[0].Operation, TDeclOperation::AddPredefinedVariable);
    EXPECT_TRUE(rows[0].TypeName.empty());
    EXPECT_TRUE(rows[0].HasDirective("Absolute"));
    EXPECT_FALSE(rows[0].Intrinsic);

    EXPECT_TRUE(rows[1].Intrinsic);
    EXPECT_TRUE(rows[1].HasValue);
    EXPECT_EQ(rows[1].Value, "37.00");
    EXPECT_EQ(rows[1].Kind, "ktUnknown");

    EXPECT_EQ(rows[2].Region, 2);
    EXPECT_EQ(rows[2].Operation, TDeclOperation::AddRootType);
    EXPECT_EQ(rows[2].PointerName, "TObject");
    EXPECT_TRUE(rows[2].AddsType());

    const TDeclTableRow &method = rows[3];
    EXPECT_EQ(method.MethodKind, "ikClassFunction");
    EXPECT_EQ(method.OwnerRow, 3);
    ASSERT_EQ(method.Params.size(), 2u);
    EXPECT_EQ(method.Params[0].Kind, '/');
    EXPECT_EQ(method.Params[0].TypeName, "TGUID");
    EXPECT_EQ(method.Params[1].Kind, '4');
    EXPECT_TRUE(method.Params[1].TypeName.empty());
    EXPECT_EQ(method.TypeName, "Boolean");
    EXPECT_EQ(method.Visibility, "Public");
    EXPECT_FALSE(method.ClassMethod);
    EXPECT_FALSE(method.FillsPointer());

    EXPECT_EQ(rows[4].GenericCount, 1);
    EXPECT_EQ(rows[5].OwnerRow, 3); // the enclosing type
    EXPECT_EQ(rows[5].BaseRow, 5);
    EXPECT_EQ(rows[5].BaseKind, "ktArrayDyn");
    EXPECT_EQ(rows[6].Operation, TDeclOperation::AddRecordField);
    EXPECT_TRUE(rows[6].Visibility.empty()); // "~": no visibility at all
    EXPECT_EQ(rows[6].Directives, (std::vector<std::string>{"Platform"}));
    EXPECT_TRUE(rows[7].HasValue); // an empty cell is an empty value, "~" none
    EXPECT_EQ(rows[7].Value, "");
    EXPECT_TRUE(rows[8].IsRoutine());
    EXPECT_TRUE(rows[8].Params[0].Optional);
    EXPECT_EQ(rows[8].PointerName, "GetMemory");
    EXPECT_EQ(rows[8].Directives, (std::vector<std::string>{"Cdecl", "Overload"}));
    EXPECT_TRUE(rows[9].Params.empty());
    EXPECT_EQ(rows[10].Name, "FixArray<1>");
    EXPECT_TRUE(rows[10].TypeName.empty());
    EXPECT_TRUE(rows[10].ClassMethod);
    EXPECT_EQ(rows[10].Visibility, "PublicPublished");
}

TEST(DeclTableRows, MalformedRowsFailWithTheirLine) {
    // clang-format off
    const TFailureCase cases[] = {
        {kRoot + "AddRootType\tIInterface\n", "line 2: expected 15 tab-separated cells, found 2"},
        {kRoot + "\n" + kRecord, "line 2: blank line"},
        {Row({"AddRootClass", "TObject", "~", "~", "~", "~", "ktClass", "~", "~", "~", "~", "~", "~", "~", "~"}), "unknown builder operation"},
        {Row({"AddPredefinedType", "TRec", "~", "~", "~", "~", "~", "0", "~", "~", "~", "~", "0", "~", "~"}), "column kind \"~\": required for AddPredefinedType"},
        {Row({"AddPredefinedType", "TRec", "~", "~", "~", "~", "ktRecord", "x", "~", "~", "~", "~", "0", "~", "~"}), "expected a generic parameter count"},
        {Row({"AddPredefinedVariable", "V", "~", "~", "~", "~", "~", "~", "~", "Public", "~", "~", "0", "~", "~"}), "column visibility \"Public\": must be ~ for AddPredefinedVariable"},
        {Row({"AddPredefinedVariable", "V<1>", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "0", "~", "~"}), "only a method name carries generic parameters"},
        {Row({"AddPredefinedVariable", "V", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~"}), "column intrinsic \"~\": required"},
        {Row({"AddPredefinedVariable", "V", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "2", "~", "~"}), "expected 1 or 0"},
        {Row({"AddPredefinedVariable", "V", "~", "~", "~", "set of", "~", "~", "~", "~", "~", "~", "0", "~", "~"}), "is no type name"},
        {kRoot + Row({"AddPredefinedMethod", "Free", "ikFunction", "@1", "~", "~", "~", "~", "~", "Public", "0", "~", "~", "~", "~"}), "is no method kind that creates an element"},
        {kRoot + Row({"AddPredefinedMethod", "Free", "ikClassProcedure", "~", "~", "~", "~", "~", "~", "Public", "0", "~", "~", "~", "~"}), "column owner \"~\": required"},
        {kRoot + Row({"AddPredefinedMethod", "Free", "ikClassProcedure", "@1", "~", "~", "~", "~", "~", "public", "0", "~", "~", "~", "~"}), "is no visibility"},
        {kRoot + Row({"AddPredefinedMethod", "Free", "ikClassProcedure", "@1", "~", "~", "~", "~", "~", "Public", "~", "~", "~", "~", "~"}), "column class method \"~\": required"},
        {kRoot + Row({"AddPredefinedMethod", "Free", "ikClassProcedure", "@1", "~", "~", "~", "~", "~", "Public", "0", "~", "~", "~", "TObject"}), "filled by row 1 already"},
        {kRoot + Row({"AddRecordField", "F", "~", "@2", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~"}), "names no earlier row"},
        {Row({"AddPredefinedVariable", "V", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "0", "~", "~"}) +
             Row({"AddRecordField", "F", "~", "@1", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~"}), "names a row that adds no type"},
        {kRoot + Row({"AddRecordField", "F", "~", "@-1", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~"}), "expected @N"},
        {kRoot + Row({"AddRecordField", "F", "~", "1", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~"}), "expected @N"},
        {kRoot + Row({"AddPredefinedType", "P", "~", "~", "~", "~", "ktPointer", "0", "@1", "~", "~", "~", "0", "~", "~"}), "expected @N:ktKind"},
        {kRoot + Row({"AddPredefinedProcedure", "P", "~", "~", ".X;;.Y", "~", "~", "~", "~", "~", "~", "~", "0", "~", "~"}), "lacks a kind"},
        {kRoot + Row({"AddPredefinedProcedure", "P", "~", "~", "~", "~", "~", "~", "~", "~", "~", "Cdecl,Cdecl", "0", "~", "~"}), "directive \"Cdecl\" twice"},
        {"# region R2\n" + kRoot, "line 1: region marker \"# region R2\" where region R1 is due"},
        {"# region R1\n# region R2\n" + kRoot, "line 2: region R1 has no rows"},
        {"# region R1\n" + kRoot + "# region R2\n", "region R2 has no rows"},
        {"# only a comment\n", "has no rows"},
    };
    // clang-format on
    table_test::ExpectTableErrors(
        cases, [](const std::string &text) { ParseDeclTable("sample", text); },
        "Declaration table \"sample\"");
}

TEST(DeclDispatch, SparseCodesInAscendingOrder) {
    const auto entries = ParseDeclDispatch("# code\toperation\ttable\n"
                                           "118\tAddPredefinedDeclsDelphi13Win32\tdelphi13_win32\n"
                                           "127\tAddPredefinedDeclsDelphi13Win64\tdelphi13_win64\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].TargetCode, 127);
    EXPECT_EQ(entries[1].Operation, "AddPredefinedDeclsDelphi13Win64");
    EXPECT_EQ(entries[1].Table, "delphi13_win64");
    EXPECT_TRUE(ParseDeclDispatch("# nothing yet\n").empty());

    const TFailureCase cases[] = {
        {"119\tA\tt\n118\tA\tt\n", "line 2: target code 118 after 119"},
        {"119\tA\tt\n119\tA\tt\n", "target code 119 after 119"},
        {"128\tA\tt\n", "target code \"128\" is none of 0 to 127"},
        {"-1\tA\tt\n", "target code \"-1\""},
        {"118\tA\n", "expected code, operation and table"},
        {"118\tA\tWin-32\n", "is no file name"},
    };
    table_test::ExpectTableErrors(cases, [](const std::string &text) { ParseDeclDispatch(text); });
}

} // namespace
} // namespace tav

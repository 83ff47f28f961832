#include <gtest/gtest.h>

#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;

class SuppressionCommentsTest : public ModuleTestBase {
protected:
    TCodeLines &Scan(std::initializer_list<std::string> lines) {
        TSourceModule &module = ModuleWithLines("Unit1", lines);
        module.Lines->Preprocess();
        return *module.Lines;
    }
};

TEST_F(SuppressionCommentsTest, ReportCodes) {
    EXPECT_EQ(ReportCodeToNumber("CONT"), 1);
    EXPECT_EQ(ReportCodeToNumber("WARN"), 4);
    EXPECT_EQ(ReportCodeToNumber("MODU"), 16);
    EXPECT_EQ(ReportCodeToNumber("MUSE"), 59);
    EXPECT_EQ(ReportCodeToNumber("warn"), 0);
    EXPECT_EQ(ReportCodeToNumber("XXXX"), 0);
}

TEST_F(SuppressionCommentsTest, MarkerNamesReports) {
    Context->UseSuppressionComments = true;
    Context->SuppressionMarker = " M ";
    TCodeLines &lines = Scan({"x := 1; // M:WARN;OPTI3", "x := 1; // M", "x := 1; // M:XXXX;WARNx",
                              "// M:WARN", "x := 1; { M:warn }", "y := 2;"});
    EXPECT_EQ(lines.GetStatus(0), stPartCodeSuppressed);
    EXPECT_TRUE(lines.IsReportSuppressed(0, 4, 7));
    EXPECT_TRUE(lines.IsReportSuppressed(0, 5, 3));
    EXPECT_FALSE(lines.IsReportSuppressed(0, 5, 2));
    EXPECT_FALSE(lines.IsReportSuppressed(0, 6, 0));
    EXPECT_FALSE(lines.IsLineSuppressed(0));
    // Nothing usable after the marker: the line is out of every report.
    EXPECT_EQ(lines.GetStatus(1), stCodeSuppressed);
    EXPECT_TRUE(lines.IsLineSuppressed(1));
    EXPECT_EQ(lines.GetStatus(2), stCodeSuppressed);
    // A line comment without code before it is not read.
    EXPECT_EQ(lines.GetStatus(3), stCommentSlash);
    // Brace comments are read too; codes in any letter case.
    EXPECT_EQ(lines.GetStatus(4), stPartCodeSuppressed);
    EXPECT_TRUE(lines.IsReportSuppressed(4, 4, 1));
    ASSERT_EQ(lines.GetSuppressions().size(), 2u);
    EXPECT_EQ(lines.GetSuppressions()[0].Reports.size(), 2u);
}

TEST_F(SuppressionCommentsTest, SwitchedOffNothingIsSuppressed) {
    Context->SuppressionMarker = "M";
    TCodeLines &lines = Scan({"x := 1; // M:WARN", "y := 2;"});
    EXPECT_EQ(lines.GetStatus(0), stPartCommentSlash);
    for (int line = 0; line < 2; ++line) {
        EXPECT_FALSE(lines.IsLineSuppressed(line));
        EXPECT_FALSE(lines.IsReportSuppressed(line, 4, 0));
    }
    // Beyond the status table every line counts as suppressed.
    EXPECT_TRUE(lines.IsLineSuppressed(100));
    EXPECT_TRUE(lines.IsReportSuppressed(100, 4, 0));
}

} // namespace
} // namespace tav

// Report codes and the suppression comments that exclude a source line from some or all reports.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tav {

// The status of a line after the pre-pass.
enum TCodeLineStatus : std::uint8_t {
    stBlank = 0,
    stPartInvalid = 1,
    stInvalid = 2,
    stCode = 3,
    stCodeSuppressed = 4,
    stPartCodeSuppressed = 5,
    stCommentAsterisk = 6,
    stCommentCurly = 7,
    stCommentSlash = 8,
    stPartCommentAsterisk = 9,
    stPartCommentCurly = 10,
    stPartCommentSlash = 11,
};

// A report (number) and one of its sub-reports (0: every sub-report).
struct TSuppressedReportInfo {
    std::uint8_t Report = 0;
    std::uint8_t Sub = 0;
};
using TSuppressedReportInfoArray = std::vector<TSuppressedReportInfo>;

// The reports a suppression comment names for a line of the line store.
struct TSuppressedLineInfo {
    int Line = 0;
    TSuppressedReportInfoArray Reports;
};
using TSuppressedLineInfoArray = std::vector<TSuppressedLineInfo>;

// The number of a four-letter report code ("WARN" -> 4); 0 for any other text.
std::uint8_t ReportCodeToNumber(std::string_view code) noexcept;

// Reads the report list after `marker` in `text`. Without the marker: stCodeSuppressed, nothing recorded.
// With known codes: one record for `line` appended to `suppressions` and stPartCodeSuppressed; otherwise
// stCodeSuppressed.
TCodeLineStatus ParseSuppressionText(std::string_view text, std::string_view marker, int line,
                                     TSuppressedLineInfoArray &suppressions);

} // namespace tav

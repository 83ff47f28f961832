// Helpers of the table-file reader tests: sample rows written like the files, and malformed inputs that must
// fail with a given message.
#pragma once

#include "foundation/exceptions.h"
#include "predefined/table_rows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tav::table_test {

// Joins cells with tabs and ends the line, so that sample rows read like the table files.
inline std::string Row(std::initializer_list<std::string_view> cells) {
    std::string line;
    for (std::string_view c : cells) {
        if (!line.empty()) line += '\t';
        line += c;
    }
    return line + "\n";
}

struct TFailureCase {
    std::string Text;
    std::string Message; // part of the error text
};

// Every case must make parse(text) raise ETableDataError with its message and, when given, alsoContains.
template <typename F>
void ExpectTableErrors(std::span<const TFailureCase> cases, F parse, std::string_view alsoContains = {}) {
    for (const TFailureCase &c : cases) {
        try {
            parse(c.Text);
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const ETableDataError &e) {
            EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(alsoContains), std::string::npos) << e.Message();
        }
    }
}

} // namespace tav::table_test

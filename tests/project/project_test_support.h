// Helpers of the project tests: whole files as bytes, and the texts of a string list.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/platform_test_support.h"
#include "foundation/string_list.h"

namespace tav::testing {

using test_support::THomeSandbox;
using test_support::TTempFolder;

inline std::string ReadBytes(const std::string &FileName) {
    std::ifstream in(FileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string &FileName, std::string_view Bytes) {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline std::vector<std::string> Items(const TStringList &List) {
    std::vector<std::string> items;
    for (const TStringItem &item : List)
        items.push_back(item.Text);
    return items;
}

} // namespace tav::testing

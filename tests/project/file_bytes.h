// Whole files as bytes, for tests that check what was written byte by byte.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace tav::testing {

inline std::string ReadBytes(const std::string &FileName) {
    std::ifstream in(FileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string &FileName, std::string_view Bytes) {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

} // namespace tav::testing

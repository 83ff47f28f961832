// Paths as they come from project files written on Windows: "\" and "/" both separate folders, and
// file names are matched without regard to case. Everything handed to the file system uses "/".
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tav {

inline constexpr char PathDelim = '/';

inline constexpr bool IsPathSeparator(char c) noexcept {
    return c == '/' || c == '\\';
}

// Every "\" turned into "/".
std::string NormalizePathSeparators(std::string_view path);

// The path with one final "/" (an empty path gives "/"), or without any final separator.
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);

// The folder part with its final separator ("" when there is none), the name part, and the extension
// from the last "." of the name on (with the dot; "" when the name has no ".").
std::string_view ExtractFilePath(std::string_view path) noexcept;
std::string_view ExtractFileName(std::string_view path) noexcept;
std::string_view ExtractFileExt(std::string_view path) noexcept;

// Finds files whose names were written in another letter case than they have on disk. Each folder is
// listed once and kept until Clear(), so a build that asks many times pays for one listing per folder.
// Thread-safe.
class TCaseInsensitiveResolver {
public:
    // The path of `name` (which may hold folder parts, separated by either separator) below `folder`
    // (or `name` alone when it is absolute and `folder` is empty) with every part spelled as on disk;
    // "" when some part does not exist. An exact spelling is preferred; of several spellings that
    // differ only in case the first in byte order is taken.
    std::string Resolve(std::string_view folder, std::string_view name);
    void Clear();

private:
    using TListing = std::unordered_map<std::string, std::string>; // folded name -> name on disk
    const TListing &Listing(const std::string &folder);

    std::mutex FLock;
    std::map<std::string, TListing> FListings;
};

} // namespace tav

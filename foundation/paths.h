// Paths as they come from project files written on Windows: "\" and "/" both separate folders, and
// file names are matched without regard to case. Everything handed to the file system uses "/".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // The regular file (symbolic links followed) that `path` names, relative paths read against the
    // working folder, with its folder parts and name spelled as on disk; "" when there is none. Answered
    // from the listings: once a folder is listed, looking for a name that is not there costs no file
    // system query. Spellings are preferred as by Resolve.
    std::string FindFile(std::string_view path);
    void Clear();

private:
    enum class TEntryKind : unsigned char { Unknown, File, Folder, Other };
    struct TEntry {
        std::string Name;
        TEntryKind Kind;
    };
    struct TListing {
        bool Readable = false;
        bool FoldedBuilt = false;
        std::vector<TEntry> Entries; // in the order the folder gave them
        // Entry index + 1 by the hash of its name, open addressing (0: free); empty for an unreadable folder.
        std::vector<std::uint32_t> Slots;
        // Folded name -> the first spelling in byte order; built when a name is first not found as written.
        std::unordered_map<std::string, std::size_t> Folded;

        void IndexNames();
        // The index of the entry spelled exactly `name`, or -1.
        std::ptrdiff_t FindExact(std::string_view name) const;
        // The index of the first spelling of `name` in byte order without regard to case, or -1.
        std::ptrdiff_t FindFolded(std::string_view name);
    };
    // The listing of a folder ("" is the working folder); empty when it cannot be read.
    TListing &Listing(const std::string &folder);
    // The entry of `name` in `folder` of the wanted kind, the exact spelling first; nullptr when none.
    const TEntry *Lookup(const std::string &folder, std::string_view name, TEntryKind kind);
    // A folder path (with its final "/", or "") spelled as on disk; nullptr when it does not exist.
    const std::string *LocateFolder(const std::string &folder);

    std::mutex FLock;
    std::map<std::string, TListing> FListings;
    std::unordered_map<std::string, std::unique_ptr<std::string>> FFolders; // nullptr: no such folder
};

} // namespace tav

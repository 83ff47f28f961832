#include "foundation/paths.h"

#include "foundation/text.h"

#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tav {

std::string NormalizePathSeparators(std::string_view path) {
    std::string r(path);
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r = NormalizePathSeparators(path);
    if (r.empty() || r.back() != PathDelim) r += PathDelim;
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    while (!path.empty() && IsPathSeparator(path.back()))
        path.remove_suffix(1);
    return NormalizePathSeparators(path);
}

namespace {

std::size_t NameStart(std::string_view path) noexcept {
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1])) return i;
    return 0;
}

} // namespace

std::string_view ExtractFilePath(std::string_view path) noexcept {
    return path.substr(0, NameStart(path));
}

std::string_view ExtractFileName(std::string_view path) noexcept {
    return path.substr(NameStart(path));
}

std::string_view ExtractFileExt(std::string_view path) noexcept {
    const std::string_view name = ExtractFileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// ---- TCaseInsensitiveResolver

namespace {

bool Exists(const std::string &path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// The case-folded form names are compared in; plain ASCII names take the short way.
std::string FoldName(std::string_view name) {
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string folded(name);
        for (char &c : folded)
            c = AsciiUpper(c);
        return folded;
    }
    return AnsiUpperCase(name);
}

} // namespace

TCaseInsensitiveResolver::TListing &TCaseInsensitiveResolver::Listing(const std::string &folder) {
    auto it = FListings.find(folder);
    if (it != FListings.end()) return it->second;
    TListing listing;
    if (DIR *dir = opendir(folder.empty() ? "." : folder.c_str())) {
        listing.Readable = true;
        while (const dirent *entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            // Links and file systems that give no type are asked when the entry is looked up.
            const TEntryKind kind = entry->d_type == DT_REG   ? TEntryKind::File
                                    : entry->d_type == DT_DIR ? TEntryKind::Folder
                                    : entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN
                                        ? TEntryKind::Unknown
                                        : TEntryKind::Other;
            listing.Entries.push_back({std::string(name), kind});
        }
        closedir(dir);
    }
    if (listing.Readable) listing.IndexNames();
    return FListings.emplace(folder, std::move(listing)).first->second;
}

void TCaseInsensitiveResolver::TListing::IndexNames() {
    std::size_t size = 16;
    while (size < 2 * Entries.size())
        size *= 2;
    Slots.assign(size, 0);
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        std::size_t slot = std::hash<std::string_view>{}(Entries[i].Name) & (size - 1);
        while (Slots[slot] != 0)
            slot = (slot + 1) & (size - 1);
        Slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

std::ptrdiff_t TCaseInsensitiveResolver::TListing::FindExact(std::string_view name) const {
    if (Slots.empty()) {
        // The few names asked for in an unreadable folder.
        for (std::size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].Name == name) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(name) & mask; Slots[slot] != 0; slot = (slot + 1) & mask)
        if (Entries[Slots[slot] - 1].Name == name) return static_cast<std::ptrdiff_t>(Slots[slot] - 1);
    return -1;
}

std::ptrdiff_t TCaseInsensitiveResolver::TListing::FindFolded(std::string_view name) {
    // Only what the folder listed: the names of an unreadable folder were never seen on disk.
    if (!Readable) return -1;
    if (!FoldedBuilt) {
        Folded.reserve(Entries.size());
        for (std::size_t i = 0; i < Entries.size(); ++i) {
            const auto [it, added] = Folded.emplace(FoldName(Entries[i].Name), i);
            if (!added && Entries[i].Name < Entries[it->second].Name) it->second = i;
        }
        FoldedBuilt = true;
    }
    const auto found = Folded.find(FoldName(name));
    return found == Folded.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

const TCaseInsensitiveResolver::TEntry *
TCaseInsensitiveResolver::Lookup(const std::string &folder, std::string_view name, TEntryKind kind) {
    TListing &listing = Listing(folder);
    auto matches = [&](std::size_t index) {
        TEntry &entry = listing.Entries[index];
        if (entry.Kind == TEntryKind::Unknown) {
            std::error_code ec;
            const fs::file_status status = fs::status(folder + entry.Name, ec);
            entry.Kind = fs::is_regular_file(status) ? TEntryKind::File
                         : fs::is_directory(status)  ? TEntryKind::Folder
                                                     : TEntryKind::Other;
        }
        return entry.Kind == kind ? &entry : nullptr;
    };
    const std::ptrdiff_t exact = listing.FindExact(name);
    if (!listing.Readable) {
        // A folder that may be passed through but not listed: the name is asked for as written.
        if (exact >= 0) return matches(static_cast<std::size_t>(exact));
        listing.Entries.push_back({std::string(name), TEntryKind::Unknown});
        return matches(listing.Entries.size() - 1);
    }
    if (exact >= 0)
        if (const TEntry *entry = matches(static_cast<std::size_t>(exact))) return entry;
    if (const std::ptrdiff_t folded = listing.FindFolded(name); folded >= 0)
        return matches(static_cast<std::size_t>(folded));
    return nullptr;
}

const std::string *TCaseInsensitiveResolver::LocateFolder(const std::string &folder) {
    static const std::string none, root(1, PathDelim);
    if (folder.empty()) return &none;
    if (folder == root) return &root;
    if (auto known = FFolders.find(folder); known != FFolders.end()) return known->second.get();
    const std::string trimmed = ExcludeTrailingPathDelimiter(folder);
    if (trimmed.empty()) return &root; // separators only
    const std::string_view leaf = ExtractFileName(trimmed);
    std::unique_ptr<std::string> located;
    if (const std::string *parent = LocateFolder(std::string(ExtractFilePath(trimmed)))) {
        if (leaf == "." || leaf == "..") {
            located = std::make_unique<std::string>(*parent + std::string(leaf) + PathDelim);
        } else if (const TEntry *entry = Lookup(*parent, leaf, TEntryKind::Folder)) {
            located = std::make_unique<std::string>(*parent + entry->Name + PathDelim);
        }
    }
    return FFolders.emplace(folder, std::move(located)).first->second.get();
}

std::string TCaseInsensitiveResolver::FindFile(std::string_view path) {
    const std::string normal = NormalizePathSeparators(path);
    const std::string_view name = ExtractFileName(normal);
    if (name.empty() || name == "." || name == "..") return {};
    std::lock_guard lock(FLock);
    const std::string *folder = LocateFolder(std::string(ExtractFilePath(normal)));
    if (!folder) return {};
    const TEntry *entry = Lookup(*folder, name, TEntryKind::File);
    return entry ? *folder + entry->Name : std::string();
}

std::string TCaseInsensitiveResolver::Resolve(std::string_view folder, std::string_view name) {
    const bool absolute = !name.empty() && IsPathSeparator(name.front());
    std::string current = absolute ? std::string("/") : NormalizePathSeparators(folder);
    std::string exact = current;
    if (!exact.empty() && exact.back() != PathDelim) exact += PathDelim;
    exact += NormalizePathSeparators(absolute ? name.substr(1) : name);
    if (Exists(exact)) return exact;

    std::lock_guard lock(FLock);
    std::size_t pos = 0;
    while (pos <= name.size()) {
        std::size_t end = pos;
        while (end < name.size() && !IsPathSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        std::string next = current;
        if (!next.empty() && next.back() != PathDelim) next += PathDelim;
        if (part == ".." || Exists(next + std::string(part))) {
            current = next + std::string(part);
            continue;
        }
        TListing &listing = Listing(next);
        const std::ptrdiff_t found = listing.FindFolded(part);
        if (found < 0) return {};
        current = next + listing.Entries[static_cast<std::size_t>(found)].Name;
    }
    return current;
}

void TCaseInsensitiveResolver::Clear() {
    std::lock_guard lock(FLock);
    FListings.clear();
    FFolders.clear();
}

} // namespace tav

#include "foundation/paths.h"

#include "foundation/text.h"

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

} // namespace

const TCaseInsensitiveResolver::TListing &TCaseInsensitiveResolver::Listing(const std::string &folder) {
    auto it = FListings.find(folder);
    if (it != FListings.end()) return it->second;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator d(folder.empty() ? "." : folder, ec), end; !ec && d != end; d.increment(ec))
        names.push_back(d->path().filename().string());
    std::sort(names.begin(), names.end());
    TListing listing;
    for (auto &name : names)
        listing.emplace(AnsiUpperCase(name), std::move(name));
    return FListings.emplace(folder, std::move(listing)).first->second;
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
        const TListing &listing = Listing(current);
        const auto found = listing.find(AnsiUpperCase(part));
        if (found == listing.end()) return {};
        current = next + found->second;
    }
    return current;
}

void TCaseInsensitiveResolver::Clear() {
    std::lock_guard lock(FLock);
    FListings.clear();
}

} // namespace tav

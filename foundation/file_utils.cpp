#include "foundation/file_utils.h"

#include "foundation/exceptions.h"
#include "foundation/paths.h"
#include "foundation/platform_folders.h"
#include "foundation/string_helpers.h"
#include "foundation/string_list.h"
#include "foundation/text.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tav {

TFileHandle::~TFileHandle() {
    if (FFd >= 0) close(FFd);
}

bool TFileHandle::Close() {
    const int fd = FFd;
    FFd = -1;
    return close(fd) == 0;
}

namespace {

[[noreturn]] void RaiseFileError(const char *what, const std::string &fileName, int error) {
    throw EFileError(std::string(what) + " \"" + fileName + "\". " + std::strerror(error));
}

int OpenForReading(const std::string &fileName) {
    const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseFileError("Cannot open file", fileName, errno);
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        RaiseFileError("Cannot open file", fileName, EISDIR);
    }
    return fd;
}

// Reads up to `size` bytes; 0 at the end of the file.
std::size_t ReadSome(int fd, char *buffer, std::size_t size, const std::string &fileName) {
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) RaiseFileError("Cannot read file", fileName, errno);
    }
}

void ReadWholeFile(const std::string &fileName, std::string &bytes) {
    TFileHandle file(OpenForReading(NormalizePathSeparators(fileName)));
    bytes.clear();
    struct stat st {};
    if (fstat(file.Get(), &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (const std::size_t n = ReadSome(file.Get(), buffer, sizeof buffer, fileName))
        bytes.append(buffer, n);
}

// ---- Deleting folder contents

bool IsSpared(std::string_view name, std::string_view spare1, std::string_view spare2) {
    const std::string_view ext = ExtractFileExt(name);
    return (!spare1.empty() && SameTextAscii(ext, spare1)) || (!spare2.empty() && SameTextAscii(ext, spare2));
}

fs::path CanonicalOrEmpty(const std::string &path) {
    if (path.empty()) return {};
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    return ec ? fs::path() : p;
}

// True when `outer` is `inner` or one of its parents.
bool Contains(const fs::path &outer, const fs::path &inner) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue; // a final "/" gives an empty last element
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

// Works through folder descriptors, so an entry that is (or has meanwhile become) a symbolic link is
// never followed: it is removed as an entry of its own. Takes over `dirFd`.
void EraseFolderAt(int dirFd, std::string_view spare1, std::string_view spare2) {
    TFileHandle dir(dirFd);
    std::vector<std::string> names;
    // The listing gets its own descriptor; closedir closes it.
    const int listingFd = dup(dir.Get());
    DIR *listing = listingFd < 0 ? nullptr : fdopendir(listingFd);
    if (!listing && listingFd >= 0) close(listingFd);
    if (listing) {
        while (const dirent *entry = readdir(listing)) {
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        }
        closedir(listing);
    }
    for (const std::string &name : names) {
        struct stat st {};
        if (fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = openat(dir.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) continue;
            EraseFolderAt(sub, spare1, spare2);
            unlinkat(dir.Get(), name.c_str(), AT_REMOVEDIR); // only an empty folder goes
        } else if (!IsSpared(name, spare1, spare2)) {
            unlinkat(dir.Get(), name.c_str(), 0);
        }
    }
}

// ---- Paths

bool HasDriveLetter(std::string_view path) noexcept {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

} // namespace

void CheckDeletableFolder(const std::string &folder) {
    if (folder.empty()) throw EFileError("Refusing to delete the contents of a folder without a name");
    const fs::path target = CanonicalOrEmpty(NormalizePathSeparators(folder));
    const std::string guarded[] = {"/", GetHomeFolder(), GetDocumentsFolder()};
    for (const std::string &g : guarded) {
        const fs::path keep = CanonicalOrEmpty(g);
        if (target.empty() || (!keep.empty() && Contains(target, keep)))
            throw EFileError("Refusing to delete the contents of folder \"" + folder + "\"");
    }
}

void DeleteFileIfExists(const std::string &fileName) {
    const std::string path = NormalizePathSeparators(fileName);
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::directory) return;
    fs::remove(path, ec);
}

void DeleteFolderContents(const std::string &folder, std::string_view spareExt1, std::string_view spareExt2) {
    CheckDeletableFolder(folder);
    const int dir = open(NormalizePathSeparators(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) EraseFolderAt(dir, spareExt1, spareExt2);
}

std::string ExtractFileNameWithoutExt(std::string_view fileName) {
    const std::string_view name = ExtractFileName(fileName);
    return std::string(name.substr(0, name.rfind('.')));
}

void CopyFileByStream(const std::string &source, const std::string &dest) {
    const std::string from = NormalizePathSeparators(source), to = NormalizePathSeparators(dest);
    std::error_code ec;
    if (fs::equivalent(from, to, ec) && !ec) return; // copying onto itself would truncate it first

    TFileHandle in(OpenForReading(from));
    TFileHandle out(open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.Get() < 0) RaiseFileError("Cannot create file", dest, errno);
    constexpr std::size_t BlockSize = 1048576;
    const auto block = std::make_unique<char[]>(BlockSize);
    while (const std::size_t n = ReadSome(in.Get(), block.get(), BlockSize, source)) {
        for (std::size_t done = 0; done < n;) {
            const ssize_t w = write(out.Get(), block.get() + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) RaiseFileError("Cannot write file", dest, errno);
            done += static_cast<std::size_t>(w);
        }
    }
    if (!out.Close()) RaiseFileError("Cannot write file", dest, errno);
}

bool HasPathDelimiter(std::string_view s) noexcept {
    return s.find_first_of("\\/") != std::string_view::npos;
}

bool HasDrive(std::string_view path) noexcept {
    if (HasDriveLetter(path)) return true;
    // \\server\share
    if (path.size() < 5 || !IsPathSeparator(path[0]) || !IsPathSeparator(path[1])) return false;
    std::size_t i = 2;
    const std::size_t serverStart = i;
    while (i < path.size() && !IsPathSeparator(path[i]))
        ++i;
    if (i == serverStart || i >= path.size() - 1) return false;
    return !IsPathSeparator(path[i + 1]);
}

std::string ExpandDrive(std::string_view path) {
    if (HasDrive(path)) return NormalizePathSeparators(path);
    if (!path.empty() && IsPathSeparator(path.front())) return NormalizePathSeparators(path);
    return "/" + NormalizePathSeparators(path);
}

bool IsRelativePath(std::string_view path) noexcept {
    return !path.empty() && !IsPathSeparator(path.front()) && !HasDriveLetter(path);
}

bool IsInFolder(std::string_view path, std::string_view folder, bool includeSubfolders, bool pathIsFolder) {
    if (folder.empty()) return false;
    const std::string dir = IncludeTrailingPathDelimiter(pathIsFolder ? path : ExtractFilePath(path));
    const std::string base = IncludeTrailingPathDelimiter(folder);
    if (SameTextAscii(dir, base)) return true;
    return includeSubfolders && dir.size() > base.size() &&
           SameTextAscii(std::string_view(dir).substr(0, base.size()), base);
}

bool FindFileByMask(std::string_view mask, std::string_view fileName) {
    const std::string_view folder = ExtractFilePath(mask);
    std::string pattern(ExtractFileName(mask));
    if (pattern == "*.*") pattern = "*"; // matches names without a dot too
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? std::string(".") : NormalizePathSeparators(folder), ec),
         end;
         !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (it->is_directory(statusError)) continue;
        const std::string name = it->path().filename().string();
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0 && SameTextAscii(name, fileName))
            return true;
    }
    return false;
}

std::string CombinePath(std::string_view folder, std::string_view relPath) {
    const std::string joined = IncludeTrailingPathDelimiter(folder) + NormalizePathSeparators(relPath);
    const bool rooted = joined.front() == PathDelim;
    const bool trailing = joined.back() == PathDelim;
    std::vector<std::string_view> parts;
    std::string_view rest(joined);
    while (!rest.empty()) {
        const std::size_t slash = rest.find(PathDelim);
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            const bool canPop = !parts.empty() && parts.back() != ".." &&
                                !(parts.size() == 1 && !rooted && HasDriveLetter(parts.back()));
            if (canPop)
                parts.pop_back();
            else if (!rooted && (parts.empty() || parts.back() == ".."))
                parts.push_back(part); // a relative path may climb above its start
            continue;                  // ".." above the root or a drive stays there
        }
        parts.push_back(part);
    }
    std::string result = rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) result += PathDelim;
        result += parts[i];
    }
    if (result.empty()) return ".";
    if (trailing && result.back() != PathDelim) result += PathDelim;
    return result;
}

namespace {

constexpr int LoadAttempts = 3;
constexpr std::chrono::milliseconds LoadRetryPause(30);

// Runs `load` up to three times, pausing between attempts; the third EFileError passes to `onLastError`,
// which raises.
template <class Load, class OnLastError> void WithRetries(Load load, OnLastError onLastError) {
    for (int attempt = 1;; ++attempt) {
        try {
            load();
            return;
        } catch (const EFileError &e) {
            if (attempt == LoadAttempts) onLastError(e);
        }
        std::this_thread::sleep_for(LoadRetryPause);
    }
}

} // namespace

void MakePathsAbsolute(std::string_view baseFolder, TStringList &list) {
    if (!list.GetSorted()) {
        for (int i = 0; i < list.GetCount(); ++i)
            if (IsRelativePath(list.Get(i))) list.Put(i, CombinePath(baseFolder, list.Get(i)));
        return;
    }
    // A sorted list cannot be changed in place: add the items again, so they find their new places.
    const std::vector<TStringItem> items(list.begin(), list.end());
    list.Clear();
    for (const TStringItem &item : items)
        list.AddObject(IsRelativePath(item.Text) ? CombinePath(baseFolder, item.Text) : item.Text,
                       item.Object);
}

std::string MakePathListAbsolute(std::string_view baseFolder, std::string_view pathList) {
    TStringList list;
    SplitSemicolonList(pathList, list, false);
    MakePathsAbsolute(baseFolder, list);
    return JoinSemicolonList(list);
}

void LoadStreamWithRetry(const std::string &fileName, std::string &bytes) {
    WithRetries([&] { ReadWholeFile(fileName, bytes); }, [](const EFileError &) { throw; });
}

namespace {

[[noreturn]] void RaiseLoadError(const std::string &fileName, const EFileError &e) {
    if (dynamic_cast<const EEncodingError *>(&e))
        throw EFileError("An encoding error occurred in " + fileName +
                         ". Please check the file for any invalid characters.");
    throw;
}

} // namespace

void LoadStringsWithRetry(const std::string &fileName, TStringList &list) {
    WithRetries([&] { list.LoadFromFile(NormalizePathSeparators(fileName)); },
                [&](const EFileError &e) { RaiseLoadError(fileName, e); });
}

void LoadTextWithRetry(const std::string &fileName, std::string &text, TTextEncoding &encoding) {
    WithRetries([&] { LoadTextFromFile(NormalizePathSeparators(fileName), text, encoding); },
                [&](const EFileError &e) { RaiseLoadError(fileName, e); });
}

void SaveBytesToFile(const std::string &fileName, std::string_view bytes) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) throw EFileError("Cannot create file \"" + fileName + "\"");
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw EFileError("Cannot write file \"" + fileName + "\"");
}

} // namespace tav

// Files and paths: deleting, copying, loading with retries, and the path tests the source finder uses.
// Paths may use "\" or "/" as separators; paths returned for the file system use "/".
#pragma once

#include <string>
#include <string_view>

#include "foundation/text.h"

namespace tav {

class TStringList;

// Closes a file descriptor when it goes out of scope.
class TFileHandle {
public:
    explicit TFileHandle(int fd) : FFd(fd) {}
    ~TFileHandle();
    TFileHandle(const TFileHandle &) = delete;
    TFileHandle &operator=(const TFileHandle &) = delete;
    int Get() const noexcept { return FFd; }
    // Closes now and tells whether that worked (a failed close can mean lost data on write).
    bool Close();

private:
    int FFd;
};

// Deletes the file when it exists (a folder is left alone); failures are silent.
void DeleteFileIfExists(const std::string &fileName);

// Deletes, recursively, every file under `folder` whose extension differs (ASCII case ignored) from both
// non-empty spare extensions (given with their dot). Entries whose name starts with "." are left alone;
// a subfolder is removed once it is empty. Symbolic links are removed (or spared) as entries of their
// own and never followed. Files that cannot be deleted are skipped silently.
// Raises EFileError, deleting nothing, for an empty folder name, the root folder, the home folder,
// the documents folder, or a folder that holds one of them.
void DeleteFolderContents(const std::string &folder, std::string_view spareExt1, std::string_view spareExt2);
// The test that DeleteFolderContents makes first: raises EFileError for a folder it refuses.
void CheckDeletableFolder(const std::string &folder);

// The file name without folder and without the part from its last "." on.
std::string ExtractFileNameWithoutExt(std::string_view fileName);

// Copies the file in blocks of 1 MiB; Dest is created or overwritten. When Source and Dest are the same
// file (also through a link) nothing happens. Raises EFileError when a file cannot be opened, read or
// written.
void CopyFileByStream(const std::string &source, const std::string &dest);

// True when `s` contains a path separator.
bool HasPathDelimiter(std::string_view s) noexcept;
// True when `path` begins with a drive ("C:") or a network server and share ("\\server\share").
bool HasDrive(std::string_view path) noexcept;
// `path` when it has a drive; otherwise rooted at the current folder's root: "/" + path without its
// leading separator. Separators become "/".
std::string ExpandDrive(std::string_view path);
// True when `path` is not empty and neither rooted ("/", "\") nor starting with a drive.
bool IsRelativePath(std::string_view path) noexcept;

// Whether the folder of `path` (`path` itself when `pathIsFolder`) is `folder`, or lies below it when
// `includeSubfolders`; ASCII case ignored, either separator. False for an empty folder.
bool IsInFolder(std::string_view path, std::string_view folder, bool includeSubfolders, bool pathIsFolder);

// True when a search with `mask` (wildcards * and ? in the name part, folder part as given) finds an
// entry that is not a folder and whose name equals `fileName` (ASCII case ignored).
bool FindFileByMask(std::string_view mask, std::string_view fileName);

// `folder` with a final delimiter followed by `relPath`, with "." and ".." resolved and separators
// made "/". No length limit is applied.
std::string CombinePath(std::string_view folder, std::string_view relPath);

// Replaces every non-empty relative item of `list` by CombinePath(baseFolder, item).
void MakePathsAbsolute(std::string_view baseFolder, TStringList &list);
// The same on a ";"-list (empty entries and repeats kept).
std::string MakePathListAbsolute(std::string_view baseFolder, std::string_view pathList);

// Reads the whole file into `bytes`. On an error waits 30 ms and tries again, at most 3 attempts; the
// third error (an EFileError) is raised.
void LoadStreamWithRetry(const std::string &fileName, std::string &bytes);
// Loads the file into `list` (its byte-order mark decides the encoding) with the same three attempts.
// When the third error is an encoding error, raises EFileError "An encoding error occurred in <file>.
// Please check the file for any invalid characters."; any other third error is raised as it came.
void LoadStringsWithRetry(const std::string &fileName, TStringList &list);
// The same as LoadStringsWithRetry, giving the decoded text and its encoding instead of a list.
void LoadTextWithRetry(const std::string &fileName, std::string &text, TTextEncoding &encoding);
// Writes `bytes` as the whole file (created or overwritten). Raises EFileError "Cannot create file
// \"<file>\"" or "Cannot write file \"<file>\"".
void SaveBytesToFile(const std::string &fileName, std::string_view bytes);

} // namespace tav

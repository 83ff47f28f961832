// The services of a parsed module: releasing its parser, the file stamps, the to-do comments and the
// per-line accessors.
#include <sys/stat.h>

#include <ctime>

#include "foundation/paths.h"
#include "foundation/string_helpers.h"
#include "source/source_module.h"
#include "source/text_trim.h"

namespace tav {

namespace {

// The file's age as a packed DOS date and time, and its size (low 32 bits); both -1 when it is missing.
void FileStamp(const std::string &fileName, std::int32_t &age, std::int32_t &size) {
    struct stat info {};
    if (fileName.empty() || stat(NormalizePathSeparators(fileName).c_str(), &info) != 0) {
        age = -1;
        size = -1;
        return;
    }
    size = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(info.st_size)));
    std::tm local{};
    time_t modified = info.st_mtime;
    localtime_r(&modified, &local);
    std::uint32_t date = (static_cast<std::uint32_t>(std::max(local.tm_year - 80, 0)) << 9) |
                         (static_cast<std::uint32_t>(local.tm_mon + 1) << 5) |
                         static_cast<std::uint32_t>(local.tm_mday);
    std::uint32_t time = (static_cast<std::uint32_t>(local.tm_hour) << 11) |
                         (static_cast<std::uint32_t>(local.tm_min) << 5) |
                         static_cast<std::uint32_t>(local.tm_sec / 2);
    age = static_cast<std::int32_t>((date << 16) | time);
}

void StripLeading(std::string_view &s, char c) {
    while (!s.empty() && s.front() == c)
        s.remove_prefix(1);
}

// Adds the text when it is a to-do comment: "TODO" or "DONE", then a blank or ":", then at least one more
// character.
void ExamineTodoComment(std::string_view s, int row, TStringList &list) {
    for (char c : {'/', ' ', '(', '*', '{', ')'})
        StripLeading(s, c);
    if (s.size() < 6) return;
    std::string_view word = s.substr(0, 4);
    if (!SameTextAscii(word, "TODO") && !SameTextAscii(word, "DONE")) return;
    if (s[4] != ' ' && s[4] != ':') return;
    list.AddObject(s, IntToListObject(row));
}

} // namespace

void TSourceModule::ReleaseParser() {
    if (!IsSystem) Parser.reset();
    ParserRefs.reset();
}

void TSourceModule::RecordFileStamps() {
    FileAges.resize(static_cast<std::size_t>(Files.GetCount()));
    FileSizes.resize(static_cast<std::size_t>(Files.GetCount()));
    for (int i = 0; i < Files.GetCount(); ++i)
        FileStamp(Files[i], FileAges[static_cast<std::size_t>(i)], FileSizes[static_cast<std::size_t>(i)]);
    ResourceFileAges.resize(static_cast<std::size_t>(ResourceFiles.GetCount()));
    ResourceFileSizes.resize(static_cast<std::size_t>(ResourceFiles.GetCount()));
    for (int i = 0; i < ResourceFiles.GetCount(); ++i)
        FileStamp(ResourceFiles[i], ResourceFileAges[static_cast<std::size_t>(i)],
                  ResourceFileSizes[static_cast<std::size_t>(i)]);
    if (FormLoaded) FileStamp(FormFileName, FormFileAge, FormFileSize);
}

void TSourceModule::CollectTodoComments(TStringList &list) const {
    for (int line = 0; line < Lines->GetCount(); ++line) {
        const TCodeLineStatus status = Lines->GetStatus(line);
        if (status < stCommentAsterisk || status > stPartCommentSlash) continue;
        const std::string comment = Lines->GetComment(line);
        const std::string_view text = TrimBlanks(comment);
        const int row = Lines->GetSourceRow(line);
        std::string_view s = text;
        std::size_t p = 0;
        while (!s.empty() && s.find(':') != std::string_view::npos) {
            if (status == stPartCommentCurly)
                s = s.substr(0, s.find('}'));
            else if (status == stPartCommentAsterisk)
                s = s.substr(0, s.find("*)"));
            ExamineTodoComment(s, row, list);
            if (status != stPartCommentCurly && status != stPartCommentAsterisk) break;
            p += s.size();
            s = p < text.size() ? text.substr(p) : std::string_view();
            std::string_view opener = status == stPartCommentCurly ? "{" : "(*";
            std::size_t open = s.find(opener);
            s = open == std::string_view::npos ? std::string_view() : s.substr(open + opener.size());
        }
    }
}

std::string TSourceModule::GetFormFileName() const {
    return std::string(ExtractFileName(FormFileName));
}

std::string TSourceModule::GetLineText(int line) const {
    if (line < 0 || line >= Lines->GetCount()) return {};
    return std::string(Lines->GetLine(line));
}

int TSourceModule::RowOfLine(int line) const {
    if (line < 0 || line >= Lines->GetCount()) return line + 1;
    return Lines->GetSourceRow(line) + 1;
}

std::string TSourceModule::FilePathOfLine(int line) const {
    if (line < 0 || line >= Lines->GetCount()) return "???";
    const int fileIndex = Lines->GetFileIndex(line);
    if (fileIndex == -1) return {};
    return fileIndex >= 0 && fileIndex < Files.GetCount() ? Files[fileIndex] : std::string("???");
}

std::string TSourceModule::FileNameOfLine(int line) const {
    const int fileIndex =
        line >= 0 && line < Lines->GetCount() ? Lines->GetFileIndex(line) : (line < 0 ? 0 : -1);
    if (fileIndex == 0) return QualifiedName.empty() ? Name : QualifiedName;
    if (fileIndex < 0 || fileIndex >= Files.GetCount()) return "???";
    return Files[fileIndex];
}

} // namespace tav

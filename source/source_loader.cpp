// Reading a module's file into its line store, with its include files expanded in place.
#include <algorithm>
#include <fstream>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/string_helpers.h"
#include "model/analysis_globals.h"
#include "source/file_finder.h"
#include "source/include_file_cache.h"
#include "source/source_module.h"
#include "source/text_trim.h"

namespace tav {

namespace {

// Include files nested deeper than this end the build with an error.
constexpr std::size_t MaxIncludeDepth = 64;

// A NUL byte means that the file is no source text (binary data, or UTF-16 without a byte-order mark).
void CheckTextFile(const std::vector<std::string_view> &rows, const std::string &fileName) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].find('\0') != std::string_view::npos)
            throw EOwnHandledError("Cannot read " + fileName + ": it is not a text file (NUL byte at row " +
                                   std::to_string(r + 1) + ")");
}

// Whether the row holds a tab or a "$": only such a row needs more than storing as it is. `readEnd` ends
// the memory readable after the row: blocks of 16 characters are tested at once as long as they lie before
// it (characters past the row are read but not looked at).
bool HasTabOrDollar(std::string_view row, const char *readEnd) noexcept {
    const char *p = row.data();
    std::size_t left = row.size();
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t'), dollar = _mm_set1_epi8('$');
    while (left > 0 && readEnd - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, dollar))));
        if (left < 16) return (bits & ((1u << left) - 1)) != 0;
        if (bits) return true;
        p += 16;
        left -= 16;
    }
#else
    (void)readEnd;
#endif
    for (; left > 0; ++p, --left)
        if (*p == '\t' || *p == '$') return true;
    return false;
}

class TIncludeStackGuard {
public:
    TIncludeStackGuard(std::vector<std::string> &stack, const std::string &fileName) : FStack(stack) {
        stack.push_back(fileName);
    }
    ~TIncludeStackGuard() { FStack.pop_back(); }
    TIncludeStackGuard(const TIncludeStackGuard &) = delete;
    TIncludeStackGuard &operator=(const TIncludeStackGuard &) = delete;

private:
    std::vector<std::string> &FStack;
};

// The byte-order mark the file starts with, "" when none.
std::string ByteOrderMark(const std::string &fileName) {
    std::ifstream in(NormalizePathSeparators(fileName), std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    std::size_t length = 0;
    DetectBom(std::string_view(head, static_cast<std::size_t>(in.gcount())), length);
    return std::string(head, length);
}

} // namespace

void TSourceModule::LoadSource(const std::string &fileName, bool useCache) {
    // The rows are views into `text` or into the include file's list.
    std::vector<std::string_view> rows;
    std::string text;
    TStringList list;
    TTextEncoding encoding = TTextEncoding::None;
    TIncludeFileCache *cache = AnalysisGlobals ? AnalysisGlobals->IncludeFileCache.get() : nullptr;
    TTextEncoding cachedEncoding = TTextEncoding::None;
    const TStringList *cached = useCache && cache ? cache->GetLines(fileName, cachedEncoding) : nullptr;
    if (cached) {
        list.Assign(*cached);
    } else if (useCache) {
        LoadStringsWithRetry(fileName, list);
    } else {
        LoadTextWithRetry(fileName, text, encoding);
        SplitTextLines(text, rows);
    }
    if (useCache) {
        encoding = list.GetEncoding();
        rows.reserve(static_cast<std::size_t>(list.GetCount()));
        for (const TStringItem &item : list)
            rows.push_back(item.Text);
    }
    if (!cached) {
        // Without the cache the rows are views into `text`: when it holds no NUL byte, none of them does.
        if (useCache || text.find('\0') != std::string::npos) CheckTextFile(rows, fileName);
        if (!useCache) Preamble = ByteOrderMark(fileName);
        if (useCache && cache) cache->Store(fileName, list);
    }
    FileEncodings.push_back(encoding);
    Status("Loading ", std::string(ExtractFileName(fileName)));
    const int fileIndex = FileCount - 1;
    if (fileIndex >= 0 && fileIndex < Files.GetCount())
        Files.PutObject(fileIndex, IntToListObject(static_cast<std::intptr_t>(rows.size())));
    if (encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE)
        encoding = TTextEncoding::Utf8;
    if (encoding == TTextEncoding::None) encoding = TTextEncoding::Ansi;
    if (Lines->Encoding == TTextEncoding::None)
        Lines->Encoding = encoding;
    else if (Lines->Encoding == TTextEncoding::Ansi && encoding == TTextEncoding::Utf8)
        Lines->ConvertToUTF8();

    // Rows read from `text` are stored with the line ends between them. A quarter more leaves room for
    // small include files and for the lines that the pre-pass lengthens, so that the store seldom moves.
    std::size_t chars = text.size();
    if (text.empty())
        for (std::string_view row : rows)
            chars += row.size();
    Lines->Reserve(rows.size() + rows.size() / 4, chars + chars / 4);
    TIncludeStackGuard guard(FIncludeStack, fileName);
    LoadRows(rows, text, fileName, fileIndex);
    Loaded = true;
}

void TSourceModule::LoadRows(const std::vector<std::string_view> &rows, std::string_view text,
                             const std::string &fileName, int fileIndex) {
    const int target = AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
    const std::string moduleName = QualifiedName.empty() ? Name : QualifiedName;
    const std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(fileName));
    std::string expanded; // the row with its tabs expanded
    // Rows that are views into `text` and are stored as they are go to the store as runs: `runStart` is the
    // first row of the pending run.
    const bool inText = !text.empty();
    std::vector<int> indents(inText ? rows.size() : 0);
    std::size_t runStart = 0;
    const auto addRun = [&](std::size_t end) {
        if (end > runStart)
            Lines->AddRun(std::span(rows).subspan(runStart, end - runStart),
                          std::span(indents).subspan(runStart, end - runStart), fileIndex,
                          static_cast<int>(runStart));
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        ++LinesLoaded;
        std::string_view row = rows[static_cast<std::size_t>(r)];
        int indent = 0;
        while (indent < static_cast<int>(row.size()) && row[static_cast<std::size_t>(indent)] == ' ')
            ++indent;
        if (indent == static_cast<int>(row.size())) indent = 0;
        if (!HasTabOrDollar(row, inText ? text.data() + text.size() : row.data() + row.size())) {
            if (inText)
                indents[static_cast<std::size_t>(r)] = indent;
            else
                Lines->AddLine(row, fileIndex, r, indent);
            continue;
        }
        if (inText) addRun(static_cast<std::size_t>(r));
        runStart = static_cast<std::size_t>(r) + 1;
        // A tab becomes two spaces.
        if (row.find('\t') != std::string::npos) {
            expanded.clear();
            expanded.reserve(row.size() + 8);
            for (char c : row) {
                if (c == '\t')
                    expanded += "  ";
                else
                    expanded += c;
            }
            row = expanded;
        }
        // Only a row with a "$" can hold an include directive.
        if (row.find('$') == std::string::npos) {
            Lines->AddLine(row, fileIndex, r, indent);
            continue;
        }
        std::string s(row);
        for (;;) {
            std::string includeName, before, after, directive;
            bool found = false;
            try {
                found = s.find('$') != std::string::npos &&
                        FindIncludeDirective(moduleName, s, target, includeName, before, after, directive);
            } catch (const EIncludeBroken &) {
                throw EOwnHandledError("$I-directive broken at line " + std::to_string(r + 1) + " in " +
                                       fileName);
            }
            if (!found) {
                Lines->AddLine(s, fileIndex, r, indent);
                break;
            }
            includeName = NormalizePathSeparators(includeName);
            if (!before.empty()) Lines->AddLine(before, fileIndex, r, indent);
            std::string path;
            bool excluded = false;
            bool addPas = ExtractFileExt(includeName).empty();
            if (!FindSourceFile(includeName, folder, SearchFolders, ExcludedFileNames, path, false, addPas,
                                excluded)) {
                if (!excluded) Lines->AddLine(directive, fileIndex, r, indent);
            } else if (!SameTextAscii(path, fileName)) {
                if (std::any_of(FIncludeStack.begin(), FIncludeStack.end(),
                                [&](const std::string &open) { return SameTextAscii(open, path); }))
                    throw EOwnHandledError("Include files include each other: " + path +
                                           " is included again at line " + std::to_string(r + 1) + " in " +
                                           fileName);
                if (FIncludeStack.size() >= MaxIncludeDepth)
                    throw EOwnHandledError("Include files are nested too deeply at line " +
                                           std::to_string(r + 1) + " in " + fileName);
                Files.Add(path);
                FileAges.push_back(0);
                FileSizes.push_back(0);
                ++FileCount;
                LoadSource(path, true);
                Status("Loading ", std::string(ExtractFileName(fileName)));
            }
            s = std::string(TrimBlanks(after));
            if (r % 100 == 0) LineProgress(LinesLoaded, 0);
        }
    }
    if (inText) addRun(rows.size());
}

} // namespace tav

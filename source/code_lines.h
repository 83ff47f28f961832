// The text of one source module as the parser sees it: the module's file with its include files expanded
// in place, one entry per line, each line knowing its file and its row there. The pre-pass removes
// comments and compiler directives, hands the directives to the directive handler, blanks inactive text
// and records the status of every line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text.h"
#include "parser/text_source.h"
#include "source/report_codes.h"

namespace tav {

class TDirectiveHandler;
class TSourceModule;

class TCodeLines final : public ILineSource {
public:
    // `module` and `directiveHandler` are not owned; a form-file store has no directive handler.
    TCodeLines(TSourceModule *module, TDirectiveHandler *directiveHandler);
    TCodeLines(const TCodeLines &) = delete;
    TCodeLines &operator=(const TCodeLines &) = delete;

    void AddLine(std::string_view text, int fileIndex, int sourceRow, int indent);
    // Adds the lines `texts` of file `fileIndex` at rows firstRow, firstRow + 1, ..., with their indents. The
    // texts lie in one text one after the other (rows of a file): what lies between them is kept unused.
    void AddRun(std::span<const std::string_view> texts, std::span<const int> indents, int fileIndex,
                int firstRow);
    // Makes room for `lines` more lines holding `chars` more characters.
    void Reserve(std::size_t lines, std::size_t chars);
    // Appends the lines of `text` (CR LF, CR or LF ends a line) with file index 0 and their own rows.
    void LoadFromText(std::string_view text);
    // Every line gets the file index and its position as row.
    void SetFileIndexForAll(int fileIndex);
    void DeleteLine(int index);
    // The lines joined with CR LF, each one ended by it.
    std::string GetText() const;

    // Strips comments and directives, applies conditional compilation and records the line statuses.
    // Raises EOwnHandledError with a complete message.
    void Preprocess();

    int GetCount() const noexcept { return static_cast<int>(FLines.size()); }

    // What the tokenizers read: the lines, where each comes from, and the format of the module's file.
    int GetLineCount() const override { return GetCount(); }
    std::string_view GetLineText(int line) const override;
    std::string GetSourceName(int line) const override { return FileNameOfLine(line); }
    int GetRow(int line) const override;
    std::string GetFileFormat() const override;
    // Built on the first call after a change and kept until the next change.
    std::optional<std::string_view> GetJoinedText() const override;

    // Valid until the store changes.
    std::string_view GetLine(int index) const { return LineView(static_cast<std::size_t>(index)); }
    int GetFileIndex(int index) const { return FFileIndex[static_cast<std::size_t>(index)]; }
    int GetSourceRow(int index) const { return FSourceRow[static_cast<std::size_t>(index)]; }
    int GetIndent(int index) const { return FIndent[static_cast<std::size_t>(index)]; }
    // False for a line the pre-pass did not finish or outside the table.
    bool GetScopedEnums(int index) const;
    // stBlank outside the status table.
    TCodeLineStatus GetStatus(int index) const;
    // The first comment that starts on the line, without its opener; "" when none.
    std::string GetComment(int index) const;
    int GetCommentCount() const noexcept { return static_cast<int>(FComments.size()); }

    // The first line from file `fileIndex` at 0-based `row`; -1 when none.
    int IndexOfSourceLine(int fileIndex, int row) const;
    // Lines with a code status from `fromLine` to `toLine`, both included.
    int CountCodeLines(int fromLine, int toLine) const;

    bool IsBlank(int index) const { return GetStatus(index) == stBlank; }
    bool IsBlankOrFullComment(int index) const;
    bool IsFullComment(int index) const;
    bool IsAnyComment(int index) const;
    bool IsPartComment(int index) const;

    // Suppression comments.
    TCodeLineStatus ParseSuppressionComment(std::string_view text, int line);
    bool IsLineSuppressed(int line) const;
    bool IsReportSuppressed(int line, int report, int sub) const;
    const TSuppressedLineInfoArray &GetSuppressions() const noexcept { return FSuppressions; }

    TTextEncoding Encoding = TTextEncoding::None;
    // Every text in the store is UTF-8 already; this only records that the store now counts as UTF-8.
    void ConvertToUTF8() noexcept { Encoding = TTextEncoding::Utf8; }

private:
    // A comment's text lies in FCommentText.
    struct TComment {
        int Line;
        std::size_t Start;
        std::size_t Size;
    };
    struct TScanState;
    // Where a line's text lies in FText.
    struct TLineSpan {
        std::size_t Start;
        std::size_t Size;
    };

    std::string_view LineView(std::size_t line) const {
        const TLineSpan &span = FLines[line];
        return {FText.data() + span.Start, span.Size};
    }
    // Valid until a line grows.
    char *LineData(std::size_t line) {
        FJoinedValid = false;
        return FText.data() + FLines[line].Start;
    }
    // Keeps the first `size` characters of the line.
    void CutLine(std::size_t line, std::size_t size) {
        FJoinedValid = false;
        FLines[line].Size = size;
    }
    // Gives the line the text, which may lie in the store: in its place when it is no longer, else
    // appended.
    void SetLineText(std::size_t line, std::string_view text);

    void ScanLines();
    // Both continue the scan at the returned line and position.
    void ScanComment(TScanState &state, int &line, std::size_t &pos, bool curly);
    void ScanDirective(TScanState &state, int &line, std::size_t &pos, bool curly);
    // The start line keeps its first `beforeSize` characters; the closing line the text after the closer
    // (`after`, a view into it), joined by one blank on a single line. `pos` gets where the scan goes on.
    void ResumeAfterCloser(int start, int line, std::size_t beforeSize, std::string_view after,
                           std::size_t &pos);
    void LineComment(TScanState &state, int line, std::size_t pos);
    void ApplyShortString(TScanState &state, int line, std::size_t &pos);
    void CutAtEndMarker(int line, std::size_t pos);
    void RecordResourceFile(const std::string &fileName);
    // The comment of `line` is FCommentText from `start` to its end.
    void AddComment(int line, std::size_t start);
    [[noreturn]] void RaiseSyntaxError(int line) const;
    std::string FileNameOfLine(int line) const;
    std::string RowText(int line) const;

    TSourceModule *FModule;
    TDirectiveHandler *FDirectiveHandler;
    // The text of every line, one after the other; a line that grows moves to the end.
    std::string FText;
    std::vector<TLineSpan> FLines;
    // Every line followed by CR LF (see GetJoinedText); FJoinedValid is cleared by every change of a line.
    mutable std::unique_ptr<char[]> FJoined;
    mutable std::size_t FJoinedSize = 0;
    mutable std::size_t FJoinedRoom = 0;
    mutable bool FJoinedValid = false;
    std::vector<int> FFileIndex;
    std::vector<int> FSourceRow;
    std::vector<int> FIndent;
    std::vector<TCodeLineStatus> FStatus;
    std::vector<std::uint8_t> FScopedEnums; // per line 1 while scoped enumerations are on
    bool FScopedEnumsNow = false;
    std::vector<TComment> FComments;
    // The texts of all comments, one after the other.
    std::string FCommentText;
    std::vector<int> FFirstComment; // per line: index into FComments, -1 when none
    TSuppressedLineInfoArray FSuppressions;
};

} // namespace tav

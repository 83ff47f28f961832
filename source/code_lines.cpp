#include "source/code_lines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/exceptions.h"
#include "foundation/paths.h"
#include "model/analysis_globals.h"
#include "model/element_names.h"
#include "source/directive_handler.h"
#include "source/file_finder.h"
#include "source/source_module.h"
#include "source/switches.h"
#include "source/text_trim.h"

namespace tav {

namespace {

constexpr std::uint32_t CodeMask = 0xE38;
constexpr std::uint32_t BlankOrFullCommentMask = 0x1C1;
constexpr std::uint32_t FullCommentMask = 0x1C0;
constexpr std::uint32_t AnyCommentMask = 0xFC0;
constexpr std::uint32_t PartCommentMask = 0xE00;

bool InSet(TCodeLineStatus status, std::uint32_t mask) {
    return (mask >> status) & 1u;
}

bool IsIdentChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// What a character can do in the line scan. Blanks change nothing; a plain code character marks the line
// as holding code and nothing else; the others matter only in the cases their scan tests for.
enum TCharKind : std::uint8_t { ckBlank = 0, ckCode = 1, ckCloser, ckS, ckDot, ckParen, ckSlash, ckOther };

constexpr std::array<TCharKind, 256> MakeCharKinds() {
    std::array<TCharKind, 256> t{};
    t.fill(ckCode);
    t[' '] = t['\t'] = ckBlank;
    for (unsigned char c : std::string_view(");=]["))
        t[c] = ckCloser;
    t['S'] = t['s'] = ckS;
    t['.'] = ckDot;
    t['('] = ckParen;
    t['/'] = ckSlash;
    t['\''] = t['{'] = ckOther;
    return t;
}
constexpr std::array<TCharKind, 256> CharKinds = MakeCharKinds();

TCharKind KindOf(char c) noexcept {
    return CharKinds[static_cast<unsigned char>(c)];
}

// Whether the character at `pos` can end a run that the scan passes over: a comment or directive
// opener, a line comment, "end." or (in active code) the word "string" and what ends a pending one.
// Kept inline: the scan asks it in its innermost loop.
[[gnu::always_inline]] inline bool StopsRun(std::string_view s, std::size_t pos, bool active, bool pending,
                                          int target) noexcept {
    const std::size_t len = s.size();
    switch (KindOf(s[pos])) {
    case ckBlank:
    case ckCode:
        return false;
    case ckCloser:
        return active && pending;
    case ckS:
        return active && (pos == 0 || !IsIdentChar(s[pos - 1]));
    case ckDot:
        return pos >= 3 && AsciiLower(s[pos - 1]) == 'd';
    case ckParen:
        return pos + 1 < len && s[pos + 1] == '*';
    case ckSlash:
        return target >= 2 && pos + 1 < len && s[pos + 1] == '/';
    case ckOther:
        break;
    }
    return true;
}

// The first position from `pos` on where StopsRun holds, the line's size when none. `readEnd` ends the
// memory readable after the line: blocks of 16 characters are tested at once as long as they lie before it
// (characters past the line are read but not looked at).
[[gnu::always_inline]] inline std::size_t SkipRun(std::string_view s, std::size_t pos, const char *readEnd,
                                                bool active, bool pending, int target) noexcept {
    const std::size_t len = s.size();
#if defined(__SSE2__)
    // Only characters that can stop the run in this state are candidates; StopsRun decides for each.
    const __m128i dot = _mm_set1_epi8('.'), paren = _mm_set1_epi8('('), slash = _mm_set1_epi8('/');
    const __m128i quote = _mm_set1_epi8('\''), curly = _mm_set1_epi8('{');
    const __m128i lowerBit = _mm_set1_epi8(0x20), letterS = _mm_set1_epi8('s');
    const bool closers = active && pending;
    while (pos < len && s.data() + pos + 16 <= readEnd) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s.data() + pos));
        __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, dot), _mm_cmpeq_epi8(v, paren)),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, slash),
                                              _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, curly))));
        if (active) m = _mm_or_si128(m, _mm_cmpeq_epi8(_mm_or_si128(v, lowerBit), letterS));
        if (closers) {
            for (char c : std::string_view(");=]["))
                m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(c)));
        }
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(m));
        if (len - pos < 16) bits &= (1u << (len - pos)) - 1;
        while (bits) {
            const std::size_t at = pos + static_cast<std::size_t>(__builtin_ctz(bits));
            if (StopsRun(s, at, active, pending, target)) return at;
            bits &= bits - 1;
        }
        pos += 16;
    }
    if (pos >= len) return len;
#else
    (void)readEnd;
#endif
    for (; pos < len; ++pos)
        if (KindOf(s[pos]) > ckCode && StopsRun(s, pos, active, pending, target)) break;
    return pos;
}

// The status a line takes when code is met on it.
TCodeLineStatus WithCode(TCodeLineStatus status) {
    switch (status) {
    case stCommentAsterisk:
        return stPartCommentAsterisk;
    case stCommentCurly:
        return stPartCommentCurly;
    case stCommentSlash:
        return stPartCommentSlash;
    case stPartCommentAsterisk:
    case stPartCommentCurly:
    case stPartCommentSlash:
        return status;
    default:
        return stCode;
    }
}

TCodeLineStatus WithInactive(TCodeLineStatus status) {
    return (status == stBlank || status == stInvalid) ? stInvalid : stPartInvalid;
}

int TargetCode() {
    return AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
}

} // namespace

struct TCodeLines::TScanState {
    bool Active = true;
    bool InLiteral = false;
    int PendingLine = -1;       // line of a pending `string` word, -1 when none
    std::size_t PendingPos = 0; // position of its last letter
    int Target = 0;
    std::string Marker;    // suppression marker, empty when suppression comments are off
    std::string Directive; // the text of the directive being read
};

TCodeLines::TCodeLines(TSourceModule *module, TDirectiveHandler *directiveHandler)
    : FModule(module), FDirectiveHandler(directiveHandler) {}

void TCodeLines::AddLine(std::string_view text, int fileIndex, int sourceRow, int indent) {
    FJoinedValid = false;
    FLines.push_back({FText.size(), text.size()});
    FText.append(text);
    FFileIndex.push_back(fileIndex);
    FSourceRow.push_back(sourceRow);
    FIndent.push_back(indent);
}

void TCodeLines::AddRun(std::span<const std::string_view> texts, std::span<const int> indents, int fileIndex,
                        int firstRow) {
    if (texts.empty()) return;
    FJoinedValid = false;
    const char *const from = texts.front().data();
    const std::size_t base = FText.size();
    const auto size = static_cast<std::size_t>(texts.back().data() + texts.back().size() - from);
    FText.append(from, size);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        FLines.push_back({base + static_cast<std::size_t>(texts[i].data() - from), texts[i].size()});
        FFileIndex.push_back(fileIndex);
        FSourceRow.push_back(firstRow + static_cast<int>(i));
        FIndent.push_back(indents[i]);
    }
}

namespace {

// Room for `more` items; the capacity at least doubles, so that a store filled file by file is not copied
// again for every file.
template <class Container> void ReserveMore(Container &c, std::size_t more) {
    const std::size_t need = c.size() + more;
    if (need > c.capacity()) c.reserve(std::max(need, 2 * c.capacity()));
}

} // namespace

void TCodeLines::Reserve(std::size_t lines, std::size_t chars) {
    ReserveMore(FText, chars);
    ReserveMore(FLines, lines);
    ReserveMore(FFileIndex, lines);
    ReserveMore(FSourceRow, lines);
    ReserveMore(FIndent, lines);
}

void TCodeLines::LoadFromText(std::string_view text) {
    int row = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        AddLine(text.substr(start, end - start), 0, row++, 0);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

void TCodeLines::SetFileIndexForAll(int fileIndex) {
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        FFileIndex[i] = fileIndex;
        FSourceRow[i] = static_cast<int>(i);
    }
}

void TCodeLines::DeleteLine(int index) {
    auto at = static_cast<std::size_t>(index);
    if (at >= FLines.size()) return;
    FJoinedValid = false;
    FLines.erase(FLines.begin() + index);
    FFileIndex.erase(FFileIndex.begin() + index);
    FSourceRow.erase(FSourceRow.begin() + index);
    FIndent.erase(FIndent.begin() + index);
}

std::string TCodeLines::GetText() const {
    std::string text;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        text += LineView(i);
        text += "\r\n";
    }
    return text;
}

void TCodeLines::SetLineText(std::size_t line, std::string_view text) {
    FJoinedValid = false;
    TLineSpan &span = FLines[line];
    if (text.size() <= span.Size) {
        std::memmove(FText.data() + span.Start, text.data(), text.size());
    } else {
        // The text may lie in FText: append copes with that even when FText moves.
        span.Start = FText.size();
        FText.append(text);
    }
    span.Size = text.size();
}

std::string_view TCodeLines::GetLineText(int line) const {
    if (line < 0 || line >= GetCount()) return {};
    return LineView(static_cast<std::size_t>(line));
}

std::optional<std::string_view> TCodeLines::GetJoinedText() const {
    if (!FJoinedValid) {
        std::size_t size = 0;
        for (const TLineSpan &span : FLines)
            size += span.Size + 2;
        if (size > FJoinedRoom) {
            FJoined = std::make_unique_for_overwrite<char[]>(size);
            FJoinedRoom = size;
        }
        char *d = FJoined.get();
        char *const dEnd = d + size;
        const char *const text = FText.data();
        const char *const textEnd = text + FText.size();
        const std::size_t count = FLines.size();
        for (std::size_t i = 0; i < count;) {
            // Lines stored one after the other with CR LF between them (rows of a file that the pre-pass
            // left as they were) are copied as one run.
            const std::size_t start = FLines[i].Start;
            std::size_t end = start + FLines[i].Size;
            for (++i; i < count && FLines[i].Start == end + 2 && text[end] == '\r' && text[end + 1] == '\n'; ++i)
                end = FLines[i].Start + FLines[i].Size;
            const char *src = text + start;
            const std::size_t n = end - start;
            // A short run is moved in blocks of 16 when both sides have room for the last block (what a block
            // writes past the run is written over by what follows), a long one in pieces.
            const std::size_t blocks = (n + 15) & ~std::size_t(15);
            if (n <= 256 && static_cast<std::size_t>(textEnd - src) >= blocks &&
                static_cast<std::size_t>(dEnd - d) >= blocks) {
                for (std::size_t k = 0; k < n; k += 16)
                    std::memcpy(d + k, src + k, 16);
            } else {
                CopyInPieces(d, src, n);
            }
            d += n;
            *d++ = '\r';
            *d++ = '\n';
        }
        FJoinedSize = size;
        FJoinedValid = true;
    }
    return std::string_view(FJoined.get(), FJoinedSize);
}

int TCodeLines::GetRow(int line) const {
    if (line < 0 || line >= GetCount()) return line + 1;
    return FSourceRow[static_cast<std::size_t>(line)] + 1;
}

std::string TCodeLines::GetFileFormat() const {
    return PreambleName(FModule ? FModule->Preamble : std::string());
}

bool TCodeLines::GetScopedEnums(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < FScopedEnums.size() &&
           FScopedEnums[static_cast<std::size_t>(index)] != 0;
}

TCodeLineStatus TCodeLines::GetStatus(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FStatus.size()) return stBlank;
    return FStatus[static_cast<std::size_t>(index)];
}

std::string TCodeLines::GetComment(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FFirstComment.size()) return {};
    int comment = FFirstComment[static_cast<std::size_t>(index)];
    if (comment < 0) return {};
    const TComment &c = FComments[static_cast<std::size_t>(comment)];
    return FCommentText.substr(c.Start, c.Size);
}

int TCodeLines::IndexOfSourceLine(int fileIndex, int row) const {
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FFileIndex[i] == fileIndex && FSourceRow[i] == row) return static_cast<int>(i);
    return -1;
}

int TCodeLines::CountCodeLines(int fromLine, int toLine) const {
    int count = 0;
    for (int i = fromLine; i <= toLine; ++i)
        if (InSet(GetStatus(i), CodeMask)) ++count;
    return count;
}

bool TCodeLines::IsBlankOrFullComment(int index) const {
    return InSet(GetStatus(index), BlankOrFullCommentMask);
}
bool TCodeLines::IsFullComment(int index) const {
    return InSet(GetStatus(index), FullCommentMask);
}
bool TCodeLines::IsAnyComment(int index) const {
    return InSet(GetStatus(index), AnyCommentMask);
}
bool TCodeLines::IsPartComment(int index) const {
    return InSet(GetStatus(index), PartCommentMask);
}

TCodeLineStatus TCodeLines::ParseSuppressionComment(std::string_view text, int line) {
    std::string_view marker = AnalysisGlobals ? std::string_view(AnalysisGlobals->SuppressionMarker) : "";
    return ParseSuppressionText(text, TrimBlanks(marker), line, FSuppressions);
}

bool TCodeLines::IsLineSuppressed(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= FStatus.size()) return true;
    return FStatus[static_cast<std::size_t>(line)] == stCodeSuppressed;
}

bool TCodeLines::IsReportSuppressed(int line, int report, int sub) const {
    if (line < 0 || static_cast<std::size_t>(line) >= FStatus.size()) return true;
    if (FStatus[static_cast<std::size_t>(line)] != stPartCodeSuppressed) return false;
    for (const TSuppressedLineInfo &info : FSuppressions) {
        if (info.Line != line) continue;
        for (const TSuppressedReportInfo &entry : info.Reports)
            if (entry.Report == (report & 0xFF) && (entry.Sub == 0 || entry.Sub == (sub & 0xFF))) return true;
        return false;
    }
    return false;
}

void TCodeLines::AddComment(int line, std::size_t start) {
    if (FFirstComment.size() < FLines.size()) FFirstComment.resize(FLines.size(), -1);
    int &first = FFirstComment[static_cast<std::size_t>(line)];
    if (first < 0) first = static_cast<int>(FComments.size());
    FComments.push_back({line, start, FCommentText.size() - start});
}

std::string TCodeLines::FileNameOfLine(int line) const {
    return FModule ? FModule->FileNameOfLine(line) : std::string("???");
}

std::string TCodeLines::RowText(int line) const {
    return std::to_string(GetSourceRow(line) + 1);
}

void TCodeLines::RaiseSyntaxError(int line) const {
    throw EOwnHandledError("Syntax error at row " + RowText(line) + " in " + FileNameOfLine(line));
}

// ---- The pre-pass.

void TCodeLines::Preprocess() {
    FStatus.assign(FLines.size() + 5, stBlank);
    FScopedEnums.assign(FLines.size() + 5, 0);
    FFirstComment.assign(FLines.size(), -1);
    FScopedEnumsNow = false;
    ScanLines();
}

void TCodeLines::ScanLines() {
    if (FDirectiveHandler) FDirectiveHandler->Reset(false);
    TScanState state;
    state.Target = TargetCode();
    if (AnalysisGlobals && AnalysisGlobals->UseSuppressionComments)
        state.Marker = std::string(TrimBlanks(AnalysisGlobals->SuppressionMarker));

    for (int i = 0; i < GetCount(); ++i) {
        std::size_t pos = 0;
        bool nextLine = false;
        while (!nextLine && pos < FLines[static_cast<std::size_t>(i)].Size) {
            char *const text = LineData(static_cast<std::size_t>(i));
            const std::string_view s = LineView(static_cast<std::size_t>(i));
            TCodeLineStatus &status = FStatus[static_cast<std::size_t>(i)];
            const std::size_t len = s.size();
            if (!state.InLiteral) {
                // Pass over what needs no case below: in active code only the status can change, in
                // inactive text every character becomes a blank.
                const bool pending = state.PendingLine >= 0;
                const std::size_t from = pos;
                bool stopped = false;
                if (state.Active && WithCode(status) != status) {
                    // Code still changes the status: look for it until it is met or the run stops.
                    for (; pos < len; ++pos) {
                        const TCharKind kind = KindOf(s[pos]);
                        if (kind == ckCode) {
                            status = WithCode(status);
                            break;
                        }
                        if (kind > ckCode && StopsRun(s, pos, true, pending, state.Target)) {
                            stopped = true;
                            break;
                        }
                    }
                }
                if (!stopped)
                    pos = SkipRun(s, pos, FText.data() + FText.size(), state.Active, pending, state.Target);
                if (!state.Active && pos > from) {
                    std::fill(text + from, text + pos, ' ');
                    status = WithInactive(status);
                }
                if (pos == len) break;
            }
            const char c = s[pos];
            bool step5 = true;
            switch (c) {
            case ' ':
            case '\t':
                break;
            case '\'': {
                const std::size_t p = pos;
                bool triple = state.Target >= 107 && p + 2 < len && s[p + 1] == '\'' && s[p + 2] == '\'';
                std::size_t q = s.find('\'', p + 1);
                pos = q == std::string::npos ? len : q;
                if (triple && state.Active && pos < len) {
                    std::size_t r = pos + 1;
                    while (r < len && s[r] == '\'')
                        ++r;
                    std::size_t n = r - (pos + 1);
                    if (n % 2 == 1) {
                        if (state.InLiteral) {
                            state.InLiteral = false;
                            pos = p + 1;
                        } else if (r >= len) {
                            state.InLiteral = true;
                            pos = r;
                        } else {
                            pos = p + 1;
                        }
                    } else {
                        pos = r;
                    }
                }
                if (!state.InLiteral) {
                    if (!state.Active) {
                        for (std::size_t k = p; k <= pos && k < len; ++k)
                            text[k] = ' ';
                    } else if (status == stBlank || status == stCommentAsterisk || status == stCommentCurly ||
                               status == stCommentSlash) {
                        status = WithCode(status);
                    }
                }
                break;
            }
            case '(':
                if (!state.InLiteral && pos + 1 < len && s[pos + 1] == '*') {
                    int line = i;
                    if (pos + 2 >= len || s[pos + 2] != '$')
                        ScanComment(state, line, pos, false);
                    else
                        ScanDirective(state, line, pos, false);
                    i = line;
                    step5 = false;
                }
                break;
            case '{':
                if (!state.InLiteral) {
                    int line = i;
                    if (pos + 1 >= len || s[pos + 1] != '$') {
                        bool suppress = !state.Marker.empty() &&
                                        s.substr(pos + 1).find(state.Marker) != std::string::npos;
                        TCodeLineStatus suppressed = stBlank;
                        if (suppress) {
                            std::string_view comment = TrimBlanks(s.substr(pos + 1));
                            if (!comment.empty()) comment.remove_suffix(1);
                            suppressed = ParseSuppressionComment(TrimBlanks(comment), i);
                        }
                        ScanComment(state, line, pos, true);
                        if (suppress) FStatus[static_cast<std::size_t>(line)] = suppressed;
                    } else {
                        ScanDirective(state, line, pos, true);
                    }
                    i = line;
                    step5 = false;
                }
                break;
            case '/':
                if (!state.InLiteral && pos + 1 < len && s[pos + 1] == '/' && state.Target >= 2) {
                    LineComment(state, i, pos);
                    nextLine = true;
                    step5 = false;
                }
                break;
            case ')':
            case ';':
            case '=':
            case ']':
                if (state.Active && !state.InLiteral && state.PendingLine >= 0)
                    ApplyShortString(state, i, pos);
                break;
            case '[':
                if (state.Active && !state.InLiteral) state.PendingLine = -1;
                break;
            case 'S':
            case 's':
                if (!state.InLiteral && state.Active && state.Target >= 2 && len - pos >= 6 &&
                    SameTextAscii(s.substr(pos + 1, 5), "tring") &&
                    (pos + 6 >= len || !IsIdentChar(s[pos + 6])) && (pos == 0 || !IsIdentChar(s[pos - 1]))) {
                    state.PendingLine = i;
                    state.PendingPos = pos + 5;
                    pos += 5;
                }
                break;
            case '.':
                if (!state.InLiteral && pos >= 3 && SameTextAscii(s.substr(pos - 3, 3), "end") &&
                    (pos == 3 || !(IsIdentChar(s[pos - 4]) || s[pos - 4] == '&'))) {
                    CutAtEndMarker(i, pos);
                    return;
                }
                break;
            default:
                if (state.Active) status = WithCode(status);
                break;
            }
            if (step5) {
                // The text may have moved: a pending `string` on this line grows it.
                if (!state.Active && pos < FLines[static_cast<std::size_t>(i)].Size) {
                    LineData(static_cast<std::size_t>(i))[pos] = ' ';
                    FStatus[static_cast<std::size_t>(i)] = WithInactive(FStatus[static_cast<std::size_t>(i)]);
                }
                ++pos;
            }
        }
        if (!nextLine) FScopedEnums[static_cast<std::size_t>(i)] = FScopedEnumsNow;
    }
    if (state.PendingLine >= 0) {
        int last = GetCount() - 1;
        std::string row = last < 0 ? std::string("1") : std::to_string(GetSourceRow(last) + 2);
        throw EOwnHandledError("Syntax error at row " + row + " in " +
                               (last < 0 ? FileNameOfLine(-1) : FileNameOfLine(last)));
    }
    if (FDirectiveHandler) {
        try {
            FDirectiveHandler->CheckBlocksClosed();
        } catch (const EEndifDirectiveMissing &e) {
            std::string file = FModule && FModule->Files.Any() ? FModule->Files[0] : std::string("???");
            throw EOwnHandledError(e.Message() + " in " + file);
        }
    }
}

void TCodeLines::LineComment(TScanState &state, int line, std::size_t pos) {
    const std::string_view s = LineView(static_cast<std::size_t>(line));
    TCodeLineStatus &status = FStatus[static_cast<std::size_t>(line)];
    const std::string_view text = s.substr(pos + 2);
    if (state.Active) {
        if (status == stCode)
            status = stPartCommentSlash;
        else if (status != stPartCommentAsterisk && status != stPartCommentCurly &&
                 status != stPartCommentSlash)
            status = stCommentSlash;
        if (status == stPartCommentSlash && !state.Marker.empty() &&
            text.find(state.Marker) != std::string::npos)
            status = ParseSuppressionComment(TrimBlanks(text), line);
    } else {
        status = WithInactive(status);
    }
    const std::size_t start = FCommentText.size();
    FCommentText.append(text);
    AddComment(line, start);
    SetLineText(static_cast<std::size_t>(line), TrimBlanks(s.substr(0, pos)));
    FScopedEnums[static_cast<std::size_t>(line)] = FScopedEnumsNow;
}

void TCodeLines::ApplyShortString(TScanState &state, int line, std::size_t &pos) {
    if (!FDirectiveHandler || !FDirectiveHandler->IsSwitchSet("H+")) {
        std::string text(LineView(static_cast<std::size_t>(state.PendingLine)));
        std::size_t start = state.PendingPos - 5;
        text.replace(start, 6, "ShortString");
        SetLineText(static_cast<std::size_t>(state.PendingLine), text);
        if (state.PendingLine == line) pos += 5;
    }
    state.PendingLine = -1;
}

void TCodeLines::CutAtEndMarker(int line, std::size_t pos) {
    CutLine(static_cast<std::size_t>(line), pos + 1);
    for (int k = GetCount() - 1; k > line; --k)
        DeleteLine(k);
    FStatus.resize(static_cast<std::size_t>(line) + 2, stBlank);
}

void TCodeLines::ResumeAfterCloser(int start, int line, std::size_t beforeSize, std::string_view after,
                                   std::size_t &pos) {
    const auto at = static_cast<std::size_t>(line);
    if (line == start) {
        // One blank stands for the comment or directive, except before a point. The text after the closer
        // moves towards the start of the same line.
        const std::size_t sep = !after.empty() && after[0] == '.' ? 0 : 1;
        char *text = LineData(at);
        std::memmove(text + beforeSize + sep, after.data(), after.size());
        if (sep) text[beforeSize] = ' ';
        CutLine(at, beforeSize + sep + after.size());
        pos = beforeSize;
    } else {
        CutLine(static_cast<std::size_t>(start), beforeSize);
        SetLineText(at, after);
        pos = 0;
    }
}

void TCodeLines::ScanComment(TScanState &state, int &line, std::size_t &pos, bool curly) {
    const std::string_view closer = curly ? "}" : "*)";
    const TCodeLineStatus full = curly ? stCommentCurly : stCommentAsterisk;
    const TCodeLineStatus part = curly ? stPartCommentCurly : stPartCommentAsterisk;
    const int start = line;
    // The opener is as long as the closer.
    const std::string_view rest = LineView(static_cast<std::size_t>(start)).substr(pos + closer.size());
    // The comment's text grows at the end of FCommentText.
    const std::size_t commentStart = FCommentText.size();
    FCommentText.append(rest.size() > 1 && rest.ends_with(closer) ? rest.substr(0, rest.size() - closer.size())
                                                                   : rest);
    if (state.Active) {
        TCodeLineStatus &status = FStatus[static_cast<std::size_t>(start)];
        if (status == stCode)
            status = part;
        else if (status == stBlank)
            status = full;
    }
    for (int j = start; j < GetCount(); ++j) {
        std::string_view r = j == start ? rest : LineView(static_cast<std::size_t>(j));
        std::size_t f = r.find(closer);
        TCodeLineStatus &status = FStatus[static_cast<std::size_t>(j)];
        if (f != std::string::npos) {
            if (j > start) {
                FCommentText += "\r\n";
                FCommentText += r.substr(0, f);
            }
            ResumeAfterCloser(start, j, pos, r.substr(f + closer.size()), pos);
            if (state.Active && status != stPartCommentAsterisk && status != stPartCommentCurly)
                status = full;
            if (FCommentText.size() > commentStart) AddComment(start, commentStart);
            line = j;
            return;
        }
        if (j > start) {
            FCommentText += "\r\n";
            FCommentText += r;
            CutLine(static_cast<std::size_t>(j), 0);
            if (state.Active && status != stPartCommentAsterisk && status != stPartCommentCurly)
                status = full;
        }
    }
    CutLine(static_cast<std::size_t>(start), pos);
    RaiseSyntaxError(start);
}

void TCodeLines::ScanDirective(TScanState &state, int &line, std::size_t &pos, bool curly) {
    const std::string_view closer = curly ? "}" : "*)";
    const int start = line;
    // The opener with its "$" is one longer than the closer.
    const std::string_view rest = LineView(static_cast<std::size_t>(start)).substr(pos + closer.size() + 1);
    std::string &directive = state.Directive;
    directive.clear();
    for (int j = start; j < GetCount(); ++j) {
        std::string_view r = j == start ? rest : LineView(static_cast<std::size_t>(j));
        std::size_t f = r.find(closer);
        if (f == std::string::npos) {
            directive += ' ';
            directive += r;
            if (j > start) CutLine(static_cast<std::size_t>(j), 0);
            continue;
        }
        const std::string_view part = r.substr(0, f);
        std::size_t namePos = 0;
        if (state.Active && AnalysisGlobals && AnalysisGlobals->BreakOnMissingInc &&
            IsIncludeDirective(part, 0, namePos)) {
            std::string_view name = part.size() > 1 && part[1] == ' ' ? part.substr(2) : part.substr(8);
            throw EOwnHandledError("Cannot find " + std::string(TrimBlanks(name)) + " referenced in " +
                                   FileNameOfLine(start));
        }
        directive += ' ';
        directive += part;
        ResumeAfterCloser(start, j, pos, r.substr(f + closer.size()), pos);
        line = j;
        if (!FDirectiveHandler) return;
        std::string fileName;
        TCondState result = csNone;
        try {
            result = FDirectiveHandler->HandleDirective(directive, fileName,
                                                        FModule ? FModule->ModuleIndex : 0, j);
        } catch (const EDirectiveError &e) {
            throw EOwnHandledError(e.Message() + " at row " + RowText(j) + " in " + FileNameOfLine(j));
        }
        // Only a directive of the length of "SCOPEDENUMS ON" or "SCOPEDENUMS OFF" can be either.
        const std::size_t size = TrimDirectiveText(directive).size();
        if (size == 14 || size == 15) {
            if (TDirectiveHandler::IsScopedEnumsOn(directive))
                FScopedEnumsNow = true;
            else if (TDirectiveHandler::IsScopedEnumsOff(directive))
                FScopedEnumsNow = false;
        }
        if (result == csActive)
            state.Active = true;
        else if (result == csInactive || result == csBranchTaken)
            state.Active = false;
        if (state.Active && !fileName.empty()) RecordResourceFile(fileName);
        return;
    }
    CutLine(static_cast<std::size_t>(start), pos);
    RaiseSyntaxError(start);
}

void TCodeLines::RecordResourceFile(const std::string &fileName) {
    if (!FModule) return;
    std::string ext = AsciiLowerCase(ExtractFileExt(fileName));
    std::string full = fileName[0] == '*' ? FModule->Name + fileName.substr(1) : fileName;
    if (ext == ".dfm" || ext == ".fmx" || ext == ".xfm" || ext == ".nfm") {
        FModule->FormFileExt = ext;
        FModule->HasFormFile = true;
        FModule->FormFileName = full;
    } else {
        FModule->ResourceFiles.Add(full);
        FModule->ResourceFileAges.push_back(0);
        FModule->ResourceFileSizes.push_back(0);
    }
}

} // namespace tav

#include "foundation/string_helpers.h"

#include <algorithm>
#include <utility>

namespace tav {

namespace {

constexpr std::size_t NotFound = std::string_view::npos;

bool IsBlankOrControl(char c) noexcept {
    return static_cast<unsigned char>(c) <= ' ';
}

// Without leading and trailing blanks and control characters.
std::string_view Trim(std::string_view s) noexcept {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsBlankOrControl(s[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

bool IsHex(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 0-based byte offset of `subStr` in `s` at or after `from`, comparing without regard to ASCII case.
std::size_t FindAscii(std::string_view subStr, std::string_view s, std::size_t from) noexcept {
    if (subStr.empty() || subStr.size() > s.size()) return NotFound;
    for (std::size_t i = from; i + subStr.size() <= s.size(); ++i)
        if (SameTextAscii(s.substr(i, subStr.size()), subStr)) return i;
    return NotFound;
}

// Finds `subStr` in `s` comparing the locale upper-cased texts; [begin, end) is the byte range in `s`.
// Upper-casing maps each code point to one code point, but not always to as many bytes, so positions in
// the upper-cased text are carried back to `s` code point by code point.
bool FindLocaleIgnoreCase(std::string_view subStr, std::string_view s, std::size_t &begin, std::size_t &end) {
    if (subStr.empty()) return false;
    const std::string upperS = AnsiUpperCase(s);
    const std::string upperSub = AnsiUpperCase(subStr);
    const std::size_t found = upperS.find(upperSub);
    if (found == std::string::npos) return false;
    const std::size_t foundEnd = found + upperSub.size();
    std::size_t pos = 0;
    std::size_t upperPos = 0;
    while (upperPos < found) {
        Utf8Next(s, pos);
        Utf8Next(upperS, upperPos);
    }
    begin = pos;
    while (upperPos < foundEnd) {
        Utf8Next(s, pos);
        Utf8Next(upperS, upperPos);
    }
    end = pos;
    return true;
}

// The number of fields that ExtractField and GetField find in a list text. FieldCount does not count a
// separator in the first position, though it does open an (empty) first field; counting it keeps the
// list routines from dropping the last entry of a text such as ";a".
int ListFieldCount(std::string_view s, char sep) noexcept {
    int count = FieldCount(s, sep);
    if (s.size() > 1 && s.front() == sep) ++count;
    return count;
}

void AddUnique(TStringList &list, std::string_view text, TListObject object, bool noDuplicates) {
    if (noDuplicates && list.IndexOf(text) >= 0) return;
    list.AddObject(text, object);
}

} // namespace

// ---- Characters and positions.

std::size_t CharPos(char ch, std::string_view s) noexcept {
    const std::size_t i = s.find(ch);
    return i == NotFound ? 0 : i + 1;
}

bool FindCharInArray(std::string_view chars, char ch, int &index) noexcept {
    const std::size_t i = chars.rfind(ch);
    index = i == NotFound ? -1 : static_cast<int>(i);
    return i != NotFound;
}

bool CharInArray(std::string_view chars, char ch) noexcept {
    return chars.find(ch) != NotFound;
}

bool ContainsNonASCII(std::string_view s) noexcept {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsASCIIOnly(std::string_view s) noexcept {
    return !ContainsNonASCII(s);
}

bool IsGUIDString(std::string_view s) noexcept {
    if (s.size() != 38 || s.front() != '{' || s.back() != '}') return false;
    for (std::size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? s[i] != '-' : !IsHex(s[i])) return false;
    }
    return true;
}

std::size_t PosIgnoreCase(std::string_view subStr, std::string_view s) noexcept {
    return PosExIgnoreCase(subStr, s, 1);
}

std::size_t PosExIgnoreCase(std::string_view subStr, std::string_view s, std::size_t offset) noexcept {
    if (offset < 1 || offset > s.size()) return 0;
    const std::size_t i = FindAscii(subStr, s, offset - 1);
    return i == NotFound ? 0 : i + 1;
}

// ---- Cutting.

std::string BeforeChar(char ch, std::string_view s) {
    return std::string(s.substr(0, s.find(ch)));
}

std::string BeforeCharIgnoreCase(char ch, std::string_view s) {
    return BeforeStrIgnoreCase(std::string_view(&ch, 1), s);
}

std::string BeforeStr(std::string_view subStr, std::string_view s) {
    if (subStr.empty()) return std::string(s);
    return std::string(s.substr(0, s.find(subStr)));
}

std::string BeforeStrIgnoreCase(std::string_view subStr, std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindLocaleIgnoreCase(subStr, s, begin, end)) return std::string(s);
    return std::string(s.substr(0, begin));
}

std::string BeforeLastChar(char ch, std::string_view s) {
    return std::string(s.substr(0, s.rfind(ch)));
}

std::string AfterChar(char ch, std::string_view s) {
    const std::size_t i = s.find(ch);
    return i == NotFound ? std::string() : std::string(s.substr(i + 1));
}

std::string AfterStrIgnoreCase(std::string_view subStr, std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindLocaleIgnoreCase(subStr, s, begin, end)) return std::string();
    return std::string(s.substr(end));
}

std::string AfterLastChar(char ch, std::string_view s) {
    const std::size_t i = s.rfind(ch);
    return std::string(i == NotFound ? s : s.substr(i + 1));
}

std::string CopyFromIndex(std::string_view s, std::size_t index) {
    if (index < 1) index = 1;
    if (index > s.size()) return std::string();
    return std::string(s.substr(index - 1));
}

std::string_view CutToken(std::string_view &s, char sep) noexcept {
    const std::size_t i = s.find(sep);
    const std::string_view token = s.substr(0, i);
    s = i == NotFound ? std::string_view() : s.substr(i + 1);
    return token;
}

std::string CutToken(std::string &s, char sep) {
    const std::size_t i = s.find(sep);
    if (i == NotFound) return std::exchange(s, std::string());
    std::string token = s.substr(0, i);
    s.erase(0, i + 1);
    return token;
}

// ---- Building and changing.

std::string PadRight(std::string_view s, std::size_t len, char ch) {
    std::string result(s);
    const std::size_t length = Utf8Length(s);
    if (length < len) result.append(len - length, ch);
    return result;
}

std::string DupeChar(char ch, int count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), ch) : std::string();
}

void FillCharW(char *p, int count, char ch) noexcept {
    if (count > 0) std::fill_n(p, count, ch);
}

std::string ReplaceChar(std::string_view s, char oldCh, char newCh) {
    std::string result(s);
    std::replace(result.begin(), result.end(), oldCh, newCh);
    return result;
}

std::string RemoveChars(std::string_view s, std::string_view chars) {
    std::string result;
    result.reserve(s.size());
    for (char c : s)
        if (chars.find(c) == NotFound) result += c;
    return result;
}

// ---- Fields.

int FieldCount(std::string_view s, char sep) noexcept {
    if (s.empty()) return 0;
    int count = 1;
    for (std::size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == sep) ++count;
    return count;
}

std::string ExtractField(std::string_view s, char sep, std::uint16_t n) {
    std::size_t pos = 0;
    while (pos < s.size() && s[pos] >= 1 && static_cast<unsigned char>(s[pos]) <= 32)
        ++pos;
    std::size_t start = pos;
    unsigned field = 1;
    for (; pos < s.size(); ++pos) {
        if (s[pos] != sep) continue;
        if (field == n) return std::string(s.substr(start, pos - start));
        ++field;
        start = pos + 1;
    }
    if (field == n) return std::string(s.substr(start));
    return std::string(s);
}

std::string GetField(int n, std::string_view s, char sep) {
    if (n < 1) return std::string();
    std::string_view rest = Trim(s);
    for (int i = 1; i < n; ++i) {
        const std::size_t p = rest.find(sep);
        if (p == NotFound) break;
        rest.remove_prefix(p + 1);
    }
    return std::string(rest.substr(0, rest.find(sep)));
}

// ---- ";"-lists and marked lists.

void SplitSemicolonList(std::string_view s, TStringList &strings, bool noDuplicates) {
    while (!s.empty())
        AddUnique(strings, CutToken(s, ';'), nullptr, noDuplicates);
}

void AddSemicolonListUnique(std::string_view s, TStringList &list) {
    const int count = ListFieldCount(s, ';');
    for (int i = 1; i <= count; ++i)
        AddUnique(list, Trim(ExtractField(s, ';', static_cast<std::uint16_t>(i))), nullptr, true);
}

std::string NormalizeSemicolonList(std::string_view s) {
    TStringList list;
    AddSemicolonListUnique(s, list);
    return JoinSemicolonList(list);
}

std::string JoinSemicolonList(const TStringList &strings) {
    std::string result;
    for (const TStringItem &item : strings) {
        result += item.Text;
        result += ';';
    }
    if (!result.empty()) result.pop_back();
    return result;
}

void SplitCheckedList(std::string_view s, TStringList &strings, bool noDuplicates) {
    const int count = ListFieldCount(s, ';');
    for (int i = 1; i <= count; ++i) {
        std::string field = GetField(i, s, ';');
        const std::size_t marker = field.find(SubfoldersMarker);
        if (marker == std::string::npos)
            strings.Add(std::move(field));
        else
            AddUnique(strings, std::string_view(field).substr(0, marker), SubfoldersMarkerObject(),
                      noDuplicates);
    }
}

std::string JoinCheckedList(const TStringList &strings) {
    std::string result;
    for (const TStringItem &item : strings) {
        result += item.Text;
        if (item.Object == SubfoldersMarkerObject()) result += SubfoldersMarker;
        result += ';';
    }
    if (!result.empty()) result.pop_back();
    return result;
}

} // namespace tav

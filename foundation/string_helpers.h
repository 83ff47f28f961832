// Free routines on texts and string lists: cutting a text at a character or substring, the fields of a
// separated text, the ";"-separated lists in which project options keep folders, aliases and defines, and
// the marked folder lists where an entry followed by "<+>" also covers its subfolders.
//
// Texts are UTF-8. Positions are 1-based byte positions, 0 for "not found". Characters given as `char`
// (separators, cut characters) are ASCII. Lengths that show (PadRight) count code points.
#pragma once

#include "foundation/string_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// After a folder in a ";"-list: the entry covers its subfolders too. In a string list the mark is the
// object value SubfoldersMarkerObject() of the item.
inline constexpr std::string_view SubfoldersMarker = "<+>";
inline TListObject SubfoldersMarkerObject() noexcept {
    return IntToListObject(1);
}

// ---- Characters and positions.

std::size_t CharPos(char ch, std::string_view s) noexcept;
// True when `ch` is in `chars`; `index` gets its last position there (0-based), -1 when absent.
bool FindCharInArray(std::string_view chars, char ch, int &index) noexcept;
bool CharInArray(std::string_view chars, char ch) noexcept;
bool ContainsNonASCII(std::string_view s) noexcept;
// True for the empty text.
bool IsASCIIOnly(std::string_view s) noexcept;
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" with hexadecimal digits.
bool IsGUIDString(std::string_view s) noexcept;
// ASCII case folding; 0 when absent or when either text is empty.
std::size_t PosIgnoreCase(std::string_view subStr, std::string_view s) noexcept;
// The first `subStr` at or after position `offset` of `s`.
std::size_t PosExIgnoreCase(std::string_view subStr, std::string_view s, std::size_t offset) noexcept;

// ---- Cutting. The IgnoreCase forms compare the locale upper-cased texts (AnsiUpperCase).

// Before the first `ch`; `s` itself when absent.
std::string BeforeChar(char ch, std::string_view s);
std::string BeforeCharIgnoreCase(char ch, std::string_view s);
// Before the first `subStr`; `s` itself when absent.
std::string BeforeStr(std::string_view subStr, std::string_view s);
std::string BeforeStrIgnoreCase(std::string_view subStr, std::string_view s);
// Before the last `ch`; `s` itself when absent.
std::string BeforeLastChar(char ch, std::string_view s);
// After the first `ch`; empty when absent.
std::string AfterChar(char ch, std::string_view s);
// After the first `subStr`; empty when absent.
std::string AfterStrIgnoreCase(std::string_view subStr, std::string_view s);
// After the last `ch`; `s` itself when absent.
std::string AfterLastChar(char ch, std::string_view s);
// From position `index` to the end.
std::string CopyFromIndex(std::string_view s, std::size_t index);
// Returns the text before the first `sep` and removes it and the `sep` from `s`; without `sep` returns
// all of `s` and leaves it empty.
std::string CutToken(std::string &s, char sep);
std::string_view CutToken(std::string_view &s, char sep) noexcept;

// ---- Building and changing.

// `s` followed by `ch` up to `len` characters.
std::string PadRight(std::string_view s, std::size_t len, char ch);
// Empty for count <= 0.
std::string DupeChar(char ch, int count);
void FillCharW(char *p, int count, char ch) noexcept;
std::string ReplaceChar(std::string_view s, char oldCh, char newCh);
std::string RemoveChars(std::string_view s, std::string_view chars);

// ---- Fields.

// 0 for the empty text; otherwise 1 plus the separators at positions 2 .. length-1.
int FieldCount(std::string_view s, char sep) noexcept;
// Skips leading characters 1 .. 32, then returns field n (1-based), untrimmed; all of `s` when the text
// ends before field n.
std::string ExtractField(std::string_view s, char sep, std::uint16_t n);
// Field n of `s` with the blanks and control characters around `s` removed (the field itself is not
// trimmed); the last field when n exceeds the fields, empty when n < 1.
std::string GetField(int n, std::string_view s, char sep);

// ---- ";"-lists and marked lists.

// Cuts `s` at every ";" and adds each piece untrimmed (empty ones too, none after a final ";"); with
// noDuplicates a piece that IndexOf finds is skipped.
void SplitSemicolonList(std::string_view s, TStringList &strings, bool noDuplicates);
// Adds each field of `s`, trimmed, that IndexOf does not find.
void AddSemicolonListUnique(std::string_view s, TStringList &list);
// The fields trimmed, repeats (equal as the string list compares) dropped, joined by ";".
std::string NormalizeSemicolonList(std::string_view s);
// The items joined by ";".
std::string JoinSemicolonList(const TStringList &strings);
// Each field of `s`: one holding "<+>" is added as the text before the marker with the marker object (with
// noDuplicates only when IndexOf does not find it); any other field is added as it is.
void SplitCheckedList(std::string_view s, TStringList &strings, bool noDuplicates);
// The items joined by ";", marked ones followed by "<+>".
std::string JoinCheckedList(const TStringList &strings);

// Lists loaded from files already hold UTF-8 texts, whatever the file's encoding: these change nothing.
inline void ConvertAnsiListToUTF8(TStringList &) noexcept {}
inline void ConvertBigEndianListToUTF8(TStringList &) noexcept {}
inline void ConvertUnicodeListToUTF8(TStringList &) noexcept {}

} // namespace tav

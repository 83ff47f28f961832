// The comment of an element as the documentation shows it: the comment lines around its declaration
// (and, for a routine, its implementation heading) collected by the source module, trimmed, with the
// image, code and link markup turned into the site's tags; as plain escaped text, or split into the
// top-level elements of an XML documentation comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

class TAbsElement;
class TStringList;

struct TCommentOptions {
    bool UpperFirst = false;
    std::uint8_t CollectMode = 0; // 0 plain comments, 1 XML documentation comments
    bool HtmlEncode = false;      // kept with the options; the routines here do not read it
    bool FromIncludes = false;
    std::uint8_t SubprogMode = 0; // routines: 0 declaration, 1 implementation, 2 both
    bool AlsoOver = false;
    bool AlsoUnder = false;
    std::string TrimChars;
    std::string SkipWords;
};

// The trimmed comment text of the element with the markup converted; lines joined by CR LF. Empty for an
// element that was never declared.
std::string ExtractComment(const TAbsElement *element, const TCommentOptions &options);
// ExtractComment without a surrounding summary element, XML-escaped, the first letter upper-cased when
// asked.
std::string GetPlainComment(const TAbsElement *element, const TCommentOptions &options);
// The top-level elements of the element's XML documentation comment. False when the comment is not
// well-formed XML (checked with the XML parser, as the content of one element) or cannot be split.
bool SplitXmlComment(const TAbsElement *element, const TCommentOptions &options, TStringList &tags,
                     TStringList &contents);

// The text parses as the content of one XML element without any error or warning (no network, no
// entities substituted, no DTD).
bool IsWellFormedXmlContent(std::string_view text);

// "<#IMG>" and "</#IMG>" become "{#IMGON}" and "{#IMGOFF}", ignoring case; likewise "CODE", "URLA" and
// "URLB".
std::string ConvertImageMarkup(std::string_view text);
std::string ConvertCodeMarkup(std::string_view text);
std::string ConvertUrlMarkup(std::string_view text);

} // namespace tav

#include "site/comments.h"

#include <libxml/parser.h>

#include "foundation/string_list.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/subprog_queries.h"
#include "site/xml_stream_writer.h"
#include "source/location_helpers.h"
#include "source/text_trim.h"

namespace tav {

namespace {

// Replaces every occurrence of `from` (compared without regard to ASCII case) by `to`.
std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= from.size() && SameTextAscii(text.substr(i, from.size()), from)) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string ConvertMarkup(std::string_view text, std::string_view name) {
    const std::string name1(name);
    std::string result = ReplaceIgnoringCase(text, "<#" + name1 + ">", "{#" + name1 + "ON}");
    return ReplaceIgnoringCase(result, "</#" + name1 + ">", "{#" + name1 + "OFF}");
}

std::string TrimmedComment(TLoc start, std::int32_t stopLine, bool fromIncludes, bool before, bool after,
                           const TCommentOptions &options) {
    const TLoc stop = MakeLoc(start.ModIndex, stopLine);
    return std::string(TrimBlanks(
        LocComment(start, stop, fromIncludes, before, after, options.TrimChars, options.SkipWords)));
}

} // namespace

std::string ConvertImageMarkup(std::string_view text) {
    return ConvertMarkup(text, "IMG");
}

std::string ConvertCodeMarkup(std::string_view text) {
    return ConvertMarkup(text, "CODE");
}

std::string ConvertUrlMarkup(std::string_view text) {
    return ConvertMarkup(ConvertMarkup(text, "URLA"), "URLB");
}

std::string ExtractComment(const TAbsElement *element, const TCommentOptions &options) {
    if (!element || !element->IsDeclared()) return {};
    const TLoc start = element->DeclBegins;
    const auto *type = As<TPascalType>(element);
    // A structured type's comment is read around its heading, not around its closing "end".
    const std::int32_t stopLine =
        (type && IsStructuredKind(type->PasTypeKind)) ? start.Line : element->DeclEndLine;
    const auto *routine = As<TAbsSubprog>(element);
    std::string text;
    if (!routine || options.SubprogMode == 0 || options.SubprogMode == 2)
        text = TrimmedComment(start, stopLine, options.FromIncludes, options.AlsoOver, options.AlsoUnder, options);
    if (routine && routine->ImplementationBeginsLoc != start &&
        (options.SubprogMode == 1 || options.SubprogMode == 2)) {
        const TLoc implStart = routine->ImplementationBeginsLoc;
        std::int32_t implStop = routine->CodeBeginsLoc.Line < 0 ? -1 : routine->CodeBeginsLoc.Line - 1;
        if (routine->NumLocalSubprogs > 0) {
            const TAbsSubprog *local = FirstLocalSubprog(routine);
            if (local) implStop = local->DeclBegins.Line < 0 ? -1 : local->DeclBegins.Line - 1;
        }
        if (!text.empty()) text += "\r\n";
        if (!IsLocNone(implStart) && implStop != -1)
            text += TrimmedComment(implStart, implStop, options.FromIncludes, options.AlsoOver, false, options);
    }
    text = std::string(TrimBlanks(text));
    return ConvertUrlMarkup(ConvertCodeMarkup(ConvertImageMarkup(text)));
}

std::string GetPlainComment(const TAbsElement *element, const TCommentOptions &options) {
    std::string text = ExtractComment(element, options);
    constexpr std::string_view open = "<summary>", close = "</summary>";
    if (Utf8Length(text) > 18 && text.starts_with(open)) {
        text.erase(0, open.size());
        if (text.find(close) == text.size() - close.size()) {
            text.erase(text.size() - close.size());
            text = std::string(TrimBlanks(text));
        }
    }
    text = TXmlStreamWriter::EncodeText(text);
    if (options.UpperFirst && !text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = AsciiUpper(text[0]);
    return text;
}

bool IsWellFormedXmlContent(std::string_view text) {
    const std::string wrapped = "<comment>" + std::string(text) + "</comment>";
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) return false;
    xmlDocPtr document = xmlCtxtReadMemory(context, wrapped.data(), static_cast<int>(wrapped.size()), nullptr,
                                           "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool wellFormed = document && context->wellFormed && context->nsWellFormed && context->errNo == 0;
    if (document) xmlFreeDoc(document);
    xmlFreeParserCtxt(context);
    return wellFormed;
}

bool SplitXmlComment(const TAbsElement *element, const TCommentOptions &options, TStringList &tags,
                     TStringList &contents) {
    const std::string text = ExtractComment(element, options);
    if (!IsWellFormedXmlContent(text)) return false;
    return SplitXmlFragment(text, tags, contents);
}

} // namespace tav

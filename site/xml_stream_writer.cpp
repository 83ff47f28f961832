#include "site/xml_stream_writer.h"

#include "foundation/file_utils.h"

#include "foundation/exceptions.h"
#include "foundation/string_list.h"
#include "source/text_trim.h"

namespace tav {

namespace {

constexpr std::string_view ReplacementChar = "\xEF\xBF\xBD"; // U+FFFD

bool IsSafeAscii(unsigned char c) noexcept {
    return c < 0x80 && (c >= 0x20 || c == '\t' || c == '\n' || c == '\r');
}

bool IsBlankChar(char c) noexcept {
    return static_cast<unsigned char>(c) <= ' ';
}

// The tag's name: the text up to its first blank.
std::string_view TagName(std::string_view tag) noexcept {
    std::size_t i = 0;
    while (i < tag.size() && !IsBlankChar(tag[i]))
        ++i;
    return tag.substr(0, i);
}

} // namespace

void AppendXmlSafeText(std::string &out, std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        std::size_t run = i;
        while (run < n && IsSafeAscii(static_cast<unsigned char>(text[run])))
            ++run;
        out.append(text.data() + i, run - i);
        i = run;
        if (i >= n) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) { // a control character
            out.append(ReplacementChar);
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char32_t cp = Utf8Next(text, i);
        const bool invalid = (cp == 0xFFFD && text.substr(start, i - start) != ReplacementChar) ||
                             cp == 0xFFFE || cp == 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF;
        if (invalid)
            out.append(ReplacementChar);
        else
            out.append(text.data() + start, i - start);
    }
}

TXmlStreamWriter::TXmlStreamWriter(bool standalone, bool writeDeclaration, TTextEncoding encoding)
    : FEncoding(encoding) {
    std::string_view encodingPart = "encoding=\"iso-8859-1\" ";
    if (encoding == TTextEncoding::Utf8) {
        FBytes = "\xEF\xBB\xBF";
        encodingPart = "encoding=\"utf-8\" ";
    } else if (encoding == TTextEncoding::Utf16LE) {
        FBytes = "\xFF\xFE";
        encodingPart = "encoding=\"utf-16\" ";
    }
    if (writeDeclaration) {
        std::string line = "<?xml version=\"1.0\" ";
        line += encodingPart;
        line += "standalone=\"";
        line += standalone ? "yes" : "no";
        line += "\"?>";
        WriteLine(line);
    }
}

std::string TXmlStreamWriter::EncodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

void TXmlStreamWriter::Append(std::string_view text) {
    if (FEncoding == TTextEncoding::Utf8) {
        AppendXmlSafeText(FBytes, text);
        return;
    }
    FScratch.clear();
    AppendXmlSafeText(FScratch, text);
    if (FEncoding == TTextEncoding::Utf16LE)
        FBytes += Utf8ToUtf16(FScratch, false);
    else if (FEncoding == TTextEncoding::Utf16BE)
        FBytes += Utf8ToUtf16(FScratch, true);
    else
        FBytes += Utf8ToCp1252(FScratch);
}

void TXmlStreamWriter::WriteIndent() {
    if (FIndent <= 0) return;
    if (FEncoding == TTextEncoding::Utf8)
        FBytes.append(static_cast<std::size_t>(FIndent), ' ');
    else
        Append(std::string(static_cast<std::size_t>(FIndent), ' '));
}

void TXmlStreamWriter::WriteLine(std::string_view text) {
    Append(text);
    if (FEncoding == TTextEncoding::Utf8)
        FBytes += "\r\n";
    else
        Append("\r\n");
}

void TXmlStreamWriter::Write(std::string_view text) {
    if (!text.empty()) Append(text);
}

void TXmlStreamWriter::WriteEncoded(std::string_view text) {
    Write(EncodeText(text));
}

void TXmlStreamWriter::StartElement(std::string_view tag, std::string_view attributes) {
    WriteIndent();
    FIndent += 2;
    std::string line = "<";
    line += tag;
    if (!attributes.empty()) {
        line += ' ';
        line += attributes;
    }
    line += '>';
    WriteLine(line);
    FTagStack.emplace_back(tag);
}

void TXmlStreamWriter::EndElement() {
    if (FTagStack.empty()) return;
    FIndent -= 2;
    WriteIndent();
    std::string line = "</" + FTagStack.back() + ">";
    FTagStack.pop_back();
    WriteLine(line);
}

void TXmlStreamWriter::WriteValueElement(std::string_view tag, std::string_view value, bool encode) {
    if (value.empty()) return;
    WriteIndent();
    Write("<" + std::string(tag) + ">");
    if (encode)
        WriteEncoded(value);
    else
        Write(value);
    WriteLine("</" + std::string(TagName(tag)) + ">");
}

void TXmlStreamWriter::WriteElement(std::string_view tag, std::string_view value) {
    WriteValueElement(tag, value, true);
}

void TXmlStreamWriter::WriteRawElement(std::string_view tag, std::string_view value) {
    WriteValueElement(tag, value, false);
}

void TXmlStreamWriter::WriteEmptyElement(std::string_view tag, std::string_view attributes) {
    WriteIndent();
    std::string line = "<";
    line += tag;
    if (!attributes.empty()) {
        line += ' ';
        line += attributes;
    }
    line += "/>";
    WriteLine(line);
}

void TXmlStreamWriter::SaveToFile(const std::string &fileName) const {
    SaveBytesToFile(fileName, FBytes);
}

bool SplitXmlFragment(std::string_view text, TStringList &tags, TStringList &contents) {
    bool open = false;
    std::string_view openTag;
    std::size_t contentStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = i + 1;
        while (close < text.size() && text[close] != '>' && text[close] != '<')
            ++close;
        if (close >= text.size() || text[close] == '<') return false;
        const std::string_view tag = TrimBlanks(text.substr(i + 1, close - i - 1));
        if (tag.empty()) {
            // nothing to do
        } else if (tag.front() == '/') {
            if (!open) return false;
            if (tag.substr(1) == TagName(openTag)) {
                tags.Add(openTag);
                contents.Add(text.substr(contentStart, i - contentStart));
                open = false;
            }
        } else if (!open) {
            if (tag.back() == '/') {
                tags.Add(tag.substr(0, tag.size() - 1));
                contents.Add(std::string_view());
            } else {
                openTag = tag;
                contentStart = close + 1;
                open = true;
            }
        }
        i = close + 1;
    }
    return !open;
}

} // namespace tav

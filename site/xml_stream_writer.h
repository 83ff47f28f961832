// A line-by-line XML text writer over an in-memory byte buffer in one encoding: the declaration, the five
// escapes, two blanks of indentation per open element, CR LF after every line and a stack of the open
// elements' names, so that closing needs no name. It does not check well-formedness of what callers give
// it, but it never writes a character that XML 1.0 forbids: such characters (and bytes that are no UTF-8)
// become U+FFFD, in escaped and raw text alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/text.h"

namespace tav {

class TStringList;

class TXmlStreamWriter {
public:
    // Writes the encoding's byte-order mark (UTF-8 and UTF-16 LE have one) and, when asked, the
    // declaration line with the encoding's name and standalone "yes" or "no".
    TXmlStreamWriter(bool standalone, bool writeDeclaration, TTextEncoding encoding = TTextEncoding::Utf8);

    // The text with '"', '&', '\'', '<' and '>' replaced by their entities; nothing else changes.
    static std::string EncodeText(std::string_view text);

    void WriteIndent();
    void WriteLine(std::string_view text);
    void Write(std::string_view text);
    void WriteEncoded(std::string_view text);

    // The five element forms. `attributes` is attribute text made by the caller, written as it stands.
    void StartElement(std::string_view tag, std::string_view attributes = {});
    // Closes the innermost open element; nothing with no element open.
    void EndElement();
    // Nothing for an empty value. The tag may carry attributes after a blank; the end tag is its name.
    void WriteElement(std::string_view tag, std::string_view value);
    // As WriteElement, the value written unescaped.
    void WriteRawElement(std::string_view tag, std::string_view value);
    void WriteEmptyElement(std::string_view tag, std::string_view attributes = {});

    const std::string &Bytes() const noexcept { return FBytes; }
    int Indent() const noexcept { return FIndent; }
    int OpenElementCount() const noexcept { return static_cast<int>(FTagStack.size()); }
    // Writes the bytes to the file (through a temporary file and a rename); EFileError on failure.
    void SaveToFile(const std::string &fileName) const;

private:
    void WriteValueElement(std::string_view tag, std::string_view value, bool encode);
    // Appends UTF-8 text in the writer's encoding, forbidden characters replaced.
    void Append(std::string_view text);

    TTextEncoding FEncoding;
    std::string FBytes;
    std::string FScratch;
    std::vector<std::string> FTagStack;
    int FIndent = 0;
};

// `text` with every character that XML 1.0 does not allow (U+0000 to U+0008, U+000B, U+000C, U+000E to
// U+001F, U+FFFE, U+FFFF) and every byte that is not part of valid UTF-8 replaced by U+FFFD, appended
// to `out`.
void AppendXmlSafeText(std::string &out, std::string_view text);

// Cuts a short fragment into its top-level elements: appends each element's tag text (with its
// attributes) to `tags` and its content, unparsed, to `contents`. Text outside elements is dropped.
// False when the fragment is not well enough formed (the pairs found so far stay in the lists).
bool SplitXmlFragment(std::string_view text, TStringList &tags, TStringList &contents);

} // namespace tav

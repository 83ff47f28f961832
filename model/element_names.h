// Output texts of directives, scopes, visibilities, parameter kinds and file-selection settings; the
// names of byte-order marks and their detection; the source excerpt of error messages.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/element_enums.h"
#include "model/locations.h"

namespace tav {

// The names of the directives in the set, in the order the data file lists them.
std::vector<std::string> DirectiveNames(TDirectives directives);

// 25 "System", 26 "Interfaced", 27 "Global", 28 "Local"; else "Unknown scope".
std::string ScopeName(std::uint8_t code);
// 29 "Private" .. 36 "Public/Published"; else empty.
std::string VisibilityName(std::uint8_t code);
// 46 "ValParam" .. 52 "Untyped OutParam"; else "Unknown param".
std::string ParamKindName(std::uint8_t code);
std::string FilesParsedModeText(std::uint8_t mode);
std::string FilesParsedText(std::uint8_t mode);

// The name of a byte-order mark given as its bytes.
std::string PreambleName(std::string_view preamble);

// The length of the byte-order mark at the stream's current position (0 when none) and the encoding it
// names (None when 0); the stream is set to its beginning afterwards. A four-byte UTF-32 mark is
// reported as UTF-16 of length 4.
int DetectStreamEncoding(std::istream &stream, TTextEncoding &encoding);

// "...\r\n", then the up to eleven lines ending at the location's line, each as its row padded to six
// characters and its text with "\r\n", then "...". A line that cannot be read ends the excerpt.
std::string SourceContextText(TLoc loc);

} // namespace tav

namespace tav {

class TAbsElement;

// Appends the names of the element's directives (see DirectiveNames).
void AddDirectiveNames(TStringList &list, const TAbsElement *element);
// The visibility text of a base element's visibility; empty for any other object.
std::string ElementVisibilityName(const TAbsElement *element);
// The word for the kind of element in the data file ("Typed Constant", "Main Block", "Class", ...).
std::string ElementKindName(const TAbsElement *element);
// The identifier kind of a routine by its exact class; ikUnknown for everything else.
TPascalIdKind ElementClassKind(const TAbsElement *element) noexcept;
// The name, followed by "<n>" for a base element with n > 0 generic parameters.
std::string GenericDisplayName(const TAbsElement *element);
std::string GenericDisplayFullName(const TAbsElement *element);

} // namespace tav

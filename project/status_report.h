// The line forms of the status report "_Status.txt" (TDsProjectHandler::WriteStatusReport): labelled
// lines, sorted field lists, wrapped lists and the wrapped error text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/string_list.h"

namespace tav {

inline constexpr std::size_t StatusLabelWidth = 26;

// The label padded with blanks to 26 characters (left as it is when longer), then the value.
std::string StatusLine(std::string_view Label, std::string_view Value);

// The ";"-fields of Text sorted without regard to case (equal fields keep their order): the first after
// the label, each further one on a line of its own after 26 blanks, then an empty line. An empty Text
// gives the label with "(none)" and no empty line.
void WriteSortedFieldList(TStringList &Lines, std::string_view Label, std::string_view Text);

// The items in order, joined by ";" on lines below 77 characters, continuation lines indented by 26
// blanks, no line ending with ";"; then an empty line. An empty list gives the label with "(none)".
void WriteWrappedList(TStringList &Lines, std::string_view Label, const TStringList &List);

// Text cut into lines of at most MaxChars characters. Lines break after a blank, a hyphen or a tab,
// never inside text enclosed in single or double quotes; the blanks at a break are dropped, the line
// breaks of the text are kept, and a word longer than MaxChars stays whole on a line of its own.
std::vector<std::string> WrapText(std::string_view Text, std::size_t MaxChars);

} // namespace tav

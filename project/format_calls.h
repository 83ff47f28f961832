// Collects the calls of the runtime library's Format routine while the parser reads the code: the format
// string as far as literals and string constants give it, and a classification of every element of the
// argument array. Finished calls go to the analysis context's FormatCalls, inner calls first.
#pragma once

#include <string_view>
#include <vector>

#include "project/format_call.h"

namespace tav {

class TFormatCallCollector {
public:
    // Callee is one of the Format routines noted while parsing, and the call lies in reported source.
    bool IsFormatCall(const TAbsElement *callee, TLoc loc) const;
    void BeginCall(TAbsElement *callee, TLoc loc);
    // A token of the format-string argument of the innermost call.
    void AddFormatText(TToken tokenKind, const TAbsElement *element, std::string_view text);
    // Starts the next element of the argument array of the innermost call.
    void BeginArgument();
    // Records a token of the current element of the argument array; with `insert` the token goes before
    // the tokens that its designator recorded (see the source).
    void AddArgumentToken(TToken tokenKind, TAbsElement *element, bool insert);
    int CurrentArgTokenCount() const noexcept;
    // Finishes the innermost call: classifies its arguments and appends it to the context's FormatCalls.
    void EndCall();
    // Forgets the calls still open (a build that failed or was cancelled left them).
    void Reset() noexcept;
    bool Empty() const noexcept { return Calls.empty(); }

private:
    std::vector<TRawFormatCall> Calls;
    // Per open call: the token counts of the current argument the parser asked for, in order.
    mutable std::vector<std::vector<int>> CountQueries;
};

// The type of one element as an element of a Format argument array.
TFormatArgType FormatElementType(const TAbsElement *element);
// The type of a token without element.
TFormatArgType FormatLiteralType(TToken tokenKind) noexcept;
// Sets the type of every argument of the call from its recorded tokens.
void ClassifyFormatArguments(TRawFormatCall &call);

// The process-wide collector the parser drives.
TFormatCallCollector &FormatCallCollector();

} // namespace tav

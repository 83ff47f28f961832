// Calls: argument lists, the call graph, and the choice among overloads.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

TAbsSubprog *TCodeParser::ParseCall(TAbsSubprog *routine) {
    return routine;
}
void TCodeParser::ParseCallArguments(TAbsSubprog *) {}
void TCodeParser::AddLiteralArgument(TToken, int) {}
void TCodeParser::AddElementArgument(TAbsElement *, int, TAbsElement *) {}
TAbsSubprog *TCodeParser::ChooseOverload() {
    return nullptr;
}

} // namespace tav

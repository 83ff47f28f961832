// Method headings, parameter lists, result types and routine directives.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

void TCodeParser::ParseMemberHeading(TPascalIdKind, TPascalType *) {}
void TCodeParser::ResolveMethodResolutions(TPascalType *) {}
void TCodeParser::ParseParameterList(TAbsSubprog *, bool) {}
void TCodeParser::ParseResultType(TAbsSubprog *) {}
void TCodeParser::AddDirective(TAbsElement *, TDirective) {}

} // namespace tav

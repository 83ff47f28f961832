// Declared values: the initial values of constants, variables and parameters, and their value texts.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

void TCodeParser::ParseDeclaredValue(TAbsElement *, TPascalType *, bool, bool, bool) {}

} // namespace tav

// Property declarations.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

void TCodeParser::ParseProperty(TPasTypeKind, TPascalType *) {}

} // namespace tav

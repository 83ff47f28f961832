// Record bodies and their variant parts.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

void TCodeParser::ParseRecordBody(TPascalType *) {}
void TCodeParser::ParseVariantPart(TPascalType *) {}

} // namespace tav

// Generic parameter and argument lists, instances, and the qualified names of method implementations.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

int TCodeParser::ParseGenericParams(TPascalType *) {
    return 0;
}
void TCodeParser::ParseGenericArgs(TAbsElement *&) {}
TAbsElement *TCodeParser::ParseQualifiedMethodName(TPascalIdKind) {
    return nullptr;
}

} // namespace tav

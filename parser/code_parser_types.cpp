// Type sections and type declarations.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

void TCodeParser::ParseTypeSection(TPascalType *) {
    ParseTypeSection();
}
void TCodeParser::ParseTypeDeclaration(TPascalType *) {}
TPascalType *TCodeParser::ParseType(TAbsElement *, bool, bool) {
    return nullptr;
}
void TCodeParser::ParseAbsoluteClause() {}
void TCodeParser::ParseHintDirectives(TAbsElement *) {}
void TCodeParser::SetTypeKindOfDeclared(TPasTypeKind) {}
void TCodeParser::SetTypeOfDeclared(TPascalType *) {}
void TCodeParser::SetEndLineOfDeclared() {}

} // namespace tav

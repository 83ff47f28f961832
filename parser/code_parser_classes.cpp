// Class, object and interface bodies: ancestors, visibility, fields, nested sections.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

void TCodeParser::ParseClassBody(TPascalType *) {}
void TCodeParser::ParseObjectBody(TPascalType *) {}
void TCodeParser::ParseInterfaceBody(TPascalType *, bool) {}
void TCodeParser::ParseAncestorList(bool, TPascalType *) {}
TPascalType *TCodeParser::ResolveListedType(TPasTypeKind, bool) {
    return nullptr;
}
void TCodeParser::ParseGuid() {}
void TCodeParser::ParseFieldList(bool, TPascalType *, bool) {}
void TCodeParser::ParseConstSection(TPascalType *) {
    ParseConstSection();
}

} // namespace tav

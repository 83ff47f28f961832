// Array, enumeration, set, file, string and procedural types.
// Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

TPascalType *TCodeParser::ParseArrayType(bool) {
    return nullptr;
}
void TCodeParser::ParseEnumeration(TAbsElement *, bool) {}
void TCodeParser::ParseSetType(TAbsElement *) {}
void TCodeParser::ParseFileType() {}
TPascalType *TCodeParser::ParseStringType(bool) {
    return nullptr;
}
void TCodeParser::ParseProceduralType(bool) {}
void TCodeParser::ParseTypeOf() {}

} // namespace tav

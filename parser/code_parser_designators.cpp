// Designators: names, qualifiers, member access, indexes and typecasts, and the registration of every
// identifier they resolve. Not written yet: each stub below does nothing.
#include "parser/code_parser.h"

namespace tav {

TAbsElement *TCodeParser::ParseDesignator(TPascalIdKinds, TPascalType *, TAbsSubprog *, int, TAbsElement *,
                                          bool) {
    return nullptr;
}
void TCodeParser::ParseUnitQualifier(int &moduleIndex) {
    moduleIndex = -1;
}
int TCodeParser::FindModuleByQualifier(const std::string &) const {
    return -1;
}
void TCodeParser::RecordFreeCall(TAbsElement *) {}
void TCodeParser::AddWithSubject(TAbsElement *, TAbsElement *, bool) {}
void TCodeParser::ParseExpression(std::uint8_t, TAbsSubprog *, int, TAbsElement *, bool) {
    ParseExpression();
}
bool TCodeParser::ParseBracketContent() {
    ReadBracketed();
    return false;
}
void TCodeParser::RecordBooleanComparison() {}

} // namespace tav

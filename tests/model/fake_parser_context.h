// A parser context for tests: every answer is a field the test sets.
#pragma once

#include <set>

#include "model/element_classes.h"
#include "model/parser_context.h"

namespace tav::testing {

class TFakeParserContext : public TParserContext {
public:
    TLoc LastIdentLoc() const override { return Ident; }
    bool InCodeType(std::uint8_t code) const override { return CodeTypes.count(code) > 0; }
    std::uint8_t StatSeqNo() const override { return Seq; }
    TCtxToken CurrentToken() const override { return Token; }
    TCtxToken PreviousToken() const override { return Previous; }
    TCtxToken NextToken() const override { return Next; }
    bool NextIsBooleanLiteral() const override { return NextBoolean; }
    bool CurrentKeywordIsIn() const override { return KeywordIn; }
    bool InDeclType(std::uint8_t code) const override { return DeclTypes.count(code) > 0; }
    bool InLoop() const override { return Loop; }
    bool InConditionalStatement() const override { return Conditional; }
    bool InThenBranch() const override { return ThenBranch; }
    bool InElseBranch() const override { return ElseBranch; }
    bool InAssignmentTarget() const override { return Target; }
    bool InAssignmentSource() const override { return Source; }
    int SubprogramDepth() const override { return Depth; }
    bool HasSteerType() const override { return SteerType; }
    TAbsElement *FirstTypecast() const override { return Typecast; }
    TAbsElement *CurrentDeclaration() const override { return Declaration; }
    bool DeclarationStackEmpty() const override { return Declaration == nullptr; }
    TAbsElement *PrevElement() const override { return Prev; }
    TPascalParameter *FormalParam() const override { return Param; }
    TAbsElement *AssignmentTarget() const override { return AssignTarget; }
    void SetAssignmentSource(TAbsElement *element) override { AssignSource = element; }
    std::uint8_t SectionScope() const override { return Scope; }
    std::uint8_t SectionCode() const override { return Section; }

    TLoc Ident = {0, 5};
    std::uint8_t Seq = 7;
    std::set<std::uint8_t> CodeTypes, DeclTypes;
    TCtxToken Token = TCtxToken::Other, Previous = TCtxToken::Other, Next = TCtxToken::Other;
    bool NextBoolean = false, KeywordIn = false, Loop = false, Conditional = false, ThenBranch = false,
         ElseBranch = false, Target = false, Source = false, SteerType = false;
    int Depth = 0;
    TAbsElement *Typecast = nullptr;
    TAbsElement *Declaration = nullptr;
    TAbsElement *Prev = nullptr;
    TPascalParameter *Param = nullptr;
    TAbsElement *AssignTarget = nullptr;
    TAbsElement *AssignSource = nullptr;
    std::uint8_t Scope = 27;
    std::uint8_t Section = 2;
};

} // namespace tav::testing

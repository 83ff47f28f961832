// Variable, constant, label and exports sections, and the type-section hook.
#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/object_handler.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"
#include "predefined/predefined_builder.h"
#include "source/conditional_symbols.h"

namespace tav {

namespace {

bool IsStringLiteral(TToken kind) noexcept {
    return kind == TToken::toAnsiString || kind == TToken::toUnicodeString;
}

} // namespace

// ---- Sections.

void TCodeParser::ParseVarSection() {
    TParserToken &t = Token();
    NextToken();
    while (IsName(t)) {
        ParseVariableDeclaration(false);
        if (t.Kind == TToken::toSemicolon) NextToken();
    }
    t.Advance = false;
}

void TCodeParser::ParseVariableDeclaration(bool inlineDeclaration) {
    TParserToken &t = Token();
    std::vector<TPascalVariable *> variables;
    std::vector<TAbsElement *> &declared = Context().DeclarationList;
    declared.clear();
    for (;;) {
        if (!IsName(t)) Error(25);
        variables.push_back(ObjectHandler().AddVariable(Location()));
        variables.back()->SetFlag(TElementFlag::InlineVar, inlineDeclaration);
        Registrator().RegisterDeclaration(Location(), variables.back());
        declared.push_back(variables.back());
        NextToken();
        if (t.Kind != TToken::toComma) break;
        NextToken();
    }
    Variables.insert(Variables.end(), variables.begin(), variables.end());
    if (t.Kind == TToken::toColon) {
        const TBufToken &next = StatementBuf().PeekNext();
        if (next.Kind == TToken::toLeftPar || next.Keyword == Kw::Set) {
            // An enumeration or set written in the declaration gets a type of its own.
            TPascalType *direct = ObjectHandler().AddDirectType(Location());
            ParseType(direct, false, false);
            for (TPascalVariable *v : variables) {
                v->SetPasType(direct);
                v->SetPasTypeKind(direct->PasTypeKind);
                v->BaseType = direct->BaseType;
                v->BaseTypeKind = direct->BaseTypeKind;
            }
        } else {
            ParseType(nullptr, false, false);
        }
        if (t.Kind == TToken::toSymbol && DirectiveCode(t.Text) == Kw::Absolute) ParseAbsoluteClause();
    } else if (!inlineDeclaration || (t.Kind != TToken::toAssignment && t.Keyword != Kw::In)) {
        Error(26);
    }
    // Hint directives and absolute.
    while (t.Kind == TToken::toSymbol && !HasNoIdentifierId(t.Keyword) && DirectiveCode(t.Text) != 0) {
        NextToken();
        if (IsStringLiteral(t.Kind) || IsName(t)) NextToken();
    }
    if (t.Kind == TToken::toEquals) {
        // An initial value is allowed for global variables only.
        if (TopRoutine() && !inlineDeclaration) Error(251);
        ParseTypedValue(variables.front());
    } else if (t.Kind == TToken::toAssignment && inlineDeclaration) {
        // An untyped inline variable takes the type of its value.
        if (variables.size() == 1 && !variables[0]->PasType) PendingInlineVar = variables[0];
        InlineVarAssigned = false;
        ParseExpression(0, nullptr, -1, nullptr, false);
        PendingInlineVar = nullptr;
    }
}

void TCodeParser::ParseTypedValue(TAbsTypedElement *element) {
    // Record, array and procedural values with their field names, addresses and routine names; a
    // variable's value names no constant that it could take its value text from.
    Context().PushDeclType(MinorDecl::TypedConstValue);
    TAbsElement *expected = element->PasType ? element->PasType : element->BaseType;
    ParseDeclaredValue(As<TPascalConstant>(element), As<TPascalType>(expected), false, false, false);
    Context().PopDeclType(MinorDecl::TypedConstValue);
}

void TCodeParser::ParseConstantDeclaration(bool inlineDeclaration) {
    (void)inlineDeclaration;
    TParserToken &t = Token();
    if (!IsName(t)) Error(88);
    TPascalConstant *constant =
        ObjectHandler().AddConstant(Location(), nullptr, Context().InDeclType(MinorDecl::ResourceString));
    Constants.push_back(constant);
    Registrator().RegisterDeclaration(Location(), constant);
    Context().DeclarationList.assign(1, constant);
    NextToken();
    const bool typed = t.Kind == TToken::toColon;
    if (typed) ParseType(constant, false, false);
    if (t.Kind != TToken::toEquals) Error(89);
    if (typed) {
        ParseTypedValue(constant);
    } else {
        ParseDeclaredValue(constant, nullptr, false, false, true);
    }
}

void TCodeParser::ParseLabelSection() {
    TParserToken &t = Token();
    for (;;) {
        NextToken();
        if (!IsName(t) && t.Kind != TToken::toInteger) Error(90);
        Labels.push_back(ObjectHandler().AddLabel(Location()));
        Registrator().RegisterDeclaration(Location(), Labels.back());
        NextToken();
        if (t.Kind == TToken::toSemicolon) return;
        if (t.Kind != TToken::toComma) Error(6);
    }
}

void TCodeParser::ParseExports() {
    TParserToken &t = Token();
    for (;;) {
        NextToken();
        if (!IsName(t)) Error(157);
        TExportEntry entry;
        entry.Name = t.Text;
        while (StatementBuf().PeekNext().Kind == TToken::toDot) {
            NextToken();
            NextToken();
            entry.Name += '.';
            entry.Name += t.Text;
        }
        NextToken();
        if (t.Kind == TToken::toLeftPar) {
            ReadParenthesized();
            NextToken();
        }
        for (int guard = 0; t.Kind == TToken::toSymbol; ++guard) {
            const TKeywordCode d = t.Keyword ? t.Keyword : DirectiveCode(t.Text);
            if (d == Kw::Resident) {
                entry.Resident = true;
                NextToken();
            } else if (d == Kw::Index || d == Kw::Name) {
                (d == Kw::Index ? entry.Index : entry.ExportName) = StatementBuf().PeekNext().Text;
                ParseClauseValue();
            } else {
                Error(158);
            }
        }
        Exports.push_back(entry);
        if (t.Kind == TToken::toSemicolon) return;
        if (t.Kind != TToken::toComma) Error(158);
    }
}

std::string TCodeParser::ParseTypeName() {
    // Current token ":"; reads the type up to the token that ends it.
    TParserToken &t = Token();
    NextToken();
    std::string name(t.Text);
    // A type named by a name resolves like any designator in a type position.
    if (IsName(t)) ParseDesignator(IdKindBit(ikType), nullptr, nullptr, -1, nullptr, false);
    int depth = 0;
    for (int guard = 0; t.Kind != TToken::toEndOfFile; ++guard) {
        if (t.Kind == TToken::toLeftPar || t.Kind == TToken::toLeftBrack) {
            if (++depth > MaxParserNesting) Error(NestingTooDeepError);
        } else if (t.Kind == TToken::toRightPar || t.Kind == TToken::toRightBrack) {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0 && (t.Kind == TToken::toSemicolon || t.Kind == TToken::toEquals ||
                                  t.Kind == TToken::toAssignment)) {
            break;
        } else if (depth == 0 && t.Kind == TToken::toSymbol && HasNoIdentifierId(t.Keyword) &&
                   t.Keyword != Kw::Array && t.Keyword != Kw::Of && t.Keyword != Kw::String &&
                   t.Keyword != Kw::Set && t.Keyword != Kw::File && t.Keyword != Kw::Packed &&
                   t.Keyword != Kw::Record && t.Keyword != Kw::Procedure && t.Keyword != Kw::Function &&
                   t.Keyword != Kw::Object) {
            break;
        }
        NextToken();
    }
    return name;
}

} // namespace tav

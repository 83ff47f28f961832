// Variable, constant, label and exports sections, and the type-section hook.
#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "parser/object_handler.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/parser_context.h"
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
    for (;;) {
        if (!IsName(t)) Error(25);
        variables.push_back(NewPascalVariable(t.Text, Location(), DeclarationLevel()));
        Declare(variables.back());
        NextToken();
        if (t.Kind != TToken::toComma) break;
        NextToken();
    }
    Variables.insert(Variables.end(), variables.begin(), variables.end());
    if (t.Kind == TToken::toColon) {
        const std::string typeName = ParseTypeName();
        if (TAbsElement *type = Predefined().RegisteredByName(AsciiLowerCase(typeName)))
            if (auto *pascalType = As<TAbsBaseElement>(type))
                for (TPascalVariable *v : variables)
                    v->SetPasType(pascalType);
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
        NextToken();
        ParseExpression();
    } else if (t.Kind == TToken::toAssignment && inlineDeclaration) {
        NextToken();
        // An untyped inline variable takes the type of its value.
        if (variables.size() == 1 && !variables[0]->PasType && IsStringLiteral(t.Kind)) {
            const TToken next = StatementBuf().PeekNext().Kind;
            if (next == TToken::toSemicolon || next == TToken::toEndOfFile) {
                const bool oneChar = t.Text.size() == 1;
                const TSimpleType simple =
                    oneChar && Target() < 20 ? TSimpleType::Char : TSimpleType::UnicodeString;
                if (TPascalType *type = Predefined().Types.Simple[static_cast<std::size_t>(simple)])
                    variables[0]->SetPasType(type);
            }
        }
        ParseExpression();
    }
}

void TCodeParser::ParseConstantDeclaration(bool inlineDeclaration) {
    (void)inlineDeclaration;
    TParserToken &t = Token();
    if (!IsName(t)) Error(88);
    TPascalConstant *constant = NewPascalConstant(t.Text, Location(), DeclarationLevel(), 0);
    Constants.push_back(constant);
    Declare(constant);
    Context().DeclarationList.assign(1, constant);
    NextToken();
    const bool typed = t.Kind == TToken::toColon;
    if (typed) ParseTypeName();
    if (t.Kind != TToken::toEquals) Error(89);
    if (typed) {
        Context().PushDeclType(MinorDecl::TypedConstValue);
        ParseDeclaredValue(constant, nullptr, false, false, false);
        Context().PopDeclType(MinorDecl::TypedConstValue);
    } else {
        ParseDeclaredValue(constant, nullptr, false, false, true);
    }
}

void TCodeParser::ParseLabelSection() {
    TParserToken &t = Token();
    for (;;) {
        NextToken();
        if (!IsName(t) && t.Kind != TToken::toInteger) Error(90);
        Labels.push_back(NewJumpLabel(t.Text, Location(), DeclarationLevel()));
        Declare(Labels.back());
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
            entry.Name += '.' + t.Text;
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
                NextToken();
                (d == Kw::Index ? entry.Index : entry.ExportName) = t.Text;
                ParseExpression();
            } else {
                Error(158);
            }
        }
        Exports.push_back(entry);
        if (t.Kind == TToken::toSemicolon) return;
        if (t.Kind != TToken::toComma) Error(158);
    }
}

// ---- Hooks of the declaration parsers.

void TCodeParser::ParseTypeSection() {
    // The type declarations are read over, except that class, object and interface types are declared
    // and their bodies read by the class body readers.
    TParserToken &t = Token();
    std::string typeName;
    TLoc typeLoc = LocNone;
    int depth = 0;
    NextToken();
    for (int guard = 0; t.Kind != TToken::toEndOfFile; ++guard) {
        if (depth == 0 && t.Kind == TToken::toSymbol && HasNoIdentifierId(t.Keyword) &&
            t.Keyword != Kw::Class && t.Keyword != Kw::Record && t.Keyword != Kw::Object &&
            t.Keyword != Kw::Interface && t.Keyword != Kw::Packed && t.Keyword != Kw::Array &&
            t.Keyword != Kw::Set && t.Keyword != Kw::Of && t.Keyword != Kw::File && t.Keyword != Kw::String &&
            t.Keyword != Kw::Procedure && t.Keyword != Kw::Function && t.Keyword != Kw::Dispinterface &&
            t.Keyword != Kw::To) {
            break;
        }
        if (depth == 0 && IsName(t) && StatementBuf().PeekNext().Kind == TToken::toLeftChevron) {
            // A generic type: its parameter list is read over.
            const std::string name = t.Text;
            const TLoc loc = Location();
            NextToken();
            for (int level = 0; t.Kind != TToken::toEndOfFile; NextToken()) {
                if (t.Kind == TToken::toLeftChevron) ++level;
                if (t.Kind == TToken::toRightChevron && --level == 0) break;
            }
            if (StatementBuf().PeekNext().Kind == TToken::toEquals) {
                typeName = name;
                typeLoc = loc;
            }
        } else if (depth == 0 && IsName(t) && StatementBuf().PeekNext().Kind == TToken::toEquals) {
            typeName = t.Text;
            typeLoc = Location();
        }
        if (depth == 0 && !typeName.empty() && t.PreviousText == "=" && t.Kind == TToken::toSymbol &&
            (t.Keyword == Kw::Class || t.Keyword == Kw::Object || t.Keyword == Kw::Interface ||
             t.Keyword == Kw::Dispinterface)) {
            TPascalType *type = nullptr;
            if (AnalysisGlobals && AnalysisGlobals->Identifiers)
                type = PendingTypes.Find(AnalysisGlobals->Identifiers->IndexOf(AsciiLowerCase(typeName)));
            if (type) {
                PendingTypes.Remove(type);
            } else {
                Context().TokenText = typeName;
                type = ObjectHandler().AddType(typeName, nullptr, typeLoc);
                Declare(type);
            }
            const TKeywordCode keyword = t.Keyword;
            typeName.clear();
            if (keyword == Kw::Class)
                ParseClassBody(type);
            else if (keyword == Kw::Object)
                ParseObjectBody(type);
            else
                ParseInterfaceBody(type, keyword == Kw::Dispinterface);
            if (!t.Advance && t.Kind != TToken::toSemicolon) continue;
        } else if (t.Kind == TToken::toSymbol && t.Keyword == Kw::Record) {
            if (++depth > MaxParserNesting) Error(NestingTooDeepError);
        } else if (t.Kind == TToken::toSymbol && t.Keyword == Kw::End && depth > 0) {
            --depth;
        } else if (t.Kind == TToken::toLeftPar) {
            ReadParenthesized();
        }
        NextToken();
    }
    t.Advance = false;
}

std::string TCodeParser::ParseTypeName() {
    // Current token ":"; reads the type up to the token that ends it.
    TParserToken &t = Token();
    NextToken();
    std::string name = t.Text;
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

// Array, enumeration, set, file, string and procedural types and `type of`: each reader writes the kind,
// type and element type it reads into the elements of the current declaration.
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_pools.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/object_handler.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "predefined/predefined_builder.h"

namespace tav {

namespace {

// 10, 12 and 14: the targets that know `array[,]`.
const TTargetSet &OpenBoundTargets() {
    static const TTargetSet set = [] {
        TTargetSet s;
        s.set(10).set(12).set(14);
        return s;
    }();
    return set;
}

TPascalType *SimpleType(TSimpleType t) noexcept {
    return Predefined().Types.Get(t);
}

} // namespace

// Reads the contents of a bracket whose "[" is current, up to its "]" (current on return).
static void ReadBracketExpression(TCodeParser &p, int endOfTextError) {
    TParserToken &t = p.Token();
    p.ParseExpression(2, nullptr, -1, nullptr, false);
    // What the expression left of the bracket is read over.
    for (int depth = 0;; p.NextToken()) {
        if (t.Kind == TToken::toEndOfFile) p.Error(endOfTextError);
        if (t.Kind == TToken::toLeftBrack) {
            ++depth;
        } else if (t.Kind == TToken::toRightBrack) {
            if (depth == 0) break;
            --depth;
        }
    }
}

TPascalType *TCodeParser::ParseArrayType(bool isParameter) {
    TParserToken &t = Token();
    bool bracketSeen = false;
    for (;;) {
        NextToken();
        switch (t.Kind) {
        case TToken::toEndOfFile:
            Error(79);
        case TToken::toSymbol:
            if (!IsReservedToken(t)) {
                if (DirectiveCode(t.Text) == Kw::Absolute) ParseAbsoluteClause();
                t.Advance = false;
                return nullptr;
            }
            if (t.Keyword == Kw::End) {
                t.Advance = false;
                return nullptr;
            }
            if (t.Keyword != Kw::Of) Error(76);
            if (!bracketSeen) SetTypeKindOfDeclared(ktArrayDyn);
            return ParseType(nullptr, false, false);
        case TToken::toEquals:
        case TToken::toRightPar:
        case TToken::toRightBrack:
        case TToken::toSemicolon:
            Context().DeclarationList.clear();
            t.Advance = false;
            return nullptr;
        case TToken::toLeftBrack: {
            if (isParameter) Error(77);
            TPasTypeKind kind = ktArrayStat;
            if (StatementBuf().PeekNext().Kind == TToken::toComma) {
                CheckTargetSet(OpenBoundTargets());
                kind = ktArrayDyn;
            }
            SetTypeKindOfDeclared(kind);
            bracketSeen = true;
            ReadBracketExpression(*this, 79);
            break;
        }
        case TToken::toRightChevron:
            t.Advance = false;
            return nullptr;
        default:
            Error(78);
        }
    }
}

void TCodeParser::ParseEnumeration(TAbsElement *declared, bool inSet) {
    TParserToken &t = Token();
    const TPasTypeKind kind = inSet ? ktSet : ktEnum;
    SetTypeKindOfDeclared(kind);
    if (auto *typed = As<TAbsTypedElement>(declared)) typed->SetPasTypeKind(kind);
    auto *enumType = As<TAbsBaseElement>(declared);
    TPascalConstant *last = nullptr;
    EnterNesting();
    NextToken();
    for (int depth = 1;;) {
        t.Advance = true;
        switch (t.Kind) {
        case TToken::toEndOfFile:
            Error(114);
        case TToken::toSymbol:
            if (IsReservedToken(t)) Error(112);
            last = ObjectHandler().AddEnumValue(Location(), declared);
            if (enumType) last->SetPasType(enumType);
            break;
        case TToken::toEquals:
            CheckMinTarget(6);
            ParseDeclaredValue(last, As<TPascalType>(declared), true, false, false);
            t.Advance = false;
            break;
        case TToken::toLeftPar:
            if (++depth > MaxParserNesting) Error(NestingTooDeepError);
            break;
        case TToken::toRightPar:
            if (depth == 1) {
                NextToken();
                t.Advance = false;
                LeaveNesting();
                return;
            }
            --depth;
            break;
        case TToken::toAnsiString:
        case TToken::toUnicodeString:
        case TToken::toInteger:
        case TToken::toFloat:
        case TToken::toSemicolon:
        case TToken::toComma:
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toLeftChevron:
        case TToken::toRightChevron:
            break;
        default:
            Error(113);
        }
        if (t.Advance) NextToken();
    }
}

void TCodeParser::ParseSetType(TAbsElement *declared) {
    SetTypeKindOfDeclared(ktSet);
    ExpectKeyword(Kw::Of);
    ParseType(declared, false, true);
}

void TCodeParser::ParseFileType() {
    TParserToken &t = Token();
    TPContext &c = Context();
    for (;;) {
        NextToken();
        if (t.Kind == TToken::toEndOfFile) Error(139);
        if (t.Kind == TToken::toSymbol && t.Keyword == Kw::Of) {
            if (IsDotNetTarget()) Error(136);
            SetTypeKindOfDeclared(ktFileTyped);
            ParseType(nullptr, false, false);
            c.DeclarationList.clear();
            if (t.Kind == TToken::toSymbol && DirectiveCode(t.Text) == Kw::Absolute) ParseAbsoluteClause();
            if (t.Kind != TToken::toSemicolon && t.Keyword != Kw::End) Error(137);
            t.Advance = false;
            return;
        }
        // A last field without ";" before the record's end ends the type as ";" does.
        if (t.Kind == TToken::toRightPar || t.Kind == TToken::toSemicolon ||
            (t.Kind == TToken::toSymbol && t.Keyword == Kw::End)) {
            SetTypeKindOfDeclared(ktFileUntyped);
            c.DeclarationList.clear();
            t.Advance = false;
            return;
        }
        if (t.Kind != TToken::toSymbol) Error(138);
    }
}

TPascalType *TCodeParser::ParseStringType(bool keepStrings) {
    TParserToken &t = Token();
    const std::uint8_t target = Target();
    TPascalType *result = SimpleType(target < 2    ? TSimpleType::ShortString
                                     : target < 15 ? TSimpleType::AnsiString
                                                   : TSimpleType::UnicodeString);
    auto finish = [&]() {
        t.Advance = false;
        if (!keepStrings) SetTypeOfDeclared(result);
        return result;
    };
    for (;;) {
        NextToken();
        switch (t.Kind) {
        case TToken::toEndOfFile:
            Error(232);
        case TToken::toSymbol:
            if (t.Keyword != Kw::Of) {
                const TKeywordCode d = t.Keyword ? t.Keyword : DirectiveCode(t.Text);
                if (d == Kw::Absolute) {
                    // The variables take their type before the clause empties the declaration.
                    if (!keepStrings) SetTypeOfDeclared(result);
                    ParseAbsoluteClause();
                }
                ParseHintDirectives(nullptr);
            }
            return finish();
        case TToken::toInteger:
        case TToken::toRightChevron:
            break;
        case TToken::toEquals:
        case TToken::toRightPar:
        case TToken::toRightBrack:
        case TToken::toSemicolon:
            return finish();
        case TToken::toLeftBrack:
            result = SimpleType(TSimpleType::ShortString);
            ReadBracketExpression(*this, 232);
            break;
        case TToken::toAssignment: {
            if (target < 76) Error(231);
            // An inline variable with a type and an initial value.
            const TLoc loc = Location();
            if (!keepStrings) SetTypeOfDeclared(result);
            for (TAbsElement *e : Context().DeclarationList)
                if (auto *v = As<TAbsBaseElement>(e); v && v->HasFlag(TElementFlag::InlineVar))
                    Registrator().RegisterWrite(loc, v, v->GetName(), 0);
            ParseExpression(0, nullptr, -1, nullptr, false);
            t.Advance = false;
            return result;
        }
        default:
            Error(231);
        }
    }
}

void TCodeParser::ParseProceduralType(bool isFunction) {
    TParserToken &t = Token();
    TPContext &c = Context();
    SetTypeKindOfDeclared(ktProceduralType);
    const TLoc loc = Location();
    TAbsSubprog *signature = nullptr;
    if (isFunction) {
        signature = NewPascalFunction("", loc, c.DeclarationLevel);
        if (AnalysisGlobals) AnalysisGlobals->IdLists[ilFunctions]->Add(signature);
    } else {
        signature = NewPascalProcedure("", loc, c.DeclarationLevel);
        if (AnalysisGlobals) AnalysisGlobals->IdLists[ilProcedures]->Add(signature);
    }
    signature->SetFlag(TElementFlag::ProcTypeSub, true);
    const std::vector<TAbsElement *> declared = c.DeclarationList;
    std::int32_t endLine = t.Line;
    NextToken();
    for (bool finished = false; !finished;) {
        t.Advance = true;
        switch (t.Kind) {
        case TToken::toEndOfFile:
            Error(173);
        case TToken::toLeftPar:
            ParseParameterList(signature, false);
            break;
        case TToken::toColon:
            if (!isFunction) Error(171);
            ParseResultType(signature);
            break;
        case TToken::toLeftBrack:
            ParseBracketContent();
            break;
        case TToken::toSemicolon:
            break;
        case TToken::toEquals:
        case TToken::toRightPar:
            t.Advance = false;
            finished = true;
            break;
        case TToken::toSymbol: {
            if (t.Keyword == Kw::Of) {
                CheckMinTarget(1);
                ExpectKeyword(Kw::Object);
                break;
            }
            if (IsReservedToken(t)) {
                t.Advance = false;
                finished = true;
                break;
            }
            const TKeywordCode d = DirectiveCode(t.Text);
            // After a semicolon, a name followed by ":" or "," starts the next declaration even when it
            // is spelled like a directive.
            const TToken after = StatementBuf().PeekNext().Kind;
            if (Context().PreviousTokenKind == TToken::toSemicolon &&
                (after == TToken::toColon || after == TToken::toComma)) {
                t.Advance = false;
                finished = true;
                break;
            }
            switch (d) {
            case 0:
            case Kw::Private:
            case Kw::Protected:
            case Kw::Public:
            case Kw::Published:
            case Kw::Read:
            case Kw::Strict:
            case Kw::Write:
                t.Advance = false;
                finished = true;
                break;
            case Kw::Cdecl:
            case Kw::Export:
            case Kw::Far:
            case Kw::Near:
            case Kw::Pascal:
            case Kw::Register:
            case Kw::Safecall:
            case Kw::Stdcall:
            case Kw::Varargs:
                // Calling conventions may come in any order, with or without semicolons between them,
                // before "of object" and before the "=" of a typed constant's value.
                if (d == Kw::Stdcall && StatementBuf().PeekNext().Keyword == Kw::Of) {
                    NextToken();
                    NextToken();
                }
                break;
            default:
                ParseDeclaredValue(nullptr, nullptr, false, false, false);
                t.Advance = false;
                finished = true;
                break;
            }
            break;
        }
        default:
            Error(172);
        }
        if (!finished && t.Advance) {
            endLine = t.Line;
            NextToken();
        }
    }
    for (TAbsElement *e : declared) {
        if (auto *typed = As<TAbsTypedElement>(e)) typed->ProcTypeSub = signature;
        if (auto *type = As<TPascalType>(e)) {
            signature->PasType = type;
            // The declaration ends with its last directive, not on the line where the next one begins.
            if (type->DeclBegins.ModIndex == ModIndex && endLine >= type->DeclBegins.Line)
                type->DeclEndLine = endLine;
        }
    }
}

void TCodeParser::ParseTypeOf() {
    TParserToken &t = Token();
    NextToken();
    if (t.Kind != TToken::toSymbol) Error(234);
    if (IsReservedToken(t)) {
        if (t.Keyword != Kw::Interface) Error(233);
        ExpectSemicolon();
        t.Advance = false;
        return;
    }
    ParseDesignator(IdKindBit(ikType), nullptr, nullptr, -1, nullptr, false);
    t.Advance = false;
}

} // namespace tav

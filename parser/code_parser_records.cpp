// Record bodies: fields, variant parts, advanced-record members, record helpers, the forward declaration
// `TFoo = record;` and `end align N`.
#include "foundation/text.h"
#include "model/element_classes.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/object_handler.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"

namespace tav {

namespace {

// 8 and 10 to 127: the targets that know advanced records.
const TTargetSet &AdvancedRecordTargets() {
    static const TTargetSet set = [] {
        TTargetSet s;
        s.set(8);
        for (int i = 10; i < 128; ++i)
            s.set(static_cast<std::size_t>(i));
        return s;
    }();
    return set;
}

const TTargetSet &RecordOperatorTargets() {
    static const TTargetSet set = [] {
        TTargetSet s;
        for (int i = 10; i < 128; ++i)
            s.set(static_cast<std::size_t>(i));
        return s;
    }();
    return set;
}

const TTargetSet &ForwardRecordTargets() {
    static const TTargetSet set = [] {
        TTargetSet s;
        s.set(10).set(12).set(14);
        return s;
    }();
    return set;
}

} // namespace

void TCodeParser::ParseRecordBody(TPascalType *recType) {
    TParserToken &t = Token();
    TPContext &c = Context();
    EnterNesting();
    // The enclosing body goes on with its own structure and visibility after this record.
    TPascalType *const outerStruct = c.CurrentStructType;
    const std::uint8_t outerVisibility = CurrentVisibility;
    c.CurrentStructType = recType;
    SetTypeKindOfDeclared(ktRecord);
    if (recType->PasTypeKind == ktUnknown) recType->SetPasTypeKind(ktRecord);
    CurrentVisibility = Ord(TElementFlag::Public);
    FixUpPointerTypes(recType);
    c.DeclarationList.clear();
    const bool outsideRoutine = c.DeclarationLevel != DeclLevel::Local;
    const bool advanced = AdvancedRecordTargets().test(Target());
    bool classVarMode = false;
    NextToken();
    if (t.Kind == TToken::toSemicolon) {
        CheckTargetSet(ForwardRecordTargets());
        t.Advance = false;
    } else {
        for (bool done = false; !done && t.Kind != TToken::toEndOfFile;) {
            t.Advance = true;
            switch (t.Kind) {
            case TToken::toColon:
                break;
            case TToken::toLeftPar:
                if (!outsideRoutine || !advanced) Error(218);
                ParseAncestorList(true, recType);
                break;
            case TToken::toLeftBrack:
                ParseBracketContent();
                break;
            case TToken::toSymbol:
                if (!IsReservedToken(t)) {
                    const TKeywordCode d = Target() >= 8 ? DirectiveCode(t.Text) : 0;
                    const bool afterStrict = SameTextAscii(t.PreviousText, "strict");
                    if ((d == Kw::Private || d == Kw::Protected) && !afterStrict) {
                        CurrentVisibility =
                            Ord(d == Kw::Private ? TElementFlag::Private : TElementFlag::Protected);
                        classVarMode = false;
                    } else if (d == Kw::Public || d == Kw::Published) {
                        CurrentVisibility =
                            Ord(d == Kw::Public ? TElementFlag::Public : TElementFlag::Published);
                        classVarMode = false;
                    } else if (d == Kw::Strict) {
                        NextToken();
                        if (SameTextAscii(t.Text, "private"))
                            CurrentVisibility = Ord(TElementFlag::StrictPrivate);
                        else if (SameTextAscii(t.Text, "protected"))
                            CurrentVisibility = Ord(TElementFlag::StrictProtected);
                        else
                            Error(53);
                        classVarMode = false;
                    } else if (SameTextAscii(t.Text, "helper") &&
                               (StatementBuf().PeekNext().Keyword == Kw::For ||
                                StatementBuf().PeekNext().Kind == TToken::toLeftPar)) {
                        if (Target() < 9) Error(205);
                        NextToken();
                        if (t.Kind == TToken::toLeftPar) {
                            ParseAncestorList(true, recType);
                            NextToken();
                        }
                        if (t.Keyword != Kw::For) Error(206);
                        if (TPascalType *helped = ParseType(nullptr, false, false)) {
                            recType->Helps = helped;
                            helped->AddHelper(recType);
                            const TLoc loc = Location();
                            if (!helped->HasRefAt(loc))
                                Registrator().RegisterUse(loc, helped, helped->GetName(), nullptr, 0);
                        }
                    } else if (recType->IsHelper() && !classVarMode) {
                        Error(208);
                    } else {
                        ParseFieldList(false, recType, classVarMode);
                    }
                    break;
                }
                switch (t.Keyword) {
                case Kw::Case:
                    ParseVariantPart(recType);
                    break;
                case Kw::Class: {
                    if (!outsideRoutine || !advanced) Error(209);
                    const TBufToken &next = StatementBuf().PeekNext();
                    if (next.Keyword == Kw::Var) {
                        NextToken();
                        classVarMode = true;
                    } else if (next.Keyword == Kw::Threadvar) {
                        CheckMinTarget(16);
                        NextToken();
                        classVarMode = true;
                    } else if (next.Keyword == Kw::Property) {
                        classVarMode = false;
                    } else if (SameTextAscii(next.Text, "operator")) {
                        CheckTargetSet(RecordOperatorTargets());
                        NextToken();
                        ParseMemberHeading(ikRecordOperator, recType);
                        classVarMode = false;
                    } else {
                        c.PushDeclType(MinorDecl::ClassMember);
                    }
                    break;
                }
                case Kw::Const:
                    CheckTargetSet(AdvancedRecordTargets());
                    recType->SetFlag(TElementFlag::HasNestedConstants, true);
                    ParseConstSection(recType);
                    classVarMode = false;
                    break;
                case Kw::Constructor:
                case Kw::Destructor:
                case Kw::Function:
                case Kw::Procedure: {
                    if (!outsideRoutine || !advanced) {
                        Error(t.Keyword == Kw::Constructor  ? 212
                              : t.Keyword == Kw::Destructor ? 213
                              : t.Keyword == Kw::Function   ? 211
                                                            : 210);
                    }
                    const TPascalIdKind kind = t.Keyword == Kw::Constructor  ? ikRecordConstructor
                                               : t.Keyword == Kw::Destructor ? ikRecordDestructor
                                               : t.Keyword == Kw::Function   ? ikRecordFunction
                                                                             : ikRecordProcedure;
                    ParseMemberHeading(kind, recType);
                    classVarMode = false;
                    break;
                }
                case Kw::End:
                    CloseTypeDeclaration(recType);
                    NextToken();
                    if (SameTextAscii(t.Text, "align") && t.Kind == TToken::toSymbol) {
                        CheckMinTarget(18);
                        ParseExpression(0, nullptr, -1, nullptr, false);
                    }
                    if (t.Kind == TToken::toSymbol && t.Keyword == Kw::End) {
                        c.DeclarationList.clear();
                    } else if (t.Kind == TToken::toSymbol && DirectiveCode(t.Text) == Kw::Absolute) {
                        ParseAbsoluteClause();
                    } else {
                        ParseHintDirectives(recType);
                        if (t.Kind != TToken::toEquals && t.Kind != TToken::toRightPar &&
                            t.Kind != TToken::toSemicolon && t.Kind != TToken::toDot)
                            Error(216);
                        c.DeclarationList.clear();
                    }
                    t.Advance = false;
                    done = true;
                    break;
                case Kw::Property:
                    if (!outsideRoutine || !advanced) Error(214);
                    ParseProperty(static_cast<TPasTypeKind>(recType->PasTypeKind), recType);
                    break;
                case Kw::Type:
                    CheckTargetSet(AdvancedRecordTargets());
                    recType->SetFlag(TElementFlag::HasNestedTypes, true);
                    ParseTypeSection(recType);
                    classVarMode = false;
                    break;
                case Kw::Var:
                    CheckTargetSet(AdvancedRecordTargets());
                    classVarMode = false;
                    break;
                default:
                    Error(217);
                }
                break;
            default:
                Error(219);
            }
            if (!done && t.Advance) NextToken();
        }
    }
    recType->UpdateManagedFieldFlags();
    c.CurrentStructType = outerStruct;
    CurrentVisibility = outerVisibility;
    LeaveNesting();
}

void TCodeParser::ParseVariantPart(TPascalType *recType) {
    TParserToken &t = Token();
    EnterNesting();
    NextToken();
    const std::string tagName(t.Text);
    const TLoc tagLoc = Location();
    // A tag name is declared, not looked up: an unknown tag must not become a placeholder type.
    if (IsReservedToken(t) || StatementBuf().PeekNext().Kind != TToken::toColon)
        ParseDesignator(IdKindBit(ikType), nullptr, nullptr, -1, nullptr, false);
    else
        NextToken();
    if (t.Kind == TToken::toEndOfFile) Error(201);
    if (t.Kind == TToken::toSymbol) {
        if (t.Keyword != Kw::Of) Error(198);
    } else if (t.Kind == TToken::toColon) {
        TPascalField *tag = ObjectHandler().AddField(tagLoc, tagName, CurrentVisibility, false);
        tag->SetOwner(recType);
        recType->SetFlag(TElementFlag::HasField, true);
        NextToken();
        if (t.Kind == TToken::toSymbol) {
            TAbsElement *found = ParseDesignator(IdKindBit(ikType), nullptr, nullptr, -1, nullptr, false);
            if (auto *type = As<TPascalType>(found)) tag->SetPasType(type);
            if (t.Keyword != Kw::Of) Error(199);
        } else if (t.Kind == TToken::toLeftPar) {
            ParseEnumeration(nullptr, false);
        } else {
            Error(200);
        }
    } else {
        Error(198);
    }
    while (ParseVariants(recType)) {
    }
    LeaveNesting();
}

bool TCodeParser::ParseVariants(TPascalType *recType) {
    TParserToken &t = Token();
    ParseDeclaredValue(nullptr, nullptr, true, true, false);
    int branchIndex = 1;
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) Error(204);
        t.Advance = true;
        switch (t.Kind) {
        case TToken::toSymbol:
            if (!IsReservedToken(t)) {
                if (StatementBuf().PeekNext().Kind == TToken::toLeftPar) {
                    ParseExpression(0, nullptr, -1, nullptr, false);
                    t.Advance = false;
                } else {
                    ParseDesignator(IdKindBit(ikConst), nullptr, nullptr, -1, nullptr, false);
                }
                break;
            }
            switch (t.Keyword) {
            case Kw::And:
            case Kw::Div:
            case Kw::Mod:
            case Kw::Nil:
            case Kw::Not:
            case Kw::Or:
            case Kw::Shl:
            case Kw::Xor:
                break;
            case Kw::End:
                t.Advance = false;
                return false;
            default:
                Error(202);
            }
            break;
        case TToken::toRightPar:
            // The ")" of the variant that encloses this variant part ends it.
            t.Advance = false;
            return false;
        case TToken::toAnsiString:
        case TToken::toUnicodeString:
        case TToken::toInteger:
        case TToken::toColon:
        case TToken::toSemicolon:
        case TToken::toComma:
        case TToken::toMinus:
            break;
        case TToken::toLeftPar:
            NextToken();
            ParseVariantFields(recType, branchIndex);
            ++branchIndex;
            if (StatementBuf().PeekNext().Kind == TToken::toSemicolon) NextToken();
            t.Advance = !(t.Kind == TToken::toSymbol && t.Keyword == Kw::End);
            break;
        default:
            Error(203);
        }
        if (t.Advance) NextToken();
    }
}

void TCodeParser::ParseVariantFields(TPascalType *recType, int branchIndex) {
    TParserToken &t = Token();
    TPContext &c = Context();
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) Error(135);
        t.Advance = true;
        switch (t.Kind) {
        case TToken::toSymbol:
            if (t.Keyword == Kw::Case) {
                ParseVariantPart(recType);
                t.Advance = false;
                break;
            }
            if (t.Keyword == Kw::End) {
                t.Advance = false;
                return;
            }
            {
                TPascalField *field = ObjectHandler().AddField(Location(), t.Text, CurrentVisibility, false);
                field->SetOwner(recType);
                recType->SetFlag(TElementFlag::HasField, true);
                c.DeclarationList.push_back(field);
                field->CaseBranchIndex = static_cast<std::int16_t>(branchIndex);
                field->SetFlag(TElementFlag::VariantField, true);
            }
            if (!ParseVariantFieldType()) return;
            break;
        case TToken::toRightPar:
            return;
        case TToken::toLeftBrack:
            ParseBracketContent();
            break;
        default:
            Error(134);
        }
        if (t.Advance) NextToken();
    }
}

bool TCodeParser::ParseVariantFieldType() {
    TParserToken &t = Token();
    for (;;) {
        NextToken();
        switch (t.Kind) {
        case TToken::toEndOfFile:
            Error(133);
        case TToken::toSymbol:
            if (t.Keyword == Kw::End) {
                t.Advance = false;
                return true;
            }
            break;
        case TToken::toColon: {
            ParseType(nullptr, false, false);
            Context().DeclarationList.clear();
            bool result = true;
            if (t.Kind == TToken::toRightPar) {
                t.Advance = false;
                result = false;
            } else if (t.Kind == TToken::toSemicolon) {
                t.Advance = true;
                return t.PreviousText != ")";
            }
            return result;
        }
        case TToken::toRightPar:
            return true;
        case TToken::toComma:
            t.Advance = true;
            return true;
        default:
            Error(132);
        }
    }
}

} // namespace tav

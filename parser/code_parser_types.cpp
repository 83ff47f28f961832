// Type sections and type declarations: the declared type element, forward and pending types, pointers
// to types declared later, the type definition itself, `absolute` and hint directives, and the writing
// of kinds and types into the elements a declaration declares.
#include <array>
#include <string_view>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_pools.h"
#include "model/element_predicates.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/object_handler.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"
#include "predefined/predefined_builder.h"

namespace tav {

namespace {

std::uint8_t CompletedKind(std::uint8_t kind) noexcept {
    switch (kind) {
    case ktClassUndefined:
        return ktClass;
    case ktDispInterfaceUndefined:
        return ktDispInterface;
    case ktInterfaceUndefined:
        return ktInterface;
    default:
        return kind;
    }
}

std::int32_t InternIdentifier(const std::string &text) {
    return AnalysisGlobals ? AnalysisGlobals->Identifiers->Add(AsciiLowerCase(text)) : -1;
}

// The classes of the class library that the well-known type pointers hold, by the units that declare them.
struct TWellKnownClass {
    std::array<std::string_view, 3> Modules; // empty entries unused
    std::string_view Name;                   // lower case
    TPascalType *TPredefinedTypes::*Pointer;
};

constexpr TWellKnownClass WellKnownClasses[] = {
    {{"Classes", "System.Classes"}, "tlist", &TPredefinedTypes::TList},
    {{"Classes", "System.Classes"}, "tstringlist", &TPredefinedTypes::TStringList},
    {{"Controls", "Vcl.Controls"}, "tcontrol", &TPredefinedTypes::TControl},
    {{"Client", "FireDAC.Comp.Client", "Comp.Client"}, "tfdrdbmsdataset", &TPredefinedTypes::TFDRDBMSDataSet},
    {{"Client", "FireDAC.Comp.Client", "Comp.Client"},
     "tfdcustomcommand",
     &TPredefinedTypes::TFDCustomCommand},
    {{"Db", "Data.Db"}, "tdataset", &TPredefinedTypes::TDataSet},
    {{"ADODB", "Win.ADODB", "Data.Win.ADODB"}, "tcustomadodataset", &TPredefinedTypes::TCustomADODataSet},
    {{"SqlExpr", "Data.SqlExpr"}, "tcustomsqldataset", &TPredefinedTypes::TCustomSQLDataSet},
};

// The type a hint directive word adds; 0 for any other word.
TDirective HintDirective(const TParserToken &t) noexcept {
    if (t.Kind != TToken::toSymbol) return TDirective{0};
    switch (t.Keyword ? t.Keyword : DirectiveCode(t.Text)) {
    case Kw::Deprecated:
        return TDirective::Deprecated;
    case Kw::Experimental:
        return TDirective::Experimental;
    case Kw::Final:
        return TDirective::Final;
    case Kw::Library:
        return TDirective::Library;
    case Kw::Local:
        return TDirective::Local;
    case Kw::Platform:
        return TDirective::Platform;
    case Kw::Varargs:
        return TDirective::Varargs;
    default:
        return TDirective{0};
    }
}

} // namespace

bool TCodeParser::IsReservedToken(const TParserToken &t) noexcept {
    return t.Kind == TToken::toSymbol && HasNoIdentifierId(t.Keyword);
}

bool TCodeParser::IsContainerKind(std::uint8_t kind) noexcept {
    switch (kind) {
    case ktArrayDyn:
    case ktArrayStat:
    case ktFileTyped:
    case ktPAnsiChar:
    case ktPointer:
    case ktPWideChar:
    case ktSet:
        return true;
    default:
        return false;
    }
}

// ---- Pending types.

// Adds the types of this module made since the last call to the index by declaration line.
void TCodeParser::IndexModuleTypes() {
    if (!AnalysisGlobals) return;
    const TIdList &types = *AnalysisGlobals->IdLists[ilTypes];
    for (; TypesIndexed < types.GetCount(); ++TypesIndexed) {
        auto *type = As<TPascalType>(types.GetItem(TypesIndexed));
        if (type && type->IsDeclared() && type->DeclBegins.ModIndex == ModIndex)
            TypesByLine[type->DeclBegins.Line].push_back(type);
    }
}

// A type of another module that this module used before declaring its own type of that name: the
// uses of it in this module are moved to the new type, and the types that this module declared with it
// as their type or element type take the new one.
void TCodeParser::CompletePendingType(TPascalType *pending, TPascalType *type) {
    if (!pending->Refs) return;
    IndexModuleTypes();
    TRefList &refs = *pending->Refs;
    std::vector<TRef> kept;
    for (int i = 0; i < refs.GetCount(); ++i) {
        const TRef ref = refs.GetItem(i);
        // References in other modules stay: they name the other module's type.
        if (ref.Loc.ModIndex != ModIndex) {
            kept.push_back(ref);
            continue;
        }
        if (auto it = TypesByLine.find(ref.Loc.Line); it != TypesByLine.end())
            for (TPascalType *t : it->second) {
                if (t->DeclBegins != ref.Loc) continue;
                if (t->PasType == pending) {
                    t->PasType = type;
                    t->PasTypeKind = pending->PasTypeKind;
                }
                if (t->BaseType == pending) {
                    t->BaseType = type;
                    t->BaseTypeKind = pending->PasTypeKind;
                }
            }
        type->EnsureRefs().Append(ref);
    }
    if (kept.size() != static_cast<std::size_t>(refs.GetCount())) {
        pending->FreeRefs();
        for (const TRef &ref : kept)
            pending->EnsureRefs().Append(ref);
    }
}

// The types of this module declared as the pending type (`TAlias = TLater` before TLater) take the type
// completing it, with a read of it at their declaration; their kind follows once its body is read.
std::vector<TPascalType *> TCodeParser::RetargetAliases(TPascalType *pending, TPascalType *type) {
    std::vector<TPascalType *> moved;
    auto it = Aliases.find(pending);
    if (it == Aliases.end()) return moved;
    for (TPascalType *alias : it->second) {
        if (alias->PasType != pending || alias->GetModIdx() != ModIndex) continue;
        alias->PasType = type;
        if (!type->HasRefAt(alias->DeclBegins))
            type->AddRef(alias->DeclBegins, RefKindBit(TRefKind::Read), &Context());
        moved.push_back(alias);
    }
    Aliases.erase(it);
    for (TPascalType *alias : moved)
        Aliases[type].push_back(alias);
    return moved;
}

// ---- Type sections.

// Types nested deeper than the declaration-type stack holds end in a syntax error.
void TCodeParser::PushTypeDeclType(std::uint8_t code) {
    if (Context().DeclTypes.GetCount() >= TCodeByteStack::Capacity - 8) Error(NestingTooDeepError);
    Context().PushDeclType(code);
}

void TCodeParser::ParseTypeSection(TPascalType *owner) {
    TParserToken &t = Token();
    TPContext &c = Context();
    c.BlockPart = 1;
    PushTypeDeclType(MinorDecl::TypeSection);
    if (!owner) PendingTypes.Clear();
    NextToken();
    if (IsReservedToken(t)) Error(246);
    while (t.Kind != TToken::toEndOfFile) {
        t.Advance = true;
        if (t.Kind == TToken::toSymbol) {
            if (HasNoIdentifierId(t.Keyword)) break;
            const TKeywordCode d = DirectiveCode(t.Text);
            if (owner) {
                const bool afterStrict = SameTextAscii(t.PreviousText, "strict");
                if (d == Kw::Automated) {
                    CurrentVisibility = Ord(TElementFlag::Automated);
                    break;
                }
                if (d == Kw::Private && !afterStrict) {
                    CurrentVisibility = Ord(TElementFlag::Private);
                    break;
                }
                if (d == Kw::Protected && !afterStrict) {
                    CurrentVisibility = Ord(TElementFlag::Protected);
                    break;
                }
                if (d == Kw::Public) {
                    CurrentVisibility = Ord(TElementFlag::Public);
                    break;
                }
                if (d == Kw::Published) {
                    CurrentVisibility = Ord(TElementFlag::Published);
                    break;
                }
                if (d == Kw::Strict && Target() >= 8) {
                    const std::string_view next = StatementBuf().PeekNext().Text;
                    if (SameTextAscii(next, "private"))
                        CurrentVisibility = Ord(TElementFlag::StrictPrivate);
                    else if (SameTextAscii(next, "protected"))
                        CurrentVisibility = Ord(TElementFlag::StrictProtected);
                    else
                        Error(50);
                    break;
                }
            }
            if (d == Kw::Noreturn && Target() >= 118) break;
            ParseTypeDeclaration(owner);
        } else if (t.Kind == TToken::toLeftBrack) {
            ParseBracketContent();
        }
        if (t.Advance) NextToken();
    }
    t.Advance = false;
    c.PopDeclType(MinorDecl::TypeSection);
}

void TCodeParser::ParseTypeDeclaration(TPascalType *owner) {
    TParserToken &t = Token();
    TPContext &c = Context();
    EnterNesting();
    c.NewStatement(1);
    c.DeclarationList.clear();
    const std::string name(t.Text);
    const TLoc loc = Location();
    const int genericCount =
        StatementBuf().PeekNext().Kind == TToken::toLeftChevron ? StatementBuf().CountGenericParams() : 0;
    const std::int32_t nameId =
        genericCount > 0 ? InternIdentifier(name + "<" + std::to_string(genericCount) + ">") : t.IdentId;

    TPascalType *type = nullptr;
    std::vector<TPascalType *> aliases;
    if (TPascalType *pending = PendingTypes.Find(nameId)) {
        PendingTypes.Remove(pending);
        if (pending->GetModIdx() == ModIndex) {
            // A forward declaration completed: the aliases declared in between take the completed kind.
            type = pending;
            if (auto it = Aliases.find(pending); it != Aliases.end())
                for (TPascalType *alias : it->second)
                    if (alias->PasType == pending) alias->SetPasTypeKind(CompletedKind(alias->PasTypeKind));
        } else {
            type = ObjectHandler().AddType(pending->GetName(), owner, loc);
            NoteWellKnownType(type);
            CompletePendingType(pending, type);
            aliases = RetargetAliases(pending, type);
        }
        type->SetDeclLoc(loc);
        Registrator().NoteSourceRef(type, loc);
    } else {
        type = ObjectHandler().AddType(genericCount > 0 ? name + "<>" : name, owner, loc);
        NoteWellKnownType(type);
    }

    if (!ForwardPointerNames.empty()) {
        if (auto it = ForwardPointerNames.find(AsciiLowerCase(name)); it != ForwardPointerNames.end()) {
            const std::vector<TPascalType *> pointers = std::move(it->second);
            ForwardPointerNames.erase(it);
            for (auto p = pointers.rbegin(); p != pointers.rend(); ++p) {
                (*p)->BaseType = type;
                type->AddRef((*p)->DeclBegins, RefKindBit(TRefKind::Read), &c);
            }
        }
    }

    if (owner) {
        type->Owner = owner;
        type->SetFlag(TElementFlag::NestedType, true);
        type->SetNestedOuter(owner);
        type->SetVisibility(CurrentVisibility);
    }
    c.DeclarationList.push_back(type);
    c.DeclareSymbol(type);
    NextToken();
    int paramCount = 0;
    if (t.Kind == TToken::toLeftChevron) {
        paramCount = ParseGenericParams(type);
        if (t.Advance) NextToken();
    }
    if (c.DeclarationLevel != DeclLevel::Local && !owner) {
        const bool generic = type->IsGenericDeclaration() || genericCount > 0;
        if (generic) {
            if (type->GetName().ends_with("<>")) Finder().RemoveSymbol(type);
            const int n = type->GenericParams ? static_cast<int>(type->GenericParams->size())
                                              : (paramCount > 0 ? paramCount : genericCount);
            type->SetNumGenericParams(static_cast<std::uint8_t>(n));
        }
        Finder().AddSymbol(type);
    }
    t.Advance = false;
    ParseType(type, false, false);
    for (TPascalType *alias : aliases)
        if (alias->PasType == type && alias->PasTypeKind == ktUnknown)
            alias->SetPasTypeKind(type->PasTypeKind);
    Finder().EnterScope();
    GenericParamNames.clear();
    LeaveNesting();
}

void TCodeParser::NoteWellKnownType(TPascalType *type) const {
    if (!type || !AnalysisGlobals || !AnalysisGlobals->Identifiers) return;
    const std::string &module = ModuleName();
    for (const TWellKnownClass &known : WellKnownClasses) {
        if (type->NameId != AnalysisGlobals->Identifiers->IndexOf(known.Name)) continue;
        for (std::string_view declaring : known.Modules)
            if (!declaring.empty() && SameTextAscii(module, declaring))
                Predefined().Types.*known.Pointer = type;
    }
}

// ---- Type definitions.

TPascalType *TCodeParser::ParseType(TAbsElement *declared, bool keepStrings, bool inSet) {
    TParserToken &t = Token();
    TPContext &c = Context();
    EnterNesting();
    PushTypeDeclType(MinorDecl::TypeDefinition);
    TAbsElement *result = nullptr;
    bool afterCaret = false;
    for (bool done = false; !done;) {
        NextToken();
        done = true;
        bool caret = false;
        switch (t.Kind) {
        case TToken::toEndOfFile:
            break;
        case TToken::toSymbol:
            if (IsReservedToken(t)) {
                auto *declaredType = As<TPascalType>(declared);
                switch (t.Keyword) {
                case Kw::Array:
                    result = ParseArrayType(false);
                    break;
                case Kw::Class:
                    if (!declaredType) Error(235);
                    ParseClassBody(declaredType);
                    SettleUnresolvedTypeRef(declaredType);
                    break;
                case Kw::Dispinterface:
                    if (!declaredType) Error(236);
                    ParseInterfaceBody(declaredType, true);
                    break;
                case Kw::File:
                    ParseFileType();
                    break;
                case Kw::Function:
                case Kw::Procedure:
                    ParseProceduralType(t.Keyword == Kw::Function);
                    break;
                case Kw::Interface:
                    if (!declaredType) Error(237);
                    ParseInterfaceBody(declaredType, false);
                    break;
                case Kw::Object:
                    if (IsDotNetTarget()) Error(238);
                    if (!declaredType) Error(239);
                    ParseObjectBody(declaredType);
                    break;
                case Kw::Packed:
                    done = false;
                    break;
                case Kw::Record:
                    if (declaredType) {
                        ParseRecordBody(declaredType);
                    } else {
                        TPascalType *anonymous =
                            ObjectHandler().AddType("@T" + c.NextAnonymousNumber(), nullptr, Location());
                        anonymous->SetPasTypeKind(ktRecord);
                        SetTypeOfDeclared(anonymous);
                        ParseRecordBody(anonymous);
                        result = anonymous;
                    }
                    break;
                case Kw::Set:
                    ParseSetType(declared);
                    break;
                case Kw::String:
                    result = ParseStringType(keepStrings);
                    break;
                case Kw::Type:
                    if (StatementBuf().PeekNext().Keyword == Kw::Of) {
                        NextToken();
                        ParseTypeOf();
                    } else {
                        done = false;
                    }
                    break;
                default:
                    t.Advance = false;
                    break;
                }
            } else if (Target() > 14 && SameTextAscii(t.Text, "reference") &&
                       SameTextAscii(StatementBuf().PeekNext().Text, "to")) {
                NextToken();
                done = false;
            } else {
                // A type name, possibly qualified or generic, or a constant starting a subrange.
                const std::string written(t.Text);
                // An unknown name becomes a placeholder type, except after "^": a pointer may name a
                // type declared later in the section, which then completes it.
                const TPascalIdKinds kinds =
                    afterCaret ? IdKindBit(ikConst) | IdKindBit(ikType) : IdKindBit(ikType);
                TAbsElement *found = ParseDesignator(kinds, nullptr, nullptr, -1, nullptr, false);
                if (!IsExactly<TPascalType>(found) && !IsExactly<TPascalConstant>(found)) found = nullptr;
                if (afterCaret && !found) {
                    if (auto *pointer = As<TPascalType>(declared))
                        ForwardPointerNames[AsciiLowerCase(written)].push_back(pointer);
                }
                result = found;
                if (t.Kind == TToken::toSymbol && t.Keyword == Kw::String) {
                    result = ParseStringType(keepStrings);
                    break;
                }
                if (t.Kind == TToken::toLeftChevron) {
                    ParseGenericArgs(result);
                    if (StatementBuf().PeekNext().Kind == TToken::toSemicolon) {
                        NextToken();
                        t.Advance = false;
                    }
                    break;
                }
                if (t.Kind == TToken::toLeftPar) {
                    ParseExpression(1, nullptr, -1, nullptr, false);
                    NextToken();
                    if (t.Kind == TToken::toDoubleDot) {
                        done = false;
                        break;
                    }
                } else if (auto *type = As<TPascalType>(result)) {
                    SetTypeOfDeclared(type);
                }
                if (t.Kind == TToken::toDiv || t.Kind == TToken::toMultiply || t.Kind == TToken::toPlus ||
                    t.Kind == TToken::toMinus) {
                    done = false;
                    break;
                }
                if (t.Kind == TToken::toRightChevron) NextToken();
                ParseHintDirectives(nullptr);
                t.Advance = false;
            }
            break;
        case TToken::toAnsiString:
        case TToken::toUnicodeString:
        case TToken::toInteger:
        case TToken::toFloat:
            ParseExpression(2, nullptr, -1, nullptr, false);
            t.Advance = false;
            break;
        case TToken::toLeftPar:
            ParseEnumeration(declared, inSet);
            break;
        case TToken::toCaret:
            SetTypeKindOfDeclared(ktPointer);
            caret = true;
            done = false;
            break;
        case TToken::toComma:
            t.Advance = false;
            break;
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toRightChevron:
            done = false;
            break;
        case TToken::toLeftChevron:
            ParseGenericArgs(result);
            break;
        default:
            Error(240);
        }
        afterCaret = caret;
    }
    if (result) {
        if (declared)
            declared->DeclEndLine = t.Line;
        else
            SetEndLineOfDeclared();
    } else if (auto *type = As<TPascalType>(declared);
               type && !IsStructuredKind(type->PasTypeKind) && type->PasTypeKind != ktProceduralType) {
        // An enumeration or range written over several lines ends where it was read to (a routine type
        // reads on to the next declaration and sets its own end).
        CloseTypeDeclaration(type);
    }
    c.PopDeclType(MinorDecl::TypeDefinition);
    LeaveNesting();
    return As<TPascalType>(result);
}

void TCodeParser::ParseAbsoluteClause() {
    TParserToken &t = Token();
    TPContext &c = Context();
    for (TAbsElement *e : c.DeclarationList)
        e->Directives |= DirectiveBit(TDirective::Absolute);
    c.DeclarationList.clear();
    NextToken();
    if (t.Kind == TToken::toInteger) {
        if (StatementBuf().PeekNext().Kind == TToken::toColon) {
            NextToken();
            NextToken();
        }
    } else {
        if (t.Kind != TToken::toSymbol) Error(74);
        TAbsElement *target = ParseDesignator(IdKindBit(ikClassField) | IdKindBit(ikParam) |
                                                  IdKindBit(ikRecField) | IdKindBit(ikVar),
                                              nullptr, nullptr, -1, nullptr, false);
        if (target) target->SetAbsoluteSource(true);
    }
    t.Advance = false;
}

void TCodeParser::ParseHintDirectives(TAbsElement *element) {
    if (Target() <= 5) return;
    TParserToken &t = Token();
    TPContext &c = Context();
    for (TDirective d = HintDirective(t); d != TDirective{0}; d = HintDirective(t)) {
        if (d == TDirective::Deprecated) {
            const TToken next = StatementBuf().PeekNext().Kind;
            if (next == TToken::toAnsiString || next == TToken::toUnicodeString) NextToken();
        }
        if (element)
            element->Directives |= DirectiveBit(d);
        else
            for (TAbsElement *e : c.DeclarationList)
                e->Directives |= DirectiveBit(d);
        NextToken();
    }
}

// ---- The declaration list.

void TCodeParser::SetTypeKindOfDeclared(TPasTypeKind kind) {
    for (TAbsElement *e : Context().DeclarationList) {
        auto *typed = As<TAbsTypedElement>(e);
        if (!typed) continue;
        if (typed->PasTypeKind == ktUnknown && (!typed->PasType || typed->PasType->IsDeclared()))
            typed->SetPasTypeKind(kind);
        else if (IsContainerKind(typed->PasTypeKind))
            typed->BaseTypeKind = kind;
    }
}

void TCodeParser::SetTypeOfDeclared(TPascalType *typeElement) {
    if (!typeElement) return;
    TPContext &c = Context();
    for (TAbsElement *e : c.DeclarationList) {
        auto *base = As<TAbsBaseElement>(e);
        if (!base) continue;
        auto *typed = As<TAbsTypedElement>(e);
        const std::uint8_t kind = typed ? typed->PasTypeKind : 0;
        if (typed && (IsContainerKind(kind) || kind == ktAnsiChar || kind == ktWideChar)) {
            typed->BaseType = typeElement;
            typed->BaseTypeKind = typeElement->PasTypeKind;
        } else if (!base->PasType && kind == ktUnknown) {
            base->SetPasType(typeElement);
            if (typed) {
                typed->SetPasTypeKind(typeElement->PasTypeKind);
                typed->BaseType = typeElement->BaseType;
                typed->BaseTypeKind = typeElement->BaseTypeKind;
            }
            if (auto *type = As<TPascalType>(e)) {
                type->DefaultProperty = typeElement->DefaultProperty;
                Aliases[typeElement].push_back(type);
            }
        }
    }
    if (c.InDeclType(MinorDecl::TypeSection) && typeElement->GetModIdx() != ModIndex)
        PendingTypes.Add(typeElement);
    // The inline variable whose assignment the designator noted gets its reference now, tied to the
    // expression being recorded.
    if (PendingInlineVar && InlineVarAssigned && PendingInlineVar->GetRefCount() == 0) {
        Registrator().RegisterWrite(Location(), PendingInlineVar, PendingInlineVar->GetName(), 0);
        if (PendingInlineVar->GetRefCount() > 0 && c.Recorder.CurrentExpression) {
            TRef ref = PendingInlineVar->Refs->GetItem(0);
            ref.ExprIndex = c.Recorder.ExpressionIndex;
            PendingInlineVar->Refs->SetItem(0, ref);
        }
        InlineVarAssigned = false;
    }
}

void TCodeParser::CloseTypeDeclaration(TPascalType *type) {
    // A type declaration ends on the current token's line (a class, object, interface or record with its
    // "end"); one that runs on into another file keeps the line of its heading.
    if (type && type->DeclBegins.ModIndex == ModIndex && Token().Line >= type->DeclBegins.Line)
        type->DeclEndLine = Token().Line;
}

void TCodeParser::SetEndLineOfDeclared() {
    const std::int32_t line = Token().Line;
    for (TAbsElement *e : Context().DeclarationList)
        e->DeclEndLine = line;
}

} // namespace tav

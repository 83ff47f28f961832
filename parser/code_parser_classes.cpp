// Class, object and interface bodies: modifiers, ancestors and interfaces, visibility, fields, helpers,
// nested const and type sections; the const and resourcestring section loop; the pointer fix-up of
// forward-declared structures.
#include "foundation/string_helpers.h"
#include "foundation/string_loc_array.h"
#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/element_tests.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/object_handler.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"
#include "source/conditional_symbols.h"

namespace tav {

namespace {

TTargetSet TargetRange(unsigned first, unsigned last) {
    TTargetSet set;
    for (unsigned code = first; code <= last && code < set.size(); ++code)
        set.set(code);
    return set;
}

TTargetSet DotNetTargets() {
    TTargetSet set;
    for (unsigned code : {8u, 10u, 12u, 14u})
        set.set(code);
    return set;
}

bool IsPointerKind(std::uint8_t kind) noexcept {
    return kind == ktPAnsiChar || kind == ktPointer || kind == ktProceduralType || kind == ktPWideChar;
}

bool IsReservedWord(const TParserToken &t) noexcept {
    return t.Kind == TToken::toSymbol && HasNoIdentifierId(t.Keyword);
}

bool IsNameToken(const TParserToken &t) noexcept {
    return t.Kind == TToken::toSymbol && !HasNoIdentifierId(t.Keyword);
}

bool IsStringLiteral(TToken kind) noexcept {
    return kind == TToken::toAnsiString || kind == TToken::toUnicodeString;
}

} // namespace

// ---- Pending types.

void TPendingTypes::Add(TPascalType *type) {
    if (!type) return;
    auto &list = FByName[type->NameId];
    for (TPascalType *t : list)
        if (t == type) return;
    list.push_back(type);
}

TPascalType *TPendingTypes::Find(std::int32_t nameId) const {
    const auto it = FByName.find(nameId);
    return it == FByName.end() || it->second.empty() ? nullptr : it->second.back();
}

void TPendingTypes::Remove(const TPascalType *type) {
    if (!type) return;
    const auto it = FByName.find(type->NameId);
    if (it == FByName.end()) return;
    std::erase(it->second, type);
    if (it->second.empty()) FByName.erase(it);
}

// ---- Nested bodies.

TCodeParser::TNestedBodyGuard::TNestedBodyGuard(TCodeParser &parser)
    : FParser(parser), FVisibility(parser.CurrentVisibility),
      FStructType(parser.Context().CurrentStructType) {
    FParser.EnterNesting();
}

TCodeParser::TNestedBodyGuard::~TNestedBodyGuard() {
    FParser.CurrentVisibility = FVisibility;
    FParser.Context().CurrentStructType = FStructType;
    FParser.LeaveNesting();
}

// ---- Visibility.

bool TCodeParser::ParseVisibilityWord(TPasTypeKind ownerKind) {
    TParserToken &t = Token();
    if (!IsNameToken(t)) return false;
    if (ownerKind == ktRecord && Target() < 8) return false;
    const bool afterStrict = SameTextAscii(t.PreviousText, "strict");
    switch (DirectiveCode(t.Text)) {
    case Kw::Private:
        if (!afterStrict) CurrentVisibility = Ord(TElementFlag::Private);
        return true;
    case Kw::Protected:
        if (!afterStrict) CurrentVisibility = Ord(TElementFlag::Protected);
        return true;
    case Kw::Public:
        CurrentVisibility = Ord(TElementFlag::Public);
        return true;
    case Kw::Published:
        if (ownerKind == ktOldObject) Error(51);
        CurrentVisibility = Ord(TElementFlag::Published);
        return true;
    case Kw::Automated:
        if (ownerKind == ktRecord) return false;
        if (ownerKind == ktOldObject) Error(52);
        CurrentVisibility = Ord(TElementFlag::Automated);
        return true;
    case Kw::Strict: {
        if (Target() < 8) return false;
        NextToken();
        const TKeywordCode next = t.Kind == TToken::toSymbol ? DirectiveCode(t.Text) : 0;
        if (next == Kw::Private)
            CurrentVisibility = Ord(TElementFlag::StrictPrivate);
        else if (next == Kw::Protected)
            CurrentVisibility = Ord(TElementFlag::StrictProtected);
        else
            Error(ownerKind == ktRecord ? 53 : 50);
        return true;
    }
    case Kw::Noreturn:
        return ownerKind != ktRecord && Target() >= 118;
    default:
        return false;
    }
}

namespace {

// A visibility word ends a nested const or type section.
bool EndsNestedSection(const TParserToken &t, std::uint8_t target) {
    switch (DirectiveCode(t.Text)) {
    case Kw::Private:
    case Kw::Protected:
    case Kw::Public:
    case Kw::Published:
    case Kw::Automated:
        return true;
    case Kw::Strict:
        return target >= 8 && target <= 127;
    default:
        return false;
    }
}

} // namespace

// ---- Class bodies.

namespace {

TPascalIdKind MemberKindOf(TKeywordCode keyword) noexcept {
    switch (keyword) {
    case Kw::Constructor:
        return ikClassConstructor;
    case Kw::Destructor:
        return ikClassDestructor;
    case Kw::Function:
        return ikClassFunction;
    default:
        return ikClassProcedure;
    }
}

} // namespace

// `class` in a class or object body: the word after it decides.
void TCodeParser::ParseClassWord(TPascalType *owner, bool &classVar) {
    const TBufToken &next = StatementBuf().PeekNext();
    const std::string_view word = next.Text;
    if (SameTextAscii(word, "var")) {
        CheckTargetSet(TargetRange(8, 127));
        classVar = true;
        NextToken();
    } else if (SameTextAscii(word, "threadvar")) {
        CheckMinTarget(16);
        classVar = true;
        NextToken();
    } else if (SameTextAscii(word, "property")) {
        CheckTargetSet(TargetRange(8, 127));
        classVar = false;
        Context().PushDeclType(MinorDecl::ClassMember);
    } else if (SameTextAscii(word, "operator")) {
        CheckTargetSet(DotNetTargets());
        classVar = false;
        NextToken();
        ParseMemberHeading(ikClassOperator, owner);
    } else if (SameTextAscii(word, "constructor") || SameTextAscii(word, "destructor")) {
        CheckTargetSet(DotNetTargets() | TargetRange(16, 127));
        Context().PushDeclType(MinorDecl::ClassMember);
    } else if (SameTextAscii(word, "function") || SameTextAscii(word, "procedure")) {
        Context().PushDeclType(MinorDecl::ClassMember);
    } else {
        NextToken();
        Error(100);
    }
}

bool TCodeParser::ParseMemberSection(TPascalType *owner, TPasTypeKind ownerKind, bool &classVar) {
    TParserToken &t = Token();
    const TKeywordCode keyword = t.Keyword;
    if (keyword == Kw::Class) {
        ParseClassWord(owner, classVar);
        return true;
    }
    classVar = false;
    switch (keyword) {
    case Kw::Const:
        CheckMinTarget(8);
        owner->SetHasNestedConstants(true);
        ParseConstSection(owner);
        return true;
    case Kw::Constructor:
    case Kw::Destructor:
    case Kw::Function:
    case Kw::Procedure:
        ParseMemberHeading(MemberKindOf(keyword), owner);
        return true;
    case Kw::Property:
        ParseProperty(ownerKind, owner);
        return true;
    case Kw::Type:
        CheckMinTarget(8);
        owner->SetHasNestedTypes(true);
        ParseTypeSection(owner);
        return true;
    case Kw::Var:
        CheckTargetSet(TargetRange(8, 127));
        return true;
    default:
        return false;
    }
}

void TCodeParser::ParseClassHelperFor(TPascalType *classType) {
    TParserToken &t = Token();
    CheckMinTarget(8);
    NextToken();
    if (t.Kind == TToken::toLeftPar) {
        ParseAncestorList(true, classType);
        NextToken();
    }
    if (t.Kind != TToken::toSymbol || t.Keyword != Kw::For) Error(97);
    NextToken();
    if (t.Kind != TToken::toSymbol) Error(98);
    while (StatementBuf().PeekNext().Kind == TToken::toDot) {
        NextToken();
        NextToken();
    }
    bool isSelf = false;
    auto *helped =
        t.IdentId >= 0 ? As<TPascalType>(Finder().FindSymbol(t.IdentId, isSelf, nullptr)) : nullptr;
    classType->Helps = helped;
    if (helped) {
        helped->AddHelper(classType);
        Registrator().RegisterRead(Location(), helped, false, false);
    }
}

void TCodeParser::ParseClassBody(TPascalType *classType) {
    TParserToken &t = Token();
    TPContext &c = Context();
    TNestedBodyGuard guard(*this);
    auto outerResolutions = std::move(MethodResolutions);
    MethodResolutions.clear();
    c.CurrentStructType = classType;
    classType->SetPasTypeKind(ktClass);
    CurrentVisibility = Ord(TElementFlag::PublicPublished);
    bool ancestorSeen = false;
    bool classVar = false;
    NextToken();
    if (Target() >= 8 && IsNameToken(t) && SameTextAscii(t.Text, "abstract")) {
        classType->SetAbstractClass(true);
        NextToken();
    } else if (Target() >= 8 && IsNameToken(t) && SameTextAscii(t.Text, "sealed")) {
        classType->SetSealedClass(true);
        NextToken();
    }
    for (bool done = false; !done;) {
        if (t.Kind == TToken::toEndOfFile) Error(104);
        t.Advance = true;
        if (IsNameToken(t)) {
            if (ParseVisibilityWord(ktClass)) {
                classVar = false;
            } else if (SameTextAscii(t.Text, "helper") &&
                       (StatementBuf().PeekNext().Keyword == Kw::For ||
                        StatementBuf().PeekNext().Kind == TToken::toLeftPar)) {
                ParseClassHelperFor(classType);
            } else {
                if (classType->IsHelper() && !classVar) Error(99);
                ParseFieldList(true, classType, classVar);
            }
        } else if (t.Kind == TToken::toSymbol) {
            switch (t.Keyword) {
            case Kw::End:
                CloseTypeDeclaration(classType);
                NextToken();
                ParseHintDirectives(classType);
                t.Advance = false;
                done = true;
                break;
            case Kw::Of:
                classType->SetPasTypeKind(ktClassRef);
                classType->Owner = ResolveListedType(ktClass, true);
                t.Advance = false;
                done = true;
                break;
            default:
                if (!ParseMemberSection(classType, ktClass, classVar)) Error(102);
            }
        } else {
            switch (t.Kind) {
            case TToken::toLeftPar:
                ParseAncestorList(true, classType);
                ancestorSeen = true;
                break;
            case TToken::toLeftBrack:
                ParseBracketContent();
                break;
            case TToken::toSemicolon:
                if (!ancestorSeen) {
                    classType->SetPasTypeKind(ktClassUndefined);
                    PendingTypes.Add(classType);
                }
                t.Advance = false;
                done = true;
                break;
            case TToken::toLeftChevron:
                ParseGenericParams(classType);
                break;
            case TToken::toRightChevron:
                done = true;
                break;
            default:
                Error(103);
            }
        }
        if (!done && t.Advance) NextToken();
    }
    ResolveMethodResolutions(classType);
    MethodResolutions = std::move(outerResolutions);
}

void TCodeParser::SettleUnresolvedTypeRef(TPascalType *type) {
    const int index = UnresolvedTypeRefs->GetStringList().IndexOf(type->GetName());
    if (index < 0) return;
    const TLoc loc = UnresolvedTypeRefs->GetLoc(index);
    UnresolvedTypeRefs->Delete(index);
    type->AddRef(loc, RefKindBit(TRefKind::Read), &Context());
}

// ---- Object bodies.

void TCodeParser::FixUpPointerTypes(TPascalType *type) {
    TIdList *types = AnalysisGlobals ? AnalysisGlobals->IdLists[ilTypes].get() : nullptr;
    if (!types || !type) return;
    if (FPointerScanList != types) {
        FPointerScanList = types;
        FPointerScanPos = 0;
        FPendingPointers.clear();
    }
    // Each type of the list is examined once: a pointer type is complete before the next body starts.
    for (; FPointerScanPos < types->GetCount(); ++FPointerScanPos) {
        auto *p = As<TAbsTypedElement>(types->GetItem(FPointerScanPos));
        if (p && p != type && IsPointerKind(p->PasTypeKind) && p->BaseType && !p->BaseType->IsDeclared())
            FPendingPointers[p->BaseType->NameId].push_back(p);
    }
    const auto it = FPendingPointers.find(type->NameId);
    if (it == FPendingPointers.end()) return;
    for (TAbsTypedElement *p : it->second) {
        if (!p->BaseType || p->BaseType->IsDeclared() || p->BaseType->NameId != type->NameId) continue;
        p->BaseType = type;
        if (p->IsDeclared()) Registrator().RegisterRead(p->DeclBegins, type, false, false);
    }
    FPendingPointers.erase(it);
}

void TCodeParser::ParseObjectBody(TPascalType *objType) {
    TParserToken &t = Token();
    TNestedBodyGuard guard(*this);
    auto outerResolutions = std::move(MethodResolutions);
    MethodResolutions.clear();
    objType->SetPasTypeKind(ktOldObject);
    FixUpPointerTypes(objType);
    Context().CurrentStructType = objType;
    CurrentVisibility = Ord(TElementFlag::Public);
    bool ancestorSeen = false;
    bool classVar = false;
    NextToken();
    for (bool done = false; !done;) {
        if (t.Kind == TToken::toEndOfFile) Error(163);
        t.Advance = true;
        if (IsNameToken(t)) {
            if (ParseVisibilityWord(ktOldObject))
                classVar = false;
            else
                ParseFieldList(true, objType, classVar);
        } else if (t.Kind == TToken::toSymbol) {
            if (t.Keyword == Kw::End) {
                CloseTypeDeclaration(objType);
                NextToken();
                ParseHintDirectives(objType);
                if (t.Kind != TToken::toSemicolon) Error(160);
                t.Advance = false;
                done = true;
            } else if (!ParseMemberSection(objType, ktOldObject, classVar)) {
                Error(161);
            }
        } else if (t.Kind == TToken::toLeftPar) {
            ParseAncestorList(false, objType);
            ancestorSeen = true;
        } else if (t.Kind == TToken::toSemicolon) {
            if (!ancestorSeen) {
                objType->SetPasTypeKind(ktClassUndefined);
                PendingTypes.Add(objType);
            }
            t.Advance = false;
            done = true;
        } else {
            Error(162);
        }
        if (!done && t.Advance) NextToken();
    }
    ResolveMethodResolutions(objType);
    MethodResolutions = std::move(outerResolutions);
}

// ---- Interface bodies.

void TCodeParser::ParseInterfaceBody(TPascalType *intfType, bool isDispInterface) {
    TParserToken &t = Token();
    TPContext &c = Context();
    c.BlockPart = 1;
    if (DeclarationLevel() == DeclLevel::Local) Error(151);
    TNestedBodyGuard guard(*this);
    intfType->SetPasTypeKind(isDispInterface ? ktDispInterface : ktInterface);
    c.CurrentStructType = intfType;
    CurrentVisibility = Ord(TElementFlag::Public);
    bool ancestorSeen = false;
    NextToken();
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) Error(156);
        t.Advance = true;
        if (IsReservedWord(t)) {
            switch (t.Keyword) {
            case Kw::End:
                CloseTypeDeclaration(intfType);
                NextToken();
                ParseHintDirectives(intfType);
                if (t.Kind != TToken::toSemicolon) Error(152);
                t.Advance = false;
                return;
            case Kw::Function:
                ParseMemberHeading(isDispInterface ? ikDispInterfaceFunc : ikInterfaceFunc, intfType);
                break;
            case Kw::Procedure:
                ParseMemberHeading(isDispInterface ? ikDispInterfaceProc : ikInterfaceProc, intfType);
                break;
            case Kw::Property:
                ParseProperty(isDispInterface ? ktDispInterface : ktInterface, intfType);
                break;
            default:
                Error(153);
            }
        } else if (t.Kind == TToken::toLeftPar) {
            if (isDispInterface) Error(154);
            ParseAncestorList(true, intfType);
            ancestorSeen = true;
        } else if (t.Kind == TToken::toLeftBrack) {
            const TBufToken &next = StatementBuf().PeekNext();
            if (IsStringLiteral(next.Kind)) {
                const bool guid = IsGUIDString(next.Text);
                ParseGuid();
                if (guid) intfType->SetHasGUID(true);
            } else if (ParseBracketContent()) {
                auto *constant = As<TPascalConstant>(c.CurrentElement);
                if (constant && constant->ValueKey >= 0 && AnalysisGlobals && AnalysisGlobals->Literals &&
                    constant->ValueKey < AnalysisGlobals->Literals->GetCount() &&
                    IsGUIDString(AnalysisGlobals->Literals->GetString(constant->ValueKey)))
                    intfType->SetHasGUID(true);
            }
        } else if (t.Kind == TToken::toSemicolon) {
            if (isDispInterface || !ancestorSeen) {
                intfType->SetPasTypeKind(isDispInterface ? ktDispInterfaceUndefined : ktInterfaceUndefined);
                PendingTypes.Add(intfType);
            }
            t.Advance = false;
            return;
        } else {
            Error(155);
        }
        if (t.Advance) NextToken();
    }
}

// ---- Ancestor lists.

void TCodeParser::ParseAncestorList(bool allowInterfaces, TPascalType *theType) {
    TParserToken &t = Token();
    TPContext &c = Context();
    c.PushDeclType(MinorDecl::AncestorList);
    const std::uint8_t own = theType->PasTypeKind;
    const TPasTypeKind kind = own == ktClass || own == ktInterface || own == ktOldObject
                                  ? static_cast<TPasTypeKind>(own)
                                  : ktInterface;
    if (TPascalType *ancestor = ResolveListedType(kind, false); ancestor && ancestor != theType) {
        theType->Owner = ancestor;
        theType->DefaultProperty = ancestor->DefaultProperty;
    }
    for (;;) {
        if (t.Advance) NextToken();
        if (t.Kind == TToken::toEndOfFile) break;
        t.Advance = true;
        if (t.Kind == TToken::toRightPar) break;
        if (t.Kind == TToken::toComma) {
            if (!allowInterfaces || Target() <= 2) Error(105);
            if (TPascalType *intf = ResolveListedType(ktInterface, false)) theType->AddInterface(intf);
        }
    }
    c.PopDeclType(MinorDecl::AncestorList);
}

TPascalType *TCodeParser::ResolveListedType(TPasTypeKind kind, bool isClassOf) {
    TParserToken &t = Token();
    TPContext &c = Context();
    NextToken();
    const std::string name(t.Text);
    const std::int32_t id = t.IdentId;
    const TLoc loc = Location();
    TPascalType *result = ReadTypeDesignator();
    const std::uint8_t newKind = isClassOf ? ktClassRef : kind;
    if (!result) {
        if (t.Kind == TToken::toRightChevron) return nullptr;
        UnresolvedTypeRefs->Add(name, loc);
        bool isSelf = false;
        TAbsElement *found = id >= 0 ? Finder().FindSymbol(id, isSelf, nullptr) : nullptr;
        if (found) {
            result = As<TPascalType>(found);
            if (!result) return nullptr;
            if (result->PasTypeKind == ktUnknown) result->SetPasTypeKind(newKind);
        } else {
            result = NewPascalType(name, LocNone, c.DeclarationLevel, newKind);
            if (AnalysisGlobals && AnalysisGlobals->IdLists[ilTypes])
                AnalysisGlobals->IdLists[ilTypes]->Add(result);
            if (c.ModulePart == ModulePartCode::Interface && c.InterfaceElements)
                c.InterfaceElements->Add(result);
            if (c.DeclarationLevel != DeclLevel::Local) Finder().AddSymbol(result);
        }
    } else if (!result->IsDeclaredOrPredefined() && result->PasTypeKind == ktUnknown) {
        // A placeholder the designator reader made (and listed) for the name.
        result->SetPasTypeKind(newKind);
    }
    if (isClassOf && result && !result->IsDeclaredOrPredefined()) {
        result->SetPasTypeKind(ktClassUndefined);
        PendingTypes.Add(result);
    }
    return result;
}

void TCodeParser::ParseGuid() {
    TParserToken &t = Token();
    ParseDeclaredValue(nullptr, nullptr, false, false, false);
    while (t.Kind != TToken::toRightBrack && t.Kind != TToken::toEndOfFile && t.Kind != TToken::toSemicolon)
        NextToken();
    t.Advance = true;
}

// ---- Fields.

void TCodeParser::ParseFieldList(bool inClass, TPascalType *owner, bool classVarMode) {
    TParserToken &t = Token();
    TPContext &c = Context();
    c.DeclarationList.clear();
    TPascalField *last = nullptr;
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) Error(131);
        if (t.Kind == TToken::toSymbol && t.Keyword == Kw::Case) {
            if (inClass) Error(129);
            ParseVariantPart(owner);
            t.Advance = false;
            return;
        }
        if (t.Kind == TToken::toSymbol) {
            last = ObjectHandler().AddField(Location(), t.Text, CurrentVisibility, classVarMode);
            if (owner) {
                last->SetOwner(owner);
                owner->SetHasField(true);
            }
            c.DeclarationList.push_back(last);
        } else if (t.Kind == TToken::toColon) {
            break;
        } else if (t.Kind == TToken::toRightPar) {
            return;
        } else if (t.Kind != TToken::toComma) {
            Error(130);
        }
        NextToken();
    }
    const TBufToken &next = StatementBuf().PeekNext();
    if (next.Kind == TToken::toLeftPar || next.Keyword == Kw::Set) {
        TPascalType *anonymous = ObjectHandler().AddDirectType(Location());
        ParseType(anonymous, false, false);
        for (TAbsElement *e : c.DeclarationList)
            if (auto *field = As<TPascalField>(e)) {
                field->SetPasType(anonymous);
                field->PasTypeKind = anonymous->PasTypeKind;
                field->BaseType = anonymous->BaseType;
                field->BaseTypeKind = anonymous->BaseTypeKind;
            }
    } else {
        ParseType(nullptr, false, false);
    }
    c.DeclarationList.clear();
    if (t.Kind == TToken::toInteger && !t.Advance) NextToken();
    if (t.Kind == TToken::toSymbol && t.Keyword == Kw::End)
        t.Advance = false;
    else if (t.Kind == TToken::toSemicolon)
        t.Advance = true;
    ParseHintDirectives(last);
    if (t.Kind == TToken::toSemicolon) t.Advance = true;
}

// ---- Const and resourcestring sections.

void TCodeParser::ParseConstSection(TPascalType *owner) {
    TParserToken &t = Token();
    TPContext &c = Context();
    c.BlockPart = 1;
    c.PushDeclType(MinorDecl::ConstSection);
    if (t.Keyword == Kw::Resourcestring) c.PushDeclType(MinorDecl::ResourceString);
    NextToken();
    if (IsReservedWord(t)) Error(108);
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) Error(109);
        t.Advance = true;
        if (IsReservedWord(t)) break;
        if (IsNameToken(t)) {
            if (owner && EndsNestedSection(t, Target())) break;
            const TKeywordCode d = DirectiveCode(t.Text);
            if (d == Kw::Deprecated || d == Kw::Experimental) {
                const TToken next = StatementBuf().PeekNext().Kind;
                if (next == TToken::toSymbol || IsStringLiteral(next)) NextToken();
            } else {
                const std::size_t before = Constants.size();
                ParseConstantDeclaration(false);
                if (owner && Constants.size() > before) {
                    TPascalConstant *constant = Constants.back();
                    // A nested constant is reached through its type, not by its plain name.
                    Finder().RemoveSymbol(constant);
                    constant->SetNestedConstant(true);
                    constant->SetVisibility(CurrentVisibility);
                    constant->SetOwner(owner);
                }
                t.Advance = t.Kind == TToken::toSemicolon;
            }
        } else if (t.Kind == TToken::toLeftPar) {
            ParseDeclaredValue(nullptr, nullptr, false, false, false);
        } else if (t.Kind == TToken::toLeftBrack) {
            ParseBracketContent();
        }
        if (t.Advance) NextToken();
    }
    t.Advance = false;
    c.PopDeclType(MinorDecl::ConstSection);
    c.PopDeclType(MinorDecl::ResourceString);
}

} // namespace tav

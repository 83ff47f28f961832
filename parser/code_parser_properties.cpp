// Property declarations: index lists, types, the read, write and stored specifiers and the other
// specifier words, redeclarations of inherited properties and the default-property mark.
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

void PopSpecifiers(TPContext &c) noexcept {
    c.PopDeclType(MinorDecl::ReadSpecifier);
    c.PopDeclType(MinorDecl::WriteSpecifier);
    c.PopDeclType(MinorDecl::StoredSpecifier);
}

} // namespace

// The element a read or write specifier names, with the owner type steering the lookup.
TAbsElement *TCodeParser::ParseSpecifierTarget(TPascalType *owner) {
    NextToken();
    TAbsElement *found = ParseDesignator(0, owner, nullptr, -1, nullptr, false);
    if (auto *base = As<TAbsBaseElement>(found); base && HasReferences(base)) {
        TRef ref;
        if (base->GetLastRef(ref)) {
            ref.Kinds |= RefKindBit(TRefKind::PropDeclaration);
            base->ReplaceLastRef(ref);
        }
    }
    return found;
}

void TCodeParser::ParseProperty(TPasTypeKind ownerKind, TPascalType *owner) {
    TParserToken &t = Token();
    TPContext &c = Context();
    PopSpecifiers(c);
    c.PushDeclType(MinorDecl::Property);
    ExpectIdentifier();
    TPascalProperty *prop = nullptr;
    c.DeclarationList.clear();
    if (ownerKind == ktClass || ownerKind == ktDispInterface || ownerKind == ktInterface ||
        ownerKind == ktOldObject || ownerKind == ktRecord) {
        prop = ObjectHandler().AddProperty(t.Text, Location(), CurrentVisibility);
        c.CurrentProperty = prop;
        c.RemoveDeclType(MinorDecl::ClassMember);
        if (owner) prop->SetOwner(owner);
        c.DeclarationList.push_back(prop);
    }
    auto finish = [&]() {
        c.PopSteerType();
        c.ClearTypecasts();
        c.CurrentProperty = nullptr;
    };
    // The heading: index list, type and index value, or the ";" of a redeclaration.
    for (bool heading = true; heading;) {
        NextToken();
        switch (t.Kind) {
        case TToken::toLeftBrack:
            if (prop) prop->SetPasTypeKind(ktArrayStat);
            ParseParameterList(nullptr, false);
            break;
        case TToken::toColon: {
            TPascalType *type = ParseType(prop, false, false);
            if (prop && type && prop->PasTypeKind == ktArrayStat) prop->BaseType = type;
            if (t.Kind == TToken::toSymbol && SameTextAscii(t.Text, "index")) {
                if (ownerKind == ktDispInterface) Error(193);
                ParseDeclaredValue(nullptr, nullptr, false, false, true);
            }
            heading = false;
            break;
        }
        case TToken::toSemicolon:
            if (prop && HasDirective(prop->Directives, TDirective::Automated)) Error(192);
            if (auto *inherited = As<TAbsTypedElement>(prop ? FindInheritedMember(prop) : nullptr)) {
                prop->PasType = inherited->PasType;
                prop->PasTypeKind = inherited->PasTypeKind;
                prop->BaseType = inherited->BaseType;
            }
            NextToken();
            ParseDefaultPropertyMark();
            c.PopDeclType(MinorDecl::Property);
            PopSpecifiers(c);
            finish();
            return;
        default:
            // A redeclaration with specifiers keeps the inherited type as well.
            if (auto *inherited = As<TAbsTypedElement>(prop ? FindInheritedMember(prop) : nullptr)) {
                prop->PasType = inherited->PasType;
                prop->PasTypeKind = inherited->PasTypeKind;
                prop->BaseType = inherited->BaseType;
            }
            t.Advance = false;
            heading = false;
            break;
        }
    }
    const bool automated = prop && HasDirective(prop->Directives, TDirective::Automated);
    for (;;) {
        if (t.Advance) NextToken();
        if (t.Kind == TToken::toSemicolon) break;
        if (t.Kind == TToken::toEndOfFile) Error(197);
        t.Advance = true;
        if (t.Kind == TToken::toLeftChevron) {
            TAbsElement *none = nullptr;
            ParseGenericArgs(none);
            continue;
        }
        if (t.Kind != TToken::toSymbol || HasNoIdentifierId(t.Keyword)) continue;
        if (c.InDeclType(MinorDecl::ReadSpecifier) || c.InDeclType(MinorDecl::WriteSpecifier) ||
            c.InDeclType(MinorDecl::StoredSpecifier) || c.InDeclType(MinorDecl::Implements)) {
            PopSpecifiers(c);
            continue;
        }
        // The value stops before read, write or name.
        auto value = [&]() { ParseDeclaredValue(nullptr, nullptr, false, false, true); };
        switch (DirectiveCode(t.Text)) {
        case Kw::Default:
            if (ownerKind != ktClass) Error(55);
            if (automated) Error(54);
            AddDirective(prop, TDirective::DefaultValue);
            value();
            break;
        case Kw::Dispid:
            if (ownerKind != ktDispInterface) Error(59);
            AddDirective(prop, TDirective::Dispid);
            value();
            break;
        case Kw::Implements:
            if (ownerKind != ktClass || !owner || !owner->HasInterfaces()) Error(58);
            AddDirective(prop, TDirective::Implements);
            do {
                NextToken();
                ReadTypeDesignator();
            } while (t.Kind == TToken::toComma);
            c.PopDeclType(MinorDecl::Implements);
            t.Advance = false;
            break;
        case Kw::Index:
            if (ownerKind != ktClass) Error(57);
            if (automated) Error(56);
            AddDirective(prop, TDirective::Index);
            value();
            break;
        case Kw::Message:
            if (ownerKind != ktClass) Error(60);
            value();
            break;
        case Kw::Nodefault:
            if (ownerKind != ktClass) Error(62);
            if (automated) Error(61);
            AddDirective(prop, TDirective::Nodefault);
            break;
        case Kw::Read: {
            if (ownerKind == ktDispInterface) Error(65);
            AddDirective(prop, TDirective::Read);
            c.PushDeclType(MinorDecl::ReadSpecifier);
            TAbsElement *target = ParseSpecifierTarget(owner);
            if (target && IsA<TPascalFunction>(target)) target->SetCalledAsFunc(true);
            if (prop) prop->ReadObj = target;
            c.PopDeclType(MinorDecl::ReadSpecifier);
            break;
        }
        case Kw::Readonly:
            if (ownerKind != ktDispInterface) Error(67);
            AddDirective(prop, TDirective::Readonly);
            break;
        case Kw::Stored:
            if (ownerKind != ktClass) Error(64);
            if (automated) Error(63);
            AddDirective(prop, TDirective::Stored);
            c.PushDeclType(MinorDecl::StoredSpecifier);
            c.ClearSteerTypes(true);
            ParseExpression(0, nullptr, -1, nullptr, false);
            t.Advance = false;
            c.PopDeclType(MinorDecl::StoredSpecifier);
            break;
        case Kw::Write: {
            if (ownerKind == ktDispInterface) Error(66);
            AddDirective(prop, TDirective::Write);
            c.PushDeclType(MinorDecl::WriteSpecifier);
            TAbsElement *target = ParseSpecifierTarget(owner);
            if (prop) prop->WriteObj = target;
            c.PopDeclType(MinorDecl::WriteSpecifier);
            break;
        }
        case Kw::Writeonly:
            if (ownerKind != ktDispInterface) Error(68);
            AddDirective(prop, TDirective::Writeonly);
            break;
        case 0:
        case Kw::Name:
            PopSpecifiers(c);
            break;
        default:
            break;
        }
    }
    NextToken();
    ParseDefaultPropertyMark();
    c.DeclarationList.clear();
    c.PopDeclType(MinorDecl::Property);
    PopSpecifiers(c);
    if (prop && owner && owner->HasInterfaces())
        for (TPascalType *intf : owner->GetInterfaces()) {
            TAbsBaseElement *match = nullptr;
            if (intf && intf->Members.FindMember(prop->NameId, match, 0, -1, false, false) &&
                IsProperty(match)) {
                prop->ImplInterfaceProperty = match;
                break;
            }
        }
    finish();
}

void TCodeParser::ParseDefaultPropertyMark() {
    TParserToken &t = Token();
    if (t.Kind != TToken::toSymbol || !SameTextAscii(t.Text, "default")) {
        t.Advance = false;
        return;
    }
    TPascalProperty *prop = Context().CurrentProperty;
    AddDirective(prop, TDirective::DefaultProp);
    if (prop)
        if (auto *owner = As<TPascalType>(prop->Owner)) owner->DefaultProperty = prop;
    ExpectSemicolon();
    t.Advance = true;
}

} // namespace tav

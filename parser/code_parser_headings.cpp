// Method headings in structure bodies, their directives and method resolution clauses; parameter lists,
// parameter groups and result types (shared with routine headings and procedural types); overload links.
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_ancestry.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/element_predicates.h"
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

bool HasResult(TPascalIdKind kind) noexcept {
    switch (kind) {
    case ikClassFunction:
    case ikClassOperator:
    case ikDispInterfaceFunc:
    case ikInterfaceFunc:
    case ikOperator:
    case ikRecordFunction:
    case ikRecordOperator:
        return true;
    default:
        return false;
    }
}

bool IsStringLiteral(TToken kind) noexcept {
    return kind == TToken::toAnsiString || kind == TToken::toUnicodeString;
}

// Constructors, destructors and automated methods take no calling convention.
bool IsCda(const TAbsSubprog *member) noexcept {
    return IsConstructor(member) || IsDestructor(member) ||
           HasDirective(member->Directives, TDirective::Automated);
}

bool IsStructureKind(std::uint8_t kind) noexcept {
    return kind == ktClass || kind == ktOldObject || kind == ktRecord;
}

// A method overriding an ancestor's method that carries overload: the ancestors' member lists by name.
bool OverridesOverloaded(const TAbsSubprog *member) {
    auto *owner = As<TPascalType>(member->Owner);
    if (!owner) return false;
    int steps = 0;
    for (auto *t = As<TPascalType>(owner->Owner); t && steps < MaxChainLength;
         t = As<TPascalType>(t->Owner), ++steps) {
        TAbsBaseElement *found = nullptr;
        if ((t->Members.FindMember(member->NameId, found, 0, -1, false, false) ||
             t->ClassMembers.FindMember(member->NameId, found, 0, -1, false, false)) &&
            IsSubprog(found))
            return HasDirective(found->Directives, TDirective::Overload);
    }
    return false;
}

// The members of an interface type named `nameId` that are routines of the class `functions` asks for, in
// declaration order.
template <class Visit>
void ForEachNamedMethod(const TPascalType *type, std::int32_t nameId, bool functions, Visit visit) {
    for (const TMembers *list : {&type->Members, &type->ClassMembers})
        for (TAbsBaseElement *m : list->Items()) {
            if (m->NameId != nameId) continue;
            if (functions ? IsStrucFunction(m) : IsStrucProcedure(m))
                if (visit(static_cast<TAbsSubprog *>(m))) return;
        }
}

// Parameters of one overload: TPascalParameter::SameAs, except that two different types count as the
// same only when one names the other or both name one third (SameAs takes two types without a type of
// their own, such as Integer and Double, for the same).
bool SameParameter(const TPascalParameter &a, const TPascalParameter &b) noexcept {
    if (!a.SameAs(b)) return false;
    const TAbsBaseElement *x = a.PasType;
    const TAbsBaseElement *y = b.PasType;
    if (x == y || !x || !y) return true;
    return x->PasType == y || y->PasType == x || (x->PasType && x->PasType == y->PasType);
}

} // namespace

// ---- Overloads.

void TCodeParser::AddOverloadedRoutine(TAbsSubprog *routine) {
    auto &list = FOverloadsByName[{routine->NameId, routine->Owner}];
    for (TAbsSubprog *r : list)
        if (r == routine) return;
    list.push_back(routine);
    OverloadedRoutines.push_back(routine);
}

bool TCodeParser::LinkOverload(TAbsSubprog *routine) {
    const auto it = FOverloadsByName.find({routine->NameId, routine->Owner});
    if (it == FOverloadsByName.end()) return false;
    for (auto r = it->second.rbegin(); r != it->second.rend(); ++r) {
        if (*r == routine) continue;
        routine->Overloads = *r;
        (*r)->OverloadedBy = routine;
        return true;
    }
    return false;
}

void TCodeParser::AddDirective(TAbsElement *element, TDirective directive) {
    if (!element || static_cast<unsigned>(directive) >= 64) return;
    // An implementation heading repeating overload keeps the chain of its declaration.
    const bool again = HasDirective(element->Directives, directive);
    element->Directives |= DirectiveBit(directive);
    if (directive == TDirective::Overload && !again)
        if (auto *routine = As<TAbsSubprog>(element)) LinkOverload(routine);
}

bool TCodeParser::IsOverloadedName(const TAbsSubprog *routine) const {
    const auto it = FOverloadsByName.find({routine->NameId, routine->Owner});
    if (it == FOverloadsByName.end()) return false;
    int count = 0;
    for (const TAbsSubprog *r : it->second)
        if (IsOperator(r) == IsOperator(routine)) ++count;
    return count > 1;
}

void TCodeParser::CollectOverloadCandidates(const TAbsSubprog *routine,
                                            std::vector<TAbsSubprog *> &list) const {
    const auto it = FOverloadsByName.find({routine->NameId, routine->Owner});
    if (it == FOverloadsByName.end()) return;
    const bool classMethod = routine->HasFlag(TElementFlag::ClassMethod);
    for (TAbsSubprog *r : it->second)
        if (r->HasFlag(TElementFlag::ClassMethod) == classMethod && !r->IsImplemented()) list.push_back(r);
}

TAbsSubprog *TCodeParser::FindOverloadByParams(const TAbsSubprog *candidate) {
    TAbsSubprog *result = nullptr;
    const auto it = FOverloadsByName.find({candidate->NameId, candidate->Owner});
    if (it != FOverloadsByName.end())
        for (TAbsSubprog *r : it->second) {
            if (r->IsImplemented() || r->GetParamCount() != static_cast<int>(StandaloneParams.size()) ||
                r->NumGenericParams != candidate->NumGenericParams)
                continue;
            bool same = true;
            for (std::size_t i = 0; same && i < StandaloneParams.size(); ++i)
                same = SameParameter(*r->Params[i], *StandaloneParams[i]);
            if (same) {
                result = r;
                break;
            }
        }
    StandaloneParams.clear();
    return result;
}

// ---- Method headings.

TAbsSubprog *TCodeParser::CreateMember(TPascalIdKind kind, TPascalType *owner, const std::string &name,
                                       TLoc loc) {
    TPObjectHandler &h = ObjectHandler();
    const std::uint8_t v = CurrentVisibility;
    TAbsSubprog *member = nullptr;
    switch (kind) {
    case ikClassConstructor:
    case ikRecordConstructor:
        member = h.AddConstructor(name, loc, v);
        break;
    case ikClassDestructor:
    case ikRecordDestructor:
        member = h.AddDestructor(name, loc, v);
        break;
    case ikClassOperator:
    case ikRecordOperator:
        member = h.AddOperator(name, loc, v, owner, nullptr);
        Context().PopDeclType(MinorDecl::ClassMember);
        break;
    case ikClassFunction:
    case ikRecordFunction:
    case ikInterfaceFunc:
    case ikDispInterfaceFunc:
        member = h.AddStrucFunction(name, loc, v, owner && IsInterfaceType(owner));
        break;
    default:
        member = h.AddStrucProcedure(name, loc, v);
        break;
    }
    if (owner) member->SetOwner(owner);
    if (auto *ctor = As<TPascalConstructor>(member); ctor && owner) ctor->ResultVar->SetPasType(owner);
    Routines.push_back(member);
    AddDeclared(member, owner ? owner->GetName() : std::string());
    return member;
}

void TCodeParser::ParseMemberHeading(TPascalIdKind kind, TPascalType *owner) {
    TParserToken &t = Token();
    Context().DeclarationList.clear();
    ExpectIdentifier();
    std::string name(t.Text);
    const std::string firstName(t.Text);
    const TLoc loc = Location();
    NextToken();
    if (t.Kind == TToken::toLeftChevron) {
        name += "<>";
        // A resolution clause of a generic interface: IFoo<T>.Bar = Baz.
        int end = 0;
        if (StatementBuf().FindGenericEnd(end)) {
            for (int depth = 0;;) {
                if (t.Kind == TToken::toLeftChevron) ++depth;
                if (t.Kind == TToken::toRightChevron && --depth == 0) break;
                if (t.Kind == TToken::toEndOfFile) return;
                NextToken();
            }
            NextToken();
        }
    }
    if (t.Kind == TToken::toDot) {
        ParseMethodResolutionClause(kind, owner, firstName);
        return;
    }
    TAbsSubprog *member = CreateMember(kind, owner, name, loc);
    bool directives = false;
    bool ended = false;
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) break;
        t.Advance = true;
        if (t.Kind == TToken::toSemicolon) {
            directives = true;
            break;
        }
        switch (t.Kind) {
        case TToken::toColon:
            if (!HasResult(kind)) Error(92);
            ParseResultType(member);
            break;
        case TToken::toLeftPar:
            ParseParameterList(member, false);
            break;
        case TToken::toLeftChevron:
            ParseGenericParams(nullptr);
            break;
        case TToken::toSymbol:
            if (t.Keyword == Kw::String) break;
            if (HasNoIdentifierId(t.Keyword)) Error(95);
            t.Advance = false;
            // Any other name ends the heading; the body reads it.
            ended = !ApplyMemberDirective(member, owner, DirectiveCode(t.Text));
            break;
        default:
            Error(96);
        }
        if (ended) break;
        if (t.Advance) NextToken();
    }
    while (directives) {
        NextToken();
        if (t.Kind == TToken::toSymbol && t.Keyword == Kw::Inline) {
            if (Target() < 9) Error(93);
            AddDirective(member, TDirective::Inline);
            ExpectSemicolon();
        } else if (t.Kind == TToken::toSymbol && !HasNoIdentifierId(t.Keyword)) {
            if (!ApplyMemberDirective(member, owner, DirectiveCode(t.Text))) break;
        } else if (t.Kind == TToken::toSymbol) {
            break;
        } else if (t.Kind == TToken::toLeftBrack) {
            ParseBracketContent();
        } else {
            Error(94);
        }
    }
    t.Advance = false;
    if (owner && owner->HasInterfaces()) {
        TAbsElement *match = nullptr;
        for (TPascalType *intf : owner->GetInterfaces()) {
            if (!intf) continue;
            ForEachNamedMethod(intf, member->NameId, IsStrucFunction(member), [&](TAbsSubprog *m) {
                if (!member->HasSameSignature(m)) return false;
                match = m;
                return true;
            });
            if (match) break;
        }
        if (auto *p = As<TPascalStrucProcedure>(member))
            p->ImplInterfaceProcedure = match;
        else if (auto *f = As<TPascalStrucFunction>(member))
            f->ImplInterfaceFunction = match;
    }
}

void TCodeParser::ReadDirectiveValue() {
    TParserToken &t = Token();
    ParseDeclaredValue(nullptr, nullptr, false, false, false);
    while (t.Kind != TToken::toSemicolon && t.Kind != TToken::toEndOfFile)
        NextToken();
}

void TCodeParser::ReadFinalAfter(TAbsSubprog *member) {
    const TBufToken &next = StatementBuf().PeekNext();
    if (Target() < 8 || next.Kind != TToken::toSymbol || !SameTextAscii(next.Text, "final")) return;
    NextToken();
    AddDirective(member, TDirective::Final);
    ExpectSemicolon();
}

bool TCodeParser::ApplyMemberDirective(TAbsSubprog *member, TPascalType *owner, TKeywordCode directive) {
    const std::uint8_t k = owner ? owner->PasTypeKind : 0;
    const bool disp = k == ktDispInterface;
    auto record = [&](TDirective d) {
        AddDirective(member, d);
        ExpectSemicolon();
    };
    switch (directive) {
    case Kw::Abstract:
        if (!IsStructureKind(k)) Error(43);
        if (!IsVirtualOrDynamic(member) && !IsOverride(member)) Error(42);
        record(TDirective::Abstract);
        break;
    case Kw::Cdecl:
        if (disp) Error(30);
        if (IsCda(member)) Error(29);
        record(TDirective::Cdecl);
        break;
    case Kw::Deprecated: {
        AddDirective(member, TDirective::Deprecated);
        const TToken next = StatementBuf().PeekNext().Kind;
        if (next == TToken::toSymbol || IsStringLiteral(next)) NextToken();
        ExpectSemicolon();
        break;
    }
    case Kw::Dispid:
        if (k != ktDispInterface && k != ktInterface) Error(31);
        AddDirective(member, TDirective::Dispid);
        ReadDirectiveValue();
        break;
    case Kw::Dynamic:
        if (k != ktClass) Error(33);
        if (HasDirective(member->Directives, TDirective::Automated)) Error(32);
        record(TDirective::Dynamic);
        break;
    case Kw::Experimental:
        record(TDirective::Experimental);
        break;
    case Kw::Export:
        record(TDirective::Export);
        break;
    case Kw::Final:
        record(TDirective::Final);
        break;
    case Kw::Library:
        record(TDirective::Library);
        break;
    case Kw::Local:
        if (DeclarationLevel() == DeclLevel::Interfaced) Error(49);
        record(TDirective::Local);
        break;
    case Kw::Message:
        if (disp) Error(34);
        AddDirective(member, TDirective::Message);
        ReadDirectiveValue();
        break;
    case Kw::Noreturn:
        if (Target() >= 118) ExpectSemicolon();
        break;
    case Kw::Overload:
        if (disp) Error(35);
        AddDirective(member, TDirective::Overload);
        AddOverloadedRoutine(member);
        ExpectSemicolon();
        break;
    case Kw::Override:
        if (!IsStructureKind(k)) Error(36);
        AddDirective(member, TDirective::Override);
        if (OverridesOverloaded(member)) AddDirective(member, TDirective::Overload);
        ExpectSemicolon();
        if (k == ktClass) ReadFinalAfter(member);
        break;
    case Kw::Pascal:
        if (disp) Error(38);
        if (IsCda(member)) Error(37);
        record(TDirective::Pascal);
        break;
    case Kw::Platform:
        record(TDirective::Platform);
        break;
    case Kw::Register:
        if (disp) Error(39);
        record(TDirective::Register);
        break;
    case Kw::Reintroduce:
        if (!IsStructureKind(k)) Error(41);
        if (IsVirtualOrDynamic(member)) Error(40);
        record(TDirective::Reintroduce);
        break;
    case Kw::Safecall:
        if (disp) Error(45);
        if (IsCda(member)) Error(44);
        record(TDirective::Safecall);
        break;
    case Kw::Static:
        record(TDirective::Static);
        break;
    case Kw::Stdcall:
        if (disp) Error(47);
        if (IsCda(member)) Error(46);
        record(TDirective::Stdcall);
        break;
    case Kw::Unsafe:
        ExpectSemicolon();
        break;
    case Kw::Varargs:
        record(TDirective::Varargs);
        break;
    case Kw::Virtual:
        if (!IsStructureKind(k)) Error(48);
        AddDirective(member, TDirective::Virtual);
        if (k == ktClass) {
            ExpectSemicolon();
            ReadFinalAfter(member);
        } else {
            // The dynamic method index of an object method.
            if (StatementBuf().PeekNext().Kind != TToken::toSemicolon)
                ReadDirectiveValue();
            else
                NextToken();
        }
        break;
    default:
        return false;
    }
    return true;
}

// ---- Method resolution clauses.

bool TCodeParser::ParseMethodResolutionClause(TPascalIdKind kind, TPascalType *owner,
                                              const std::string &intfName) {
    TParserToken &t = Token();
    if (!owner || !owner->HasInterfaces() || (kind != ikClassFunction && kind != ikClassProcedure)) Error(91);
    ExpectIdentifier();
    const std::string methodName(t.Text);
    NextToken();
    if (t.Kind != TToken::toEquals) Error(7);
    ExpectIdentifier();
    const std::string implName(t.Text);
    FindMethodResolutionTarget(owner, intfName, methodName, implName, kind);
    ExpectSemicolon();
    t.Advance = true;
    return true;
}

void TCodeParser::FindMethodResolutionTarget(TPascalType *owner, const std::string &intfName,
                                             const std::string &methodName, const std::string &implName,
                                             TPascalIdKind kind) {
    if (!owner || !owner->HasInterfaces() || !AnalysisGlobals || !AnalysisGlobals->Identifiers) return;
    const std::int32_t methodId = AnalysisGlobals->Identifiers->IndexOf(methodName);
    if (methodId < 0) return;
    for (TPascalType *intf : owner->GetInterfaces()) {
        if (!intf || !NameIs(intf, intfName)) continue;
        ForEachNamedMethod(intf, methodId, kind == ikClassFunction, [&](TAbsSubprog *m) {
            MethodResolutions.push_back({implName, m, Location()});
            Registrator().RegisterRead(Location(), m, false, false);
            return true;
        });
        return;
    }
}

void TCodeParser::ResolveMethodResolutions(TPascalType *owner) {
    if (!owner || !AnalysisGlobals || !AnalysisGlobals->Identifiers) {
        MethodResolutions.clear();
        return;
    }
    for (const auto &[implName, intfMethod, loc] : MethodResolutions) {
        const std::int32_t id = AnalysisGlobals->Identifiers->IndexOf(implName);
        if (id < 0) continue;
        const bool function = IsStrucFunction(intfMethod);
        TAbsSubprog *impl = nullptr;
        // The class's own method first, then the nearest ancestor's; a private ancestor function does
        // not implement an interface function.
        int steps = 0;
        for (auto *t = owner; t && !impl && steps < MaxChainLength; t = As<TPascalType>(t->Owner), ++steps)
            ForEachNamedMethod(t, id, function, [&](TAbsSubprog *m) {
                if (t != owner && function && m->GetVisibility() == Ord(TElementFlag::Private)) return false;
                impl = m;
                return true;
            });
        if (impl) Registrator().RegisterRead(loc, impl, false, false);
        if (auto *f = As<TPascalStrucFunction>(impl))
            f->ImplInterfaceFunction = intfMethod;
        else if (auto *p = As<TPascalStrucProcedure>(impl))
            p->ImplInterfaceProcedure = intfMethod;
    }
    MethodResolutions.clear();
}

// ---- Parameter lists.

void TCodeParser::ParseParameterList(TAbsSubprog *routine, bool standalone) {
    TParserToken &t = Token();
    TPContext &c = Context();
    EnterNesting();
    c.PushDeclType(MinorDecl::ParamList);
    int depth = 1;
    int count = 0;
    char kind = '.';
    const bool create = routine && routine->Params.empty();
    NextToken();
    if (t.Kind == TToken::toRightPar) AddLoc(Structures.EmptyParenthesesLocs, Location());
    auto leave = [&]() {
        c.PopDeclType(MinorDecl::ParamList);
        Finder().EnterScope();
        LeaveNesting();
    };
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) Error(170);
        t.Advance = true;
        if (kind != '.' && t.Kind != TToken::toSymbol && t.Kind != TToken::toLeftBrack) Error(168);
        if (t.Kind == TToken::toLeftBrack) {
            ParseBracketContent();
        } else if (t.Kind == TToken::toSymbol && !HasNoIdentifierId(t.Keyword)) {
            const TToken next = StatementBuf().PeekNext().Kind;
            if (kind == '.' && DirectiveCode(t.Text) == Kw::Out && next != TToken::toColon &&
                next != TToken::toComma) {
                kind = '3';
            } else {
                ParseParameterGroup(create, standalone, routine, kind, count);
                kind = '.';
            }
        } else if (t.Kind == TToken::toSymbol) {
            if (t.Keyword == Kw::Const) {
                kind = '/';
            } else if (t.Keyword == Kw::Var) {
                kind = '1';
            } else {
                t.Advance = false;
                leave();
                return;
            }
        } else if (t.Kind == TToken::toLeftPar) {
            ++depth;
        } else if (t.Kind == TToken::toRightPar || t.Kind == TToken::toRightBrack) {
            if (--depth == 0) {
                if (create && t.PreviousText != "(") routine->DeclEndLine = t.Line;
                leave();
                c.DeclarationList.clear();
                return;
            }
        } else if (t.Kind != TToken::toSemicolon) {
            Error(169);
        }
        if (t.Advance) NextToken();
    }
}

void TCodeParser::ParseParameterGroup(bool create, bool standalone, TAbsSubprog *routine, char paramKind,
                                      int &count) {
    TParserToken &t = Token();
    TPContext &c = Context();
    c.DeclarationList.clear();
    const std::uint8_t flag = static_cast<std::uint8_t>(paramKind);
    // A parameter of a heading whose routine is not open (a member or interface heading) is not bound.
    const bool bind = routine && c.CurrentDeclaration() == routine;
    bool typed = false;
    bool afterName = false;
    TPascalParameter *last = nullptr;
    for (;;) {
        if (t.Kind == TToken::toEndOfFile) Error(167);
        t.Advance = true;
        if (t.Kind == TToken::toSymbol && !HasNoIdentifierId(t.Keyword) && !typed) {
            if (create && afterName) Error(166);
            afterName = true;
            TPascalParameter *p = nullptr;
            if (create) {
                const std::uint8_t level = c.DeclarationLevel;
                if (!bind) c.SetDeclarationLevel(DeclLevel::Interfaced);
                p = ObjectHandler().AddParameter(Location(), flag);
                c.SetDeclarationLevel(level);
                p->SubprogOwner = routine;
                routine->Params.push_back(p);
            } else if (standalone) {
                p = NewPascalParameter(t.Text, Location(), c.DeclarationLevel, flag);
                Registrator().NoteSourceRef(p, Location());
                StandaloneParams.push_back(p);
            }
            if (p) {
                c.DeclarationList.push_back(p);
                last = p;
            }
            ++count;
        } else if (t.Kind == TToken::toComma) {
            afterName = false;
        } else if (t.Kind == TToken::toColon) {
            afterName = false;
            ParseParameterType();
            typed = true;
        } else if (t.Kind == TToken::toEquals) {
            CheckMinTarget(4);
            if (last) last->SetDefaultParam(true);
            ParseDeclaredValue(last, nullptr, false, false, false);
            // The value ends at the group's ";" or at the list's ")".
            for (int depth = 0; t.Kind != TToken::toEndOfFile; NextToken()) {
                if (t.Kind == TToken::toLeftPar || t.Kind == TToken::toLeftBrack) ++depth;
                if ((t.Kind == TToken::toRightPar || t.Kind == TToken::toRightBrack) && --depth < 0) break;
                if (depth == 0 && t.Kind == TToken::toSemicolon) break;
            }
            t.Advance = false;
        } else if (t.Kind == TToken::toLeftBrack) {
            ParseBracketContent();
        } else if (t.Kind == TToken::toSemicolon) {
            if (!typed) MarkUntypedParameters();
            return;
        } else if (t.Kind == TToken::toRightPar || t.Kind == TToken::toRightBrack) {
            if (!typed) MarkUntypedParameters();
            t.Advance = false;
            return;
        }
        if (t.Advance) NextToken();
    }
}

void TCodeParser::MarkUntypedParameters() {
    for (TAbsElement *e : Context().DeclarationList) {
        auto *p = As<TPascalParameter>(e);
        if (!p) continue;
        switch (p->GetParamKind()) {
        case Ord(TElementFlag::ConstParam):
            p->SetParamKind(Ord(TElementFlag::UntypedConstParam));
            break;
        case Ord(TElementFlag::VarParam):
            p->SetParamKind(Ord(TElementFlag::UntypedVarParam));
            break;
        case Ord(TElementFlag::OutParam):
            p->SetParamKind(Ord(TElementFlag::UntypedOutParam));
            break;
        default:
            break;
        }
        p->SetPasTypeKind(ktUnknown);
    }
}

TPascalType *TCodeParser::ReadTypeDesignator() {
    TParserToken &t = Token();
    TAbsElement *found = ParseDesignator(IdKindBit(ikType), nullptr, nullptr, -1, nullptr, false);
    if (t.Advance) NextToken();
    t.Advance = false;
    return As<TPascalType>(found);
}

void TCodeParser::ParseParameterType() {
    TParserToken &t = Token();
    NextToken();
    if (t.Kind != TToken::toSymbol) Error(244);
    if (!HasNoIdentifierId(t.Keyword)) {
        if (TPascalType *type = ReadTypeDesignator()) SetTypeOfDeclared(type);
        return;
    }
    switch (t.Keyword) {
    case Kw::Array:
        ParseArrayType(true);
        break;
    case Kw::File:
        ParseFileType();
        break;
    case Kw::String:
        ParseStringType(false);
        break;
    default:
        Error(243);
    }
}

void TCodeParser::ParseResultType(TAbsSubprog *func) {
    TParserToken &t = Token();
    TPContext &c = Context();
    c.PushDeclType(MinorDecl::TypeDefinition);
    auto *function = As<TPascalFunction>(func);
    TPascalVariable *result = function && function->ResultVar && !function->ResultVar->PasType
                                  ? function->ResultVar.get()
                                  : nullptr;
    Finder().EnterScope();
    NextToken();
    if (t.Kind != TToken::toSymbol) {
        c.PopDeclType(MinorDecl::TypeDefinition);
        Error(242);
    }
    TAbsElement *found = nullptr;
    if (!HasNoIdentifierId(t.Keyword)) {
        TPascalType *type = ReadTypeDesignator();
        found = type;
        if (type && result) {
            result->SetPasType(type);
            result->SetPasTypeKind(type->PasTypeKind);
        }
    } else if (t.Keyword == Kw::String) {
        ParseStringType(true);
        if (result)
            result->SetPasTypeKind(Target() < 2    ? ktShortString
                                   : Target() < 15 ? ktAnsiString
                                                   : ktUnicodeString);
    } else {
        Error(241);
    }
    if (t.Advance) NextToken();
    if (t.Kind == TToken::toLeftChevron)
        ParseGenericArgs(found);
    else
        t.Advance = false;
    c.PopDeclType(MinorDecl::TypeDefinition);
}

} // namespace tav

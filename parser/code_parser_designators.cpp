// Designators: names, unit qualifiers, member access, indexes, typecasts and generic arguments, and the
// registration of every identifier they resolve (read, written, passed as argument, freed).
#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"
#include "model/source_locator.h"
#include "model/subprog_queries.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/overload_call_stack.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"
#include "predefined/predefined_builder.h"
#include "predefined/routine_queries.h"
#include "project/format_calls.h"
#include "source/namespace_handler.h"

namespace tav {

namespace {

// The identifier id of a name (the table ignores ASCII case); -1 when the identifier table does not know it.
std::int32_t KnownIdentifierId(std::string_view name) {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return -1;
    return AnalysisGlobals->Identifiers->IndexOf(name);
}

bool IsOperatorToken(TToken kind) noexcept {
    return kind == TToken::toDiv || kind == TToken::toMultiply || kind == TToken::toPlus ||
           kind == TToken::toMinus || kind == TToken::toLeftChevron || kind == TToken::toRightChevron;
}

// A variable, field, property, parameter or constant.
bool IsVariableLike(const TAbsElement *e) noexcept {
    return IsA<TAbsPascalVariable>(e) || IsProperty(e);
}

TAbsElement *DefaultPropertyBase(const TAbsElement *type) {
    const auto *t = As<TPascalType>(type);
    if (!t || !t->DefaultProperty) return nullptr;
    return t->DefaultProperty->GetSteeringType();
}

} // namespace

TAbsElement *TCodeParser::ParseDesignator(TPascalIdKinds expectedKinds, TPascalType *steerType,
                                          TAbsSubprog *callee, int argIndex, TAbsElement *steer,
                                          bool collectFormat) {
    EnterNesting();
    struct TLeave {
        int &Depth;
        ~TLeave() { --Depth; }
    } leave{FNesting};
    TParserToken &t = Token();
    TPContext &c = Context();
    TDesignatorState s;
    s.Expected = expectedKinds;
    s.Callee = callee;
    s.ArgIndex = argIndex;
    s.Steer = steer;

    if (steerType) c.PushSteerType(steerType, SteerKind::Plain);
    c.QualifierModIndex = -1;
    c.SetPendingName(t.Text, t.IdentId);
    NextToken();
    if (t.Kind == TToken::toDot) ParseUnitQualifier(s.ModuleIndex);

    auto end = [&] {
        t.Advance = false;
        return s.Result;
    };
    while (t.Kind != TToken::toEndOfFile) {
        t.Advance = true;
        const bool afterDotToken = c.PreviousTokenKind == TToken::toDot;
        if (t.Kind == TToken::toSymbol && t.Keyword != 0 && !(afterDotToken && Target() >= 8)) {
            if (c.HasTypecast() && IsWordOperator(t.Keyword)) c.NoteTypecastOperator();
            ResolveIfPending(s);
            if (t.Keyword != Kw::Do && t.Keyword != Kw::Of) c.PopSteerType();
            return end();
        }
        switch (t.Kind) {
        case TToken::toSymbol: {
            // "raise E at Address": the word at ends the exception's designator.
            if (!s.AfterDot && c.InCodeType(MinorCode::Raise) && SameTextAscii(t.Text, "at")) {
                ResolveIfPending(s);
                return end();
            }
            const bool inSpecifier =
                c.InReadSpecifier() || c.InWriteSpecifier() || c.InDeclType(MinorDecl::StoredSpecifier);
            if (s.First || inSpecifier) {
                TKeywordCode d = s.AfterDot ? 0 : DirectiveCode(t.Text);
                if ((d == Kw::Dynamic || d == Kw::Contains) && s.First && inSpecifier) d = 0;
                if (d != 0 && c.NextTokenKind() != TToken::toDot) {
                    if (s.Resolving && (!s.Result || c.HasPendingIdentifier()))
                        s.Result = ResolveIdentifier(s, false, 0);
                    return end();
                }
                c.SetPendingName(t.Text, t.IdentId);
            } else {
                c.SetPendingName(t.Text, t.IdentId);
                if (s.AfterDot && s.Resolving) s.Result = ResolveIdentifier(s, false, 0);
            }
            break;
        }
        case TToken::toDot:
            if (s.Resolving) {
                s.DotSeen = s.AtDot = true;
                if (!c.PendingName.empty()) {
                    if (SameTextAscii(c.PendingName, "System")) c.QualifierModIndex = -2;
                    TAbsElement *e = ResolveIdentifier(s, false, 0);
                    s.Result = e;
                    if (e)
                        e->SetHasDotMember(true);
                    else if (c.QualifierModIndex < 0)
                        s.Resolving = false;
                    // A type as qualifier (TFoo.Create) steers the lookup of its member itself.
                    if (IsType(e) && c.TopSteerType() != e) c.PushSteerType(e, SteerKind::Plain);
                    if (IsA<TPascalFunction>(e)) e->SetCalledAsFunc(true);
                } else if (IsType(s.Result) && c.TopSteerType() != s.Result) {
                    // A type resolved before this "." (a nested type, a generic instance) steers the
                    // lookup of its member as a type named right before the "." does.
                    c.PushSteerType(s.Result, SteerKind::Plain);
                }
            }
            break;
        case TToken::toLeftPar: {
            if (c.NextTokenKind() == TToken::toRightPar) {
                NextToken();
                break;
            }
            ResolveIfPending(s);
            auto *type = As<TPascalType>(s.Result);
            if (!IsType(s.Result)) return end();
            if (c.InAttribute) {
                TAbsBaseElement *ctor = type->FindConstructorForArgs(StatementBuf().CountArguments());
                if (!ctor) return end();
                Registrator().RegisterUse(Location(), ctor, ctor->GetName(), c.CurrentElement, 0);
                ParseCall(As<TAbsSubprog>(ctor));
                return s.Result;
            }
            const auto *current = As<TAbsBaseElement>(c.CurrentElement);
            const bool cast =
                !(current && current->PasType && current->PasType == Predefined().Types.TMethod);
            if (cast) {
                c.PushTypecast(type);
                if (c.NextTokenKind() == TToken::toAt) c.Typecasts.SetTopAfterAt(true);
            }
            ParseExpression(1, callee, argIndex, type, false);
            if (cast) c.CloseTypecast();
            break;
        }
        case TToken::toRightPar:
            if (!s.Result && s.Resolving) s.Result = ResolveIdentifier(s, false, 0);
            return end();
        case TToken::toLeftBrack: {
            ResolveForIndex(s);
            TAbsElement *indexSteer = nullptr;
            TAbsElement *defaultProperty = nullptr;
            if (IsVariableLike(s.Result) && !IsArrayTyped(s.Result)) {
                const auto *typed = As<TAbsBaseElement>(s.Result);
                indexSteer = DefaultPropertyBase(typed ? typed->PasType : nullptr);
                if (const auto *t2 = As<TPascalType>(typed ? typed->PasType : nullptr))
                    defaultProperty = t2->DefaultProperty;
            } else if (IsType(s.Result)) {
                indexSteer = DefaultPropertyBase(s.Result);
                defaultProperty = static_cast<TPascalType *>(s.Result)->DefaultProperty;
            }
            if (IsArrayTyped(s.Result)) {
                if (c.InCodeType(MinorCode::WithSubjects)) AddWithSubject(s.Result, c.TopSteerType(), false);
            } else if (indexSteer) {
                c.PushSteerType(indexSteer, SteerKind::Plain);
                if (c.InCodeType(MinorCode::WithSubjects))
                    AddWithSubject(defaultProperty, c.TopSteerType(), false);
            }
            ParseExpression(2, nullptr, -1, nullptr, false);
            c.PendingName.clear();
            break;
        }
        case TToken::toRightBrack:
        case TToken::toSemicolon:
            ResolveForIndex(s);
            return end();
        case TToken::toInteger:
            if (collectFormat) FormatCallCollector().AddArgumentToken(t.Kind, nullptr, false);
            ResolveForIndex(s);
            return s.Result;
        case TToken::toDoubleDot: {
            ResolveForIndex(s);
            c.DeclarationList.clear();
            NextToken();
            ParseDesignator(expectedKinds, steerType, callee, argIndex, nullptr, false);
            return end();
        }
        case TToken::toColon:
            if (s.Resolving && !s.Result && !c.PendingName.empty())
                s.Result =
                    ResolveIdentifier(s, expectedKinds == (IdKindBit(ikConst) | IdKindBit(ikRecField)), 0);
            return end();
        case TToken::toEquals:
        case TToken::toComma:
            if (t.Kind == TToken::toEquals) c.NoteTypecastOperator();
            if (s.Resolving) s.Result = ResolveIdentifier(s, false, 0);
            // Counted after the subject before it took its place on the with stack.
            if (t.Kind == TToken::toComma && c.InCodeType(MinorCode::WithSubjects)) CountWithComma();
            return end();
        case TToken::toAssignment:
            if (PendingInlineVar) InlineVarAssigned = true;
            if (s.Resolving) s.Result = ResolveIdentifier(s, true, 0);
            ParseExpression(0, nullptr, -1, nullptr, false);
            return end();
        case TToken::toCaret:
            if (collectFormat) FormatCallCollector().AddArgumentToken(t.Kind, nullptr, false);
            if (!c.PendingName.empty()) {
                s.Result = ResolveIdentifier(s, false, 0);
                if (auto *typed = As<TAbsTypedElement>(s.Result); typed && typed->PasType)
                    c.PushSteerType(typed->EnsureBaseType(), SteerKind::Plain);
            } else if (const auto *top = As<TAbsTypedElement>(c.TopSteerType()); top && top->BaseType) {
                c.ReplaceSteerType(top->BaseType);
            }
            break;
        case TToken::toLeftChevron: {
            int n = 0;
            if (StatementBuf().IsTypeArgumentList(n, false)) {
                if (!IsBaseElement(s.Result)) {
                    s.Result = ResolveIdentifier(s, false, n);
                } else if (static_cast<TAbsBaseElement *>(s.Result)->NumGenericParams != n) {
                    std::string name = s.Result->GetName();
                    if (const std::size_t lt = name.find('<'); lt != std::string::npos) name.resize(lt);
                    if (const std::int32_t id = KnownIdentifierId(name + "<>"); id >= 0) {
                        bool isSelf = false;
                        s.Result = Finder().FindSymbol(id, isSelf, &WithStack);
                    }
                }
                ParseGenericArgs(s.Result);
                s.GenericDone = true;
                if (c.InPropertySpecifier()) return s.Result;
                break;
            }
            [[fallthrough]];
        }
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toRightChevron:
            if (collectFormat && t.Kind != TToken::toLeftChevron && t.Kind != TToken::toRightChevron)
                FormatCallCollector().AddArgumentToken(t.Kind, nullptr, false);
            if (c.HasTypecast() && IsOperatorToken(t.Kind)) c.NoteTypecastOperator();
            if (s.GenericDone) return end();
            if (s.Resolving) {
                s.Result = ResolveIdentifier(s, false, 0);
                if (c.NextTokenKind() == TToken::toInteger) {
                    NextToken();
                    break;
                }
                return end();
            }
            c.SetCurrentElement(nullptr);
            c.PopSteerType();
            return end();
        default:
            break;
        }
        if (t.Advance) {
            s.AfterDot = s.AtDot;
            s.AtDot = false;
            NextToken();
        }
    }
    return s.Result;
}

TAbsElement *TCodeParser::ResolveIfPending(TDesignatorState &s) {
    if (s.Resolving && !s.Result) s.Result = ResolveIdentifier(s, false, 0);
    return s.Result;
}

TAbsElement *TCodeParser::ResolveForIndex(TDesignatorState &s) {
    if (s.Resolving && (!s.Result || Context().HasPendingIdentifier()))
        s.Result = ResolveIdentifier(s, false, 0);
    return s.Result;
}

void TCodeParser::CountWithComma() {
    // The designator that ends at a comma and the expression around it both meet that comma: it
    // counts once.
    const TLoc at{StatementBuf().Position(), Token().Line};
    if (at == LastWithComma) return;
    LastWithComma = at;
    ++WithSubjectIndex;
    if (++WithCommaCount < 2) return;
    AddLoc(Structures.MultiSubjectWithLocs, Location());
    WithCommaCount = 0;
}

TAbsElement *TCodeParser::ResolveIdentifier(TDesignatorState &s, bool asTarget, int genericCount) {
    TPContext &c = Context();
    if (c.PendingName.empty()) return s.Result;
    const TParserToken &t = Token();
    // The name as written: the pending name itself until a unit name replaces it below.
    std::string replacedName;
    std::string_view name = c.PendingName;
    TAbsElement *e = nullptr;
    std::int32_t id = -1;
    // 1. Lookup; the name after an unresolved qualifier stays unresolved.
    if (s.DotSeen && !c.HasSteerType() && t.Kind != TToken::toDot) {
        s.DotSeen = false;
    } else {
        if (genericCount > 0)
            id = KnownIdentifierId(std::string(name) + "<" + std::to_string(genericCount) + ">");
        else // a name taken from a token carries the id the token was interned under
            id = c.PendingNameId >= 0 ? c.PendingNameId : KnownIdentifierId(name);
        bool isSelf = false;
        if (id >= 0)
            e = Finder().FindSymbol(id, isSelf, &WithStack, s.ModuleIndex, false,
                                    s.Expected == IdKindBit(ikType));
        if (!e && s.ModuleIndex != -1 && s.ModuleIndex != 1) {
            // A unit-qualified name the unit does not declare stands for the unit.
            std::string unit = tav::ModuleName(s.ModuleIndex);
            if (const std::size_t dot = unit.rfind('.'); dot != std::string::npos) unit.erase(0, dot + 1);
            replacedName = c.PendingName;
            name = replacedName;
            c.SetPendingName(unit);
            const std::int32_t unitId = KnownIdentifierId(genericCount > 0 ? unit + "<>" : unit);
            if (unitId >= 0) e = Finder().FindSymbol(unitId, isSelf, &WithStack);
        }
        c.IsSelf = isSelf;
    }
    if (!e) {
        // 2. Nothing found.
        if (HasDirectiveOf(s.Callee, TDirective::Overload) && FOverloadCalls->Count() > 0)
            AddElementArgument(nullptr, s.ArgIndex, nullptr);
        c.NoteCreateOrFree(WithStack);
        if (s.First && c.QualifierModIndex == -1) s.DotSeen = false;
    } else {
        // 3. Registration by position.
        RegisterFound(s, e, asTarget);
    }
    // 4. A type name that resolves to nothing becomes a placeholder type.
    if (!e && s.Expected == IdKindBit(ikType) && (!s.First || c.QualifierModIndex == -1)) {
        if (id < 0) id = KnownIdentifierId(name);
        const std::string typeName(name);
        UnresolvedTypeRefs->Add(typeName, Location());
        e = PlaceholderType(typeName, id);
        if (e) Registrator().RegisterUse(Location(), e, typeName, c.CurrentElement, 0);
        s.Resolving = false;
    }
    // 5. The argument of FreeAndNil.
    if (SameTextAscii(name, "FreeAndNil") && Target() > 4) c.PushCodeType(MinorCode::FreeAndNilArg);
    // 6. A subject of a with statement.
    bool flag = false;
    TAbsElement *subjectType = s.Steer;
    if (e && c.CheckWithSubject(e, flag, subjectType)) AddWithSubject(e, subjectType, flag);
    // 7. A procedural variable stands for the routine last assigned to it in this routine.
    UseLastAssignedRoutine(e);
    // 8. An inline variable declared without a type takes the type named.
    if (PendingInlineVar && !PendingInlineVar->PasType)
        if (auto *type = As<TPascalType>(e); type && IsType(e)) PendingInlineVar->SetPasType(type);
    // 9.
    c.ElementResolved(e, nullptr);
    s.First = false;
    return e;
}

void TCodeParser::RegisterFound(TDesignatorState &s, TAbsElement *e, bool asTarget) {
    TPContext &c = Context();
    const TParserToken &t = Token();
    const TLoc loc = Location();
    const std::string &name = c.PendingName;
    TRefRegistrator &r = Registrator();
    if (asTarget || c.InAssignmentTarget()) {
        if (!StatementBuf().IsAssignmentTarget() ||
            (IsClassOrObjectTyped(e) && t.Kind == TToken::toLeftBrack))
            r.RegisterUse(loc, e, name, c.CurrentElement, 0);
        else
            r.RegisterWrite(loc, e, name, 0);
        if (t.Kind != TToken::toDot) c.SetAssignTarget(PendingInlineVar ? PendingInlineVar : e);
    } else if (s.Callee || s.ArgIndex != -1) {
        TPascalParameter *param = nullptr;
        if (TAbsSubprog *callee = s.Callee) {
            const bool overloaded = HasDirectiveOf(callee, TDirective::Overload);
            if (overloaded) {
                TAbsElement *caller = c.CurrentDeclaration();
                if (!FOverloadCalls->Contains(callee, caller))
                    FOverloadCalls->Push(std::make_unique<TOverloadCall>(callee, caller));
                AddElementArgument(e, s.ArgIndex, nullptr);
                if (const auto *prop = As<TPascalProperty>(e))
                    if (TAbsElement *accessor = prop->ReadObj ? prop->ReadObj : prop->WriteObj)
                        AddElementArgument(accessor, s.ArgIndex, nullptr);
            }
            if (IsTextIoRoutine(callee))
                param = callee->ParamCount() > 0 ? callee->GetParam(0) : nullptr;
            else if (!overloaded && s.ArgIndex >= 0 && s.ArgIndex < callee->ParamCount())
                param = callee->GetParam(s.ArgIndex);
        }
        if (param) {
            r.RegisterArgument(loc, e, param, name, s.ArgIndex);
            if (param->IsVarOrOut() && t.Kind != TToken::toDot) c.SetAssignTarget(e);
        } else {
            r.RegisterArgument(loc, e, nullptr, name, -1);
        }
    } else {
        if (c.InWriteSpecifier() && !IsSubprog(e))
            r.RegisterWrite(loc, e, name, 0);
        else
            r.RegisterUse(loc, e, name, c.CurrentElement, 0);
        if (c.BlockPart == 3) RecordFreeCall(e);
    }
    c.QualifierModIndex = -1;
}

TAbsElement *TCodeParser::PlaceholderType(const std::string &name, std::int32_t nameId) {
    if (nameId >= 0) {
        bool isSelf = false;
        if (TAbsElement *found = Finder().FindSymbol(nameId, isSelf, nullptr))
            return IsType(found) ? found : nullptr;
    }
    const std::uint8_t level = DeclarationLevel();
    TPascalType *type = ObjectHandler().AddType(name, nullptr, LocNone);
    if (level != DeclLevel::Local) Finder().AddSymbol(type);
    return type;
}

void TCodeParser::UseLastAssignedRoutine(TAbsElement *&e) {
    auto *variable = As<TAbsPascalVariable>(e);
    if (!variable || GetTypeKind(e) != ktProceduralType || Context().BlockPart != 3) return;
    auto *routine = As<TAbsSubprog>(variable->LastSetAs);
    const auto *signature = As<TAbsSubprog>(variable->ProcTypeSub);
    if (!signature) {
        if (const auto *type = As<TAbsTypedElement>(variable->PasType))
            signature = As<TAbsSubprog>(type->ProcTypeSub);
    }
    if (!routine || !signature || !SameParameters(signature, routine, false) || !variable->Refs) return;
    const auto *current = As<TAbsSubprog>(Context().CurrentDeclaration());
    const TRefList &refs = *variable->Refs;
    for (int i = refs.GetCount() - 1; i >= 0; --i) {
        const TRef ref = refs.GetItem(i);
        if (!ref.Has(TRefKind::Set) || ref.Tag4 != routine) continue;
        if (current && !IsLocNone(current->CodeBeginsLoc) &&
            (ref.Loc.ModIndex != current->CodeBeginsLoc.ModIndex ||
             ref.Loc.Line >= current->CodeBeginsLoc.Line)) {
            e = routine;
            routine->EnsureRefs().Add(routine, &Context(), Location(), RefKindBit(TRefKind::Read));
        }
        return;
    }
}

void TCodeParser::ParseUnitQualifier(int &moduleIndex) {
    // The current token is the "." after the first name. The candidates are the first name, then the
    // first name with one, two ... more dotted names; the one of part k ends at peek offset 2k - 4.
    TPContext &c = Context();
    TStatementBuf &buffer = StatementBuf();
    std::string candidate = c.PendingName;
    int matchedPart = 0;
    for (int part = 1; part <= 64; ++part) {
        if (part > 1) {
            const int nameOffset = 2 * part - 4;
            if (part > 2 && buffer.PeekToken(nameOffset - 1).Kind != TToken::toDot) break;
            const TBufToken &name = buffer.PeekToken(nameOffset);
            if (name.Kind != TToken::toSymbol) break;
            candidate += '.';
            candidate += name.Text;
        }
        // The first candidate is the pending name, whose token may already carry its id.
        const std::int32_t id =
            part == 1 && c.PendingNameId >= 0 ? c.PendingNameId : KnownIdentifierId(candidate);
        if (id >= 0 && Finder().IsBound(id)) break;
        // A qualifier is followed by "." and the member name.
        const bool dotFollows = part == 1 || buffer.PeekToken(2 * part - 3).Kind == TToken::toDot;
        if (const int m = dotFollows ? FindModuleByQualifier(candidate) : -1; m != -1) {
            moduleIndex = m;
            matchedPart = part;
        } else if (part == 2 && candidate.size() > 7 &&
                   SameTextAscii(std::string_view(candidate).substr(0, 7), "System.")) {
            c.PushCodeType(MinorCode::UnitQualified);
            NextToken();
            c.SetPendingName(Token().Text, Token().IdentId);
            return;
        }
    }
    if (moduleIndex == -1) return;
    c.PushCodeType(MinorCode::UnitQualified);
    // Step to the member name after the longest matching qualifier and its ".".
    for (int i = 0; i < 2 * (matchedPart - 1) + 1; ++i)
        NextToken();
    c.SetPendingName(Token().Text, Token().IdentId);
}

int TCodeParser::FindModuleByQualifier(const std::string &qualifier) const {
    const std::string_view name = qualifier;
    std::string_view shortName;
    if (name.size() > 7 && SameTextAscii(name.substr(0, 7), "System.")) shortName = name.substr(7);
    if (name.empty() || SameTextAscii(name, ModuleName()) ||
        (!shortName.empty() && SameTextAscii(shortName, ModuleName())))
        return ModIndex;
    const TNamespaceHandler *namespaces = AnalysisGlobals ? AnalysisGlobals->NamespaceHandler.get() : nullptr;
    std::string fullText; // one module name at a time; the views below look into it
    for (const TModIndex m : FFinder->UsedModules()) {
        std::string_view unitName, fullName;
        if (m == -1) {
            unitName = "System";
        } else if (m >= 0) {
            tav::ReadModuleName(m, fullText);
            fullName = fullText;
            if (fullName.empty()) continue;
            const std::size_t dot = fullName.rfind('.');
            unitName = dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
            if (dot == std::string_view::npos) fullName = {};
        } else {
            continue;
        }
        bool match = false;
        if (SameTextAscii(name, unitName)) {
            if (fullName.empty())
                match = true;
            else if (namespaces && namespaces->IsScope(fullName.substr(0, fullName.rfind('.'))))
                match = true;
        }
        if (!shortName.empty() && SameTextAscii(shortName, unitName)) match = true;
        if (!fullName.empty() && SameTextAscii(name, fullName)) match = true;
        if (match) {
            if (m == -1) break;
            return m;
        }
    }
    return SameTextAscii(name, "System") ? 1 : -1;
}

void TCodeParser::RecordFreeCall(TAbsElement *element) {
    TPContext &c = Context();
    if (!element || !Predefined().Routines.Is(TRoutineField::Free, element) || c.BlockPart != 3 ||
        c.InCodeType(MinorCode::Inherited))
        return;
    if (IsObjectVariable(c.CurrentElement)) {
        As<TAbsBaseElement>(c.CurrentElement)->MarkLastRefFreed();
        return;
    }
    auto *subject = As<TAbsBaseElement>(WithStack.FirstObjectVariable());
    if (!subject) return;
    TRefKinds kinds = RefKinds({TRefKind::Read, TRefKind::AlsoMemberAccess, TRefKind::Freed});
    if (c.InThenBranch()) kinds |= RefKindBit(TRefKind::InIfMain);
    if (c.InElseBranch()) kinds |= RefKindBit(TRefKind::InIfElse);
    subject->EnsureRefs().Add(subject, &c, Location(), kinds);
}

void TCodeParser::AddWithSubject(TAbsElement *element, TAbsElement *typeElement, bool flag) {
    if (!typeElement && IsType(element)) typeElement = element;
    const TPContext &c = Context();
    // Keyed by the subject's position in its statement: the comma count cycles and would let the
    // third subject take the place of the first.
    const int index = WithStack.IndexOf(c.WithLevel, WithSubjectIndex);
    if (index < 0) {
        WithStack.Push(element, typeElement, c.WithLevel, WithSubjectIndex, flag, Location());
    } else if (!WithStack.GetFlag(index) && typeElement) {
        WithStack.Replace(index, element, typeElement, flag);
    }
}

} // namespace tav

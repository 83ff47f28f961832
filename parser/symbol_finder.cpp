#include "parser/symbol_finder.h"

#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/code_structures.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/element_queries.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/statement_buf.h"

namespace tav {

namespace {

// The id of a text in the identifier table (which ignores ASCII case); -1 when it was never interned.
std::int32_t IdentifierIdOf(std::string_view text) {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return -1;
    return AnalysisGlobals->Identifiers->IndexOf(text);
}

std::string IdentifierText(std::int32_t nameId) {
    if (!AnalysisGlobals || nameId < 0 || nameId >= AnalysisGlobals->Identifiers->GetCount()) return {};
    return AnalysisGlobals->Identifiers->GetString(nameId);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && SameTextAscii(text.substr(text.size() - suffix.size()), suffix);
}

bool IsTypeElement(const TAbsElement *e) noexcept {
    return IsExactly<TPascalType>(e);
}

TIdList *IdList(int index) {
    return AnalysisGlobals ? AnalysisGlobals->IdLists[static_cast<std::size_t>(index)].get() : nullptr;
}

bool IsDot(TToken kind) noexcept {
    return kind == TToken::toDot;
}

} // namespace

TSymbolFinder::TSymbolFinder(TPContext &context, TRefRegistrator *registrator,
                             std::span<TAbsElement *const> predefined,
                             TInterfaceElementsOf interfaceElementsOf)
    : FContext(context), FRegistrator(registrator), FSymbols(predefined, std::move(interfaceElementsOf)) {}

void TSymbolFinder::AddUsedUnits(const TStringList &units) {
    FSymbols.AddUnits(units);
    for (int i = 0; i < units.GetCount(); ++i)
        FUsedModules.push_back(static_cast<TModIndex>(ListObjectToInt(units.GetObject(i))));
}

void TSymbolFinder::EnterScope() {
    if (FContext.DeclarationLevel != DeclLevel::Local) return;
    TCurrentSubProg *top = FContext.TopDeclaration();
    if (!top) return;
    for (TAbsBaseElement *local : top->Locals)
        FSymbols.PushSymbol(local);
    top->Locals.clear();
}

void TSymbolFinder::LeaveScope(int count) {
    EnterScope();
    FSymbols.PopSymbols(count);
}

void TSymbolFinder::PushLocal(TAbsBaseElement *element) {
    FSymbols.PushSymbol(element);
}

int TSymbolFinder::TakeBackTo(int mark) {
    const int count = FSymbols.UndoCount() - mark;
    if (count > 0) FSymbols.PopSymbols(count);
    return count > 0 ? count : 0;
}

// ---- Lookups

std::int32_t TSymbolFinder::SelfId() const {
    // Looked up again until the identifier table knows the word.
    if (FSelfId == -1) FSelfId = IdentifierIdOf("self");
    return FSelfId;
}

int TSymbolFinder::MemberArgCount() const {
    return FContext.TokenKind == TToken::toAssignment ? 0 : FContext.ExpectedArgCount();
}

bool TSymbolFinder::MembersBeforeHelpers() const {
    return FContext.HasSteerType() && FContext.TopSteerKind() == SteerKind::Typecast;
}

TAbsElement *TSymbolFinder::FindMember(TPascalType *type, std::int32_t nameId, TAbsElement *outer,
                                       int argCount, bool membersBeforeHelpers) const {
    if (!type) return nullptr;
    return type->FindMember(nameId, outer, &FUsedModules, true, argCount, membersBeforeHelpers);
}

TAbsElement *TSymbolFinder::FindSymbol(std::int32_t nameId, bool &isSelf, const TWithStack *withStack,
                                       TModIndex modIndex, bool forceTable, bool preferType) {
    isSelf = false;
    TAbsElement *result = nullptr;
    auto finish = [&]() -> TAbsElement * {
        // A method of an interface stands for the method of the one class that implements it.
        if (IsStructMethod(result) && IsInterfaceTyped(As<TAbsBaseElement>(result)->Owner)) {
            TAbsSubprog *implementing = nullptr;
            if (FindImplementingMethod(result, implementing) && implementing) result = implementing;
        }
        if (!result && SameTextAscii(FContext.PendingName, "string") && AnalysisGlobals)
            result = AnalysisGlobals->TargetCode >= 15 ? FContext.UnicodeStringType : FContext.AnsiStringType;
        NoteWithMember(result, nameId, withStack);
        return result;
    };
    if (nameId == -1) return finish();

    // An attribute written without its suffix finds the class named with it first.
    if (FContext.InAttribute) {
        const std::string text = IdentifierText(nameId);
        if (!EndsWithIgnoringCase(text, "attribute")) {
            const std::int32_t suffixed = IdentifierIdOf(text + "Attribute");
            if (suffixed != -1) {
                result = FindSymbol(suffixed, isSelf, withStack, modIndex, forceTable, preferType);
                if (result) return result;
            }
        }
    }

    TAbsElement *steerType = FContext.TopSteerType();
    if (modIndex != -1 && !steerType) {
        result = FindInModule(nameId, modIndex);
        return finish();
    }

    // Nested types of the structure whose body is being read.
    if (FContext.InDeclType(MinorDecl::TypeSection) && FContext.CurrentStructType) {
        TAbsElement *m = FindMember(FContext.CurrentStructType, nameId, nullptr, -1, false);
        if (IsTypeElement(m)) {
            result = m;
        } else {
            for (auto *outer = As<TPascalType>(FContext.CurrentStructType->NestedOuter); outer && !result;
                 outer = As<TPascalType>(outer->NestedOuter))
                if (TAbsElement *n = FindMember(outer, nameId, nullptr, -1, false); IsTypeElement(n))
                    result = n;
        }
        if (result) return finish();
    }

    TAbsElement *outer = FContext.OutermostDeclaration();
    bool stop = false;
    const bool byDot =
        IsDot(FContext.TokenKind) || IsDot(FContext.PreviousTokenKind) || IsDot(FContext.KindBeforePrevious);
    if (!byDot && !FContext.InPropertySpecifier()) {
        // The members of the open with subjects hide every other binding, locals included.
        if (withStack && withStack->Count() > 0) {
            bool withStop = false;
            if ((result = FindInWith(nameId, outer, *withStack, withStop))) return finish();
        }
        result = FSymbols.Find(nameId);
        if (result) {
            if (result->IsLocalScope()) return finish();
            if (steerType)
                if (TAbsElement *m = FindInType(nameId, outer, steerType, withStack, stop)) {
                    result = m;
                    return finish();
                }
        } else {
            result = FindInType(nameId, outer, steerType, withStack, stop);
            if (!result && withStack && !stop) result = FindInWith(nameId, outer, *withStack, stop);
            if (stop) return finish();
        }
    } else {
        result = FindInType(nameId, outer, steerType, withStack, stop);
        if (!result && withStack && !stop) result = FindInWith(nameId, outer, *withStack, stop);
        if (stop) return finish();
        if (!result && steerType && !steerType->IsDeclaredOrPredefined()) return finish();
        if (forceTable || !IsDot(FContext.PreviousTokenKind)) {
            result = FSymbols.Find(nameId);
            if (result && result->IsLocalScope()) return finish();
        }
    }

    // Members of the class of the method being parsed.
    if (preferType && IsTypeElement(result)) return finish();
    if (!outer) return finish();
    const auto *outerBase = As<TAbsBaseElement>(outer);
    auto *cls = As<TPascalType>(outerBase ? outerBase->Owner : nullptr);
    if (cls && nameId == SelfId()) {
        isSelf = true;
        result = cls;
        return finish();
    }
    if (cls && FContext.InCodeType(MinorCode::Inherited)) cls = As<TPascalType>(cls->Owner);
    if (!cls) return finish();
    TAbsElement *m = FindMember(cls, nameId, outer, MemberArgCount(), MembersBeforeHelpers());
    if (!m) return finish();
    auto *sub = As<TAbsSubprog>(m);
    if (sub && HasDirective(m->Directives, TDirective::Overload)) {
        // The first of the member and its further overloads that accepts the arguments that follow.
        const int n = FContext.Buffer ? FContext.Buffer->CountArguments() : 0;
        int guard = 0;
        for (TAbsSubprog *candidate = sub; candidate && guard < 10000;
             candidate = candidate->Overloads, ++guard)
            if (candidate->AcceptsArgCount(n)) {
                result = candidate;
                break;
            }
    } else {
        result = m;
    }
    return finish();
}

void TSymbolFinder::NoteWithMember(TAbsElement *result, std::int32_t nameId, const TWithStack *withStack) {
    // Without an open with subject no owner can be one.
    if (!FStructures || !withStack || withStack->Count() == 0 || !FContext.Reported ||
        !IsMemberOrInstance(result))
        return;
    if (!FSymbols.Find(nameId)) return;
    const auto *member = As<TAbsBaseElement>(result);
    if (!member || !withStack->Contains(member->Owner)) return;
    if (FStructures->WithMemberElements) FStructures->WithMemberElements->Add(result);
    if (FStructures->WithMemberLocs) FStructures->WithMemberLocs->Add(FContext.ParserLocation());
}

TAbsElement *TSymbolFinder::FindInType(std::int32_t nameId, TAbsElement *outer, TAbsElement *type,
                                       const TWithStack *withStack, bool &stop) {
    stop = false;
    if (TPascalType *constraint = ConstraintFor(type, outer)) type = constraint;
    if (!type || !type->IsDeclaredOrPredefined()) return nullptr;
    auto *t = As<TPascalType>(type);
    if (!IsExactly<TPascalType>(type)) {
        stop = FContext.TokenKind != TToken::toRightPar;
        return nullptr;
    }
    if (TAbsElement *m = FindMember(t, nameId, outer, MemberArgCount(), MembersBeforeHelpers())) {
        stop = true;
        return MemberOrInstance(m, t, withStack);
    }
    if (t->PasTypeKind == ktEnum)
        if (TAbsElement *value = FindEnumValue(t, nameId)) {
            stop = true;
            return value;
        }
    // A generic method called with explicit type arguments is found under "name<N>".
    int count = 0;
    if (!FNoGenericRetry && FContext.Buffer && FContext.NextTokenKind() == TToken::toLeftChevron &&
        FContext.Buffer->IsTypeArgumentList(count, true)) {
        std::int32_t genericId = IdentifierIdOf(IdentifierText(nameId) + "<" + std::to_string(count) + ">");
        // Generic methods are bound under "name<>".
        if (genericId == -1) genericId = IdentifierIdOf(IdentifierText(nameId) + "<>");
        if (genericId != -1 && genericId != nameId)
            return FindInType(genericId, outer, type, withStack, stop);
    }
    return nullptr;
}

void TSymbolFinder::NoteConstraint(const TAbsElement *generic, std::int32_t paramNameId,
                                   TPascalType *constraint) {
    if (generic && paramNameId >= 0 && constraint)
        FConstraints.emplace(generic, std::pair(paramNameId, constraint));
}

TPascalType *TSymbolFinder::ConstraintFor(const TAbsElement *type, const TAbsElement *outer) const {
    if (FConstraints.empty() || !type) return nullptr;
    const auto *routine = As<TAbsBaseElement>(outer);
    if (!routine || !routine->Owner) return nullptr;
    const auto [first, last] = FConstraints.equal_range(routine->Owner);
    for (auto it = first; it != last; ++it)
        if (it->second.first == type->NameId) return it->second.second;
    return nullptr;
}

TAbsElement *TSymbolFinder::FindEnumValue(const TPascalType *type, std::int32_t nameId) {
    const TIdList *constants = IdList(ilConstants);
    if (!constants) return nullptr;
    // The list only grows while modules are parsed; should it ever shrink, it is indexed afresh.
    if (constants->GetCount() < FEnumValuesScanned) {
        FEnumValues.clear();
        FEnumValuesScanned = 0;
    }
    for (; FEnumValuesScanned < constants->GetCount(); ++FEnumValuesScanned) {
        const auto *c = As<TAbsBaseElement>(constants->GetItem(FEnumValuesScanned));
        if (c && c->Owner && c->HasFlag(TElementFlag::Enumerated))
            FEnumValues.emplace(c->Owner, constants->GetItem(FEnumValuesScanned));
    }
    const auto [first, last] = FEnumValues.equal_range(type);
    for (auto it = first; it != last; ++it)
        if (it->second->NameId == nameId) return it->second;
    return nullptr;
}

TAbsElement *TSymbolFinder::MemberOrInstance(TAbsElement *m, TPascalType *t, const TWithStack *withStack) {
    const auto *member = As<TAbsBaseElement>(m);
    if (IsExactly<TPascalType>(m) || (member && member->IsNestedConstant()) ||
        (IsA<TPascalField>(m) && m->HasFlag(TElementFlag::ClassVar)) || IsA<TAbsSubprog>(m) ||
        IsExactly<TPascalConstant>(m) || FContext.InPropertySpecifier())
        return m;
    const bool isField = IsExactly<TPascalField>(m), isProperty = IsExactly<TPascalProperty>(m);
    // Reached through an instance whose type is this structured type: the instance's own field or property.
    auto *v = As<TAbsPascalVariable>(FContext.CurrentElement);
    if (IsStructuredTyped(t) || IsStructuredKind(t->PasTypeKind)) {
        const auto *vt = v ? As<TAbsTypedElement>(v->PasType) : nullptr;
        if (v && (v->PasType == t || v->BaseType == t || (vt && vt->BaseType == t))) {
            if (isField)
                return IsA<TPascalField>(v) ? m : FieldInstanceFor(static_cast<TPascalField *>(m), v);
            if (isProperty)
                return IsExactly<TPascalProperty>(v)
                           ? m
                           : PropertyInstanceFor(static_cast<TPascalProperty *>(m), v);
            return m;
        }
    }
    if (!withStack || withStack->Count() == 0) return m;
    TAbsElement *result = nullptr;
    for (int i = 0; i < withStack->Count(); ++i) {
        TAbsElement *x = withStack->GetFlag(i) ? withStack->GetType(i) : withStack->GetElement(i);
        if (auto *xv = As<TAbsPascalVariable>(x); xv && (isField || isProperty)) {
            const auto *xb = As<TAbsBaseElement>(xv);
            const auto *bottom = xb ? xv->GetBottomType() : nullptr;
            if (bottom && bottom == member->Owner)
                return isField ? FieldInstanceFor(static_cast<TPascalField *>(m), xv)
                               : PropertyInstanceFor(static_cast<TPascalProperty *>(m), xv);
            result = m;
        } else if (IsExactly<TPascalType>(x) && isField && member->Owner == x) {
            auto *ev = As<TAbsPascalVariable>(withStack->GetElement(i));
            return ev ? FieldInstanceFor(static_cast<TPascalField *>(m), ev) : m;
        }
    }
    return result;
}

TAbsElement *TSymbolFinder::FieldInstanceFor(TPascalField *field, TAbsPascalVariable *variable) {
    TPascalFieldInstance *instance = GetFieldInstance(field, variable);
    if (instance && FRegistrator) FRegistrator->NoteSourceRef(instance, FContext.ParserLocation());
    return instance;
}

TAbsElement *TSymbolFinder::PropertyInstanceFor(TPascalProperty *prop, TAbsPascalVariable *variable) {
    TPascalPropertyInstance *instance = CreatePropertyInstance(prop, variable);
    if (!instance) return nullptr;
    if (FRegistrator) FRegistrator->NoteSourceRef(instance, FContext.ParserLocation());
    if (TIdList *list = IdList(ilPropertyInstances)) list->Add(instance);
    return instance;
}

TAbsElement *TSymbolFinder::FindInWith(std::int32_t nameId, TAbsElement *outer, const TWithStack &withStack,
                                       bool &stop) {
    stop = false;
    for (int i = withStack.Count() - 1; i >= 0; --i) {
        TAbsElement *type = withStack.GetType(i);
        if (!IsExactly<TPascalType>(type)) continue;
        if (TAbsElement *found = FindInType(nameId, outer, type, &withStack, stop)) return found;
    }
    return nullptr;
}

TAbsElement *TSymbolFinder::FindNestedType(std::int32_t nameId, TAbsElement *type) const {
    int guard = 0;
    for (auto *t = As<TPascalType>(type); t && guard < 1000; t = As<TPascalType>(t->NestedOuter), ++guard)
        if (TAbsElement *m = FindMember(t, nameId, nullptr, -1, false); IsTypeElement(m)) return m;
    return nullptr;
}

TAbsElement *TSymbolFinder::FindMemberInTypeOrAlias(std::int32_t nameId, std::uint8_t kind, TAbsElement *type,
                                                    int genericCount, bool classLevel) const {
    auto *t = As<TPascalType>(type);
    if (!t) return nullptr;
    if (genericCount != 0) {
        nameId = IdentifierIdOf(IdentifierText(nameId) + "<" + std::to_string(genericCount) + ">");
        if (nameId == -1) return nullptr;
    }
    if (TAbsElement *m = t->FindMemberOfKind(nameId, kind, classLevel)) return m;
    if (const TIdList *types = IdList(ilTypes))
        for (TAbsElement *e : *types)
            if (auto *other = As<TPascalType>(e); other && other != t && other->SharesTypeWith(t))
                return other->FindMemberOfKind(nameId, kind, classLevel);
    return nullptr;
}

TAbsElement *TSymbolFinder::FindSubprogInModule(std::int32_t nameId, std::uint8_t, TModIndex modIndex) {
    bool isSelf = false;
    TAbsElement *found = FindSymbol(nameId, isSelf, nullptr);
    if (!IsA<TAbsSubprog>(found) || found->GetModIdx() != modIndex) return nullptr;
    if (found->IsImplemented() && !found->HasFlag(TElementFlag::Interfaced_Scope)) return nullptr;
    return found;
}

TAbsElement *TSymbolFinder::FindInModule(std::int32_t nameId, TModIndex modIndex) const {
    static constexpr int all[] = {ilConstants, ilTypes, ilVariables, ilFunctions, ilProcedures};
    static constexpr int typesOnly[] = {ilTypes};
    const std::span<const int> lists = FContext.InDeclType(MinorDecl::TypeDefinition)
                                           ? std::span<const int>(typesOnly)
                                           : std::span<const int>(all);
    for (int index : lists) {
        const TIdList *list = IdList(index);
        if (!list) continue;
        for (TAbsElement *e : *list)
            if (e && e->NameId == nameId && e->GetModIdx() == modIndex) return e;
    }
    return nullptr;
}

TPascalType *TSymbolFinder::FindType(std::int32_t nameId) const {
    TAbsElement *bound = FSymbols.Find(nameId);
    if (!bound) return nullptr;
    if (!IsExactly<TPascalType>(bound)) throw Exception("Invalid class typecast");
    return static_cast<TPascalType *>(bound);
}

TAbsElement *TSymbolFinder::FindForward(int listIndex, std::string_view name,
                                        const TAbsElement *owner) const {
    const TIdList *list = IdList(listIndex);
    if (!list || !owner) return nullptr;
    const TModIndex mod = owner->GetModIdx();
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        TAbsElement *e = list->GetItem(i);
        if (!e || e->GetModIdx() != mod) break;
        const auto *sub = As<TAbsSubprog>(e);
        if (sub && HasDirective(e->Directives, TDirective::Forward) && sub->SubprogOwner == owner &&
            NameIs(e, name))
            return e;
    }
    return nullptr;
}

TAbsElement *TSymbolFinder::FindForwardFunction(std::string_view name, const TAbsElement *owner) const {
    return FindForward(ilFunctions, name, owner);
}

TAbsElement *TSymbolFinder::FindForwardProcedure(std::string_view name, const TAbsElement *owner) const {
    return FindForward(ilProcedures, name, owner);
}

TAbsElement *TSymbolFinder::FindGenericInstance(const TAbsElement *baseElement,
                                                const std::vector<TAbsElement *> &args) const {
    if (!baseElement) return nullptr;
    const std::int32_t id = IdentifierIdOf(MakeGenericInstanceName(baseElement, args));
    return id == -1 ? nullptr : FSymbols.Find(id);
}

void SetResultVariableType(TSymbolFinder &finder, TAbsElement *type) {
    bool isSelf = false;
    const std::int32_t id = IdentifierIdOf("result");
    auto *result = As<TAbsBaseElement>(id == -1 ? nullptr : finder.FindSymbol(id, isSelf, nullptr));
    if (!result) return;
    result->SetPasType(As<TAbsBaseElement>(type));
}

} // namespace tav

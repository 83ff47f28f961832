#include "parser/reference_registrator.h"

#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "parser/keywords.h"
#include "parser/overload_call_stack.h"
#include "parser/parser_context.h"
#include "parser/statement_buf.h"

namespace tav {

namespace {

// Usage masks of intrinsic arguments: read, write and both.
constexpr std::uint16_t ArgRead = 0x400;
constexpr std::uint16_t ArgReadModify = 0x800;
constexpr std::uint16_t ArgWrite = 0x40;

TAbsBaseElement *OwnerOf(TAbsElement *e) noexcept {
    auto *base = As<TAbsBaseElement>(e);
    return base ? base->Owner : nullptr;
}

TRefList *RefsOf(TAbsElement *e) noexcept {
    auto *base = As<TAbsBaseElement>(e);
    return base && base->Refs && base->Refs->GetCount() > 0 ? base->Refs.get() : nullptr;
}

// `ancestor` is the type itself or lies in its owner chain.
bool InOwnerChain(const TAbsElement *ancestor, const TAbsElement *type) noexcept {
    const auto *t = As<TAbsBaseElement>(type);
    for (int guard = 0; t && guard < 1000; ++guard, t = t->Owner)
        if (t == ancestor) return true;
    return false;
}

// The instance's type reaches the member's owner: the same type, a descendant, or the base type of a
// class reference or pointer.
bool ReachesOwner(TAbsElement *instance, const TAbsElement *owner) noexcept {
    const auto *typed = As<TAbsTypedElement>(instance);
    if (!typed) return false;
    return InOwnerChain(owner, typed->PasType) || (typed->BaseType && InOwnerChain(owner, typed->BaseType));
}

bool IsPointerVariable(const TAbsElement *e) noexcept {
    const std::uint8_t kind = GetTypeKind(e);
    return IsA<TAbsPascalVariable>(e) && (kind == ktPAnsiChar || kind == ktPointer || kind == ktPWideChar);
}

int ModuleOf(const TStringList *uses, TModIndex modIndex) {
    if (!uses) return -1;
    for (int i = 0; i < uses->GetCount(); ++i)
        if (ListObjectToInt(uses->GetObject(i)) == modIndex) return i;
    return -1;
}

} // namespace

TRefRegistrator::TRefRegistrator(TPContext &context, TOverloadCallsStack &overloadCalls,
                                 TModIndex moduleIndex, bool reported, TRegistratorServices services,
                                 const TStringList *implementationUses, const TStringList *interfaceUses,
                                 std::vector<TListObject> *implementationUsesUsage,
                                 std::vector<TListObject> *interfaceUsesUsage)
    : FContext(context), FCurrentModule(moduleIndex), FOverloadCalls(overloadCalls), FReported(reported),
      FServices(std::move(services)), FImplementationUses(implementationUses), FInterfaceUses(interfaceUses),
      FImplementationUsesUsage(implementationUsesUsage), FInterfaceUsesUsage(interfaceUsesUsage) {}

void TRefRegistrator::AddRef(TAbsElement *element, TLoc loc, TRefKinds kinds) {
    if (auto *base = As<TAbsBaseElement>(element)) base->AddRef(loc, kinds, &FContext);
}

void TRefRegistrator::NoteSourceRef(TAbsElement *element, TLoc loc) {
    if (!element || !FServices.AddSourceRef || IsLocNone(loc)) return;
    if (!FServices.IsModuleReported || !FServices.IsModuleReported(element->GetModIdx())) return;
    const int row = FServices.RowOfLoc ? FServices.RowOfLoc(loc) : loc.Line + 1;
    FServices.AddSourceRef(element, row - 1);
}

void TRefRegistrator::RegisterDeclaration(TLoc loc, TAbsElement *element) {
    if (!element) return;
    element->SetDeclLoc(loc);
    NoteSourceRef(element, loc);
}

void TRefRegistrator::RegisterImplementation(TLoc loc, TAbsElement *subprog) {
    auto *routine = As<TAbsSubprog>(subprog);
    if (!routine) return;
    routine->SetImplemented(true);
    routine->ImplementationBeginsLoc = loc;
    routine->CodeBeginsLoc = loc;
    NoteSourceRef(subprog, loc);
}

void TRefRegistrator::RegisterRead(TLoc loc, TAbsElement *element, bool inAsm, bool safe) {
    if (!element) return;
    TRefKinds kinds = RefKindBit(TRefKind::Read);
    if (inAsm) kinds |= RefKindBit(TRefKind::AsmCode);
    if (safe) kinds |= RefKindBit(TRefKind::SafeRead);
    RecordUse(loc, element, kinds, element->GetName());
    MarkUnitUsed(element->GetModIdx());
}

void TRefRegistrator::MarkClassRefTarget(TAbsElement *classRefElement) {
    if (GetTypeKind(classRefElement) != ktClassRef) return;
    TAbsElement *target = FContext.AssignTarget;
    if (!target || target == classRefElement || !FContext.InAssignmentSource() ||
        !IsA<TAbsPascalVariable>(target))
        return;
    As<TAbsBaseElement>(target)->AddKindToLastAssignment(static_cast<unsigned>(TRefKind::CRef));
}

void TRefRegistrator::RegisterUse(TLoc loc, TAbsElement *element, std::string_view text,
                                  TAbsElement *instance, TRefKinds kinds) {
    if (!element) return;
    // An accessor named in a property's read or write specifier is no call: no argument list follows
    // that would close an overloaded call, so the accessor is referenced directly.
    if (HasDirective(element->Directives, TDirective::Overload) && !FContext.InReadSpecifier() &&
        !FContext.InWriteSpecifier()) {
        TAbsElement *caller = FContext.CurrentDeclaration();
        if (!FOverloadCalls.Contains(element, caller))
            FOverloadCalls.Push(std::make_unique<TOverloadCall>(element, caller));
        return;
    }
    kinds |= RefKindBit(TRefKind::Read);
    if (instance && GetTypeKind(instance) == ktClassRef) {
        kinds |= RefKindBit(TRefKind::CRef);
        MarkClassRefTarget(instance);
    }
    if (FContext.PreviousTokenKind == TToken::toSymbol && FContext.TokenKind != TToken::toRightBrack)
        AdjustTypecastKinds(element, kinds);
    if (!element->IsPredefined()) RecordUse(loc, element, kinds, text);
    LinkMemberToInstance(element);
    MarkClassRefTarget(element);
    MarkUnitUsed(element->GetModIdx());
}

void TRefRegistrator::RegisterWrite(TLoc loc, TAbsElement *element, std::string_view text, TRefKinds kinds) {
    if (!element) return;
    if (!element->IsPredefined()) {
        if (IsFunction(element)) {
            // An assignment to the function's name sets its result.
            if (auto *result = static_cast<TPascalFunction *>(element)->ResultVar.get())
                AddRef(result, loc, RefKindBit(TRefKind::Set));
            element->SetFlag(TElementFlag::NameAsResult, true);
        } else {
            AdjustTypecastKinds(element, kinds);
            kinds |= RefKindBit(TRefKind::Set);
            RecordUse(loc, element, kinds, text);
        }
        MarkUnitUsed(element->GetModIdx());
    }
    LinkMemberToInstance(element);
}

void TRefRegistrator::RegisterArgument(TLoc loc, TAbsElement *element, TAbsElement *parameter,
                                       std::string_view text, int argIndex) {
    if (!element) return;
    auto *param = As<TPascalParameter>(parameter);
    FContext.CurrentParameter = param;
    TRefKinds kinds = RefKinds({TRefKind::UnkP, TRefKind::Read});
    TRefKinds second = 0;
    bool apiInfo = false;
    if (param) {
        const TAbsElement *routine = param->SubprogOwner;
        if (FServices.IsBufferParameter && FServices.IsBufferParameter(routine, argIndex, apiInfo)) {
            kinds = RefKinds({TRefKind::OutP, TRefKind::Set});
        } else {
            switch (param->GetParamKind()) {
            case Ord(TElementFlag::VarParam):
            case Ord(TElementFlag::UntypedVarParam): {
                kinds = RefKinds({TRefKind::VarP, TRefKind::Set});
                std::uint16_t m = 0;
                if (FServices.IntrinsicArgUsage && FServices.IntrinsicArgUsage(routine, argIndex, m)) {
                    if ((m & ArgReadModify) && (m & ArgWrite)) {
                        kinds = RefKinds(
                            {TRefKind::VarP, TRefKind::Handled, TRefKind::AssignSource, TRefKind::Read});
                        second = RefKinds(
                            {TRefKind::VarP, TRefKind::Handled, TRefKind::AssignTarget, TRefKind::Set});
                    } else if ((m & ArgRead) && !(m & ArgWrite)) {
                        kinds = RefKinds({TRefKind::VarP, TRefKind::Handled, TRefKind::Read});
                    } else if ((m & ArgWrite) && !(m & ArgRead)) {
                        kinds = RefKinds({TRefKind::VarP, TRefKind::Handled, TRefKind::Set});
                    }
                }
                break;
            }
            case Ord(TElementFlag::OutParam):
            case Ord(TElementFlag::UntypedOutParam):
                kinds = RefKinds({TRefKind::OutP, TRefKind::Set});
                break;
            case Ord(TElementFlag::ConstParam):
            case Ord(TElementFlag::UntypedConstParam):
                kinds = RefKinds({TRefKind::ConstP, TRefKind::Read});
                break;
            case Ord(TElementFlag::ValParam):
                kinds = RefKinds({TRefKind::ValP, TRefKind::Read});
                break;
            default:
                break;
            }
        }
        if (apiInfo) kinds |= RefKindBit(TRefKind::ParamWinApiInfo);
    }
    constexpr TRefKinds readKinds =
        RefKinds({TRefKind::ValP, TRefKind::ConstP, TRefKind::UnkP, TRefKind::Read});
    if (kinds & readKinds)
        RegisterUse(loc, element, text, FContext.CurrentElement, kinds);
    else if (HasRefKind(kinds, TRefKind::Set))
        RegisterWrite(loc, element, text, kinds);
    if (second) RegisterWrite(loc, element, text, second);
    MarkUnitUsed(element->GetModIdx());
}

void TRefRegistrator::RecordUse(TLoc loc, TAbsElement *element, TRefKinds kinds, std::string_view text) {
    AddRef(element, loc, kinds);
    TAbsBaseElement *owner = OwnerOf(element);
    const bool member = IsMemberOrInstance(element);
    if (member && RefsOf(owner)) {
        TAbsElement *used = element;
        if (const auto *pi = As<TPascalPropertyInstance>(element);
            pi && IsExactly<TPascalPropertyInstance>(element))
            used = pi->Prop;
        else if (const auto *fi = As<TPascalFieldInstance>(element);
                 fi && IsExactly<TPascalFieldInstance>(element))
            used = fi->StrucField;
        RefsOf(owner)->LastItem().Tag2 = used;
    }
    if (!text.empty() && FReported && FServices.AddBadCase && NameDiffersInCaseOnly(element, text))
        FServices.AddBadCase(text, loc, element);
    if (member && owner && FContext.InCodeType(MinorCode::WithBody) &&
        !(owner->Refs && owner->Refs->HasRefAt(loc)))
        AddRef(owner, loc,
               (kinds & ~RefKindBit(TRefKind::Set)) |
                   RefKinds({TRefKind::Read, TRefKind::Implicit, TRefKind::AlsoMemberAccess}));
    NoteSourceRef(element, loc);
}

void TRefRegistrator::AdjustTypecastKinds(TAbsElement *&element, TRefKinds &kinds) {
    if (!FContext.HasTypecast()) return;
    const bool variable = IsExactly<TPascalVariable>(element) || IsExactly<TPascalParameter>(element);
    if (!variable && !FContext.IsSelf) return;
    if (FContext.MethodType) {
        const auto *base = As<TAbsBaseElement>(element);
        if (base && base->PasType == FContext.MethodType) {
            FContext.Typecasts.Pop();
            return;
        }
    }
    if (FContext.IsSelf && FContext.SelfVariable) {
        element = FContext.SelfVariable;
        FContext.SetCurrentElement(element);
    }
    if (HasRefKind(kinds, TRefKind::AlsoMemberAccess)) return;
    const TToken next = FContext.NextTokenKind();
    const bool operatorFollows = FContext.TokenKind != TToken::toRightPar &&
                                 (IsOperatorOrEqualsKind(next) || IsWordOperator(FContext.NextKeyword()));
    if (FContext.Typecasts.TopOperatorSeen() || operatorFollows) {
        kinds |= RefKindBit(TRefKind::InTypecast);
    } else {
        kinds |= RefKindBit(TRefKind::Typecasted);
        if (FContext.Typecasts.TopAfterAt()) kinds |= RefKindBit(TRefKind::AfterAt);
    }
    kinds &= ~RefKindBit(TRefKind::UnkP);
}

void TRefRegistrator::LinkMemberToInstance(TAbsElement *element) {
    TAbsElement *instance = FContext.CurrentElement;
    TAbsBaseElement *owner = OwnerOf(element);
    if (!IsStructMember(element) || !RefsOf(instance) || !owner) return;
    if (!ReachesOwner(instance, owner) && !IsPointerVariable(instance)) return;
    const TRef r = RefsOf(element) ? RefsOf(element)->GetItem(RefsOf(element)->GetCount() - 1) : EmptyRef;
    TRefList *refs = RefsOf(instance);
    const int last = refs->GetCount() - 1;
    TRef l = refs->GetItem(last);
    if (!RefsForInitCompatible(l, r)) return;
    if (!l.Has(TRefKind::Is)) {
        l.Kinds |= RefKindBit(TRefKind::AlsoMemberAccess);
        if (!(FContext.Buffer && FContext.Buffer->PrecededByRightPar()))
            l.Kinds &= ~RefKinds({TRefKind::InTypecast, TRefKind::Typecasted});
    }
    l.Tag2 = element;
    if (TRefList *tagRefs = RefsOf(l.Tag4))
        if (TRef t = tagRefs->GetItem(tagRefs->GetCount() - 1); t.Tag4 == instance) l.Tag4 = element;
    if (IsExactly<TPascalConstructor>(element)) l.Kinds |= RefKindBit(TRefKind::SafeRead);
    refs->SetItem(last, l);
}

void TRefRegistrator::MarkUnitUsed(TModIndex modIndex) {
    if (modIndex == FCurrentModule || modIndex == -1) return;
    const std::uint8_t part = FContext.ModulePart;
    auto usage = [](const std::vector<TListObject> *marks, int i) {
        const auto at = static_cast<std::size_t>(i);
        return at < marks->size() ? ListObjectToInt((*marks)[at]) : 0;
    };
    auto mark = [](std::vector<TListObject> *marks, int i, std::intptr_t value) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= marks->size()) marks->resize(at + 1, IntToListObject(UnitUsage::Unused));
        (*marks)[at] = IntToListObject(value);
    };
    if (part == ModulePartCode::Main || part == ModulePartCode::Interface) {
        if (const int i = ModuleOf(FInterfaceUses, modIndex); i >= 0 && FInterfaceUsesUsage)
            mark(FInterfaceUsesUsage, i, UnitUsage::FromInterface);
    } else if (part >= ModulePartCode::Implementation && part <= ModulePartCode::Finalization) {
        if (const int i = ModuleOf(FImplementationUses, modIndex); i >= 0) {
            if (FImplementationUsesUsage) mark(FImplementationUsesUsage, i, UnitUsage::FromImplementation);
        } else if (const int j = ModuleOf(FInterfaceUses, modIndex); j >= 0 && FInterfaceUsesUsage) {
            if (usage(FInterfaceUsesUsage, j) != UnitUsage::FromInterface)
                mark(FInterfaceUsesUsage, j, UnitUsage::FromImplementation);
        }
    }
}

} // namespace tav

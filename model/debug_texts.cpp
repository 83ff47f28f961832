#include "model/debug_texts.h"

#include <exception>
#include <utility>

#include "model/element_classes.h"
#include "model/element_enums.h"
#include "model/source_locator.h"

namespace tav {

std::string ElemDebugName(const TAbsElement *element) {
    if (!element) return "nil";
    if (IsA<TModuleBlock>(element)) return "<moduleblock>";
    std::string name = element->GetName();
    return name.empty() ? "<empty_name>" : name;
}

std::string SafeElemDebugName(const TAbsElement *element) {
    return ElemDebugName(element);
}

std::string ElemDebugNameWithType(const TAbsElement *element) {
    if (!element) return "nil";
    std::string text = IsA<TModuleBlock>(element) ? std::string("<moduleblock>")
                                                  : element->GetName() + " [" + element->ClassName() + "]";
    if (const auto *base = As<TAbsBaseElement>(element)) text += " Typ=" + ElemDebugName(base->PasType);
    return text;
}

std::string QualifiedDebugName(const TAbsElement *element) {
    if (!element) return "nil";
    std::string text = IsA<TModuleBlock>(element) ? std::string("<moduleblock>")
                                                  : ElemModuleName(element) + "." + element->GetName();
    return text + " [" + element->ClassName() + "]";
}

std::string OwnerQualifiedDebugName(const TAbsElement *element) {
    if (!element) return "nil";
    const auto *base = As<TAbsBaseElement>(element);
    if (base && base->Owner && base->Owner->GetName() != "TObject")
        return SafeElemDebugName(base->Owner) + "." + SafeElemDebugName(element);
    return SafeElemDebugName(element);
}

std::string ElemModuleName(const TAbsElement *element) {
    if (!element) return {};
    if (IsLocNone(element->DeclBegins)) return "System";
    return LocShortSourceName(element->DeclBegins);
}

namespace {

std::string DebugForElemParts(const TAbsElement *e) {
    std::string text = SafeElemDebugName(e) + " (" + e->ClassName() + " ";
    const ISourceLocator *locator = CurrentSourceLocator();
    const TModIndex modIdx = e->GetModIdx();
    if (locator && locator->HasModules()) text += " " + ModuleName(modIdx);
    if (modIdx != -1) {
        if (const auto *sub = As<TAbsSubprog>(e)) text += " NumParams=" + std::to_string(sub->ParamCount());
        if (const auto *base = As<TAbsBaseElement>(e)) text += " Owner=" + SafeElemDebugName(base->Owner);
        if (e->GetScope() == Ord(TElementFlag::Local_Scope)) text += " (Local) ";
        if (const auto *typed = As<TAbsTypedElement>(e)) {
            text += " PT=" + SafeElemDebugName(typed->PasType);
            if (typed->PasTypeKind != 0) text += " PTK=" + PasTypeKindName(typed->PasTypeKind);
            text += " BT=" + SafeElemDebugName(typed->BaseType);
            if (typed->PasTypeKind != 0) text += " BTK=" + PasTypeKindName(typed->BaseTypeKind);
            text += " Scope=" + e->GetScopeName() + " ClassScope=" + e->GetVisibilityText();
        }
        if (const auto *sub = As<TAbsSubprog>(e)) {
            if (sub->Overloads) text += " Overloads=" + sub->Overloads->GetName();
            if (sub->OverloadedBy) text += " OverloadedBy=" + sub->OverloadedBy->GetName();
        }
        text += " MI=" + std::to_string(modIdx);
    }
    if (IsExactly<TPascalFunction>(e) || IsExactly<TPascalStrucFunction>(e) ||
        IsExactly<TPascalOperator>(e)) {
        const TPascalVariable *result = static_cast<const TPascalFunction *>(e)->ResultVar.get();
        text += " ResultType=" + ElemDebugName(result ? result->PasType : nullptr);
        text += " ResultVar=" + ElemDebugNameWithType(result);
    }
    if (!e->IsDeclared()) text += " NotDeclared";
    if (const auto *param = As<TPascalParameter>(e))
        text += " ParamType=" + ParamKindDebugName(param->GetParamKind());
    return text + ")";
}

} // namespace

std::string DebugForElem(const TAbsElement *element) {
    if (!element) return "nil";
    try {
        return DebugForElemParts(element);
    } catch (const std::exception &) {
        return "Exception in DebugForElem!";
    }
}

std::string TRefDebugText(const TRef &ref) {
    static constexpr std::pair<TRefKind, const char *> kinds[] = {
        {TRefKind::Implicit, "Implicit"},
        {TRefKind::Read, "Read"},
        {TRefKind::Set, "Set"},
        {TRefKind::ConstP, "ConstP"},
        {TRefKind::ValP, "ValP"},
        {TRefKind::OutP, "OutP"},
        {TRefKind::VarP, "VarP"},
        {TRefKind::UnkP, "UnkP"},
        {TRefKind::Handled, "Handled"},
        {TRefKind::ParamWinApiInfo, "ParamWinApiInfo"},
        {TRefKind::AfterAt, "AfterAt"},
        {TRefKind::AfterAtBeforeBrackets, "AfterAtBeforeBrackets"},
        {TRefKind::SafeRead, "SafeRead"},
        {TRefKind::InIfElse, "InIfElse"},
        {TRefKind::InIfMain, "InIfMain"},
        {TRefKind::Bool, "Bool"},
        {TRefKind::CRef, "CRef"},
        {TRefKind::CalledLocal, "CalledLocal"},
        {TRefKind::CallsLocal, "CallsLocal"},
        {TRefKind::NotSelf, "NotSelf"},
        {TRefKind::Created, "Created"},
        {TRefKind::Freed, "Freed"},
        {TRefKind::ElementFollows, "ElementFollows"},
        {TRefKind::ForInit1, "ForInit1"},
        {TRefKind::ForInit2, "ForInit2"},
        {TRefKind::InIfCond, "InIfCond"},
        {TRefKind::Initialized, "Initialized"},
        {TRefKind::InLoop, "InLoop"},
        {TRefKind::RepeatCond, "RepeatCond"},
        {TRefKind::WhileCond, "WhileCond"},
        {TRefKind::Is, "Is"},
        {TRefKind::AlsoMemberAccess, "AlsoMemberAccess"},
        {TRefKind::AsmCode, "AsmCode"},
        {TRefKind::InTypecast, "InTypecast"},
        {TRefKind::Typecasted, "Typecasted"},
        {TRefKind::Dereferenced, "Dereferenced"},
        {TRefKind::AssignSource, "AssignSource"},
        {TRefKind::AssignTarget, "AssignTarget"},
        {TRefKind::InAssignLeftSide, "InAssignLeftSide"},
        {TRefKind::InBrackets, "InBrackets"},
        {TRefKind::InExcept, "InExcept"},
        {TRefKind::InCondCode, "InCondCode"},
        {TRefKind::PropDeclaration, "PropDeclaration"},
        {TRefKind::Finalization, "Finalization"},
        {TRefKind::Initialization, "Initialization"},
        {TRefKind::Selected, "Selected"},
    };
    std::string text = "{" + std::to_string(ref.Index) + "} " + LocToStr(ref.Loc) + " ";
    std::string kindText;
    for (const auto &[kind, name] : kinds)
        if (ref.Has(kind)) {
            kindText += name;
            kindText += '+';
        }
    if (kindText.empty())
        kindText = "<empty>";
    else
        kindText.pop_back();
    text += kindText;
    auto subprogOwnerOf = [](const TAbsElement *e) {
        const auto *base = As<TAbsBaseElement>(e);
        return ElemDebugName(base ? base->SubprogOwner : nullptr);
    };
    int tags = 0;
    if (ref.Tag1) {
        ++tags;
        text += " Tag1=" + OwnerQualifiedDebugName(ref.Tag1) + " ";
    }
    if (ref.Tag2) {
        ++tags;
        text += " Tag2=" + OwnerQualifiedDebugName(ref.Tag2) + " ";
    }
    if (ref.Tag3) {
        ++tags;
        text += " Tag3=" + OwnerQualifiedDebugName(ref.Tag3) + " (" + subprogOwnerOf(ref.Tag3) + ")";
    }
    if (ref.Tag4) {
        ++tags;
        text += " Tag4=" + OwnerQualifiedDebugName(ref.Tag4) + " (" + subprogOwnerOf(ref.Tag4) + ") ";
    }
    text += " StatSeqNo=" + std::to_string(ref.StatSeqNo);
    if (tags > 1) text += " (!!more than 1 tag!!)";
    return text;
}

} // namespace tav

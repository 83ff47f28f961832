// The debug dumps of the elements: one line per field, each starting with the indent.
#include "foundation/string_list.h"
#include "model/analysis_globals.h"
#include "model/debug_texts.h"
#include "model/element_classes.h"
#include "model/element_names.h"
#include "model/source_locator.h"

namespace tav {

namespace {

void Line(TStringList &lines, int indent, const std::string &text) {
    lines.Add(std::string(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ') + text);
}

const char *Bool01(bool b) {
    return b ? "1" : "0";
}

} // namespace

void TAbsElement::DumpTo(TStringList &lines, int indent) const {
    Line(lines, indent, "Name=" + SafeElemDebugName(this) + " " + ClassName());
    Line(lines, indent, "PascalIdKind=" + PascalIdKindName(ElementClassKind(this)));
    if (const std::string flags = ElementFlagsDebugText(Flags); !flags.empty())
        Line(lines, indent, "Flags: " + flags);
    if (const std::string directives = DirectiveDebugText(Directives); !directives.empty())
        Line(lines, indent, "Directives:" + directives);
    if (!IsA<TDfmObject>(this)) {
        if (IsPredefined()) {
            Line(lines, indent, "Predefined");
        } else if (IsLocNone(DeclBegins)) {
            Line(lines, indent, "**NOT DECLARED**");
        } else {
            const std::string modIdx = " ModIdx=" + std::to_string(GetModIdx());
            Line(lines, indent, "DeclBegins=" + LocToStr(DeclBegins) + modIdx);
            if (DeclEndLine != DeclBegins.Line)
                Line(lines, indent, "DeclEnds=" + LocToStr({DeclBegins.ModIndex, DeclEndLine}) + modIdx);
        }
    }
    if (Tag != 0) Line(lines, indent, "Tag: " + std::to_string(Tag));
}

void TDfmObject::DumpTo(TStringList &lines, int indent) const {
    TAbsElement::DumpTo(lines, indent);
    Line(lines, indent, "ActionKey=" + std::to_string(ActionKey));
    if (AncestorForm) Line(lines, indent, "AncestorForm=" + ElemDebugName(AncestorForm));
    if (DfmType) Line(lines, indent, "DfmType=" + ElemDebugName(DfmType));
    Line(lines, indent, "Height=" + std::to_string(Height));
    Line(lines, indent, "HelpContext=" + std::to_string(HelpContext));
    Line(lines, indent, "Left=" + std::to_string(Left));
    Line(lines, indent, "Level=" + std::to_string(Level));
    if (OwnerForm) Line(lines, indent, "OwnerForm=" + ElemDebugName(OwnerForm));
    if (Parent) Line(lines, indent, "Parent=" + ElemDebugName(Parent));
    for (int i = 0; i < PropValues.GetCount(); ++i)
        Line(lines, indent, "PropValues[" + std::to_string(i) + "]=" + PropValues.Get(i));
    Line(lines, indent, "TabOrder=" + std::to_string(TabOrder));
    Line(lines, indent, "Top=" + std::to_string(Top));
    Line(lines, indent, "Width=" + std::to_string(Width));
}

void TAbsBaseElement::DumpTo(TStringList &lines, int indent) const {
    TAbsElement::DumpTo(lines, indent);
    if (Owner) Line(lines, indent, "Owner=" + SafeElemDebugName(Owner));
    if (PasType) Line(lines, indent, "PasType=" + QualifiedDebugName(PasType));
    if (const TAbsElement *steering = GetSteeringType(); steering && steering != this)
        Line(lines, indent, "SteeringType=" + QualifiedDebugName(steering));
    if (SubprogOwner) Line(lines, indent, "SubprogOwner=" + SafeElemDebugName(SubprogOwner));
    if (IsGenericDeclaration() || IsGenericInstance()) {
        Line(lines, indent, "=========");
        if (IsGenericDeclaration())
            Line(lines, indent, "NumGenericParams=" + std::to_string(NumGenericParams));
        else
            Line(lines, indent, "IsGenericInstance=1");
        if (BaseGenericType) Line(lines, indent, "BaseGenericType=" + QualifiedDebugName(BaseGenericType));
        if (GenericArgs)
            for (std::size_t i = 0; i < GenericArgs->size(); ++i)
                Line(lines, indent,
                     "GenericArgs[" + std::to_string(i) + "]=" + ElemDebugName((*GenericArgs)[i]));
        if (GenericParams)
            for (std::size_t i = 0; i < GenericParams->size(); ++i)
                Line(lines, indent,
                     "GenericParams[" + std::to_string(i) + "]=" + ElemDebugName((*GenericParams)[i]));
        if (NumGenericParams != 0)
            Line(lines, indent, "NumGenericParams=" + std::to_string(NumGenericParams));
        Line(lines, indent, "=========");
    }
    if (Refs)
        for (int i = 0; i < Refs->GetCount(); ++i)
            Line(lines, indent, "R[" + std::to_string(i) + "]=" + TRefDebugText(Refs->GetItem(i)));
}

void TJumpLabel::DumpTo(TStringList &lines, int indent) const {
    TAbsBaseElement::DumpTo(lines, indent);
    if (LabelLine != -1)
        Line(lines, indent, "LabelLine=" + std::to_string(LocRow({DeclBegins.ModIndex, LabelLine})));
}

void TAbsTypedElement::DumpTo(TStringList &lines, int indent) const {
    TAbsBaseElement::DumpTo(lines, indent);
    Line(lines, indent, "PasTypeKind=" + PasTypeKindName(PasTypeKind));
    if (BaseType)
        Line(lines, indent,
             "BaseType=" + ElemDebugName(BaseType) + " BaseTypeKind=" + PasTypeKindName(BaseTypeKind));
    if (const TAbsElement *bottom = GetBottomType())
        Line(lines, indent, "BottomType=" + QualifiedDebugName(bottom));
    if (IsManaged()) Line(lines, indent, "IsManaged=1");
    if (NestedOuter) Line(lines, indent, "NestedOuter=" + DebugForElem(NestedOuter));
    if (ProcTypeSub) Line(lines, indent, "ProcTypeSub=" + SafeElemDebugName(ProcTypeSub));
    // The expression texts belong to the expression manager; the dump lists the slots it holds.
    for (std::size_t i = 0; i < LowArray.size(); ++i)
        Line(lines, indent, "LowArray[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < HighArray.size(); ++i)
        Line(lines, indent, "HighArray[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < Expressions.size(); ++i)
        Line(lines, indent, "Expressions[" + std::to_string(i) + "]=");
}

void TPascalType::DumpTo(TStringList &lines, int indent) const {
    TAbsTypedElement::DumpTo(lines, indent);
    if (Helps) Line(lines, indent, "Helps=" + SafeElemDebugName(Helps));
    for (std::size_t i = 0; i < HelpedBy.size(); ++i)
        Line(lines, indent, "HelpedBy[" + std::to_string(i) + "]=" + ElemDebugName(HelpedBy[i]));
    for (std::size_t i = 0; i < Interfaces.size(); ++i)
        Line(lines, indent, "Interfaces[" + std::to_string(i) + "]=" + ElemDebugName(Interfaces[i]));
    Line(lines, indent, "Members, classmembers omitted (D309 not activated)");
    if (DefaultProperty) Line(lines, indent, "DefaultProperty=" + ElemDebugName(DefaultProperty));
    for (std::size_t i = 0; i < EventProperties.size(); ++i)
        Line(lines, indent,
             "EventProperties[" + std::to_string(i) + "]=" + ElemDebugName(EventProperties[i]));
    Line(lines, indent, std::string("ClassInstantiated=") + Bool01(HasFlag(TElementFlag::ClassInstantiated)));
}

void TAbsPascalVariable::DumpTo(TStringList &lines, int indent) const {
    TAbsTypedElement::DumpTo(lines, indent);
    if (LastSetAs) Line(lines, indent, "LastSetAs=" + ElemDebugName(LastSetAs));
    if (IsExceptionVar()) Line(lines, indent, "ExceptionVar=1");
}

void TPascalField::DumpTo(TStringList &lines, int indent) const {
    TAbsPascalVariable::DumpTo(lines, indent);
    if (IsVariantField()) Line(lines, indent, "IsVariantField=1");
    if (CaseBranchIndex > 0) Line(lines, indent, "CaseBranchIndex=" + std::to_string(CaseBranchIndex));
}

void TPascalProperty::DumpTo(TStringList &lines, int indent) const {
    TPascalField::DumpTo(lines, indent);
    if (ImplInterfaceProperty)
        Line(lines, indent, "ImplInterfaceProperty=" + DebugForElem(ImplInterfaceProperty));
    if (ReadObj) Line(lines, indent, "ReadObj=" + ElemDebugName(ReadObj));
    if (WriteObj) Line(lines, indent, "WriteObj=" + ElemDebugName(WriteObj));
    Line(lines, indent, std::string("UsedFromOtherUnit=") + Bool01(UsedFromOtherUnit));
}

void TPascalConstant::DumpTo(TStringList &lines, int indent) const {
    TAbsPascalVariable::DumpTo(lines, indent);
    Line(lines, indent, "EnumOrdinal=" + std::to_string(EnumOrdinal));
    Line(lines, indent, "ValueKey=" + std::to_string(ValueKey));
    if (ValueKey != -1 && AnalysisGlobals && ValueKey >= 0 &&
        ValueKey < AnalysisGlobals->Literals->GetCount())
        Line(lines, indent, "Value=" + AnalysisGlobals->Literals->GetString(ValueKey));
}

void TPascalFieldInstance::DumpTo(TStringList &lines, int indent) const {
    TPascalVariable::DumpTo(lines, indent);
    if (HasPropInOwnerChain) Line(lines, indent, "HasPropInOwnerChain=1");
    if (StrucField) Line(lines, indent, "StrucField=" + DebugForElem(StrucField));
}

void TPascalPropertyInstance::DumpTo(TStringList &lines, int indent) const {
    TPascalVariable::DumpTo(lines, indent);
    Line(lines, indent, "Prop=" + ElemDebugName(Prop));
}

void TAbsSubprog::DumpTo(TStringList &lines, int indent) const {
    TAbsBaseElement::DumpTo(lines, indent);
    if (!IsProcTypeSub()) {
        if (!IsLocNone(ImplementationBeginsLoc))
            Line(lines, indent, "ImplementationBeginsLoc=" + LocToStr(ImplementationBeginsLoc));
        if (!IsLocNone(CodeBeginsLoc)) Line(lines, indent, "CodeBeginsLoc=" + LocToStr(CodeBeginsLoc));
        if (!IsLocNone(CodeEndsLoc)) Line(lines, indent, "CodeEndsLoc=" + LocToStr(CodeEndsLoc));
        for (std::size_t i = 0; i < CalledBy.size(); ++i)
            Line(lines, indent,
                 "CalledBy[" + std::to_string(i) + "]=" + OwnerQualifiedDebugName(CalledBy[i]));
        for (std::size_t i = 0; i < Calls.size(); ++i) {
            const TAbsSubprog *callee = Calls[i];
            std::string text = "Calls[" + std::to_string(i) + "]=" + OwnerQualifiedDebugName(callee) +
                               " decl: " + LocToStr(callee->DeclBegins);
            if (!IsLocNone(callee->ImplementationBeginsLoc))
                text += " impl: " + LocToStr(callee->ImplementationBeginsLoc);
            Line(lines, indent, text);
        }
        if (DllNameIndex != -1 && AnalysisGlobals && DllNameIndex >= 0 &&
            DllNameIndex < AnalysisGlobals->Identifiers->GetCount())
            Line(lines, indent, "DllName=" + AnalysisGlobals->Identifiers->GetString(DllNameIndex));
        Line(lines, indent, "DP=" + std::to_string(GetDecisionPoints()));
        if (NumCodePaths > 1) Line(lines, indent, "NumCodePaths=" + std::to_string(NumCodePaths));
        if (NumLocalSubprogs != 0)
            Line(lines, indent, "NumLocalSubprogs=" + std::to_string(NumLocalSubprogs));
        if (Overloads) Line(lines, indent, "Overloads=" + SafeElemDebugName(Overloads));
        if (OverloadedBy) Line(lines, indent, "OverloadedBy=" + SafeElemDebugName(OverloadedBy));
    }
    for (std::size_t i = 0; i < Params.size(); ++i)
        Line(lines, indent,
             "Param[" + std::to_string(i) + "]=" + SafeElemDebugName(Params[i]) + " " +
                 ElementFlagName(Params[i]->GetParamKind()));
}

void TModuleBlock::DumpTo(TStringList &lines, int indent) const {
    TAbsSubprog::DumpTo(lines, indent);
    Line(lines, indent, "ModuleName=" + LocShortSourceName(DeclBegins));
}

void TPascalFunction::DumpTo(TStringList &lines, int indent) const {
    TAbsSubprog::DumpTo(lines, indent);
    if (CalledAsProc) Line(lines, indent, "CalledAsProc.Count=" + std::to_string(CalledAsProc->GetCount()));
    if (ResultVar->GetName().empty()) return;
    Line(lines, indent, "ResultVar=" + SafeElemDebugName(ResultVar.get()));
    if (ResultVar->PasType) Line(lines, indent, "ResultVarType=" + SafeElemDebugName(ResultVar->PasType));
    Line(lines, indent, "ResultVarPasTypeKind=" + PasTypeKindName(ResultVar->PasTypeKind));
    for (int i = 0; i < ResultSet->GetCount(); ++i)
        Line(lines, indent, "ResultSet[" + std::to_string(i) + "]=" + LocToStr(ResultSet->GetItem(i)));
}

void TPascalStrucProcedure::DumpTo(TStringList &lines, int indent) const {
    TPascalProcedure::DumpTo(lines, indent);
    if (ImplInterfaceProcedure)
        Line(lines, indent, "ImplInterfaceProcedure=" + DebugForElem(ImplInterfaceProcedure));
}

void TPascalStrucFunction::DumpTo(TStringList &lines, int indent) const {
    TPascalFunction::DumpTo(lines, indent);
    if (ImplInterfaceFunction)
        Line(lines, indent, "ImplInterfaceFunction=" + ElemDebugName(ImplInterfaceFunction));
}

} // namespace tav

#include "parser/object_handler.h"

#include <string>

#include "foundation/exceptions.h"
#include "model/analysis_globals.h"
#include "model/element_pools.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"

namespace tav {

namespace {

// Names the anonymous types of the whole process run; never reset, so names stay unique across builds.
int DirectTypeCounter = 1;

} // namespace

TPObjectHandler::TPObjectHandler(TPContext &context, TRefRegistrator &registrator, TSymbolFinder &finder,
                                 std::function<bool(std::int32_t)> isScopedEnumsLine)
    : FContext(context), FRegistrator(registrator), FFinder(finder),
      FIsScopedEnumsLine(std::move(isScopedEnumsLine)) {}

bool TPObjectHandler::ClassLevel() const {
    return FContext.InDeclType(MinorDecl::ClassMember);
}

void TPObjectHandler::List(int listIndex, TAbsElement *element) {
    if (AnalysisGlobals) AnalysisGlobals->IdLists[static_cast<std::size_t>(listIndex)]->Add(element);
}

void TPObjectHandler::Made(TAbsElement *element, TLoc loc, int listIndex) {
    FRegistrator.NoteSourceRef(element, loc);
    List(listIndex, element);
}

void TPObjectHandler::AddInterfaceElement(TAbsElement *element) {
    if (FContext.InterfaceElements) FContext.InterfaceElements->Add(element);
}

TPascalConstant *TPObjectHandler::AddConstant(TLoc loc, TAbsElement *owner, bool isResourceString) {
    const std::uint8_t level = FContext.DeclarationLevel;
    TPascalConstant *c = NewPascalConstant(FContext.TokenText, loc, level, 0);
    FRegistrator.NoteSourceRef(c, loc);
    c->SetFlag(TElementFlag::ResourceString, isResourceString);
    List(ilConstants, c);
    if (!owner) {
        FContext.DeclareSymbol(c);
        if (level == DeclLevel::Interfaced) AddInterfaceElement(c);
    }
    FContext.PopDeclType(MinorDecl::ResourceString);
    return c;
}

TPascalConstant *TPObjectHandler::AddEnumValue(TLoc loc, TAbsElement *enumType) {
    const std::uint8_t level = FContext.DeclarationLevel;
    TPascalConstant *c = NewPascalConstant(FContext.TokenText, loc, level, 0);
    FRegistrator.NoteSourceRef(c, loc);
    c->SetFlag(TElementFlag::Enumerated, true);
    if (auto *owner = As<TAbsBaseElement>(enumType)) c->Owner = owner;
    List(ilConstants, c);
    if (!(FIsScopedEnumsLine && FIsScopedEnumsLine(loc.Line))) {
        FContext.DeclareSymbol(c);
        if (level == DeclLevel::Interfaced) AddInterfaceElement(c);
    }
    return c;
}

TPascalConstructor *TPObjectHandler::AddConstructor(std::string_view name, TLoc loc,
                                                    std::uint8_t visibility) {
    TPascalConstructor *e =
        NewPascalConstructor(name, loc, FContext.DeclarationLevel, ClassLevel(), visibility);
    Made(e, loc, ilConstructors);
    FContext.PopDeclType(MinorDecl::ClassMember);
    return e;
}

TPascalDestructor *TPObjectHandler::AddDestructor(std::string_view name, TLoc loc, std::uint8_t visibility) {
    TPascalDestructor *e =
        NewPascalDestructor(name, loc, FContext.DeclarationLevel, ClassLevel(), visibility);
    Made(e, loc, ilDestructors);
    FContext.PopDeclType(MinorDecl::ClassMember);
    return e;
}

TPascalField *TPObjectHandler::AddField(TLoc loc, std::string_view name, std::uint8_t visibility,
                                        bool isClassVar) {
    TPascalField *e = NewPascalField(name, loc, FContext.DeclarationLevel, visibility, isClassVar);
    Made(e, loc, ilFields);
    return e;
}

TPascalFunction *TPObjectHandler::AddFunction(std::string_view name, TLoc loc) {
    TPascalFunction *e = NewPascalFunction(name, loc, FContext.DeclarationLevel);
    Made(e, loc, ilFunctions);
    FFinder.AddSymbol(e);
    return e;
}

TPascalProcedure *TPObjectHandler::AddProcedure(std::string_view name, TLoc loc) {
    TPascalProcedure *e = NewPascalProcedure(name, loc, FContext.DeclarationLevel);
    Made(e, loc, ilProcedures);
    FFinder.AddSymbol(e);
    return e;
}

TPascalStrucFunction *TPObjectHandler::AddStrucFunction(std::string_view name, TLoc loc,
                                                        std::uint8_t visibility, bool noResult) {
    TPascalStrucFunction *e =
        NewPascalStrucFunction(name, loc, FContext.DeclarationLevel, ClassLevel(), visibility, noResult);
    Made(e, loc, ilStrucFunctions);
    FContext.PopDeclType(MinorDecl::ClassMember);
    return e;
}

TPascalStrucProcedure *TPObjectHandler::AddStrucProcedure(std::string_view name, TLoc loc,
                                                          std::uint8_t visibility) {
    TPascalStrucProcedure *e =
        NewPascalStrucProcedure(name, loc, FContext.DeclarationLevel, ClassLevel(), visibility);
    Made(e, loc, ilStrucProcedures);
    FContext.PopDeclType(MinorDecl::ClassMember);
    return e;
}

TPascalOperator *TPObjectHandler::AddOperator(std::string_view name, TLoc loc, std::uint8_t visibility,
                                              TAbsElement *ownerType, std::vector<TAbsElement *> *pairList) {
    TPascalOperator *e = NewPascalOperator(name, loc, FContext.DeclarationLevel, visibility);
    FRegistrator.NoteSourceRef(e, loc);
    TIdList *operators = AnalysisGlobals ? AnalysisGlobals->IdLists[ilOperators].get() : nullptr;
    if (ownerType && GetTypeKind(ownerType) == ktRecord && operators) {
        for (int i = operators->GetCount() - 1; i >= 0; --i) {
            auto *previous = As<TAbsSubprog>(operators->GetItem(i));
            if (!previous || previous->Owner != ownerType) continue;
            previous->Overloads = e;
            e->OverloadedBy = previous;
            previous->Directives |= DirectiveBit(TDirective::Overload);
            e->Directives |= DirectiveBit(TDirective::Overload);
            if (pairList) {
                pairList->push_back(previous);
                pairList->push_back(e);
            }
            break;
        }
    }
    List(ilOperators, e);
    return e;
}

TPascalProperty *TPObjectHandler::AddProperty(std::string_view name, TLoc loc, std::uint8_t visibility) {
    TPascalProperty *e = NewPascalProperty(name, loc, FContext.DeclarationLevel, visibility, ClassLevel());
    Made(e, loc, ilProperties);
    FContext.PopDeclType(MinorDecl::ClassMember);
    return e;
}

TPascalType *TPObjectHandler::AddType(std::string_view name, TAbsElement *owner, TLoc loc) {
    const std::uint8_t level = FContext.DeclarationLevel;
    TPascalType *e = NewPascalType(name, loc, level, 0);
    Made(e, loc, ilTypes);
    if (level == DeclLevel::Interfaced && !owner) AddInterfaceElement(e);
    return e;
}

TPascalType *TPObjectHandler::AddDirectType(TLoc loc) {
    TPascalType *e = AddType("@Direct" + std::to_string(DirectTypeCounter), nullptr, loc);
    ++DirectTypeCounter;
    return e;
}

TPascalVariable *TPObjectHandler::AddVariable(TLoc loc) {
    const std::uint8_t level = FContext.DeclarationLevel;
    TPascalVariable *e = NewPascalVariable(FContext.TokenText, loc, level);
    Made(e, loc, ilVariables);
    FContext.DeclareSymbol(e);
    if (level == DeclLevel::Interfaced) AddInterfaceElement(e);
    return e;
}

TPascalParameter *TPObjectHandler::AddParameter(TLoc loc, std::uint8_t paramKind) {
    TPascalParameter *e = NewPascalParameter(FContext.TokenText, loc, DeclLevel::Local, paramKind);
    Made(e, loc, ilParameters);
    const std::uint8_t level = FContext.DeclarationLevel;
    if (level != DeclLevel::System && level != DeclLevel::Interfaced) FContext.DeclareSymbol(e);
    return e;
}

TJumpLabel *TPObjectHandler::AddLabel(TLoc loc) {
    TJumpLabel *e = NewJumpLabel(FContext.TokenText, loc, FContext.DeclarationLevel);
    Made(e, loc, ilJumpLabels);
    FContext.DeclareSymbol(e);
    return e;
}

TModule *TPObjectHandler::AddModule(std::string_view name, TLoc loc, std::uint8_t moduleKind) {
    TModule *e = NewModule(name, loc, moduleKind);
    List(ilModules, e);
    return e;
}

TAbsElement *TPObjectHandler::AddObject(TElemClass elementClass, std::string_view name, TLoc loc,
                                        std::uint8_t visibility, bool extra) {
    switch (elementClass) {
    case TElemClass::PascalType:
        return AddType(name, nullptr, loc);
    case TElemClass::PascalStrucProcedure:
        return AddStrucProcedure(name, loc, visibility);
    case TElemClass::PascalStrucFunction:
        return AddStrucFunction(name, loc, visibility, extra);
    case TElemClass::PascalField:
        return AddField(loc, name, visibility, false);
    case TElemClass::PascalConstructor:
        return AddConstructor(name, loc, visibility);
    case TElemClass::PascalDestructor:
        return AddDestructor(name, loc, visibility);
    case TElemClass::PascalOperator:
        return AddOperator(name, loc, visibility, nullptr, nullptr);
    case TElemClass::PascalProperty:
        return AddProperty(name, loc, visibility);
    case TElemClass::PascalConstant:
        return AddConstant(loc, nullptr, false);
    default:
        throw Exception("ERROR in AddObject");
    }
}

} // namespace tav

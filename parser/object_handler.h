// The factory through which a module's parser creates every declared element: each operation takes the
// next element of its class from the pool, names and places it, gives it the scope of the current
// declaration level and its class-specific settings, notes its source position, lists it in the build's
// element lists and, by kind, makes it visible to later lookups and adds it to the module's interface
// elements.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "model/code_element.h"
#include "model/object_handler.h"

namespace tav {

class TAbsSubprog;
class TJumpLabel;
class TModule;
class TPascalConstant;
class TPascalConstructor;
class TPascalDestructor;
class TPascalField;
class TPascalFunction;
class TPascalOperator;
class TPascalParameter;
class TPascalProcedure;
class TPascalProperty;
class TPascalStrucFunction;
class TPascalStrucProcedure;
class TPascalType;
class TPascalVariable;
class TPContext;
class TRefRegistrator;
class TSymbolFinder;

// The model hands it to generic instantiation as its TObjectHandler.
class TPObjectHandler : public TObjectHandler {
public:
    // `isScopedEnumsLine` tells whether scoped enumerations are on at a line of the module.
    TPObjectHandler(TPContext &context, TRefRegistrator &registrator, TSymbolFinder &finder,
                    std::function<bool(std::int32_t line)> isScopedEnumsLine);
    TPObjectHandler(const TPObjectHandler &) = delete;
    TPObjectHandler &operator=(const TPObjectHandler &) = delete;

    TPascalConstant *AddConstant(TLoc loc, TAbsElement *owner, bool isResourceString);
    TPascalConstant *AddEnumValue(TLoc loc, TAbsElement *enumType);
    TPascalConstructor *AddConstructor(std::string_view name, TLoc loc, std::uint8_t visibility);
    TPascalDestructor *AddDestructor(std::string_view name, TLoc loc, std::uint8_t visibility);
    TPascalField *AddField(TLoc loc, std::string_view name, std::uint8_t visibility, bool isClassVar);
    TPascalFunction *AddFunction(std::string_view name, TLoc loc);
    TPascalProcedure *AddProcedure(std::string_view name, TLoc loc);
    TPascalStrucFunction *AddStrucFunction(std::string_view name, TLoc loc, std::uint8_t visibility,
                                           bool noResult);
    TPascalStrucProcedure *AddStrucProcedure(std::string_view name, TLoc loc, std::uint8_t visibility);
    // Operators of one record are chained to the one declared before them; both go to `pairList`.
    TPascalOperator *AddOperator(std::string_view name, TLoc loc, std::uint8_t visibility,
                                 TAbsElement *ownerType, std::vector<TAbsElement *> *pairList);
    TPascalProperty *AddProperty(std::string_view name, TLoc loc, std::uint8_t visibility);
    TPascalType *AddType(std::string_view name, TAbsElement *owner, TLoc loc);
    // An anonymous type "@Direct" + a counter of the process, never reset.
    TPascalType *AddDirectType(TLoc loc);
    TPascalVariable *AddVariable(TLoc loc);
    TPascalParameter *AddParameter(TLoc loc, std::uint8_t paramKind);
    TJumpLabel *AddLabel(TLoc loc);
    TModule *AddModule(std::string_view name, TLoc loc, std::uint8_t moduleKind);
    // An element of a class given at run time; other classes than the nine it makes raise
    // "ERROR in AddObject". `extra` is the no-result flag of a structure function.
    TAbsElement *AddObject(TElemClass elementClass, std::string_view name, TLoc loc, std::uint8_t visibility,
                           bool extra) override;

private:
    bool ClassLevel() const;
    void List(int listIndex, TAbsElement *element);
    // Notes the new element's source position and lists it.
    void Made(TAbsElement *element, TLoc loc, int listIndex);
    void AddInterfaceElement(TAbsElement *element);

    TPContext &FContext;
    TRefRegistrator &FRegistrator;
    TSymbolFinder &FFinder;
    std::function<bool(std::int32_t)> FIsScopedEnumsLine;
};

} // namespace tav

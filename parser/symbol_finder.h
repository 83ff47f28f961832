// What every identifier of an analysed module names: the module's symbol table combined with the
// parser's state (the type that steers a qualified name, the open `with` statements, the class of the
// method being parsed, `inherited`, attributes and unit-qualified names). A lookup gives the element or
// nil; an unknown name is never an error.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/locations.h"
#include "parser/symbol_table.h"

namespace tav {

class TAbsElement;
class TAbsBaseElement;
class TAbsPascalVariable;
struct TCodeStructures;
class TPascalField;
class TPascalProperty;
class TPascalType;
class TPContext;
class TRefRegistrator;
class TStringList;
class TWithStack;

class TSymbolFinder {
public:
    // `predefined` seeds the table (the predefined registry by identifier id); `interfaceElementsOf`
    // gives a used unit's interface declarations.
    TSymbolFinder(TPContext &context, TRefRegistrator *registrator, std::span<TAbsElement *const> predefined,
                  TInterfaceElementsOf interfaceElementsOf);
    TSymbolFinder(const TSymbolFinder &) = delete;
    TSymbolFinder &operator=(const TSymbolFinder &) = delete;

    // ---- Set-up and scopes.
    void SetCurrentModule(TModIndex modIndex) noexcept { FSymbols.SetCurrentModule(modIndex); }
    // Adds the units of one uses clause (objects: module indexes) and keeps their module indexes.
    void AddUsedUnits(const TStringList &units);
    void AddSymbol(TAbsElement *element) { FSymbols.AddSymbol(element); }
    void RemoveSymbol(const TAbsElement *element) noexcept { FSymbols.Unbind(element); }
    bool IsBound(std::int32_t nameId) const noexcept { return FSymbols.Find(nameId) != nullptr; }
    // Makes the pending locals of the innermost open routine visible (at the local level only).
    void EnterScope();
    // Binds what is still pending, then takes back `count` locals.
    void LeaveScope(int count);
    // A mark of the locals bound so far, for TakeBackTo.
    int ScopeMark() const noexcept { return FSymbols.UndoCount(); }
    // Binds a local of a block or of an anonymous method, until TakeBackTo takes it back.
    void PushLocal(TAbsBaseElement *element);
    // Takes back every local bound since `mark`, newest first; gives their number.
    int TakeBackTo(int mark);
    void SetNoGenericRetry(bool value) noexcept { FNoGenericRetry = value; }
    // The module's result lists: members found through `with` although the name is also bound in the
    // table go to its with-member lists (nil: not recorded).
    void SetStructures(TCodeStructures *structures) noexcept { FStructures = structures; }

    // ---- Lookups.
    TAbsElement *FindSymbol(std::int32_t nameId, bool &isSelf, const TWithStack *withStack,
                            TModIndex modIndex = -1, bool forceTable = false, bool preferType = false);
    // The first constant, type, variable, function or procedure of that name declared in the module
    // (only types while a type definition is read).
    TAbsElement *FindInModule(std::int32_t nameId, TModIndex modIndex) const;
    // The bound element as a type; nil when unbound. A binding that is no type raises
    // "Invalid class typecast".
    TPascalType *FindType(std::int32_t nameId) const;
    // The latest forward-declared function (procedure) of that name enclosed by `owner`, searched back
    // through the module's part of the list.
    TAbsElement *FindForwardFunction(std::string_view name, const TAbsElement *owner) const;
    TAbsElement *FindForwardProcedure(std::string_view name, const TAbsElement *owner) const;
    // The element bound under the instance name of a generic with these arguments.
    TAbsElement *FindGenericInstance(const TAbsElement *baseElement,
                                     const std::vector<TAbsElement *> &args) const;
    // The type of that name nested in the type or in one of the types enclosing it.
    TAbsElement *FindNestedType(std::int32_t nameId, TAbsElement *type) const;
    // The member of that kind in the type (under "name<N>" for N generic parameters), else in the first
    // other type sharing its type; used to find the declaration of a qualified routine heading.
    TAbsElement *FindMemberInTypeOrAlias(std::int32_t nameId, std::uint8_t kind, TAbsElement *type,
                                         int genericCount, bool classLevel) const;
    // The routine of that name declared in the module, unless it is already implemented and not
    // declared in an interface section.
    TAbsElement *FindSubprogInModule(std::int32_t nameId, std::uint8_t kind, TModIndex modIndex);
    // A member of the type (or nil) as the lookup of a qualified name finds it; `stop` tells the caller
    // to take the result as final.
    TAbsElement *FindInType(std::int32_t nameId, TAbsElement *outer, TAbsElement *type,
                            const TWithStack *withStack, bool &stop);
    // The innermost `with` whose type has the member.
    TAbsElement *FindInWith(std::int32_t nameId, TAbsElement *outer, const TWithStack &withStack, bool &stop);

    TSymbolTable &Symbols() noexcept { return FSymbols; }
    const std::vector<TModIndex> &UsedModules() const noexcept { return FUsedModules; }

    // A constraint of a generic type's parameter (T: TShape): inside the methods of that generic, the
    // members of a value typed with the parameter are looked up in the constraint.
    void NoteConstraint(const TAbsElement *generic, std::int32_t paramNameId, TPascalType *constraint);

private:
    // The member named `nameId` visible from `outer`, with the class helpers of the used units,
    // accepting `argCount` arguments (-1 any); nil when none.
    TAbsElement *FindMember(TPascalType *type, std::int32_t nameId, TAbsElement *outer, int argCount,
                            bool membersBeforeHelpers) const;
    // The member as the lookup gives it: itself, or the field or property instance of the variable it
    // was reached through.
    TAbsElement *MemberOrInstance(TAbsElement *m, TPascalType *t, const TWithStack *withStack);
    TAbsElement *FieldInstanceFor(TPascalField *field, TAbsPascalVariable *variable);
    TAbsElement *PropertyInstanceFor(TPascalProperty *prop, TAbsPascalVariable *variable);
    TAbsElement *FindForward(int list, std::string_view name, const TAbsElement *owner) const;
    int MemberArgCount() const;
    // The identifier id of "self"; -1 while the identifier table does not know it.
    std::int32_t SelfId() const;
    void NoteWithMember(TAbsElement *result, std::int32_t nameId, const TWithStack *withStack);
    bool MembersBeforeHelpers() const;
    // The value of the enumerated type named `nameId` (TLight.Red); nil when it has none of that name.
    TAbsElement *FindEnumValue(const TPascalType *type, std::int32_t nameId);
    // The constraint that stands for `type` when it names a parameter of the generic whose method
    // `outer` is; nil otherwise.
    TPascalType *ConstraintFor(const TAbsElement *type, const TAbsElement *outer) const;

    TPContext &FContext;
    bool FNoGenericRetry = false;
    TRefRegistrator *FRegistrator;
    TSymbolTable FSymbols;
    std::vector<TModIndex> FUsedModules;
    TCodeStructures *FStructures = nullptr;
    mutable std::int32_t FSelfId = -1;
    // The enumeration values of the constant list by their type, and how much of that list they cover.
    std::unordered_multimap<const TAbsElement *, TAbsElement *> FEnumValues;
    int FEnumValuesScanned = 0;
    // The constrained parameters of the generic types of this module: (parameter name id, constraint).
    std::unordered_multimap<const TAbsElement *, std::pair<std::int32_t, TPascalType *>> FConstraints;
};

// Looks up "result" and gives it the type (a function's result type once the heading is read).
void SetResultVariableType(TSymbolFinder &finder, TAbsElement *type);

} // namespace tav

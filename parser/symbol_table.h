// The element each identifier currently names in the module being parsed, indexed by identifier id.
// Seeded with the predefined identifiers, then fed with the interface declarations of the used units,
// the module's own module-level declarations and, with undo, the locals of the routine being parsed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "foundation/dyn_arrays.h"
#include "model/locations.h"

namespace tav {

class TAbsElement;
class TStringList;

// The interface elements of a module, in declaration order; empty for a module index without a module.
using TInterfaceElementsOf = std::function<std::span<TAbsElement *const>(TModIndex)>;

class TSymbolTable {
public:
    // `predefined` is the registry of predefined elements by identifier id (nil slots allowed).
    TSymbolTable(std::span<TAbsElement *const> predefined, TInterfaceElementsOf interfaceElementsOf);
    TSymbolTable(const TSymbolTable &) = delete;
    TSymbolTable &operator=(const TSymbolTable &) = delete;

    void SetCurrentModule(TModIndex modIndex) noexcept { FCurrentModule = modIndex; }
    TModIndex GetCurrentModule() const noexcept { return FCurrentModule; }
    // One uses clause: each item's object is the unit's module index; the units are added in order.
    void AddUnits(const TStringList &units);
    void AddModuleSymbols(TModIndex modIndex);
    // Binds a module-level declaration unless the slot holds a declaration of the current module or
    // an earlier declaration of the element's own module.
    void AddSymbol(TAbsElement *element);
    // Binds a local, remembering the binding it hides.
    void PushSymbol(TAbsElement *element);
    // Takes back the `count` most recent pushes, newest first; never more than were pushed.
    void PopSymbols(int count);
    // Nil for an id outside the table.
    TAbsElement *Find(std::int32_t nameId) const noexcept;
    void Unbind(const TAbsElement *element) noexcept;

    int UndoCount() const noexcept { return FUndoIds.GetCount(); }

private:
    TModIndex FCurrentModule = -1;
    TDynPointerArray<TAbsElement> FBindings;
    TDynIntegerArray FUndoIds;
    TDynPointerArray<TAbsElement> FUndoElements;
    TInterfaceElementsOf FInterfaceElementsOf;
};

} // namespace tav

#include "parser/symbol_table.h"

#include <algorithm>

#include "foundation/string_list.h"
#include "model/code_element.h"

namespace tav {

TSymbolTable::TSymbolTable(std::span<TAbsElement *const> predefined, TInterfaceElementsOf interfaceElementsOf)
    // Sized to what is bound at once: a table per module, so a fixed large start would be allocated and
    // cleared for every module; later identifiers grow it on demand, in steps small enough that the
    // growth does not clear far more slots than are ever bound.
    : FBindings(static_cast<int>(predefined.size()) + 1024, 1024), FUndoIds(512, 128),
      FUndoElements(512, 128), FInterfaceElementsOf(std::move(interfaceElementsOf)) {
    // The storage already holds more than the registry: one copy, no per-slot growth test.
    std::copy(predefined.begin(), predefined.end(), FBindings.GetItems().begin());
    FBindings.SetCount(static_cast<int>(predefined.size()));
}

void TSymbolTable::AddUnits(const TStringList &units) {
    for (int i = 0; i < units.GetCount(); ++i)
        AddModuleSymbols(static_cast<TModIndex>(ListObjectToInt(units.GetObject(i))));
}

void TSymbolTable::AddModuleSymbols(TModIndex modIndex) {
    if (modIndex == -1 || !FInterfaceElementsOf) return;
    for (TAbsElement *element : FInterfaceElementsOf(modIndex))
        AddSymbol(element);
}

void TSymbolTable::AddSymbol(TAbsElement *element) {
    if (!element || element->NameId < 0) return;
    const std::int32_t id = element->NameId;
    if (id < FBindings.GetCount()) {
        if (const TAbsElement *bound = FBindings.GetItem(id)) {
            const TModIndex boundModule = bound->GetModIdx();
            if (boundModule == FCurrentModule) return;
            if (element->GetModIdx() == boundModule) return;
        }
    }
    FBindings.SetItem(id, element);
}

void TSymbolTable::PushSymbol(TAbsElement *element) {
    if (!element || element->NameId < 0) return;
    const std::int32_t id = element->NameId;
    FUndoIds.Add(id);
    FUndoElements.Add(Find(id));
    FBindings.SetItem(id, element);
}

void TSymbolTable::PopSymbols(int count) {
    const int c = FUndoIds.GetCount();
    if (count < 1 || c == 0) return;
    if (count > c) count = c;
    for (int i = c - 1; i >= c - count; --i)
        FBindings.SetItem(FUndoIds.GetItem(i), FUndoElements.GetItem(i));
    FUndoIds.SetCount(c - count);
    FUndoElements.SetCount(c - count);
}

TAbsElement *TSymbolTable::Find(std::int32_t nameId) const noexcept {
    if (nameId < 0 || nameId >= FBindings.GetCount()) return nullptr;
    return FBindings.GetItem(nameId);
}

void TSymbolTable::Unbind(const TAbsElement *element) noexcept {
    if (!element) return;
    const std::int32_t id = element->NameId;
    if (id >= 0 && id < FBindings.GetCount()) FBindings.SetItem(id, nullptr);
}

} // namespace tav

// Lookups across the analysis context's element lists: the element whose declaration holds a place,
// namesakes in a module, the form object of a class and the ancestor of an inherited form; whether an
// element counts as used although nothing refers to it; and the split of the unit-alias option.
#pragma once

#include <string_view>

#include "foundation/string_list.h"
#include "model/element_classes.h"
#include "model/element_lists.h"

namespace tav {

// The first element, over the lists procedures, functions, code blocks, structure procedures, structure
// functions, constructors, destructors, types and variables in this order, whose declaration range
// holds the place; nil when none does. Made for queries after the parse: an index per module is made
// again whenever one of the lists changed in length.
TAbsElement *FindElementAtLoc(TLoc loc);

// The first element of the list with E's name and module index; `found` is nil when there is none.
bool FindNamesakeInModule(const TAbsElement *e, const TIdList &elements, TAbsElement *&found);
TAbsElement *FindNamesakeOf(const TIdList &list, const TAbsElement *e);

// The top-level form object of T's module whose type has T's name.
bool FindFormObject(const TPascalType *t, const TIdList &formObjects, TDfmObject *&form);
// The first top-level inherited form object of the module; `ancestor` is its type's ancestor (or nil).
bool FindInheritedFormAncestor(TModIndex modIndex, const TIdList &formObjects, TAbsElement *&ancestor);
// A member of a class with an inherited form that is named in an ancestor's form file.
bool IsInheritedFormReference(const TAbsElement *e);

// The element counts as used: used, named in a form, a message handler, an interface method or its
// implementation, an abstract method that is overridden, a parameter whose signature is fixed, ...
bool HasImplicitUse(const TAbsElement *e);

// Splits "name=value;..." (trimmed) at every ";" into lower-cased names and values; an empty text gives
// no entry, empty entries are kept and entries are not trimmed.
void ParseUnitAliases(std::string_view text, TStringList &names, TStringList &values);

} // namespace tav

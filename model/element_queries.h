// Questions about several elements at once: descendants of a class, the class that implements an
// interface and the method that implements an interface method.
#pragma once

#include <vector>

#include "model/element_classes.h"
#include "model/element_lists.h"

namespace tav {

// Appends every class or old-style object type of `elements` whose owner (ancestor) is `type`.
void CollectDirectDescendants(const TPascalType *type, const TIdList &elements,
                              std::vector<TPascalType *> &list);
// The one type of `elements` that lists `intf` among its interfaces; false when none or several do
// (`found` then keeps the first).
bool FindImplementingClass(const TPascalType *intf, const TIdList &elements, TPascalType *&found);
// For a method of an interface: the routine of the single implementing class (among the context's types)
// that carries its name.
bool FindImplementingMethod(const TAbsElement *method, TAbsSubprog *&found);

} // namespace tav

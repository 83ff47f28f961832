// The analyses built on the element tests: the unused, needlessly-public and needlessly-interfaced marks
// of the source pages, event-handler and override tests, managed values and initialisation, the
// Initialize operator of custom managed records, and whether a class's objects are freed anywhere.
#pragma once

#include <cstdint>

#include "model/element_classes.h"
#include "model/element_lists.h"

namespace tav {

// The predefined variable Self of the current build (set by the predefined-identifier builder).
extern TAbsElement *SelfVariable;

bool IsUnusedIdentifier(const TAbsElement *e);
bool IsNeedlesslyPublic(const TAbsElement *e);
bool IsNeedlesslyInterfaced(const TAbsElement *e);

// A method of a type that looks like an event handler (names compared by identifier id).
bool IsPossibleEventHandler(const TAbsElement *m);
// R carries override, and one of the methods it overrides is overloaded.
bool OverridesOverloadedMethod(const TAbsElement *r, const TIdLists &lists);

// The same answer as TAbsTypedElement::IsManaged (false outside the typed elements).
bool IsManagedValue(const TAbsElement *e);
// Not managed; always for a declared Result variable and for elements of no class or kind named.
bool NeedsInitialization(const TAbsElement *e);
// A record type (or a variable or field of one) with an operator Initialize, from target 86 on.
bool HasInitializeOperator(const TAbsElement *x);
// Some variable, then some field, of type T is freed somewhere.
bool HasFreedInstanceOfType(const TAbsElement *t, const TIdLists &lists);
// A variable (TPascalVariable or descendant) whose steering type is named Exception.
bool IsExceptionVariable(const TAbsElement *e);

} // namespace tav

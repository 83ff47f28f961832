// Searches of the analysis context's element lists for routines: the overloads a call may mean, the
// routines of one name and owner, a module's blocks, the first local routine of a routine, and the
// small parameter-list tests the overload and member searches use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/element_classes.h"
#include "model/element_lists.h"

namespace tav {

// Same parameter count and, pairwise, the same type element and kind (and name id with compareNames).
bool SameParameters(const TAbsSubprog *a, const TAbsSubprog *b, bool compareNames) noexcept;

// The kind list and the sibling list (-1: none) of a routine's exact class; -1 for both outside the
// routine classes.
void SubprogListsOf(const TAbsElement *e, int &kindList, int &siblingList) noexcept;

// Appends the overloads of E (carrying `overload`, same name, same or ancestor owner) that take
// `genericArgCount` generic arguments and accept `argCount` arguments, in list order.
void FindSubprogOverloads(const TAbsElement *e, int argCount, int genericArgCount,
                          std::vector<TAbsElement *> &list);
void GetSubprogOverloads(const TAbsElement *e, int argCount, int genericArgCount,
                         std::vector<TAbsSubprog *> &list);
// Every routine of E's kind list, then its sibling list, with E's name and owner.
void CollectSameNameSubprogs(const TAbsElement *e, std::vector<TAbsElement *> &list);

// The first code block of the module with the block kind (22 main, 23 initialization, 24 finalization).
TModuleBlock *FindModuleBlock(TModIndex modIndex, std::uint8_t blockKind);
// Of the local procedures, then functions, of S the one declared on the smallest line.
TAbsSubprog *FirstLocalSubprog(const TAbsSubprog *s);
// Some jump label belongs to S.
bool DeclaresLabels(const TAbsElement *s);
// The SysUtils function Supports of the analysed sources.
bool IsSysUtilsSupports(const TAbsElement *e);

// Whether an element lies in a reported module (the driver's IsInSelectedModule).
using TSelectedModuleTest = std::function<bool(const TAbsElement *)>;
bool IsCalledFromReportedModule(const TAbsSubprog *s, const TSelectedModuleTest &isInSelectedModule);
bool CallsIntoReportedModule(const TAbsSubprog *s, const TSelectedModuleTest &isInSelectedModule);

// Clears the visit marks and the first work counter of every routine but the operators.
void ResetSubprogMarks();

} // namespace tav

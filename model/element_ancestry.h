// Questions that involve several elements: the ancestor chains of class types, type compatibility,
// which routines override or are overridden, abstract declarations, interface implementation, form
// classes, member search over a list of types and the class hierarchy in display order.
//
// The Owner of a class, old-style object or interface type is its ancestor; the ancestor chain of T is
// T's Owner, its Owner, and so on (T itself not included). Every walk stops after 1000 steps,
// so an ancestor cycle in broken source ends.
#pragma once

#include <cstdint>
#include <vector>

#include "model/element_classes.h"
#include "model/element_lists.h"

namespace tav {

// ---- Ancestry.
// A occurs in the ancestor chain of T (false for a nil T).
bool IsAncestorType(const TAbsElement *a, const TAbsElement *t) noexcept;
// An element of T's ancestor chain has the name id.
bool HasAncestorNamed(std::int32_t nameId, const TAbsElement *t) noexcept;
// The element of the chain whose Owner is TObject; the class itself when there is none.
TAbsElement *RootClassBelowTObject(TAbsElement *cls) noexcept;
// Appends the element, then its ancestor chain.
void AddOwnerChain(TAbsBaseElement *element, std::vector<TAbsBaseElement *> &list);

// Both bottom types the same, or related classes, or a class and an interface it lists.
bool IsTypeCompatibleWith(const TAbsElement *a, const TAbsElement *b);

// ---- Overriding.
// Target 0 (no override directive in that language): a virtual or dynamic routine overrides; otherwise
// only one with the override directive.
bool IsOverride(const TAbsElement *routine) noexcept;
// Candidate overrides M (M virtual, dynamic or overriding).
bool OverridesMethod(const TAbsElement *candidate, const TAbsElement *m) noexcept;
// The overriders of M among `elements`: same name, another owner that descends from M's class or helps it.
void CollectOverriders(const TAbsBaseElement *m, const TIdList &elements, std::vector<TAbsElement *> &list);
bool IsOverridden(const TAbsBaseElement *m, const TIdList &elements);
// X is one of the overriders that CollectOverriders lists for M (M's owner taken as a class).
bool IsOverriderOf(const TAbsBaseElement *m, const TAbsElement *x) noexcept;
// Same name, other owner that is an ancestor of M's, among the indexes 0 .. last (-1: all).
void CollectOverriddenMethods(const TAbsBaseElement *m, std::vector<TAbsElement *> &list,
                              const TIdList &elements, int last);
// Same name, other owner that descends from M's, among the indexes from .. end (-1: from 0).
void CollectOverridingMethods(const TAbsBaseElement *m, std::vector<TAbsElement *> &list,
                              const TIdList &elements, int from);
// An abstract namesake with M's generic parameter count and the same parameters (names compared) in the
// hierarchy of M's owner; `found` is meaningful only on true.
bool FindAbstractDeclaration(const TAbsBaseElement *m, const TIdList &elements, TAbsElement *&found);

// ---- Interfaces.
// The method of an interface of C that M matches by signature (structure functions and procedures only).
TAbsElement *FindImplementedInterfaceMethod(const TAbsElement *m, const TPascalType *c);
// The first element of `elements` with E's name whose owner is an interface of C.
TAbsElement *FindInterfaceMemberByName(const TAbsElement *e, const TPascalType *c, const TIdList &elements);

// ---- Forms.
// A class with a field or method flagged FormRef, or a type that is or descends from TForm.
bool IsFormClass(const TPascalType *t);

// ---- Members over types.
// The first type of `types` from `index` on whose members (ancestors searched) hold E's name; `type` is
// the type examined last.
TAbsBaseElement *FindMemberInTypes(const TAbsElement *e, const std::vector<TAbsBaseElement *> &types,
                                   int index, TAbsBaseElement *&type);

// Lists C and its descendants among `allClasses` depth first, with their depths in `levels`.
void AddClassSubtree(std::vector<TPascalType *> &classes, std::vector<int> &levels,
                     const std::vector<TPascalType *> &allClasses, TPascalType *c, int level, int &maxLevel);

} // namespace tav

// Rebuilding the predefined identifiers for the target of the build, in one fixed order: simple types,
// intrinsic routines, the generic parameter type "T", the System declarations, the pointer-type
// completions and the variable Self.
#pragma once

#include "model/element_lists.h"

namespace tav {

// Rebuilds everything for AnalysisGlobals->TargetCode into `lists` (the build's element lists). The
// caller has returned the pooled elements of the previous build beforehand.
void InitPredefinedIdentifiers(TIdLists &lists);

// The single type "T" that stands for every generic parameter of the predefined generic types.
void CreateGenericParameterType();
// Gives the pointer types of the declarations their base type and base kind.
void FixPredefinedPointerTypes();
// Whether LongInt and LongWord pointers point at 64-bit values on a target.
bool HasLongPointers64(int targetCode) noexcept;

} // namespace tav

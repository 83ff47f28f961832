// The condition of {$IF ...} and {$ELSEIF ...}: the expression text is rewritten step by step, turning
// what is known (symbol tests, pointer-size tests, compiler and runtime version comparisons, declaration
// tests, expressions the project declares true) into TRUE and FALSE, and then folding TRUE/FALSE
// combinations. The condition holds when the whole text has become TRUE; anything not understood stays
// in the text and makes the condition false.
#pragma once

#include "foundation/string_list.h"

#include <functional>
#include <string>
#include <string_view>

namespace tav {

// Whether an identifier (as written, trimmed) names a declared element.
using TDeclaredTest = std::function<bool(std::string_view name)>;

// The inputs of one reduction.
struct TIfExpressionInputs {
    const TStringList *Symbols = nullptr;         // conditional symbols defined at the directive
    const TStringList *TrueExpressions = nullptr; // expressions the project declares true
    int TargetCode = 0;
    TDeclaredTest IsDeclared; // none: nothing counts as declared
};

// Longer expressions are false without being read.
inline constexpr std::size_t MaxIfExpressionLength = 8192;

bool ReduceIfExpression(std::string_view expression, const TIfExpressionInputs &inputs);

// The steps of the reduction, on the upper-cased working text.
enum class TVersionOperator { LessOrEqual, Less, Equal, GreaterOrEqual, Greater, NotEqual };
void ReplaceUntilStable(std::string &x, std::string_view pattern, std::string_view replacement);
void ReplaceVersionComparisons(TVersionOperator op, std::string_view pattern, std::string &x, double v);
void ReduceCompilerVersion(std::string &x, double v);
void ReduceRtlVersion(std::string &x, double v);
void ReduceDeclared(std::string &x, const TDeclaredTest &isDeclared);
// Folds parentheses, NOT, AND, then OR and XOR (left to right) over TRUE and FALSE until nothing changes;
// true when the text has become TRUE.
bool FoldTruthValues(std::string_view x);

} // namespace tav

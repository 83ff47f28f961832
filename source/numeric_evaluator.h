// Evaluation of numeric constant expressions written as Pascal text ("2 * (3 + 4) div 2", "round(pi)").
// Numbers, the arithmetic and bit operators, parentheses and a small table of numeric functions; no
// identifiers, strings, sets or types. No error escapes: a malformed or failing expression gives Error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class TStringTable;

// Error codes of the evaluator; a later error overwrites an earlier one.
enum TNumErrorCode : int {
    neNone = 0,
    neMalformedNumber = 151,
    neBadCharacter = 152,
    neFactorExpected = 153,
    neArithmetic = 154,
    neStructure = 155, // ")" missing, operand missing, or text left over
    neLeftParenExpected = 158,
    neRightParenExpected = 159,
    neCommaExpected = 160,
};

// One evaluation. Exposed for tests that look at the error code; callers use the entry points below.
class TNumEvaluator {
public:
    // Nesting of parentheses, signs, powers and calls beyond this ends the evaluation with neStructure.
    static constexpr int MaxDepth = 200;

    explicit TNumEvaluator(std::string_view text);
    // Parses the whole text and returns the single value left (0 when none); tiny values count as 0.
    double Evaluate();
    int ErrorCode() const { return FErrorCode; }

    // The operator words replaced by their one-character tokens, in any letter case and inside words.
    static std::string PrepareText(std::string_view text);

private:
    void Advance();
    bool AtEnd() const { return FPosition >= FText.size(); }
    void NextToken();
    void ParseExpression();
    void ParseTerm();
    void ParsePower();
    void ParseFactor();
    void ParseFunctionCall();
    void ParseArguments(int count);
    void ApplyOperator(int kind);
    void Push(double value) { FValues.push_back(value); }
    double PopOperand();
    void SetError(int code) { FErrorCode = code; }
    // An operation failed: its value is taken as 0 so that later steps see the operand they expect.
    void Fail() {
        SetError(neArithmetic);
        Push(0);
    }

    std::string FText;
    std::size_t FPosition = 0; // 0-based index of the current character
    char FCurrentChar = 0;
    int FErrorCode = 0;
    std::vector<double> FValues;
    int FTokenKind = 0;
    std::string FTokenText;
    int FDepth = 0;
    bool FAborted = false;
};

// Reads a number the way the evaluator does: optional sign, digits, optional "." and fraction, optional
// exponent, trailing blanks. ErrorPos is 0 on success, else the 1-based position of the offending
// character (length + 1 when the text ends too early).
void StrToNumber(std::string_view text, double &value, int &errorPos);

int64_t EvaluateIntExpression(std::string_view text, bool &error);
double EvaluateFloatExpression(std::string_view text, bool &error);

// The index of the numeric function with exactly this (lower-case) name, -1 when there is none.
int FindMathFunction(std::string_view name);

// Interns the 16 function names (abs, arctan, ..., trunc) into the identifier table and keeps their ids
// until the next registration. A name already in the table keeps the id it has.
void RegisterEvaluatorFunctionNames(TStringTable &identifiers);
// Whether id is one of the registered function names' ids (never for a negative id).
bool IsEvaluatorFunctionName(int id);

} // namespace tav

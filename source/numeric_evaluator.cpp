#include "source/numeric_evaluator.h"

#include "foundation/string_table.h"
#include "foundation/text.h"

#include <array>
#include <cmath>
#include <exception>

namespace tav {

namespace {

enum TokenKind : int {
    tkEnd = 5,
    tkNumber = 6,
    tkIdentifier = 7,
    tkLeftParen = 8,
    tkRightParen = 9,
    tkComma = 10,
    tkPlus = 11,
    tkMinus = 12,
    tkMultiply = 13,
    tkDivide = 14,
    tkDiv = 15,
    tkShl = 16,
    tkShr = 17,
    tkAnd = 18,
    tkOr = 19,
    tkMod = 20,
    tkXor = 21,
    tkEqual = 22,
    tkPower = 23,
};

// Kinds 8 to 23 in this order.
constexpr std::string_view CharTable = "(),+-*/&{}[]#@=^";

bool IsNumberChar(char c) {
    return c == '.' || (c >= '0' && c <= '9');
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Rounds to the nearest integer (ties to even); false when the result is no 64-bit integer.
bool RoundToInt64(double x, int64_t &result) {
    double r = std::nearbyint(x);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
    result = int64_t(r);
    return true;
}

bool TruncToInt64(double x, int64_t &result) {
    double r = std::trunc(x);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
    result = int64_t(r);
    return true;
}

// One-argument functions answer false where the operation fails (out of range, invalid argument).
using TMathFunc = bool (*)(double x, double &result);

struct TFuncRec {
    std::string_view Name;
    int ArgCount;
    TMathFunc Func;
};

// Applies `f` to x rounded to a 64-bit integer; false when x does not round into that range.
template <typename F> bool OnRounded(double x, double &r, F f) {
    int64_t i;
    if (!RoundToInt64(x, i)) return false;
    r = double(f(i));
    return true;
}

bool FnArcTan(double x, double &r) {
    return r = std::atan(x), true;
}
bool FnCos(double x, double &r) {
    return r = std::cos(x), true;
}
bool FnExp(double x, double &r) {
    return r = std::exp(x), true;
}
bool FnFrac(double x, double &r) {
    return r = x - std::trunc(x), true;
}
bool FnHi(double x, double &r) {
    return OnRounded(x, r, [](int64_t i) { return int64_t(uint64_t(i) >> 8) & 255; });
}
bool FnInt(double x, double &r) {
    return r = std::trunc(x), true;
}
bool FnTrunc(double x, double &r) {
    int64_t i;
    if (!TruncToInt64(x, i)) return false;
    r = double(i);
    return true;
}
bool FnLn(double x, double &r) {
    return r = std::log(x), true;
}
bool FnLo(double x, double &r) {
    return OnRounded(x, r, [](int64_t i) { return i & 255; });
}
bool FnNot(double x, double &r) {
    return OnRounded(x, r, [](int64_t i) { return ~i; });
}
bool FnPi(double, double &r) {
    return r = 3.141592653589793, true;
}
bool FnRound(double x, double &r) {
    return OnRounded(x, r, [](int64_t i) { return i; });
}
bool FnSin(double x, double &r) {
    return r = std::sin(x), true;
}
bool FnSqr(double x, double &r) {
    return r = x * x, true;
}
bool FnSqrt(double x, double &r) {
    return r = std::sqrt(x), true;
}

constexpr std::array<TFuncRec, 15> MathFunctions{{
    {"arctan", 1, FnArcTan},
    {"cos", 1, FnCos},
    {"exp", 1, FnExp},
    {"frac", 1, FnFrac},
    {"hi", 1, FnHi},
    {"int", 1, FnInt},
    {"trunc", 1, FnTrunc},
    {"ln", 1, FnLn},
    {"lo", 1, FnLo},
    {"not", 1, FnNot},
    {"pi", 0, FnPi},
    {"round", 1, FnRound},
    {"sin", 1, FnSin},
    {"sqr", 1, FnSqr},
    {"sqrt", 1, FnSqrt},
}};

// Identifier ids of the function names, set per build.
constexpr std::array<std::string_view, 16> EvaluatorFunctionNames{
    "abs", "arctan", "cos", "exp",   "frac", "hi",  "int",  "ln",
    "lo",  "not",    "pi",  "round", "sin",  "sqr", "sqrt", "trunc"};
std::array<int, 16> EvaluatorFunctionIds{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

} // namespace

int FindMathFunction(std::string_view name) {
    for (std::size_t i = 0; i < MathFunctions.size(); ++i)
        if (MathFunctions[i].Name == name) return int(i);
    return -1;
}

void RegisterEvaluatorFunctionNames(TStringTable &identifiers) {
    // Add, not AddNew: a second id for a name already interned would never be found again.
    for (std::size_t i = 0; i < EvaluatorFunctionNames.size(); ++i)
        EvaluatorFunctionIds[i] = identifiers.Add(EvaluatorFunctionNames[i]);
}

bool IsEvaluatorFunctionName(int id) {
    if (id < 0) return false;
    for (int known : EvaluatorFunctionIds)
        if (known == id) return true;
    return false;
}

void StrToNumber(std::string_view text, double &value, int &errorPos) {
    // States: 0 start, 1 after sign, 2 integer digits, 3 after ".", 4 fraction digits, 5 after exponent
    // letter, 6 after exponent sign, 7 exponent digits, 8 trailing blanks.
    int state = 0;
    double integer = 0, fraction = 0, weight = 0.1;
    bool negative = false, negativeExponent = false;
    int64_t exponent = 0;
    value = 0;
    errorPos = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool digit = c >= '0' && c <= '9';
        bool ok = true;
        switch (state) {
        case 0:
            if (c == '+' || c == '-')
                negative = c == '-', state = 1;
            else if (digit)
                integer = c - '0', state = 2;
            else
                ok = false;
            break;
        case 1:
            if (digit)
                integer = c - '0', state = 2;
            else
                ok = false;
            break;
        case 2:
            if (digit)
                integer = integer * 10 + (c - '0');
            else if (c == '.')
                state = 3;
            else if (c == 'e' || c == 'E')
                state = 5;
            else if (c == ' ')
                state = 8;
            else
                ok = false;
            break;
        case 3:
        case 4:
            if (digit)
                fraction += (c - '0') * weight, weight *= 0.1, state = 4;
            else if (c == 'e' || c == 'E')
                state = 5;
            else if (c == ' ')
                state = 8;
            else
                ok = false;
            break;
        case 5:
            if (c == '+' || c == '-')
                negativeExponent = c == '-', state = 6;
            else if (digit)
                exponent = c - '0', state = 7;
            else
                ok = false;
            break;
        case 6:
        case 7:
            // The exponent saturates: beyond a few hundred every value is already infinite or zero.
            if (digit)
                exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1000000), state = 7;
            else if (c == ' ')
                state = 8;
            else
                ok = false;
            break;
        case 8:
            if (c != ' ') ok = false;
            break;
        }
        if (!ok) {
            errorPos = int(i + 1);
            return;
        }
    }
    if (state != 2 && state != 3 && state != 4 && state != 7 && state != 8) {
        errorPos = int(text.size() + 1);
        return;
    }
    double v = integer + fraction;
    if (negative) v = -v;
    // Scale step by step; stop once the value is zero or infinite, since further steps change nothing.
    double factor = negativeExponent ? 0.1 : 10;
    for (int64_t i = 0; i < exponent && v != 0 && std::isfinite(v); ++i)
        v *= factor;
    value = v;
}

TNumEvaluator::TNumEvaluator(std::string_view text) : FText(PrepareText(text)) {
    FCurrentChar = FText.empty() ? '\0' : FText[0];
}

std::string TNumEvaluator::PrepareText(std::string_view text) {
    static constexpr std::pair<std::string_view, char> Words[] = {
        {"div", '&'}, {"shl", '{'}, {"shr", '}'}, {"and", '['}, {"xor", '@'}, {"or", ']'}, {"mod", '#'}};
    std::string s(text);
    for (auto [word, symbol] : Words) {
        std::string out;
        out.reserve(s.size());
        for (std::size_t i = 0; i < s.size();) {
            if (i + word.size() <= s.size() &&
                SameTextAscii(std::string_view(s).substr(i, word.size()), word)) {
                out += symbol;
                i += word.size();
            } else {
                out += s[i++];
            }
        }
        s = std::move(out);
    }
    return s;
}

void TNumEvaluator::Advance() {
    if (FPosition < FText.size()) ++FPosition;
    FCurrentChar = AtEnd() ? '\0' : FText[FPosition];
}

void TNumEvaluator::NextToken() {
    FTokenText.clear();
    if (FAborted) {
        FTokenKind = tkEnd;
        return;
    }
    for (;;) {
        if (AtEnd()) {
            FTokenKind = tkEnd;
            return;
        }
        char c = FCurrentChar;
        if (c == ' ' || c == '\t') {
            Advance();
        } else if (IsLetter(c)) {
            while (!AtEnd() && (IsLetter(FCurrentChar) || (FCurrentChar >= '0' && FCurrentChar <= '9'))) {
                FTokenText += AsciiLower(FCurrentChar);
                Advance();
            }
            FTokenKind = tkIdentifier;
            return;
        } else if (IsNumberChar(c)) {
            while (!AtEnd() && IsNumberChar(FCurrentChar)) {
                FTokenText += FCurrentChar;
                Advance();
            }
            if (!AtEnd() && (FCurrentChar == 'e' || FCurrentChar == 'E')) {
                FTokenText += 'e';
                Advance();
                if (!AtEnd() && (FCurrentChar == '+' || FCurrentChar == '-' || IsNumberChar(FCurrentChar))) {
                    FTokenText += FCurrentChar;
                    Advance();
                    while (!AtEnd() && IsNumberChar(FCurrentChar)) {
                        FTokenText += FCurrentChar;
                        Advance();
                    }
                } else {
                    SetError(neMalformedNumber);
                }
            }
            FTokenKind = tkNumber;
            return;
        } else {
            std::size_t index = CharTable.find(c);
            if (index != std::string_view::npos) {
                FTokenText += c;
                FTokenKind = tkLeftParen + int(index);
                Advance();
                return;
            }
            SetError(neBadCharacter);
            Advance();
            Advance();
        }
    }
}

double TNumEvaluator::PopOperand() {
    if (FValues.empty()) {
        SetError(neStructure);
        return 0;
    }
    double v = FValues.back();
    FValues.pop_back();
    return v;
}

void TNumEvaluator::ParseExpression() {
    ParseTerm();
    while (FTokenKind == tkPlus || FTokenKind == tkMinus || FTokenKind == tkOr || FTokenKind == tkXor) {
        int op = FTokenKind;
        NextToken();
        ParseTerm();
        ApplyOperator(op);
    }
}

void TNumEvaluator::ParseTerm() {
    ParsePower();
    while (FTokenKind == tkMultiply || FTokenKind == tkDivide || FTokenKind == tkDiv || FTokenKind == tkShl ||
           FTokenKind == tkShr || FTokenKind == tkAnd || FTokenKind == tkMod) {
        int op = FTokenKind;
        NextToken();
        ParsePower();
        ApplyOperator(op);
    }
}

void TNumEvaluator::ParsePower() {
    // Every recursion of the grammar passes through here, so this one guard bounds the depth.
    if (FDepth >= MaxDepth) {
        SetError(neStructure);
        FAborted = true;
        FTokenKind = tkEnd;
        return;
    }
    ++FDepth;
    ParseFactor();
    if (FTokenKind == tkPower) {
        NextToken();
        ParsePower();
        ApplyOperator(tkPower);
    }
    --FDepth;
}

void TNumEvaluator::ParseFactor() {
    switch (FTokenKind) {
    case tkNumber: {
        std::string text = FTokenText;
        if (!text.empty() && text[0] == '.') text = "0" + text;
        double value = 0;
        int errorPos = 0;
        StrToNumber(text, value, errorPos);
        if (errorPos != 0)
            SetError(neMalformedNumber);
        else if (!std::isfinite(value))
            SetError(neArithmetic), value = 0;
        Push(value);
        NextToken();
        break;
    }
    case tkIdentifier:
        ParseFunctionCall();
        break;
    case tkLeftParen:
        NextToken();
        ParseExpression();
        if (FTokenKind != tkRightParen) {
            SetError(neStructure);
        } else {
            NextToken();
        }
        break;
    case tkPlus:
    case tkMinus: {
        bool negate = FTokenKind == tkMinus;
        NextToken();
        ParsePower();
        if (negate) Push(-PopOperand());
        break;
    }
    default:
        SetError(neFactorExpected);
        break;
    }
}

void TNumEvaluator::ParseFunctionCall() {
    std::string name = FTokenText;
    NextToken();
    int index = FindMathFunction(name);
    if (index < 0) return; // nothing pushed: the missing operand is reported later
    const TFuncRec &f = MathFunctions[std::size_t(index)];
    ParseArguments(f.ArgCount);
    double argument = f.ArgCount == 1 ? PopOperand() : 0;
    double result = 0;
    if (!f.Func(argument, result) || !std::isfinite(result)) {
        Fail();
        return;
    }
    Push(result);
}

void TNumEvaluator::ParseArguments(int count) {
    if (count <= 0) return;
    if (FTokenKind != tkLeftParen) SetError(neLeftParenExpected);
    for (int i = 0; i < count; ++i) {
        NextToken();
        ParseExpression();
        if (i + 1 < count && FTokenKind != tkComma) SetError(neCommaExpected);
    }
    if (FTokenKind != tkRightParen) SetError(neRightParenExpected);
    NextToken();
}

void TNumEvaluator::ApplyOperator(int kind) {
    double right = PopOperand();
    double left = PopOperand();
    double result = 0;
    int64_t a = 0, b = 0;
    bool integer = kind == tkOr || kind == tkXor || kind == tkDiv || kind == tkShl || kind == tkShr ||
                   kind == tkAnd || kind == tkMod;
    if (integer && !(RoundToInt64(left, a) && RoundToInt64(right, b))) {
        Fail();
        return;
    }
    switch (kind) {
    case tkPlus:
        result = left + right;
        break;
    case tkMinus:
        result = left - right;
        break;
    case tkMultiply:
        result = left * right;
        break;
    case tkDivide:
        if (right == 0) {
            Fail();
            return;
        }
        result = left / right;
        break;
    case tkPower:
        result = std::pow(left, right);
        break;
    case tkOr:
        result = double(a | b);
        break;
    case tkXor:
        result = double(a ^ b);
        break;
    case tkAnd:
        result = double(a & b);
        break;
    case tkDiv:
    case tkMod:
        if (b == 0 || (a == INT64_MIN && b == -1 && kind == tkDiv)) {
            Fail();
            return;
        }
        result = kind == tkDiv ? double(a / b) : (b == -1 ? 0.0 : double(a % b));
        break;
    case tkShl:
        result = double(int64_t(uint64_t(a) << (b & 63)));
        break;
    case tkShr:
        result = double(int64_t(uint64_t(a) >> (b & 63)));
        break;
    default:
        Fail();
        return;
    }
    if (!std::isfinite(result)) {
        Fail();
        return;
    }
    Push(result);
}

double TNumEvaluator::Evaluate() {
    FErrorCode = 0;
    FPosition = 0;
    FCurrentChar = FText.empty() ? '\0' : FText[0];
    NextToken();
    ParseExpression();
    if (FTokenKind != tkEnd || FValues.size() != 1) SetError(neStructure);
    double value = FValues.empty() ? 0 : FValues.back();
    if (std::fabs(value) <= 1e-12) value = 0;
    return value;
}

int64_t EvaluateIntExpression(std::string_view text, bool &error) {
    error = false;
    if (text.empty()) return 0;
    try {
        TNumEvaluator evaluator(text);
        double value = evaluator.Evaluate();
        int64_t result = 0;
        if (!RoundToInt64(value, result)) {
            error = true;
            return 0;
        }
        error = evaluator.ErrorCode() != 0;
        return result;
    } catch (const std::exception &) {
        error = true;
        return 0;
    }
}

double EvaluateFloatExpression(std::string_view text, bool &error) {
    error = false;
    if (text.empty()) return 0;
    try {
        TNumEvaluator evaluator(text);
        double value = evaluator.Evaluate();
        error = evaluator.ErrorCode() != 0;
        return value;
    } catch (const std::exception &) {
        error = true;
        return 0;
    }
}

} // namespace tav

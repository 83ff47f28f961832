// The kinds of the tokens of a recorded constant expression, how a token gets its kind from its text,
// their display names, and where a blank goes when an expression text is rebuilt from its tokens.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class TAbsElement;
class TStringTable;

enum TExprToken : std::uint8_t {
    etNone,
    etUndetermined,
    etUnkLeftParen,
    etUnkRightParen,
    etUnkLeftChevron,
    etUnkRightChevron,
    etSymbol,
    et_Assigned,
    et_High,
    et_Length,
    et_Low,
    et_Ord,
    et_SizeOf,
    etAddressOf,
    etAnd,
    etAs,
    etCaret,
    etComma,
    etConstBoolean,
    etConstFloat,
    etConstHexInteger,
    etConstInteger,
    etConstString,
    etConstSymbol,
    etDiv,
    etDot,
    etEmptySet,
    etEqual,
    etLeftSubParen,
    etRightSubParen,
    etGreater,
    etGreaterOrEqual,
    etIn,
    etIntegerDiv,
    etIs,
    etKeyword,
    etKnownFuncLParen,
    etKnownFuncRParen,
    etLeftBracket,
    etLeftParen,
    etLess,
    etLessOrEqual,
    etMathFunc,
    etMinus,
    etModulus,
    etMultiply,
    etNil,
    etNot,
    etNotEqual,
    etOr,
    etPlus,
    etRightBracket,
    etRightParen,
    etSemicolon,
    etShl,
    etShr,
    etSubCall,
    etType,
    etVar,
    etXor,
    etFiller1,
    etFiller2,
    etFiller3,
    etFiller4,
};

using TExprTokenArray = std::vector<TExprToken>;

// "etNone" ... "etXor"; "et?" for the four provisional kinds and the fillers.
std::string TokenDisplayName(TExprToken kind);

// What the kind of a word depends on in a build: the identifier table (for the evaluator's function
// names) and the reserved words of the selected language version. Either may be absent.
struct TTokenWordContext {
    const TStringTable *Identifiers = nullptr;
    std::function<bool(std::string_view)> IsReservedWord;
};

TExprToken TokenKindOfText(std::string_view text, const TTokenWordContext &context);

// The parser's test for a reserved word of the selected language version, installed by the parser.
using TReservedWordTest = bool (*)(std::string_view word);
void SetReservedWordTest(TReservedWordTest test) noexcept;
// The kind of a text in the current build: its identifier table and the installed reserved-word test.
TExprToken TokenKindOfText(std::string_view text);

// The predefined routines Assigned, High, Length, Low, Ord and SizeOf of the current build, in this
// order; set by the builder of the predefined identifiers whenever it creates them.
extern std::array<const TAbsElement *, 6> PredefinedIntrinsicElements;

// et_Assigned .. et_SizeOf for the six intrinsics, etConstSymbol for a constant, etVar for a variable,
// etSubCall for a routine, etType for a type, etSymbol for anything else (and for none).
TExprToken TokenKindOfElement(const TAbsElement *element);

bool TokensNeedBlank(TExprToken kind, TExprToken nextKind);

} // namespace tav

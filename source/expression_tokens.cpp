#include "source/expression_tokens.h"

#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "model/element_classes.h"
#include "source/number_text.h"
#include "source/numeric_evaluator.h"

#include <array>

namespace tav {

namespace {

constexpr std::array<std::string_view, 64> TokenNames{
    "etNone",
    "etUndetermined",
    "et?",
    "et?",
    "et?",
    "et?",
    "etSymbol",
    "et_Assigned",
    "et_High",
    "et_Length",
    "et_Low",
    "et_Ord",
    "et_SizeOf",
    "etAddressOf",
    "etAnd",
    "etAs",
    "etCaret",
    "etComma",
    "etConstBoolean",
    "etConstFloat",
    "etConstHexInteger",
    "etConstInteger",
    "etConstString",
    "etConstSymbol",
    "etDiv",
    "etDot",
    "etEmptySet",
    "etEqual",
    "etLeftSubParen",
    "etRightSubParen",
    "etGreater",
    "etGreaterOrEqual",
    "etIn",
    "etIntegerDiv",
    "etIs",
    "etKeyword",
    "etKnownFuncLParen",
    "etKnownFuncRParen",
    "etLeftBracket",
    "etLeftParen",
    "etLess",
    "etLessOrEqual",
    "etMathFunc",
    "etMinus",
    "etModulus",
    "etMultiply",
    "etNil",
    "etNot",
    "etNotEqual",
    "etOr",
    "etPlus",
    "etRightBracket",
    "etRightParen",
    "etSemicolon",
    "etShl",
    "etShr",
    "etSubCall",
    "etType",
    "etVar",
    "etXor",
    "et?",
    "et?",
    "et?",
    "et?",
};

TExprToken SingleCharKind(std::string_view text, std::string_view chars,
                          std::initializer_list<TExprToken> kinds) {
    if (text.size() != 1) return etNone;
    std::size_t i = chars.find(text[0]);
    return i == std::string_view::npos ? etNone : kinds.begin()[i];
}

bool OneOf(TExprToken kind, std::initializer_list<TExprToken> kinds) {
    for (TExprToken k : kinds)
        if (k == kind) return true;
    return false;
}

TReservedWordTest ReservedWordTest = nullptr;

} // namespace

std::array<const TAbsElement *, 6> PredefinedIntrinsicElements{};

void SetReservedWordTest(TReservedWordTest test) noexcept {
    ReservedWordTest = test;
}

TExprToken TokenKindOfText(std::string_view text) {
    TTokenWordContext context;
    if (AnalysisGlobals) context.Identifiers = AnalysisGlobals->Identifiers.get();
    if (ReservedWordTest) context.IsReservedWord = ReservedWordTest;
    return TokenKindOfText(text, context);
}

TExprToken TokenKindOfElement(const TAbsElement *element) {
    if (!element) return etSymbol;
    for (std::size_t i = 0; i < PredefinedIntrinsicElements.size(); ++i)
        if (PredefinedIntrinsicElements[i] == element) return TExprToken(et_Assigned + i);
    if (IsA<TPascalConstant>(element)) return etConstSymbol;
    if (IsA<TAbsPascalVariable>(element)) return etVar;
    if (IsA<TAbsSubprog>(element)) return etSubCall;
    if (IsA<TPascalType>(element)) return etType;
    return etSymbol;
}

std::string TokenDisplayName(TExprToken kind) {
    return kind < TokenNames.size() ? std::string(TokenNames[kind]) : std::string("et?");
}

TExprToken TokenKindOfText(std::string_view text, const TTokenWordContext &context) {
    if (TExprToken k =
            SingleCharKind(text, "()<>.[]^+-,",
                           {etUnkLeftParen, etUnkRightParen, etUnkLeftChevron, etUnkRightChevron, etDot,
                            etLeftBracket, etRightBracket, etCaret, etPlus, etMinus, etComma});
        k != etNone)
        return k;
    int64_t integer = 0;
    if (!text.empty() && (text[0] == '$' || (text[0] >= '0' && text[0] <= '9')) &&
        TryTextToInt64(text, integer))
        return text[0] == '$' ? etConstHexInteger : etConstInteger;
    if (TExprToken k = SingleCharKind(text, "@=/*", {etAddressOf, etEqual, etDiv, etMultiply}); k != etNone)
        return k;
    static constexpr std::pair<std::string_view, TExprToken> Words[] = {
        {"and", etAnd}, {"div", etIntegerDiv},    {"in", etIn},
        {"is", etIs},   {"nil", etNil},           {"not", etNot},
        {"or", etOr},   {"shl", etShl},           {"shr", etShr},
        {"xor", etXor}, {"true", etConstBoolean}, {"false", etConstBoolean},
    };
    for (auto [word, kind] : Words)
        if (SameTextAscii(text, word)) return kind;
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') return etConstString;
    double real = 0;
    if (text == "E" || text == "." || !TryTextToFloat(text, real)) {
        if (text == ";") return etSemicolon;
        if (context.IsReservedWord && context.IsReservedWord(text)) return etKeyword;
        if (context.Identifiers && IsEvaluatorFunctionName(context.Identifiers->IndexOf(text)))
            return etMathFunc;
        return etSymbol;
    }
    return text.find('.') != std::string_view::npos ? etConstFloat : etConstInteger;
}

bool TokensNeedBlank(TExprToken kind, TExprToken nextKind) {
    if (OneOf(kind, {etSymbol, etType, etVar}) && OneOf(nextKind, {etSymbol, etKeyword, etLeftParen}))
        return true;
    if (OneOf(nextKind, {etSymbol, etType, etVar}) && OneOf(kind, {etSymbol, etKeyword, etLeftParen}))
        return true;
    if (OneOf(kind, {etNone, etAnd, etNot, etOr, etXor})) return true;
    return OneOf(nextKind, {etNone, etAnd, etNot, etOr, etXor}) && kind != etLeftParen;
}

} // namespace tav

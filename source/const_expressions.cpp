#include "source/const_expressions.h"

#include "foundation/exceptions.h"
#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "model/source_locator.h"
#include "source/number_text.h"

#include <array>
#include <cstdio>

namespace tav {

namespace {

constexpr std::array<std::string_view, 13> KindNames{"None",   "ArrHiDec",  "ArrLoDec", "Ass", "AssFor",
                                                     "ConDec", "DefParam",  "IfCond",   "Idx", "Param",
                                                     "ToCond", "UntilCond", "WhileCond"};
constexpr std::array<std::string_view, 7> ResultTypeNames{"Unknown", "Boolean", "EmptySet", "Float",
                                                          "Int64",   "Nil",     "String"};

TStringTable *LiteralTable() {
    return AnalysisGlobals ? AnalysisGlobals->Literals.get() : nullptr;
}

int AddLiteral(std::string_view text, bool locked = false) {
    TStringTable *table = LiteralTable();
    if (!table) return 0;
    return locked ? table->AddLocked(text) : table->Add(text);
}

std::string LiteralText(int id, bool locked = false) {
    TStringTable *table = LiteralTable();
    if (!table || id < 0 || id >= table->GetCount()) return {};
    return locked ? table->GetStringLocked(id) : table->GetString(id);
}

// The shortest general form with up to 15 significant digits, "." as separator and an exponent
// written like "1E20" or "1E-5".
std::string FloatText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string s = buffer;
    std::size_t e = s.find('E');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e), exponent = s.substr(e + 1);
    bool negative = !exponent.empty() && exponent[0] == '-';
    std::size_t digits = exponent.find_first_not_of("+-0");
    return mantissa + "E" + (negative ? "-" : "") +
           (digits == std::string::npos ? "0" : exponent.substr(digits));
}

bool IsQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
}

} // namespace

std::string ExprKindName(std::uint8_t kind) {
    return kind < KindNames.size() ? std::string(KindNames[kind]) : std::string();
}

std::string ExprResultTypeName(std::uint8_t type) {
    return type < ResultTypeNames.size() ? std::string(ResultTypeNames[type]) : std::string();
}

// ---- TBaseExpression

std::string TBaseExpression::GetDebugText() const {
    return std::string(DebugTag()) + " ID=" + std::to_string(Id) + " " + LocToStr(Loc) +
           " Typ=" + ExprKindName(Kind);
}

std::string TBaseExpression::GetShortText() const {
    return ExprKindName(Kind) + " ID=" + std::to_string(Id) + " " + LocToStr(Loc) +
           (Parent ? " (child)" : "");
}

std::int64_t TBaseExpression::GetInt64Value() const {
    throw Exception("Abstract error");
}
int TBaseExpression::GetValueId() const {
    throw Exception("Abstract error");
}
TExprToken TBaseExpression::GetTokenKind() const {
    throw Exception("Abstract error");
}
TExprResultType TBaseExpression::GetResultType() const {
    throw Exception("Abstract error");
}

// ---- Literals

TLiteralExpression::TLiteralExpression(TLoc loc, TExprKind kind) : TBaseExpression(loc, kind) {
    Flags |= efLiteral;
    if (kind != ekParam) Flags |= efLiteralMade;
}

std::string TLiteralExpression::GetDebugText() const {
    return TBaseExpression::GetDebugText();
}

std::string TLiteralExpression::GetShortText() const {
    return TBaseExpression::GetShortText() + " " + ValueText();
}

std::int64_t TLiteralExpression::GetInt64Value() const {
    throw Exception(std::string("Error not ") + ClassName());
}

int TBooleanExpression::GetValueId() const {
    return AddLiteral(Value ? "True" : "False");
}
int TInt64Expression::GetValueId() const {
    return AddLiteral(std::to_string(Value), true);
}
int TFloatExpression::GetValueId() const {
    return AddLiteral(FloatText(Value), true);
}
std::string TFloatExpression::ValueText() const {
    return FloatText(Value);
}
int TNilExpression::GetValueId() const {
    return AddLiteral("nil");
}
int TEmptySetExpression::GetValueId() const {
    return AddLiteral("[]");
}

TLiteralStringExpression::TLiteralStringExpression(TLoc loc, TExprKind kind, std::string_view text)
    : TLiteralExpression(loc, kind), StringId(AddLiteral(text)) {}

std::string TLiteralStringExpression::ValueText() const {
    return "'" + LiteralText(StringId, true) + "'";
}

std::unique_ptr<TBaseExpression> CreateLiteralExpression(std::string_view text1, std::string_view text2,
                                                         TLoc loc, TExprKind kind) {
    if (!text2.empty()) {
        if (text1 == "[" && text2 == "]") return std::make_unique<TEmptySetExpression>(loc, kind);
        if (text1 != "-") return nullptr;
        std::string joined = std::string(text1) + std::string(text2);
        std::int64_t i = 0;
        double f = 0;
        if (TryTextToInt64(joined, i)) return std::make_unique<TInt64Expression>(loc, kind, i);
        if (TryTextToFloat(joined, f)) return std::make_unique<TFloatExpression>(loc, kind, f);
        return nullptr;
    }
    std::int64_t i = 0;
    double f = 0;
    if (SameTextAscii(text1, "True") || SameTextAscii(text1, "False"))
        return std::make_unique<TBooleanExpression>(loc, kind, SameTextAscii(text1, "True"));
    if (TryTextToInt64(text1, i)) return std::make_unique<TInt64Expression>(loc, kind, i);
    if (TryTextToFloat(text1, f)) return std::make_unique<TFloatExpression>(loc, kind, f);
    if (SameTextAscii(text1, "nil")) return std::make_unique<TNilExpression>(loc, kind);
    if (IsQuoted(text1))
        return std::make_unique<TLiteralStringExpression>(loc, kind, text1.substr(1, text1.size() - 2));
    if (text1 == "[]") return std::make_unique<TEmptySetExpression>(loc, kind);
    return nullptr;
}

// ---- TExpression

TExpression::TExpression(TLoc loc, TExprKind kind, const std::vector<TToken> &tokens, bool flag0, bool flag2)
    : TBaseExpression(loc, kind) {
    if (flag0) Flags |= efGiven0;
    if (flag2) Flags |= efGiven2;
    for (const TToken &token : tokens) {
        std::string_view text = token.Text;
        bool quoted = text.size() > 1 && IsQuoted(text);
        if (quoted) text = text.substr(1, text.size() - 2);
        TokenIds.push_back(AddLiteral(text));
        TokenObjects.push_back(quoted ? nullptr : token.Element);
        TokenKinds.push_back(quoted ? etConstString : etNone);
    }
    Classify();
}

void TExpression::Classify() {
    std::vector<TExprToken> parens;
    TExprToken previous = etNone;
    for (std::size_t i = 0; i < TokenIds.size(); ++i) {
        TExprToken &kind = TokenKinds[i];
        if (kind != etConstString) kind = TokenKindOfText(LiteralText(TokenIds[i]));
        bool hasNext = i + 1 < TokenIds.size();
        std::string next = hasNext ? LiteralText(TokenIds[i + 1]) : std::string();
        switch (kind) {
        case etUnkLeftParen:
            if ((previous >= et_Assigned && previous <= et_SizeOf) || previous == etSubCall) {
                kind = etLeftSubParen;
                Flags |= efCallParen;
            } else {
                kind = etLeftParen;
                Flags |= efGroupParen;
            }
            parens.push_back(kind);
            break;
        case etUnkRightParen:
            kind = parens.empty() || parens.back() == etLeftParen ? etRightParen : etRightSubParen;
            if (!parens.empty()) parens.pop_back();
            break;
        case etUnkLeftChevron:
            Flags |= efChevron;
            if (hasNext && (next == "=" || next == ">")) {
                kind = next == "=" ? etLessOrEqual : etNotEqual;
                TokenIds[i] = AddLiteral(next == "=" ? "<=" : "<>");
                TokenIds[i + 1] = 0;
                previous = kind;
                ++i;
                continue;
            }
            kind = etLess;
            break;
        case etUnkRightChevron:
            Flags |= efChevron;
            if (hasNext && next == "=") {
                kind = etGreaterOrEqual;
                TokenIds[i] = AddLiteral(">=");
                TokenIds[i + 1] = 0;
                previous = kind;
                ++i;
                continue;
            }
            kind = etGreater;
            break;
        case etSymbol:
            kind = TokenKindOfElement(TokenObjects[i]);
            if (kind >= et_Assigned && kind <= et_SizeOf)
                Flags |= efIntrinsic | efCall;
            else if (kind == etConstSymbol)
                Flags |= efConstant;
            else if (kind == etVar)
                Flags |= efVariable;
            else if (kind == etSubCall)
                Flags |= efCall;
            break;
        case etComma:
            Flags |= efComma;
            break;
        case etDot:
            Flags |= efDot;
            break;
        case etLeftBracket:
            Flags |= efBracket;
            break;
        case etConstHexInteger: {
            std::int64_t value = 0;
            TryTextToInt64(LiteralText(TokenIds[i]), value);
            kind = etConstInteger;
            TokenIds[i] = AddLiteral(std::to_string(value));
            break;
        }
        case etKeyword:
            if (SameTextAscii(LiteralText(TokenIds[i]), "string")) kind = etType;
            break;
        default:
            break;
        }
        previous = kind;
    }
    // "[" directly followed by "]" is the empty set; then the tokens given up are dropped.
    for (std::size_t i = 0; i + 1 < TokenIds.size(); ++i) {
        if (TokenIds[i] != 0 && TokenIds[i + 1] != 0 && TokenKinds[i] == etLeftBracket &&
            TokenKinds[i + 1] == etRightBracket) {
            TokenKinds[i] = etEmptySet;
            TokenIds[i] = AddLiteral("[]");
            TokenIds[i + 1] = 0;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < TokenIds.size(); ++i) {
        if (TokenIds[i] == 0) continue;
        TokenIds[kept] = TokenIds[i];
        TokenObjects[kept] = TokenObjects[i];
        TokenKinds[kept] = TokenKinds[i];
        ++kept;
    }
    TokenIds.resize(kept);
    TokenObjects.resize(kept);
    TokenKinds.resize(kept);
    ParsedIds = TokenIds;
    ParsedKinds = TokenKinds;
}

std::string TExpression::GetText() const {
    std::string text;
    for (std::size_t i = 0; i < TokenIds.size(); ++i) {
        text += LiteralText(TokenIds[i]);
        if (TokensNeedBlank(TokenKinds[i], i + 1 < TokenKinds.size() ? TokenKinds[i + 1] : etNone))
            text += ' ';
    }
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool TExpression::HasUnresolvedSymbols() const {
    for (TExprToken kind : TokenKinds)
        if (kind == etSymbol) return true;
    return false;
}

TExprToken TExpression::GetTokenKind() const {
    static constexpr TExprToken Kinds[] = {etSymbol,       etConstBoolean, etEmptySet,   etConstFloat,
                                           etConstInteger, etNil,          etConstString};
    return ResultType < std::size(Kinds) ? Kinds[ResultType] : etSymbol;
}

std::string TExpression::GetShortText() const {
    std::string value = ResultType == rtUnknown ? "??" : LiteralText(ValueId);
    return TBaseExpression::GetShortText() + " \"" + GetText() + "\" -> " + value;
}

std::string TExpression::GetDebugText() const {
    std::string s = TBaseExpression::GetDebugText() + " Res=" + ExprResultTypeName(ResultType) + " Tokens=";
    for (std::size_t i = 0; i < TokenIds.size(); ++i)
        s += (i ? " " : "") + LiteralText(TokenIds[i]);
    s += " Kinds=";
    for (std::size_t i = 0; i < TokenKinds.size(); ++i)
        s += (i ? " " : "") + TokenDisplayName(TokenKinds[i]);
    s += " Elements=";
    for (std::size_t i = 0; i < TokenObjects.size(); ++i)
        s += (i ? " " : "") + (TokenObjects[i] ? TokenObjects[i]->GetName() : std::string("nil"));
    return s;
}

void TExpression::BindIdentifier(TAbsElement *element) {
    if (!element) return;
    std::string name = element->GetName();
    for (std::size_t i = TokenIds.size(); i-- > 0;) {
        if (!TokenObjects[i] && SameTextAscii(LiteralText(TokenIds[i]), name)) {
            TokenObjects[i] = element;
            TokenKinds[i] = TokenKindOfElement(element);
            if (i < ParsedKinds.size()) ParsedKinds[i] = TokenKinds[i];
            return;
        }
    }
}

} // namespace tav

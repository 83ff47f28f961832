// The constant expressions that the parser meets where a constant value matters (array bounds, constant
// declarations, default parameters, conditions, indexes, arguments): each kept as an object with its
// tokens, the elements they resolve to and flags, and one- or two-token expressions as typed literals.
#pragma once

#include "model/locations.h"
#include "source/expression_tokens.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class TAbsElement;
class TStructure;

// Where an expression stands.
enum TExprKind : std::uint8_t {
    ekNone,
    ekArrHiDec,
    ekArrLoDec,
    ekAss,
    ekAssFor,
    ekConDec,
    ekDefParam,
    ekIfCond,
    ekIdx,
    ekParam,
    ekToCond,
    ekUntilCond,
    ekWhileCond,
};
// "None" .. "WhileCond"; "" for other values.
std::string ExprKindName(std::uint8_t kind);

enum TExprResultType : std::uint8_t { rtUnknown, rtBoolean, rtEmptySet, rtFloat, rtInt64, rtNil, rtString };
std::string ExprResultTypeName(std::uint8_t type);

// Bits of TBaseExpression::Flags.
enum TExprFlag : std::uint16_t {
    efGiven0 = 1u << 0,
    efLiteralMade = 1u << 1, // a literal class was made for a kind other than Param
    efGiven2 = 1u << 2,
    efCall = 1u << 3,    // a subprogram or intrinsic is called
    efBracket = 1u << 4, // "["
    efComma = 1u << 5,
    efChevron = 1u << 6,  // "<" or ">", alone or combined
    efConstant = 1u << 7, // a constant identifier
    efDot = 1u << 8,
    efIntrinsic = 1u << 9,   // Assigned, High, Length, Low, Ord or SizeOf
    efGroupParen = 1u << 10, // a grouping "("
    efCallParen = 1u << 11,  // a call's "("
    efVariable = 1u << 12,
    efLiteral = 1u << 13,      // one of the literal classes
    efHighPriority = 1u << 14, // never set
    efParserFlag = 1u << 15,   // the flag given to TExprManager::CreateExpression
};

class TBaseExpression {
public:
    TBaseExpression(TLoc loc, TExprKind kind) : Loc(loc), Kind(kind) {}
    virtual ~TBaseExpression() = default;
    TBaseExpression(const TBaseExpression &) = delete;
    TBaseExpression &operator=(const TBaseExpression &) = delete;

    virtual std::string GetDebugText() const;
    virtual bool HasUnresolvedSymbols() const { return false; }
    virtual std::string GetText() const { return "!"; }
    virtual std::string GetShortText() const;
    // The base class has no value: these raise Exception.
    virtual std::int64_t GetInt64Value() const;
    virtual int GetValueId() const;
    virtual TExprToken GetTokenKind() const;
    virtual TExprResultType GetResultType() const;

    virtual bool IsExpression() const { return false; }
    bool IsLiteral() const { return (Flags & efLiteral) != 0; }
    bool HasHighPriority() const { return (Flags & efHighPriority) != 0; }

    int Id = 0;
    std::uint16_t Flags = 0;
    TLoc Loc = LocNone;
    TAbsElement *Owner = nullptr;
    std::int16_t Level = -1;
    TBaseExpression *Parent = nullptr;
    TStructure *Structure = nullptr;
    TExprKind Kind = ekNone;
    std::uint16_t FirstToken = 0;
    std::uint16_t LastToken = 0;

protected:
    virtual const char *DebugTag() const { return "BX"; }
};

// The literal classes: one value each.
class TLiteralExpression : public TBaseExpression {
public:
    TLiteralExpression(TLoc loc, TExprKind kind);
    std::string GetDebugText() const override;
    std::string GetShortText() const override;
    std::int64_t GetInt64Value() const override;

protected:
    virtual std::string ValueText() const = 0;
    virtual const char *ClassName() const = 0;
};

class TBooleanExpression : public TLiteralExpression {
public:
    TBooleanExpression(TLoc loc, TExprKind kind, bool value) : TLiteralExpression(loc, kind), Value(value) {}
    int GetValueId() const override;
    TExprToken GetTokenKind() const override { return etConstBoolean; }
    TExprResultType GetResultType() const override { return rtBoolean; }
    bool Value;

protected:
    const char *DebugTag() const override { return "TBX"; }
    const char *ClassName() const override { return "TBooleanExpression"; }
    std::string ValueText() const override { return Value ? "True" : "False"; }
};

class TInt64Expression : public TLiteralExpression {
public:
    TInt64Expression(TLoc loc, TExprKind kind, std::int64_t value)
        : TLiteralExpression(loc, kind), Value(value) {}
    std::int64_t GetInt64Value() const override { return Value; }
    int GetValueId() const override;
    TExprToken GetTokenKind() const override { return etConstInteger; }
    TExprResultType GetResultType() const override { return rtInt64; }
    std::int64_t Value;

protected:
    const char *DebugTag() const override { return "TIX"; }
    const char *ClassName() const override { return "TInt64Expression"; }
    std::string ValueText() const override { return std::to_string(Value); }
};

class TFloatExpression : public TLiteralExpression {
public:
    TFloatExpression(TLoc loc, TExprKind kind, double value) : TLiteralExpression(loc, kind), Value(value) {}
    int GetValueId() const override;
    TExprToken GetTokenKind() const override { return etConstFloat; }
    TExprResultType GetResultType() const override { return rtFloat; }
    double Value;

protected:
    const char *DebugTag() const override { return "TFX"; }
    const char *ClassName() const override { return "TFloatExpression"; }
    std::string ValueText() const override;
};

class TNilExpression : public TLiteralExpression {
public:
    using TLiteralExpression::TLiteralExpression;
    int GetValueId() const override;
    TExprToken GetTokenKind() const override { return etNil; }
    TExprResultType GetResultType() const override { return rtNil; }

protected:
    const char *DebugTag() const override { return "TNX"; }
    const char *ClassName() const override { return "TNilExpression"; }
    std::string ValueText() const override { return "nil"; }
};

class TEmptySetExpression : public TLiteralExpression {
public:
    using TLiteralExpression::TLiteralExpression;
    int GetValueId() const override;
    TExprToken GetTokenKind() const override { return etEmptySet; }
    TExprResultType GetResultType() const override { return rtEmptySet; }

protected:
    const char *DebugTag() const override { return "TESX"; }
    const char *ClassName() const override { return "TEmptySetExpression"; }
    std::string ValueText() const override { return "[]"; }
};

class TLiteralStringExpression : public TLiteralExpression {
public:
    // Adds the text to the build's literal table.
    TLiteralStringExpression(TLoc loc, TExprKind kind, std::string_view text);
    int GetValueId() const override { return StringId; }
    TExprToken GetTokenKind() const override { return etConstString; }
    TExprResultType GetResultType() const override { return rtString; }
    int StringId = 0;

protected:
    const char *DebugTag() const override { return "TLX"; }
    const char *ClassName() const override { return "TLiteralStringExpression"; }
    std::string ValueText() const override;
};

// A recorded expression of several tokens.
class TExpression : public TBaseExpression {
public:
    struct TToken {
        std::string Text;
        TAbsElement *Element = nullptr;
    };
    // Interns the token texts in the build's literal table and classifies the tokens.
    TExpression(TLoc loc, TExprKind kind, const std::vector<TToken> &tokens, bool flag0 = false,
                bool flag2 = false);

    std::string GetDebugText() const override;
    bool HasUnresolvedSymbols() const override;
    std::string GetText() const override;
    std::string GetShortText() const override;
    std::int64_t GetInt64Value() const override { return Int64Value; }
    int GetValueId() const override { return ValueId; }
    TExprToken GetTokenKind() const override;
    TExprResultType GetResultType() const override { return ResultType; }
    bool IsExpression() const override { return true; }
    // The last token without an element whose text is the element's name gets the element and its kind.
    void BindIdentifier(TAbsElement *element);

    int ValueId = 0;
    TExprResultType ResultType = rtUnknown;
    std::int64_t Int64Value = 0;
    std::vector<int> TokenIds;               // ids in the literal table
    std::vector<TAbsElement *> TokenObjects; // bound elements
    TExprTokenArray TokenKinds;
    std::vector<int> ParsedIds; // the final ids and kinds after classification
    TExprTokenArray ParsedKinds;

protected:
    const char *DebugTag() const override { return "XXX"; }

private:
    void Classify();
};

// The literal for one or two token texts ("-" and a number, "[" and "]"), or none.
std::unique_ptr<TBaseExpression> CreateLiteralExpression(std::string_view text1, std::string_view text2,
                                                         TLoc loc, TExprKind kind);

} // namespace tav

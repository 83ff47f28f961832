// What the element model reads of the parser's state while references are registered. The parser's
// context implements it; tests use a small fake.
#pragma once

#include <cstdint>

#include "model/locations.h"

namespace tav {

class TAbsElement;
class TAbsBaseElement;
class TPascalParameter;

// Code types the parser pushes while it reads a statement (those the model asks about).
namespace CodeType {
constexpr std::uint8_t AfterAt = 1;
constexpr std::uint8_t AfterAtBeforeBrackets = 2;
constexpr std::uint8_t FinalizationSection = 5;
constexpr std::uint8_t ForInitFrom = 6; // between for and to/downto
constexpr std::uint8_t ForInitTo = 7;   // between to/downto and do
constexpr std::uint8_t IfCondition = 10;
constexpr std::uint8_t AnonymousMethod = 11;
constexpr std::uint8_t Brackets = 12;
constexpr std::uint8_t ExceptBlock = 14;
constexpr std::uint8_t InheritedCall = 19;
constexpr std::uint8_t InitializationSection = 20;
constexpr std::uint8_t LeftSide = 22;
constexpr std::uint8_t SafeRead1 = 25;
constexpr std::uint8_t UntilCondition = 28;
constexpr std::uint8_t WhileCondition = 29;
constexpr std::uint8_t SafeRead2 = 30;
} // namespace CodeType

// Declaration types the parser pushes on its declaration-type stack (those the model asks about).
namespace DeclType {
constexpr std::uint8_t ForHeader = 4;
constexpr std::uint8_t PropertyFirst = 7; // property declaration, its read, stored and write parts
constexpr std::uint8_t PropertyLast = 10;
constexpr std::uint8_t SafeRead = 13;
} // namespace DeclType

// The token kinds the model compares with; the parser maps its own token kinds onto them.
enum class TCtxToken : std::uint8_t {
    Other,
    Symbol,
    Colon,
    Equals,
    RightPar,
    LeftBrack,
    RightBrack,
    Assignment,
    Caret,
    Dot,
    LeftChevron,
    RightChevron,
};

// The code and declaration types that recording a use asks about (all below 32).
inline constexpr std::uint8_t UseCodeTypes[] = {
    CodeType::AfterAt,
    CodeType::AfterAtBeforeBrackets,
    CodeType::FinalizationSection,
    CodeType::ForInitFrom,
    CodeType::ForInitTo,
    CodeType::IfCondition,
    CodeType::AnonymousMethod,
    CodeType::Brackets,
    CodeType::ExceptBlock,
    CodeType::InitializationSection,
    CodeType::LeftSide,
    CodeType::SafeRead1,
    CodeType::UntilCondition,
    CodeType::WhileCondition,
    CodeType::SafeRead2,
};
inline constexpr std::uint8_t UseDeclTypes[] = {
    DeclType::PropertyFirst, DeclType::PropertyFirst + 1, DeclType::PropertyFirst + 2,
    DeclType::PropertyLast,  DeclType::SafeRead,
};
static_assert(DeclType::PropertyLast == DeclType::PropertyFirst + 3, "UseDeclTypes lists every property type");

// What recording a use reads of the parser's state, taken at once (TParserContext::GetUseState).
struct TUseState {
    TLoc LastIdentLoc = LocNone;
    TCtxToken Token = TCtxToken::Other;    // CurrentToken
    TCtxToken Next = TCtxToken::Other;     // NextToken
    TCtxToken Previous = TCtxToken::Other; // PreviousToken
    std::uint8_t StatSeqNo = 0;
    // Bit c: code type c, or declaration type c, is on its stack; only the types of UseCodeTypes and
    // UseDeclTypes are filled in.
    std::uint32_t CodeTypes = 0;
    std::uint32_t DeclTypes = 0;
    bool NextIsBooleanLiteral = false;
    bool InLoop = false;
    bool InConditionalStatement = false;
    bool InThenBranch = false;
    bool InElseBranch = false;
    bool InAssignmentTarget = false;
    bool InAssignmentSource = false;

    bool InCodeType(std::uint8_t code) const noexcept { return (CodeTypes >> code) & 1u; }
    bool InDeclType(std::uint8_t code) const noexcept { return (DeclTypes >> code) & 1u; }
    bool InPropertySpecifier() const noexcept {
        constexpr std::uint32_t property =
            ((1u << (DeclType::PropertyLast + 1)) - 1) & ~((1u << DeclType::PropertyFirst) - 1);
        return (DeclTypes & property) != 0;
    }
};

class TParserContext {
public:
    virtual ~TParserContext() = default;
    // The location of the last identifier token read.
    virtual TLoc LastIdentLoc() const = 0;
    // Whether the code type is on the code-type stack.
    virtual bool InCodeType(std::uint8_t code) const = 0;
    // The sequence number of the statement being parsed.
    virtual std::uint8_t StatSeqNo() const = 0;

    // ---- Tokens.
    virtual TCtxToken CurrentToken() const = 0;
    virtual TCtxToken PreviousToken() const = 0;
    // The next buffered token; Other past the end of the statement.
    virtual TCtxToken NextToken() const = 0;
    // The next buffered token is the symbol False or True.
    virtual bool NextIsBooleanLiteral() const = 0;
    // The current token is the reserved word `in`.
    virtual bool CurrentKeywordIsIn() const = 0;

    // ---- Stacks and the statement.
    virtual bool InDeclType(std::uint8_t code) const = 0;
    // An open for, repeat or while structure encloses the current token.
    virtual bool InLoop() const = 0;
    // An open if or case structure encloses the current token.
    virtual bool InConditionalStatement() const = 0;
    // The innermost open structure is an if structure without an else block yet / with one.
    virtual bool InThenBranch() const = 0;
    virtual bool InElseBranch() const = 0;
    // The statement holds ":=" and the current token stands at or before it / after it.
    virtual bool InAssignmentTarget() const = 0;
    virtual bool InAssignmentSource() const = 0;
    // The number of routines being parsed; 0 at module level.
    virtual int SubprogramDepth() const = 0;
    virtual bool HasSteerType() const = 0;
    // The type of the first typecast that has one; nil when none.
    virtual TAbsElement *FirstTypecast() const = 0;
    // The element of the innermost open declaration; nil when the declaration stack is empty.
    virtual TAbsElement *CurrentDeclaration() const = 0;
    virtual bool DeclarationStackEmpty() const = 0;

    // ---- Values.
    // The element registered just before the current token (the qualifier of a member access).
    virtual TAbsElement *PrevElement() const = 0;
    // The formal parameter of the argument being parsed.
    virtual TPascalParameter *FormalParam() const = 0;
    virtual TAbsElement *AssignmentTarget() const = 0;
    virtual void SetAssignmentSource(TAbsElement *element) = 0;
    // The scope code of the section being parsed (26, 27 or 28).
    virtual std::uint8_t SectionScope() const = 0;
    // 1 while a declaration section is read.
    virtual std::uint8_t SectionCode() const = 0;

    // The answers of the queries above that recording a use needs, in one call. This one asks them one by
    // one; the parser's context reads its fields.
    virtual void GetUseState(TUseState &s) const {
        s.LastIdentLoc = LastIdentLoc();
        s.Token = CurrentToken();
        s.Next = NextToken();
        s.Previous = PreviousToken();
        s.StatSeqNo = StatSeqNo();
        s.CodeTypes = s.DeclTypes = 0;
        for (std::uint8_t code : UseCodeTypes)
            if (InCodeType(code)) s.CodeTypes |= 1u << code;
        for (std::uint8_t code : UseDeclTypes)
            if (InDeclType(code)) s.DeclTypes |= 1u << code;
        s.NextIsBooleanLiteral = NextIsBooleanLiteral();
        s.InLoop = InLoop();
        s.InConditionalStatement = InConditionalStatement();
        s.InThenBranch = InThenBranch();
        s.InElseBranch = InElseBranch();
        s.InAssignmentTarget = InAssignmentTarget();
        s.InAssignmentSource = InAssignmentSource();
    }

    // ---- Tests made of the stacks.
    bool InAnonymousMethod() const { return InCodeType(CodeType::AnonymousMethod); }
    bool InIfCondition() const { return InCodeType(CodeType::IfCondition); }
    bool InUntilCondition() const { return InCodeType(CodeType::UntilCondition); }
    bool InWhileCondition() const { return InCodeType(CodeType::WhileCondition); }
    bool InPropertySpecifier() const {
        for (std::uint8_t c = DeclType::PropertyFirst; c <= DeclType::PropertyLast; ++c)
            if (InDeclType(c)) return true;
        return false;
    }
};

} // namespace tav

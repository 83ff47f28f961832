// Reserved words and directives as each language version knows them. Reserved words come from one of
// four recognisers (Borland Pascal 7, Delphi 1, Delphi 2, Delphi 3 and later); directives from a
// dictionary trimmed to the target. Both share one code space, TKeywordCode.
#pragma once

#include <cstdint>
#include <string_view>

#include "parser/tokens.h"

namespace tav {

// The codes, in the fixed numbering of the language's words (3, 19, 62, 92 and 107 are unused; delayed
// and dependency share 18).
namespace Kw {
constexpr TKeywordCode Absolute = 1, Abstract = 2, And = 4, Array = 5, As = 6, Asm = 7, Assembler = 8,
                       Automated = 9, Begin = 10, Case = 11, Cdecl = 12, Class = 13, Const = 14,
                       Constructor = 15, Contains = 16, Default = 17, Delayed = 18, Dependency = 18,
                       Deprecated = 20, Destructor = 21, Dispid = 22, Dispinterface = 23, Div = 24, Do = 25,
                       Downto = 26, Dynamic = 27, Else = 28, End = 29, Except = 30, Experimental = 31,
                       Export = 32, Exports = 33, External = 34, Far = 35, File = 36, Final = 37,
                       Finalization = 38, Finally = 39, For = 40, Forward = 41, Function = 42, Goto = 43,
                       If = 44, Implementation = 45, Implements = 46, In = 47, Index = 48, Inherited = 49,
                       Initialization = 50, Inline = 51, Interface = 52, Interrupt = 53, Is = 54, Label = 55,
                       Library = 56, Local = 57, Message = 58, Mod = 59, Name = 60, Near = 61, Nil = 63,
                       Nodefault = 64, Noreturn = 65, Not = 66, Object = 67, Of = 68, On = 69, Operator = 70,
                       Or = 71, Out = 72, Overload = 73, Override = 74, Package = 75, Packed = 76,
                       Pascal = 77, Platform = 78, Procedure = 79, Program = 80, Property = 81, Private = 82,
                       Protected = 83, Public = 84, Published = 85, Raise = 86, Read = 87, Readonly = 88,
                       Record = 89, Register = 90, Reintroduce = 91, Repeat = 93, Requires = 94,
                       Resident = 95, Resourcestring = 96, Safecall = 97, Set = 98, Shl = 99, Shr = 100,
                       Sealed = 101, Static = 102, Stored = 103, Stdcall = 104, Strict = 105, String = 106,
                       Then = 108, Threadvar = 109, To = 110, Try = 111, Type = 112, Unit = 113, Unsafe = 114,
                       Until = 115, Uses = 116, Var = 117, Varargs = 118, Virtual = 119, While = 120,
                       Winapi = 121, With = 122, Write = 123, Writeonly = 124, Xor = 125;
} // namespace Kw

// The reserved-word generations: 0 Borland Pascal 7, 1 Delphi 1, 2 Delphi 2, 3 Delphi 3 and later.
enum class TReservedWords : std::uint8_t { BP7 = 0, D1 = 1, D2 = 2, D3AndLater = 3 };

// Selects the reserved words and rebuilds the directive dictionary for a target code (0..127; a larger
// code keeps the reserved-word selection but trims the directives for that code). Called at the start of
// every build before anything is tokenized; the selection stays until the next call.
void InitKeywordsForTarget(std::uint8_t targetCode);
// The same for the target code of the current analysis context.
void InitKeywordsForTarget();

// The reserved-word code of a text in the selected generation, 0 for none. Case-insensitive; only ASCII
// texts of 2 to 14 characters can be reserved words. Allocates nothing.
TKeywordCode KeywordCode(std::string_view text) noexcept;
// The same for an explicit generation.
TKeywordCode KeywordCodeIn(TReservedWords words, std::string_view text) noexcept;
bool IsReservedWord(std::string_view text) noexcept;

// The directive code of a text for the selected target (case-insensitive), 0 for none.
TKeywordCode DirectiveCode(std::string_view text) noexcept;

// True for reserved words other than as, in, is and on: those symbols get no identifier id.
constexpr bool HasNoIdentifierId(TKeywordCode code) noexcept {
    return code > 71 || (code >= 1 && code != Kw::As && code != Kw::In && code != Kw::Is && code != Kw::On);
}

// and, in, is, mod, not, or, shl, shr, xor.
constexpr bool IsWordOperator(TKeywordCode code) noexcept {
    switch (code) {
    case Kw::And:
    case Kw::In:
    case Kw::Is:
    case Kw::Mod:
    case Kw::Not:
    case Kw::Or:
    case Kw::Shl:
    case Kw::Shr:
    case Kw::Xor:
        return true;
    default:
        return false;
    }
}

} // namespace tav

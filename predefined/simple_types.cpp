#include "predefined/simple_types.h"

#include "model/analysis_globals.h"
#include "model/well_known.h"

#include <charconv>
#include <limits>

namespace tav {

namespace {

using ST = TSimpleType;

// The list of every target code 0 to 127.
constexpr std::string_view kListOfTarget =
    "ABCDEEEFGFGFGFGHHHHIHHIHJKHLLHIHLMMHIHLMMHIHLMMHIHLNMMHIHLNMMHIHLNMMHI"
    "HLNMMOHIHLNMMPOQHIHLRSSPOQHIHLNPMPOQQHIHLNPMPOQQHINPMPOQQI";
static_assert(kListOfTarget.size() == 128);

constexpr TSimpleTypeEntry kBaseList[SimpleTypeCount] = {
    {ST::AnsiChar, ktAnsiChar, false, ST::AnsiChar, ktUnknown},
    {ST::AnsiString, ktAnsiString, false, ST::AnsiChar, ktUnknown},
    {ST::Boolean, ktBoolean, false, ST::AnsiChar, ktUnknown},
    {ST::Byte, ktUInt8, false, ST::AnsiChar, ktUnknown},
    {ST::ByteBool, ktBoolean, false, ST::AnsiChar, ktUnknown},
    {ST::Cardinal, ktUInt32, false, ST::AnsiChar, ktUnknown},
    {ST::Char, ktWideChar, false, ST::AnsiChar, ktUnknown},
    {ST::Comp, ktFloat, false, ST::AnsiChar, ktUnknown},
    {ST::Currency, ktFloat, false, ST::AnsiChar, ktUnknown},
    {ST::Double, ktFloat, false, ST::AnsiChar, ktUnknown},
    {ST::Extended, ktFloat, false, ST::AnsiChar, ktUnknown},
    {ST::Int64, ktInt64, false, ST::AnsiChar, ktUnknown},
    {ST::Integer, ktInt32, false, ST::AnsiChar, ktUnknown},
    {ST::LongBool, ktBoolean, false, ST::AnsiChar, ktUnknown},
    {ST::LongInt, ktInt32, false, ST::AnsiChar, ktUnknown},
    {ST::LongWord, ktUInt32, false, ST::AnsiChar, ktUnknown},
    {ST::NativeInt, ktInt32, false, ST::AnsiChar, ktUnknown},
    {ST::NativeUInt, ktUInt32, false, ST::AnsiChar, ktUnknown},
    {ST::OleVariant, ktOleVariant, false, ST::AnsiChar, ktUnknown},
    {ST::OpenString, ktAnsiString, false, ST::AnsiChar, ktUnknown},
    {ST::Real, ktFloat, false, ST::AnsiChar, ktUnknown},
    {ST::Real48, ktFloat, false, ST::AnsiChar, ktUnknown},
    {ST::ShortInt, ktInt8, false, ST::AnsiChar, ktUnknown},
    {ST::ShortString, ktShortString, false, ST::AnsiChar, ktUnknown},
    {ST::Single, ktFloat, false, ST::AnsiChar, ktUnknown},
    {ST::SmallInt, ktInt16, false, ST::AnsiChar, ktUnknown},
    {ST::Text, ktFileTyped, false, ST::AnsiChar, ktUnknown},
    {ST::TextFile, ktFileTyped, false, ST::AnsiChar, ktUnknown},
    {ST::UInt64, ktUInt64, false, ST::AnsiChar, ktUnknown},
    {ST::UnicodeString, ktUnicodeString, false, ST::AnsiChar, ktUnknown},
    {ST::Variant, ktVariant, false, ST::AnsiChar, ktUnknown},
    {ST::WideChar, ktWideChar, false, ST::AnsiChar, ktUnknown},
    {ST::WideString, ktWideString, false, ST::AnsiChar, ktUnknown},
    {ST::Word, ktUInt16, false, ST::AnsiChar, ktUnknown},
    {ST::WordBool, ktBoolean, false, ST::AnsiChar, ktUnknown},
    {ST::PAnsiChar, ktPAnsiChar, true, ST::AnsiChar, ktAnsiChar},
    {ST::PChar, ktPWideChar, true, ST::WideChar, ktWideChar},
    {ST::Pointer, ktPointer, false, ST::AnsiChar, ktUnknown},
    {ST::PWideChar, ktPWideChar, true, ST::WideChar, ktWideChar},
};

struct TListChanges {
    std::vector<ST> Without;
    bool Ansi = false; // Char ktAnsiChar, PChar ktPAnsiChar over AnsiChar
    bool WithoutAnsiGroup = false;
    bool Integer16 = false;   // Integer ktInt16
    bool OpenShort = false;   // OpenString ktShortString
    bool LongInt64 = false;   // LongInt ktInt64, LongWord ktUInt64
    bool NativeInt64 = false; // NativeInt ktInt64, NativeUInt ktUInt64
    bool PCharBare = false;   // PChar ktWideChar without base
};

TListChanges ChangesOf(char list) {
    switch (list) {
    case 'A':
        return {{ST::AnsiChar,      ST::AnsiString,  ST::Cardinal,   ST::Currency,   ST::Int64,
                 ST::LongWord,      ST::NativeInt,   ST::NativeUInt, ST::OleVariant, ST::OpenString,
                 ST::Real48,        ST::ShortString, ST::SmallInt,   ST::TextFile,   ST::UInt64,
                 ST::UnicodeString, ST::Variant,     ST::WideChar,   ST::WideString, ST::PAnsiChar,
                 ST::PWideChar},
                true,
                false,
                true};
    case 'B':
        return {{ST::AnsiChar, ST::AnsiString, ST::Currency, ST::Int64, ST::LongWord, ST::NativeInt,
                 ST::NativeUInt, ST::OleVariant, ST::Real48, ST::ShortString, ST::UInt64, ST::UnicodeString,
                 ST::Variant, ST::WideChar, ST::WideString, ST::PAnsiChar, ST::PWideChar},
                true,
                false,
                true,
                true};
    case 'C':
        return {{ST::Int64, ST::LongWord, ST::NativeInt, ST::NativeUInt, ST::OleVariant, ST::Real48,
                 ST::UInt64, ST::UnicodeString, ST::WideString},
                true};
    case 'D':
        return {{ST::Int64, ST::LongWord, ST::NativeInt, ST::NativeUInt, ST::Real48, ST::UInt64,
                 ST::UnicodeString},
                true};
    case 'E':
        return {{ST::NativeInt, ST::NativeUInt, ST::UInt64, ST::UnicodeString}, true};
    case 'F':
        return {{ST::UnicodeString}, true};
    case 'G':
        return {{ST::Comp, ST::Currency, ST::Real48, ST::UnicodeString, ST::Variant}, true};
    case 'H':
        return {{}};
    case 'I':
        return {.Without = {}, .NativeInt64 = true};
    case 'J':
        return {.Without = {}, .PCharBare = true};
    case 'K':
        return {.Without = {}, .NativeInt64 = true, .PCharBare = true};
    case 'L':
        return {.Without = {}, .WithoutAnsiGroup = true};
    case 'M':
        return {.Without = {}, .WithoutAnsiGroup = true, .PCharBare = true};
    case 'N':
        return {.Without = {}, .WithoutAnsiGroup = true, .LongInt64 = true};
    case 'O':
        return {.Without = {}, .LongInt64 = true, .NativeInt64 = true};
    case 'P':
        return {.Without = {}, .WithoutAnsiGroup = true, .LongInt64 = true, .PCharBare = true};
    case 'Q':
        return {.Without = {}, .LongInt64 = true};
    case 'R':
        return {.Without = {ST::OleVariant}, .WithoutAnsiGroup = true, .LongInt64 = true};
    default: // 'S'
        return {.Without = {ST::OleVariant}, .WithoutAnsiGroup = true, .PCharBare = true};
    }
}

bool InAnsiGroup(ST t) {
    return t == ST::AnsiChar || t == ST::AnsiString || t == ST::OpenString || t == ST::ShortString ||
           t == ST::WideString || t == ST::PAnsiChar;
}

} // namespace

char SimpleTypeListOf(int targetCode) {
    if (targetCode < 0 || targetCode >= static_cast<int>(kListOfTarget.size()))
        throw ETableDataError("No simple-type list for target code " + std::to_string(targetCode));
    return kListOfTarget[static_cast<std::size_t>(targetCode)];
}

std::vector<TSimpleTypeEntry> SimpleTypeListForTarget(int targetCode) {
    const TListChanges changes = ChangesOf(SimpleTypeListOf(targetCode));
    std::vector<TSimpleTypeEntry> list;
    for (TSimpleTypeEntry e : kBaseList) {
        bool dropped = changes.WithoutAnsiGroup && InAnsiGroup(e.Type);
        for (ST w : changes.Without)
            dropped = dropped || w == e.Type;
        if (dropped) continue;
        switch (e.Type) {
        case ST::Char:
            if (changes.Ansi) e.Kind = ktAnsiChar;
            break;
        case ST::PChar:
            if (changes.Ansi) e = {ST::PChar, ktPAnsiChar, true, ST::AnsiChar, ktAnsiChar};
            if (changes.PCharBare) e = {ST::PChar, ktWideChar, false, ST::AnsiChar, ktUnknown};
            break;
        case ST::Integer:
            if (changes.Integer16) e.Kind = ktInt16;
            break;
        case ST::OpenString:
            if (changes.OpenShort) e.Kind = ktShortString;
            break;
        case ST::LongInt:
            if (changes.LongInt64) e.Kind = ktInt64;
            break;
        case ST::LongWord:
            if (changes.LongInt64) e.Kind = ktUInt64;
            break;
        case ST::NativeInt:
            if (changes.NativeInt64) e.Kind = ktInt64;
            break;
        case ST::NativeUInt:
            if (changes.NativeInt64) e.Kind = ktUInt64;
            break;
        default:
            break;
        }
        list.push_back(e);
    }
    return list;
}

void ResetPredefinedPointers() {
    TPredefinedState &s = Predefined();
    s.Types = {};
    s.SelfVariable = nullptr;
    PredefinedSimpleTypes = {};
    // The model's default ancestors are this build's root types: none until the table adds them.
    RootObjectType = nullptr;
    RootInterfaceType = nullptr;
}

void AddPredefinedTypesForTarget() {
    ResetPredefinedPointers();
    TPredefinedState &s = Predefined();
    for (const TSimpleTypeEntry &e : SimpleTypeListForTarget(AnalysisGlobals->TargetCode)) {
        TPascalType *base = e.HasBase ? s.Types.Get(e.Base) : nullptr;
        TPascalType *t = AddSimpleType(SimpleTypeName(e.Type), e.Kind, base, e.BaseKind);
        s.Types.Simple[static_cast<std::size_t>(e.Type)] = t;
        if (e.Kind < PredefinedSimpleTypes.size() && !PredefinedSimpleTypes[e.Kind])
            PredefinedSimpleTypes[e.Kind] = t;
    }
    AddIntrinsicConstant("False", ktBoolean);
    AddIntrinsicConstant("True", ktBoolean);
}

std::uint8_t SmallestIntegerKind(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The digit separator _ of later compilers is no digit.
    std::string digits;
    if (text.find('_', i) != std::string_view::npos) {
        for (char c : text.substr(i))
            if (c != '_') digits += c;
    }
    std::string_view rest = digits.empty() ? text.substr(i) : std::string_view(digits);
    std::int64_t value = 0;
    if (rest.starts_with('%')) {
        rest.remove_prefix(1);
        std::uint64_t u = 0;
        if (rest.empty() || rest.size() > 64) return ktUInt64;
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), u, 2);
        if (ec != std::errc() || p != rest.data() + rest.size()) return ktUInt64;
        value = static_cast<std::int64_t>(u);
        if (negative) value = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(value));
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X') || rest.starts_with("0x") ||
        rest.starts_with("0X")) {
        rest.remove_prefix(rest[0] == '0' ? 2 : 1);
        std::uint64_t u = 0;
        if (rest.empty() || rest.size() > 16) return ktUInt64;
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), u, 16);
        if (ec != std::errc() || p != rest.data() + rest.size()) return ktUInt64;
        value = static_cast<std::int64_t>(u); // sixteen digits with the top bit set wrap to negative
        if (negative) value = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(value));
    } else {
        std::uint64_t u = 0;
        if (rest.empty()) return ktUInt64;
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), u, 10);
        if (ec != std::errc() || p != rest.data() + rest.size()) return ktUInt64;
        const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                             : std::uint64_t(std::numeric_limits<std::int64_t>::max());
        if (u > limit) return ktUInt64;
        value = negative ? static_cast<std::int64_t>(0 - u) : static_cast<std::int64_t>(u);
    }
    if (value >= -128 && value <= 127) return ktInt8;
    if (value >= 0 && value <= 255) return ktUInt8;
    if (value >= -32768 && value <= 32767) return ktInt16;
    if (value >= 0 && value <= 65535) return ktUInt16;
    if (value >= -2147483648LL && value <= 2147483647LL) return ktInt32;
    if (value >= 0 && value <= 4294967295LL) return ktUInt32;
    return ktInt64;
}

} // namespace tav

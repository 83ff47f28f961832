#include "model/type_kinds.h"

#include "model/element_classes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tav {
namespace {

bool OneOf(std::uint8_t kind, std::initializer_list<TPasTypeKind> kinds) noexcept {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool TargetIn(std::uint8_t target, std::initializer_list<std::uint8_t> codes) noexcept {
    return std::find(codes.begin(), codes.end(), target) != codes.end();
}

constexpr std::array<const char *, TypeKindCount> kDisplayNames = {
    "Simple (unknown)",
    "AnsiChar",
    "AnsiString",
    "Array (dynamic)",
    "Array (static)",
    "Boolean",
    "ByteBool",
    "Class",
    "ClassRef",
    "Undefined Class",
    "Comp",
    "Currency",
    "Dispinterface",
    "Undefined Dispinterface",
    "Double",
    "Enumerated",
    "Extended",
    "File",
    "Untyped File",
    "Float",
    "Signed 8-bit Integer",
    "Signed 16-bit Integer",
    "Signed 32-bit Integer",
    "Signed 64-bit Integer",
    "Interface",
    "Undefined Interface",
    "LongBool",
    "Object",
    "OleVariant",
    "Pointer",
    "Pointer",
    "Procedure Type",
    "Pointer",
    "Real",
    "Real48",
    "Record",
    "Set",
    "ShortString",
    "Simple",
    "Single",
    "Subrange",
    "Unsigned 8-bit Integer",
    "Unsigned 16-bit Integer",
    "Unsigned 32-bit Integer",
    "Unsigned 64-bit Integer",
    "UnicodeString",
    "Variant",
    "WideChar",
    "WideString",
    "WordBool",
};

} // namespace

bool IsCharKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktAnsiChar, ktWideChar});
}

bool IsFloatKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktComp, ktCurrency, ktDouble, ktExtended, ktFloat, ktReal, ktReal48, ktSingle});
}

bool IsIntegerKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktInt8, ktInt16, ktInt32, ktInt64, ktUInt8, ktUInt16, ktUInt32, ktUInt64});
}

bool Is8BitIntegerKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktInt8, ktUInt8});
}
bool Is16BitIntegerKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktInt16, ktUInt16});
}
bool Is32BitIntegerKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktInt32, ktUInt32});
}
bool Is64BitIntegerKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktInt64, ktUInt64});
}

bool IsPointerKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktPAnsiChar, ktPointer, ktProceduralType, ktPWideChar});
}

bool IsStringKind(std::uint8_t kind) noexcept {
    return OneOf(kind, {ktAnsiString, ktShortString, ktUnicodeString, ktWideString});
}

std::string TypeKindDisplayName(std::uint8_t kind) {
    return kind < kDisplayNames.size() ? kDisplayNames[kind] : "<Untyped>";
}

int PointerSizeForTarget(std::uint8_t targetCode) noexcept {
    return TargetIn(targetCode,
                    {19,  22,  25,  30,  36,  42,  48,  51,  55,  58,  62,  65,  69,  72,  75,  77,
                     80,  83,  84,  85,  87,  90,  93,  94,  95,  97,  100, 101, 103, 104, 105, 106,
                     108, 111, 112, 114, 115, 116, 117, 119, 120, 121, 123, 124, 125, 126, 127})
               ? 8
               : 4;
}

int ExtendedSizeForTarget(std::uint8_t targetCode) noexcept {
    if ((targetCode >= 2 && targetCode <= 18) ||
        TargetIn(targetCode, {21, 24, 29, 35, 41, 47, 54, 61, 68, 76, 86, 96, 107, 118}))
        return 10;
    if (TargetIn(targetCode, {19, 22, 25, 30, 36, 42, 48, 55, 62, 69, 77, 87, 97, 108, 119})) return 8;
    if (TargetIn(targetCode, {28, 33, 39,  45,  52,  59,  66,  73,  75,  81,  84, 85,
                              94, 95, 104, 105, 106, 115, 116, 117, 124, 125, 126}))
        return 16;
    return 0;
}

int TypeKindSize(std::uint8_t kind, std::uint8_t targetCode) noexcept {
    switch (kind) {
    case ktAnsiChar:
    case ktBoolean:
    case ktEnum:
    case ktInt8:
    case ktUInt8:
    case ktShortString:
    case ktSimple:
        return 1;
    case ktInt16:
    case ktUInt16:
    case ktWideChar:
    case ktWordBool:
        return 2;
    case ktInt32:
    case ktUInt32:
    case ktLongBool:
    case ktSingle:
        return 4;
    case ktReal48:
        return 6;
    case ktComp:
    case ktCurrency:
    case ktDouble:
    case ktInt64:
    case ktUInt64:
    case ktReal:
        return 8;
    case ktAnsiString:
    case ktArrayDyn:
    case ktArrayStat:
    case ktClass:
    case ktClassRef:
    case ktClassUndefined:
    case ktDispInterface:
    case ktDispInterfaceUndefined:
    case ktInterface:
    case ktInterfaceUndefined:
    case ktOldObject:
    case ktPAnsiChar:
    case ktPointer:
    case ktProceduralType:
    case ktPWideChar:
    case ktUnicodeString:
    case ktWideString:
        return PointerSizeForTarget(targetCode);
    case ktExtended:
        return ExtendedSizeForTarget(targetCode);
    default:
        return -1; // ByteBool too: it is given no fixed size
    }
}

bool KindsAssignmentCompatible(std::uint8_t target, std::uint8_t source) noexcept {
    if (target == source) return true;
    if (IsIntegerKind(target) && IsIntegerKind(source)) return true;
    if (IsFloatKind(target) && (IsFloatKind(source) || IsIntegerKind(source))) return true;
    if (IsStringKind(target) && IsStringKind(source)) return true;
    if (IsPointerKind(target) &&
        (OneOf(source, {ktArrayDyn, ktArrayStat, ktAnsiString, ktUnicodeString, ktWideString, ktInterface}) ||
         IsPointerKind(source)))
        return true;
    return target == ktSet && source == ktSet;
}

bool ValueFitsKind(std::int64_t value, std::uint8_t kind) noexcept {
    if (!IsIntegerKind(kind)) return false;
    return !IntegerOutOfRange(value, kind);
}

bool IntegerOutOfRange(std::int64_t value, std::uint8_t kind) noexcept {
    switch (kind) {
    case ktInt8:
        return value < -128 || value > 127;
    case ktInt16:
        return value < -32768 || value > 32767;
    case ktInt32:
        return value < -2147483648LL || value > 2147483647LL;
    case ktUInt8:
        return value < 0 || value > 255;
    case ktUInt16:
        return value < 0 || value > 65535;
    case ktUInt32:
        return value < 0 || value > 4294967295LL;
    case ktUInt64:
        return value < 0;
    default:
        return false;
    }
}

bool IsCharType(const TAbsElement *e) noexcept {
    return IsCharKind(GetTypeKind(e));
}
bool IsFloatType(const TAbsElement *e) noexcept {
    return IsFloatKind(GetTypeKind(e));
}
bool IsIntegerType(const TAbsElement *e) noexcept {
    return IsIntegerKind(GetTypeKind(e));
}
bool Is8BitIntegerType(const TAbsElement *e) noexcept {
    return Is8BitIntegerKind(GetTypeKind(e));
}
bool Is16BitIntegerType(const TAbsElement *e) noexcept {
    return Is16BitIntegerKind(GetTypeKind(e));
}
bool Is32BitIntegerType(const TAbsElement *e) noexcept {
    return Is32BitIntegerKind(GetTypeKind(e));
}
bool Is64BitIntegerType(const TAbsElement *e) noexcept {
    return Is64BitIntegerKind(GetTypeKind(e));
}
bool IsPointerType(const TAbsElement *e) noexcept {
    return IsPointerKind(GetTypeKind(e));
}
bool IsStringType(const TAbsElement *e) noexcept {
    return IsStringKind(GetTypeKind(e));
}

bool SameBottomType(const TAbsElement *a, const TAbsElement *b) {
    const auto *ba = As<TAbsBaseElement>(a);
    const auto *bb = As<TAbsBaseElement>(b);
    if (!ba || !bb) return false;
    const TAbsElement *bottom = ba->GetBottomType();
    return bottom && bottom == bb->GetBottomType();
}

bool TAbsTypedElement::ValueFitsType(std::int64_t value) const noexcept {
    const std::uint8_t kind =
        (PasTypeKind == ktArrayDyn || PasTypeKind == ktArrayStat) ? BaseTypeKind : PasTypeKind;
    return ValueFitsKind(value, kind);
}

} // namespace tav

#include "model/element_enums.h"

#include <array>

namespace tav {
namespace {

// Flag names by ordinal; nullptr where ElementFlagName answers "???".
constexpr std::array<const char *, 89> kFlagNames = {
    nullptr, // 0
    "Flag1",
    "Flag2",
    "Flag3",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr, // 9
    "Declared",
    "Intrinsic",
    "Predefined",
    "MustKeep",
    "ZeroInitField",
    "Probably_ZeroInitField",
    "ZeroInitString",
    "Probably_ZeroInitString",
    "Program_Module",
    "Package_Module",
    "Library",
    "Unit",
    "Main_Block",
    "Init_Block",
    "Final_Block",
    "System_Scope",
    "Interfaced_Scope",
    "ModuleGlobal_Scope",
    "Local_Scope",
    "Private",
    "StrictPrivate",
    "Protected",
    "StrictProtected",
    "Public",
    "Published",
    "Automated",
    "Public/Published",
    "BadClassScopeOrder",
    "AbstractClass",
    "SealedClass",
    "ClassVar",
    "ClassProperty",
    "HasNestedConstants",
    "HasNestedTypes",
    "NestedConstant",
    "NestedType",
    "ValParam",
    "ConstParam",
    "UntypedConstParam",
    "VarParam",
    "UntypedVarParam",
    "OutParam",
    "UntypedOutParam",
    "AbsoluteSource",
    "ClassInstantiated",
    "DefaultParam",
    nullptr, // 56 ExceptionVar
    "IsFormInherited",
    "DfmParent",
    "ShowAccelChar",
    "TabStop",
    "FormRef",
    "Implemented",
    "ClassMethod",
    "CalledAsFunc",
    "InheritedCalled",
    "HasDotMember",
    "HasField",
    "HasFocusControl",
    "HasGUID",
    "HasHint",
    "HasOnClickEvent",
    nullptr, // 72
    "ForLoopVar",
    "InlineConst",
    "InlineVar",
    "ThreadVar",
    "Enumerated",
    "ProcTypeSub",
    "ResourceString",
    "ResultVar",
    "TypedConstant",
    "VariantField",
    nullptr, // 83 AllFieldsManaged
    "RecordWithManagedField",
    "NameAsResult",
    "ShowHint",
    "ParentShowHint",
    "PossiblyUsed",
};

constexpr std::array<const char *, 35> kIdKindNames = {
    "ikUnknown",
    "ikClassConstructor",
    "ikClassDestructor",
    "ikClassField",
    "ikClassFunction",
    "ikClassOperator",
    "ikClassProcedure",
    "ikClassProp",
    "ikConst",
    "ikConstructor",
    "ikDestructor",
    "ikDispInterfaceFunc",
    "ikDispInterfaceProc",
    nullptr,
    nullptr,
    "ikFunction",
    "ikInterfaceFunc",
    "ikInterfaceProc",
    nullptr,
    "ikLabel",
    "ikModule",
    nullptr,
    "ikOperator",
    "ikParam",
    "ikProcedure",
    nullptr,
    "ikRecordConstructor",
    "ikRecordDestructor",
    "ikRecField",
    "ikRecordFunction",
    "ikRecordOperator",
    "ikRecordProcedure",
    "ikRecordProp",
    "ikType",
    "ikVar",
};

constexpr std::array<const char *, TypeKindCount> kTypeKindNames = {
    "ktUnknown",       "ktAnsiChar",
    "ktAnsiString",    "ktArrayDyn",
    "ktArrayStat",     "ktBoolean",
    "ktByteBool",      "ktClass",
    "ktClassRef",      "ktClassUndefined",
    "ktComp",          "ktCurrency",
    "ktDispInterface", "ktDispInterfaceUndefined",
    "ktDouble",        "ktEnum",
    "ktExtended",      "ktFileTyped",
    "ktFileUntyped",   "ktFloat",
    "ktInt8",          "ktInt16",
    "ktInt32",         "ktInt64",
    "ktInterface",     "ktInterfaceUndefined",
    "ktLongBool",      "ktOldObject",
    "ktOleVariant",    "ktPAnsiChar",
    "ktPointer",       "ktProceduralType",
    "ktPWideChar",     "ktReal",
    "ktReal48",        "ktRecord",
    "ktSet",           "ktShortString",
    "ktSimple",        "ktSingle",
    "ktSubrange",      "ktUInt8",
    "ktUInt16",        "ktUInt32",
    "ktUInt64",        "ktUnicodeString",
    "ktVariant",       "ktWideChar",
    "ktWideString",    "ktWordBool",
};

// Directive debug texts by bit; nullptr where none is printed.
constexpr std::array<const char *, 64> kDirectiveTexts = [] {
    std::array<const char *, 64> t{};
    t[1] = " absolute";
    t[2] = " abstract";
    t[4] = " asm code";
    t[5] = " asm macro";
    t[6] = " assembler";
    t[7] = " automated";
    t[8] = " cdecl";
    t[9] = " default (prop)";
    t[10] = " default (value)";
    t[13] = " deprecated";
    t[14] = " dispid";
    t[15] = " dynamic";
    t[17] = " export";
    t[18] = " exports";
    t[19] = " external";
    t[20] = " far";
    t[22] = " forward";
    t[23] = " implements";
    t[24] = " index";
    t[25] = " inline code";
    t[26] = " inline macro";
    t[27] = " interrupt";
    t[28] = " library";
    t[29] = " local";
    t[30] = " message";
    t[31] = " name";
    t[32] = " near";
    t[34] = " nodefault";
    t[35] = " noreturn";
    t[37] = " overload";
    t[38] = " override";
    t[39] = " pascal";
    t[40] = " platform";
    t[41] = " private";
    t[42] = " protected";
    t[43] = " public";
    t[44] = " published";
    t[45] = " read";
    t[46] = " readonly";
    t[47] = " register";
    t[48] = " reintroduce";
    t[50] = " resident";
    t[51] = " safecall";
    t[54] = " stdcall";
    t[55] = " stored";
    t[56] = " unsafe";
    t[57] = " varargs";
    t[58] = " virtual";
    t[59] = " write";
    t[60] = " writeonly";
    return t;
}();

std::string Unnamed(std::uint8_t value) {
    return "??? " + std::to_string(value);
}

} // namespace

std::string ElementFlagName(std::uint8_t flag) {
    if (flag < kFlagNames.size() && kFlagNames[flag]) return kFlagNames[flag];
    return "???";
}

std::string PascalIdKindName(std::uint8_t kind) {
    if (kind < kIdKindNames.size() && kIdKindNames[kind]) return kIdKindNames[kind];
    return Unnamed(kind);
}

std::string PasTypeKindName(std::uint8_t kind) {
    if (kind < kTypeKindNames.size()) return kTypeKindNames[kind];
    return Unnamed(kind);
}

int PascalIdKindOfName(std::string_view name) {
    for (std::size_t k = 0; k <= ikVar; ++k)
        if (kIdKindNames[k] ? name == kIdKindNames[k]
                            : name.starts_with("???") && name == Unnamed(static_cast<std::uint8_t>(k)))
            return static_cast<int>(k);
    return -1;
}

int PasTypeKindOfName(std::string_view name) noexcept {
    for (std::size_t k = 0; k < kTypeKindNames.size(); ++k)
        if (name == kTypeKindNames[k]) return static_cast<int>(k);
    return -1;
}

std::string ParamKindDebugName(std::uint8_t kind) {
    switch (kind) {
    case 0:
        return "efNone";
    case 46:
        return "efValue_Param";
    case 47:
        return "efConst_Param";
    case 48:
        return "efUntypedConst_Param";
    case 49:
        return "efVar_Param";
    case 50:
        return "efUntypedVar_Param";
    case 51:
        return "efOut_Param";
    case 52:
        return "efUntypedOut_Param";
    default:
        return {};
    }
}

std::string ElementFlagsDebugText(const TElementFlags &flags) {
    std::string text;
    auto add = [&](unsigned n) {
        if (flags.Has(n) && kFlagNames[n]) {
            text += kFlagNames[n];
            text += ',';
        }
    };
    // Ordinal order, except that VariantField (82) comes before TypedConstant (81).
    for (unsigned n = 1; n <= 80; ++n)
        add(n);
    add(82);
    add(81);
    for (unsigned n = 84; n <= 88; ++n)
        add(n);
    if (!text.empty()) text.pop_back();
    return text;
}

std::string DirectiveDebugText(TDirectives directives) {
    std::string text;
    auto add = [&](unsigned bit) {
        if ((directives >> bit) & 1u && kDirectiveTexts[bit]) text += kDirectiveTexts[bit];
    };
    // Bit order, except that DefaultValue (10) comes before DefaultProp (9).
    for (unsigned bit = 0; bit < 64; ++bit) {
        if (bit == 9)
            add(10);
        else if (bit == 10)
            add(9);
        else
            add(bit);
    }
    return text;
}

} // namespace tav

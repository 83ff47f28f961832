#include "model/element_names.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "model/source_locator.h"

namespace tav {
namespace {

// The data file's order: the name table read column by column.
constexpr std::array<std::pair<std::uint8_t, const char *>, 53> kDirectiveNames = {{
    {1, "Absolute"},
    {2, "Abstract"},
    {6, "Assembler"},
    {7, "Automated"},
    {8, "Cdecl"},
    {9, "Default (property)"},
    {10, "Default (value)"},
    {13, "Deprecated"},
    {14, "Dispid"},
    {15, "Dynamic"},
    {16, "Experimental"},
    {17, "Export"},
    {18, "Exports"},
    {19, "External"},
    {20, "Far"},
    {21, "Final"},
    {22, "Forward"},
    {23, "Implements"},
    {24, "Index"},
    {33, "Inline"},
    {25, "Inline (code)"},
    {26, "Inline (macro)"},
    {27, "Interrupt"},
    {28, "Library"},
    {29, "Local"},
    {30, "Message"},
    {31, "Name"},
    {32, "Near"},
    {34, "Nodefault"},
    {36, "Operator"},
    {37, "Overload"},
    {38, "Override"},
    {39, "Pascal"},
    {40, "Platform"},
    {41, "Private"},
    {42, "Protected"},
    {43, "Public"},
    {44, "Published"},
    {45, "Read"},
    {46, "Readonly"},
    {47, "Register"},
    {48, "Reintroduce"},
    {49, "Remove"},
    {50, "Resident"},
    {51, "Safecall"},
    {52, "Sealed"},
    {53, "Static"},
    {54, "Stdcall"},
    {55, "Stored"},
    {57, "Varargs"},
    {58, "Virtual"},
    {59, "Write"},
    {60, "Writeonly"},
}};

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes)
        AppendUtf8(out, c);
    return out;
}

} // namespace

std::vector<std::string> DirectiveNames(TDirectives directives) {
    std::vector<std::string> names;
    for (const auto &[bit, name] : kDirectiveNames)
        if ((directives >> bit) & 1u) names.emplace_back(name);
    return names;
}

std::string ScopeName(std::uint8_t code) {
    switch (code) {
    case 25:
        return "System";
    case 26:
        return "Interfaced";
    case 27:
        return "Global";
    case 28:
        return "Local";
    default:
        return "Unknown scope";
    }
}

std::string VisibilityName(std::uint8_t code) {
    static constexpr const char *names[] = {"Private", "Strict Private", "Protected", "Strict Protected",
                                            "Public",  "Published",      "Automated", "Public/Published"};
    return code >= 29 && code <= 36 ? names[code - 29] : "";
}

std::string ParamKindName(std::uint8_t code) {
    static constexpr const char *names[] = {"ValParam",        "ConstParam",       "Untyped ConstParam",
                                            "VarParam",        "Untyped VarParam", "OutParam",
                                            "Untyped OutParam"};
    return code >= 46 && code <= 52 ? names[code - 46] : "Unknown param";
}

std::string FilesParsedModeText(std::uint8_t mode) {
    switch (mode) {
    case 0:
        return "Both source and form files";
    case 1:
        return "Only source files";
    default:
        return {};
    }
}

std::string FilesParsedText(std::uint8_t mode) {
    switch (mode) {
    case 0:
        return "All files";
    case 1:
        return "Main file and directly used";
    case 2:
        return "Only main file";
    default:
        return {};
    }
}

std::string PreambleName(std::string_view p) {
    if (p.empty()) return "ANSI";
    if (p.size() == 3 && p == "\xEF\xBB\xBF") return "UTF8";
    if (p.size() == 2 && p == "\xFF\xFE") return "Little Endian UCS-2";
    if (p.size() == 2 && p == "\xFE\xFF") return "Big Endian UCS-2";
    if (p.size() >= 4 && p.substr(0, 4) == std::string_view("\xFF\xFE\x00\x00", 4))
        return "Little Endian UCS-4";
    if (p.size() >= 4 && p.substr(0, 4) == std::string_view("\x00\x00\xFE\xFF", 4)) return "Big Endian UCS-4";
    return "Unknown (" + Latin1ToUtf8(p) + ")";
}

int DetectStreamEncoding(std::istream &stream, TTextEncoding &encoding) {
    encoding = TTextEncoding::None;
    char buf[4] = {};
    stream.read(buf, 4);
    const std::streamsize n = stream.gcount();
    stream.clear();
    stream.seekg(0, std::ios::beg);
    const std::string_view b(buf, static_cast<std::size_t>(n));
    auto twoByteMark = [&]() {
        if (b.substr(0, 2) == "\xFF\xFE") {
            encoding = TTextEncoding::Utf16LE;
            return 2;
        }
        if (b.substr(0, 2) == "\xFE\xFF") {
            encoding = TTextEncoding::Utf16BE;
            return 2;
        }
        return 0;
    };
    if (n < 2) return 0;
    if (n >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding = TTextEncoding::Utf8;
        return 3;
    }
    if (n == 4) {
        if (b == std::string_view("\xFF\xFE\x00\x00", 4)) {
            encoding = TTextEncoding::Utf16LE;
            return 4;
        }
        if (b == std::string_view("\x00\x00\xFE\xFF", 4)) {
            encoding = TTextEncoding::Utf16BE;
            return 4;
        }
    }
    return twoByteMark();
}

std::string SourceContextText(TLoc loc) {
    std::string text = "...\r\n";
    try {
        for (std::int32_t line = std::max(loc.Line - 10, 0); line <= loc.Line; ++line) {
            const TLoc at{loc.ModIndex, line};
            std::string row = std::to_string(LocRow(at));
            if (row.size() < 6) row.resize(6, ' ');
            text += row + LocLineText(at) + "\r\n";
        }
    } catch (const std::exception &) {
        // The lines read so far stay.
    }
    return text + "...";
}

} // namespace tav

#include "model/element_classes.h"

namespace tav {

void AddDirectiveNames(TStringList &list, const TAbsElement *element) {
    if (!element) return;
    for (std::string &name : DirectiveNames(element->Directives))
        list.Add(std::move(name));
}

std::string ElementVisibilityName(const TAbsElement *element) {
    return IsA<TAbsBaseElement>(element) ? VisibilityName(element->GetVisibility()) : std::string();
}

std::string ElementKindName(const TAbsElement *e) {
    std::string text;
    if (IsA<TDfmObject>(e)) text = "Control";
    if (IsExactly<TPascalConstant>(e)) {
        if (e->IsTypedConstant())
            text = "Typed Constant";
        else if (e->HasFlag(TElementFlag::ResourceString))
            text = "Resourcestring";
        else
            text = "Constant";
    }
    if (IsExactly<TJumpLabel>(e)) text = "Label";
    if (IsExactly<TModule>(e)) text = "Module";
    if (IsExactly<TModuleBlock>(e)) {
        switch (e->GetBlockKind()) {
        case 22:
            text = "Main Block";
            break;
        case 23:
            text = "Initialization";
            break;
        case 24:
            text = "Finalization";
            break;
        default:
            break;
        }
    }
    if (IsExactly<TPascalType>(e)) {
        const std::uint8_t kind = GetTypeKind(e);
        if (kind == ktInterface || kind == ktDispInterface)
            text = kind == ktInterface ? "Interface" : "Dispinterface";
        else
            text = kind == ktClass ? "Class" : "Type";
    }
    if (IsExactly<TPascalStrucProcedure>(e)) text = "Procedure";
    if (IsExactly<TPascalStrucFunction>(e)) text = "Function";
    if (IsExactly<TPascalConstructor>(e)) text = "Constructor";
    if (IsExactly<TPascalDestructor>(e)) text = "Destructor";
    if (IsExactly<TPascalVariable>(e)) text = "Variable";
    if (IsExactly<TPascalProperty>(e)) text = "Property";
    if (IsExactly<TPascalField>(e)) text = "Field";
    if (IsExactly<TPascalParameter>(e))
        text = ParamKindName(static_cast<const TPascalParameter *>(e)->GetParamKind());
    if (IsExactly<TPascalProcedure>(e)) text = "Procedure";
    if (IsExactly<TPascalFunction>(e)) text = "Function";
    return text;
}

TPascalIdKind ElementClassKind(const TAbsElement *e) noexcept {
    if (!e) return ikUnknown;
    switch (e->ElemClass()) {
    case TElemClass::PascalFunction:
    case TElemClass::PascalStrucFunction:
        return ikFunction;
    case TElemClass::PascalProcedure:
    case TElemClass::PascalStrucProcedure:
        return ikProcedure;
    case TElemClass::PascalConstructor:
        return ikConstructor;
    case TElemClass::PascalDestructor:
        return ikDestructor;
    case TElemClass::PascalOperator:
        return ikOperator;
    default:
        return ikUnknown;
    }
}

namespace {
std::string WithGenericCount(const TAbsElement *e, std::string name) {
    // A generic name already carries a suffix ("<2>" or "<K,V>"); it is replaced, never doubled. An
    // instance has no parameters of its own (it keeps the declaration's count): its name with the
    // arguments (TList<Integer>) is what tells it from the declaration and from other instances.
    const auto *base = As<TAbsBaseElement>(e);
    if (base && base->NumGenericParams > 0 && !base->IsGenericInstance()) {
        if (auto p = name.rfind('<'); p != std::string::npos && name.back() == '>') name.erase(p);
        name += "<" + std::to_string(base->NumGenericParams) + ">";
    }
    return name;
}
} // namespace

std::string GenericDisplayName(const TAbsElement *e) {
    return e ? WithGenericCount(e, e->GetName()) : std::string();
}

std::string GenericDisplayFullName(const TAbsElement *e) {
    return e ? WithGenericCount(e, e->GetFullName()) : std::string();
}

} // namespace tav

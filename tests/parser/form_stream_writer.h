// Writes binary form streams for tests: a small serialiser of the component stream, so that tests can
// build the binary twin of a text form and damaged streams byte by byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "parser/binary_form_reader.h"

namespace tav::testing {

class TFormStreamWriter {
public:
    std::string Bytes;

    TFormStreamWriter &Signature() { return Raw(kFormSignature); }
    TFormStreamWriter &Raw(std::string_view bytes) {
        Bytes += bytes;
        return *this;
    }
    TFormStreamWriter &Byte(std::uint8_t b) {
        Bytes += char(b);
        return *this;
    }
    TFormStreamWriter &LE(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            Byte(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    TFormStreamWriter &Type(TFormValueType t) { return Byte(std::uint8_t(t)); }
    TFormStreamWriter &ShortStr(std::string_view s) { return Byte(std::uint8_t(s.size())).Raw(s); }
    TFormStreamWriter &End() { return Byte(0); }

    // Object header; properties follow, then End(), then the children, then End().
    TFormStreamWriter &Object(std::string_view cls, std::string_view name, std::uint8_t flags = 0,
                              std::int32_t childPos = 0) {
        if (flags != 0) {
            Byte(0xF0 | flags);
            if (flags & kFormFlagChildPos) Int(childPos);
        }
        return ShortStr(cls).ShortStr(name);
    }
    TFormStreamWriter &Prop(std::string_view name) { return ShortStr(name); }

    // The smallest integer type that holds v.
    TFormValueType IntType(std::int64_t v) const {
        if (v >= INT8_MIN && v <= INT8_MAX) return TFormValueType::Int8;
        if (v >= INT16_MIN && v <= INT16_MAX) return TFormValueType::Int16;
        if (v >= INT32_MIN && v <= INT32_MAX) return TFormValueType::Int32;
        return TFormValueType::Int64;
    }
    TFormStreamWriter &Int(std::int64_t v) {
        const TFormValueType t = IntType(v);
        const int size = t == TFormValueType::Int8    ? 1
                         : t == TFormValueType::Int16 ? 2
                         : t == TFormValueType::Int32 ? 4
                                                      : 8;
        return Type(t).LE(std::uint64_t(v), size);
    }
    TFormStreamWriter &Ident(std::string_view s) { return Type(TFormValueType::Ident).ShortStr(s); }
    TFormStreamWriter &Str(std::string_view ansi) { return Type(TFormValueType::String).ShortStr(ansi); }
    TFormStreamWriter &LStr(std::string_view ansi) {
        return Type(TFormValueType::LString).LE(ansi.size(), 4).Raw(ansi);
    }
    TFormStreamWriter &Utf8Str(std::string_view utf8) {
        return Type(TFormValueType::Utf8String).LE(utf8.size(), 4).Raw(utf8);
    }
    TFormStreamWriter &WStr(std::u16string_view units) {
        Type(TFormValueType::WString).LE(units.size(), 4);
        for (char16_t c : units)
            LE(c, 2);
        return *this;
    }
    TFormStreamWriter &Binary(std::string_view data) {
        return Type(TFormValueType::Binary).LE(data.size(), 4).Raw(data);
    }
    TFormStreamWriter &Set(std::initializer_list<std::string_view> members) {
        Type(TFormValueType::Set);
        for (auto m : members)
            ShortStr(m);
        return End();
    }
    TFormStreamWriter &Double(double d, TFormValueType t = TFormValueType::Double) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        return Type(t).LE(bits, 8);
    }
    TFormStreamWriter &Single(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return Type(TFormValueType::Single).LE(bits, 4);
    }
    // An 80-bit extended value: 64-bit mantissa with explicit integer bit, then sign and biased exponent.
    TFormStreamWriter &Extended(std::uint64_t mantissa, std::uint16_t signExponent) {
        return Type(TFormValueType::Extended).LE(mantissa, 8).LE(signExponent, 2);
    }
    TFormStreamWriter &Currency(std::int64_t scaledBy10000) {
        return Type(TFormValueType::Currency).LE(std::uint64_t(scaledBy10000), 8);
    }

    // The 16-bit resource wrapping of a form file: type RCDATA, the upper-case form class as name.
    static std::string WithResourceHeader(std::string_view name, std::string_view data) {
        TFormStreamWriter w;
        w.Byte(0xFF).LE(10, 2).Raw(name).Byte(0).LE(0x1030, 2).LE(data.size(), 4).Raw(data);
        return w.Bytes;
    }
};

inline std::string ReadFormFixture(const std::string &name) {
    std::ifstream in(std::string(TAV_FIXTURES_DIR) + "/forms/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string WithCrLf(const std::string &text) {
    std::string r;
    for (char c : text) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

// The binary twin of tests/fixtures/forms/twin_form.dfm.
inline std::string FormTwinStream() {
    TFormStreamWriter w;
    w.Signature().Object("TForm1", "Form1", kFormFlagInherited);
    w.Prop("Left").Int(-8).Prop("Top").Int(70000).Prop("Width").Int(-40000).Prop("Tag").Int(5000000000);
    w.Prop("BorderIcons").Set({"biSystemMenu", "biHelp"});
    w.Prop("Font.Name").Str("Segoe UI");
    w.Prop("Caption").WStr(u"It's \u20AC 5\r\nnext");
    w.Prop("Greeting").Utf8Str("Gr\u00FC\u00DFe");
    w.Prop("Price").LStr("\x80"
                         "9");
    w.Prop("Hint").Str("");
    w.Prop("Visible")
        .Type(TFormValueType::False)
        .Prop("ShowHint")
        .Type(TFormValueType::True)
        .Prop("PopupMenu")
        .Type(TFormValueType::Nil);
    w.Prop("Scale").Extended(0xC000000000000000ull, 0x3FFF);
    w.Prop("OnClick").Ident("FormClick");
    w.Prop("Items.Strings").Type(TFormValueType::List).Str("one").Str("two").Int(3).End();
    std::string glyph;
    for (int i = 0; i < 32; ++i)
        glyph += char(i);
    glyph += "\xFF";
    glyph += '\0';
    w.Prop("Glyph.Data").Binary(glyph);
    w.Prop("Description")
        .Str("This caption is long enough to be split over more than one line by the writer");
    w.End();
    w.Object("TButton", "Button1", kFormFlagChildPos, 2)
        .Prop("Left")
        .Int(8)
        .Prop("OnClick")
        .Ident("Button1Click");
    w.End().End();
    w.Object("TFrame1", "Frame1", kFormFlagInline);
    w.Prop("Columns").Type(TFormValueType::Collection);
    w.Type(TFormValueType::List).Prop("Caption").Str("a").End();
    w.Int(3).Type(TFormValueType::List).Prop("Caption").Str("b").End();
    w.End();
    w.Prop("Empty").Type(TFormValueType::Collection).End();
    w.End();
    w.Object("TPanel", "Panel1").End();
    w.Object("TLabel", "Label1").Prop("FocusControl").Ident("Edit1").End().End();
    w.End();
    w.End();
    w.Object("TMenuItem", "").Prop("Caption").Str("x").End().End();
    w.End();
    w.End();
    return w.Bytes;
}

} // namespace tav::testing

#include "project/format_calls.h"

#include <memory>

#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/type_kinds.h"
#include "predefined/predefined_builder.h"
#include "source/location_helpers.h"

namespace tav {

namespace {

// The type of a value of a type kind. Procedural values count as pointers only where `procedural`.
TFormatArgType KindArgType(std::uint8_t kind, bool procedural) noexcept {
    if (IsIntegerKind(kind)) return atInteger;
    if (IsFloatKind(kind)) return atFloat;
    if (IsStringKind(kind) || IsCharKind(kind)) return atString;
    if (kind == ktPAnsiChar || kind == ktPWideChar) return atPointerToString;
    if (kind == ktPointer || (procedural && kind == ktProceduralType)) return atPointer;
    return atNone;
}

bool IsArrayKind(std::uint8_t kind) noexcept {
    return kind == ktArrayDyn || kind == ktArrayStat;
}

// The type a pointer-typed element points to: the base type of its type, else its own base type.
const TAbsElement *PointedToType(const TAbsTypedElement *e) noexcept {
    if (const auto *t = As<TAbsTypedElement>(e->PasType); t && t->BaseType && t->BaseType != t)
        return t->BaseType;
    if (e->BaseType && e->BaseType != e->PasType) return e->BaseType;
    return nullptr;
}

} // namespace

TFormatArgType FormatElementType(const TAbsElement *element) {
    if (!element) return atNone;
    if (const auto *func = As<TPascalFunction>(element)) {
        element = func->ResultVar.get();
        if (!element) return atNone;
    }
    const auto *typed = As<TAbsTypedElement>(element);
    if (!typed) return atNone;
    if (IsArrayKind(typed->PasTypeKind)) {
        const std::uint8_t baseKind = typed->BaseType && IsA<TAbsTypedElement>(typed->BaseType)
                                          ? GetTypeKind(typed->BaseType)
                                          : typed->BaseTypeKind;
        return KindArgType(baseKind, true);
    }
    if (IsA<TPascalType>(typed)) return KindArgType(typed->PasTypeKind, true);
    if (IsA<TAbsPascalVariable>(typed)) return KindArgType(typed->PasTypeKind, false);
    return atNone;
}

TFormatArgType FormatLiteralType(TToken tokenKind) noexcept {
    switch (tokenKind) {
    case TToken::toAnsiString:
    case TToken::toUnicodeString:
        return atString;
    case TToken::toInteger:
        return atInteger;
    case TToken::toFloat:
    case TToken::toDiv:
        return atFloat;
    default:
        return atNone;
    }
}

namespace {

TFormatArgType TokenType(const TFormatSegment &s, std::size_t i) {
    return s.Elements[i] ? FormatElementType(s.Elements[i]) : FormatLiteralType(s.Tokens[i]);
}

TFormatArgType ClassifySegment(const TFormatSegment &s) {
    const std::size_t n = s.Tokens.size();
    if (n == 0) return atNone;
    const TAbsElement *first = s.Elements[0];
    if (const auto *func = As<TPascalFunction>(first)) {
        TFormatArgType t = func->ResultVar ? FormatElementType(func->ResultVar.get()) : atNone;
        if (t == atInteger)
            for (std::size_t i = 1; i < n; ++i)
                if (s.Tokens[i] == TToken::toDiv) return atFloat;
        return t;
    }
    if (n == 1) return TokenType(s, 0);
    TFormatArgType result = atNone;
    if (const auto *typed = As<TAbsTypedElement>(first); typed && s.Tokens[1] == TToken::toCaret) {
        const std::uint8_t k = typed->PasTypeKind;
        if (k == ktPAnsiChar || k == ktPointer || k == ktPWideChar)
            result = FormatElementType(PointedToType(typed));
    }
    if (result != atNone) return result;
    for (std::size_t i = 0; i < n; ++i)
        if (TokenType(s, i) == atFloat) return atFloat;
    result = TokenType(s, n - 1);
    if (result == atPointer || result == atPointerToString)
        for (TToken t : s.Tokens)
            if (t == TToken::toMultiply || t == TToken::toPlus || t == TToken::toMinus) return atInteger;
    return result;
}

} // namespace

void ClassifyFormatArguments(TRawFormatCall &call) {
    for (TFormatArg &arg : call.Args)
        arg.ArgType = ClassifySegment(arg.Segment);
}

bool TFormatCallCollector::IsFormatCall(const TAbsElement *callee, TLoc loc) const {
    return callee && Predefined().Routines.Is(TRoutineField::Format, callee) && IsLocReported(loc);
}

void TFormatCallCollector::BeginCall(TAbsElement *callee, TLoc loc) {
    TRawFormatCall call;
    call.Callee = callee;
    call.Loc = loc;
    Calls.push_back(std::move(call));
    CountQueries.emplace_back();
}

void TFormatCallCollector::AddFormatText(TToken tokenKind, const TAbsElement *element,
                                         std::string_view text) {
    if (Calls.empty()) return;
    std::string &formatText = Calls.back().FormatText;
    const bool unknown = formatText == "?";
    switch (tokenKind) {
    case TToken::toAnsiString:
    case TToken::toUnicodeString:
        if (unknown) formatText.clear();
        formatText += text;
        break;
    case TToken::toSymbol:
        if (const auto *constant = As<TPascalConstant>(element)) {
            if (constant->ValueKey < 0 || !AnalysisGlobals || !AnalysisGlobals->Literals) break;
            if (unknown) formatText.clear();
            formatText += AnalysisGlobals->Literals->GetString(constant->ValueKey);
        } else if (unknown) {
            formatText.clear();
        }
        break;
    default:
        break;
    }
}

void TFormatCallCollector::BeginArgument() {
    if (Calls.empty()) return;
    Calls.back().Args.emplace_back();
    CountQueries.back().clear();
}

// A token recorded with `insert` belongs before the tokens that its designator recorded. The parser asks
// for the token count right before and right after the designator; the insertion point is the count it
// was told before, the latest answer below the present count.
void TFormatCallCollector::AddArgumentToken(TToken tokenKind, TAbsElement *element, bool insert) {
    if (Calls.empty() || Calls.back().Args.empty()) return;
    TFormatSegment &s = Calls.back().Args.back().Segment;
    std::size_t pos = s.Tokens.size();
    if (insert) {
        std::vector<int> &queries = CountQueries.back();
        while (!queries.empty() && queries.back() >= static_cast<int>(pos))
            queries.pop_back();
        pos = queries.empty() ? 0 : static_cast<std::size_t>(queries.back());
        if (!queries.empty()) queries.pop_back();
    }
    s.Tokens.insert(s.Tokens.begin() + static_cast<std::ptrdiff_t>(pos), tokenKind);
    s.Elements.insert(s.Elements.begin() + static_cast<std::ptrdiff_t>(pos), element);
}

int TFormatCallCollector::CurrentArgTokenCount() const noexcept {
    if (Calls.empty() || Calls.back().Args.empty()) return 0;
    const int count = static_cast<int>(Calls.back().Args.back().Segment.Tokens.size());
    try {
        CountQueries.back().push_back(count);
    } catch (...) {
        // Without the note an inserted token goes to the start of the argument; nothing else suffers.
    }
    return count;
}

void TFormatCallCollector::EndCall() {
    if (Calls.empty()) return;
    auto call = std::make_unique<TRawFormatCall>(std::move(Calls.back()));
    Calls.pop_back();
    CountQueries.pop_back();
    ClassifyFormatArguments(*call);
    if (AnalysisGlobals) AnalysisGlobals->FormatCalls.push_back(std::move(call));
}

void TFormatCallCollector::Reset() noexcept {
    Calls.clear();
    CountQueries.clear();
}

TFormatCallCollector &FormatCallCollector() {
    static TFormatCallCollector collector;
    return collector;
}

} // namespace tav

#include "model/code_element.h"

#include <algorithm>
#include <array>
#include <bit>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/debug_texts.h"
#include "model/element_classes.h"
#include "model/element_names.h"
#include "model/source_locator.h"

namespace tav {

const char *ElemClassName(TElemClass tag) noexcept {
    static constexpr std::array<const char *, 24> names = {
        "TAbsElement",
        "TDfmObject",
        "TModule",
        "TAbsBaseElement",
        "TJumpLabel",
        "TAbsTypedElement",
        "TPascalType",
        "TAbsPascalVariable",
        "TPascalVariable",
        "TPascalFieldInstance",
        "TPascalPropertyInstance",
        "TPascalField",
        "TPascalProperty",
        "TPascalParameter",
        "TPascalConstant",
        "TAbsSubprog",
        "TModuleBlock",
        "TPascalProcedure",
        "TPascalStrucProcedure",
        "TPascalFunction",
        "TPascalStrucFunction",
        "TPascalOperator",
        "TPascalConstructor",
        "TPascalDestructor",
    };
    const auto i = static_cast<std::size_t>(tag);
    return i < names.size() ? names[i] : "?";
}

// ---- Names

std::uint64_t NameChangeCount = 0;

namespace {

// The number of leading bytes below 0x80, at most `limit`: there, character i is byte i.
std::size_t AsciiPrefix(std::string_view s, std::size_t limit) noexcept {
    const std::size_t n = std::min(s.size(), limit);
    std::size_t i = 0;
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

// Upper-cases the "a".."z" at the characters the mask names. Only the characters up to the last one named
// are looked at; in the ASCII prefix only the named ones.
void ApplyCaseMaskInPlace(std::string &text, std::uint64_t mask) {
    if (mask == 0) return;
    const std::size_t ascii = AsciiPrefix(text, 64 - static_cast<std::size_t>(std::countl_zero(mask)));
    const std::uint64_t inPrefix = ascii < 64 ? mask & ((std::uint64_t(1) << ascii) - 1) : mask;
    for (std::uint64_t m = inPrefix; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        text[i] = AsciiUpper(text[i]);
    }
    std::size_t pos = ascii;
    for (unsigned i = static_cast<unsigned>(ascii); i < 64 && (mask >> i) != 0 && pos < text.size(); ++i) {
        const std::size_t at = pos;
        Utf8Next(text, pos);
        if ((mask >> i) & 1u) text[at] = AsciiUpper(text[at]);
    }
}

} // namespace

std::uint64_t NameCaseMask(std::string_view name) noexcept {
    std::uint64_t mask = 0;
    const std::size_t limit = std::min(name.size(), std::size_t(64));
    std::size_t ascii = 0;
    for (; ascii < limit; ++ascii) {
        const auto c = static_cast<unsigned char>(name[ascii]);
        if (c >= 0x80) break;
        mask |= std::uint64_t(static_cast<unsigned char>(c - 'A') < 26) << ascii; // no branch per letter
    }
    std::size_t pos = ascii;
    for (unsigned i = static_cast<unsigned>(ascii); i < 64 && pos < name.size(); ++i) {
        const char32_t c = Utf8Next(name, pos);
        if (c >= U'A' && c <= U'Z') mask |= std::uint64_t(1) << i;
    }
    return mask;
}

std::string ApplyCaseMask(std::string_view lower, std::uint64_t mask) {
    std::string text(lower);
    ApplyCaseMaskInPlace(text, mask);
    return text;
}

void TAbsElement::SetName(std::string_view name) {
    if (name.empty()) return;
    if (!AnalysisGlobals) throw Exception("No analysis context to intern the name " + std::string(name));
    const std::int32_t id = AnalysisGlobals->Identifiers->AddLowerCase(name);
    if (NameId != 0 && NameId != id) ++NameChangeCount;
    const std::uint64_t mask = NameCaseMask(name);
    if (id != NameId || mask != CaseMask) CachedName.clear();  // a renamed element reads its new name
    NameId = id;
    CaseMask = mask;
    if (FiledAsMember) NoteMemberName(id);
}

namespace {

// The lower-cased text of a name id in the current identifier table; empty without a context (the
// table of a freed context is never read) or for an id the table does not hold.
void IdentifierTextInto(std::int32_t nameId, std::string &text) {
    if (nameId <= 0 || !AnalysisGlobals || nameId >= AnalysisGlobals->Identifiers->GetCount())
        text.clear();
    else
        AsciiLowerInto(AnalysisGlobals->Identifiers->GetString(nameId), text);
}

std::string IdentifierText(std::int32_t nameId) {
    std::string text;
    IdentifierTextInto(nameId, text);
    return text;
}

std::string CutBeforeAngle(std::string text) {
    if (auto p = text.find('<'); p != std::string::npos) text.erase(p);
    return text;
}

} // namespace

std::string GenericParamsText(const TAbsElement *element) {
    const auto *base = As<TAbsBaseElement>(element);
    if (!base || !base->GenericParams || base->GenericParams->empty()) return {};
    std::string text = "<";
    for (const TPascalType *p : *base->GenericParams) {
        text += p ? p->GetName() : "?";
        text += ',';
    }
    text.back() = '>';
    return text;
}

std::string MakeGenericInstanceName(const TAbsElement *element, const std::vector<TAbsElement *> &args) {
    std::string text = CutBeforeAngle(element->GetName());
    if (args.empty()) return text;
    text += '<';
    for (const TAbsElement *a : args) {
        text += a ? a->GetName() : "?";
        text += ',';
    }
    text.back() = '>';
    return text;
}

std::string TAbsElement::GetName() const {
    if (!CachedName.empty()) return CachedName;
    std::string text = IdentifierText(NameId);
    ApplyCaseMaskInPlace(text, CaseMask);
    const auto *base = As<TAbsBaseElement>(this);
    if (base && base->IsGenericDeclaration()) {
        text = CutBeforeAngle(std::move(text));
        if (AnalysisGlobals && AnalysisGlobals->ShowGenericParamNames)
            text += GenericParamsText(this);
        else
            text += "<" + std::to_string(base->NumGenericParams) + ">";
        return text;
    }
    // A name read without a context is not kept: the next build's table may know it.
    if (base && base->IsGenericInstance()) return text;
    if (AnalysisGlobals && !AnalysisGlobals->NamesShared) CachedName = text;
    return text;
}

std::string_view TAbsElement::ReadName(std::string &scratch) const {
    if (CachedName.empty()) {
        const auto *base = As<TAbsBaseElement>(this);
        if (!(base && (base->IsGenericDeclaration() || base->IsGenericInstance())) && AnalysisGlobals &&
            !AnalysisGlobals->NamesShared) {
            // The name GetName makes and keeps, made in the place it is kept.
            IdentifierTextInto(NameId, CachedName);
            ApplyCaseMaskInPlace(CachedName, CaseMask);
            return CachedName;
        }
        scratch = GetName();
        if (CachedName.empty()) return scratch;
    }
    return CachedName;
}

std::string TAbsElement::GetModuleName() const {
    return LocShortSourceName(DeclBegins);
}

std::string TAbsElement::GetShortModuleName() const {
    std::string name = GetModuleName();
    if (auto p = name.rfind('.'); p != std::string::npos) name.erase(0, p + 1);
    return name;
}

bool NameTextInPlace(const TAbsElement *element, std::string_view &text) noexcept {
    if (!element) return false;
    if (!element->CachedName.empty()) {
        text = element->CachedName;
        return true;
    }
    const auto *base = As<TAbsBaseElement>(element);
    if (base && base->IsGenericDeclaration()) return false;
    const std::int32_t id = element->NameId;
    text = id > 0 && AnalysisGlobals && id < AnalysisGlobals->Identifiers->GetCount()
               ? std::string_view(AnalysisGlobals->Identifiers->GetString(id))
               : std::string_view();
    return true;
}

// The name is read once per element and kept; later tests compare in place, the exact compare first.
bool NameDiffersInCaseOnly(const TAbsElement *element, std::string_view s) {
    if (!element) return false;
    std::string scratch;
    const std::string_view name = element->ReadName(scratch);
    return !name.empty() && name != s && SameTextAscii(name, s);
}

std::string TAbsElement::GetScopeName() const {
    return ScopeName(GetScope());
}
std::string TAbsElement::GetVisibilityText() const {
    return VisibilityName(GetVisibility());
}

// ---- Construction, locations, pooling

void TAbsElement::Init(std::string_view name, TLoc loc) {
    SetDeclLoc(loc);
    if (!name.empty()) SetName(name);
}

void TAbsElement::SetDeclLoc(TLoc loc) noexcept {
    DeclBegins = loc;
    DeclEndLine = loc.Line;
    SetDeclared(loc.ModIndex != SystemModIndex && loc.ModIndex != -1);
}

TModIndex TAbsElement::GetModIdx() const noexcept {
    if (IsDeclared()) return DeclBegins.ModIndex;
    return IsPredefined() ? SystemModIndex : -1;
}

bool TAbsElement::ContainsLoc(TLoc loc) const noexcept {
    return loc.ModIndex == DeclBegins.ModIndex && DeclBegins.Line <= loc.Line && loc.Line <= DeclEndLine;
}

void TAbsElement::MarkIntrinsic(bool on) noexcept {
    if (!on) return;
    Flags.Include(TElementFlag::Intrinsic);
    Flags.Include(TElementFlag::Predefined);
}

void TAbsElement::Clear() {
    DeclBegins = LocNone;
    DeclEndLine = 0;
    Directives = 0;
    Flags.Clear();
    CachedName.clear();
    NameId = 0;
    Tag = 0;
    CaseMask = 0;
}

void TAbsElement::Assign(const TAbsElement &source, TObjectHandler *, TLoc newLoc, TParserContext *) {
    Directives = source.Directives;
    DeclBegins = newLoc;
    DeclEndLine = newLoc.Line;
    Flags = source.Flags;
    SetPredefined(false);
    SetDeclared(true);
    NameId = source.NameId;
    if (FiledAsMember) NoteMemberName(NameId);
    Tag = source.Tag;
    CaseMask = source.CaseMask;
}

std::string TAbsElement::GetDebugText() const {
    return ElemDebugName(this);
}

} // namespace tav

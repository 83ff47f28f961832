#include "parser/dfm_parser.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "foundation/exceptions.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_lists.h"
#include "model/element_pools.h"
#include "model/element_tests.h"
#include "parser/binary_form_reader.h"
#include "parser/keywords.h"
#include "parser/symbol_finder.h"

namespace tav {

namespace {

// In the order of TDfmParser::TFormWord.
constexpr std::string_view kFormWords[] = {
    "action",
    "bordericons",
    "borderstyle",
    "bsdialog",
    "bsnone",
    "bssingle",
    "bssizeable",
    "bssizetoolwin",
    "bstoolwindow",
    "caption",
    "false",
    "focuscontrol",
    "font.name",
    "formstyle",
    "fsmdichild",
    "fsmdiform",
    "fsnormal",
    "fsstayontop",
    "height",
    "helpcontext",
    "hint",
    "item",
    "left",
    "modalresult",
    "name",
    "onclick",
    "parentshowhint",
    "podefault",
    "podefaultposonly",
    "podefaultsizeonly",
    "podesigned",
    "podesktopcenter",
    "pomainformcenter",
    "poownerformcenter",
    "poscreencenter",
    "position",
    "shortcut",
    "showaccelchar",
    "showhint",
    "taborder",
    "tabstop",
    "top",
    "true",
    "width",
};

std::uint8_t TargetCode() noexcept {
    return AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
}

} // namespace

TFormInteger FormIntegerValue(std::string_view text, std::int32_t &value) noexcept {
    value = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const bool hex = !text.empty() && text[0] == '$';
    if (hex) text.remove_prefix(1);
    if (text.empty()) return TFormInteger::NotInteger;
    std::uint64_t magnitude = 0;
    bool tooLarge = false;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return TFormInteger::NotInteger;
        magnitude = magnitude * (hex ? 16 : 10) + std::uint64_t(digit);
        if (magnitude > 0xFFFFFFFFull) tooLarge = true;
        magnitude = std::min<std::uint64_t>(magnitude, 0x100000000ull);
    }
    if (tooLarge) return TFormInteger::OutOfRange;
    std::int64_t v;
    if (hex) {
        v = std::int64_t(std::int32_t(std::uint32_t(magnitude))); // $FFFFFFFF is -1
    } else {
        v = std::int64_t(magnitude);
        if (v > (negative ? 2147483648LL : 2147483647LL)) return TFormInteger::OutOfRange;
    }
    value = std::int32_t(negative ? -v : v);
    return TFormInteger::Ok;
}

TDfmParser::TDfmParser(const ILineSource &formLines, TSymbolFinder *symbolFinder, const TFormUses &uses)
    : TAbstractParser(formLines.GetLineCount() > 0 ? formLines.GetSourceName(0) : std::string()),
      FFormLines(formLines), FSymbolFinder(symbolFinder), FUses(uses) {
    for (int i = 0; i < fwCount; ++i)
        FIds[i] = Intern(kFormWords[i]);
}

int TDfmParser::Intern(std::string_view text) {
    return AnalysisGlobals->Identifiers->AddLowerCase(text);
}

bool TDfmParser::IsHeaderKeyword(TKeywordCode keyword) const noexcept {
    const std::uint8_t target = TargetCode();
    return keyword == Kw::Object || (keyword == Kw::Inline && target >= 5) ||
           (keyword == Kw::Inherited && target >= 2);
}

bool TDfmParser::IsHeaderWord(std::string_view word) const noexcept {
    const std::uint8_t target = TargetCode();
    return SameTextAscii(word, "object") || (target >= 5 && SameTextAscii(word, "inline")) ||
           (target >= 2 && SameTextAscii(word, "inherited"));
}

// Objects and collection items nest through recursion: a form nested deeper than any real one is broken.
void TDfmParser::EnterLevel() {
    if (++Level > kMaxFormNesting) Error(263);
}

void TDfmParser::ReportLineProgress() {
    const std::int32_t line = Location().Line;
    if (AnalysisGlobals && AnalysisGlobals->OnLineProgress)
        AnalysisGlobals->OnLineProgress(line + 1, line - FLastReportedLine);
    FLastReportedLine = line;
}

void TDfmParser::Parse(IByteSource &stream, TModIndex modIndex) {
    ModIndex = modIndex;
    InitKeywordsForTarget(); // the header words follow the build's target
    StartModule(stream);
    // The tokenizer's own errors name the form file and its rows.
    Tokenizer().SetLinePlaces(&FFormLines);
    RootObject = nullptr;
    if (FSymbolFinder) FSymbolFinder->SetNoGenericRetry(true);
    const auto finish = [this] {
        if (FSymbolFinder) FSymbolFinder->SetNoGenericRetry(false);
        ReportLineProgress();
        ResolveAncestorForms();
    };
    try {
        NextToken();
        while (Token().Kind != TToken::toEndOfFile) {
            if (Token().Kind == TToken::toSymbol) {
                ReportLineProgress();
                const TKeywordCode keyword = Token().Keyword;
                if (IsHeaderKeyword(keyword)) {
                    EnterLevel();
                    ParseObject(RootObject, keyword == Kw::Inherited);
                } else if (keyword == Kw::End) {
                    break;
                }
            }
            NextToken();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TDfmParser::ParseObject(TDfmObject *parent, bool isInherited) {
    if (parent) parent->SetDfmParent(true);
    NextToken();
    if (Token().Kind == TToken::toEndOfFile) Error(264);
    if (Token().Kind != TToken::toSymbol) Error(263);
    const std::string objectName(Token().Text);
    TDfmObject *obj = NewDfmObject(objectName, Location());
    AnalysisGlobals->IdLists[ilDfmObjects]->Add(obj);
    obj->SetFormInherited(isInherited);
    obj->Parent = parent;
    obj->Level = std::uint16_t(Level);
    if (Level == 1)
        RootObject = obj;
    else
        obj->OwnerForm = RootObject;
    NextToken();
    // The object's name goes into the unit's scope. An unnamed object (only its class given) is not
    // bound: its class name would hide the class itself from this and every later object.
    const bool classOnly = Token().Kind == TToken::toSymbol && Token().Keyword != Kw::End;
    if (FSymbolFinder && !classOnly) FSymbolFinder->AddSymbol(obj);
    bool first;
    switch (Token().Kind) {
    case TToken::toColon:
        NextToken();
        if (Token().Kind != TToken::toSymbol) Error(261);
        ResolveClass(*obj, Token().Text, Token().IdentId);
        first = true;
        while (ParseItem(*obj, first)) {
        }
        return;
    case TToken::toSymbol:
        if (Token().Keyword == Kw::End) break;
        // Only a class was given.
        ResolveClass(*obj, objectName, obj->NameId);
        obj->SetName("-noname-");
        first = false;
        while (ParseItem(*obj, first)) {
        }
        return;
    case TToken::toLeftBrack:
        ReadBracketed();
        break;
    default:
        Error(262);
    }
    // The object ends without items (its end was read, or a bracketed group stood for them).
    --Level;
}

bool TDfmParser::ParseItem(TDfmObject &obj, bool &first) {
    std::string name;
    if (first) {
        name = ReadQualifiedName();
    } else {
        name = Token().Text;
        while (StatementBuf().PeekNext().Kind == TToken::toDot) {
            NextToken();
            name += '.';
            NextToken();
            name += Token().Text;
        }
        first = true;
    }
    // The text ends before the object's end.
    if (Token().Kind == TToken::toEndOfFile) Error(264);
    if (Token().Kind != TToken::toSymbol) {
        if (Token().Kind == TToken::toLeftBrack) ReadBracketed();
        return true;
    }
    if (SameTextAscii(name, "end")) {
        --Level;
        return false;
    }
    const int nameId = Intern(name);
    if (IsHeaderWord(name)) {
        EnterLevel();
        ParseObject(&obj, SameTextAscii(name, "inherited"));
        return true;
    }
    NextToken();
    if (Token().Kind != TToken::toEquals) return true;
    std::string value = ReadQualifiedName();
    for (;;) {
        switch (Token().Kind) {
        case TToken::toSymbol:
            IdentifierValue(obj, name, nameId, value);
            return true;
        case TToken::toAnsiString:
        case TToken::toUnicodeString:
            StringValue(obj, name, nameId);
            return true;
        case TToken::toInteger:
            IntegerValue(obj, nameId, value);
            return true;
        case TToken::toLeftPar:
            obj.PropValues.Add(name + ";" + ReadParenthesized());
            return true;
        case TToken::toLeftBrack: {
            const std::string set = ReadBracketed();
            obj.PropValues.Add(name + ";" + set);
            if (nameId == Id(fwBorderIcons) && obj.HasNoOwnerForm()) {
                std::uint8_t icons = 0;
                if (set.find("biSystemMenu") != std::string::npos) icons += 2;
                if (set.find("biMinimize") != std::string::npos) icons += 4;
                if (set.find("biMaximize") != std::string::npos) icons += 8;
                if (set.find("biHelp") != std::string::npos) icons += 16;
                obj.BorderIcons = icons;
            }
            return true;
        }
        case TToken::toDot:
            value = ReadQualifiedName();
            continue;
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toRightChevron:
            Error(265);
        case TToken::toLeftChevron:
            if (TargetCode() < 1) Error(265);
            while (ParseCollectionItem(static_cast<TDfmObject *>(obj.Parent))) {
            }
            return true;
        default:
            return true; // real numbers, binary data and the rest are not recorded
        }
    }
}

void TDfmParser::IntegerValue(TDfmObject &obj, int nameId, const std::string &value) {
    std::int32_t n;
    const TFormInteger kind = FormIntegerValue(value, n);
    obj.PropValues.Add(value);
    const bool needs32Bits = nameId == Id(fwLeft) || nameId == Id(fwTop) || nameId == Id(fwWidth) ||
                             nameId == Id(fwHeight) || nameId == Id(fwTabOrder) ||
                             nameId == Id(fwHelpContext) || nameId == Id(fwShortCut) ||
                             nameId == Id(fwModalResult);
    // A number too large for the property it sets: the form is broken.
    if (kind == TFormInteger::OutOfRange && needs32Bits) Error(265);
    if (nameId == Id(fwName))
        obj.SetName(Token().Text);
    else if (nameId == Id(fwLeft))
        obj.Left = n;
    else if (nameId == Id(fwTop))
        obj.Top = n;
    else if (nameId == Id(fwWidth))
        obj.Width = n;
    else if (nameId == Id(fwHeight))
        obj.Height = n;
    else if (nameId == Id(fwTabOrder))
        obj.TabOrder = std::int16_t(n);
    else if (nameId == Id(fwHelpContext))
        obj.HelpContext = n;
    else if (nameId == Id(fwShortCut))
        obj.ShortCut = std::int16_t(n);
    else if (nameId == Id(fwModalResult))
        obj.ModalResult = n;
}

void TDfmParser::IdentifierValue(TDfmObject &obj, const std::string &name, int nameId,
                                 const std::string &value) {
    obj.PropValues.Add(name + ";" + value);
    const int valueId = Intern(value);
    ResolveValueReference(value, valueId);
    const auto boolFlag = [&](void (TAbsElement::*set)(bool)) {
        if (valueId == Id(fwFalse))
            (obj.*set)(false);
        else if (valueId == Id(fwTrue))
            (obj.*set)(true);
    };
    const auto pick = [&](std::uint8_t &field,
                          std::initializer_list<std::pair<TFormWord, std::uint8_t>> values) {
        if (!obj.HasNoOwnerForm()) return;
        for (const auto &[word, code] : values)
            if (valueId == Id(word)) field = code;
    };
    if (nameId == Id(fwShowHint)) boolFlag(&TAbsElement::SetShowHint);
    if (nameId == Id(fwParentShowHint)) boolFlag(&TAbsElement::SetParentShowHint);
    if (nameId == Id(fwTabStop))
        boolFlag(&TAbsElement::SetTabStop);
    else if (nameId == Id(fwShowAccelChar))
        boolFlag(&TAbsElement::SetShowAccelChar);
    else if (nameId == Id(fwFocusControl))
        obj.SetHasFocusControl(!value.empty());
    else if (nameId == Id(fwOnClick))
        obj.SetHasOnClickEvent(!value.empty());
    else if (nameId == Id(fwName))
        obj.SetName(value);
    else if (nameId == Id(fwAction))
        obj.ActionKey = valueId;
    else if (nameId == Id(fwBorderStyle))
        pick(obj.BorderStyle, {{fwBsDialog, 4},
                               {fwBsNone, 1},
                               {fwBsSingle, 2},
                               {fwBsSizeable, 3},
                               {fwBsSizeToolWin, 6},
                               {fwBsToolWindow, 5}});
    else if (nameId == Id(fwFormStyle))
        pick(obj.FormStyle, {{fwFsNormal, 1}, {fwFsMdiChild, 2}, {fwFsMdiForm, 3}, {fwFsStayOnTop, 4}});
    else if (nameId == Id(fwPosition))
        pick(obj.Position, {{fwPoDesigned, 1},
                            {fwPoDefault, 2},
                            {fwPoDefaultPosOnly, 3},
                            {fwPoDefaultSizeOnly, 4},
                            {fwPoScreenCenter, 5},
                            {fwPoDesktopCenter, 6},
                            {fwPoMainFormCenter, 7},
                            {fwPoOwnerFormCenter, 8}});
}

void TDfmParser::StringValue(TDfmObject &obj, const std::string &name, int nameId) {
    const std::string_view text = Token().Text;
    if (nameId == Id(fwCaption))
        obj.CaptionKey = AnalysisGlobals->Literals->Add(text);
    else if (nameId == Id(fwFontName))
        obj.FontNameKey = AnalysisGlobals->Literals->Add(text);
    if (nameId == Id(fwHint)) obj.SetHasHint(!text.empty());
    obj.PropValues.Add(name + ";'" + std::string(text) + "'");
    // Only the first part of a string split over several lines is recorded.
    for (;;) {
        const TToken next = StatementBuf().PeekNext().Kind;
        const bool continues = next == TToken::toAnsiString || next == TToken::toUnicodeString ||
                               (next != TToken::toEquals && IsOperatorOrEqualsKind(next));
        if (!continues) return;
        NextToken();
    }
}

bool TDfmParser::ParseCollectionItem(TDfmObject *parent) {
    NextToken();
    if (Token().Kind == TToken::toEndOfFile) Error(260);
    if (Token().Kind == TToken::toRightChevron) return false;
    if (Token().Kind != TToken::toSymbol) Error(259);
    if (Token().IdentId != Id(fwItem)) Error(258);
    EnterLevel();
    TDfmObject *item = NewDfmObject("", Location());
    item->Parent = parent;
    item->Level = std::uint16_t(Level);
    bool first = true;
    while (ParseItem(*item, first)) {
    }
    return true;
}

TAbsElement *TDfmParser::FindSymbol(int nameId) {
    if (!FSymbolFinder) return nullptr;
    bool isSelf = false;
    return FSymbolFinder->FindSymbol(nameId, isSelf, nullptr, -1, true, false);
}

TAbsElement *TDfmParser::FindFormClassMember(int nameId) const {
    auto *formClass = RootObject ? As<TPascalType>(RootObject->DfmType) : nullptr;
    return formClass ? formClass->FindMember(nameId, nullptr, nullptr, false, -1, false) : nullptr;
}

// The class of the object being created: the type of that name in the unit's scope, else the
// placeholder type of the name. The form class's field for the component counts as used by the form.
void TDfmParser::ResolveClass(TDfmObject &obj, std::string_view className, int classNameId) {
    TAbsElement *found = FindSymbol(classNameId);
    if (!IsType(found)) found = nullptr;
    if (!found) {
        TPascalType *&placeholder = FPlaceholders[classNameId >= 0 ? classNameId : Intern(className)];
        if (!placeholder) {
            placeholder = NewPascalType(className, LocNone, Ord(TElementFlag::ModuleGlobal_Scope), ktUnknown);
            AnalysisGlobals->IdLists[ilTypes]->Add(placeholder);
            if (FSymbolFinder) FSymbolFinder->AddSymbol(placeholder);
        }
        found = placeholder;
    }
    obj.DfmType = found;
    // For the form itself the root is the object being created: its class is searched for a field named
    // like the form.
    TAbsElement *field = FindFormClassMember(obj.NameId);
    if (IsField(field)) field->SetFormRef(true);
}

// What an identifier value names: a member of the form class (an event handler, a linked component), or
// for a dotted value the element of its prefix (a data module of another unit, whose uses entry is marked).
void TDfmParser::ResolveValueReference(const std::string &value, int valueId) {
    const bool dotted = value.find('.') != std::string::npos;
    const bool hasFormClass = RootObject && RootObject->DfmType;
    TAbsElement *member = nullptr;
    if (hasFormClass) member = dotted ? MarkUnitOfPrefix(value) : FindFormClassMember(valueId);
    if (IsBaseElement(member))
        member->SetFormRef(true);
    else if (dotted && !hasFormClass)
        MarkUnitOfPrefix(value);
}

TAbsElement *TDfmParser::MarkUnitOfPrefix(const std::string &value) {
    std::string prefix = value.substr(0, value.find('.'));
    AsciiLowerInto(prefix, FLower);
    TAbsElement *element = FindSymbol(AnalysisGlobals->Identifiers->IndexOf(FLower));
    if (!element) return nullptr;
    const TModIndex unit = element->GetModIdx();
    const auto mark = [unit](const TStringList *uses, std::vector<void *> *usage, int value) {
        if (!uses) return false;
        for (int i = 0; i < uses->GetCount(); ++i) {
            if (ListObjectToInt(uses->GetObject(i)) != unit) continue;
            if (usage) {
                if (std::size_t(i) >= usage->size()) usage->resize(std::size_t(i) + 1, nullptr);
                (*usage)[std::size_t(i)] = IntToListObject(value);
            }
            return true;
        }
        return false;
    };
    if (!mark(FUses.InterfaceUses, FUses.InterfaceUsesUsage, 1))
        mark(FUses.ImplementationUses, FUses.ImplementationUsesUsage, 2);
    return element;
}

void TDfmParser::ResolveAncestorForms() {
    const TIdList &objects = *AnalysisGlobals->IdLists[ilDfmObjects];
    for (int i = 0; i < objects.GetCount(); ++i) {
        auto *o = static_cast<TDfmObject *>(objects.GetItem(i));
        if (o->GetModIdx() != ModIndex || !o->HasNoOwnerForm() || !o->IsFormInherited()) continue;
        const auto *type = As<TAbsBaseElement>(o->DfmType);
        if (!type || !type->Owner) continue;
        for (int j = 0; j < objects.GetCount(); ++j) {
            auto *x = static_cast<TDfmObject *>(objects.GetItem(j));
            if (x->DfmType == type->Owner) {
                o->AncestorForm = x;
                break;
            }
        }
    }
}

std::string TDfmParser::ErrorMessage(int code) const {
    const TLoc loc = Location();
    std::string text = "DFM Syntax error #" + std::to_string(code) + " (" + std::string(Token().Text) + ") at " +
                       FFormLines.GetSourceName(loc.Line) + " row " +
                       std::to_string(FFormLines.GetRow(loc.Line)) + "...\r\n";
    for (std::int32_t line = std::max(loc.Line - 10, 0); line <= loc.Line && line < FFormLines.GetLineCount();
         ++line) {
        std::string row = std::to_string(FFormLines.GetRow(line));
        if (row.size() < 6) row.resize(6, ' ');
        text += row;
        text += FFormLines.GetLineText(line);
        text += "\r\n";
    }
    return text + "...";
}

} // namespace tav

// Declared values: the initial values of constants, variables and parameters. Nothing is evaluated: the
// value's literal texts and the texts of the constants it names make the declared constant's value text,
// an untyped constant takes its kind from its first literal, names are resolved so that they get their
// references, and string literals, resource strings and interface GUIDs are recorded. The hint directives
// that may follow a value are given to every element of the declaration.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/string_helpers.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/parser_context.h"
#include "predefined/simple_types.h"
#include "source/location_helpers.h"

namespace tav {

namespace {

// The GUID of a text that IsGUIDString accepted: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
TGuid ParseGuidText(std::string_view s) {
    auto hex = [&](std::size_t pos, std::size_t len) {
        return static_cast<std::uint32_t>(std::strtoul(std::string(s.substr(pos, len)).c_str(), nullptr, 16));
    };
    TGuid g;
    g.D1 = hex(1, 8);
    g.D2 = static_cast<std::uint16_t>(hex(10, 4));
    g.D3 = static_cast<std::uint16_t>(hex(15, 4));
    g.D4[0] = static_cast<std::uint8_t>(hex(20, 2));
    g.D4[1] = static_cast<std::uint8_t>(hex(22, 2));
    for (std::size_t i = 0; i < 6; ++i)
        g.D4[2 + i] = static_cast<std::uint8_t>(hex(25 + 2 * i, 2));
    return g;
}

} // namespace

void TCodeParser::ParseDeclaredValue(TAbsElement *element, TPascalType *typeElement, bool stopAtComma,
                                     bool stopAtColon, bool readHints, bool stopAtClauseWords) {
    TParserToken &t = Token();
    TPContext &ctx = Context();
    auto *typed = As<TAbsTypedElement>(element);
    auto *constant = As<TPascalConstant>(element);
    std::string valueText;
    auto addDirective = [&](TDirective d) {
        for (TAbsElement *e : ctx.DeclarationList)
            if (e) e->Directives |= DirectiveBit(d);
    };
    auto setKindOnce = [&](std::uint8_t kind) {
        if (typed && typed->PasTypeKind == 0) typed->SetPasTypeKind(kind);
    };
    TPascalType *steer = typeElement && typeElement->PasTypeKind != ktClassRef ? typeElement : nullptr;
    int depth = 0;
    bool done = false;
    bool afterOperand = false;
    NextToken();
    while (!done && t.Kind != TToken::toEndOfFile) {
        t.Advance = true;
        switch (t.Kind) {
        case TToken::toSymbol: {
            if (stopAtClauseWords && depth == 0) {
                // A clause word, or any other word right after an operand, ends the value.
                const TKeywordCode word = t.Keyword ? t.Keyword : DirectiveCode(t.Text);
                if (word == Kw::Name || word == Kw::Index || word == Kw::Delayed || word == Kw::Resident ||
                    (afterOperand && IsName(t))) {
                    t.Advance = false;
                    done = true;
                    break;
                }
            }
            if (IsName(t)) {
                const TKeywordCode directive = DirectiveCode(t.Text);
                if (readHints && directive == Kw::Deprecated) {
                    addDirective(TDirective::Deprecated);
                    const TToken next = StatementBuf().PeekNext().Kind;
                    if (next == TToken::toAnsiString || next == TToken::toUnicodeString ||
                        (next == TToken::toSymbol && !HasNoIdentifierId(StatementBuf().PeekNext().Keyword)))
                        NextToken();
                    break;
                }
                if (readHints && directive == Kw::Experimental) {
                    addDirective(TDirective::Experimental);
                    break;
                }
                if (readHints && directive == Kw::Platform) {
                    addDirective(TDirective::Platform);
                    break;
                }
                if (readHints && depth == 0 &&
                    (directive == Kw::Read || directive == Kw::Write || directive == Kw::Name)) {
                    t.Advance = false;
                    done = true;
                    break;
                }
                TAbsElement *found =
                    ParseDesignator(IdKindBit(ikConst) | IdKindBit(ikRecField) | IdKindBit(ikType), steer,
                                    nullptr, -1, nullptr, false);
                if (auto *named = As<TPascalConstant>(found); named && constant) {
                    constant->ValueKey = named->ValueKey;
                    if (named->ValueKey >= 0 && AnalysisGlobals)
                        valueText += AnalysisGlobals->Literals->GetString(named->ValueKey);
                }
                break;
            }
            switch (t.Keyword) {
            case Kw::And:
            case Kw::Div:
            case Kw::Mod:
            case Kw::Nil:
            case Kw::Not:
            case Kw::Or:
            case Kw::Shl:
            case Kw::Shr:
            case Kw::String:
            case Kw::Xor:
                break;
            case Kw::Library:
                if (Target() >= 6) addDirective(TDirective::Library);
                break;
            default:
                done = true;
                break;
            }
            break;
        }
        case TToken::toAnsiString:
        case TToken::toUnicodeString: {
            if (element) {
                setKindOnce(Target() < 15 ? ktAnsiString : ktUnicodeString);
                valueText += t.Text;
            }
            const TLoc loc = Location();
            if (!t.Text.empty() && IsLocReported(loc)) {
                if (ctx.InDeclType(MinorDecl::TypeSection) && IsGUIDString(t.Text) && AnalysisGlobals)
                    AnalysisGlobals->GuidObjects.push_back(
                        std::make_unique<TGuidObject>(ParseGuidText(t.Text), loc));
                // The section's declaration type ends when its constant is made, so the constant's own
                // flag tells a resource string as well.
                if (ctx.InDeclType(MinorDecl::ResourceString) || (constant && constant->IsResourceString())) {
                    if (Structures.ResourceStrings) Structures.ResourceStrings->Add(t.Text, loc);
                } else if (t.Text.size() >= 2 && Structures.DeclStrings) {
                    Structures.DeclStrings->Add(t.Text, loc);
                }
            }
            break;
        }
        case TToken::toInteger:
            if (element) {
                setKindOnce(SmallestIntegerKind(t.Text));
                valueText += t.Text;
            }
            break;
        case TToken::toFloat:
            if (element) {
                setKindOnce(ktFloat);
                valueText += t.Text;
            }
            break;
        case TToken::toColon:
            done = stopAtColon;
            break;
        case TToken::toComma:
            done = stopAtComma && (depth == 0 || !stopAtClauseWords);
            break;
        case TToken::toLeftPar:
        case TToken::toLeftBrack:
            ++depth;
            break;
        case TToken::toRightPar:
        case TToken::toRightBrack:
            if (depth == 0) {
                t.Advance = false;
                done = true;
            } else {
                --depth;
            }
            break;
        case TToken::toSemicolon:
            if (depth == 0) {
                t.Advance = false;
                done = true;
            }
            break;
        case TToken::toCaret:
            NextToken();
            if (t.Kind == TToken::toEndOfFile) Error(110);
            // "^[" , "^]" and "^\" are control characters; any other token is seen by the next pass.
            if (t.Kind != TToken::toLeftBrack && t.Kind != TToken::toRightBrack &&
                t.Kind != TToken::toBackslash)
                t.Advance = false;
            break;
        case TToken::toEquals:
        case TToken::toDoubleDot:
        case TToken::toDot:
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toLeftChevron:
        case TToken::toRightChevron:
        case TToken::toAt:
            break;
        default:
            Error(111);
        }
        afterOperand = (t.Kind == TToken::toSymbol && IsName(t)) || t.Kind == TToken::toAnsiString ||
                       t.Kind == TToken::toUnicodeString || t.Kind == TToken::toInteger ||
                       t.Kind == TToken::toFloat || t.Kind == TToken::toRightPar ||
                       t.Kind == TToken::toRightBrack;
        if (!done && t.Advance) NextToken();
    }
    if (constant && AnalysisGlobals && AnalysisGlobals->Literals)
        constant->ValueKey = AnalysisGlobals->Literals->Add(valueText);
}

} // namespace tav

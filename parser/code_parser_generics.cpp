// Generic parameter and argument lists, the instances that generic uses denote, and the declarations
// that the qualified names of routine implementation headings name.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/object_handler.h"
#include "parser/parser_context.h"
#include "parser/statement_buf.h"
#include "parser/symbol_finder.h"
#include "predefined/predefined_builder.h"

namespace tav {

namespace {

// Generic lists are known from this target code on.
const TTargetSet &GenericTargets() {
    static const TTargetSet set = [] {
        TTargetSet s;
        for (std::size_t i = 14; i < s.size(); ++i)
            s.set(i);
        return s;
    }();
    return set;
}

// The identifier id of "name<n>"; -1 when the identifier table does not know it.
std::int32_t GenericNameId(std::string_view name, int n) {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return -1;
    // The table ignores ASCII case: the name goes in as written.
    std::string text(name);
    text += '<';
    text += std::to_string(n);
    text += '>';
    return AnalysisGlobals->Identifiers->IndexOf(text);
}

// The identifier id of a name; -1 when the identifier table does not know it.
std::int32_t IdentifierId(std::string_view name) {
    if (!AnalysisGlobals || !AnalysisGlobals->Identifiers) return -1;
    return AnalysisGlobals->Identifiers->IndexOf(name); // the table ignores case
}

// The element's name before its first "<".
std::string BareName(const TAbsElement *e) {
    std::string name = e->GetName();
    if (const auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
    return name;
}

} // namespace

int TCodeParser::ParseGenericParams(TPascalType *generic) {
    CheckTargetSet(GenericTargets());
    TPContext &ctx = Context();
    TParserToken &t = Token();
    ctx.PushCodeType(MinorCode::GenericParams);
    int count = 0;
    bool constraint = false;
    bool done = false;
    NextToken();
    while (!done) {
        t.Advance = true;
        switch (t.Kind) {
        case TToken::toEndOfFile:
            Error(121);
        case TToken::toSymbol: {
            // The constraints class, record and constructor are reserved words.
            if (constraint &&
                (t.Keyword == Kw::Class || t.Keyword == Kw::Record || t.Keyword == Kw::Constructor))
                break;
            if (!IsName(t)) Error(120);
            const std::string name(t.Text);
            auto *type =
                As<TPascalType>(ParseDesignator(IdKindBit(ikType), nullptr, nullptr, -1, nullptr, false));
            if (generic && type) {
                // A constraint is noted for member lookups on its parameter; the parameter itself stays
                // in the list, so that the generic keeps its name and its instances put their arguments
                // in its place.
                if (constraint) {
                    if (!GenericParamNames.empty())
                        FFinder->NoteConstraint(generic, IdentifierId(GenericParamNames.back()), type);
                } else
                    generic->AddGenericParam(type);
            }
            if (!constraint) {
                GenericParamNames.push_back(name);
                ++count;
            }
            break;
        }
        case TToken::toColon:
            constraint = true;
            break;
        case TToken::toSemicolon:
            constraint = false;
            break;
        case TToken::toComma:
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
            break;
        case TToken::toLeftChevron: {
            // The argument list of a generic constraint (IComparer<T>); the parameter list goes on after it.
            TAbsElement *none = nullptr;
            ParseGenericArgs(none);
            break;
        }
        case TToken::toRightChevron:
            if (generic) generic->SetNumGenericParams(static_cast<std::uint8_t>(count));
            done = true;
            break;
        default:
            Error(120);
        }
        if (!done && t.Advance) NextToken();
    }
    ctx.PopCodeType(MinorCode::GenericParams);
    ctx.PopSteerType();
    return count;
}

void TCodeParser::ParseGenericArgs(TAbsElement *&element) {
    CheckTargetSet(GenericTargets());
    EnterNesting();
    TPContext &ctx = Context();
    TParserToken &t = Token();
    // Each nested list keeps an entry on the code-type stack.
    if (ctx.CodeTypes.GetCount() >= TCodeByteStack::Capacity - 8) Error(NestingTooDeepError);
    ctx.PushCodeType(MinorCode::GenericArgs);
    std::vector<TAbsElement *> args;
    bool done = false;
    bool noInstance = false;
    NextToken();
    while (!done && t.Kind != TToken::toEndOfFile) {
        t.Advance = true;
        switch (t.Kind) {
        case TToken::toSymbol:
            if (t.Keyword == Kw::String) {
                args.push_back(Predefined().Types.Get(Target() < 15 ? TSimpleType::AnsiString
                                                                    : TSimpleType::UnicodeString));
            } else if (IsName(t)) {
                args.push_back(ParseDesignator(IdKindBit(ikType), nullptr, nullptr, -1, nullptr, false));
                const TToken after = t.Advance ? StatementBuf().PeekNext().Kind : t.Kind;
                switch (after) {
                case TToken::toColon:
                case TToken::toLeftPar:
                case TToken::toRightPar:
                case TToken::toComma:
                case TToken::toDiv:
                case TToken::toMultiply:
                case TToken::toPlus:
                case TToken::toMinus:
                case TToken::toLeftChevron:
                case TToken::toRightChevron:
                    break;
                default:
                    // No generic argument list after all (a comparison): it ends here.
                    done = true;
                    break;
                }
            }
            break;
        case TToken::toLeftChevron:
            if (!args.empty()) ParseGenericArgs(args.back());
            break;
        case TToken::toRightChevron:
            done = true;
            break;
        case TToken::toSemicolon:
            done = true;
            noInstance = true;
            break;
        default:
            break;
        }
        if (!done && t.Advance) NextToken();
    }
    ctx.PopCodeType(MinorCode::GenericArgs);
    LeaveNesting();
    if (noInstance || ctx.InDeclType(MinorDecl::AncestorList) || !element || args.empty()) return;

    if (TAbsElement *found = FFinder->FindGenericInstance(element, args)) {
        element = found;
        return;
    }
    const std::string name = MakeGenericInstanceName(element, args);
    // The generic naming itself inside its own declaration (TBox<T> in TBox<T>).
    if (SameTextAscii(name, BareName(element) + GenericParamsText(element))) return;
    for (const TAbsElement *arg : args)
        if (arg)
            for (const std::string &param : GenericParamNames)
                if (NameIs(arg, param)) return;
    auto *generic = As<TAbsBaseElement>(element);
    if (!generic) return;
    const TLoc loc = Location();
    auto *instance = As<TAbsBaseElement>(
        ObjectHandler().AddObject(element->ElemClass(), name, loc, generic->GetVisibility(), false));
    if (!instance) return;
    try {
        instance->Assign(*element, &ObjectHandler(), loc, &ctx);
    } catch (const EInstanceTooDeep &) {
        Error(NestingTooDeepError);
    }
    instance->SetName(name);
    instance->SetScope(generic->GetScope());
    for (TAbsElement *arg : args)
        instance->AddGenericArg(As<TPascalType>(arg));
    if (auto *type = As<TPascalType>(instance); type && generic->GenericParams) {
        const std::vector<TPascalType *> &params = *generic->GenericParams;
        for (std::size_t i = 0; i < params.size() && i < args.size(); ++i)
            if (params[i] && args[i]) type->ReplaceTypeInMembers(params[i], As<TAbsBaseElement>(args[i]));
    }
    instance->GenericParams.reset();
    if (auto *typed = As<TAbsTypedElement>(instance);
        typed && args.size() == 1 && typed->PasTypeKind != ktClass)
        if (auto *argType = As<TPascalType>(args[0])) {
            typed->BaseType = argType;
            typed->BaseTypeKind = argType->PasTypeKind;
        }
    FFinder->Symbols().AddSymbol(instance);
    element = instance;
}

TAbsElement *TCodeParser::ParseQualifiedMethodName(TPascalIdKind kind) {
    TParserToken &t = Token();
    TPContext &ctx = Context();
    const std::string name(t.Text);
    const std::int32_t nameId = t.IdentId;
    int count = 0;
    for (;;) {
        NextToken();
        switch (t.Kind) {
        case TToken::toLeftChevron:
            count = ParseGenericParams(nullptr);
            continue;
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
        case TToken::toRightChevron:
            return nullptr;
        case TToken::toColon:
        case TToken::toLeftPar:
        case TToken::toSemicolon:
            return FFinder->FindSubprogInModule(nameId, kind, ModIndex);
        case TToken::toDot:
            break;
        default:
            Error(147);
        }
        break;
    }
    if (!ctx.DeclarationStackEmpty()) Error(143);
    TAbsElement *type = QualifyingType(name, nameId, count);
    if (!type) Error(146);
    std::int32_t memberId = -1;
    int memberCount = 0;
    for (;;) {
        ExpectIdentifier();
        const std::string part(t.Text);
        memberId = t.IdentId;
        memberCount = 0;
        if (StatementBuf().PeekNext().Kind == TToken::toLeftChevron) {
            NextToken();
            memberCount = ParseGenericParams(nullptr);
        }
        if (StatementBuf().PeekNext().Kind != TToken::toDot) break;
        TAbsElement *nested = NestedTypeOf(type, part, memberId, memberCount);
        if (!nested) break;
        type = nested;
        NextToken();
    }
    TAbsElement *member =
        FFinder->FindMemberInTypeOrAlias(memberId, kind, type, memberCount, HasClassKeyword);
    HasClassKeyword = false;
    NextToken();
    return member;
}

TAbsElement *TCodeParser::QualifyingType(const std::string &name, std::int32_t nameId,
                                         int genericCount) const {
    const std::int32_t typeId = genericCount > 0 ? GenericNameId(name, genericCount) : nameId;
    return As<TPascalType>(typeId < 0 ? nullptr : FFinder->Symbols().Find(typeId));
}

// A generic part names its type by "name<n>" when the build knows a type of that name.
TAbsElement *TCodeParser::NestedTypeOf(TAbsElement *type, const std::string &part, std::int32_t partId,
                                       int genericCount) const {
    std::int32_t nestedId = partId;
    if (genericCount > 0 && AnalysisGlobals && AnalysisGlobals->IdLists[ilTypes]) {
        const std::int32_t genericId = GenericNameId(part, genericCount);
        const TIdList &types = *AnalysisGlobals->IdLists[ilTypes];
        if (genericId >= 0 && std::any_of(types.begin(), types.end(), [genericId](const TAbsElement *t) {
                return t && t->NameId == genericId;
            }))
            nestedId = genericId;
    }
    return nestedId < 0 ? nullptr : FFinder->FindNestedType(nestedId, type);
}

} // namespace tav

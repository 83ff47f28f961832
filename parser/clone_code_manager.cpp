#include "parser/clone_code_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "model/element_classes.h"
#include "parser/keywords.h"

namespace tav {

namespace {

// Reserved words stored in the map, by keyword code.
constexpr std::array<TCloneTokenCode, 256> MakeKeywordCodes() {
    std::array<TCloneTokenCode, 256> t{};
    t[0] = kCloneIdentifier;
    t[3] = 1; // no word has this code
    t[Kw::And] = 2;
    t[Kw::As] = 3;
    t[Kw::Case] = 7;
    t[Kw::Div] = 10;
    t[Kw::Do] = 14;
    t[Kw::Downto] = 15;
    t[Kw::Else] = 16;
    t[Kw::Except] = 18;
    t[Kw::Finally] = 19;
    t[Kw::For] = 20;
    t[Kw::Goto] = 21;
    t[Kw::If] = 23;
    t[Kw::In] = 24;
    t[Kw::Inherited] = 25;
    t[Kw::Is] = 26;
    t[Kw::Mod] = 31;
    t[Kw::Nil] = 33;
    t[Kw::Not] = 34;
    t[Kw::Of] = 37;
    t[Kw::On] = 38;
    t[Kw::Or] = 39;
    t[Kw::Raise] = 41;
    t[Kw::Repeat] = 42;
    t[Kw::Shl] = 46;
    t[Kw::Shr] = 47;
    t[Kw::String] = 48;
    t[Kw::Then] = 50;
    t[Kw::To] = 51;
    t[Kw::Try] = 52;
    t[Kw::Until] = 53;
    t[Kw::While] = 54;
    t[Kw::With] = 55;
    t[Kw::Xor] = 56;
    return t;
}

constexpr std::array<TCloneTokenCode, 256> kKeywordCodes = MakeKeywordCodes();

// The code of a token kind other than a symbol.
constexpr TCloneTokenCode KindCode(TToken kind) noexcept {
    switch (kind) {
    case TToken::toAssignment:
        return 4;
    case TToken::toAt:
        return 5;
    case TToken::toCaret:
        return 6;
    case TToken::toColon:
        return 8;
    case TToken::toComma:
        return 9;
    case TToken::toDiv:
        return 11;
    case TToken::toDot:
        return 12;
    case TToken::toDoubleDot:
        return 13;
    case TToken::toEquals:
        return 17;
    case TToken::toLeftBrack:
        return 27;
    case TToken::toLeftChevron:
        return 28;
    case TToken::toLeftPar:
        return 29;
    case TToken::toMinus:
        return 30;
    case TToken::toMultiply:
        return 32;
    case TToken::toInteger:
    case TToken::toFloat:
        return 35;
    case TToken::toPlus:
        return 40;
    case TToken::toRightBrack:
        return 43;
    case TToken::toRightChevron:
        return 44;
    case TToken::toRightPar:
        return 45;
    case TToken::toAnsiString:
    case TToken::toUnicodeString:
        return 49;
    default:
        return 0;
    }
}

constexpr std::array<TCloneTokenCode, 256> MakeKindCodes() {
    std::array<TCloneTokenCode, 256> t{};
    for (std::size_t k = 0; k < t.size(); ++k)
        t[k] = KindCode(static_cast<TToken>(k));
    return t;
}

constexpr std::array<TCloneTokenCode, 256> kKindCodes = MakeKindCodes();

} // namespace

TCloneTokenCode CloneTokenCode(TToken kind, TKeywordCode keyword) noexcept {
    return kind == TToken::toSymbol ? kKeywordCodes[keyword] : kKindCodes[static_cast<std::uint8_t>(kind)];
}

void TCloneSub::AddStatement(std::int64_t first, std::int32_t line) {
    if (!Statements.empty()) Statements.back().Last = first - 1;
    else if (Statements.capacity() == 0) Statements.reserve(8); // spares the growth through 1, 2 and 4
    Statements.push_back(TCloneStatement{line, first, 0});
}

void TCloneSub::Close(std::int64_t last) {
    Last = last;
    if (!Statements.empty()) Statements.back().Last = last;
}

void TCloneModule::AddToken(const TAbsElement *subprog, std::int32_t line, std::int64_t index,
                            bool startStatement) {
    if (Subs.empty() || Subs.back().Subprog != subprog) {
        if (!Subs.empty()) Subs.back().Close(index - 1);
        Subs.push_back(TCloneSub{subprog, {}, index, 0});
    }
    if (startStatement) Subs.back().AddStatement(index, line);
}

void TCloneModule::Close(std::int64_t last) {
    Last = last;
    if (!Subs.empty()) Subs.back().Close(last);
}

void TCloneCodeManager::AddToken(std::int32_t modIndex, std::int32_t line, const TAbsElement *subprog,
                                 TToken kind, TKeywordCode keyword) {
    const TCloneTokenCode code = CloneTokenCode(kind, keyword);
    // Most tokens go on within the statement, routine and module of the one before and change no range:
    // they are stored without the work on the ranges and the pending statement start.
    if (code != 0 && !NewStatementPending && code != 16 && code != 50 && std::size_t(Count) < Tokens.size() &&
        CurrentModule && CurrentModule->ModIndex == modIndex && !CurrentModule->Subs.empty() &&
        CurrentModule->Subs.back().Subprog == subprog) {
        Tokens[std::size_t(Count)] = code;
        ++Count;
        BlockStart = false;
        return;
    }
    AddTokenCode(modIndex, line, subprog, code);
}

void TCloneCodeManager::AddTokenCode(std::int32_t modIndex, std::int32_t line, const TAbsElement *subprog,
                                     TCloneTokenCode code) {
    if (code == 0) {
        NewStatementPending = false;
        StatementJustStarted = false;
        return;
    }
    if (NewStatementPending) {
        if (StatementJustStarted) {
            NewStatementPending = false;
            StatementJustStarted = false;
        } else {
            StatementJustStarted = true;
        }
    }
    if (std::size_t(Count) == Tokens.size()) Grow();
    const std::int64_t index = Count;
    Tokens[std::size_t(index)] = code;
    ++Count;
    if (!CurrentModule || CurrentModule->ModIndex != modIndex) {
        if (CurrentModule) CurrentModule->Close(index - 1);
        Modules.push_back(std::make_unique<TCloneModule>());
        CurrentModule = Modules.back().get();
        CurrentModule->ModIndex = modIndex;
        CurrentModule->First = index;
    }
    // Within the same routine only a token that starts a statement changes the ranges.
    const std::vector<TCloneSub> &subs = CurrentModule->Subs;
    if (NewStatementPending || subs.empty() || subs.back().Subprog != subprog)
        CurrentModule->AddToken(subprog, line, index, NewStatementPending);
    BlockStart = false;
    NewStatementPending = false;
    if (code == 16 || code == 50) { // else, then: the next token starts a statement
        NewStatementPending = true;
        StatementJustStarted = false;
    }
}

void TCloneCodeManager::Grow() {
    // The array's size grows by kGrowth, its storage geometrically: a steady step alone would copy the
    // whole array again every kGrowth tokens.
    const std::size_t size = Tokens.size() + kGrowth;
    if (size > Tokens.capacity()) {
        // Moved by one block copy of the tokens in use: the vector's own move goes element by element
        // through the allocator and copies the unused part too.
        TCloneTokenArray grown;
        grown.reserve(std::max(size, 2 * Tokens.capacity()));
        grown.resize(size);
        if (Count > 0) std::memcpy(grown.data(), Tokens.data(), std::size_t(Count) * sizeof(std::uint64_t));
        Tokens.swap(grown);
    } else {
        Tokens.resize(size);
    }
}

std::uint64_t TCloneCodeManager::ElementIdentity(const TAbsElement *element) noexcept {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
}

void TCloneCodeManager::BindIdentifier(const TAbsElement *element) {
    if (Count == 0) return;
    std::size_t p;
    if (Tokens[std::size_t(Count - 1)] == kCloneIdentifier)
        p = std::size_t(Count - 1);
    else if (Count >= 2 && Tokens[std::size_t(Count - 2)] == kCloneIdentifier)
        p = std::size_t(Count - 2);
    else
        return;
    const TAbsElement *identity;
    if (IsExactly<TPascalFieldInstance>(element))
        identity = static_cast<const TPascalFieldInstance *>(element)->StrucField;
    else if (IsExactly<TPascalPropertyInstance>(element))
        identity = static_cast<const TPascalPropertyInstance *>(element)->Prop;
    else if (IsA<TAbsBaseElement>(element))
        identity = static_cast<const TAbsBaseElement *>(element)->PasType;
    else
        identity = nullptr;
    Tokens[p] = ElementIdentity(identity);
}

} // namespace tav

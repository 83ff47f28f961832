#include "parser/parser_stacks.h"

#include <algorithm>
#include <string>

#include "model/element_classes.h"
#include "model/element_predicates.h"

namespace tav {

namespace {

[[noreturn]] void RaiseTooDeep(const char *what, int capacity) {
    throw EParserNestingTooDeep(std::string("Nesting too deep: the ") + what + " stack holds at most " +
                                std::to_string(capacity) + " entries");
}

[[noreturn]] void RaiseEmpty(const char *what) {
    throw EOverflowError(std::string("The ") + what + " stack is empty");
}

} // namespace

// ---- TCodeByteStack

void TCodeByteStack::Count(std::uint8_t code) noexcept {
    if (FPerCode[code]++ == 0 && code < 32) FLowCodes |= 1u << code;
}

void TCodeByteStack::Uncount(std::uint8_t code) noexcept {
    if (--FPerCode[code] == 0 && code < 32) FLowCodes &= ~(1u << code);
}

void TCodeByteStack::Clear() noexcept {
    for (int i = 0; i < FCount; ++i) {
        Uncount(FItems[static_cast<std::size_t>(i)]);
        FItems[static_cast<std::size_t>(i)] = 0;
    }
    FCount = 0;
}

std::vector<std::uint8_t> TCodeByteStack::ToVector() const {
    return {FItems.begin(), FItems.begin() + FCount};
}

void TCodeByteStack::CheckRoom() const {
    if (FCount >= Capacity) RaiseTooDeep("code-type or declaration-type", Capacity);
}

void TCodeByteStack::PushTop(std::uint8_t code) {
    CheckRoom();
    FItems[static_cast<std::size_t>(FCount++)] = code;
    Count(code);
}

void TCodeByteStack::PushBottom(std::uint8_t code) {
    CheckRoom();
    std::copy_backward(FItems.begin(), FItems.begin() + FCount, FItems.begin() + FCount + 1);
    FItems[0] = code;
    ++FCount;
    Count(code);
}

void TCodeByteStack::ReplaceTop(std::uint8_t code) noexcept {
    auto &top = FItems[static_cast<std::size_t>(FCount - 1)];
    Uncount(top);
    top = code;
    Count(code);
}

void TCodeByteStack::PopTop() noexcept {
    auto &top = FItems[static_cast<std::size_t>(--FCount)];
    Uncount(top);
    top = 0;
}

void TCodeByteStack::PopThrough(std::uint8_t code) noexcept {
    while (FCount > 0) {
        const bool last = Top() == code;
        PopTop();
        if (last) break;
    }
}

void TCodeByteStack::RemoveTopmost(std::uint8_t code) noexcept {
    for (int i = FCount - 1; i >= 0; --i) {
        if (FItems[static_cast<std::size_t>(i)] != code) continue;
        std::copy(FItems.begin() + i + 1, FItems.begin() + FCount, FItems.begin() + i);
        FItems[static_cast<std::size_t>(--FCount)] = 0;
        Uncount(code);
        return;
    }
}

// ---- TMinorCodeTypeStack

void TMinorCodeTypeStack::Push(std::uint8_t code) {
    if (code == MinorCode::Inherited && GetCount() > 0) {
        ReplaceTop(code);
    } else if (code == MinorCode::ExceptPart || code == MinorCode::FinallyPart) {
        PushBottom(code);
    } else {
        if (code == MinorCode::Brackets && GetCount() > 0 && Top() == MinorCode::AtOperand) {
            CheckRoom(); // the 1 must stay when the 12 cannot go on
            ReplaceTop(MinorCode::AtOperandIndexed);
        }
        PushTop(code);
    }
}

void TMinorCodeTypeStack::Pop(std::uint8_t code) noexcept {
    if (!Contains(code)) return;
    if (code == MinorCode::IfCondition && Contains(MinorCode::Inherited))
        RemoveTopmost(code);
    else
        PopThrough(code);
}

void TMinorCodeTypeStack::PopEntirely(std::uint8_t code) noexcept {
    while (Contains(code))
        PopThrough(code);
}

// ---- TMinorDeclTypeStack

void TMinorDeclTypeStack::Push(std::uint8_t code) {
    if ((code == MinorDecl::ClassMember || code == MinorDecl::ConstSection) && GetCount() > 0 &&
        Top() == code)
        return;
    PushTop(code);
}

void TMinorDeclTypeStack::Pop(std::uint8_t code) noexcept {
    if (Contains(code)) PopThrough(code);
}

void TMinorDeclTypeStack::Remove(std::uint8_t code) noexcept {
    RemoveTopmost(code);
}

// ---- TWithStack

void TWithStack::Push(TAbsElement *element, TAbsElement *type, std::int32_t level, std::int32_t position,
                      bool flag, TLoc location) {
    if (Count() >= Capacity) RaiseTooDeep("with", Capacity);
    FEntries.push_back({element, type, level, position, flag, location});
}

int TWithStack::IndexOf(std::int32_t level, std::int32_t position) const noexcept {
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Level == level && FEntries[i].Position == position) return static_cast<int>(i);
    return -1;
}

TLoc TWithStack::GetLocationFromTop(int depth) const {
    return FEntries.at(FEntries.size() - 1 - static_cast<std::size_t>(depth)).Location;
}

void TWithStack::Replace(int index, TAbsElement *element, TAbsElement *type, bool flag) {
    auto &e = FEntries.at(static_cast<std::size_t>(index));
    e.Element = element;
    e.Type = type;
    e.Flag = flag;
}

bool TWithStack::Contains(const TAbsElement *element) const noexcept {
    return std::any_of(FEntries.begin(), FEntries.end(),
                       [&](const TEntry &e) { return e.Element == element; });
}

TAbsElement *TWithStack::FirstObjectVariable() const noexcept {
    for (const TEntry &e : FEntries)
        if (IsObjectVariable(e.Element)) return e.Element;
    return nullptr;
}

void TWithStack::PopLevel(std::int32_t level) noexcept {
    const auto n =
        std::count_if(FEntries.begin(), FEntries.end(), [&](const TEntry &e) { return e.Level == level; });
    FEntries.resize(FEntries.size() - static_cast<std::size_t>(n));
}

// ---- TSteerTypeStack

TSteerTypeItem TSteerTypeStack::Peek() const {
    if (FItems.empty()) RaiseEmpty("steering-type");
    return FItems.back();
}

TSteerTypeItem TSteerTypeStack::Pop() {
    const TSteerTypeItem item = Peek();
    FItems.pop_back();
    return item;
}

void TSteerTypeStack::ReplaceTop(TSteerTypeItem item) {
    Pop();
    Push(item);
}

void TSteerTypeStack::Clear(bool keepWithEntries) noexcept {
    if (!keepWithEntries) {
        FItems.clear();
        return;
    }
    while (!FItems.empty() && FItems.back().Kind != SteerKind::With)
        FItems.pop_back();
}

void TSteerTypeStack::PopWithEntries() noexcept {
    Clear(true);
    if (!FItems.empty()) FItems.pop_back();
}

// ---- TTypecastStack

TTypecast TTypecastStack::Peek() const {
    if (FItems.empty()) RaiseEmpty("typecast");
    return FItems.back();
}

TTypecast TTypecastStack::Pop() {
    const TTypecast item = Peek();
    FItems.pop_back();
    return item;
}

void TTypecastStack::SetTopOperatorSeen(bool value) {
    Peek();
    FItems.back().OperatorSeen = value;
}

void TTypecastStack::SetTopAfterAt(bool value) {
    Peek();
    FItems.back().AfterAt = value;
}

} // namespace tav

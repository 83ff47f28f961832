#include "parser/statement_buf.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "parser/keywords.h"
#include "parser/tokenizer.h"

namespace tav {

namespace {

const TBufToken NoToken{};

bool EndsStatement(const TBufToken &t) noexcept {
    if (t.Kind == TToken::toEndOfFile || t.Kind == TToken::toSemicolon) return true;
    switch (t.Keyword) {
    case Kw::Asm:
    case Kw::Begin:
    case Kw::Do:
    case Kw::Else:
    case Kw::End:
    case Kw::Of:
    case Kw::Then:
        return true;
    default:
        return false;
    }
}

std::string_view Trimmed(std::string_view s) noexcept {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

bool SameToken(const TBufToken &a, const TBufToken &b) noexcept {
    if (a.Kind != b.Kind) return false;
    if (a.Kind == TToken::toAnsiString || a.Kind == TToken::toUnicodeString) return a.Text == b.Text;
    return SameTextAscii(a.Text, b.Text);
}

// Slot arrays of freed buffers, kept for the next buffers of the same thread: a buffer is made per module
// and pass, and a fresh array is 4096 slots to allocate. A buffer reads no slot it has not filled, so what
// a kept array still holds does not matter, and a fresh one is left as it comes.
constexpr std::size_t KeptSlotArrays = 4;

using TSlots = TStatementBuf::TSlots;
// Raw storage holds tokens as they are written (an aggregate begins its life there) and frees them unrun.
static_assert(std::is_aggregate_v<TBufToken> && std::is_trivially_destructible_v<TBufToken>);
static_assert(alignof(TBufToken) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

struct TSlotArrayCache {
    std::vector<TSlots> Free;
    ~TSlotArrayCache();
};
// Set once the thread's cache is gone (buffers freed later in the thread's exit free their arrays).
thread_local bool SlotArrayCacheGone = false;
thread_local TSlotArrayCache SlotArrayCache;

TSlotArrayCache::~TSlotArrayCache() {
    SlotArrayCacheGone = true;
}

TSlots TakeSlotArray() {
    if (SlotArrayCacheGone || SlotArrayCache.Free.empty())
        return TSlots(static_cast<TBufToken *>(::operator new(sizeof(TBufToken) * TStatementBuf::Capacity)));
    TSlots slots = std::move(SlotArrayCache.Free.back());
    SlotArrayCache.Free.pop_back();
    return slots;
}

void ReturnSlotArray(TSlots slots) noexcept {
    if (!slots || SlotArrayCacheGone || SlotArrayCache.Free.size() >= KeptSlotArrays) return;
    try {
        SlotArrayCache.Free.push_back(std::move(slots));
    } catch (...) { // no room to keep it: it is freed
    }
}

} // namespace

void TTokenTextArena::Clear() noexcept {
    if (FBlocks.empty()) return;
    FBlocks.resize(1); // a statement that outgrew one block was rare
    FFree = FBlocks[0].get();
    FRoom = BlockSize;
}

void TTokenTextArena::NewBlock(std::size_t size) {
    // A text longer than a block gets a block of its own size; the room left in the current block is lost.
    const std::size_t blockSize = std::max(size, BlockSize);
    FBlocks.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
    FFree = FBlocks.back().get();
    FRoom = blockSize;
}

TStatementBuf::TStatementBuf(TAnsiTokenizer &tokenizer)
    : FTokenizer(tokenizer), FSlots{TakeSlotArray(), nullptr}, FTokens(FSlots[0].get()), FPrevious(nullptr) {}

TStatementBuf::~TStatementBuf() {
    ReturnSlotArray(std::move(FSlots[0]));
    ReturnSlotArray(std::move(FSlots[1]));
}

void TStatementBuf::Clear() noexcept {
    FCount = 0;
    FRemaining = 0;
    FPreviousCount = 0;
    FTextFill = FFillCount;
}

void TStatementBuf::SetDuplicateCheck(const ILineSource *lines, TModIndex modIndex) noexcept {
    FLines = lines;
    FModIndex = modIndex;
    FPreviousCount = 0;
}

void TStatementBuf::Fill() {
    if (FLines != nullptr) {
        // Keep the statement just read for the comparison by swapping the slot arrays.
        if (!FSlots[1]) FSlots[1] = TakeSlotArray();
        FPrevious = FTokens;
        FTokens = FTokens == FSlots[0].get() ? FSlots[1].get() : FSlots[0].get();
        FPreviousCount = FCount;
    }
    FCount = 0;
    FRemaining = 0;
    FAssignIndex = -1;
    FAssignTarget = -1;
    FAssignmentState = 2;
    FFillOffset = FTokenizer.Offset();
    FFillLine = FTokenizer.Line();
    ++FFillCount;
    TTokenTextArena &texts = FTexts[FFillCount % 3];
    texts.Clear();
    for (;;) {
        TBufToken &slot = FTokens[FCount];
        const std::string_view text = FTokenizer.NextToken(slot.Kind, slot.Keyword);
        // The fixed text of a punctuation token is a constant that needs no copy.
        slot.Text = text.data() == TTokenKindText(slot.Kind).data() ? text : texts.Keep(text);
        slot.Line = FTokenizer.Line();
        if (slot.Kind == TToken::toAssignment) FAssignmentState = 1;
        ++FCount;
        if (FCount == Capacity || EndsStatement(slot)) break;
    }
    FRemaining = FCount;
    if (FAssignmentState == 1) FindAssignment();
    FPosition = -1;
    if (FLines != nullptr) CheckDuplicate();
}

void TStatementBuf::CheckDuplicate() {
    if (FPreviousCount != FCount || FCount <= 1 || FTokens[FCount - 1].Kind == TToken::toEndOfFile) return;
    for (int i = 0; i < FCount; ++i)
        if (!SameToken(FTokens[i], FPrevious[i])) return;
    const std::int32_t line = FTokens[0].Line;
    if (SameTextAscii(Trimmed(FLines->GetLineText(line)), "end;") || AnalysisGlobals == nullptr) return;
    AnalysisGlobals->DuplicateLines.push_back({TLoc{FModIndex, line}, TLoc{FModIndex, FPrevious[0].Line}});
}

void TStatementBuf::FindAssignment() noexcept {
    for (int i = 0; i < FCount; ++i) {
        if (FTokens[i].Kind == TToken::toAssignment) {
            FAssignIndex = i;
            break;
        }
    }
    int brackets = 0, parens = 0;
    for (int i = FAssignIndex - 1; i >= 0; --i) {
        switch (FTokens[i].Kind) {
        case TToken::toRightBrack:
            --brackets;
            break;
        case TToken::toLeftBrack:
            ++brackets;
            break;
        case TToken::toRightPar:
            --parens;
            break;
        case TToken::toLeftPar:
            ++parens;
            break;
        case TToken::toDot:
            return;
        case TToken::toSymbol:
            if (brackets == 0 && parens == 0) {
                FAssignTarget = i;
                return;
            }
            break;
        default:
            break;
        }
    }
}

const TBufToken &TStatementBuf::CurrentToken() const noexcept {
    return FPosition >= 0 && FPosition < FCount ? FTokens[FPosition] : NoToken;
}

int TStatementBuf::NextIdentifierId(TToken &kind) {
    const TBufToken &next = PeekNext();
    kind = next.Kind;
    return AnalysisGlobals->Identifiers->AddLowerCase(next.Text);
}

TKeywordCode TStatementBuf::NextKeyword() const noexcept {
    return FRemaining > 0 ? FTokens[FPosition + 1].Keyword : 0;
}

const TBufToken &TStatementBuf::PeekToken(int offset) const noexcept {
    if (offset < 0 || FRemaining - offset <= 0) return NoToken;
    const TBufToken &t = FTokens[FPosition + 1 + offset];
    return t.Kind == TToken::toEndOfFile ? NoToken : t;
}

bool TStatementBuf::IsAssignmentTarget() const noexcept {
    for (int i = FPosition; i >= 0; --i) {
        if (FTokens[i].Kind != TToken::toSymbol) continue;
        if (i != FAssignTarget) return false;
        return i + 1 >= FCount || FTokens[i + 1].Kind != TToken::toCaret;
    }
    return false;
}

int TStatementBuf::CountArguments() const noexcept {
    const int start = FPosition < 0 ? 0 : FPosition;
    int brackets = 0, parens = 0, chevrons = 0, result = 0;
    for (int i = start; i < FCount; ++i) {
        const TBufToken &t = FTokens[i];
        switch (t.Kind) {
        case TToken::toSymbol:
            if (t.Keyword != 0 && result == 0) return 0;
            break;
        case TToken::toLeftPar:
            if (parens == 0 && brackets == 0 && i + 1 < FCount && FTokens[i + 1].Kind != TToken::toRightPar)
                ++result;
            ++parens;
            break;
        case TToken::toRightPar:
            --parens;
            if (parens < 1) return i > start && FTokens[i - 1].Kind == TToken::toLeftPar ? 0 : result;
            break;
        case TToken::toLeftBrack:
            ++brackets;
            break;
        case TToken::toRightBrack:
            --brackets;
            break;
        case TToken::toLeftChevron:
            ++chevrons;
            break;
        case TToken::toRightChevron:
            --chevrons;
            break;
        case TToken::toCaret:
        case TToken::toDot:
            if (i <= start + 1) return 0;
            break;
        case TToken::toComma:
            if (parens == 0) return 0;
            if (parens == 1 && brackets == 0 && chevrons == 0) ++result;
            break;
        case TToken::toDiv:
        case TToken::toMultiply:
        case TToken::toPlus:
        case TToken::toMinus:
            if (parens == 0) return 0;
            break;
        default:
            break;
        }
    }
    return result;
}

int TStatementBuf::CountGenericParams() const noexcept {
    int start;
    if (KindAt(FPosition + 1) == TToken::toLeftChevron)
        start = FPosition + 2;
    else if (FPosition >= 0 && KindAt(FPosition) == TToken::toLeftChevron)
        start = FPosition + 1;
    else
        return 0;
    int depth = 1, result = 1;
    for (int i = start; i < FCount; ++i) {
        switch (FTokens[i].Kind) {
        case TToken::toSemicolon:
            if (depth == 1) ++result;
            break;
        case TToken::toComma:
            if (depth == 1) {
                const TKeywordCode after = i + 1 < FCount ? FTokens[i + 1].Keyword : 0;
                if (after != Kw::Class && after != Kw::Constructor && after != Kw::Record) ++result;
            }
            break;
        case TToken::toLeftChevron:
            ++depth;
            break;
        case TToken::toRightChevron:
            if (--depth == 0) return result;
            break;
        default:
            break;
        }
    }
    return result;
}

bool TStatementBuf::IsTypeArgumentList(int &count, bool skipOne) const noexcept {
    count = 1;
    int depth = 0;
    for (int i = FPosition + (skipOne ? 2 : 1); i < FCount; ++i) {
        switch (FTokens[i].Kind) {
        case TToken::toRightChevron:
            if (depth < 1) return i > FPosition + 1;
            --depth;
            break;
        case TToken::toLeftChevron:
            ++depth;
            break;
        case TToken::toComma:
            if (depth == 0) ++count;
            break;
        case TToken::toSymbol:
        case TToken::toDot:
            break;
        default:
            return false;
        }
    }
    return false;
}

bool TStatementBuf::FindGenericEnd(int &index) const noexcept {
    int depth = 1;
    for (int i = FPosition + 1; i < FCount; ++i) {
        const TToken k = FTokens[i].Kind;
        if (k == TToken::toLeftChevron) {
            ++depth;
        } else if (k == TToken::toRightChevron && --depth == 0) {
            if (KindAt(i + 1) != TToken::toDot) return false;
            index = i;
            return true;
        }
    }
    return false;
}

bool TStatementBuf::PrecededByRightPar() const noexcept {
    for (int i = FPosition - 1; i >= 0; --i) {
        if (FTokens[i].Kind == TToken::toRightPar) return true;
        if (FTokens[i].Kind == TToken::toSymbol) return false;
    }
    return false;
}

void TStatementBuf::SkipTo(int index) {
    while (FPosition < index && (FRemaining > 0 || FPosition < 0))
        ReadToken();
}

bool TStatementBuf::SkipToImplementation(const TStatementPlace &first) {
    // The statements before the one that holds the keyword hold no implementation keyword: the tokenizer
    // can start at that statement, and the fill count is put where reading them would have left it.
    if (first.Fill >= 2 && FFillCount - FTextFill + 1 < first.Fill && FLines == nullptr &&
        FTokenizer.Restart(first.Offset, first.Line)) {
        FFillCount = FTextFill + first.Fill - 1;
        FCount = 0;
        FRemaining = 0;
    }
    return SkipToImplementation();
}

bool TStatementBuf::SkipToImplementation() {
    for (;;) {
        if (FRemaining == 0) Fill();
        ++FPosition;
        --FRemaining;
        const TBufToken &t = FTokens[FPosition];
        if (t.Keyword == Kw::Implementation) return true;
        if (t.Kind == TToken::toEndOfFile) return false;
    }
}

} // namespace tav

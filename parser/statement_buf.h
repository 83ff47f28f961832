// The statement buffer: reads tokens one statement at a time into fixed slots so that the parser can look
// ahead and back within the current statement (peek, count call arguments and generic parameters, find
// the target of an assignment), and records two consecutive identical statements as a duplicate line.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "model/locations.h"
#include "parser/text_source.h"
#include "parser/tokens.h"

namespace tav {

class TAnsiTokenizer;

struct TBufToken {
    // Valid through the buffer's next two fills: the texts of the statement before the current one
    // outlive a look at the statement after it.
    std::string_view Text;
    TToken Kind = TToken::toNone;
    TKeywordCode Keyword = 0;
    std::int32_t Line = 0; // the tokenizer's line after the token was read
};

// Where a statement of a module text starts, for reading the same text again from there.
struct TStatementPlace {
    // The statement's fill since the text began: 1 for the first, 0 for no place.
    std::uint32_t Fill = 0;
    // Where the tokenizer stood before the statement: its offset in the text and its line.
    std::size_t Offset = 0;
    std::int32_t Line = 0;
};

// Keeps token texts in large blocks that never move, so that views of them stay valid until Clear.
class TTokenTextArena {
public:
    static constexpr std::size_t BlockSize = 16384;

    TTokenTextArena() = default;
    TTokenTextArena(const TTokenTextArena &) = delete;
    TTokenTextArena &operator=(const TTokenTextArena &) = delete;

    // A copy of `text` in the arena.
    std::string_view Keep(std::string_view text) {
        const std::size_t n = text.size();
        if (n > FRoom) NewBlock(n);
        char *const d = FFree;
        CopyBytes(d, text.data(), n);
        FFree += n;
        FRoom -= n;
        return {d, n};
    }
    // Forgets every text; the first block is used again.
    void Clear() noexcept;

private:
    // Most token texts are a few bytes: two overlapping moves of a fixed width copy them without a call.
    static void CopyBytes(char *d, const char *s, std::size_t n) noexcept {
        if (n >= 8 && n <= 16) {
            CopyPair<std::uint64_t>(d, s, n);
        } else if (n >= 4 && n < 8) {
            CopyPair<std::uint32_t>(d, s, n);
        } else if (n >= 2 && n < 4) {
            CopyPair<std::uint16_t>(d, s, n);
        } else if (n == 1) {
            *d = *s;
        } else if (n != 0) {
            std::memcpy(d, s, n);
        }
    }
    // Copies the first and the last sizeof(T) bytes of n (sizeof(T) <= n <= 2 * sizeof(T)).
    template <class T> static void CopyPair(char *d, const char *s, std::size_t n) noexcept {
        T head, tail;
        std::memcpy(&head, s, sizeof(T));
        std::memcpy(&tail, s + n - sizeof(T), sizeof(T));
        std::memcpy(d, &head, sizeof(T));
        std::memcpy(d + n - sizeof(T), &tail, sizeof(T));
    }
    void NewBlock(std::size_t size);

    std::vector<std::unique_ptr<char[]>> FBlocks;
    char *FFree = nullptr;
    std::size_t FRoom = 0;
};

class TStatementBuf {
public:
    static constexpr int Capacity = 4096;

    // An array of Capacity token slots as raw storage: a slot is written before it is read, so a fresh
    // array is neither cleared nor touched beyond the slots a statement fills (tokens need no destruction).
    struct TSlotsFree {
        void operator()(TBufToken *array) const noexcept { ::operator delete(array); }
    };
    using TSlots = std::unique_ptr<TBufToken, TSlotsFree>;

    explicit TStatementBuf(TAnsiTokenizer &tokenizer);
    ~TStatementBuf();
    TStatementBuf(const TStatementBuf &) = delete;
    TStatementBuf &operator=(const TStatementBuf &) = delete;

    // Empties the buffer; the next read fills it from the tokenizer (a new module text starts).
    void Clear() noexcept;
    // Reads the next statement: up to and including ";", the end of the text, asm, begin, do, else, end,
    // of or then, or 4096 tokens.
    void Fill();

    // The next token of the statement (filling first when none is left); it becomes the current one.
    const TBufToken &ReadToken() {
        if (FRemaining == 0) Fill();
        ++FPosition;
        --FRemaining;
        const TBufToken &t = FTokens[FPosition];
        FPreviousLine = FCurrentLine;
        FCurrentLine = t.Line;
        return t;
    }
    const TBufToken &CurrentToken() const noexcept;
    // The token after the current one, filling first when none is left.
    const TBufToken &PeekNext() {
        if (FRemaining == 0) Fill();
        return FTokens[FPosition + 1];
    }
    std::int32_t NextLine() { return PeekNext().Line; }
    // The identifier id of the lower-cased text of the next token (interned when absent), and its kind.
    int NextIdentifierId(TToken &kind);
    // The keyword code of the next token, 0 when the statement is used up (no fill).
    TKeywordCode NextKeyword() const noexcept;
    // The token `offset` places after the next one; an empty toNone past the statement or at its end of
    // text (no fill).
    const TBufToken &PeekToken(int offset) const noexcept;

    bool IsEmpty() const noexcept { return FRemaining == 0; }
    // 1 when the statement holds ":=", 2 otherwise.
    int AssignmentState() const noexcept { return FAssignmentState; }
    bool AtOrBeforeAssignment() const noexcept { return FAssignIndex >= 0 && FPosition <= FAssignIndex; }
    bool AfterAssignment() const noexcept { return FAssignIndex >= 0 && FPosition > FAssignIndex; }
    // Whether the current token (or the last symbol before it) is the assignment's target, not followed
    // by "^".
    bool IsAssignmentTarget() const noexcept;
    // The number of arguments of the call that starts at the current token; 0 when it is no call.
    int CountArguments() const noexcept;
    // The number of type parameters of the generic whose "<" is the current or the next token.
    int CountGenericParams() const noexcept;
    // Whether a "<" (the current token, or the next one with skipOne) opens a list of type arguments,
    // with their number.
    bool IsTypeArgumentList(int &count, bool skipOne) const noexcept;
    // The index of the ">" that closes the open "<", when a "." follows it.
    bool FindGenericEnd(int &index) const noexcept;
    bool PrecededByRightPar() const noexcept;
    // Reads tokens until the current one is at `index` of the statement.
    void SkipTo(int index);
    // Reads on to the keyword implementation; false at the end of the text.
    bool SkipToImplementation();
    // The same; when `first` is the place of the text's first implementation keyword and its statement
    // is neither read yet nor the first, the tokenizer restarts at that statement instead of reading the
    // statements before it. The buffer ends as the plain skip leaves it (but no duplicate is looked for in
    // the statements passed over, so a buffer that checks duplicates takes the plain skip).
    bool SkipToImplementation(const TStatementPlace &first);
    // The place of the current statement.
    TStatementPlace CurrentPlace() const noexcept { return {FFillCount - FTextFill, FFillOffset, FFillLine}; }

    // Compares every statement with the one before it and records identical ones in the analysis
    // context's duplicate lines, with the module index `modIndex`; `lines` gives the line texts.
    void SetDuplicateCheck(const ILineSource *lines, TModIndex modIndex) noexcept;
    bool DuplicateCheck() const noexcept { return FLines != nullptr; }

    int Count() const noexcept { return FCount; }
    // The number of fills so far.
    std::uint32_t FillCount() const noexcept { return FFillCount; }
    int Remaining() const noexcept { return FRemaining; }
    int Position() const noexcept { return FPosition; }
    int AssignIndex() const noexcept { return FAssignIndex; }
    int AssignTarget() const noexcept { return FAssignTarget; }
    std::int32_t CurrentLine() const noexcept { return FCurrentLine; }
    std::int32_t PreviousLine() const noexcept { return FPreviousLine; }
    // The token at `index` of the current statement (below Count()).
    const TBufToken &Token(int index) const noexcept { return FTokens[index]; }

private:
    void FindAssignment() noexcept;
    void CheckDuplicate();
    TToken KindAt(int index) const noexcept { return index < FCount ? FTokens[index].Kind : TToken::toNone; }

    TAnsiTokenizer &FTokenizer;
    // Two arrays of slots: the current statement and, while duplicates are checked, the previous one.
    TSlots FSlots[2];
    TBufToken *FTokens;
    TBufToken *FPrevious;
    int FPreviousCount = 0;
    int FCount = 0;
    int FRemaining = 0;
    int FPosition = -1;
    int FAssignIndex = -1;
    int FAssignTarget = -1;
    int FAssignmentState = 2;
    std::int32_t FCurrentLine = -1;
    std::int32_t FPreviousLine = -1;
    const ILineSource *FLines = nullptr;
    TModIndex FModIndex = -1;
    // The texts of the last three fills, taking turns.
    TTokenTextArena FTexts[3];
    std::uint32_t FFillCount = 0;
    // The fill count when the text began, and where the tokenizer stood before the last fill.
    std::uint32_t FTextFill = 0;
    std::size_t FFillOffset = 0;
    std::int32_t FFillLine = 0;
};

} // namespace tav

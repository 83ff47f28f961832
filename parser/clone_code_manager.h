// The duplicate-code token map of a build: every token of the statements of reported routines, in a
// normalised form (small codes for words, operators and punctuation, literals by class, resolved
// identifiers as the type, field or property they stand for), split into module, routine and statement
// ranges. Two stretches of code with equal sequences do the same things to the same kinds of data.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "parser/tokens.h"

namespace tav {

class TAbsElement;

// 1..56 for a stored token kind, 0 for a token that is not stored.
using TCloneTokenCode = std::uint8_t;

// The code of a token by its kind and keyword code alone.
TCloneTokenCode CloneTokenCode(TToken kind, TKeywordCode keyword) noexcept;

// The identifier code: a plain identifier not (yet) bound to an element.
inline constexpr TCloneTokenCode kCloneIdentifier = 22;

// Leaves fresh elements unset: the token array grows ahead of the tokens stored into it, and filling
// the part not yet used costs as much as storing the tokens.
template <class T> struct TUninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = TUninitializedAllocator<U>; };
    TUninitializedAllocator() = default;
    template <class U> TUninitializedAllocator(const TUninitializedAllocator<U> &) noexcept {}
    template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <class U, class... Args> void construct(U *p, Args &&...args) {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

// Each element is a TCloneTokenCode or, for a bound identifier, the identity of an element (0 for none).
// Only the first GetCount() elements hold tokens.
using TCloneTokenArray = std::vector<std::uint64_t, TUninitializedAllocator<std::uint64_t>>;

struct TCloneStatement {
    std::int32_t Line = 0;
    std::int64_t First = 0;
    std::int64_t Last = 0;
};

struct TCloneSub {
    const TAbsElement *Subprog = nullptr;
    std::vector<TCloneStatement> Statements;
    std::int64_t First = 0;
    std::int64_t Last = 0;

    void AddStatement(std::int64_t first, std::int32_t line);
    void Close(std::int64_t last);
};

struct TCloneModule {
    std::int32_t ModIndex = 0;
    std::vector<TCloneSub> Subs;
    std::int64_t First = 0;
    std::int64_t Last = 0; // 0 until the range is closed

    void AddToken(const TAbsElement *subprog, std::int32_t line, std::int64_t index, bool startStatement);
    void Close(std::int64_t last);
};

class TCloneCodeManager {
public:
    // The array grows by this many tokens at a time.
    static constexpr std::size_t kGrowth = 100000;

    TCloneCodeManager() = default;
    TCloneCodeManager(const TCloneCodeManager &) = delete;
    TCloneCodeManager &operator=(const TCloneCodeManager &) = delete;

    // Stores one token read inside a statement of a reported routine.
    void AddToken(std::int32_t modIndex, std::int32_t line, const TAbsElement *subprog, TToken kind,
                  TKeywordCode keyword);
    // Replaces the identifier just read (or the one before a look-ahead token) by the element it stands for.
    void BindIdentifier(const TAbsElement *element);
    void SetNewStatement(bool value) noexcept { NewStatementPending = value; }
    // A routine body begins: its first stored token starts a statement.
    void BeginBlock() noexcept {
        BlockStart = true;
        NewStatementPending = true;
    }

    std::int64_t GetCount() const noexcept { return Count; }
    const TCloneTokenArray &GetTokens() const noexcept { return Tokens; }
    const std::vector<std::unique_ptr<TCloneModule>> &GetModules() const noexcept { return Modules; }
    bool IsBlockStart() const noexcept { return BlockStart; }

    // The identity stored for an element bound to an identifier.
    static std::uint64_t ElementIdentity(const TAbsElement *element) noexcept;

private:
    // Makes room for kGrowth more tokens (kept out of AddToken's path).
    [[gnu::noinline]] void Grow();
    // AddToken past its common path, for the token's code.
    [[gnu::noinline]] void AddTokenCode(std::int32_t modIndex, std::int32_t line, const TAbsElement *subprog,
                                        TCloneTokenCode code);

    TCloneModule *CurrentModule = nullptr;
    bool StatementJustStarted = false;
    bool NewStatementPending = false;
    bool BlockStart = false;
    std::int64_t Count = 0;
    TCloneTokenArray Tokens; // its size is the capacity; Count is the part in use
    std::vector<std::unique_ptr<TCloneModule>> Modules;
};

} // namespace tav

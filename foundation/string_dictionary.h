// A chained string dictionary built for bulk interning, its hash function and the bucket-size ladder
// through which every hash table of the foundation grows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The bucket counts a hash table passes through as it grows (at a load of one half).
inline constexpr std::array<int, 15> BucketSizeLadder = {
    53, 97, 193, 389, 769, 1543, 3079, 6151, 12289, 24593, 49157, 98317, 196613, 393241, 786433};

// The next bucket count after Size: the first ladder value above it (53 below 53), 2 * Size + 1 beyond
// the ladder.
int NextBucketSize(int Size) noexcept;

// h := h * 33 + c over the bytes of S, starting at 5381, modulo 2^32.
std::uint32_t HashDJB2(std::string_view S) noexcept;
// The same over the text with a-z folded to A-Z, computed without copying it.
std::uint32_t HashDJB2Upper(std::string_view S) noexcept;

// Maps strings to pointer-sized values with separate chaining. The entries of a bucket form a chain:
// the bucket's first entry, then the later ones, newest first. The bucket array holds only the index of
// its first entry and the entries sit together in one array, so that an empty dictionary of many buckets
// costs four bytes a bucket. A dictionary is used either with the case-insensitive operations (ASCII
// folding) or with the case-sensitive ones, never both. Grows along BucketSizeLadder when
// 2 * Count >= Size.
class TVelDictionaryString {
public:
    using TValue = std::intptr_t;
    // Frees an owned value (an object stored as its address).
    using TValueDeleter = void (*)(TValue);

    template <class T> static void FreeObject(TValue Value) { delete reinterpret_cast<T *>(Value); }

    // FreeValue given: the dictionary owns its values and frees the non-zero ones on Delete, Clear and
    // destruction.
    TVelDictionaryString(bool CaseSensitive, int Size, TValueDeleter FreeValue = nullptr);
    ~TVelDictionaryString();
    TVelDictionaryString(const TVelDictionaryString &) = delete;
    TVelDictionaryString &operator=(const TVelDictionaryString &) = delete;

    // Inserts without testing for an existing key.
    void Add(std::string_view Key, TValue Value);
    void AddCaseSensitive(std::string_view Key, TValue Value);
    // The value of the first equal key (the bucket's first entry, then the later ones newest first).
    bool Find(std::string_view Key, TValue &Value) const noexcept;
    bool FindCaseSensitive(std::string_view Key, TValue &Value) const noexcept;
    // Find, and Add with Value when the key is absent, hashing the key once: true when it was present
    // (Value := its value), false when it has been added.
    bool FindOrAdd(std::string_view Key, TValue &Value);
    bool FindOrAddCaseSensitive(std::string_view Key, TValue &Value);
    bool Exists(std::string_view Key) const noexcept;
    // Removes one entry; true when one was removed. Uses the bucket rule and comparison of the
    // dictionary's case sensitivity.
    bool Delete(std::string_view Key);
    // Removes every entry and returns to InitialSize buckets.
    void Clear();
    void Rehash(int NewSize);
    void RehashCaseSensitive(int NewSize);

    bool GetCaseSensitive() const noexcept { return FCaseSensitive; }
    bool GetOwnsObjects() const noexcept { return FFreeValue != nullptr; }
    int GetInitialSize() const noexcept { return FInitialSize; }
    int GetSize() const noexcept { return FSize; }
    int GetCount() const noexcept { return FCount; }

private:
    static constexpr std::int32_t NoNode = -1;

    // Each entry keeps the hash of its key, so that a lookup compares texts only when the hashes agree.
    // The key itself is a span of FKeys, where the keys of all entries follow one another: an insertion
    // allocates nothing of its own, and an entry is a plain record that moves and frees for nothing.
    struct TStringNode {
        TValue Value = 0;
        std::uint32_t KeyStart = 0;
        std::uint32_t KeyLength = 0; // of a removed entry: the room its key leaves for the next one
        std::uint32_t Hash = 0;
        std::int32_t Next = NoNode; // the next entry of the bucket, or of the free list
    };

    template <bool CaseSensitive> static std::uint32_t HashOf(std::string_view Key) noexcept;
    std::string_view KeyOf(const TStringNode &n) const noexcept {
        return {FKeys.data() + n.KeyStart, n.KeyLength};
    }
    void Insert(std::string_view Key, std::uint32_t Hash, TValue Value);
    // The entry of the first key equal to Key (of hash Hash), NoNode when none.
    template <bool CaseSensitive>
    std::int32_t FindNode(std::string_view Key, std::uint32_t Hash) const noexcept;
    template <bool CaseSensitive> bool Lookup(std::string_view Key, TValue &Value) const noexcept;
    template <bool CaseSensitive> bool LookupOrInsert(std::string_view Key, TValue &Value);
    template <bool CaseSensitive> bool Remove(std::string_view Key);
    void Regrow(int NewSize);
    // Links node into its bucket by the insertion rule (first entry, or right after it).
    void Link(std::int32_t node);
    void FreeValue(TValue Value) const;
    // Frees the values of every entry when owning; the entries stay.
    void FreeValues() const;

    std::vector<std::int32_t> FBuckets; // the first entry of each bucket, NoNode when empty
    std::vector<TStringNode> FNodes;
    std::string FKeys;
    std::int32_t FFreeNodes = NoNode; // removed entries, reused by the next insertions
    bool FCaseSensitive;
    int FInitialSize;
    int FSize = 0;
    int FCount = 0;
    TValueDeleter FFreeValue;
};

// A dictionary keyed by two numbers. It is only ever created, cleared and freed: it has no insert or
// lookup operation.
class TVelDictionaryDualNumeric {
public:
    using TValue = std::intptr_t;
    using TValueDeleter = void (*)(TValue);

    TVelDictionaryDualNumeric(int Size, TValueDeleter FreeValue = nullptr);
    ~TVelDictionaryDualNumeric();
    TVelDictionaryDualNumeric(const TVelDictionaryDualNumeric &) = delete;
    TVelDictionaryDualNumeric &operator=(const TVelDictionaryDualNumeric &) = delete;

    // Frees every value (when owning) and chained node; Count := 0.
    void Clear();

    bool GetOwnsObjects() const noexcept { return FFreeValue != nullptr; }
    int GetInitialSize() const noexcept { return FInitialSize; }
    int GetSize() const noexcept { return FSize; }
    int GetCount() const noexcept { return FCount; }

private:
    struct TLinkedDualNumericNode {
        TValue Value;
        std::uint64_t Key1;
        std::uint64_t Key2;
        TLinkedDualNumericNode *Next;
    };
    struct TMainDualNumericNode {
        TValue Value = 0;
        std::uint64_t Key1 = 0;
        std::uint64_t Key2 = 0;
        bool Used = false;
        TLinkedDualNumericNode *Next = nullptr;
    };

    std::vector<TMainDualNumericNode> FBuckets;
    int FInitialSize;
    int FSize;
    int FCount = 0;
    TValueDeleter FFreeValue;
};

} // namespace tav

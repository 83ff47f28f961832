// Chained hash tables mapping a key to a pointer, one node per entry, in one family that differs only in
// the key kind and the rule that picks a key's bucket. New nodes go to the head of their bucket's chain;
// the table grows along BucketSizeLadder when 2 * Count >= Size. With OwnsObjects set, the values are
// objects that the dictionary deletes when an entry is removed or the dictionary destroyed.
#pragma once

#include "foundation/string_dictionary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace tav {

template <class TKey, class TValue> struct THashNode {
    TValue *Value;
    THashNode *Next;
    TKey Key;
};

template <class TKey, class TValue, class TBucketRule> class THashDictionary {
public:
    using TNode = THashNode<TKey, TValue>;

    explicit THashDictionary(int Size, TBucketRule Rule = {}) : FRule(std::move(Rule)) { Resize(Size); }
    ~THashDictionary() {
        ForEach([this](TNode &n) {
            FreeNode(&n);
            return true;
        });
    }
    THashDictionary(const THashDictionary &) = delete;
    THashDictionary &operator=(const THashDictionary &) = delete;

    void Add(const TKey &Key, TValue *Value) { AddAt(BucketOf(Key), Key, Value); }
    // Inserts at the head of the chain of Bucket (which must be the key's bucket under the class's rule).
    void AddAt(int Bucket, const TKey &Key, TValue *Value) {
        TNode *&head = FBuckets[static_cast<std::size_t>(Bucket)];
        head = new TNode{Value, head, Key};
        ++FCount;
        if (2 * FCount >= FSize) Resize(NextSize());
    }
    int NextSize() const noexcept { return NextBucketSize(FSize); }
    // Re-inserts every node, bucket by bucket and along each chain from its head, into NewSize buckets.
    void Resize(int NewSize) {
        if (NewSize < 1) NewSize = 1;
        std::unique_ptr<TNode *[]> old = std::move(FBuckets);
        const int oldSize = FSize;
        FBuckets = std::make_unique<TNode *[]>(static_cast<std::size_t>(NewSize));
        FSize = NewSize;
        FCount = 0;
        for (int b = 0; b < oldSize; ++b)
            for (TNode *n = old[static_cast<std::size_t>(b)]; n;) {
                Add(n->Key, n->Value);
                TNode *next = n->Next;
                delete n;
                n = next;
            }
    }
    // Calls Callback(node) for every node, bucket by bucket and along each chain from its head (reading a
    // node's Next first, so the callback may free it); returns the first node for which it answers false,
    // null when it answers true throughout.
    template <class F> TNode *ForEach(F &&Callback) {
        for (int b = 0; b < FSize; ++b)
            for (TNode *n = FBuckets[static_cast<std::size_t>(b)]; n;) {
                TNode *next = n->Next;
                if (!Callback(*n)) return n;
                n = next;
            }
        return nullptr;
    }
    // The value of the first node of the key's chain with an equal key.
    bool Find(const TKey &Key, TValue *&Value) const noexcept {
        for (TNode *n = FBuckets[static_cast<std::size_t>(BucketOf(Key))]; n; n = n->Next)
            if (n->Key == Key) {
                Value = n->Value;
                return true;
            }
        return false;
    }
    // Unlinks and frees the first node with an equal key (and its value when owning); nothing when absent.
    void Remove(const TKey &Key) {
        for (TNode **link = &FBuckets[static_cast<std::size_t>(BucketOf(Key))]; *link; link = &(*link)->Next)
            if ((*link)->Key == Key) {
                TNode *n = *link;
                *link = n->Next;
                FreeNode(n);
                --FCount;
                return;
            }
    }
    int BucketOf(const TKey &Key) const noexcept { return static_cast<int>(FRule(Key, FSize)); }

    int GetSize() const noexcept { return FSize; }
    int GetCount() const noexcept { return FCount; }
    bool GetOwnsObjects() const noexcept { return FOwnsObjects; }
    void SetOwnsObjects(bool B) noexcept { FOwnsObjects = B; }

private:
    void FreeNode(TNode *n) {
        if constexpr (!std::is_void_v<TValue>)
            if (FOwnsObjects) delete n->Value;
        delete n;
    }

    std::unique_ptr<TNode *[]> FBuckets;
    int FSize = 0;
    int FCount = 0;
    bool FOwnsObjects = false;
    TBucketRule FRule;
};

// ---- Bucket rules (all divisions unsigned).

struct TNumericBucketRule {
    std::uint32_t operator()(std::uint64_t Key, int Size) const noexcept {
        return static_cast<std::uint32_t>(Key % static_cast<std::uint64_t>(Size));
    }
};

struct TPointerBucketRule {
    std::uint32_t operator()(const void *Key, int Size) const noexcept {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Key) %
                                          static_cast<std::uintptr_t>(Size));
    }
};

using TByteArrayKey = std::array<std::uint8_t, 128>;

// h := (h rotated left by 2) xor byte over the 128 bytes, then h mod Size.
std::uint32_t HashByteArray(const TByteArrayKey &Key) noexcept;

struct TByteArrayBucketRule {
    std::uint32_t operator()(const TByteArrayKey &Key, int Size) const noexcept {
        return HashByteArray(Key) % static_cast<std::uint32_t>(Size);
    }
};

// A bucket function supplied by the creator: the key and the current bucket count in, a bucket below
// the count out.
struct TStringBucketRule {
    using TFunction = std::uint32_t (*)(std::string_view Key, int Size);
    TFunction Function = nullptr;
    std::uint32_t operator()(const std::string &Key, int Size) const { return Function(Key, Size); }
};

// ---- The family.

template <class TValue>
using THashDictionaryNumeric = THashDictionary<std::uint64_t, TValue, TNumericBucketRule>;
template <class TValue>
using THashPointerDictionary = THashDictionary<const void *, TValue, TPointerBucketRule>;
template <class TValue>
using THashByteArrayDictionary = THashDictionary<TByteArrayKey, TValue, TByteArrayBucketRule>;
// Text is UTF-8 throughout, so the string and the UTF-8 string dictionaries are one kind.
template <class TValue> using THashStringDictionary = THashDictionary<std::string, TValue, TStringBucketRule>;
template <class TValue> using THashUTF8StringDictionary = THashStringDictionary<TValue>;

} // namespace tav

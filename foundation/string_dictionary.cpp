#include "foundation/string_dictionary.h"

#include "foundation/text.h"

#include <algorithm>

namespace tav {

int NextBucketSize(int Size) noexcept {
    for (int s : BucketSizeLadder)
        if (s > Size) return s;
    return 2 * Size + 1;
}

std::uint32_t HashDJB2(std::string_view S) noexcept {
    std::uint32_t h = 5381;
    for (char c : S)
        h = (h << 5) + h + static_cast<unsigned char>(c);
    return h;
}

std::uint32_t HashDJB2Upper(std::string_view S) noexcept {
    std::uint32_t h = 5381;
    for (char c : S)
        h = (h << 5) + h + static_cast<unsigned char>(AsciiUpper(c));
    return h;
}

namespace {

template <bool CaseSensitive> inline bool SameKey(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    if (a == b) return true; // the usual case, also for case-insensitive keys
    if constexpr (CaseSensitive)
        return false;
    else
        return SameTextAscii(a, b);
}

// A bucket count of at least 1, so that a key always has a bucket.
inline int ValidSize(int Size) noexcept {
    return Size < 1 ? 1 : Size;
}

} // namespace

// ---- TVelDictionaryString

TVelDictionaryString::TVelDictionaryString(bool CaseSensitive, int Size, TValueDeleter FreeValue)
    : FBuckets(static_cast<std::size_t>(ValidSize(Size))), FCaseSensitive(CaseSensitive),
      FInitialSize(ValidSize(Size)), FSize(ValidSize(Size)), FFreeValue(FreeValue) {}

TVelDictionaryString::~TVelDictionaryString() {
    FreeEntries();
}

template <bool CaseSensitive>
inline std::uint32_t TVelDictionaryString::HashOf(std::string_view Key) noexcept {
    return CaseSensitive ? HashDJB2(Key) : HashDJB2Upper(Key);
}

template <bool CaseSensitive> void TVelDictionaryString::Insert(std::string_view Key, TValue Value) {
    const std::uint32_t hash = HashOf<CaseSensitive>(Key);
    TMainStringNode &b = FBuckets[hash % static_cast<std::uint32_t>(FSize)];
    if (!b.Used) {
        b.Value = Value;
        b.Hash = hash;
        b.Used = true;
        b.Key.assign(Key);
        b.Next = nullptr;
    } else {
        b.Next = new TLinkedStringNode{Value, hash, std::string(Key), b.Next};
    }
    ++FCount;
    if (2 * FCount >= FSize) Regrow<CaseSensitive>(NextBucketSize(FSize));
}

template <bool CaseSensitive>
bool TVelDictionaryString::Lookup(std::string_view Key, TValue &Value) const noexcept {
    const std::uint32_t hash = HashOf<CaseSensitive>(Key);
    const TMainStringNode &b = FBuckets[hash % static_cast<std::uint32_t>(FSize)];
    if (!b.Used) return false;
    if (b.Hash == hash && SameKey<CaseSensitive>(b.Key, Key)) {
        Value = b.Value;
        return true;
    }
    for (const TLinkedStringNode *n = b.Next; n; n = n->Next)
        if (n->Hash == hash && SameKey<CaseSensitive>(n->Key, Key)) {
            Value = n->Value;
            return true;
        }
    return false;
}

template <bool CaseSensitive> bool TVelDictionaryString::Remove(std::string_view Key) {
    const std::uint32_t hash = HashOf<CaseSensitive>(Key);
    TMainStringNode &b = FBuckets[hash % static_cast<std::uint32_t>(FSize)];
    if (!b.Used) return false;
    if (b.Hash == hash && SameKey<CaseSensitive>(b.Key, Key)) {
        FreeValue(b.Value);
        if (TLinkedStringNode *first = b.Next) {
            b.Value = first->Value;
            b.Hash = first->Hash;
            b.Key = std::move(first->Key);
            b.Next = first->Next;
            delete first;
        } else {
            b.Value = 0;
            b.Hash = 0;
            b.Used = false;
            b.Key.clear();
            b.Next = nullptr;
        }
        --FCount;
        return true;
    }
    for (TLinkedStringNode **link = &b.Next; *link; link = &(*link)->Next) {
        TLinkedStringNode *n = *link;
        if (n->Hash == hash && SameKey<CaseSensitive>(n->Key, Key)) {
            FreeValue(n->Value);
            *link = n->Next;
            delete n;
            --FCount;
            return true;
        }
    }
    return false;
}

template <bool CaseSensitive> void TVelDictionaryString::Regrow(int NewSize) {
    std::vector<TMainStringNode> old(static_cast<std::size_t>(ValidSize(NewSize)));
    old.swap(FBuckets);
    FSize = ValidSize(NewSize);
    FCount = 0;
    // Re-insert bucket by bucket: the inline entry, then the chain from its head.
    for (TMainStringNode &b : old) {
        if (!b.Used) continue;
        Reinsert<CaseSensitive>(b.Key, b.Hash, b.Value, nullptr);
        for (TLinkedStringNode *n = b.Next; n;) {
            TLinkedStringNode *next = n->Next;
            Reinsert<CaseSensitive>(n->Key, n->Hash, n->Value, n);
            n = next;
        }
        b.Next = nullptr;
    }
}

template <bool CaseSensitive>
void TVelDictionaryString::Reinsert(std::string &Key, std::uint32_t Hash, TValue Value,
                                    TLinkedStringNode *Node) {
    // A dictionary is filled by one bucket rule, so the stored hash is the key's hash under this one.
    const std::uint32_t hash = Hash;
    TMainStringNode &b = FBuckets[hash % static_cast<std::uint32_t>(FSize)];
    if (!b.Used) {
        b.Value = Value;
        b.Hash = hash;
        b.Used = true;
        b.Key = std::move(Key);
        b.Next = nullptr;
        delete Node;
    } else {
        if (Node) { // Key is the node's own
            Node->Hash = hash;
            Node->Next = b.Next;
        } else {
            Node = new TLinkedStringNode{Value, hash, std::move(Key), b.Next};
        }
        b.Next = Node;
    }
    ++FCount;
    if (2 * FCount >= FSize) Regrow<CaseSensitive>(NextBucketSize(FSize));
}

void TVelDictionaryString::FreeValue(TValue Value) const {
    if (FFreeValue && Value) FFreeValue(Value);
}

void TVelDictionaryString::FreeEntries() {
    for (TMainStringNode &b : FBuckets) {
        if (!b.Used) continue;
        FreeValue(b.Value);
        for (TLinkedStringNode *n = b.Next; n;) {
            FreeValue(n->Value);
            TLinkedStringNode *next = n->Next;
            delete n;
            n = next;
        }
        b.Next = nullptr;
    }
}

void TVelDictionaryString::Add(std::string_view Key, TValue Value) {
    Insert<false>(Key, Value);
}
void TVelDictionaryString::AddCaseSensitive(std::string_view Key, TValue Value) {
    Insert<true>(Key, Value);
}

bool TVelDictionaryString::Find(std::string_view Key, TValue &Value) const noexcept {
    return Lookup<false>(Key, Value);
}

bool TVelDictionaryString::FindCaseSensitive(std::string_view Key, TValue &Value) const noexcept {
    return Lookup<true>(Key, Value);
}

bool TVelDictionaryString::Exists(std::string_view Key) const noexcept {
    TValue ignored;
    return Lookup<false>(Key, ignored);
}

bool TVelDictionaryString::Delete(std::string_view Key) {
    return FCaseSensitive ? Remove<true>(Key) : Remove<false>(Key);
}

void TVelDictionaryString::Clear() {
    FreeEntries();
    FCount = 0;
    std::vector<TMainStringNode>(static_cast<std::size_t>(FInitialSize)).swap(FBuckets);
    FSize = FInitialSize;
}

void TVelDictionaryString::Rehash(int NewSize) {
    Regrow<false>(NewSize);
}
void TVelDictionaryString::RehashCaseSensitive(int NewSize) {
    Regrow<true>(NewSize);
}

// ---- TVelDictionaryDualNumeric

// No operation stores an entry, so the bucket array stays empty: Size is kept and reported, but an
// analysis context (which makes one of 10000 buckets per build) neither allocates nor clears the buckets.
TVelDictionaryDualNumeric::TVelDictionaryDualNumeric(int Size, TValueDeleter FreeValue)
    : FInitialSize(ValidSize(Size)), FSize(ValidSize(Size)), FFreeValue(FreeValue) {}

TVelDictionaryDualNumeric::~TVelDictionaryDualNumeric() {
    Clear();
}

void TVelDictionaryDualNumeric::Clear() {
    for (TMainDualNumericNode &b : FBuckets) {
        if (FFreeValue && b.Value) FFreeValue(b.Value);
        for (TLinkedDualNumericNode *n = b.Next; n;) {
            if (FFreeValue && n->Value) FFreeValue(n->Value);
            TLinkedDualNumericNode *next = n->Next;
            delete n;
            n = next;
        }
        b = TMainDualNumericNode{};
    }
    FCount = 0;
}

} // namespace tav

#include "foundation/string_dictionary.h"

#include "foundation/ascii_words.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tav {

int NextBucketSize(int Size) noexcept {
    for (int s : BucketSizeLadder)
        if (s > Size) return s;
    return 2 * Size + 1;
}

namespace {

// 33^k modulo 2^32 for k = 0 to 8.
constexpr std::array<std::uint32_t, 9> PowersOf33 = [] {
    std::array<std::uint32_t, 9> p{};
    std::uint32_t v = 1;
    for (std::uint32_t &x : p) {
        x = v;
        v *= 33;
    }
    return p;
}();

// The sum of the lanes of W, lane i weighted by 33^(7 - i), modulo 2^32: eight steps h := h * 33 + c
// at once, starting from 0. Neighbouring lanes are paired twice over, and no pair overflows its field
// (255 * 34 < 2^16, 8670 * 1090 < 2^32).
inline std::uint32_t Horner8(std::uint64_t w) noexcept {
    constexpr std::uint64_t Lanes16 = 0x00FF00FF00FF00FFull;
    constexpr std::uint64_t Lanes32 = 0x0000FFFF0000FFFFull;
    const std::uint64_t pairs = (w & Lanes16) * 33 + ((w >> 8) & Lanes16);
    const std::uint64_t quads = (pairs & Lanes32) * (33 * 33) + ((pairs >> 16) & Lanes32);
    return static_cast<std::uint32_t>(quads) * PowersOf33[4] + static_cast<std::uint32_t>(quads >> 32);
}

// DJB2 a word at a time; Fold: over the text upper-cased. A last part of k < 8 bytes is placed in the
// top k lanes, so that the empty lanes below weigh nothing.
template <bool Fold> [[gnu::always_inline]] inline std::uint32_t HashWords(std::string_view S) noexcept {
    auto fold = [](std::uint64_t w) {
        if constexpr (Fold)
            return AsciiUpperWord(w);
        else
            return w;
    };
    std::uint32_t h = 5381;
    const char *p = S.data();
    const std::size_t n = S.size();
    if (n < 8) {
        if (n == 0) return h;
        return h * PowersOf33[n] + Horner8(fold(LoadShortWord(p, n) << (8 * (8 - n))));
    }
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        h = h * PowersOf33[8] + Horner8(fold(LoadWord(p + i)));
    if (const std::size_t k = n - i)
        h = h * PowersOf33[k] + Horner8(fold(LoadWord(p + n - 8) & (~std::uint64_t(0) << (8 * (8 - k)))));
    return h;
}

} // namespace

std::uint32_t HashDJB2(std::string_view S) noexcept {
    return HashWords<false>(S);
}

std::uint32_t HashDJB2Upper(std::string_view S) noexcept {
    return HashWords<true>(S);
}

namespace {

template <bool CaseSensitive> inline bool SameKey(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && SameWords<!CaseSensitive>(a.data(), b.data(), a.size());
}

// A bucket count of at least 1, so that a key always has a bucket.
inline int ValidSize(int Size) noexcept {
    return Size < 1 ? 1 : Size;
}

// Room for every entry up to the next growth of a dictionary of that many buckets: the entries never move
// while the buckets suffice, and the pages of the room not yet used are never touched.
template <class TNodes> void ReserveNodes(TNodes &nodes, int buckets) {
    nodes.reserve(static_cast<std::size_t>(buckets / 2 + 1));
}

} // namespace

// ---- TVelDictionaryString

TVelDictionaryString::TVelDictionaryString(bool CaseSensitive, int Size, TValueDeleter FreeValue)
    : FBuckets(static_cast<std::size_t>(ValidSize(Size)), NoNode), FCaseSensitive(CaseSensitive),
      FInitialSize(ValidSize(Size)), FSize(ValidSize(Size)), FFreeValue(FreeValue) {
    ReserveNodes(FNodes, FSize);
}

TVelDictionaryString::~TVelDictionaryString() {
    FreeValues();
}

template <bool CaseSensitive>
[[gnu::always_inline]] inline std::uint32_t TVelDictionaryString::HashOf(std::string_view Key) noexcept {
    return HashWords<!CaseSensitive>(Key);
}

void TVelDictionaryString::Link(std::int32_t node) {
    TStringNode &n = FNodes[static_cast<std::size_t>(node)];
    std::int32_t &first = FBuckets[n.Hash % static_cast<std::uint32_t>(FSize)];
    if (first == NoNode) {
        n.Next = NoNode;
        first = node;
    } else {
        TStringNode &head = FNodes[static_cast<std::size_t>(first)];
        n.Next = head.Next;
        head.Next = node;
    }
}

void TVelDictionaryString::Insert(std::string_view Key, std::uint32_t Hash, TValue Value) {
    std::int32_t node = FFreeNodes;
    std::uint32_t keyStart;
    // A removed entry is reused with the room of its key when the new key fits there.
    if (node != NoNode && Key.size() <= FNodes[static_cast<std::size_t>(node)].KeyLength) {
        keyStart = FNodes[static_cast<std::size_t>(node)].KeyStart;
        Key.copy(FKeys.data() + keyStart, Key.size());
    } else {
        if (Key.size() > std::numeric_limits<std::uint32_t>::max() - FKeys.size())
            throw std::length_error("Dictionary keys exceed 4 GB");
        keyStart = static_cast<std::uint32_t>(FKeys.size());
        FKeys.append(Key);
    }
    if (node != NoNode) {
        FFreeNodes = FNodes[static_cast<std::size_t>(node)].Next;
    } else {
        node = static_cast<std::int32_t>(FNodes.size());
        FNodes.emplace_back();
    }
    TStringNode &n = FNodes[static_cast<std::size_t>(node)];
    n.Value = Value;
    n.KeyStart = keyStart;
    n.KeyLength = static_cast<std::uint32_t>(Key.size());
    n.Hash = Hash;
    Link(node);
    ++FCount;
    if (2 * FCount >= FSize) Regrow(NextBucketSize(FSize));
}

template <bool CaseSensitive>
[[gnu::always_inline]] inline std::int32_t TVelDictionaryString::FindNode(std::string_view Key,
                                                                          std::uint32_t Hash) const noexcept {
    for (std::int32_t i = FBuckets[Hash % static_cast<std::uint32_t>(FSize)]; i != NoNode;) {
        const TStringNode &n = FNodes[static_cast<std::size_t>(i)];
        if (n.Hash == Hash && SameKey<CaseSensitive>(KeyOf(n), Key)) return i;
        i = n.Next;
    }
    return NoNode;
}

template <bool CaseSensitive>
bool TVelDictionaryString::Lookup(std::string_view Key, TValue &Value) const noexcept {
    const std::int32_t i = FindNode<CaseSensitive>(Key, HashOf<CaseSensitive>(Key));
    if (i == NoNode) return false;
    Value = FNodes[static_cast<std::size_t>(i)].Value;
    return true;
}

template <bool CaseSensitive> bool TVelDictionaryString::LookupOrInsert(std::string_view Key, TValue &Value) {
    const std::uint32_t hash = HashOf<CaseSensitive>(Key);
    if (const std::int32_t i = FindNode<CaseSensitive>(Key, hash); i != NoNode) {
        Value = FNodes[static_cast<std::size_t>(i)].Value;
        return true;
    }
    Insert(Key, hash, Value);
    return false;
}

template <bool CaseSensitive> bool TVelDictionaryString::Remove(std::string_view Key) {
    const std::uint32_t hash = HashOf<CaseSensitive>(Key);
    for (std::int32_t *link = &FBuckets[hash % static_cast<std::uint32_t>(FSize)]; *link != NoNode;) {
        const std::int32_t node = *link;
        TStringNode &n = FNodes[static_cast<std::size_t>(node)];
        if (n.Hash == hash && SameKey<CaseSensitive>(KeyOf(n), Key)) {
            FreeValue(n.Value);
            *link = n.Next; // a removed first entry makes the next one the first
            n.Value = 0;
            n.Next = FFreeNodes;
            FFreeNodes = node;
            --FCount;
            return true;
        }
        link = &n.Next;
    }
    return false;
}

void TVelDictionaryString::Regrow(int NewSize) {
    // Both allocations come first, so that a failing one leaves the dictionary as it was.
    std::vector<std::int32_t> old(static_cast<std::size_t>(ValidSize(NewSize)), NoNode);
    ReserveNodes(FNodes, ValidSize(NewSize));
    old.swap(FBuckets);
    FSize = ValidSize(NewSize);
    // Re-link bucket by bucket, each chain in its order. A dictionary is filled by one bucket rule, so the
    // stored hash is the key's hash under this one.
    for (std::int32_t first : old)
        for (std::int32_t i = first; i != NoNode;) {
            const std::int32_t next = FNodes[static_cast<std::size_t>(i)].Next;
            Link(i);
            i = next;
        }
    if (2 * FCount >= FSize) Regrow(NextBucketSize(FSize));
}

void TVelDictionaryString::FreeValue(TValue Value) const {
    if (FFreeValue && Value) FFreeValue(Value);
}

void TVelDictionaryString::FreeValues() const {
    if (!FFreeValue) return;
    for (std::int32_t first : FBuckets)
        for (std::int32_t i = first; i != NoNode; i = FNodes[static_cast<std::size_t>(i)].Next)
            FreeValue(FNodes[static_cast<std::size_t>(i)].Value);
}

void TVelDictionaryString::Add(std::string_view Key, TValue Value) {
    Insert(Key, HashOf<false>(Key), Value);
}
void TVelDictionaryString::AddCaseSensitive(std::string_view Key, TValue Value) {
    Insert(Key, HashOf<true>(Key), Value);
}

bool TVelDictionaryString::Find(std::string_view Key, TValue &Value) const noexcept {
    return Lookup<false>(Key, Value);
}

bool TVelDictionaryString::FindCaseSensitive(std::string_view Key, TValue &Value) const noexcept {
    return Lookup<true>(Key, Value);
}

bool TVelDictionaryString::FindOrAdd(std::string_view Key, TValue &Value) {
    return LookupOrInsert<false>(Key, Value);
}

bool TVelDictionaryString::FindOrAddCaseSensitive(std::string_view Key, TValue &Value) {
    return LookupOrInsert<true>(Key, Value);
}

bool TVelDictionaryString::Exists(std::string_view Key) const noexcept {
    TValue ignored;
    return Lookup<false>(Key, ignored);
}

bool TVelDictionaryString::Delete(std::string_view Key) {
    return FCaseSensitive ? Remove<true>(Key) : Remove<false>(Key);
}

void TVelDictionaryString::Clear() {
    FreeValues();
    FCount = 0;
    FFreeNodes = NoNode;
    std::vector<std::int32_t>(static_cast<std::size_t>(FInitialSize), NoNode).swap(FBuckets);
    FSize = FInitialSize;
    std::vector<TStringNode>().swap(FNodes);
    std::string().swap(FKeys);
    ReserveNodes(FNodes, FSize);
}

void TVelDictionaryString::Rehash(int NewSize) {
    Regrow(NewSize);
}
void TVelDictionaryString::RehashCaseSensitive(int NewSize) {
    Regrow(NewSize);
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

#include "parser/keywords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "foundation/string_dictionary.h"
#include "model/analysis_globals.h"

namespace tav {

namespace {

// ---- Reserved words.

// Generation bits: bit g is set when generation g (TReservedWords) knows the word.
constexpr std::uint8_t FromBP7 = 0b1111, OnlyBP7ToD2 = 0b0111, FromD1 = 0b1110, FromD2 = 0b1100,
                       FromD3 = 0b1000;

struct TReservedWord {
    std::string_view Word;
    TKeywordCode Code;
    std::uint8_t Generations;
};

constexpr TReservedWord ReservedWordList[] = {
    {"and", Kw::And, FromBP7},
    {"array", Kw::Array, FromBP7},
    {"as", Kw::As, FromD1},
    {"asm", Kw::Asm, FromBP7},
    {"begin", Kw::Begin, FromBP7},
    {"case", Kw::Case, FromBP7},
    {"class", Kw::Class, FromD1},
    {"const", Kw::Const, FromBP7},
    {"constructor", Kw::Constructor, FromBP7},
    {"destructor", Kw::Destructor, FromBP7},
    {"dispinterface", Kw::Dispinterface, FromD3},
    {"div", Kw::Div, FromBP7},
    {"do", Kw::Do, FromBP7},
    {"downto", Kw::Downto, FromBP7},
    {"else", Kw::Else, FromBP7},
    {"end", Kw::End, FromBP7},
    {"except", Kw::Except, FromD1},
    {"exports", Kw::Exports, FromBP7},
    {"file", Kw::File, FromBP7},
    {"finalization", Kw::Finalization, FromD2},
    {"finally", Kw::Finally, FromD1},
    {"for", Kw::For, FromBP7},
    {"function", Kw::Function, FromBP7},
    {"goto", Kw::Goto, FromBP7},
    {"if", Kw::If, FromBP7},
    {"implementation", Kw::Implementation, FromBP7},
    {"in", Kw::In, FromBP7},
    {"inherited", Kw::Inherited, FromBP7},
    {"initialization", Kw::Initialization, FromD1},
    {"inline", Kw::Inline, FromBP7},
    {"interface", Kw::Interface, FromBP7},
    {"interrupt", Kw::Interrupt, OnlyBP7ToD2},
    {"is", Kw::Is, FromD1},
    {"label", Kw::Label, FromBP7},
    {"library", Kw::Library, FromBP7},
    {"mod", Kw::Mod, FromBP7},
    {"nil", Kw::Nil, FromBP7},
    {"not", Kw::Not, FromBP7},
    {"object", Kw::Object, FromBP7},
    {"of", Kw::Of, FromBP7},
    {"on", Kw::On, FromD1},
    {"or", Kw::Or, FromBP7},
    {"packed", Kw::Packed, FromBP7},
    {"procedure", Kw::Procedure, FromBP7},
    {"program", Kw::Program, FromBP7},
    {"property", Kw::Property, FromD1},
    {"raise", Kw::Raise, FromD1},
    {"record", Kw::Record, FromBP7},
    {"repeat", Kw::Repeat, FromBP7},
    {"resourcestring", Kw::Resourcestring, FromD3},
    {"set", Kw::Set, FromBP7},
    {"shl", Kw::Shl, FromBP7},
    {"shr", Kw::Shr, FromBP7},
    {"string", Kw::String, FromBP7},
    {"then", Kw::Then, FromBP7},
    {"threadvar", Kw::Threadvar, FromD2},
    {"to", Kw::To, FromBP7},
    {"try", Kw::Try, FromD1},
    {"type", Kw::Type, FromBP7},
    {"unit", Kw::Unit, FromBP7},
    {"until", Kw::Until, FromBP7},
    {"uses", Kw::Uses, FromBP7},
    {"var", Kw::Var, FromBP7},
    {"while", Kw::While, FromBP7},
    {"with", Kw::With, FromBP7},
    {"xor", Kw::Xor, FromBP7},
};

constexpr std::size_t MinWordLength = 2, MaxWordLength = 14;

// A word of up to 16 ASCII characters, lower-cased, as two little-endian integers.
struct TPackedWord {
    std::uint64_t Lo = 0, Hi = 0;
    TKeywordCode Code = 0;
    std::uint8_t Generations = 0;
};

constexpr std::uint64_t PackBytes(std::string_view s, std::size_t from) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8 && from + i < s.size(); ++i)
        v |= std::uint64_t(std::uint8_t(s[from + i]) | 32u) << (8 * i);
    return v;
}

constexpr std::size_t WordCount = std::size(ReservedWordList);

// An unaligned little-endian load.
static_assert(std::endian::native == std::endian::little);
template <typename T> T Load(const char *p) noexcept {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The words grouped by length, and where each length's group starts.
struct TPackedTable {
    std::array<TPackedWord, WordCount> Words{};
    std::array<std::uint8_t, MaxWordLength + 2> First{};
};

constexpr TPackedTable MakePackedTable() {
    TPackedTable t;
    std::size_t n = 0;
    for (std::size_t len = 0; len <= MaxWordLength; ++len) {
        t.First[len] = std::uint8_t(n);
        for (const auto &w : ReservedWordList)
            if (w.Word.size() == len)
                t.Words[n++] = {PackBytes(w.Word, 0), PackBytes(w.Word, 8), w.Code, w.Generations};
    }
    t.First[MaxWordLength + 1] = std::uint8_t(n);
    return t;
}

constexpr TPackedTable PackedWords = MakePackedTable();
static_assert(PackedWords.First[MaxWordLength + 1] == WordCount, "every reserved word is 2 to 14 long");

// The words by a hash of their packed form, with linear probing: most words the tokenizer asks about are
// identifiers, which end on an empty slot after a probe or two instead of a compare with every word of
// their length. Slot values are a word's index in PackedWords plus 1, 0 for an empty slot.
constexpr std::size_t WordSlots = 256;
static_assert(WordCount < WordSlots / 2);

constexpr std::size_t WordSlot(std::uint64_t lo, std::uint64_t hi) noexcept {
    return static_cast<std::size_t>(((lo ^ (hi * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull) >> 56);
}

constexpr std::array<std::uint8_t, WordSlots> MakeWordSlots() {
    std::array<std::uint8_t, WordSlots> slots{};
    for (std::size_t i = 0; i < WordCount; ++i) {
        std::size_t s = WordSlot(PackedWords.Words[i].Lo, PackedWords.Words[i].Hi);
        while (slots[s] != 0)
            s = (s + 1) % WordSlots;
        slots[s] = static_cast<std::uint8_t>(i + 1);
    }
    return slots;
}

constexpr std::array<std::uint8_t, WordSlots> WordSlotTable = MakeWordSlots();

// By the first byte of a word with bit 5 set (as the words are compared): bit n is set when a reserved word
// of length n starts with it. Most identifiers fail this test and need no hash.
constexpr std::array<std::uint16_t, 256> MakeFirstByteLengths() {
    std::array<std::uint16_t, 256> t{};
    for (const auto &w : ReservedWordList)
        t[std::uint8_t(w.Word[0]) | 32u] |= std::uint16_t(1u << w.Word.size());
    return t;
}

constexpr std::array<std::uint16_t, 256> FirstByteLengths = MakeFirstByteLengths();

constexpr int CountWords(std::uint8_t generationBit) {
    int n = 0;
    for (const auto &w : ReservedWordList)
        n += (w.Generations & generationBit) ? 1 : 0;
    return n;
}
static_assert(CountWords(1) == 52 && CountWords(2) == 62 && CountWords(4) == 64 && CountWords(8) == 65);

// ---- Directives.

struct TDirectiveEntry {
    std::string_view Word;
    TKeywordCode Code;
    std::uint8_t MinTarget;
};

// MinTarget 255 marks the two directives with their own rule (operator, dependency).
constexpr std::uint8_t OwnRule = 255;

constexpr TDirectiveEntry DirectiveList[] = {
    {"absolute", Kw::Absolute, 0},
    {"abstract", Kw::Abstract, 1},
    {"assembler", Kw::Assembler, 0},
    {"automated", Kw::Automated, 3},
    {"cdecl", Kw::Cdecl, 1},
    {"contains", Kw::Contains, 4},
    {"default", Kw::Default, 1},
    {"delayed", Kw::Delayed, 16},
    {"dependency", Kw::Dependency, OwnRule},
    {"deprecated", Kw::Deprecated, 6},
    {"dispid", Kw::Dispid, 2},
    {"dynamic", Kw::Dynamic, 1},
    {"experimental", Kw::Experimental, 8},
    {"export", Kw::Export, 0},
    {"external", Kw::External, 0},
    {"far", Kw::Far, 0},
    {"final", Kw::Final, 8},
    {"forward", Kw::Forward, 0},
    {"implements", Kw::Implements, 4},
    {"index", Kw::Index, 0},
    {"library", Kw::Library, 6},
    {"local", Kw::Local, 6},
    {"message", Kw::Message, 1},
    {"name", Kw::Name, 0},
    {"near", Kw::Near, 0},
    {"nodefault", Kw::Nodefault, 1},
    {"noreturn", Kw::Noreturn, 0},
    {"operator", Kw::Operator, OwnRule},
    {"out", Kw::Out, 3},
    {"overload", Kw::Overload, 4},
    {"override", Kw::Override, 1},
    {"package", Kw::Package, 3},
    {"pascal", Kw::Pascal, 2},
    {"platform", Kw::Platform, 6},
    {"private", Kw::Private, 0},
    {"protected", Kw::Protected, 1},
    {"public", Kw::Public, 0},
    {"published", Kw::Published, 1},
    {"read", Kw::Read, 1},
    {"readonly", Kw::Readonly, 4},
    {"register", Kw::Register, 2},
    {"reintroduce", Kw::Reintroduce, 4},
    {"requires", Kw::Requires, 4},
    {"resident", Kw::Resident, 0},
    {"safecall", Kw::Safecall, 3},
    {"sealed", Kw::Sealed, 8},
    {"static", Kw::Static, 8},
    {"stdcall", Kw::Stdcall, 2},
    {"stored", Kw::Stored, 1},
    {"strict", Kw::Strict, 8},
    {"unsafe", Kw::Unsafe, 8},
    {"varargs", Kw::Varargs, 6},
    {"virtual", Kw::Virtual, 0},
    {"winapi", Kw::Winapi, 16},
    {"write", Kw::Write, 1},
    {"writeonly", Kw::Writeonly, 3},
};
static_assert(std::size(DirectiveList) == 56);

bool DirectiveKnown(const TDirectiveEntry &d, std::uint8_t target) {
    if (d.MinTarget != OwnRule) return target >= d.MinTarget;
    if (d.Code == Kw::Operator) return target == 8 || (target >= 10 && target <= 127);
    // dependency: the iOS targets of four compiler versions.
    switch (target) {
    case 27:
    case 28:
    case 32:
    case 33:
    case 38:
    case 39:
    case 44:
    case 45:
        return true;
    default:
        return false;
    }
}

// The selected generation (-1 before the first selection) and the directives of the target.
constinit int SelectedGeneration = -1;

TVelDictionaryString &Directives() {
    static TVelDictionaryString directives(false, 400);
    return directives;
}

} // namespace

void InitKeywordsForTarget(std::uint8_t targetCode) {
    if (targetCode <= 2)
        SelectedGeneration = targetCode;
    else if (targetCode <= 127)
        SelectedGeneration = static_cast<int>(TReservedWords::D3AndLater);
    TVelDictionaryString &directives = Directives();
    directives.Clear();
    for (const TDirectiveEntry &d : DirectiveList)
        if (DirectiveKnown(d, targetCode)) directives.Add(d.Word, d.Code);
}

void InitKeywordsForTarget() {
    InitKeywordsForTarget(AnalysisGlobals ? AnalysisGlobals->TargetCode : 0);
}

namespace {

// The body of KeywordCodeIn, inlined into KeywordCode as well: the tokenizer asks for every word it reads.
[[gnu::always_inline]] inline TKeywordCode LookUpReservedWord(TReservedWords words, std::string_view text) noexcept {
    const std::size_t len = text.size();
    if (len < MinWordLength || len > MaxWordLength) return 0;
    if (((FirstByteLengths[std::uint8_t(text[0]) | 32u] >> len) & 1u) == 0) return 0;
    // Packs the word with two overlapping loads per half instead of a loop over its bytes: the second
    // load ends at the word's end and is shifted down over the part the first one did not cover.
    const char *s = text.data();
    std::uint64_t lo, hi = 0;
    if (len >= 8) {
        lo = Load<std::uint64_t>(s);
        if (len > 8) hi = Load<std::uint64_t>(s + len - 8) >> (8 * (16 - len));
    } else if (len >= 4) {
        lo = Load<std::uint32_t>(s) | (std::uint64_t(Load<std::uint32_t>(s + len - 4)) >> (8 * (8 - len)) << 32);
    } else {
        lo = Load<std::uint16_t>(s) | (std::uint64_t(Load<std::uint16_t>(s + len - 2)) >> (8 * (4 - len)) << 16);
    }
    if (((lo | hi) & 0x8080808080808080ull) != 0) return 0; // only ASCII words are reserved
    // Lower-case as the table does: bit 5 set in every byte of the word, none past its end.
    lo |= len >= 8 ? 0x2020202020202020ull : 0x2020202020202020ull >> (8 * (8 - len));
    if (len > 8) hi |= 0x2020202020202020ull >> (8 * (16 - len));
    const std::uint8_t bit = std::uint8_t(1u << static_cast<unsigned>(words));
    for (std::size_t slot = WordSlot(lo, hi);; slot = (slot + 1) % WordSlots) {
        const std::uint8_t entry = WordSlotTable[slot];
        if (entry == 0) return 0;
        const TPackedWord &w = PackedWords.Words[entry - 1];
        if (w.Lo == lo && w.Hi == hi) return (w.Generations & bit) ? w.Code : 0;
    }
}

} // namespace

TKeywordCode KeywordCodeIn(TReservedWords words, std::string_view text) noexcept {
    return LookUpReservedWord(words, text);
}

TKeywordCode KeywordCode(std::string_view text) noexcept {
    return SelectedGeneration < 0 ? 0
                                  : LookUpReservedWord(static_cast<TReservedWords>(SelectedGeneration), text);
}

bool IsReservedWord(std::string_view text) noexcept {
    return KeywordCode(text) != 0;
}

TKeywordCode DirectiveCode(std::string_view text) noexcept {
    TVelDictionaryString::TValue value = 0;
    return Directives().Find(text, value) ? static_cast<TKeywordCode>(value) : 0;
}

} // namespace tav

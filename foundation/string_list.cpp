#include "foundation/string_list.h"

#include "foundation/ascii_collation.h"
#include "foundation/list_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tav {

namespace {

// Texts equal without regard to ASCII case are equal in the collation too; everything else goes to it.
int CompareItems(std::string_view a, std::string_view b) {
    if (SameTextAscii(a, b)) return 0;
    return CompareTextLocale(a, b);
}

bool IsPrintableAscii(std::string_view s) noexcept {
    for (char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// Equality alone: two printable-ASCII texts are equal in the collation exactly when they are equal
// without regard to ASCII case, which spares the collator on the usual names and paths.
bool SameItems(std::string_view a, std::string_view b) {
    if (SameTextAscii(a, b)) return true;
    if (IsPrintableAscii(a) && IsPrintableAscii(b)) return false;
    return CompareTextLocale(a, b) == 0;
}

std::string SystemErrorText() {
    return std::strerror(errno);
}

// The stream from its current position to its end, in one read when its size can be told.
std::string ReadRest(std::istream &stream) {
    const std::istream::pos_type start = stream.tellg();
    if (start != std::istream::pos_type(-1) && stream.seekg(0, std::ios::end)) {
        const std::istream::pos_type end = stream.tellg();
        stream.seekg(start);
        if (end != std::istream::pos_type(-1) && end >= start && stream) {
            std::string bytes(static_cast<std::size_t>(end - start), '\0');
            stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<std::size_t>(stream.gcount()));
            return bytes;
        }
    }
    stream.clear();
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace

TStringList::TStringList(TDuplicates duplicates, bool sorted) {
    SetDuplicates(duplicates);
    SetSorted(sorted);
}

int TStringList::FindPosition(std::string_view s, bool &found) const {
    int low = 0;
    int high = GetCount();
    found = false;
    // A key of printable ASCII is compared by collation rank with the items that are so too; that gives
    // what CompareItems does, without looking at the key again for each item.
    const bool asciiKey = IsCollatedAsAscii(s);
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const std::string &item = FItems[static_cast<std::size_t>(mid)].Text;
        int c = 0;
        if (!asciiKey || !CompareAsciiRanksToKey(item, s, c)) c = CompareItems(item, s);
        if (c < 0) {
            low = mid + 1;
        } else {
            if (c == 0) found = true;
            high = mid;
        }
    }
    return low;
}

template <typename S> int TStringList::AddItem(S &&s, TListObject object) {
    int index = GetCount();
    if (FSorted) {
        bool found = false;
        index = FindPosition(s, found);
        if (found) {
            if (FDuplicates == dupIgnore) return index;
            if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
        }
    }
    FItems.insert(FItems.begin() + index, TStringItem{std::string(std::forward<S>(s)), object});
    return index;
}

int TStringList::AddObject(std::string_view s, TListObject object) {
    return AddItem(s, object);
}

int TStringList::AddObject(std::string &&s, TListObject object) {
    return AddItem(std::move(s), object);
}

void TStringList::AddStrings(const TStringList &strings) {
    AddItems(std::vector<TStringItem>(strings.FItems));
}

void TStringList::AddItems(std::vector<TStringItem> &&items) {
    if (!FSorted) {
        FItems.reserve(FItems.size() + items.size());
        std::move(items.begin(), items.end(), std::back_inserter(FItems));
    } else if (FDuplicates == dupError) {
        // Stops at the first duplicate with the items before it added, as single adds would.
        for (TStringItem &item : items)
            AddItem(std::move(item.Text), item.Object);
    } else {
        MergeSorted(std::move(items));
    }
}

void TStringList::MergeSorted(std::vector<TStringItem> &&added) {
    // The same result as adding the items one by one, in O((n + m) log m) instead of O(n * m): under
    // dupAccept a later text goes before the equal ones already there (so equal added texts end up in
    // reverse order, before the list's own); under dupIgnore an added text is dropped when the list or an
    // earlier added text already holds an equal one.
    const auto less = [](const TStringItem &a, const TStringItem &b) {
        return CompareItems(a.Text, b.Text) < 0;
    };
    const bool accept = FDuplicates == dupAccept;
    if (accept) std::reverse(added.begin(), added.end());
    // Items copied from a sorted list come in order already; a stable sort would leave them as they are.
    if (!std::is_sorted(added.begin(), added.end(), less)) std::stable_sort(added.begin(), added.end(), less);
    std::vector<TStringItem> merged;
    merged.reserve(FItems.size() + added.size());
    auto a = added.begin();
    auto e = FItems.begin();
    while (a != added.end()) {
        const int c = e == FItems.end() ? -1 : CompareItems(a->Text, e->Text);
        if (c > 0) {
            merged.push_back(std::move(*e++));
        } else if (accept) {
            merged.push_back(std::move(*a++));
        } else if (c == 0 || (!merged.empty() && CompareItems(merged.back().Text, a->Text) == 0)) {
            ++a;
        } else {
            merged.push_back(std::move(*a++));
        }
    }
    std::move(e, FItems.end(), std::back_inserter(merged));
    FItems.swap(merged);
}

void TStringList::Assign(const TStringList &source) {
    if (&source == this) return;
    Clear();
    FSorted = source.FSorted;
    FDuplicates = source.FDuplicates;
    FWriteBOM = source.FWriteBOM;
    FEncoding = source.FEncoding;
    if (FSorted && FDuplicates == dupIgnore) {
        // The items of a sorted list are in order already: adding them one by one only drops a text equal
        // to the one before it.
        FItems.reserve(source.FItems.size());
        for (const TStringItem &item : source.FItems)
            if (FItems.empty() || CompareItems(FItems.back().Text, item.Text) != 0) FItems.push_back(item);
        return;
    }
    AddStrings(source);
}

void TStringList::Clear() noexcept {
    std::vector<TStringItem>().swap(FItems);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= GetCount()) throw EStringListError(ListIndexErrorText(index, GetCount()));
}

void TStringList::CheckNotSorted() const {
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

bool TStringList::Equals(const TStringList &strings) const noexcept {
    return std::equal(FItems.begin(), FItems.end(), strings.FItems.begin(), strings.FItems.end(),
                      [](const TStringItem &a, const TStringItem &b) { return a.Text == b.Text; });
}

const std::string &TStringList::Get(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].Text;
}

TListObject TStringList::GetObject(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].Object;
}

void TStringList::Put(int index, std::string s) {
    CheckNotSorted();
    CheckIndex(index);
    FItems[static_cast<std::size_t>(index)].Text = std::move(s);
}

void TStringList::PutObject(int index, TListObject object) {
    CheckIndex(index);
    FItems[static_cast<std::size_t>(index)].Object = object;
}

void TStringList::Insert(int index, std::string s) {
    CheckNotSorted();
    if (index < 0 || index > GetCount()) throw EStringListError(ListIndexErrorText(index, GetCount()));
    FItems.insert(FItems.begin() + index, TStringItem{std::move(s), nullptr});
}

int TStringList::IndexOf(std::string_view s) const {
    if (FSorted) {
        bool found = false;
        const int index = FindPosition(s, found);
        return found ? index : -1;
    }
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (SameItems(FItems[i].Text, s)) return static_cast<int>(i);
    return -1;
}

int TStringList::IndexOfObject(TListObject object) const noexcept {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Object == object) return static_cast<int>(i);
    return -1;
}

void TStringList::SetCapacity(int capacity) {
    const std::size_t wanted = static_cast<std::size_t>(std::max(capacity, GetCount()));
    if (wanted > FItems.capacity()) {
        FItems.reserve(wanted);
    } else if (wanted < FItems.capacity()) {
        std::vector<TStringItem> items;
        items.reserve(wanted);
        std::move(FItems.begin(), FItems.end(), std::back_inserter(items));
        FItems.swap(items);
    }
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == FSorted) return;
    if (sorted) Sort();
    FSorted = sorted;
}

void TStringList::Sort() {
    if (FSorted || FItems.size() < 2) return;
    // Stable, so that equal texts keep their order and the result is the same on every machine.
    std::stable_sort(FItems.begin(), FItems.end(), [](const TStringItem &a, const TStringItem &b) {
        return CompareItems(a.Text, b.Text) < 0;
    });
}

void TStringList::CustomSort(const TStringListSortCompare &compare) {
    if (FSorted || FItems.size() < 2) return;
    // The comparison reads the list by index, so sort a permutation against the untouched items and
    // apply it afterwards.
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<TStringItem> sorted;
    sorted.reserve(FItems.size());
    for (int i : order)
        sorted.push_back(std::move(FItems[static_cast<std::size_t>(i)]));
    FItems.swap(sorted);
}

std::string TStringList::GetText() const {
    std::size_t size = 0;
    for (const TStringItem &item : FItems)
        size += item.Text.size() + 2;
    std::string text;
    text.reserve(size);
    for (const TStringItem &item : FItems) {
        text += item.Text;
        text += "\r\n";
    }
    return text;
}

void SplitTextLines(std::string_view text, std::vector<std::string_view> &lines) {
    lines.clear();
    const char *const begin = text.data();
    const std::size_t n = text.size();
    if (n == 0) return;
    // Room for lines of 16 characters on average: source lines are seldom shorter.
    lines.reserve(n / 16 + 1);
    std::size_t start = 0; // where the current line starts
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
#endif
    // Sixteen characters at a time: a bit for each CR and LF among them, but none for the LF of a CR LF.
    for (std::size_t pos = 0; pos < n; pos += 16) {
        unsigned crBits = 0, lfBits = 0;
#if defined(__SSE2__)
        if (n - pos >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(begin + pos));
            crBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
            lfBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        } else
#endif
        {
            for (std::size_t i = 0; i < 16 && pos + i < n; ++i) {
                crBits |= unsigned(begin[pos + i] == '\r') << i;
                lfBits |= unsigned(begin[pos + i] == '\n') << i;
            }
        }
        unsigned bits = crBits | (lfBits & ~(crBits << 1));
        // A line ends at a CR or LF at or after its start; CR LF ends one line (its LF lies before the next
        // start and is passed over), LF CR ends two.
        while (bits) {
            const std::size_t at = pos + static_cast<std::size_t>(__builtin_ctz(bits));
            bits &= bits - 1;
            if (at < start) continue;
            lines.emplace_back(begin + start, at - start);
            start = at + 1;
            if (begin[at] == '\r' && start < n && begin[start] == '\n') ++start;
        }
    }
    if (start < n) lines.emplace_back(begin + start, n - start);
}

void TStringList::SetText(std::string_view text) {
    std::vector<std::string_view> views;
    SplitTextLines(text, views);
    std::vector<TStringItem> lines;
    lines.reserve(views.size());
    for (std::string_view line : views)
        lines.push_back(TStringItem{std::string(line), nullptr});
    Clear();
    AddItems(std::move(lines));
}

namespace {

void DecodeStream(std::istream &stream, std::string &text, TTextEncoding &encoding) {
    std::string bytes = ReadRest(stream);
    TTextEncoding detected = TTextEncoding::None;
    if (!DecodeTextInPlace(bytes, detected))
        throw EEncodingError(std::string("Invalid ") + EncodingName(detected) + " text");
    text = std::move(bytes);
    // Without a mark, plain ASCII is recorded as the ANSI it also is.
    encoding = detected == TTextEncoding::None ? TTextEncoding::Ansi : detected;
}

} // namespace

void LoadTextFromFile(const std::filesystem::path &fileName, std::string &text, TTextEncoding &encoding) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw EFileError("Cannot open file \"" + fileName.string() + "\". " + SystemErrorText());
    try {
        DecodeStream(file, text, encoding);
    } catch (EEncodingError &e) {
        e.AppendMessage(" in " + fileName.string());
        throw;
    }
    if (file.bad()) throw EFileError("Cannot read file \"" + fileName.string() + "\". " + SystemErrorText());
}

void TStringList::LoadFromStream(std::istream &stream) {
    std::string text;
    DecodeStream(stream, text, FEncoding);
    SetText(text);
}

void TStringList::LoadFromFile(const std::filesystem::path &fileName) {
    std::string text;
    LoadTextFromFile(fileName, text, FEncoding);
    SetText(text);
}

std::string TStringList::EncodedText(TTextEncoding encoding) const {
    if (encoding == TTextEncoding::None) encoding = TTextEncoding::Ansi;
    const std::string text = GetText();
    if (encoding == TTextEncoding::Ansi) {
        bool lossy = false;
        std::string bytes = Utf8ToCp1252(text, &lossy);
        if (!lossy) return bytes;
        return EncodeText(text, TTextEncoding::Utf8, true);
    }
    return EncodeText(text, encoding, FWriteBOM);
}

void TStringList::SaveToStream(std::ostream &stream) const {
    SaveToStream(stream, FEncoding);
}

void TStringList::SaveToStream(std::ostream &stream, TTextEncoding encoding) const {
    const std::string bytes = EncodedText(encoding);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TStringList::SaveToFile(const std::filesystem::path &fileName) const {
    namespace fs = std::filesystem;
    const std::string bytes = EncodedText(FEncoding);
    // Written beside the file and renamed over it, so that a failed write leaves the old file as it was.
    // A link is followed: the file it points at is replaced, not the link.
    std::error_code ec;
    fs::path target = fileName;
    if (fs::is_symlink(fileName, ec)) {
        fs::path resolved = fs::weakly_canonical(fileName, ec);
        if (!ec) target = std::move(resolved);
    }
    fs::path temp = target;
    temp += ".tmp~";
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) throw EFileError("Cannot create file \"" + fileName.string() + "\". " + SystemErrorText());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        const std::string reason = SystemErrorText();
        fs::remove(temp, ec);
        throw EFileError("Cannot write file \"" + fileName.string() + "\". " + reason);
    }
    const fs::file_status status = fs::status(target, ec);
    if (!ec && fs::exists(status)) fs::permissions(temp, status.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw EFileError("Cannot create file \"" + fileName.string() + "\". " + ec.message());
    }
}

} // namespace tav

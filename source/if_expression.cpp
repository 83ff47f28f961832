#include "source/if_expression.h"

#include "foundation/text.h"
#include "source/conditional_symbols.h"
#include "source/number_text.h"
#include "source/switches.h"

#include <vector>

namespace tav {

namespace {

std::size_t FindText(std::string_view x, std::string_view pattern, std::size_t from, bool ignoreCase) {
    if (pattern.empty() || pattern.size() > x.size()) return std::string_view::npos;
    if (!ignoreCase) return x.find(pattern, from);
    // Only a position whose character is the pattern's first one in either case can start a match.
    const char lower = AsciiLower(pattern[0]), upper = AsciiUpper(pattern[0]);
    for (std::size_t i = from; i + pattern.size() <= x.size(); ++i)
        if ((x[i] == lower || x[i] == upper) && SameTextAscii(x.substr(i, pattern.size()), pattern)) return i;
    return std::string_view::npos;
}

// Replaces every occurrence, scanning left to right without rescanning a replacement. An empty pattern
// replaces nothing. Returns whether the text changed.
bool ReplaceAll(std::string &x, std::string_view pattern, std::string_view replacement, bool ignoreCase) {
    std::size_t p = FindText(x, pattern, 0, ignoreCase);
    if (p == std::string::npos) return false;
    std::string out;
    std::size_t from = 0;
    while (p != std::string::npos) {
        out.append(x, from, p - from);
        out += replacement;
        from = p + pattern.size();
        p = FindText(x, pattern, from, ignoreCase);
    }
    out.append(x, from);
    bool changed = out != x;
    x = std::move(out);
    return changed;
}

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Replaces the text from pattern position p up to the first ")" found from `searchFrom` on (or to the end
// of the text when there is none) by `replacement`, for every occurrence of the pattern.
void ReplaceUpToParen(std::string &x, std::string_view pattern, std::size_t searchOffset,
                      std::string_view replacement) {
    for (std::size_t p = FindText(x, pattern, 0, false); p != std::string::npos;
         p = FindText(x, pattern, 0, false)) {
        std::size_t i = x.find(')', std::min(p + searchOffset, x.size()));
        std::size_t end = i == std::string::npos ? x.size() : i + 1;
        x.replace(p, end - p, replacement);
    }
}

void ReplaceSizeTests(std::string &x, bool is64) {
    struct TSizeTest {
        const char *Pattern;
        bool Value;
    };
    static const TSizeTest Tests64[] = {
        {"SizeOf(Pointer) = 8", true},
        {"SizeOf(Pointer) = 4", false},
        {"SizeOf(LongInt) < SizeOf(NativeInt)", true},
        {"SizeOf(Integer) = SizeOf(Pointer)", false},
        {"SizeOf(Longint) = SizeOf(Pointer)", false},
        {"SizeOf(Int64) = SizeOf(Pointer)", true},
    };
    static const TSizeTest Tests32[] = {
        {"SizeOf(Pointer) = 8", false},
        {"SizeOf(Pointer) = 4", true},
        {"SizeOf(LongInt) = SizeOf(NativeInt)", true},
        {"SizeOf(Integer) = SizeOf(Pointer)", true},
        {"SizeOf(Longint) = SizeOf(Pointer)", true},
        {"SizeOf(Int64) = SizeOf(Pointer)", false},
    };
    for (const TSizeTest &t : is64 ? Tests64 : Tests32)
        ReplaceAll(x, t.Pattern, t.Value ? "TRUE" : "FALSE", true);
}

bool Compare(TVersionOperator op, double v, double n) {
    switch (op) {
    case TVersionOperator::LessOrEqual:
        return v <= n;
    case TVersionOperator::Less:
        return v < n;
    case TVersionOperator::Equal:
        return v == n;
    case TVersionOperator::GreaterOrEqual:
        return v >= n;
    case TVersionOperator::Greater:
        return v > n;
    case TVersionOperator::NotEqual:
        return v != n;
    }
    return false;
}

struct TVersionPattern {
    TVersionOperator Op;
    const char *Suffix;
};

using enum TVersionOperator;

bool IsTruth(const std::string &t) {
    return t == "TRUE" || t == "FALSE";
}
const char *TruthText(bool b) {
    return b ? "TRUE" : "FALSE";
}

} // namespace

void ReplaceUntilStable(std::string &x, std::string_view pattern, std::string_view replacement) {
    // Each round shortens or keeps the text; stop as soon as a round changes nothing.
    while (ReplaceAll(x, pattern, replacement, false)) {
    }
}

void ReplaceVersionComparisons(TVersionOperator op, std::string_view pattern, std::string &x, double v) {
    for (std::size_t p = FindText(x, pattern, 0, false); p != std::string::npos;
         p = FindText(x, pattern, 0, false)) {
        std::string before = x.substr(0, p);
        std::string_view rest = std::string_view(x).substr(p + pattern.size());
        std::string_view tail = rest;
        while (!tail.empty() && tail.front() == ' ')
            tail.remove_prefix(1);
        while (!tail.empty() && ((tail.front() >= '0' && tail.front() <= '9') || tail.front() == '.'))
            tail.remove_prefix(1);
        std::string_view trimmed = rest;
        while (!trimmed.empty() && trimmed.front() == ' ')
            trimmed.remove_prefix(1);
        std::string word;
        for (char c : trimmed.substr(0, trimmed.find(' ')))
            if (c != ')') word += c;
        double n = 0;
        if (!TryTextToFloat(word, n)) return;
        x = before + TruthText(Compare(op, v, n)) + std::string(tail);
    }
}

// The comparisons of a version name in the order they are tried; "<>" last, in the given order of its
// two spellings. Made once per name.
using TVersionPatterns = std::vector<std::pair<TVersionOperator, std::string>>;
static TVersionPatterns MakeVersionPatterns(std::string_view name, bool blankNotEqualFirst) {
    static const TVersionPattern Patterns[10] = {
        {LessOrEqual, " <="},
        {LessOrEqual, "<="},
        {Less, " <"},
        {Less, "<"},
        {Equal, " ="},
        {Equal, "="},
        {GreaterOrEqual, " >="},
        {GreaterOrEqual, ">="},
        {Greater, " >"},
        {Greater, ">"},
    };
    TVersionPatterns patterns;
    auto add = [&](TVersionOperator op, const char *suffix) {
        patterns.emplace_back(op, std::string(name) + suffix);
    };
    for (const TVersionPattern &p : Patterns)
        add(p.Op, p.Suffix);
    static constexpr const char *NotEqualBlankFirst[] = {" <>", "<>"};
    static constexpr const char *NotEqualBlankLast[] = {"<>", " <>"};
    for (const char *suffix : blankNotEqualFirst ? NotEqualBlankFirst : NotEqualBlankLast)
        add(NotEqual, suffix);
    return patterns;
}

static void ReduceVersionName(std::string &x, std::string_view name, const TVersionPatterns &patterns,
                              double v) {
    // Replacing only ever writes TRUE or FALSE, which cannot complete a version name.
    if (FindText(x, name, 0, false) == std::string::npos) return;
    for (const auto &[op, pattern] : patterns)
        ReplaceVersionComparisons(op, pattern, x, v);
}

void ReduceCompilerVersion(std::string &x, double v) {
    static const TVersionPatterns patterns = MakeVersionPatterns("COMPILERVERSION", false);
    ReduceVersionName(x, "COMPILERVERSION", patterns, v);
}

void ReduceRtlVersion(std::string &x, double v) {
    static const TVersionPatterns patterns = MakeVersionPatterns("RTLVERSION", true);
    ReduceVersionName(x, "RTLVERSION", patterns, v);
}

void ReduceDeclared(std::string &x, const TDeclaredTest &isDeclared) {
    static constexpr std::string_view Pattern = "DECLARED(";
    for (std::size_t p = FindText(x, Pattern, 0, false); p != std::string::npos;
         p = FindText(x, Pattern, 0, false)) {
        std::size_t start = p + Pattern.size();
        std::size_t close = x.find(')', start);
        if (close == std::string::npos) {
            // No closing parenthesis: the test cannot be read, and a text that nothing folds makes the
            // whole condition false.
            x.replace(p, std::string::npos, "?");
            continue;
        }
        std::string raw = x.substr(start, close - start);
        std::string_view name = TrimDirectiveText(raw);
        bool declared = !name.empty() && isDeclared && isDeclared(name);
        std::string test = "DECLARED(" + raw + ")";
        ReplaceAll(x, "NOT " + test, TruthText(!declared), true);
        ReplaceAll(x, test, TruthText(declared), true);
    }
}

bool FoldTruthValues(std::string_view x) {
    // Words, and every other character that is no blank as a token of its own.
    std::vector<std::string> t;
    for (std::size_t i = 0; i < x.size();) {
        if (x[i] == ' ') {
            ++i;
        } else if (IsWordChar(x[i])) {
            std::size_t j = i;
            while (j < x.size() && IsWordChar(x[j]))
                ++j;
            t.emplace_back(x.substr(i, j - i));
            i = j;
        } else {
            t.emplace_back(1, x[i++]);
        }
    }
    auto at = [&t](std::size_t i) -> const std::string & {
        static const std::string none;
        return i < t.size() ? t[i] : none;
    };
    auto fold = [&t](std::size_t first, std::size_t count, bool value) {
        t[first] = TruthText(value);
        t.erase(t.begin() + std::ptrdiff_t(first) + 1, t.begin() + std::ptrdiff_t(first + count));
    };
    for (bool changed = true; changed;) {
        changed = false;
        // (TRUE) and NOT TRUE first: they bind tightest.
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == "(" && IsTruth(at(i + 1)) && at(i + 2) == ")") {
                fold(i, 3, t[i + 1] == "TRUE");
                changed = true;
            } else if (t[i] == "NOT" && IsTruth(at(i + 1))) {
                fold(i, 2, t[i + 1] == "FALSE");
                changed = true;
            }
        }
        if (changed) continue;
        for (std::size_t i = 1; i + 1 < t.size() && !changed; ++i) {
            if (t[i] == "AND" && IsTruth(t[i - 1]) && IsTruth(t[i + 1])) {
                fold(i - 1, 3, t[i - 1] == "TRUE" && t[i + 1] == "TRUE");
                changed = true;
            }
        }
        if (changed) continue;
        // OR and XOR share one level, left to right; an operand that AND or NOT still holds is not free.
        for (std::size_t i = 1; i + 1 < t.size() && !changed; ++i) {
            bool isOr = t[i] == "OR";
            if ((isOr || t[i] == "XOR") && IsTruth(t[i - 1]) && IsTruth(t[i + 1]) &&
                (i < 2 || (t[i - 2] != "AND" && t[i - 2] != "NOT")) && at(i + 2) != "AND") {
                bool a = t[i - 1] == "TRUE", b = t[i + 1] == "TRUE";
                fold(i - 1, 3, isOr ? (a || b) : (a != b));
                changed = true;
            }
        }
    }
    return t.size() == 1 && t[0] == "TRUE";
}

bool ReduceIfExpression(std::string_view expression, const TIfExpressionInputs &inputs) {
    // The rewriting rescans the text for every step and every match; a text far beyond any real
    // condition (a directive that runs on through binary data) is no condition that can hold.
    if (expression.size() > MaxIfExpressionLength) return false;
    // 1-2: upper case, single blanks, no blanks inside parentheses.
    std::string x = AsciiUpperCase(expression);
    for (bool changed = true; changed;) {
        changed = ReplaceAll(x, "  ", " ", false);
        changed = ReplaceAll(x, "( ", "(", false) || changed;
        changed = ReplaceAll(x, " )", ")", false) || changed;
    }
    // 3: pointer-size tests.
    ReplaceSizeTests(x, Is64BitTarget(inputs.TargetCode));
    // 4: symbols defined.
    // A test can only match where the text still holds its opening (TRUE and FALSE complete none).
    if (inputs.Symbols) {
        std::string pattern;
        auto replaceTests = [&](std::string_view opening, std::string_view replacement) {
            if (FindText(x, opening, 0, false) == std::string::npos) return;
            for (const TStringItem &s : *inputs.Symbols) {
                pattern.assign(opening);
                pattern += s.Text;
                pattern += ')';
                ReplaceAll(x, pattern, replacement, true);
            }
        };
        replaceTests("NOT DEFINED(", "FALSE");
        replaceTests("DEFINED(", "TRUE");
    }
    // 5: expressions declared true by the project.
    if (inputs.TrueExpressions)
        for (const TStringItem &e : *inputs.TrueExpressions)
            ReplaceAll(x, e.Text, "TRUE", true);
    // 6-7: versions and declarations.
    double v = TargetVersionNumber(inputs.TargetCode);
    ReduceCompilerVersion(x, v);
    ReduceRtlVersion(x, v);
    ReduceDeclared(x, inputs.IsDeclared);
    // 8-9: every symbol test left names a symbol that is not defined.
    ReplaceUpToParen(x, "NOT DEFINED(", 13, "TRUE");
    ReplaceUpToParen(x, "DEFINED(", 9, "FALSE");
    // 10-14: fold.
    return FoldTruthValues(x);
}

} // namespace tav

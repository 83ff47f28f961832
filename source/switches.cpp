#include "source/switches.h"

#include "foundation/text.h"

namespace tav {

// clang-format off
const std::array<TSwitchName, 60> SwitchNameTable{{
    {"A", "ALIGN"},
    {"ALLOWBIND", "ALLOWBIND"},
    {"ALLOWISOLATION", "ALLOWISOLATION"},
    {"C", "ASSERTIONS"},
    {"B", "BOOLEVAL"},
    {"CODEALIGN", "CODEALIGN"},
    {"COMPATIBLELITERALS", "COMPATIBLELITERALS"},
    {"D", "DEBUGINFO"},
    {"YD", "DEFINITIONINFO"},
    {"DENYPACKAGEUNIT", "DENYPACKAGEUNIT"},
    {"DUPLICATEENABLE", "DUPLICATEENABLE"},
    {"DYNAMICBASE", "DYNAMICBASE"},
    {"EXCESSPRECISION", "EXCESSPRECISION"},
    {"EXTENDEDCOMPATIBILITY", "EXTENDEDCOMPATIBILITY"},
    {"X", "EXTENDEDSYNTAX"},
    {"F", "F"},
    {"G", "G"},
    {"HIGHCHARUNICODE", "HIGHCHARUNICODE"},
    {"HIGHENTROPYVA", "HIGHENTROPYVA"},
    {"HINTS", "HINTS"},
    {"I", "IOCHECKS"},
    {"IMPLICITBUILD", "IMPLICITBUILD"},
    {"INLINE", "INLINE"},
    {"LARGEADDRESSAWARE", "LARGEADDRESSAWARE"},
    {"LEGACYIFEND", "LEGACYIFEND"},
    {"L", "LOCALSYMBOLS"},
    {"H", "LONGSTRINGS"},
    {"Z", "MINENUMSIZE"},
    {"NATIVE_CPP_INTERFACES", "NATIVE_CPP_INTERFACES"},
    {"N", "N"},
    {"E", "E"},
    {"NXCOMPAT", "NXCOMPAT"},
    {"OBJEXPORTALL", "OBJEXPORTALL"},
    {"OLDTYPELAYOUT", "OLDTYPELAYOUT"},
    {"P", "OPENSTRINGS"},
    {"O", "OPTIMIZATION"},
    {"Q", "OVERFLOWCHECKS"},
    {"POINTERMATH", "POINTERMATH"},
    {"R", "RANGECHECKS"},
    {"REALCOMPATIBILITY", "REALCOMPATIBILITY"},
    {"Y", "REFERENCEINFO"},
    {"RUNONLY", "RUNONLY"},
    {"U", "SAFEDIVIDE"},
    {"SCOPEDENUMS", "SCOPEDENUMS"},
    {"K", "K"},
    {"S", "S"},
    {"W", "STACKFRAMES"},
    {"STRONGLINKTYPES", "STRONGLINKTYPES"},
    {"TEXTBLOCK", "TEXTBLOCK"},
    {"TSAWARE", "TSAWARE"},
    {"T", "TYPEDADDRESS"},
    {"M", "TYPEINFO"},
    {"VARPROPSETTER", "VARPROPSETTER"},
    {"V", "VARSTRINGSCHECKS"},
    {"WARN", "WARN"},
    {"WARNINGS", "WARNINGS"},
    {"WEAKLINKRTTI", "WEAKLINKRTTI"},
    {"WEAKPACKAGEUNIT", "WEAKPACKAGEUNIT"},
    {"J", "WRITEABLECONST"},
    {"ZEROBASEDSTRINGS", "ZEROBASEDSTRINGS"},
}};
// clang-format on

namespace {

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

int IndexOfLongName(std::string_view name) {
    // The length first: most entries differ in it.
    for (std::size_t i = 0; i < SwitchNameTable.size(); ++i) {
        const std::string_view longName = SwitchNameTable[i].LongName;
        if (longName.size() == name.size() && SameTextAscii(longName, name)) return int(i);
    }
    return -1;
}

// Whether a file name has an extension: a "." after the last folder separator.
bool HasFileExtension(std::string_view fileName) {
    std::size_t dot = fileName.find_last_of(".\\/:");
    return dot != std::string_view::npos && fileName[dot] == '.';
}

std::string Joined(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

} // namespace

std::string_view TrimDirectiveText(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string CanonicalSwitchName(std::string_view name) {
    int index = IndexOfLongName(name);
    return std::string(index >= 0 ? SwitchNameTable[std::size_t(index)].Name : name);
}

bool RemoveSwitchEntry(TStringList &switches, std::string_view entry) {
    int index = -1;
    if (entry == "A") {
        for (int i = 0; i < switches.Count() && index < 0; ++i) {
            const std::string &s = switches[i];
            if (!s.empty() && s[0] == 'A' && s.size() < 4) index = i;
        }
    } else if (entry == "CODEALIGN") {
        for (int i = 0; i < switches.Count() && index < 0; ++i)
            if (SameTextAscii(std::string_view(switches[i]).substr(0, 9), "CODEALIGN")) index = i;
    } else {
        index = switches.IndexOf(entry);
    }
    if (index < 0) return false;
    switches.Delete(index);
    return true;
}

bool RemoveWarnEntry(TStringList &switches, std::string_view warningName) {
    for (int i = 0; i < switches.Count(); ++i) {
        std::string_view s = TrimDirectiveText(switches[i]);
        // At least two words with the first one WARN: the text starts with "WARN " and goes on after it;
        // the second word runs from there to the next blank.
        if (s.size() < 6 || s[4] != ' ' || !SameTextAscii(s.substr(0, 4), "WARN")) continue;
        const std::string_view second = s.substr(5, s.find(' ', 5) - 5);
        if (second.size() == warningName.size() && SameTextAscii(second, warningName)) {
            switches.Delete(i);
            return true;
        }
    }
    return false;
}

bool ApplySwitchValue(TStringList &switches, std::string_view knownName, std::string_view name,
                      std::string_view value) {
    if (!SameTextAscii(name, knownName)) return false;
    bool on = value == "+" || SameTextAscii(value, "ON");
    bool off = value == "-" || SameTextAscii(value, "OFF");
    if (on || off) {
        bool single = name.size() == 1;
        std::string oldEntry = Joined(name, single ? (on ? "-" : "+") : (on ? " OFF" : " ON"));
        std::string newEntry = Joined(name, single ? (on ? "+" : "-") : (on ? " ON" : " OFF"));
        if (RemoveSwitchEntry(switches, oldEntry)) switches.Add(newEntry);
        return true;
    }
    if (SameTextAscii(knownName, "A")) {
        if (!RemoveSwitchEntry(switches, "A")) return false;
        switches.Add(value == "1"   ? Joined(name, "-")
                     : value == "8" ? Joined(name, "+")
                                    : Joined(name, value));
        return true;
    }
    if (SameTextAscii(knownName, "CODEALIGN")) {
        if (!RemoveSwitchEntry(switches, "CODEALIGN")) return false;
        switches.Add(Joined("CODEALIGN ", value));
        return true;
    }
    if (SameTextAscii(knownName, "WARN")) {
        std::string_view rest = value;
        while (!rest.empty() && IsBlankOrControl(rest.front()))
            rest.remove_prefix(1);
        std::string_view word = rest.substr(0, rest.find(' '));
        if (!RemoveWarnEntry(switches, word)) return false;
        switches.Add(Joined("WARN ", value));
        return true;
    }
    return false;
}

bool ApplySwitchSetting(TStringList &switches, std::string_view name, std::string_view value) {
    std::string known = CanonicalSwitchName(name);
    // ApplySwitchValue does nothing for an entry of another name: those are passed over by length.
    for (const TSwitchName &s : SwitchNameTable)
        if (s.Name.size() == known.size() && SameTextAscii(s.Name, known) &&
            ApplySwitchValue(switches, s.Name, known, value))
            return true;
    return false;
}

bool IsSwitchSet(const TStringList &switches, std::string_view setting) {
    if (switches.IndexOf(setting) >= 0) return true;
    if (setting == "A1") return switches.IndexOf("A-") >= 0;
    if (setting == "A8") return switches.IndexOf("A+") >= 0;
    return false;
}

std::string_view DirectiveWord(std::string_view text, int n) {
    std::string_view rest = text;
    while (!rest.empty() && IsBlankOrControl(rest.front()))
        rest.remove_prefix(1);
    for (int i = 1;; ++i) {
        std::size_t blank = rest.find(' ');
        if (i == n) return rest.substr(0, blank);
        if (blank == std::string_view::npos) return text;
        rest.remove_prefix(blank + 1);
    }
}

int DirectiveWordCount(std::string_view text) {
    if (text.empty()) return 0;
    int count = 1;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == ' ') ++count;
    return count;
}

std::string ApplySwitchDirective(TStringList &switches, std::string_view text) {
    text = TrimDirectiveText(text);
    if (text.empty()) return {};
    int count = DirectiveWordCount(text);
    std::string_view name, value;
    if (count == 1) {
        name = TrimDirectiveText(text.substr(0, text.size() - 1));
        value = text.substr(text.size() - 1);
    } else {
        name = DirectiveWord(text, 1);
        std::size_t quote = text.find('\'');
        if (quote != std::string_view::npos) {
            std::string_view afterQuote = text.substr(quote + 1);
            value = afterQuote.substr(0, afterQuote.find('\''));
        } else if (count == 2) {
            value = DirectiveWord(text, 2);
        } else {
            value = TrimDirectiveText(text.substr(name.size()));
        }
    }
    if (ApplySwitchSetting(switches, name, value)) return {};
    bool shortResource = SameTextAscii(name, "R");
    if (!shortResource && !SameTextAscii(name, "RESOURCE") && !SameTextAscii(name, "L") &&
        !SameTextAscii(name, "LINK"))
        return {};
    std::string fileName(value);
    if (shortResource && !HasFileExtension(fileName)) fileName += ".res";
    return fileName;
}

bool SwitchOptionTest(const TStringList &switches, std::string_view text) {
    text = TrimDirectiveText(text);
    std::string_view s = DirectiveWord(text, 2);
    if (IsSwitchSet(switches, s)) return true;
    if (SameTextAscii(s, "WARN")) {
        std::string entry = "WARN ";
        entry += DirectiveWord(text, 3);
        entry += ' ';
        entry += DirectiveWord(text, 4);
        return IsSwitchSet(switches, entry);
    }
    if (IndexOfLongName(s) < 0) return false;
    std::string k = CanonicalSwitchName(s);
    std::string_view v = DirectiveWord(text, 3);
    bool on = v == "ON";
    if (!on && v != "OFF") return false;
    if (k.size() == 1) return IsSwitchSet(switches, k + (on ? "+" : "-"));
    return IsSwitchSet(switches, Joined(s, on ? " ON" : " OFF"));
}

} // namespace tav

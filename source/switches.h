// Compiler switches ({$R+}, {$RANGECHECKS ON}, {$A8}, {$WARN SYMBOL_PLATFORM OFF} ...) held as text
// entries of a switch list: "R+", "A4", "HINTS ON", "CODEALIGN 0", "WARN SYMBOL_PLATFORM ON". Entries of
// other forms stay in a list untouched; the operations here only find entries of these forms.
#pragma once

#include "foundation/string_list.h"

#include <array>
#include <string>
#include <string_view>

namespace tav {

// The 60 switches: the canonical name and the long form of each (the canonical name again where the
// switch has no other form).
struct TSwitchName {
    std::string_view Name;
    std::string_view LongName;
};
extern const std::array<TSwitchName, 60> SwitchNameTable;

// The canonical name of a long switch name ("rangechecks" gives "R"); any other name unchanged.
std::string CanonicalSwitchName(std::string_view name);

// Applies one setting of a switch (canonical or long name) by replacing its present entry. A switch
// without an entry in the list gets none; "+"/"-"/"ON"/"OFF" still answer true then.
bool ApplySwitchSetting(TStringList &switches, std::string_view name, std::string_view value);
bool ApplySwitchValue(TStringList &switches, std::string_view knownName, std::string_view name,
                      std::string_view value);
// Deletes one entry: for "A" the first short alignment entry, for "CODEALIGN" the first CODEALIGN
// entry, else the entry equal to `entry`. False when there is none.
bool RemoveSwitchEntry(TStringList &switches, std::string_view entry);
// Deletes the first "WARN <name> ..." entry of that warning name.
bool RemoveWarnEntry(TStringList &switches, std::string_view warningName);

// Whether the list holds `setting`; "A1" also matches "A-" and "A8" matches "A+".
bool IsSwitchSet(const TStringList &switches, std::string_view setting);

// The text without leading and trailing blanks and control characters.
std::string_view TrimDirectiveText(std::string_view text);

// Word rules on a trimmed directive text; blanks are the only separators, two blanks in a row enclose an
// empty word. Word n (1-based) is all of the text when it has fewer than n words.
std::string_view DirectiveWord(std::string_view text, int n);
int DirectiveWordCount(std::string_view text);

// A directive that is no conditional directive, given as its trimmed text ("R+", "RANGECHECKS ON",
// "R *.dfm"): applies it to the list when it is a switch setting. Returns the file name of a resource
// or link directive that is no switch setting ("Extra.res" for "R Extra"), else an empty text.
std::string ApplySwitchDirective(TStringList &switches, std::string_view text);

// The condition of an {$IFOPT ...} directive, given as its trimmed text ("IFOPT R+").
bool SwitchOptionTest(const TStringList &switches, std::string_view text);

} // namespace tav

// The viewer font's style as a set, and its conversion from and to the four flags the settings keep.
#pragma once

namespace tav {

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// Note the order of the flags: strike-out before underline.
TFontStyles FontStyleFromFlags(bool Bold, bool Italic, bool StrikeOut, bool Underline);
void FlagsFromFontStyle(TFontStyles Style, bool &Bold, bool &Italic, bool &StrikeOut, bool &Underline);

} // namespace tav

#include "app/font_styles.h"

namespace tav {

TFontStyles FontStyleFromFlags(bool Bold, bool Italic, bool StrikeOut, bool Underline) {
    TFontStyles style = 0;
    if (Bold) style |= fsBold;
    if (Italic) style |= fsItalic;
    if (StrikeOut) style |= fsStrikeOut;
    if (Underline) style |= fsUnderline;
    return style;
}

void FlagsFromFontStyle(TFontStyles Style, bool &Bold, bool &Italic, bool &StrikeOut, bool &Underline) {
    Bold = (Style & fsBold) != 0;
    Italic = (Style & fsItalic) != 0;
    StrikeOut = (Style & fsStrikeOut) != 0;
    Underline = (Style & fsUnderline) != 0;
}

} // namespace tav

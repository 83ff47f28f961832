#include "app/status_panes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <climits>
#include <cmath>
#include <cstdint>

namespace tav {

int ProgressCurrent = 0;
int ProgressTotal = 0;

namespace {

// The system colours the panes use, by their index in the stored form 0xFF0000nn.
enum : int {
    clIdxWindowFrame = 6,
    clIdxBtnFace = 15,
    clIdxBtnShadow = 16,
    clIdxGrayText = 17,
    clIdxBtnText = 18,
    clIdxBtnHighlight = 20,
    cl3DIdxDkShadow = 21,
    cl3DIdxLight = 22,
};

QColor SysColor(int index, const QPalette &palette) {
    switch (index) {
    case 5: return palette.color(QPalette::Base);
    case clIdxWindowFrame:
    case 7:
    case 8: return palette.color(QPalette::WindowText);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case clIdxBtnFace: return palette.color(QPalette::Button);
    case clIdxBtnShadow: return palette.color(QPalette::Dark);
    case clIdxGrayText: return palette.color(QPalette::Disabled, QPalette::Text);
    case clIdxBtnText: return palette.color(QPalette::ButtonText);
    case clIdxBtnHighlight: return palette.color(QPalette::Light);
    case cl3DIdxDkShadow: return palette.color(QPalette::Shadow);
    case cl3DIdxLight: return palette.color(QPalette::Midlight);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

void Line(QPainter &canvas, int x1, int y1, int x2, int y2) {
    // The platform's lines leave out their end pixel; QPainter draws it, so the ends lie one less.
    if (x2 < x1 || y2 < y1) return;
    canvas.drawLine(x1, y1, x2, y2);
}

void Pixel(QPainter &canvas, int x, int y, const QColor &color) {
    canvas.setPen(QPen(color, 1));
    canvas.drawPoint(x, y);
}

QRect ToQRect(const TRect &r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

QString Digits(int value) {
    char16_t digits[10];
    const int count = IntToDecimalDigits(value, digits);
    return QString(reinterpret_cast<const QChar *>(digits), count);
}

} // namespace

QColor ColorFromTColor(int Color, const QPalette &Palette) {
    const auto value = static_cast<std::uint32_t>(Color);
    if ((value & 0xFF000000u) == 0xFF000000u) return SysColor(static_cast<int>(value & 0xFFu), Palette);
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

int TColorFromQColor(const QColor &Color) {
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

TRect DrawSides(QPainter &Canvas, TRect Rect, const QColor &TopLeft, const QColor &BottomRight, int Sides) {
    const TRect r = Rect;
    Canvas.setPen(QPen(TopLeft, 1));
    if (Sides & sdLeft) Line(Canvas, r.Left, r.Top, r.Left, r.Bottom - 1);
    if (Sides & sdTop) Line(Canvas, r.Left, r.Top, r.Right - 1, r.Top);
    Canvas.setPen(QPen(BottomRight, 1));
    if (Sides & sdRight) Line(Canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
    if (Sides & sdBottom) Line(Canvas, r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
    if (Sides & sdLeft) ++Rect.Left;
    if (Sides & sdTop) ++Rect.Top;
    if (Sides & sdRight) --Rect.Right;
    if (Sides & sdBottom) --Rect.Bottom;
    return Rect;
}

TRect DrawFrameLines(QPainter &Canvas, TRect Rect, const QColor &TopLeft, const QColor &BottomRight, int Count,
                     int Sides) {
    for (int i = 0; i < Count; ++i)
        Rect = DrawSides(Canvas, Rect, TopLeft, BottomRight, Sides);
    return Rect;
}

TRect DrawButtonFrame(QPainter &Canvas, TRect Rect, bool Down, int Sides, const QPalette &Palette) {
    if (Down) {
        Rect = DrawSides(Canvas, Rect, SysColor(clIdxBtnText, Palette), SysColor(clIdxBtnText, Palette), Sides);
        return DrawSides(Canvas, Rect, SysColor(clIdxBtnShadow, Palette), SysColor(clIdxBtnShadow, Palette), Sides);
    }
    Rect = DrawSides(Canvas, Rect, SysColor(clIdxBtnHighlight, Palette), SysColor(cl3DIdxDkShadow, Palette), Sides);
    return DrawSides(Canvas, Rect, SysColor(cl3DIdxLight, Palette), SysColor(clIdxBtnShadow, Palette), Sides);
}

TRect DrawBevelFrame(QPainter &Canvas, TRect Rect, bool Lowered, int Sides, const QPalette &Palette) {
    if (Lowered) {
        Rect = DrawSides(Canvas, Rect, SysColor(clIdxBtnShadow, Palette), SysColor(clIdxBtnHighlight, Palette), Sides);
        return DrawSides(Canvas, Rect, SysColor(clIdxBtnText, Palette), SysColor(cl3DIdxLight, Palette), Sides);
    }
    Rect = DrawSides(Canvas, Rect, SysColor(cl3DIdxLight, Palette), SysColor(clIdxBtnText, Palette), Sides);
    return DrawSides(Canvas, Rect, SysColor(clIdxBtnHighlight, Palette), SysColor(clIdxBtnShadow, Palette), Sides);
}

TRect DrawFrameSides(QPainter &Canvas, TRect Rect, TFrameStyle Style, int Sides, const QPalette &Palette) {
    switch (Style) {
    case fsNone: return Rect;
    case fsFlat:
        return DrawSides(Canvas, Rect, SysColor(clIdxWindowFrame, Palette), SysColor(clIdxWindowFrame, Palette), Sides);
    case fsStatus:
        return DrawSides(Canvas, Rect, SysColor(clIdxBtnShadow, Palette), SysColor(clIdxBtnHighlight, Palette), Sides);
    case fsPopup:
        return DrawSides(Canvas, Rect, SysColor(clIdxBtnHighlight, Palette), SysColor(clIdxBtnShadow, Palette), Sides);
    case fsButtonUp:
    case fsButtonDown: return DrawButtonFrame(Canvas, Rect, Style == fsButtonDown, Sides, Palette);
    case fsRaised:
    case fsLowered: return DrawBevelFrame(Canvas, Rect, Style == fsLowered, Sides, Palette);
    case fsGroove:
    case fsBump: break;
    }
    // Etched: two lines, the light one shifted by a pixel, with the corners where they meet fixed up.
    const QColor c = SysColor(Style == fsGroove ? clIdxBtnShadow : clIdxBtnHighlight, Palette);
    const QColor e = SysColor(Style == fsGroove ? clIdxBtnHighlight : clIdxBtnShadow, Palette);
    const TRect r = Rect;
    const bool left = Sides & sdLeft, top = Sides & sdTop, right = Sides & sdRight, bottom = Sides & sdBottom;
    if (right)
        Pixel(Canvas, r.Right - 1, r.Top, e);
    else if (top)
        Pixel(Canvas, r.Right - 1, r.Top, c);
    if (bottom)
        Pixel(Canvas, r.Left, r.Bottom - 1, e);
    else if (left)
        Pixel(Canvas, r.Left, r.Bottom - 1, c);
    if (top && !left) Pixel(Canvas, r.Left, r.Top + 1, e);
    if (left && !top) Pixel(Canvas, r.Left + 1, r.Top, e);
    if (bottom && !right) Pixel(Canvas, r.Right - 1, r.Bottom - 2, c);
    if (right && !bottom) Pixel(Canvas, r.Right - 2, r.Bottom - 1, c);
    DrawSides(Canvas, {r.Left + 1, r.Top + 1, r.Right, r.Bottom}, e, e, Sides);
    DrawSides(Canvas, {r.Left, r.Top, r.Right - 1, r.Bottom - 1}, c, c, Sides);
    if (left) Rect.Left += 2;
    if (top) Rect.Top += 2;
    if (right) Rect.Right -= 2;
    if (bottom) Rect.Bottom -= 2;
    return Rect;
}

TRect DrawFrame(QPainter &Canvas, TRect Rect, TFrameStyle Style, const QPalette &Palette) {
    return DrawFrameSides(Canvas, Rect, Style, sdAll, Palette);
}

int IntToDecimalDigits(int Value, char16_t *Dest) {
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536"
                                    "37383940414243444546474849505152535455565758596061626364656667686970717273"
                                    "7475767778798081828384858687888990919293949596979899";
    // The absolute value computed without signed overflow: INT_MIN gives 2147483648.
    std::uint32_t value = Value < 0 ? 0u - static_cast<std::uint32_t>(Value) : static_cast<std::uint32_t>(Value);
    int count = 1;
    for (std::uint64_t power = 10; count < 10 && value >= power; power *= 10)
        ++count;
    int at = count;
    while (value >= 100) {
        const std::uint32_t pair = value % 100;
        value /= 100;
        Dest[--at] = static_cast<char16_t>(Pairs[pair * 2 + 1]);
        Dest[--at] = static_cast<char16_t>(Pairs[pair * 2]);
    }
    if (value >= 10) {
        Dest[--at] = static_cast<char16_t>(Pairs[value * 2 + 1]);
        Dest[--at] = static_cast<char16_t>(Pairs[value * 2]);
    } else {
        Dest[--at] = static_cast<char16_t>(u'0' + value);
    }
    return count;
}

TCounterRects ComputeCounterRects(double PixelsPerInch) {
    const double s = PixelsPerInch / 96.0;
    // Halves round to the even neighbour (the default rounding mode).
    auto scaled = [s](int left) { return static_cast<int>(std::nearbyint(left * s)); };
    return {{scaled(34), 4, 182, 16}, {scaled(2), 4, 79, 16}, {scaled(80), 4, 166, 16}};
}

QString LineCountText(int Current, int Total) {
    QString text;
    if (Current != 0 || Total != 0)
        text = Digits(Current) + " (" + Digits(Total == INT_MAX ? Total : Total + 1) + ")";
    else
        text = "0 (0)";
    return text.leftJustified(30, ' ');
}

QString DoneCountText(int Done) {
    return " Done: " + Digits(Done) + " ";
}

QString QueueCountText(int Queued) {
    return "Queue: " + Digits(Queued == INT_MAX ? Queued : Queued + 1) + "      ";
}

// ---- TBaseStatusPane

TBaseStatusPane::TBaseStatusPane(QWidget *Parent)
    : QWidget(Parent), FFillColor(static_cast<int>(0xFF000000u | clIdxBtnFace)), FFlatColor(0) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 20);
}

void TBaseStatusPane::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    update();
}

void TBaseStatusPane::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    AdjustWidth();
}

void TBaseStatusPane::SetBorderWidth(int Value) {
    if (Value == FBorderWidth) return;
    FBorderWidth = Value;
    update();
}

void TBaseStatusPane::SetCaption(const QString &Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    update();
    AdjustWidth();
}

void TBaseStatusPane::SetCaptionOffset(int Value) {
    if (Value == FCaptionOffset) return;
    FCaptionOffset = Value;
    update();
    AdjustWidth();
}

void TBaseStatusPane::SetDefaultWidth(int Value) {
    if (Value == FDefaultWidth) return;
    FDefaultWidth = Value;
    AdjustWidth();
}

void TBaseStatusPane::SetFillColor(int Value) {
    if (Value == FFillColor) return;
    FFillColor = Value;
    update();
}

void TBaseStatusPane::SetFlatColor(int Value) {
    if (Value == FFlatColor) return;
    FFlatColor = Value;
    update();
}

void TBaseStatusPane::SetFrameStyle(TFrameStyle Value) {
    if (Value == FFrameStyle) return;
    FFrameStyle = Value;
    update();
}

int TBaseStatusPane::GetAutoWidth() const {
    if (FCaption.isEmpty()) return FDefaultWidth;
    QString text = FCaption.left(255);
    text.replace('\t', QString(8, ' '));
    return fontMetrics().horizontalAdvance(text) + 2 * FBorderWidth + FCaptionOffset + 6;
}

TRect TBaseStatusPane::GetTextRect() const {
    int inset = FBorderWidth;
    if (FFrameStyle == fsFlat || FFrameStyle == fsStatus || FFrameStyle == fsPopup)
        inset += 1;
    else if (FFrameStyle != fsNone)
        inset += 2;
    return {inset, inset, width() - inset, height() - inset};
}

void TBaseStatusPane::AdjustWidth() {
    if (FAutoSize) resize(GetAutoWidth(), height());
}

void TBaseStatusPane::changeEvent(QEvent *Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) AdjustWidth();
    if (Event->type() == QEvent::EnabledChange) update();
}

void TBaseStatusPane::paintEvent(QPaintEvent *) {
    QPainter canvas(this);
    Paint(canvas);
}

void TBaseStatusPane::Paint(QPainter &Canvas) {
    DrawBorder(Canvas);
    DrawCaption(Canvas, FCaption);
}

void TBaseStatusPane::DrawBorder(QPainter &Canvas) {
    Canvas.fillRect(rect(), palette().color(QPalette::Window));
    const TRect r{FBorderWidth, FBorderWidth, width() - FBorderWidth, height() - FBorderWidth};
    if (FFrameStyle == fsFlat) {
        const QColor flat = ColorFromTColor(FFlatColor, palette());
        DrawFrameLines(Canvas, r, flat, flat, 1, sdAll);
    } else {
        DrawFrame(Canvas, r, FFrameStyle, palette());
    }
}

void TBaseStatusPane::DrawCaption(QPainter &Canvas, const QString &Text) {
    const TRect tr = GetTextRect();
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(Text);
    int x;
    switch (FAlignment) {
    case taLeftJustify: x = tr.Left + FCaptionOffset + 1; break;
    case taRightJustify: x = tr.Right - FCaptionOffset - 1 - textWidth; break;
    default: x = (tr.Left + tr.Right) / 2 - textWidth / 2; break;
    }
    const int y = tr.Top + ((tr.Bottom - tr.Top) - metrics.height()) / 2 + metrics.ascent();
    Canvas.save();
    Canvas.setClipRect(ToQRect(tr));
    Canvas.setFont(font());
    Canvas.setBackground(ColorFromTColor(FFillColor, palette()));
    Canvas.setBackgroundMode(Qt::OpaqueMode);
    if (!isEnabled()) {
        // Embossed: the highlight one pixel down and right, the grey text on top of it.
        Canvas.setPen(SysColor(clIdxBtnHighlight, palette()));
        Canvas.drawText(x + 1, y + 1, Text);
        Canvas.setBackgroundMode(Qt::TransparentMode);
        Canvas.setPen(SysColor(clIdxGrayText, palette()));
    } else {
        Canvas.setPen(palette().color(QPalette::WindowText));
    }
    Canvas.drawText(x, y, Text);
    Canvas.restore();
}

// ---- TLineCounterPane

TLineCounterPane::TLineCounterPane(QWidget *Parent) : TVelStatusPane(Parent) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    FRects = ComputeCounterRects(screen ? screen->logicalDotsPerInch() : 96.0);
}

void TLineCounterPane::Reset() {
    ProgressCurrent = 0;
    ProgressTotal = 0;
    DrawLineCount();
}

void TLineCounterPane::DrawLineCount() {
    update();
}

void TLineCounterPane::DrawBuildCounts() {
    update();
}

void TLineCounterPane::Paint(QPainter &Canvas) {
    TVelStatusPane::Paint(Canvas);
    if (BuildMode) {
        DrawCounterText(Canvas, FRects.DoneText, DoneCountText(ProgressCurrent));
        DrawCounterText(Canvas, FRects.QueueText, QueueCountText(ProgressTotal));
    } else {
        DrawCounterText(Canvas, FRects.LineText, LineCountText(ProgressCurrent, ProgressTotal));
    }
}

void TLineCounterPane::DrawCounterText(QPainter &Canvas, const TRect &Rect, const QString &Text) {
    Canvas.save();
    Canvas.setFont(font());
    Canvas.setBackground(ColorFromTColor(FillColor(), palette()));
    Canvas.setBackgroundMode(Qt::OpaqueMode);
    Canvas.setPen(palette().color(QPalette::WindowText));
    Canvas.drawText(Rect.Left, Rect.Top + fontMetrics().ascent(), Text);
    Canvas.restore();
}

} // namespace tav

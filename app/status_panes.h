// The panes of the main window's status bar: a pane with a three-dimensional frame and a caption, and
// the line-counter pane that counts parsed lines during the analysis and documents done and queued
// while the site is written. Also the frame drawing they share and the counter's digit routine.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace tav {

enum TFrameStyle {
    fsNone,
    fsFlat,
    fsGroove,
    fsBump,
    fsLowered,
    fsButtonDown,
    fsRaised,
    fsButtonUp,
    fsStatus,
    fsPopup
};

// Sides of a frame.
enum : int { sdLeft = 1, sdTop = 2, sdRight = 4, sdBottom = 8, sdAll = 15 };

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A rectangle whose right and bottom edges lie just outside it.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect &) const = default;
};

// A stored colour (0x00BBGGRR, or a system colour 0xFF0000nn) as the palette shows it.
QColor ColorFromTColor(int Color, const QPalette &Palette);
// A colour as stored (0x00BBGGRR).
int TColorFromQColor(const QColor &Color);

// Each draws with a one-pixel pen and returns the rectangle inside what it drew.
TRect DrawSides(QPainter &Canvas, TRect Rect, const QColor &TopLeft, const QColor &BottomRight, int Sides);
TRect DrawFrameLines(QPainter &Canvas, TRect Rect, const QColor &TopLeft, const QColor &BottomRight, int Count,
                     int Sides);
TRect DrawButtonFrame(QPainter &Canvas, TRect Rect, bool Down, int Sides, const QPalette &Palette);
TRect DrawBevelFrame(QPainter &Canvas, TRect Rect, bool Lowered, int Sides, const QPalette &Palette);
TRect DrawFrameSides(QPainter &Canvas, TRect Rect, TFrameStyle Style, int Sides, const QPalette &Palette);
TRect DrawFrame(QPainter &Canvas, TRect Rect, TFrameStyle Style, const QPalette &Palette);

// Writes the decimal digits of |Value| (no sign, no terminator) and returns their number, 1 to 10.
int IntToDecimalDigits(int Value, char16_t *Dest);

// The counters the line-counter pane draws: the current line and the lines counted so far, or the
// documents done and still queued. Main thread only.
extern int ProgressCurrent;
extern int ProgressTotal;

// Where the counter texts go, from the screen's pixels per inch (only the left edges scale).
struct TCounterRects {
    TRect LineText;
    TRect DoneText;
    TRect QueueText;
};
TCounterRects ComputeCounterRects(double PixelsPerInch);

// "12 (341)" padded with blanks to 30 characters ("0 (0)" while both counters are 0).
QString LineCountText(int Current, int Total);
// " Done: 5 " and "Queue: 1      ".
QString DoneCountText(int Done);
QString QueueCountText(int Queued);

class TBaseStatusPane : public QWidget {
public:
    explicit TBaseStatusPane(QWidget *Parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    int CaptionOffset() const { return FCaptionOffset; }
    void SetCaptionOffset(int Value);
    int DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int Value);
    int FillColor() const { return FFillColor; }
    void SetFillColor(int Value);
    int FlatColor() const { return FFlatColor; }
    void SetFlatColor(int Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);

    // The caption's width plus the frame, or DefaultWidth without a caption.
    virtual int GetAutoWidth() const;
    virtual TRect GetTextRect() const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    virtual void Paint(QPainter &Canvas);
    virtual void DrawBorder(QPainter &Canvas);
    virtual void DrawCaption(QPainter &Canvas, const QString &Text);
    void AdjustWidth();

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
    int FBorderWidth = 1;
    QString FCaption;
    int FCaptionOffset = 2;
    int FDefaultWidth = 40;
    int FFillColor;
    int FFlatColor;
    TFrameStyle FFrameStyle = fsStatus;
};

class TVelStatusPane : public TBaseStatusPane {
public:
    using TBaseStatusPane::TBaseStatusPane;
};

class TLineCounterPane final : public TVelStatusPane {
public:
    explicit TLineCounterPane(QWidget *Parent = nullptr);

    bool BuildMode = false; // documents done and queued instead of lines

    // Both counters to 0, the line display drawn.
    void Reset();
    // Both ask for the counters to be drawn; repaints that pile up are merged.
    void DrawLineCount();
    void DrawBuildCounts();

protected:
    void Paint(QPainter &Canvas) override;

private:
    void DrawCounterText(QPainter &Canvas, const TRect &Rect, const QString &Text);
    TCounterRects FRects;
};

} // namespace tav

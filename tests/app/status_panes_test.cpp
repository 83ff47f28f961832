// The status-bar panes drawn into images: counter texts and rectangles, frames with their end pixels,
// the caption rectangle, the automatic width and the embossed caption of a disabled pane.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <climits>
#include <string>

#include "app/status_panes.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using test_support::TestApplication;

TEST(IntToDecimalDigits, WritesTheDigitsOfTheAbsoluteValue) {
    const struct {
        int Value;
        const char16_t *Digits;
    } cases[] = {
        {0, u"0"},         {7, u"7"},     {-45, u"45"}, {99, u"99"}, {100, u"100"}, {12345, u"12345"},
        {INT_MAX, u"2147483647"}, {INT_MIN, u"2147483648"}, {1000000000, u"1000000000"},
    };
    for (const auto &c : cases) {
        char16_t buffer[12] = {};
        const int count = IntToDecimalDigits(c.Value, buffer);
        EXPECT_EQ(std::u16string(buffer, count), std::u16string(c.Digits)) << c.Value;
    }
}

TEST(LineCounterTexts, LinesDocumentsAndQueueArePaddedAsTheyAreDrawn) {
    EXPECT_EQ(LineCountText(0, 0), "0 (0)" + QString(25, ' '));
    EXPECT_EQ(LineCountText(12, 340), "12 (341)" + QString(22, ' '));
    EXPECT_EQ(LineCountText(0, 5), "0 (6)" + QString(25, ' '));
    EXPECT_EQ(DoneCountText(5), " Done: 5 ");
    EXPECT_EQ(QueueCountText(0), "Queue: 1" + QString(6, ' '));
    EXPECT_EQ(QueueCountText(INT_MAX), "Queue: 2147483647" + QString(6, ' '));
}

TEST(LineCounterTexts, OnlyTheLeftEdgesScaleWithTheScreenRoundingHalvesToEven) {
    const TCounterRects at96 = ComputeCounterRects(96);
    EXPECT_EQ(at96.LineText, (TRect{34, 4, 182, 16}));
    EXPECT_EQ(at96.DoneText, (TRect{2, 4, 79, 16}));
    EXPECT_EQ(at96.QueueText, (TRect{80, 4, 166, 16}));
    const TCounterRects at120 = ComputeCounterRects(120);
    EXPECT_EQ(at120.LineText, (TRect{42, 4, 182, 16})); // 42.5
    EXPECT_EQ(at120.DoneText.Left, 2);                   // 2.5
    EXPECT_EQ(at120.QueueText.Left, 100);
    EXPECT_EQ(ComputeCounterRects(144).LineText.Left, 51);
}

// A white image with the frame of the style drawn on the rectangle (2, 2) - (12, 10).
QImage FramedImage(TFrameStyle style, int sides, TRect &inner) {
    QImage image(14, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    inner = DrawFrameSides(canvas, {2, 2, 12, 10}, style, sides, QApplication::palette());
    return image;
}

TEST(FrameDrawing, LinesEndOnePixelBeforeTheRectanglesRightAndBottomEdge) {
    TestApplication();
    const QPalette palette = QApplication::palette();
    TRect inner;
    const QImage status = FramedImage(fsStatus, sdAll, inner);
    EXPECT_EQ(inner, (TRect{3, 3, 11, 9}));
    const QRgb shadow = palette.color(QPalette::Dark).rgb(), light = palette.color(QPalette::Light).rgb();
    EXPECT_EQ(status.pixel(2, 2), shadow);
    EXPECT_EQ(status.pixel(2, 8), shadow);  // left line down to Bottom - 1
    EXPECT_EQ(status.pixel(11, 9), light);  // bottom-right corner inside
    EXPECT_EQ(status.pixel(12, 9), qRgb(255, 255, 255));
    EXPECT_EQ(status.pixel(11, 10), qRgb(255, 255, 255));
    EXPECT_EQ(status.pixel(6, 5), qRgb(255, 255, 255));

    const struct {
        TFrameStyle Style;
        int Sides;
        TRect Inner;
    } cases[] = {
        {fsNone, sdAll, {2, 2, 12, 10}},     {fsFlat, sdAll, {3, 3, 11, 9}},
        {fsGroove, sdAll, {4, 4, 10, 8}},    {fsBump, sdLeft | sdTop, {4, 4, 12, 10}},
        {fsLowered, sdAll, {4, 4, 10, 8}},   {fsRaised, sdRight, {2, 2, 10, 10}},
        {fsButtonUp, sdAll, {4, 4, 10, 8}},  {fsButtonDown, sdBottom, {2, 2, 12, 8}},
        {fsPopup, sdTop, {2, 3, 12, 10}},
    };
    for (const auto &c : cases) {
        FramedImage(c.Style, c.Sides, inner);
        EXPECT_EQ(inner, c.Inner) << c.Style << " " << c.Sides;
    }
    // Etched: the dark line outside, the light one a pixel in, the corners fixed up.
    const QImage groove = FramedImage(fsGroove, sdAll, inner);
    EXPECT_EQ(groove.pixel(2, 2), shadow);
    EXPECT_EQ(groove.pixel(3, 3), light);
    EXPECT_EQ(groove.pixel(11, 2), light);
    EXPECT_EQ(groove.pixel(11, 9), light);
}

TEST(StatusPane, TextRectAutoSizeAndColours) {
    TestApplication();
    TVelStatusPane pane;
    pane.resize(100, 20);
    EXPECT_EQ(pane.GetTextRect(), (TRect{2, 2, 98, 18})); // fsStatus with BorderWidth 1
    pane.SetFrameStyle(fsLowered);
    EXPECT_EQ(pane.GetTextRect(), (TRect{3, 3, 97, 17}));
    pane.SetFrameStyle(fsNone);
    EXPECT_EQ(pane.GetTextRect(), (TRect{1, 1, 99, 19}));

    pane.SetAutoSize(true);
    EXPECT_EQ(pane.width(), 40); // no caption: DefaultWidth
    pane.SetCaption("Queue: 12");
    EXPECT_EQ(pane.width(), pane.fontMetrics().horizontalAdvance("Queue: 12") + 10);
    pane.SetCaption("");
    EXPECT_EQ(pane.width(), 40);

    EXPECT_EQ(ColorFromTColor(0x0000FF, QApplication::palette()), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromTColor(0x123456, QApplication::palette()), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ColorFromTColor(-16777192, QApplication::palette()),
              QApplication::palette().color(QPalette::ToolTipBase));
}

// Counts the pixels of the colour in the image.
int CountPixels(const QImage &image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color) ++count;
    return count;
}

TEST(StatusPane, ADisabledCaptionIsEmbossed) {
    TestApplication();
    TVelStatusPane pane;
    pane.resize(120, 22);
    pane.SetCaption("Embossed");
    // Whole pixels only, so the colours can be counted.
    QFont font = pane.font();
    font.setStyleStrategy(QFont::NoAntialias);
    pane.setFont(font);
    const QRgb light = QApplication::palette().color(QPalette::Light).rgb();
    const QRgb gray = QApplication::palette().color(QPalette::Disabled, QPalette::Text).rgb();
    const QRgb text = QApplication::palette().color(QPalette::WindowText).rgb();
    QImage enabled(pane.size(), QImage::Format_RGB32);
    pane.render(&enabled);
    pane.setEnabled(false);
    QImage disabled(pane.size(), QImage::Format_RGB32);
    pane.render(&disabled);
    EXPECT_GT(CountPixels(enabled, text), 10);
    EXPECT_EQ(CountPixels(disabled, text), 0);
    EXPECT_GT(CountPixels(disabled, gray), 10);
    // The highlight shows below and right of the grey strokes.
    int shifted = 0;
    for (int y = 0; y + 1 < disabled.height(); ++y)
        for (int x = 0; x + 1 < disabled.width(); ++x)
            if (disabled.pixel(x, y) == gray && disabled.pixel(x + 1, y + 1) == light) ++shifted;
    EXPECT_GT(shifted, 3);
}

TEST(LineCounterPane, DrawsTheCountersOfItsMode) {
    TestApplication();
    TLineCounterPane pane;
    pane.resize(160, 22);
    pane.SetCaption("Line:          Total:");
    auto render = [&pane] {
        QImage image(pane.size(), QImage::Format_RGB32);
        pane.render(&image);
        return image;
    };
    pane.Reset();
    const QImage zero = render();
    ProgressCurrent = 12;
    ProgressTotal = 340;
    EXPECT_NE(render(), zero);
    pane.Reset();
    EXPECT_EQ(ProgressCurrent, 0);
    EXPECT_EQ(ProgressTotal, 0);
    EXPECT_EQ(render(), zero);
    pane.BuildMode = true;
    EXPECT_NE(render(), zero);
    pane.BuildMode = false;
}

} // namespace
} // namespace tav

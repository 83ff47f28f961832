// The report viewer's font dialog: a fixed-pitch family, the size, the four effects and the text colour.
#pragma once

#include <QColor>
#include <QDialog>

#include <string>

#include "app/font_styles.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace tav {

struct TViewerFont {
    std::string Name;
    int Size = 8; // points
    TFontStyles Style = 0;
    QColor Color;
};

class TViewerFontDialog final : public QDialog {
public:
    explicit TViewerFontDialog(const TViewerFont &Font, QWidget *Parent = nullptr);

    // What the controls hold.
    TViewerFont Font() const;
    void SetColor(const QColor &Color);

    QComboBox *cbName = nullptr; // the fixed-pitch families only
    QSpinBox *seSize = nullptr;
    QCheckBox *cbBold = nullptr;
    QCheckBox *cbItalic = nullptr;
    QCheckBox *cbUnderline = nullptr;
    QCheckBox *cbStrikeOut = nullptr;
    QPushButton *btnColor = nullptr; // opens the colour dialog

private:
    void ChooseColor();
    QColor FColor;
};

// Shows the dialog modally; on OK, Font takes its values and the result is true.
bool ExecuteViewerFontDialog(QWidget *Owner, TViewerFont &Font);

} // namespace tav

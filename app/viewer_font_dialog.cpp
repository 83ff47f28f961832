#include "app/viewer_font_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tav {

TViewerFontDialog::TViewerFontDialog(const TViewerFont &Font, QWidget *Parent) : QDialog(Parent) {
    setWindowTitle("Report viewer font");

    cbName = new QComboBox(this);
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family)) cbName->addItem(family);
    const int index = cbName->findText(QString::fromStdString(Font.Name), Qt::MatchFixedString);
    cbName->setCurrentIndex(index >= 0 ? index : 0);

    seSize = new QSpinBox(this);
    seSize->setRange(1, 72);
    seSize->setValue(Font.Size);

    cbBold = new QCheckBox("&Bold", this);
    cbItalic = new QCheckBox("&Italic", this);
    cbUnderline = new QCheckBox("&Underline", this);
    cbStrikeOut = new QCheckBox("Stri&keout", this);
    cbBold->setChecked(Font.Style & fsBold);
    cbItalic->setChecked(Font.Style & fsItalic);
    cbUnderline->setChecked(Font.Style & fsUnderline);
    cbStrikeOut->setChecked(Font.Style & fsStrikeOut);

    btnColor = new QPushButton("&Color...", this);
    connect(btnColor, &QPushButton::clicked, this, [this] { ChooseColor(); });
    SetColor(Font.Color);

    auto *form = new QFormLayout;
    form->addRow("&Font:", cbName);
    form->addRow("&Size:", seSize);
    auto *effects = new QHBoxLayout;
    for (QCheckBox *box : {cbBold, cbItalic, cbUnderline, cbStrikeOut})
        effects->addWidget(box);
    form->addRow("Effects:", effects);
    form->addRow("Text color:", btnColor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TViewerFont TViewerFontDialog::Font() const {
    TViewerFont font;
    font.Name = cbName->currentText().toStdString();
    font.Size = seSize->value();
    font.Style = (cbBold->isChecked() ? fsBold : 0u) | (cbItalic->isChecked() ? fsItalic : 0u) |
                 (cbUnderline->isChecked() ? fsUnderline : 0u) | (cbStrikeOut->isChecked() ? fsStrikeOut : 0u);
    font.Color = FColor;
    return font;
}

void TViewerFontDialog::SetColor(const QColor &Color) {
    FColor = Color;
    QPixmap swatch(16, 16);
    swatch.fill(Color);
    btnColor->setIcon(QIcon(swatch));
}

void TViewerFontDialog::ChooseColor() {
    const QColor color = QColorDialog::getColor(FColor, this, "Text color");
    if (color.isValid()) SetColor(color);
}

bool ExecuteViewerFontDialog(QWidget *Owner, TViewerFont &Font) {
    TViewerFontDialog dialog(Font, Owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    Font = dialog.Font();
    return true;
}

} // namespace tav

#include "app/new_version_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/dialog_helpers.h"

namespace tav {

TNewVerDialog::TNewVerDialog(const std::string &Version, const std::string &OrderPage, QWidget *Parent)
    : QDialog(Parent) {
    setWindowTitle("Message");
    setFixedSize(389, 224);
    QFont font("Tahoma");
    font.setPointSize(9);
    setFont(font);
    setStyleSheet("QLabel { color: black }");

    lblText = NewPlainLabel(this, "There is a new major version " + Version + "\nGet more information at our web site.",
                            20, 36);
    lblText->setFixedSize(333, 49);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText->setWordWrap(true);
    lblOrder = NewPlainLabel(this, "Order the new version:", 20, 124);
    lblUrlOrders = NewPlainLabel(this, OrderPage, 20, 145);
    lblUrlOrders->setTextInteractionFlags(Qt::TextSelectableByMouse);

    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(20, 182, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowNewVersionDialog(QWidget *Owner, const std::string &Version, const std::string &OrderPage) {
    TNewVerDialog dialog(Version, OrderPage, Owner);
    dialog.exec();
}

} // namespace tav

// The dialog that tells of a new major version and where to order it.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tav {

class TNewVerDialog final : public QDialog {
public:
    TNewVerDialog(const std::string &Version, const std::string &OrderPage, QWidget *Parent = nullptr);

    QLabel *lblText = nullptr;
    QLabel *lblOrder = nullptr;
    QLabel *lblUrlOrders = nullptr; // the address as plain text
    QPushButton *OKButton = nullptr;
};

// Shows the dialog modally.
void ShowNewVersionDialog(QWidget *Owner, const std::string &Version, const std::string &OrderPage);

} // namespace tav

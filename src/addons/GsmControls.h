#pragma once
// Controls the GSM pages of the thermostat and the alarm module build alike: the PIN group with
// its edit and buttons, the status group's captioned value labels, and the PIN length check.

#include <QRect>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orvalis {

struct GsmPinGroup {
    QGroupBox* PINGroupBox;
    QLineEdit* PINEdit;
    QPushButton* ReadPINButton;
    QPushButton* WritePINButton;
};
// PINGroupBox at the page's top left, its edit taking four characters.
GsmPinGroup buildPinGroup(QWidget* page);

struct GsmStatusLabels {
    QLabel* StatusGSMLabel;
    QLabel* CSQLabel;
};
// "Status: " and "CSQ: " with their value labels, one under the other in `group`.
GsmStatusLabels buildStatusLabels(QGroupBox* group);

// A PIN of fewer than four characters is refused with "Za mało znaków w polu PIN".
bool pinComplete(const QLineEdit* edit);

} // namespace orvalis

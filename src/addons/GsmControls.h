#pragma once
// Controls the GSM pages of the relay module, the thermostat and the alarm module build alike: the
// PIN group with its edit and buttons, the status group with its captioned values, switches and
// buttons, and the PIN length check. A page inherits the groups, so their controls are its own
// members under their usual names.

#include <QRect>
#include <cstdint>

class QCheckBox;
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

struct GsmStatusGroup {
    QGroupBox* StatusGSMGroupBox;
    QLabel* StatusGSMLabel;
    QLabel* CSQLabel;
    QCheckBox* UseGSMCheckBox;
    QCheckBox* AllNumbersAccessBox;
    QPushButton* ReadStatusGSMButton;
    QPushButton* WriteUseGSMButton;

    // The modem state text and the signal quality of a status answer.
    void showModem(uint8_t modemBits, uint8_t simErrorBits, uint8_t signalQuality) const;
};
// "Status GSM" at `geometry`: "Status: " and "CSQ: " with their values one under the other, the
// "Use GSM" and "All access" boxes beside them, and Read and Save at `buttonsTop`.
GsmStatusGroup buildStatusGroup(QWidget* page, QRect geometry, int buttonsTop);

// A PIN of fewer than four characters is refused with "Za mało znaków w polu PIN".
bool pinComplete(const QLineEdit* edit);

} // namespace orvalis

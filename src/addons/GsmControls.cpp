/*
 * Builds the PIN and GSM status group boxes that several pages share. Each child is placed at
 * fixed geometry under an object name, and the controls come back in a struct the page inherits.
 * showModem fills the status labels from a decoded answer's bytes, and pinComplete refuses a PIN
 * that is too short with a message.
 */
#include "GsmControls.h"

#include "GsmFrames.h"
#include "app/Dialogs.h"
#include "app/page/Controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

GsmPinGroup buildPinGroup(QWidget* page) {
    auto* group = place(new QGroupBox(QStringLiteral("PIN"), page), QStringLiteral("PINGroupBox"), {12, 8, 440, 60});
    auto* edit = place(new QLineEdit(group), QStringLiteral("PINEdit"), {12, 24, 80, 26});
    // The same gsm::PinLength sets this typing limit and the count pinComplete demands.
    setTypingLimit(edit, gsm::PinLength);
    auto* read =
        place(new QPushButton(QStringLiteral("Read"), group), QStringLiteral("ReadPINButton"), {240, 23, 90, 28});
    auto* write =
        place(new QPushButton(QStringLiteral("Save"), group), QStringLiteral("WritePINButton"), {336, 23, 90, 28});
    return {group, edit, read, write};
}

GsmStatusGroup buildStatusGroup(QWidget* page, QRect geometry, int buttonsTop) {
    auto* group = place(new QGroupBox(QStringLiteral("Status GSM"), page), QStringLiteral("StatusGSMGroupBox"), geometry);
    // The fixed captions get only geometry, not an object name; their values sit at x 66 beside
    // them.
    auto* statusCaption = new QLabel(QStringLiteral("Status: "), group);
    statusCaption->setGeometry(12, 24, 52, 18);
    auto* csqCaption = new QLabel(QStringLiteral("CSQ: "), group);
    csqCaption->setGeometry(12, 46, 52, 18);
    GsmStatusGroup controls;
    controls.StatusGSMGroupBox = group;
    controls.StatusGSMLabel = place(new QLabel(group), QStringLiteral("StatusGSMLabel"), {66, 24, 120, 18});
    controls.CSQLabel = place(new QLabel(group), QStringLiteral("CSQLabel"), {66, 46, 120, 18});
    controls.UseGSMCheckBox =
        place(new QCheckBox(QStringLiteral("Use GSM"), group), QStringLiteral("UseGSMCheckBox"), {196, 22, 230, 20});
    controls.AllNumbersAccessBox = place(new QCheckBox(QStringLiteral("All access"), group),
                                         QStringLiteral("AllNumbersAccessBox"), {196, 46, 230, 20});
    // buttonsTop lets each page place the buttons below whatever group height it passes in
    // `geometry`.
    controls.ReadStatusGSMButton = place(new QPushButton(QStringLiteral("Read"), group),
                                         QStringLiteral("ReadStatusGSMButton"), {12, buttonsTop, 90, 28});
    controls.WriteUseGSMButton = place(new QPushButton(QStringLiteral("Save"), group),
                                       QStringLiteral("WriteUseGSMButton"), {108, buttonsTop, 90, 28});
    return controls;
}

void GsmStatusGroup::showModem(uint8_t modemBits, uint8_t simErrorBits, uint8_t signalQuality) const {
    // statusText decides what shows: SIM errors first, then the highest modem step.
    StatusGSMLabel->setText(gsm::statusText(modemBits, simErrorBits));
    // The signal quality is shown as its raw byte value.
    CSQLabel->setText(QString::number(signalQuality));
}

bool pinComplete(const QLineEdit* edit) {
    // With a length of four, "123" is refused and "1234" passes.
    if (edit->text().size() >= gsm::PinLength)
        return true;
    // The message is the same in both languages.
    showMessage(QStringLiteral("Za mało znaków w polu PIN"));
    return false;
}

} // namespace orvalis

#include "GsmControls.h"

#include "GsmFrames.h"
#include "app/Dialogs.h"
#include "app/page/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

GsmPinGroup buildPinGroup(QWidget* page) {
    auto* group = place(new QGroupBox(QStringLiteral("PIN"), page), QStringLiteral("PINGroupBox"), {12, 8, 440, 60});
    auto* edit = place(new QLineEdit(group), QStringLiteral("PINEdit"), {12, 24, 80, 26});
    setTypingLimit(edit, gsm::PinLength);
    auto* read =
        place(new QPushButton(QStringLiteral("Read"), group), QStringLiteral("ReadPINButton"), {240, 23, 90, 28});
    auto* write =
        place(new QPushButton(QStringLiteral("Save"), group), QStringLiteral("WritePINButton"), {336, 23, 90, 28});
    return {group, edit, read, write};
}

GsmStatusLabels buildStatusLabels(QGroupBox* group) {
    auto* statusCaption = new QLabel(QStringLiteral("Status: "), group);
    statusCaption->setGeometry(12, 24, 52, 18);
    auto* csqCaption = new QLabel(QStringLiteral("CSQ: "), group);
    csqCaption->setGeometry(12, 46, 52, 18);
    return {place(new QLabel(group), QStringLiteral("StatusGSMLabel"), {66, 24, 120, 18}),
            place(new QLabel(group), QStringLiteral("CSQLabel"), {66, 46, 120, 18})};
}

bool pinComplete(const QLineEdit* edit) {
    if (edit->text().size() >= gsm::PinLength)
        return true;
    showMessage(QStringLiteral("Za mało znaków w polu PIN"));
    return false;
}

} // namespace orvalis

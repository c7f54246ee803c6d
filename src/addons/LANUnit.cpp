/*
 * Runs the LAN page on top of the shared Supla page. A read fetches the Supla credentials, then
 * the LAN state, then the device name. A save writes the use flag, then the credentials, then the
 * device name, and stops at the first step that fails. Every request goes to LANAddr through
 * suplaAddress. The default action fills in fixed values and saves them, then writes the GUID
 * listed for the main window's module symbol through the GUID page.
 */
#include "LANUnit.h"

#include "GSMSuplaUnit.h"
#include "GUIDUnit.h"
#include "NetworkFrames.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/CharacterFilter.h"
#include "app/page/Controls.h"
#include "app/page/CtrlKeys.h"
#include "app/page/WindowDrag.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace network;

namespace {

// Each row pairs a control's object name with its Polish and English caption; FormShow applies
// them.
const CaptionRow captions[] = {
    {"", "LAN", "LAN"},
    {"UseLanBox", "Załącz LAN", "Enable LAN"},
    {"STLab", "Status:", "Status:"},
};

} // namespace

// Server::Absent builds the Supla group without server and port fields.
TLANForm::TLANForm(QWidget* parent) : SuplaPage("LANForm", Server::Absent, parent) {
    setWindowTitle(QStringLiteral("LAN"));
    UseLanBox = place(new QCheckBox(SuplaGB), QStringLiteral("UseLanBox"), {10, rowTop(0), 360, 24});
    // buildSuplaGroup returns the row index below its own fields, which is where the status line
    // goes.
    const int statusRow = buildSuplaGroup({8, 8, 384, rowTop(7)}, 1, 1);
    STLab = place(new QLabel(SuplaGB), QStringLiteral("STLab"), {10, rowTop(statusRow) + 3, 60, 18});
    StatusLabel = place(new QLabel(SuplaGB), QStringLiteral("StatusLabel"), {70, rowTop(statusRow) + 3, 300, 18});
    for (QLineEdit* edit : {LocalizationEdit, LocalizationPassEdit})
        acceptOnlyKeys(edit, isNotBlank);
    acceptOnlyKeys(DeviceNameEdit, isSevenBit);
    dragWindowBy(SuplaGB);
    connect(ReadSuplaButton, &QPushButton::clicked, this, &TLANForm::ReadSuplaButtonClick);
    connect(SaveSuplaButton, &QPushButton::clicked, this, &TLANForm::SaveSuplaButtonClick);
    onCtrlKey(this, Qt::Key_D, [this] { DefaultSettings(); });
    onCtrlKey(this, Qt::Key_G, [this] { OpenGUIDPage(); });
    fitToVisible();
}

void TLANForm::FormShow() {
    GUIDLabel->setText(QStringLiteral("GUID"));
    clearSuplaRecord();
    StatusLabel->clear();
    applySuplaCaptions(captions);
    // Showing the page reads the module at once, so the edits and the status come from the device
    // rather than from the previous visit.
    ReadSuplaButtonClick();
}

void TLANForm::ReadSuplaButtonClick() {
    const HandlerScope scope = handler();
    if (!readSuplaCredentials(supla::ReadTimeout))
        return;
    const auto lan = askDecoded(readLanState(LANAddr), decodeLanState);
    if (!lan)
        return;
    setCheckedByCode(UseLanBox, lan->use);
    // With LAN off the label says "ETH OFF" whatever the state. With it on, result code 0 picks
    // the state text worded for the main window's module symbol, and any other code picks its
    // error text; for example, code 16 shows "ERROR: CONNECT_ERROR".
    const QString shown = !lan->use              ? QStringLiteral("ETH OFF")
                          : lan->resultCode == 0 ? lanStateText(lan->state, forms().Form1->ModuleSymbol)
                                                 : supla::lanResultText(lan->resultCode);
    // A state or code without a text leaves the label as it was.
    if (!shown.isEmpty())
        StatusLabel->setText(shown);
    readSuplaDeviceName();
}

void TLANForm::SaveSuplaButtonClick() {
    const HandlerScope scope = handler();
    fillEmptySuplaEdits();
    // The use flag goes first, before the location ID is looked at.
    if (!ask(writeLanUse(LANAddr, UseLanBox->isChecked())).answered())
        return;
    const auto locationId = locationIdEntry();
    if (!locationId)
        return;
    if (!writeSuplaCredentials(*locationId)) {
        // A failed credentials write leaves the Supla buttons enabled before returning.
        enableSuplaButtons(true);
        return;
    }
    writeSuplaDeviceName();
}

void TLANForm::DefaultSettings() {
    if (!defaultSettingsConfirmed())
        return;
    DeviceNameEdit->setText(QStringLiteral("Sterownik LAN"));
    LocalizationEdit->setText(QStringLiteral("1999"));
    LocalizationPassEdit->setText(QStringLiteral("83b7"));
    // The defaults are written at once, before the GUID step, so a module symbol without a table
    // row still gets them.
    SaveSuplaButtonClick();
    const DefaultGuid* row = findDefaultGuid(forms().Form1->ModuleSymbol);
    if (!row)
        return;
    TGUIDForm* guidPage = forms().GUIDForm;
    guidPage->GUIDEdit->setText(QString::fromLatin1(row->guid));
    DeviceNameEdit->setText(QString::fromUtf8(row->deviceName));
    // As in OpenGUIDPage, the GUID page is told the module is LAN before it saves.
    forms().GSMSuplaForm->Module = QStringLiteral("LAN");
    // Written to this module without showing the GUID page.
    guidPage->SaveButtonClick();
}

void TLANForm::OpenGUIDPage() {
    forms().GSMSuplaForm->Module = QStringLiteral("LAN");
    showModal(forms().GUIDForm);
}

} // namespace orvalis

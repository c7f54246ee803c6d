/*
 * Binds the shared firmware page to the standard timings, under which the first unanswered record
 * ends a run. It supplies the two parts that differ per page: the module's address byte, and which
 * buttons a serial or network link enables.
 */
#include "FirmwareUnit.h"

#include "app/Forms.h"
#include "app/OknoGlowne.h"

#include "app/SettingsUnit.h"
#include <QPushButton>

namespace orvalis {

namespace {
// A record left unanswered ends the run.
const FirmwarePage::Traits traits{.objectName = "FirmwareForm",
                                  .versionTimeout = StandardFirmware.versionTimeout,
                                  .bootTimeout = StandardFirmware.bootTimeout,
                                  .applicationTimeout = StandardFirmware.applicationTimeout,
                                  .recordTimeout = StandardFirmware.recordTimeout,
                                  .goOnAfterFailure = StandardFirmware.goOnAfterFailure};
} // namespace

TFirmwareForm::TFirmwareForm(QWidget* parent) : FirmwarePage(traits, parent) {}

uint8_t TFirmwareForm::addressByte() const {
    // Read on every call rather than stored, so each request uses whatever value is there at that
    // moment.
    return forms().Form1->DeviceAdress;
}

void TFirmwareForm::enableForSerialOrNetwork() {
    DevComboBox->setEnabled(false);
    EraseFlashButton->setEnabled(true);
    ProgrammingButton->setEnabled(true);
    ApkModeButton->setEnabled(true);
}

} // namespace orvalis

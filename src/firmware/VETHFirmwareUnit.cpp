#include "VETHFirmwareUnit.h"

#include "link/Frame.h"

#include <QPushButton>

namespace orvalis {

namespace {
// A record left unanswered is reported and the run goes on; the end says how many failed.
const FirmwarePage::Traits traits{.objectName = "VETHFirmwareForm",
                                  .versionTimeout = VethFirmware.versionTimeout,
                                  .bootTimeout = VethFirmware.bootTimeout,
                                  .applicationTimeout = VethFirmware.applicationTimeout,
                                  .recordTimeout = VethFirmware.recordTimeout,
                                  .goOnAfterFailure = VethFirmware.goOnAfterFailure};
} // namespace

TVETHFirmwareForm::TVETHFirmwareForm(QWidget* parent) : FirmwarePage(traits, parent) {
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
}

uint8_t TVETHFirmwareForm::addressByte() const {
    return overUsb() ? orvalis::addressByte(Family::VETH, 0) : orvalis::addressByte(Family::VETH, ModuleNumber);
}

void TVETHFirmwareForm::enableForSerialOrNetwork() {
    ApkModeButton->setEnabled(true);
}

} // namespace orvalis

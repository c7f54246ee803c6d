#include "VETHFirmwareUnit.h"

#include "link/Frame.h"

#include <QPushButton>

namespace orvalis {

namespace {
// A record left unanswered is reported and the run goes on; the end says how many failed.
const FirmwarePage::Traits traits{.objectName = "VETHFirmwareForm",
                                  .versionTimeout = 1000,
                                  .bootTimeout = 2000,
                                  .applicationTimeout = 1000,
                                  .recordTimeout = 100,
                                  .goOnAfterFailure = true};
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

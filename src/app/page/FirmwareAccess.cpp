/*
 * Both functions go through the modal password dialog held by forms(). openFirmwarePage then hands
 * the address to the firmware page through the main window's DeviceAdress.
 */
#include "FirmwareAccess.h"

#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/PasswordUnit.h"
#include "firmware/FirmwareUnit.h"

namespace orvalis {

bool servicePasswordAccepted() {
    TPasswordForm* password = forms().PasswordForm;
    // Without a password form, access is refused.
    if (!password)
        return false;
    showModal(password);
    // Read after the modal dialog returns: true means the password was accepted.
    return password->Password;
}

void openFirmwarePage(uint8_t deviceAddress) {
    if (!servicePasswordAccepted())
        return;
    // Set before the page is shown, so it addresses the right module from its first step.
    forms().Form1->DeviceAdress = deviceAddress;
    showModal(forms().FirmwareForm);
}

} // namespace orvalis

#include "FirmwareAccess.h"

#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/PasswordUnit.h"
#include "firmware/FirmwareUnit.h"

namespace orvalis {

void openFirmwarePage(uint8_t deviceAddress) {
    TPasswordForm* password = forms().PasswordForm;
    if (!password)
        return;
    showModal(password);
    if (!password->Password)
        return;
    forms().Form1->DeviceAdress = deviceAddress;
    showModal(forms().FirmwareForm);
}

} // namespace orvalis

/*
 * Opens the WIFI or LAN page for a module page's add-on button, setting the page's address before
 * showing it so that its requests go to that module.
 */
#include "NetworkPages.h"

#include "LANUnit.h"
#include "WIFIUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"

namespace orvalis {

bool openNetworkPage(const QString& moduleType, uint8_t address) {
    if (moduleType == QLatin1String("WIFI")) {
        forms().WIFIForm->WifiAddr = address;
        showModal(forms().WIFIForm);
        return true;
    }
    if (moduleType == QLatin1String("LAN")) {
        forms().LANForm->LANAddr = address;
        showModal(forms().LANForm);
        return true;
    }
    return false;
}

} // namespace orvalis

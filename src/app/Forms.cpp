/*
 * Owns every top-level window of the tool in one registry. createForms builds them in a fixed
 * order and fills the Forms pointers, forms() hands out that struct, and destroyForms deletes the
 * windows newest first. Pages reach one another through forms(), which asserts that the registry
 * exists, so it is meant to be called only between createForms and destroyForms. A second
 * createForms first destroys the whole earlier set.
 */
#include "Forms.h"

#include "OknoGlowne.h"
#include "PasswordUnit.h"
#include "SNUnit.h"
#include "ScanForm.h"
#include "MonitorForm.h"
#include "ToolMenu.h"
#include "SettingsUnit.h"
#include "addons/VELM_GSMUnit.h"
#include "addons/GSMSuplaUnit.h"
#include "addons/GUIDUnit.h"
#include "addons/LANUnit.h"
#include "addons/WIFIUnit.h"
#include "firmware/FirmwareUnit.h"
#include "firmware/VETHFirmwareUnit.h"
#include "modules/small/VEDNSettingsUnit.h"
#include "modules/small/VEDNUnit.h"
#include "modules/small/VEWPAddressUnit.h"
#include "modules/small/VEWPUnit.h"
#include "modules/small/VEXCUnit.h"
#include "modules/veas/VEASOptionsUnit.h"
#include "modules/veas/VEASUnit.h"
#include "modules/veas/VEAS_GSMUnit.h"
#include "modules/veas/VEAS_TestModeUnit.h"
#include "modules/veck/VECKSettingsUnit.h"
#include "modules/veck/VECKUnit.h"
#include "modules/velm/AnalogParamUnit.h"
#include "modules/velm/ChannelUnit.h"
#include "modules/velm/InputSMSUnit.h"
#include "modules/velm/NewChannelUnit.h"
#include "modules/velm/VELMUnit.h"
#include "modules/veth/VETHUnit.h"
#include "modules/veth/VETHWifiUnit.h"
#include "modules/veth/VETH_GSMUnit.h"
#include "modules/veth/VETH_SettingsUnit.h"
#include "modules/veth/VETH_SplitUnit.h"

#include <QWidget>
#include <vector>

namespace orvalis {

namespace {

// The Forms members are plain pointers to windows in created; the vector is the one list
// destroyForms deletes from.
struct Registry {
    Forms forms;
    // Every created window in creation order, for destruction in reverse.
    std::vector<QWidget*> created;
};

// Held in a unique_ptr, so destroyForms and forms() can tell a built registry from none.
std::unique_ptr<Registry>& registry() {
    static std::unique_ptr<Registry> instance;
    return instance;
}

// Each window is made with no parent, so no Qt parent deletes it; it is deleted only by
// destroyForms.
template <typename Window> Window* create(Registry& r) {
    auto* window = new Window();
    r.created.push_back(window);
    return window;
}

} // namespace

Forms& forms() {
    // Q_ASSERT is compiled out in release builds, where this line is the only guard.
    Q_ASSERT(registry());
    return registry()->forms;
}

Forms& createForms() {
    destroyForms();
    // registry() points at the new Registry before any window is built, so a constructor can reach
    // the pages created above it through forms(); the pages below it are not yet set.
    registry() = std::make_unique<Registry>();
    Registry& r = *registry();
    // The start-up order of the windows; a page is added on its line of this order:
    // Form1, SettingsForm, VELMForm, ChannelForm, GSMForm, FirmwareForm, PasswordForm, VETHForm,
    // VETHSettingsForm, VETHGSMForm, VETHFirmwareForm, SNForm, VEASForm, VEASOptionsForm,
    // VEAS_GSMForm, InputSMSForm, VETHSplitForm, VEAS_TestModeForm, WIFIForm, GUIDForm,
    // GSMSuplaForm, VECKForm, VECKSettingsForm, VEDNForm, VEDNSettingsForm, LANForm,
    // VETHWSettingsForm, VEWPForm, VEWPAddressForm, AnalogParamForm, VEXCForm, NewChannelForm.
    r.forms.Form1 = create<TForm1>(r);
    r.forms.SettingsForm = create<TSettingsForm>(r);
    r.forms.VELMForm = create<TVELMForm>(r);
    // addonHost is a second pointer to the VELM window, not a new window; it is not pushed to
    // created, so that window is deleted once.
    r.forms.addonHost = r.forms.VELMForm;
    r.forms.ChannelForm = create<TChannelForm>(r);
    r.forms.GSMForm = create<TGSMForm>(r);
    r.forms.FirmwareForm = create<TFirmwareForm>(r);
    r.forms.PasswordForm = create<TPasswordForm>(r);
    r.forms.VETHForm = create<TVETHForm>(r);
    r.forms.VETHSettingsForm = create<TVETHSettingsForm>(r);
    r.forms.VETHGSMForm = create<TVETHGSMForm>(r);
    r.forms.VETHFirmwareForm = create<TVETHFirmwareForm>(r);
    r.forms.SNForm = create<TSNForm>(r);
    r.forms.VEASForm = create<TVEASForm>(r);
    r.forms.VEASOptionsForm = create<TVEASOptionsForm>(r);
    r.forms.VEAS_GSMForm = create<TVEAS_GSMForm>(r);
    r.forms.InputSMSForm = create<TInputSMSForm>(r);
    r.forms.VETHSplitForm = create<TVETHSplitForm>(r);
    r.forms.VEAS_TestModeForm = create<TVEAS_TestModeForm>(r);
    r.forms.WIFIForm = create<TWIFIForm>(r);
    r.forms.GUIDForm = create<TGUIDForm>(r);
    r.forms.GSMSuplaForm = create<TGSMSuplaForm>(r);
    r.forms.VECKForm = create<TVECKForm>(r);
    r.forms.VECKSettingsForm = create<TVECKSettingsForm>(r);
    r.forms.VEDNForm = create<TVEDNForm>(r);
    r.forms.VEDNSettingsForm = create<TVEDNSettingsForm>(r);
    r.forms.LANForm = create<TLANForm>(r);
    r.forms.VETHWSettingsForm = create<TVETHWSettingsForm>(r);
    r.forms.VEWPForm = create<TVEWPForm>(r);
    r.forms.VEWPAddressForm = create<TVEWPAddressForm>(r);
    r.forms.AnalogParamForm = create<TAnalogParamForm>(r);
    r.forms.VEXCForm = create<TVEXCForm>(r);
    r.forms.NewChannelForm = create<TNewChannelForm>(r);
    // ScanForm and MonitorForm follow the order listed in the comment above.
    r.forms.ScanForm = create<TScanForm>(r);
    r.forms.MonitorForm = create<TMonitorForm>(r);
    // The tool menu is installed on Form1 only after every page exists.
    installToolMenu(*r.forms.Form1);
    return r.forms;
}

void destroyForms() {
    if (!registry())
        return;
    auto& created = registry()->created;
    // Reverse order: each window is deleted before every window that was created ahead of it.
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        delete *it;
    // The Forms pointers go with the Registry, once all the windows are deleted.
    registry().reset();
}

} // namespace orvalis

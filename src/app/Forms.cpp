#include "Forms.h"

#include "OknoGlowne.h"
#include "PasswordUnit.h"
#include "SNUnit.h"
#include "SettingsUnit.h"
#include "firmware/FirmwareUnit.h"
#include "firmware/VETHFirmwareUnit.h"
#include "modules/small/VEDNSettingsUnit.h"
#include "modules/small/VEDNUnit.h"
#include "modules/small/VEWPAddressUnit.h"
#include "modules/small/VEWPUnit.h"
#include "modules/small/VEXCUnit.h"
#include "modules/veas/VEASUnit.h"
#include "modules/velm/ChannelUnit.h"
#include "modules/velm/VELMUnit.h"
#include "modules/veth/VETHUnit.h"

#include <QWidget>
#include <vector>

namespace orvalis {

namespace {

struct Registry {
    Forms forms;
    // Every created window in creation order, for destruction in reverse.
    std::vector<QWidget*> created;
};

std::unique_ptr<Registry>& registry() {
    static std::unique_ptr<Registry> instance;
    return instance;
}

template <typename Window> Window* create(Registry& r) {
    auto* window = new Window();
    r.created.push_back(window);
    return window;
}

} // namespace

Forms& forms() {
    Q_ASSERT(registry());
    return registry()->forms;
}

Forms& createForms() {
    destroyForms();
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
    r.forms.ChannelForm = create<TChannelForm>(r);
    r.forms.FirmwareForm = create<TFirmwareForm>(r);
    r.forms.PasswordForm = create<TPasswordForm>(r);
    r.forms.VETHForm = create<TVETHForm>(r);
    r.forms.VETHFirmwareForm = create<TVETHFirmwareForm>(r);
    r.forms.SNForm = create<TSNForm>(r);
    r.forms.VEASForm = create<TVEASForm>(r);
    r.forms.VEDNForm = create<TVEDNForm>(r);
    r.forms.VEDNSettingsForm = create<TVEDNSettingsForm>(r);
    r.forms.VEWPForm = create<TVEWPForm>(r);
    r.forms.VEWPAddressForm = create<TVEWPAddressForm>(r);
    r.forms.VEXCForm = create<TVEXCForm>(r);
    return r.forms;
}

void destroyForms() {
    if (!registry())
        return;
    auto& created = registry()->created;
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        delete *it;
    registry().reset();
}

} // namespace orvalis

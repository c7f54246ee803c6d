#pragma once
// The single instance of every window, created once at start-up in a fixed order and kept for the
// whole run. Pages reach the main window and each other through forms(). A window whose page is
// not built yet has a null slot, and the buttons that would open it open nothing.

#include <memory>

namespace orvalis {

class TForm1;
class TSettingsForm;
class TVELMForm;
class AddonHost;
class TChannelForm;
class TGSMForm;
class TFirmwareForm;
class TPasswordForm;
class TVETHForm;
class TVETHSettingsForm;
class TVETHGSMForm;
class TVETHFirmwareForm;
class TSNForm;
class TVEASForm;
class TVEASOptionsForm;
class TVEAS_GSMForm;
class TInputSMSForm;
class TVETHSplitForm;
class TVEAS_TestModeForm;
class TWIFIForm;
class TGUIDForm;
class TGSMSuplaForm;
class TVECKForm;
class TVECKSettingsForm;
class TVEDNForm;
class TVEDNSettingsForm;
class TLANForm;
class TVETHWSettingsForm;
class TVEWPForm;
class TVEWPAddressForm;
class TAnalogParamForm;
class TVEXCForm;
class TNewChannelForm;
class TScanForm;
class TMonitorForm;

struct Forms {
    TForm1* Form1 = nullptr;
    TSettingsForm* SettingsForm = nullptr;
    TVELMForm* VELMForm = nullptr;
    // The relay page as the add-on pages it opens see it.
    AddonHost* addonHost = nullptr;
    TChannelForm* ChannelForm = nullptr;
    TGSMForm* GSMForm = nullptr;
    TFirmwareForm* FirmwareForm = nullptr;
    TPasswordForm* PasswordForm = nullptr;
    TVETHForm* VETHForm = nullptr;
    TVETHSettingsForm* VETHSettingsForm = nullptr;
    TVETHGSMForm* VETHGSMForm = nullptr;
    TVETHFirmwareForm* VETHFirmwareForm = nullptr;
    TSNForm* SNForm = nullptr;
    TVEASForm* VEASForm = nullptr;
    TVEASOptionsForm* VEASOptionsForm = nullptr;
    TVEAS_GSMForm* VEAS_GSMForm = nullptr;
    TInputSMSForm* InputSMSForm = nullptr;
    TVETHSplitForm* VETHSplitForm = nullptr;
    TVEAS_TestModeForm* VEAS_TestModeForm = nullptr;
    TWIFIForm* WIFIForm = nullptr;
    TGUIDForm* GUIDForm = nullptr;
    TGSMSuplaForm* GSMSuplaForm = nullptr;
    TVECKForm* VECKForm = nullptr;
    TVECKSettingsForm* VECKSettingsForm = nullptr;
    TVEDNForm* VEDNForm = nullptr;
    TVEDNSettingsForm* VEDNSettingsForm = nullptr;
    TLANForm* LANForm = nullptr;
    TVETHWSettingsForm* VETHWSettingsForm = nullptr;
    TVEWPForm* VEWPForm = nullptr;
    TVEWPAddressForm* VEWPAddressForm = nullptr;
    TAnalogParamForm* AnalogParamForm = nullptr;
    TVEXCForm* VEXCForm = nullptr;
    TNewChannelForm* NewChannelForm = nullptr;
    // The tool's own windows beyond the module pages, created after them.
    TScanForm* ScanForm = nullptr;
    TMonitorForm* MonitorForm = nullptr;
};

// The windows of the running tool. Valid between createForms() and destroyForms().
Forms& forms();

// Creates every window, hidden, in start-up order; the first is the main window.
Forms& createForms();
// Destroys them all, last created first; tests call it so no state leaks into the next test.
void destroyForms();

} // namespace orvalis

// The captions UpdateLanguage switches, window by window: the Polish text, then the English one.
// A row whose two texts are equal is a caption the same in both languages; a null English text
// leaves the caption as it is when switching to English. A page adds its rows to its own array
// here and its array to `tables`; no code changes.

#include "Language.h"

namespace orvalis {

namespace {

const CaptionRow mainWindow[] = {
    {"VELMButton", "VELM", "VELM"},
    {"VETHButton", "VETH", "VETH"},
    {"VEASButton", "VEAS", "VEAS"},
    {"VECKButton", "VECK", "VECK"},
    {"VEWPButton", "VEWP", "VEWP"},
    {"VEXCButton", "VEXC", "VEXC"},
    {"OptionsButton", "Ustawienia", "Settings"},
};

const CaptionRow settingsForm[] = {
    {"", "Ustawienia", "Settings"},
    {"SaveButton", "Zapisz", "Save"},
    {"CommunicationGB", "Komunikacja", "Communication"},
    {"LanguageGB", "Język", "Language"},
    {"POLRB", "Polski", "Polish"},
    {"ENGRB", "Angielski", "English"},
    {"ReadAddressButton", "Odczytaj adres", "Read address"},
    {"SaveAddressButton", "Zapisz adres", "Save adres"},
};

const CaptionRow passwordForm[] = {
    {"", "Hasło", "Password"},
};

const CaptionRow velmForm[] = {
    {"", "Moduły VELM", "VELM modules"},
    {"ReadFWButton", "Połącz", "Connect"},
    {"AddrLabel", "Adres", "Address"},
    {"ChannelSettingsButton", "Opcje", "Options"},
    {"OutLabel", "Wy", "Out"},
    {"InLabel", "We", "In"},
    {"GSMSettingsButton", "GSM", "GSM"},
    {"ReadStatusButton", "Status", "Status"},
    {"FirmwareButton", "Firmware", "Firmware"},
    {"Stop1Button", "STOP", "STOP"},
    {"Stop2Button", "STOP", "STOP"},
    {"Stop3Button", "STOP", "STOP"},
    {"Stop4Button", "STOP", "STOP"},
};

const CaptionRow vethForm[] = {
    {"FirmwareButton", "Firmware", "Firmware"},
    {"ReadStatusButton", "Status", "Status"},
    {"GSMSettingsButton", "GSM", "GSM"},
};

const CaptionRow veasOptionsForm[] = {
    {"SMSONLabel", "SMS ON", "SMS ON"},
    {"SMSOFFLabel", "SMS OFF", "SMS OFF"},
    {"AlarmGB", "Alarm", "Alarm"},
    {"RFIDGB", "RFID", "RFID"},
};

const CaptionRow veasGsmForm[] = {
    {"SMSGB", "SMS", "SMS"},
};

const CaptionRow channelForm[] = {
    {"DefineSMSButton", "SMS", "SMS"},
};

const WindowCaptions tables[] = {
    {"Form1", mainWindow},
    {"SettingsForm", settingsForm},
    {"PasswordForm", passwordForm},
    {"VELMForm", velmForm},
    {"ChannelForm", channelForm},
    {"VETHForm", vethForm},
    {"VEASOptionsForm", veasOptionsForm},
    {"VEAS_GSMForm", veasGsmForm},
};

} // namespace

std::span<const WindowCaptions> captionTables() { return tables; }

} // namespace orvalis

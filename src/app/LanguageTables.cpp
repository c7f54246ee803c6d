// The captions UpdateLanguage switches, window by window: the Polish text, then the English one.
// A row whose two texts are equal is a caption the same in both languages; a null English text
// leaves the caption as it is when switching to English. A page adds its rows to its own array
// here and its array to `tables`; no code changes.

#include "Language.h"

namespace orvalis {

namespace {

// The module buttons get the same text in both languages; only OptionsButton's caption differs
// between them.
const CaptionRow mainWindow[] = {
    {"VELMButton", "VELM", "VELM"},
    {"VETHButton", "VETH", "VETH"},
    {"VEASButton", "VEAS", "VEAS"},
    {"VECKButton", "VECK", "VECK"},
    {"VEWPButton", "VEWP", "VEWP"},
    {"VEXCButton", "VEXC", "VEXC"},
    {"OptionsButton", "Ustawienia", "Settings"},
};

// The empty first row sets the window title. POLRB and ENGRB are captioned in the language being
// switched to, so the Polish choice reads Polski or Polish depending on the language in force.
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

// Only the window title switches; no control of this window is captioned here.
const CaptionRow passwordForm[] = {
    {"", "Hasło", "Password"},
};

// The four STOP buttons and the module name keep one text in both languages, but they are still
// set on each switch.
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

// Each control name must match an objectName inside the VETHForm window; a name that matches
// nothing only produces a warning when the language switches.
const CaptionRow vethForm[] = {
    {"", "Moduły VETH", "VETH modules"},
    {"SettingsButton", "Ustawienia", "Settings"},
    {"ReadFWButton", "Połącz", "Connect"},
    {"AddrLabel", "Adres", "Address"},
    {"NameLabel", "Nazwa kanału", "Channel name"},
    {"TempLabel", "Temperatura zmierzona", "Temperature measured"},
    {"SetTempLabel", "Temperatura ustawiona", "Temperature set"},
    {"OutLabel", "Stan wyjścia", "Output status"},
    {"FirmwareButton", "Firmware", "Firmware"},
    {"ReadStatusButton", "Status", "Status"},
    {"GSMSettingsButton", "GSM", "GSM"},
};

// ChannelMode1Box and ChannelMode2Box take three lines each, so applyCaptions replaces their items
// and clears their selection, and the page has to select the mode again after every switch. The
// one-line CH…MaxBox and CH…MinBox rows work only if those controls are buttons, labels or group
// boxes.
const CaptionRow vethSettingsForm[] = {
    {"", "Ustawienia", "Settings"},
    {"ChannelNumberLabel", "Ilość kanałów", "Channel numbers"},
    {"ChannelMode1Label", "Tryb kanału 1", "Channel 1 mode"},
    {"ChannelMode2Label", "Tryb kanału 2", "Channel 2 mode"},
    {"ChannelMode1Box", "Grzanie\nChłodzenie\nPomiarowy", "Warming\nCooling\nMeasuring"},
    {"ChannelMode2Box", "Grzanie\nChłodzenie\nPomiarowy", "Warming\nCooling\nMeasuring"},
    {"ChannelTemp1Label", "Temperatura kanału 1", "Temperature channel 1"},
    {"ChannelTemp2Label", "Temperatura kanału 2", "Temperature channel 2"},
    {"ChannelHist1Label", "Histereza kanału 1", "Hysteresis channel 1"},
    {"ChannelHist2Label", "Histereza kanału 2", "Hysteresis channel 2"},
    {"Ch1NameLabel", "Nazwa kanału 1", "Channel 1 name"},
    {"Ch2NameLabel", "Nazwa kanału 2", "Channel 2 name"},
    {"CH1MaxBox", "Kanał 1 Max", "Channel 1 Max"},
    {"CH1MinBox", "Kanał 1 Min", "Channel 1 Min"},
    {"CH2MaxBox", "Kanał 2 Max", "Channel 2 Max"},
    {"CH2MinBox", "Kanał 2 Min", "Channel 2 Min"},
    {"VELMControlButton", "Powiązanie z VELM", "Affiliation with VELM"},
};

// There is no empty-name row, so this window keeps its title across switches. ReadAnalogButton and
// ReadTempButton share one caption.
const CaptionRow veasForm[] = {
    {"AddrLabel", "Adres", "Address"},
    {"OptionsButton", "Ustawienia", "Settings"},
    {"ConnectButton", "Połącz", "Connect"},
    {"ReadAnalogButton", "Odczytaj", "Read"},
    {"ReadTempButton", "Odczytaj", "Read"},
    {"OutputsGB", "Wyjścia", "Outputs"},
    {"Out1ONButton", "Wyjście 1 ON", "Output 1 ON"},
    {"Out2ONButton", "Wyjście 2 ON", "Output 2 ON"},
    {"Out1OFFButton", "Wyjście 1 OFF", "Output 1 OFF"},
    {"Out2OFFButton", "Wyjście 2 OFF", "Output 2 OFF"},
    {"AlarmONButton", "Włącz Alarm", "Alarm ON"},
    {"AlarmOFFButton", "Wyłącz Alarm", "Alarm OFF"},
    {"TempGB", "Temperatura", "Temperature"},
    {"TestModeButton", "Tryb testowy", "Test mode"},
};

// Rows are applied in array order. Each OUTnRB is listed twice. The one-line row sets a group
// box's title. The two-line row is accepted only by a combo box or a group box; on a group box it
// captions its first two direct-child buttons Standard and Impulse. OutConfiguregroupBox has a
// null English text, so switching to English keeps whatever title it had, which is the Polish one
// if Polish was applied before.
const CaptionRow channelForm[] = {
    {"", "Ustawienia kanałów", "Channel options"},
    {"UpLabel", "Góra", "Up"},
    {"DownLabel", "Dół", "Down"},
    {"NamesGB", "Nazwy kanałów", "Channel names"},
    {"ReadName1Button", "Odczytaj", "Read"},
    {"SaveName1Button", "Zapisz", "Save"},
    {"ReadName2Button", "Odczytaj", "Read"},
    {"SaveName2Button", "Zapisz", "Save"},
    {"ReadName3Button", "Odczytaj", "Read"},
    {"SaveName3Button", "Zapisz", "Save"},
    {"ReadName4Button", "Odczytaj", "Read"},
    {"SaveName4Button", "Zapisz", "Save"},
    {"ReadName5Button", "Odczytaj", "Read"},
    {"SaveName5Button", "Zapisz", "Save"},
    {"ReadName6Button", "Odczytaj", "Read"},
    {"SaveName6Button", "Zapisz", "Save"},
    {"ReadName7Button", "Odczytaj", "Read"},
    {"SaveName7Button", "Zapisz", "Save"},
    {"ReadName8Button", "Odczytaj", "Read"},
    {"SaveName8Button", "Zapisz", "Save"},
    {"ReadName9Button", "Odczytaj", "Read"},
    {"SaveName9Button", "Zapisz", "Save"},
    {"ModeGB", "Tryb pracy", "Mode"},
    {"ReadModeButton", "Odczytaj", "Read"},
    {"SaveModeButton", "Zapisz", "Save"},
    {"IOModeRB", "Wyjścia przekaźnikowe", "Relays outputs"},
    {"Blinds1ModeRB", "Rolety (1 przycisk)", "Blinds (1 switch)"},
    {"Blinds2ModeRB", "Rolety (2 przyciski)", "Blinds (2 switch)"},
    {"BLTimesGB", "Czasy rolet", "Blinds times"},
    {"BL1NameLabel", "Roleta 1", "Blind 1"},
    {"BL2NameLabel", "Roleta 2", "Blind 2"},
    {"BL3NameLabel", "Roleta 3", "Blind 3"},
    {"BL4NameLabel", "Roleta 4", "Blind 4"},
    {"ReadBLTimesButton", "Odczytaj", "Read"},
    {"SaveBLTimeButton", "Zapisz", "Save"},
    {"OutConfiguregroupBox", "Konfiguracja kanałów", nullptr},
    {"OUT1RB", "Kanał 1", "Channel 1"},
    {"OUT1RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"OUT2RB", "Kanał 2", "Channel 2"},
    {"OUT2RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"OUT3RB", "Kanał 3", "Channel 3"},
    {"OUT3RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"OUT4RB", "Kanał 4", "Channel 4"},
    {"OUT4RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"OUT5RB", "Kanał 5", "Channel 5"},
    {"OUT5RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"OUT6RB", "Kanał 6", "Channel 6"},
    {"OUT6RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"OUT7RB", "Kanał 7", "Channel 7"},
    {"OUT7RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"OUT8RB", "Kanał 8", "Channel 8"},
    {"OUT8RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"OUT9RB", "Kanał 9", "Channel 9"},
    {"OUT9RB", "Standard\nImpuls", "Standard\nImpulse"},
    {"InputGB", "Wejścia", "Inputs"},
};

// Maps each window's objectName to its rows. A table whose name no top-level window carries is
// skipped, and a window absent from this list never switches language. Windows are captioned in
// this order.
const WindowCaptions tables[] = {
    {"Form1", mainWindow},
    {"SettingsForm", settingsForm},
    {"PasswordForm", passwordForm},
    {"VELMForm", velmForm},
    {"ChannelForm", channelForm},
    {"VETHForm", vethForm},
    {"VETHSettingsForm", vethSettingsForm},
    {"VEASForm", veasForm},
};

} // namespace

// The span refers to the static array, so it stays valid for the whole run and callers may keep
// it.
std::span<const WindowCaptions> captionTables() { return tables; }

} // namespace orvalis

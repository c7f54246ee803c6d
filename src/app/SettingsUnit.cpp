/*
 * Builds and runs the connection dialog: the link radios, a device list or IP and port fields, the
 * language radios and the USB address controls. Each time the dialog is shown it reloads its state
 * from Settings.ini. Switching link clears whatever belonged to the previous one. Save writes the
 * choice back and updates the main window's link, buttons and open connections. Changes go
 * straight into the main window's fields (Polaczenie, HIDSelectedDevice, D2XXDescription and
 * others), so both windows share that state.
 */
#include "SettingsUnit.h"

#include "Dialogs.h"
#include "Forms.h"
#include "settings/IniFile.h"
#include "KeyFilter.h"
#include "Language.h"
#include "OknoGlowne.h"
#include "SNUnit.h"
#include "modules/service/ServiceFrames.h"
#include "settings/SettingsPath.h"
#include "link/SerialPortNames.h"
#include "link/TcpLink.h"
#include "page/Messages.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>

namespace orvalis {

namespace {

// Section of Settings.ini that holds every link key; Language has its own section.
const QString Connect = QStringLiteral("Connect");

TForm1& mainWindow() { return *forms().Form1; }

// Object names let widgets be found by name; the widget comes back unchanged for chaining.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// As wide as its caption, so that a click beside the caption does not look as if it missed.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, QPoint at) {
    auto* button = named(new QRadioButton(caption, parent), name);
    button->move(at);
    button->resize(button->sizeHint());
    return button;
}

// Auto-default off keeps Enter in the dialog from pressing whichever button last had focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* pushButton = named(new QPushButton(caption, parent), name);
    pushButton->setGeometry(geometry);
    pushButton->setAutoDefault(false);
    return pushButton;
}

void enableButtons(std::initializer_list<QPushButton*> buttons, bool enabled) {
    for (QPushButton* b : buttons)
        b->setEnabled(enabled);
}

} // namespace

// The signal comes before the list opens, so DeviceComboBoxDropDown can refill the items the user
// is about to see.
void DropDownComboBox::showPopup() {
    emit dropDown();
    QComboBox::showPopup();
}

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(400, 300);
    buildCommunication();
    buildAddress();
    buildLanguage();
    // Key presses reach FormKeyDown before the focused widget does; returning true there consumes
    // the key.
    previewKeys(this, [this](QKeyEvent* key) { return FormKeyDown(key); });
}

void TSettingsForm::buildCommunication() {
    CommunicationGB = named(new QGroupBox(QStringLiteral("Komunikacja"), this), "CommunicationGB");
    CommunicationGB->setGeometry(10, 8, 380, 164);
    USBRB = radio(CommunicationGB, "USBRB", QStringLiteral("USB"), {15, 24});
    D2XXRB = radio(CommunicationGB, "D2XXRB", QStringLiteral("D2XX"), {15, 48});
    D2XXBackendLabel = named(new QLabel(CommunicationGB), "D2XXBackendLabel");
    D2XXBackendLabel->setGeometry(130, 48, 240, 22);
    COMRB = radio(CommunicationGB, "COMRB", QStringLiteral("Serial Port"), {15, 72});
    ETHRB = radio(CommunicationGB, "ETHRB", QStringLiteral("Ethernet"), {15, 96});
    linkGroup_ = new QButtonGroup(this);
    // toggled fires both for the radio losing its check and for the one gaining it; only the gain
    // calls USBRBClick, so each switch of link runs it once, whichever radio was picked.
    for (QRadioButton* link : {USBRB, D2XXRB, COMRB, ETHRB}) {
        linkGroup_->addButton(link);
        connect(link, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                USBRBClick();
        });
    }

    // The combo box and IPEdit share the same place; only one of them is visible for a given link.
    DeviceComboBox = named(new DropDownComboBox(CommunicationGB), "DeviceComboBox");
    DeviceComboBox->setGeometry(15, 126, 350, 26);
    DeviceComboBox->setEditable(true);
    // A typed text is saved as it stands; it must not turn into a list item.
    DeviceComboBox->setInsertPolicy(QComboBox::NoInsert);
    connect(DeviceComboBox, &DropDownComboBox::dropDown, this, &TSettingsForm::DeviceComboBoxDropDown);
    // activated comes only from a user's pick, not from setCurrentIndex, so programmatic changes
    // do not touch the main window's device.
    connect(DeviceComboBox, &QComboBox::activated, this, &TSettingsForm::DeviceComboBoxSelect);

    IPEdit = named(new QLineEdit(CommunicationGB), "IPEdit");
    IPEdit->setGeometry(15, 126, 230, 26);
    IPEdit->setAlignment(Qt::AlignCenter);
    IPEdit->setMaxLength(15);
    filterKeyPress(IPEdit, [this](QChar& key) { IPEditKeyPress(key); });
    PortEdit = named(new QLineEdit(CommunicationGB), "PortEdit");
    PortEdit->setGeometry(255, 126, 110, 26);
    PortEdit->setAlignment(Qt::AlignCenter);
    PortEdit->setMaxLength(5);

    SaveButton = button(this, "SaveButton", QStringLiteral("Zapisz"), {200, 184, 190, 32});
    connect(SaveButton, &QPushButton::clicked, this, &TSettingsForm::SaveButtonClick);
}

void TSettingsForm::buildAddress() {
    ReadAddressButton = button(this, "ReadAddressButton", QStringLiteral("Odczytaj adres"), {200, 224, 120, 30});
    SaveAddressButton = button(this, "SaveAddressButton", QStringLiteral("Zapisz adres"), {200, 260, 120, 30});
    AddressCB = named(new QComboBox(this), "AddressCB");
    AddressCB->setGeometry(330, 226, 60, 26);
    AddressCB->setEditable(true);
    AddressCB->setInsertPolicy(QComboBox::NoInsert);
    // One item per address from 0 to HighestDeviceAddress inclusive.
    for (int address = 0; address <= service::HighestDeviceAddress; ++address)
        AddressCB->addItem(QString::number(address));
    connect(ReadAddressButton, &QPushButton::clicked, this, &TSettingsForm::ReadAddressButtonClick);
    connect(SaveAddressButton, &QPushButton::clicked, this, &TSettingsForm::SaveAddressButtonClick);
}

void TSettingsForm::buildLanguage() {
    LanguageGB = named(new QGroupBox(QStringLiteral("Język"), this), "LanguageGB");
    LanguageGB->setGeometry(10, 180, 180, 80);
    POLRB = radio(LanguageGB, "POLRB", QStringLiteral("Polski"), {15, 24});
    ENGRB = radio(LanguageGB, "ENGRB", QStringLiteral("Angielski"), {15, 48});
    languageGroup_ = new QButtonGroup(this);
    for (QRadioButton* language : {POLRB, ENGRB}) {
        languageGroup_->addButton(language);
        // Either radio calling POLRBClick is enough, since POLRBClick reads POLRB's state itself.
        connect(language, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                POLRBClick();
        });
    }
}

void TSettingsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows started by the program reload Settings.ini; a spontaneous show from the window
    // system keeps unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

void TSettingsForm::setAddressControlsVisible(bool visible) {
    ReadAddressButton->setVisible(visible);
    SaveAddressButton->setVisible(visible);
    AddressCB->setVisible(visible);
}

bool TSettingsForm::hasNoAddress(const QString& deviceName) {
    static constexpr const char* codes[] = {"VEDN", "VEWP", "VEXC"};
    // A match anywhere in the name counts, e.g. a name containing VEWP after other words still
    // hides the address controls.
    return std::any_of(std::begin(codes), std::end(codes),
                       [&](const char* code) { return deviceName.contains(QLatin1String(code)); });
}

void TSettingsForm::showBackendName() {
    const D2xxAdapters* adapters = mainWindow().d2xxAdapters;
    D2XXBackendLabel->setText(adapters ? adapters->backendName()
                                       : languageText("brak biblioteki D2XX", "no D2XX library"));
}

// Everything is reset first and then shown for the saved Source; with an unknown or empty Source,
// no link field stays visible.
void TSettingsForm::FormShow() {
    TForm1& form = mainWindow();
    const IniFile ini(settingsPath());
    form.Polaczenie = ini.readString(Connect, QStringLiteral("Source"), QString());

    IPEdit->clear();
    PortEdit->clear();
    setAddressControlsVisible(false);
    AddressCB->setCurrentIndex(-1);
    AddressCB->clearEditText();
    DeviceComboBox->hide();
    IPEdit->hide();
    PortEdit->hide();
    // The saved text is shown without a list selection: Save needs a device picked anew.
    DeviceComboBox->clear();
    usbDevices.clear();

    // The radio is checked before the text is set because checking can run USBRBClick, which
    // clears the combo box and would wipe the restored name.
    const auto showDevice = [&](QRadioButton* link, const char* key) {
        link->setChecked(true);
        DeviceComboBox->show();
        DeviceComboBox->setEditText(ini.readString(Connect, QString::fromLatin1(key), QString()));
    };
    if (form.Polaczenie == QLatin1String("USB")) {
        showDevice(USBRB, "DeviceName");
        // Only USB devices get the address controls, judged from the saved device name.
        setAddressControlsVisible(!hasNoAddress(DeviceComboBox->currentText()));
    } else if (form.Polaczenie == QLatin1String("D2XX")) {
        showDevice(D2XXRB, "DeviceD2XXName");
    } else if (form.Polaczenie == QLatin1String("COM")) {
        showDevice(COMRB, "DeviceComName");
    } else if (form.Polaczenie == QLatin1String("ETH")) {
        DeviceComboBox->hide();
        ETHRB->setChecked(true);
        IPEdit->show();
        PortEdit->show();
        IPEdit->setText(ini.readString(Connect, QStringLiteral("IP"), QString()));
        PortEdit->setText(ini.readString(Connect, QStringLiteral("Port"), QString()));
    }

    const QString language =
        ini.readString(QStringLiteral("Language"), QStringLiteral("Active"), QStringLiteral("POL"));
    // Checking a radio whose state changes runs POLRBClick, which writes the same language back
    // and updates the main window.
    if (language == QLatin1String("POL"))
        POLRB->setChecked(true);
    else if (language == QLatin1String("ENG"))
        ENGRB->setChecked(true);
    else {
        // An exclusive group will not let its checked radio be unchecked, so exclusivity is lifted
        // while both are cleared for an unknown value.
        languageGroup_->setExclusive(false);
        POLRB->setChecked(false);
        ENGRB->setChecked(false);
        languageGroup_->setExclusive(true);
    }
    showBackendName();
}

// Runs for whichever link radio was switched on; Ethernet gets the saved IP and port back, any
// other link gets an empty device box.
void TSettingsForm::USBRBClick() {
    const IniFile ini(settingsPath());
    IPEdit->clear();
    PortEdit->clear();
    // The list belongs to the link chosen before; an item of it must not be saved for this one.
    DeviceComboBox->clear();
    DeviceComboBox->clearEditText();
    usbDevices.clear();
    setAddressControlsVisible(false);
    IPEdit->hide();
    PortEdit->hide();
    DeviceComboBox->hide();
    if (ETHRB->isChecked()) {
        IPEdit->show();
        PortEdit->show();
        IPEdit->setText(ini.readString(Connect, QStringLiteral("IP"), QString()));
        PortEdit->setText(ini.readString(Connect, QStringLiteral("Port"), QString()));
    } else {
        DeviceComboBox->show();
    }
}

// The list is rebuilt on each opening so devices plugged in since the last one appear; the typed
// or saved text is put back afterwards.
void TSettingsForm::DeviceComboBoxDropDown() {
    const QString shown = DeviceComboBox->currentText();
    DeviceComboBox->clear();
    usbDevices.clear();
    if (D2XXRB->isChecked()) {
        if (D2xxAdapters* adapters = mainWindow().d2xxAdapters) {
            const int count = adapters->deviceCount();
            for (int i = 0; i < count; ++i)
                DeviceComboBox->addItem(adapters->description(i));
        }
    } else if (COMRB->isChecked()) {
        DeviceComboBox->addItems(serialPortNames());
    } else if (USBRB->isChecked()) {
        // usbDevices is filled in item order, so an item index found later in DeviceComboBoxSelect
        // finds its device here.
        usbDevices = USB_HID::getHIDDeviceList(QString::fromLatin1(USB_HID::TaveloManufacturer));
        for (const HIDDeviceItem& item : usbDevices)
            DeviceComboBox->addItem(item.text);
    }
    // No item stays selected: a device counts as chosen only after the user picks one, which
    // deviceChosen checks through currentIndex.
    DeviceComboBox->setCurrentIndex(-1);
    DeviceComboBox->setEditText(shown);
}

// D2XX remembers the description text; USB remembers the device path, and only for an index inside
// the list built at drop-down.
void TSettingsForm::DeviceComboBoxSelect(int index) {
    TForm1& form = mainWindow();
    if (D2XXRB->isChecked()) {
        form.D2XXDescription = DeviceComboBox->itemText(index);
    } else if (USBRB->isChecked() && index >= 0 && size_t(index) < usbDevices.size()) {
        form.HIDSelectedDevice = usbDevices[size_t(index)].device.Path;
        setAddressControlsVisible(!hasNoAddress(DeviceComboBox->itemText(index)));
    }
}

bool TSettingsForm::write(IniFile& ini, const QString& section, const QString& key, const QString& value) {
    if (ini.writeString(section, key, value))
        return true;
    // writeFailureShown_ is reset at the start of each Save or language change, so a read-only
    // file gives one message, e.g. one for the three keys saveUsb writes.
    if (!writeFailureShown_)
        showMessage(
            languageText("Nie można zapisać pliku %1: %2", "Cannot write %1: %2").arg(ini.path(), ini.errorString()),
            Dialogs::Icon::Warning);
    writeFailureShown_ = true;
    return false;
}

// With no link radio checked, Source is written empty and the main window's link is cleared.
void TSettingsForm::SaveButtonClick() {
    IniFile ini(settingsPath());
    writeFailureShown_ = false;
    if (COMRB->isChecked())
        saveCom(ini);
    else if (USBRB->isChecked())
        saveUsb(ini);
    else if (D2XXRB->isChecked())
        saveD2xx(ini);
    else if (ETHRB->isChecked())
        saveEth(ini);
    else
        selectLink(ini, QString());
}

bool TSettingsForm::deviceChosen(const char* refusal) {
    if (DeviceComboBox->currentIndex() >= 0)
        return true;
    // Refused before anything is written: the file, the link and the buttons stay as they were.
    showMessage(QString::fromUtf8(refusal), Dialogs::Icon::Error);
    return false;
}

void TSettingsForm::selectLink(IniFile& ini, const QString& link) {
    // The main window's link changes even when the write fails.
    mainWindow().Polaczenie = link;
    write(ini, Connect, QStringLiteral("Source"), link);
}

void TSettingsForm::enableSerialFamilies(std::optional<bool> vewp) {
    TForm1& form = mainWindow();
    enableButtons({form.VELMButton, form.VETHButton, form.VEASButton, form.VECKButton}, true);
    // VEDN and VEXC are reached over USB only.
    enableButtons({form.VEDNButton, form.VEXCButton}, false);
    if (vewp)
        form.VEWPButton->setEnabled(*vewp);
}

void TSettingsForm::saveCom(IniFile& ini) {
    // The refusal text is given as UTF-8 and shown as it stands.
    if (!deviceChosen("Nie wybrano portu"))
        return;
    TForm1& form = mainWindow();
    selectLink(ini, QStringLiteral("COM"));
    enableSerialFamilies(false);
    write(ini, Connect, QStringLiteral("DeviceComName"), DeviceComboBox->currentText());
    // PortCOM takes the name as read back from the file, or Empty when the key is missing.
    form.PortCOM = ini.readString(Connect, QStringLiteral("DeviceComName"), QStringLiteral("Empty"));
    // A serial link is now in use, so any open network connection is closed.
    form.TCPIP->close();
}

void TSettingsForm::saveUsb(IniFile& ini) {
    if (!deviceChosen("Nie wybrano urządzenia"))
        return;
    TForm1& form = mainWindow();
    selectLink(ini, QStringLiteral("USB"));
    write(ini, Connect, QStringLiteral("DeviceName"), DeviceComboBox->currentText());
    write(ini, Connect, QStringLiteral("PathName"), form.HIDSelectedDevice);
    // The next send opens the newly chosen device.
    form.USB_Device->close();
    form.TCPIP->close();
    // The saved device name and these buttons, in this order, are handed to the main window to
    // decide which family buttons are enabled.
    QPushButton* const order[] = {form.VELMButton, form.VETHButton, form.VEASButton, form.VECKButton,
                                  form.VEWPButton, form.VEDNButton, form.VEXCButton};
    TForm1::enableFamilyNamedIn(ini.readString(Connect, QStringLiteral("DeviceName"), QString()), order);
}

void TSettingsForm::saveD2xx(IniFile& ini) {
    if (!deviceChosen("Nie wybrano urządzenia"))
        return;
    TForm1& form = mainWindow();
    selectLink(ini, QStringLiteral("D2XX"));
    // Leaving VEWP as it was, unlike the serial port, which turns it off.
    enableSerialFamilies(std::nullopt);
    write(ini, Connect, QStringLiteral("DeviceD2XXName"), DeviceComboBox->currentText());
    form.D2XXDescription = DeviceComboBox->currentText();
    form.TCPIP->close();
    form.lookupD2XXDevice();
}

void TSettingsForm::saveEth(IniFile& ini) {
    TForm1& form = mainWindow();
    selectLink(ini, QStringLiteral("ETH"));
    enableSerialFamilies(std::nullopt);
    write(ini, Connect, QStringLiteral("IP"), IPEdit->text());
    write(ini, Connect, QStringLiteral("Port"), PortEdit->text());
    // The IP and port go to the network link as typed, without checks here.
    form.TCPIP->setRemote(IPEdit->text(), PortEdit->text());
    // The next send connects to the new address.
    form.TCPIP->close();
}

void TSettingsForm::POLRBClick() {
    TForm1& form = mainWindow();
    // Whichever radio was switched on, POLRB's state decides: checked means POL, otherwise ENG.
    form.Language = POLRB->isChecked() ? QStringLiteral("POL") : QStringLiteral("ENG");
    IniFile ini(settingsPath());
    writeFailureShown_ = false;
    write(ini, QStringLiteral("Language"), QStringLiteral("Active"), form.Language);
    form.UpdateLanguage();
    showBackendName();
}

void TSettingsForm::IPEditKeyPress(QChar& Key) {
    // Only backspace, dot and digits get through; any other key is replaced by a null QChar.
    if (Key != QChar(u'\b') && Key != QChar(u'.') && !(Key >= QChar(u'0') && Key <= QChar(u'9')))
        Key = QChar();
}

bool TSettingsForm::addressExchange(uint8_t command, std::span<const uint8_t> payload) {
    TForm1& form = mainWindow();
    // Only the first UsbReportSize bytes are cleared, so a request never carries bytes from an
    // earlier answer in that range.
    std::fill_n(form.TBuff.begin(), Exchange::UsbReportSize, uint8_t(0));
    service::putRequest(
        form.TBuff,
        service::moduleAddress(DeviceComboBox->currentText(), service::Families::AddressCommands).value_or(0), command,
        payload);
    form.SendData_USB(form.TBuff);
    QString S;
    // The answer overwrites TBuff, which the callers then read the address from.
    return form.ReadData_USBHID(form.TBuff, S);
}

void TSettingsForm::ReadAddressButtonClick() {
    if (addressExchange(service::ReadDeviceAddress, {}))
        AddressCB->setCurrentText(QString::number(service::reportedAddress(mainWindow().TBuff)));
    else
        showNoCommunication();
}

void TSettingsForm::SaveAddressButtonClick() {
    // Spaces around the typed text are ignored; an empty text gets a plain prompt.
    const QString typed = AddressCB->currentText().trimmed();
    if (typed.isEmpty()) {
        showMessage(QStringLiteral("Ustaw adres"));
        return;
    }
    const std::optional<uint8_t> address = service::parseDeviceAddress(typed);
    if (!address) {
        // A text that does not parse is refused, naming what was typed.
        showMessage(languageText("„%1” nie jest adresem: wpisz liczbę od 0 do 15.",
                                 "\"%1\" is not an address: enter a number from 0 to 15.")
                        .arg(typed),
                    Dialogs::Icon::Error);
        return;
    }
    // The new address travels as a one-byte payload; the message shows the address the module
    // reports back.
    const uint8_t payload[] = {*address};
    if (addressExchange(service::SaveDeviceAddress, payload))
        showMessage(QStringLiteral("Zapisano adres ") + QString::number(service::reportedAddress(mainWindow().TBuff)));
    else
        showNoCommunication();
}

bool TSettingsForm::FormKeyDown(QKeyEvent* Key) {
    // Only Ctrl+S with no other modifier, and only with the USB link chosen, opens the serial
    // number form; Ctrl+Shift+S, for example, is passed on.
    if (Key->key() != Qt::Key_S || Key->modifiers() != Qt::ControlModifier || !USBRB->isChecked())
        return false;
    showModal(forms().SNForm);
    return true;
}

} // namespace orvalis

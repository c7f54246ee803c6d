/*
 * Builds the fixed-size main window, whose buttons open one modal page per module family plus the
 * settings dialog, and connects the shared Exchange to its transports. The constructor lays out
 * the buttons and binds the exchange's notifier to message boxes. It then calls FormCreate, which
 * plugs the USB and D2XX links into the exchange; FormDestroy unplugs and frees the USB side in
 * reverse order. On each non-spontaneous show, FormShow reads the settings file, enables only the
 * family buttons the saved connection kind can reach and loads that kind's target before
 * UpdateLanguage relabels the captions.
 */
#include "OknoGlowne.h"

#include "Dialogs.h"
#include "Forms.h"
#include "settings/IniFile.h"
#include "Language.h"
#include "settings/SettingsPath.h"
#include "SettingsUnit.h"
#include "link/D2xxLayer.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "link/UsbLink.h"
#include "modules/small/VEDNUnit.h"
#include "modules/small/VEWPUnit.h"
#include "modules/small/VEXCUnit.h"
#include "modules/veas/VEASUnit.h"
#include "modules/veck/VECKUnit.h"
#include "modules/velm/VELMUnit.h"
#include "modules/veth/VETHUnit.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace orvalis {

// The pointer and reference members are bound to parts of exchange in the initializer list, which
// relies on exchange being declared before them in the class, as it is. A page that reads TBuff,
// RecvData, Polaczenie or PortCOM through the form therefore reads the exchange's own state.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent), SerialPort(&exchange.serialLink()), TCPIP(&exchange.tcpLink()), TBuff(exchange.TBuff),
      RecvData(exchange.RecvData), Polaczenie(exchange.Polaczenie), PortCOM(exchange.PortCOM) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orvalis"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(328, 266);

    // Created in tab order.
    VELMButton = makeButton("VELMButton", QStringLiteral("VELM"), {21, 23, 139, 49});
    VETHButton = makeButton("VETHButton", QStringLiteral("VETH"), {168, 23, 139, 49});
    // FormShow disables every family button before deciding, so this only matters until the first
    // show.
    VETHButton->setEnabled(false);
    VEASButton = makeButton("VEASButton", QStringLiteral("VEAS"), {168, 80, 139, 49});
    OptionsButton = makeButton("OptionsButton", QStringLiteral("Settings"), {21, 193, 286, 48});
    VECKButton = makeButton("VECKButton", QStringLiteral("VECK"), {21, 80, 139, 49});
    // Lies right of the client area, so it is never seen; its state is kept all the same.
    VEDNButton = makeButton("VEDNButton", QStringLiteral("VEDN"), {357, 226, 170, 49});
    VEWPButton = makeButton("VEWPButton", QStringLiteral("VEWP"), {21, 137, 139, 48});
    VEXCButton = makeButton("VEXCButton", QStringLiteral("VEXC"), {167, 137, 140, 48});
    QWidget::setTabOrder(VELMButton, VETHButton);
    QWidget::setTabOrder(VETHButton, VEASButton);
    QWidget::setTabOrder(VEASButton, OptionsButton);
    QWidget::setTabOrder(OptionsButton, VECKButton);
    QWidget::setTabOrder(VECKButton, VEDNButton);
    QWidget::setTabOrder(VEDNButton, VEWPButton);
    QWidget::setTabOrder(VEWPButton, VEXCButton);

    connect(VELMButton, &QPushButton::clicked, this, &TForm1::VELMButtonClick);
    connect(VETHButton, &QPushButton::clicked, this, &TForm1::VETHButtonClick);
    connect(VEASButton, &QPushButton::clicked, this, &TForm1::VEASButtonClick);
    connect(VECKButton, &QPushButton::clicked, this, &TForm1::VECKButtonClick);
    connect(VEDNButton, &QPushButton::clicked, this, &TForm1::VEDNButtonClick);
    connect(VEWPButton, &QPushButton::clicked, this, &TForm1::VEWPButtonClick);
    connect(VEXCButton, &QPushButton::clicked, this, &TForm1::VEXCButtonClick);
    connect(OptionsButton, &QPushButton::clicked, this, &TForm1::OptionsButtonClick);

    // Routes the exchange's messages to modal message boxes. polish captures this and reads
    // Language as FormShow last set it, so it holds only while the form lives.
    exchange.notifier().show = [](const QString& text) { showMessage(text); };
    exchange.notifier().showError = [](const QString& text) { showMessage(text, Dialogs::Icon::Error); };
    exchange.notifier().polish = [this] { return isPolish(Language); };
    // Runs after the notifier is set, because the USB and D2XX links are handed
    // exchange.notifier().
    FormCreate();
}

void TForm1::FormCreate() {
    // The first USB send opens the chosen device; the saved name finds it again when it comes
    // back under another hidraw node.
    USB_Device = new USB_HID(QStringLiteral("Tavelo"));
    usbLink_ = std::make_unique<UsbLink>(
        *USB_Device,
        [this] {
            // Evaluated at each open rather than once, so the path held in HIDSelectedDevice at
            // that moment and a freshly read DeviceName are used; an absent key yields an empty
            // name.
            return UsbLink::Target{HIDSelectedDevice, IniFile(settingsPath()).readString(QStringLiteral("Connect"),
                                                                                         QStringLiteral("DeviceName"), {})};
        },
        exchange.notifier());
    // The exchange keeps only a raw pointer; usbLink_ owns the link, and FormDestroy clears this
    // pointer before releasing it.
    exchange.setUsbLink(usbLink_.get());

    // The exchange sends through the D2XX layer's link; start-up and the connection dialog list
    // its adapters. D2XXOpen follows the adapter, which may close again when it is unplugged.
    auto* d2xx = new D2xxLayer(exchange.notifier(), [this] { return D2XXNumber; }, D2xxUnit::loadInstalledBackend, this);
    exchange.setD2xxLink(&d2xx->link());
    d2xxAdapters = d2xx;
    connect(&d2xx->link(), &D2xxLink::openChanged, this, [this](bool open) { D2XXOpen = open; });
}

TForm1::~TForm1() { FormDestroy(); }

// Stops the USB reader thread and closes the device.
void TForm1::FormDestroy() {
    // The exchange is detached first so nothing sends through the link while it is destroyed. The
    // link was built on *USB_Device, so it is reset before the device is deleted.
    exchange.setUsbLink(nullptr);
    usbLink_.reset();
    delete USB_Device;
    USB_Device = nullptr;
}

// The object name matters beyond lookup: enableFamilyNamedIn takes its first four letters as the
// family code, for example "VEASButton" gives "VEAS".
QPushButton* TForm1::makeButton(const char* name, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(23);
    font.setBold(true);
    button->setFont(font);
    return button;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, neither recentre the window nor re-read
    // the settings.
    if (event->spontaneous())
        return;
    // With no primary screen the window stays where it is, and FormShow still runs.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TForm1::setFamilyButtons(bool velm, bool veth, bool veas, bool veck, bool vewp, bool vedn, bool vexc) {
    VELMButton->setEnabled(velm);
    VETHButton->setEnabled(veth);
    VEASButton->setEnabled(veas);
    VECKButton->setEnabled(veck);
    VEWPButton->setEnabled(vewp);
    VEDNButton->setEnabled(vedn);
    VEXCButton->setEnabled(vexc);
}

void TForm1::enableFamilyNamedIn(const QString& deviceName, std::span<QPushButton* const> order) {
    QPushButton* chosen = nullptr;
    for (QPushButton* button : order) {
        button->setEnabled(false);
        // Every button is disabled whatever matches, and !chosen keeps the earliest match. A name
        // holding both "VETH" and "VEXC" enables VETH only.
        if (!chosen && deviceName.contains(button->objectName().left(4), Qt::CaseSensitive))
            chosen = button;
    }
    if (chosen)
        chosen->setEnabled(true);
}

void TForm1::lookupD2XXDevice() {
    if (!d2xxAdapters)
        return;
    const int count = d2xxAdapters->deviceCount();
    // If no description matches, D2XXNumber keeps its previous value, which is 0 at start.
    for (int i = 0; i < count; ++i) {
        if (d2xxAdapters->description(i) == D2XXDescription) {
            D2XXNumber = i;
            d2xxAdapters->setBaudRate19200(i);
        }
    }
}

void TForm1::FormShow() {
    // Starting from all-off means an unknown or missing Source leaves every family button
    // disabled; the Options button is never touched.
    setFamilyButtons(false, false, false, false, false, false, false);
    D2XXOpen = false;
    setWindowTitle(QStringLiteral("Orvalis v%1").arg(QLatin1String(Version)));

    IniFile ini(settingsPath());
    if (!ini.exists()) {
        // && skips the second write if the first fails. Language is set to Polish either way.
        const bool written = ini.writeString(QStringLiteral("Connect"), QStringLiteral("Source"), QString()) &&
                             ini.writeString(QStringLiteral("Language"), QStringLiteral("Active"), QStringLiteral("POL"));
        Language = QStringLiteral("POL");
        if (!written)
            showMessage(QStringLiteral("Nie można zapisać pliku %1: %2\nCannot write %1: %2")
                            .arg(ini.path(), ini.errorString()),
                        Dialogs::Icon::Warning);
        UpdateLanguage();
        // Returns before any connection is loaded, so the family buttons stay disabled until a
        // source is saved.
        return;
    }

    // The default "Com Port" equals none of the exact, case-sensitive names tested below, so a
    // file without Source enables no family.
    Polaczenie = ini.readString(QStringLiteral("Connect"), QStringLiteral("Source"), QStringLiteral("Com Port"));
    Language = ini.readString(QStringLiteral("Language"), QStringLiteral("Active"), QStringLiteral("POL"));

    if (Polaczenie == QLatin1String("USB")) {
        HIDSelectedDevice = ini.readString(QStringLiteral("Connect"), QStringLiteral("PathName"), QString());
        const QString name = ini.readString(QStringLiteral("Connect"), QStringLiteral("DeviceName"), QString());
        // VEDN comes before VEWP here, unlike setFamilyButtons, and this order decides which
        // family wins when the name holds two codes.
        QPushButton* const order[] = {VELMButton, VETHButton, VEASButton, VECKButton,
                                      VEDNButton, VEWPButton, VEXCButton};
        enableFamilyNamedIn(name, order);
    } else if (Polaczenie == QLatin1String("D2XX") || Polaczenie == QLatin1String("COM") ||
               Polaczenie == QLatin1String("ETH")) {
        // VEDN and VEXC are reached over USB only.
        setFamilyButtons(true, true, true, true, true, false, false);
        // Each branch loads only the target of its own link: an adapter description, a port name,
        // or an address and port kept as text.
        if (Polaczenie == QLatin1String("D2XX")) {
            D2XXDescription = ini.readString(QStringLiteral("Connect"), QStringLiteral("DeviceD2XXName"), QString());
            lookupD2XXDevice();
        } else if (Polaczenie == QLatin1String("COM")) {
            PortCOM = ini.readString(QStringLiteral("Connect"), QStringLiteral("DeviceComName"), QString());
        } else {
            TCPIP->setRemote(ini.readString(QStringLiteral("Connect"), QStringLiteral("IP"), QString()),
                             ini.readString(QStringLiteral("Connect"), QStringLiteral("Port"), QString()));
        }
    }
    UpdateLanguage();
}

void TForm1::UpdateLanguage() {
    applyCaptionTables(isPolish(Language));
}

// The family pages are built by their own issues; until a page exists its button opens nothing.
void TForm1::VELMButtonClick() { showModal(forms().VELMForm); }
void TForm1::VETHButtonClick() { showModal(forms().VETHForm); }
void TForm1::VEASButtonClick() { showModal(forms().VEASForm); }
void TForm1::VECKButtonClick() { showModal(forms().VECKForm); }
void TForm1::VEDNButtonClick() { showModal(forms().VEDNForm); }
void TForm1::VEWPButtonClick() { showModal(forms().VEWPForm); }
void TForm1::VEXCButtonClick() { showModal(forms().VEXCForm); }
// SettingsForm is shown modally from the same forms() registry as the family pages.
void TForm1::OptionsButtonClick() { showModal(forms().SettingsForm); }

} // namespace orvalis

/*
 * Builds and runs the main VEAS page. The page has an address picker, Connect, Firmware, Settings
 * and GSM buttons, and a command area (alarm, test mode, outputs, analog, temperature) that stays
 * hidden until Connect decodes a version answer. Each command handler opens a handler() scope,
 * sends one request for the module number chosen in AddrCB, and writes "Connect error" into
 * FWLabel when the module does not answer. Choosing another address, or showing the page again,
 * collapses it. Closing the page closes the main form's TCPIP link.
 */
#include "VEASUnit.h"

#include "VEASOptionsUnit.h"
#include "VEAS_GSMUnit.h"
#include "VEAS_TestModeUnit.h"
#include "VeasControls.h"

#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "app/page/FirmwareAccess.h"
#include "common/TemperatureWord.h"
#include "link/TcpLink.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace orvalis {

using namespace veas;

namespace {

// Collapsed height 111 ends just below FWLabel (top 86 + height 20 = 106), and width 245 covers
// FirmwareButton (156 + 80 = 236).
constexpr QSize CollapsedSize{245, 111};
// Expanded height 438 covers TempGB (top 358 + height 72 = 430), and width 371 covers the group
// boxes (8 + 355 = 363).
constexpr QSize ExpandedSize{371, 438};

} // namespace

// buildControls must run first, because setExpanded walks commandArea, which buildControls fills.
TVEASForm::TVEASForm(QWidget* parent) : Page("VEASForm", parent) {
    setWindowTitle(QStringLiteral("VEAS"));
    buildControls();
    setExpanded(false);
}

void TVEASForm::buildControls() {
    AddrLabel = label("Address", QStringLiteral("AddrLabel"), {8, 6, 56, 16}, this);
    AddrCB = place(new QComboBox(this), QStringLiteral("AddrCB"), {8, 24, 56, 26});
    fillModuleNumbers(AddrCB);
    ConnectButton = button("Connect", QStringLiteral("ConnectButton"), {70, 23, 80, 28}, this);
    FirmwareButton = button("Firmware", QStringLiteral("FirmwareButton"), {156, 23, 80, 28}, this);
    OptionsButton = button("Settings", QStringLiteral("OptionsButton"), {8, 55, 110, 26}, this);
    GSM = button("GSM", QStringLiteral("GSM"), {126, 55, 110, 26}, this);
    FWLabel = label("", QStringLiteral("FWLabel"), {8, 86, 230, 20}, this);

    AlarmONButton = button("Alarm ON", QStringLiteral("AlarmONButton"), {8, 116, 174, 30}, this);
    AlarmOFFButton = button("Alarm OFF", QStringLiteral("AlarmOFFButton"), {189, 116, 174, 30}, this);
    TestModeButton = button("Test mode", QStringLiteral("TestModeButton"), {8, 152, 355, 28}, this);
    // The three build calls here create the output, analog and temperature buttons, so the
    // connects below must come after this line.
    commandArea = {AlarmONButton, AlarmOFFButton, TestModeButton, buildOutputs(), buildAnalog(), buildTemperature()};

    // activated fires only on a user choice, not when code changes the index.
    connect(AddrCB, &QComboBox::activated, this, &TVEASForm::AddrCBSelect);
    connect(ConnectButton, &QPushButton::clicked, this, &TVEASForm::ConnectButtonClick);
    // Both alarm buttons reach one handler; the pointer passed decides on or off.
    connect(AlarmONButton, &QPushButton::clicked, this, [this] { AlarmONButtonClick(AlarmONButton); });
    connect(AlarmOFFButton, &QPushButton::clicked, this, [this] { AlarmONButtonClick(AlarmOFFButton); });
    // Output 2's buttons also go to the Out1 handlers; switchOutput picks the output by comparing
    // the pointer.
    for (QPushButton* on : {Out1ONButton, Out2ONButton})
        connect(on, &QPushButton::clicked, this, [this, on] { Out1ONButtonClick(on); });
    for (QPushButton* off : {Out1OFFButton, Out2OFFButton})
        connect(off, &QPushButton::clicked, this, [this, off] { Out1OFFButtonClick(off); });
    connect(ReadAnalogButton, &QPushButton::clicked, this, &TVEASForm::ReadAnalogButtonClick);
    connect(ReadTempButton, &QPushButton::clicked, this, &TVEASForm::ReadTempButtonClick);
    connect(OptionsButton, &QPushButton::clicked, this, &TVEASForm::OptionsButtonClick);
    connect(GSM, &QPushButton::clicked, this, &TVEASForm::GSMClick);
    connect(TestModeButton, &QPushButton::clicked, this, &TVEASForm::TestModeButtonClick);
    connect(FirmwareButton, &QPushButton::clicked, this, &TVEASForm::FirmwareButtonClick);
}

QGroupBox* TVEASForm::buildOutputs() {
    OutputsGB = place(new QGroupBox(QStringLiteral("Outputs"), this), QStringLiteral("OutputsGB"), {8, 186, 355, 90});
    Out1ONButton = button("Output 1 ON", QStringLiteral("Out1ONButton"), {10, 22, 164, 28}, OutputsGB);
    Out1OFFButton = button("Output 1 OFF", QStringLiteral("Out1OFFButton"), {181, 22, 164, 28}, OutputsGB);
    Out2ONButton = button("Output 2 ON", QStringLiteral("Out2ONButton"), {10, 54, 164, 28}, OutputsGB);
    Out2OFFButton = button("Output 2 OFF", QStringLiteral("Out2OFFButton"), {181, 54, 164, 28}, OutputsGB);
    return OutputsGB;
}

QGroupBox* TVEASForm::buildAnalog() {
    AnalogGB = place(new QGroupBox(QStringLiteral("Analog"), this), QStringLiteral("AnalogGB"), {8, 282, 355, 70});
    label("VIN:", QStringLiteral("VINTextLabel"), {10, 22, 44, 18}, AnalogGB);
    label("VBAT:", QStringLiteral("VBATTextLabel"), {10, 44, 44, 18}, AnalogGB);
    VINLabel = label("", QStringLiteral("VINLabel"), {56, 22, 120, 18}, AnalogGB);
    VBATLabel = label("", QStringLiteral("VBATLabel"), {56, 44, 120, 18}, AnalogGB);
    ReadAnalogButton = button("Read", QStringLiteral("ReadAnalogButton"), {250, 26, 95, 28}, AnalogGB);
    return AnalogGB;
}

QGroupBox* TVEASForm::buildTemperature() {
    TempGB = place(new QGroupBox(QStringLiteral("Temperature"), this), QStringLiteral("TempGB"), {8, 358, 355, 72});
    TempLabel = label("", QStringLiteral("TempLabel"), {10, 24, 230, 32}, TempGB);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(21);
    font.setBold(true);
    TempLabel->setFont(font);
    ReadTempButton = button("Read", QStringLiteral("ReadTempButton"), {250, 26, 95, 28}, TempGB);
    return TempGB;
}

// The module number is the combo's row index; with no row selected Qt returns -1.
int TVEASForm::moduleNumber() const {
    return AddrCB->currentIndex();
}

void TVEASForm::setExpanded(bool expanded) {
    for (QWidget* control : commandArea)
        control->setVisible(expanded);
    // A fixed size also stops the user from resizing the page between the two layouts.
    setFixedSize(expanded ? ExpandedSize : CollapsedSize);
}

void TVEASForm::showConnectError() {
    FWLabel->setText(text("Błąd połączenia", "Connect error"));
}

void TVEASForm::FormShow() {
    FWLabel->clear();
    VINLabel->clear();
    VBATLabel->clear();
    setExpanded(false);
}

void TVEASForm::FormClose() {
    forms().Form1->TCPIP->close();
}

void TVEASForm::AddrCBSelect() {
    // Another module is chosen: its commands stay hidden until it answers a Connect.
    FWLabel->clear();
    setExpanded(false);
}

void TVEASForm::ConnectButtonClick() {
    const HandlerScope scope = handler();
    FWLabel->clear();
    TempLabel->clear();
    const auto version = askDecoded(versionRead(moduleNumber()), decodeVersion);
    if (!version) {
        showConnectError();
        // Only the height shrinks: the page keeps its width, whichever size it had.
        const int width = this->width();
        setExpanded(false);
        setFixedSize(width, CollapsedSize.height());
        return;
    }
    // Output 2 buttons stay usable only when the version answer reports a second output.
    FWLabel->setText(identificationText(*version));
    Out2ONButton->setEnabled(version->secondOutput);
    Out2OFFButton->setEnabled(version->secondOutput);
    setExpanded(true);
    // Both reads run inside this handler's scope, so the voltages and temperature fill in right
    // after a connect. A failed analog read overwrites the identification text with the connect
    // error.
    ReadAnalogButtonClick();
    ReadTempButtonClick();
}

void TVEASForm::AlarmONButtonClick(QPushButton* sender) {
    const HandlerScope scope = handler();
    // Only AlarmONButton switches the alarm on; any other sender, in practice AlarmOFFButton,
    // switches it off.
    if (!ask(switchAlarm(moduleNumber(), sender == AlarmONButton)).answered())
        showConnectError();
}

void TVEASForm::switchOutput(QPushButton* sender, bool on) {
    const HandlerScope scope = handler();
    // For example, Out2OFFButton arrives through Out1OFFButtonClick with on = false and gives
    // output 2.
    const int output = sender == Out2ONButton || sender == Out2OFFButton ? 2 : 1;
    if (!ask(veas::switchOutput(moduleNumber(), output, on)).answered())
        showConnectError();
}

void TVEASForm::Out1ONButtonClick(QPushButton* sender) {
    switchOutput(sender, true);
}

void TVEASForm::Out1OFFButtonClick(QPushButton* sender) {
    switchOutput(sender, false);
}

void TVEASForm::ReadAnalogButtonClick() {
    const HandlerScope scope = handler();
    const auto analog = askDecoded(readAnalog(moduleNumber()), decodeAnalog);
    if (!analog) {
        showConnectError();
        return;
    }
    VINLabel->setText(voltageText(analog->vin));
    VBATLabel->setText(voltageText(analog->vbat));
}

void TVEASForm::ReadTempButtonClick() {
    // The request is sent before any handler() scope exists; a scope is opened only once an answer
    // came.
    const Reply reply = ask(readTemperature(moduleNumber()));
    // Unlike the other commands, a read without a usable answer (nothing, a bad checksum, too few
    // bytes) leaves the serial port open (Connect, which runs this one, still closes it when it ends).
    if (reply.answered()) {
        [[maybe_unused]] const HandlerScope closesWhenOutermost = handler();
    }
    // Bytes are decoded only from an answered reply; otherwise the word stays empty.
    const auto word = reply.answered() ? decodeTemperature(reply.bytes) : std::nullopt;
    // No reading leaves the last one shown, with no message.
    if (!word)
        return;
    // temperatureOf sorts the word into one of three states, and only Value carries a Celsius
    // reading.
    const Temperature temperature = temperatureOf(*word);
    switch (temperature.state) {
    case Temperature::State::SwitchedOff:
        TempLabel->setText(text("Czujnik wyłączony", "Sensor disable"));
        break;
    case Temperature::State::SensorError:
        TempLabel->setText(text("Błąd czujnika", "Sensor error"));
        break;
    case Temperature::State::Value:
        TempLabel->setText(temperatureText(temperature.celsius));
        break;
    }
}

// The options, GSM and test mode pages read moduleNumber() from this form, so they act on the
// module chosen here.
void TVEASForm::OptionsButtonClick() {
    showModal(forms().VEASOptionsForm);
}

void TVEASForm::GSMClick() {
    showModal(forms().VEAS_GSMForm);
}

void TVEASForm::TestModeButtonClick() {
    showModal(forms().VEAS_TestModeForm);
}

void TVEASForm::FirmwareButtonClick() {
    // The firmware page gets the module's bus address, derived from the chosen number.
    openFirmwarePage(moduleAddress(moduleNumber()));
}

} // namespace orvalis

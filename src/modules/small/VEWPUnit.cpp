/*
 * Builds the VEWP main page. Connect asks the module for its identity. On an answer, the identity
 * goes into the main window's ModuleSymbol and into the label, the LAN and addressing buttons and
 * the sensor-count panel appear, and the sensor count is read at once. A count that is read shows
 * the data panel and fills the sensor combo box with 1 … count, and Save writes the typed count
 * and refills the box. Showing the page hides everything except Connect and Firmware again.
 */
#include "VEWPUnit.h"

#include "addons/NetworkPages.h"
#include "VEWPAddressUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "app/page/FirmwareAccess.h"
#include "app/page/PageCaptions.h"
#include "common/IntegerText.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace orvalis {

using namespace vewp;

namespace {

const CaptionRow captions[] = {
    {"", "VEWP", "VEWP"},
    {"ConnectButton", "Połącz", "Connect"},
    {"FirmwareButton", "Firmware", "Firmware"},
    {"LANButton", "LAN", "LAN"},
    {"AddrButton", "Adresacja", "Addressing"},
    {"SensorNumberLabel", "Ilość czujników", "Sensors quantity"},
    {"ReadSensorNumberButton", "Odczytaj", "Read"},
    {"SaveSensorNumberButton", "Zapisz", "Save"},
    {"SensorReadLabel", "Nr czujnika", "Sensor no"},
    {"ReadDataButton", "Odczytaj parametry", "Read parameters"},
};

// The arrows step the edit's number by one within 0 … 20, whatever their own position says.
constexpr int UpDownMinimum = -1000;
constexpr int UpDownMaximum = 1000;

} // namespace

TVEWPForm::TVEWPForm(QWidget* parent) : Page("VEWPForm", parent) {
    buildControls();
    applyPageCaptions(this, captions);
    fitToVisible();
}

void TVEWPForm::buildControls() {
    ConnectButton = place(new QPushButton(this), QStringLiteral("ConnectButton"), {12, 12, 100, 28});
    FirmwareButton = place(new QPushButton(this), QStringLiteral("FirmwareButton"), {118, 12, 90, 28});
    LANButton = place(new QPushButton(this), QStringLiteral("LANButton"), {214, 12, 70, 28});
    AddrButton = place(new QPushButton(this), QStringLiteral("AddrButton"), {290, 12, 100, 28});
    FWLabel = place(new QLabel(this), QStringLiteral("FWLabel"), {12, 48, 378, 20});

    SensorNumberPanel = place(new QFrame(this), QStringLiteral("SensorNumberPanel"), {12, 76, 378, 44});
    SensorNumberPanel->setFrameShape(QFrame::StyledPanel);
    SensorNumberLabel = place(new QLabel(SensorNumberPanel), QStringLiteral("SensorNumberLabel"), {8, 12, 120, 20});
    SensorNumberEdit = place(new QLineEdit(SensorNumberPanel), QStringLiteral("SensorNumberEdit"), {132, 10, 40, 24});
    // The validator accepts digits only and the typing limit is two characters, so typing can give
    // 0 … 99.
    SensorNumberEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), SensorNumberEdit));
    setTypingLimit(SensorNumberEdit, 2);
    UpDown = place(new orvalis::UpDown(SensorNumberPanel), QStringLiteral("UpDown"), {172, 10, 18, 24});
    ReadSensorNumberButton =
        place(new QPushButton(SensorNumberPanel), QStringLiteral("ReadSensorNumberButton"), {198, 8, 84, 28});
    SaveSensorNumberButton =
        place(new QPushButton(SensorNumberPanel), QStringLiteral("SaveSensorNumberButton"), {288, 8, 84, 28});

    DataPanel = place(new QFrame(this), QStringLiteral("DataPanel"), {12, 128, 378, 72});
    DataPanel->setFrameShape(QFrame::StyledPanel);
    SensorReadLabel = place(new QLabel(DataPanel), QStringLiteral("SensorReadLabel"), {8, 12, 90, 20});
    SensorCB = place(new QComboBox(DataPanel), QStringLiteral("SensorCB"), {100, 10, 60, 24});
    ReadDataButton = place(new QPushButton(DataPanel), QStringLiteral("ReadDataButton"), {168, 8, 204, 28});
    DataLabel = place(new QLabel(DataPanel), QStringLiteral("DataLabel"), {8, 44, 364, 20});

    connect(ConnectButton, &QPushButton::clicked, this, &TVEWPForm::ConnectButtonClick);
    connect(ReadSensorNumberButton, &QPushButton::clicked, this, &TVEWPForm::ReadSensorNumberButtonClick);
    connect(SaveSensorNumberButton, &QPushButton::clicked, this, &TVEWPForm::SaveSensorNumberButtonClick);
    connect(UpDown, &UpDown::clicked, this, &TVEWPForm::UpDownClick);
    connect(ReadDataButton, &QPushButton::clicked, this, &TVEWPForm::ReadDataButtonClick);
    connect(AddrButton, &QPushButton::clicked, this, &TVEWPForm::AddrButtonClick);
    connect(FirmwareButton, &QPushButton::clicked, this, &TVEWPForm::FirmwareButtonClick);
    connect(LANButton, &QPushButton::clicked, this, &TVEWPForm::LANButtonClick);
}

void TVEWPForm::FormShow() {
    FWLabel->clear();
    DataLabel->clear();
    SensorCB->setCurrentIndex(-1);
    using Controls = std::initializer_list<QWidget*>;
    // These stay hidden until a Connect is answered; the sensor panels need an identity and a
    // count.
    for (QWidget* control : Controls{LANButton, AddrButton, SensorNumberPanel, DataPanel})
        control->hide();
    applyPageCaptions(this, captions);
    // The arrows' position is set back to 0 inside a wide range; the arrows take effect through
    // UpDownClick on the edit's text.
    UpDown->setRange(UpDownMinimum, UpDownMaximum);
    UpDown->setPosition(0);
}

void TVEWPForm::ConnectButtonClick() {
    if (const auto identity = askDecoded(identify(), decodeIdentity)) {
        // The identity is also stored in the main window's ModuleSymbol.
        forms().Form1->ModuleSymbol = *identity;
        FWLabel->setText(*identity);
        LANButton->show();
        AddrButton->show();
        SensorNumberPanel->show();
        // The count is read straight away, and the data panel appears only if that read is
        // answered.
        ReadSensorNumberButtonClick();
    }
    // The selection is cleared whether or not the module answered, so no sensor chosen earlier
    // stays selected.
    SensorCB->setCurrentIndex(-1);
}

void TVEWPForm::fillSensors(int count) {
    SensorCB->clear();
    for (int k = 1; k <= count; ++k)
        SensorCB->addItem(QString::number(k));
    SensorCB->setCurrentIndex(-1);
}

void TVEWPForm::ReadSensorNumberButtonClick() {
    const auto count = askDecoded(readSensorCount(), decodeSensorCount);
    if (!count)
        return;
    setTextUncut(SensorNumberEdit, QString::number(*count));
    // The arrows' own position restarts at 0 each time the count is read.
    UpDown->setPosition(0);
    DataPanel->show();
    // The sensor list follows the count that was read: a count of 3 gives items 1, 2 and 3, and a
    // count of 0 leaves the list empty.
    fillSensors(*count);
}

void TVEWPForm::SaveSensorNumberButtonClick() {
    // The accepted range is 0 … 255, the byte that the write carries.
    const auto count = wholeNumber(SensorNumberEdit->text(), 0, 255);
    if (!count) {
        showMessage(text("Ilość czujników: podaj liczbę całkowitą od 0 do 255",
                         "Sensors quantity: enter a whole number from 0 to 255"));
        return;
    }
    // Only an answered write refills the list; a missing answer leaves the old list in place.
    if (ask(writeSensorCount(uint8_t(*count))).answered())
        fillSensors(int(*count));
}

void TVEWPForm::UpDownClick(orvalis::UpDown::Button button) {
    // The value comes from the edit's text, not from the arrow position. Text that is not a whole
    // number in 0 … 255 makes the click do nothing.
    const auto count = wholeNumber(SensorNumberEdit->text(), 0, 255);
    if (!count)
        return;
    // Up stops at MaxSensors and Down stops at 0: with text 0, Down does nothing, and with text 5,
    // Up gives 6.
    if (button == orvalis::UpDown::Button::Up && *count < MaxSensors)
        SensorNumberEdit->setText(QString::number(*count + 1));
    else if (button == orvalis::UpDown::Button::Down && *count > 0)
        SensorNumberEdit->setText(QString::number(*count - 1));
}

void TVEWPForm::ReadDataButtonClick() {
    if (SensorCB->currentIndex() < 0) {
        DataLabel->setText(text("Wybierz numer czujnika", "Please choose sensor number"));
        return;
    }
    // The combo index goes out as it is, so item "1" asks for sensor 0.
    const auto reading = askDecoded(readSensor(SensorCB->currentIndex()), decodeReading);
    if (!reading)
        return;
    // Any nonzero error field shows the sensor error text instead of the values.
    DataLabel->setText(reading->error != 0 ? text("Błąd czujnika", "Sensor error") : readingText(*reading));
}

void TVEWPForm::AddrButtonClick() {
    showModal(forms().VEWPAddressForm);
}

void TVEWPForm::FirmwareButtonClick() {
    openFirmwarePage(Address);
}

// The module sits at its one fixed address byte.
void TVEWPForm::LANButtonClick() { openNetworkPage(QStringLiteral("LAN"), Address); }

} // namespace orvalis

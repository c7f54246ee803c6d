#include "VETHWifiUnit.h"

#include "VETHUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/CodeList.h"
#include "app/page/Controls.h"
#include "app/page/NumberEntry.h"
#include "common/NameField.h"
#include "common/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

namespace orvalis {

using namespace veth;

namespace {

// Every command of this page ends with the serial port closed and TCP disconnected.
constexpr auto CloseLink = HandlerScope::Close::SerialPortAndTcp;

// The lists offer tenths: set temperatures 10.0 … 50.0, hystereses 0.1 … 5.0.
constexpr int FirstSetTenths = 100;
constexpr int LastSetTenths = 500;
constexpr int FirstHysteresisTenths = 1;
constexpr int LastHysteresisTenths = 50;

void fillTenths(QComboBox* box, int first, int last) {
    box->clear();
    for (int tenths = first; tenths <= last; ++tenths)
        box->addItem(formatGeneral(tenths / 10.0));
    // Filling selects nothing: the read shows the module's value.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// The decimal number of `box`'s text as a word of hundredths. A value the word cannot hold is
// refused rather than sent cut to 16 bits.
std::optional<uint16_t> wordToSave(const QComboBox* box, const QString& field) {
    const auto value = decimalValue(box->currentText());
    if (!value)
        return std::nullopt;
    const auto word = hundredthsWord(*value);
    if (!word)
        showMessage(
            languageText("Nieprawidłowa wartość w polu \"%1\"", "Invalid value in the field \"%1\"").arg(field));
    return word;
}

} // namespace

TVETHWSettingsForm::TVETHWSettingsForm(QWidget* parent) : Page("VETHWSettingsForm", parent) {
    ChannelNumberCB = place(new QComboBox(this), QStringLiteral("ChannelNumberCB"), {8, 8, 60, 26});
    for (int k = 1; k <= MaxRows; ++k)
        ChannelNumberCB->addItem(QString::number(k));
    NameLabel = place(new QLabel(this), QStringLiteral("NameLabel"), {8, 44, 120, 18});
    NameEdit = place(new QLineEdit(this), QStringLiteral("NameEdit"), {8, 62, 180, 26});
    TempLabel = place(new QLabel(this), QStringLiteral("TempLabel"), {8, 96, 120, 18});
    TempCB = place(new QComboBox(this), QStringLiteral("TempCB"), {8, 114, 90, 26});
    TempCB->setEditable(true);
    HistLabel = place(new QLabel(this), QStringLiteral("HistLabel"), {108, 96, 120, 18});
    HistCB = place(new QComboBox(this), QStringLiteral("HistCB"), {108, 114, 80, 26});
    HistCB->setEditable(true);
    ModeLabel = place(new QLabel(this), QStringLiteral("ModeLabel"), {8, 148, 120, 18});
    ModeCB = place(new QComboBox(this), QStringLiteral("ModeCB"), {8, 166, 180, 26});
    EnableBox = place(new QCheckBox(QStringLiteral("Enable"), this), QStringLiteral("EnableBox"), {8, 200, 120, 22});
    SaveButton = place(new QPushButton(this), QStringLiteral("SaveButton"), {8, 230, 110, 28});
    StatusLabel = place(new QLabel(this), QStringLiteral("StatusLabel"), {8, 266, 200, 20});
    // Typing into the number lists never inserts a new item.
    for (QComboBox* box : {TempCB, HistCB})
        box->setInsertPolicy(QComboBox::NoInsert);

    connect(ChannelNumberCB, &QComboBox::activated, this, &TVETHWSettingsForm::ChannelNumberCBChange);
    connect(SaveButton, &QPushButton::clicked, this, &TVETHWSettingsForm::SaveButtonClick);
    setCaptions();
    fitToVisible();
}

void TVETHWSettingsForm::setCaptions() {
    setWindowTitle(text("Ustawienia", "Settings"));
    NameLabel->setText(text("Nazwa", "Name"));
    TempLabel->setText(text("Temperatura", "Temperature"));
    HistLabel->setText(text("Histereza", "Hysteresis"));
    ModeLabel->setText(text("Tryb", "Mode"));
    SaveButton->setText(text("Zapisz", "Save"));
}

void TVETHWSettingsForm::FormShow() {
    ChannelNumberCB->setCurrentIndex(-1);
    ModeCB->clear();
    EnableBox->setChecked(false);
    StatusLabel->clear();
    NameEdit->clear();
    setCaptions();
    ModeCB->addItems({text("Termostat", "Thermostat"), text("Pomiarowy", "Measuring")});
    ModeCB->setCurrentIndex(-1);
    fillValueLists();
    // Selected by code, which runs no change handler: the page reads the channel itself, once.
    ChannelNumberCB->setCurrentIndex(0);
    ChannelNumberCBChange();
}

void TVETHWSettingsForm::fillValueLists() {
    fillTenths(TempCB, FirstSetTenths, LastSetTenths);
    fillTenths(HistCB, FirstHysteresisTenths, LastHysteresisTenths);
}

void TVETHWSettingsForm::ChannelNumberCBChange() {
    const HandlerScope scope = handler(CloseLink);
    StatusLabel->clear();
    // No other channel can be chosen while this one is read.
    ChannelNumberCB->setEnabled(false);
    const int module = forms().VETHForm->moduleNumber();
    const int channel = ChannelNumberCB->currentIndex();
    if (const auto settings = askDecoded(readWChannel(module, channel), decodeWChannel))
        showChannel(*settings);
    if (const auto name = askDecoded(readWName(module, channel), decodeWName)) {
        setTextUncut(NameEdit, name->name);
        EnableBox->setChecked(name->enabled);
    }
    ChannelNumberCB->setEnabled(true);
}

void TVETHWSettingsForm::showChannel(const WChannelSettings& settings) {
    selectCode(ModeCB, settings.mode);
    TempCB->setEditText(formatGeneral(setTemperature(settings.setWord)));
    // The hysteresis shows every hundredth the module keeps.
    HistCB->setEditText(formatGeneral(settings.hysteresisWord / 100.0));
}

void TVETHWSettingsForm::SaveButtonClick() {
    const HandlerScope scope = handler(CloseLink);
    StatusLabel->clear();
    const auto settings = settingsToSave();
    if (!settings)
        return;
    const auto name = nameToSave();
    if (!name)
        return;
    const int module = forms().VETHForm->moduleNumber();
    const int channel = ChannelNumberCB->currentIndex();
    const bool settingsWritten = ask(writeWChannel(module, channel, *settings)).answered();
    if (!settingsWritten)
        StatusLabel->setText(text("Błąd zapisu ustawień", "Write settings error"));
    // The name goes even when the settings did not; its success never hides their failure.
    if (!ask(writeWName(module, channel, *name)).answered())
        StatusLabel->setText(text("Błąd zapisu nazwy", "Write name error"));
    else if (settingsWritten)
        StatusLabel->setText(text("Zapis ustawień OK", "Write settings OK"));
}

std::optional<WChannelSettings> TVETHWSettingsForm::settingsToSave() {
    const auto setWord = wordToSave(TempCB, TempLabel->text());
    if (!setWord)
        return std::nullopt;
    const auto hysteresisWord = wordToSave(HistCB, HistLabel->text());
    if (!hysteresisWord)
        return std::nullopt;
    return WChannelSettings{selectedCode(ModeCB), *setWord, *hysteresisWord};
}

std::optional<WChannelName> TVETHWSettingsForm::nameToSave() {
    const QString name = NameEdit->text().left(NameFieldSize);
    // The module keeps one byte a character: a character above U+00FF would arrive as another.
    for (const QChar c : name)
        if (c.unicode() > 0xFF) {
            showMessage(text("Nazwa zawiera znak, którego moduł nie zapisze: %1",
                             "The name holds a character the module cannot store: %1")
                            .arg(c));
            return std::nullopt;
        }
    return WChannelName{name, EnableBox->isChecked()};
}

} // namespace orvalis

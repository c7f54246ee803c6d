/*
 * Builds the VEXC page. It has a price read at the top, a settings group with interval, price, a
 * switching rule and an error rule, and test, normal and firmware buttons. Read fills the group
 * from the module, turning the stored milliseconds into minutes. Save checks each field in turn,
 * stops at the first bad one with a message, and writes all four values in one command. The two
 * error-rule boxes are set opposite by their click handlers and by a read, so once either is
 * clicked or read, exactly one is checked.
 */
#include "VEXCUnit.h"

#include "app/Dialogs.h"
#include "app/page/Controls.h"
#include "app/page/FirmwareAccess.h"
#include "app/page/PageCaptions.h"
#include "common/IntegerText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace orvalis {

using namespace vexc;

namespace {

const CaptionRow captions[] = {
    {"", "VEXC", "VEXC"},
    {"ReadRCEButton", "Odczytaj RCE", "Read RCE"},
    {"SettingsBox", "Ustawienia", "Settings"},
    {"InterwalLabel", "Interwał (min)", "Interwal (min)"},
    {"PriceLabel", "Cena", "Price"},
    {"RelayLabel", "Wyjście", "Output"},
    {"RB_MorePrice", "Załącz jak RCE wyższa", "Turn on when the RCE is higher"},
    {"RB_LowPrice", "Załącz jak RCE niższa", "Turn on when the RCE is lower"},
    {"ErrOnModeBox", "Załącz jeżeli error", "Turn ON when error"},
    {"ErrOffModeBox", "Wyłącz jeżeli error", "Turn OFF when error"},
    {"ReadButton", "Odczytaj", "Read"},
    {"SaveButton", "Zapisz", "Save"},
    {"TestButton", "Tryb testowy", "Test mode"},
    {"NormalButton", "Tryb normalny", "Normal mode"},
    {"FirmwareButton", "Firmware", "Firmware"},
};

} // namespace

TVEXCForm::TVEXCForm(QWidget* parent) : Page("VEXCForm", parent) {
    setWindowTitle(QStringLiteral("VEXC"));
    buildControls();
    fitToVisible();
}

void TVEXCForm::buildControls() {
    ReadRCEButton = place(new QPushButton(this), QStringLiteral("ReadRCEButton"), {12, 12, 130, 28});
    RCELabel = place(new QLabel(this), QStringLiteral("RCELabel"), {152, 16, 200, 20});
    SettingsBox = place(new QGroupBox(this), QStringLiteral("SettingsBox"), {12, 52, 340, 262});
    InterwalLabel = place(new QLabel(SettingsBox), QStringLiteral("InterwalLabel"), {12, 28, 120, 20});
    TimeEdit = place(new QLineEdit(SettingsBox), QStringLiteral("TimeEdit"), {140, 26, 90, 24});
    PriceLabel = place(new QLabel(SettingsBox), QStringLiteral("PriceLabel"), {12, 60, 120, 20});
    PriceEdit = place(new QLineEdit(SettingsBox), QStringLiteral("PriceEdit"), {140, 58, 90, 24});
    // Digits only while typing; a negative price the module reports is still shown.
    PriceEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), PriceEdit));
    RelayLabel = place(new QLabel(SettingsBox), QStringLiteral("RelayLabel"), {12, 92, 120, 20});
    RB_MorePrice = place(new QRadioButton(SettingsBox), QStringLiteral("RB_MorePrice"), {12, 114, 316, 22});
    RB_LowPrice = place(new QRadioButton(SettingsBox), QStringLiteral("RB_LowPrice"), {12, 138, 316, 22});
    ErrOnModeBox = place(new QCheckBox(SettingsBox), QStringLiteral("ErrOnModeBox"), {12, 170, 316, 22});
    ErrOffModeBox = place(new QCheckBox(SettingsBox), QStringLiteral("ErrOffModeBox"), {12, 194, 316, 22});
    ReadButton = place(new QPushButton(SettingsBox), QStringLiteral("ReadButton"), {12, 224, 100, 28});
    SaveButton = place(new QPushButton(SettingsBox), QStringLiteral("SaveButton"), {120, 224, 100, 28});
    TestButton = place(new QPushButton(this), QStringLiteral("TestButton"), {12, 324, 110, 28});
    NormalButton = place(new QPushButton(this), QStringLiteral("NormalButton"), {128, 324, 110, 28});
    FirmwareButton = place(new QPushButton(this), QStringLiteral("FirmwareButton"), {262, 324, 90, 28});
    applyPageCaptions(this, captions);

    connect(ReadRCEButton, &QPushButton::clicked, this, &TVEXCForm::ReadRCEButtonClick);
    connect(ReadButton, &QPushButton::clicked, this, &TVEXCForm::ReadButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TVEXCForm::SaveButtonClick);
    // Both mode buttons share one handler, which tells them apart by the pointer passed to it.
    connect(TestButton, &QPushButton::clicked, this, [this] { TestButtonClick(TestButton); });
    connect(NormalButton, &QPushButton::clicked, this, [this] { TestButtonClick(NormalButton); });
    // A click on either error box sets the other box to the opposite state.
    connect(ErrOnModeBox, &QCheckBox::clicked, this, &TVEXCForm::ErrOnModeBoxClick);
    connect(ErrOffModeBox, &QCheckBox::clicked, this, &TVEXCForm::ErrOffModeBoxClick);
    connect(FirmwareButton, &QPushButton::clicked, this, &TVEXCForm::FirmwareButtonClick);
}

void TVEXCForm::FormShow() {
    // The rule controls keep their state between showings.
    RCELabel->clear();
    TimeEdit->clear();
    PriceEdit->clear();
    applyPageCaptions(this, captions);
}

void TVEXCForm::ReadRCEButtonClick() {
    const HandlerScope scope = handler();
    const auto rce = askDecoded(readRce(), decodeRce);
    if (!rce)
        return;
    // While the module does not yet know the price, the label says so instead of showing a value.
    RCELabel->setText(rce->available ? rceText(*rce) : text("Cena nieznana", "Price not ready"));
}

void TVEXCForm::ReadButtonClick() {
    const HandlerScope scope = handler();
    const auto settings = askDecoded(readSettings(), decodeSettings);
    if (!settings)
        return;
    // The stored interval is in milliseconds. Integer division drops a part minute, so a stored
    // 1.5 minutes shows as 1.
    setTextUncut(TimeEdit, QString::number(settings->intervalMs / MsPerMinute));
    setTextUncut(PriceEdit, QString::number(settings->price));
    // Any nonzero switching rule selects the lower-price button; only 0 selects the higher-price
    // one.
    setCheckedByCode(settings->switchingRule != 0 ? RB_LowPrice : RB_MorePrice, true);
    // Its click handler sets ErrOffModeBox to the opposite.
    setCheckedByCode(ErrOnModeBox, settings->errorRule != 0);
    setCheckedByCode(ErrOffModeBox, settings->errorRule == 0);
}

std::optional<uint32_t> TVEXCForm::typedInterval() {
    const auto minutes = wholeNumber(TimeEdit->text(), 0, MaxIntervalMinutes);
    if (!minutes) {
        // Past the limit the milliseconds would wrap to a much shorter interval on the module.
        showMessage(text("Interwał (min): podaj liczbę całkowitą minut od 0 do %1",
                         "Interwal (min): enter a whole number of minutes from 0 to %1")
                        .arg(MaxIntervalMinutes));
        return std::nullopt;
    }
    // Zero is never sent: the edit is changed to 1 and 1 minute is used.
    if (*minutes == 0) {
        TimeEdit->setText(QStringLiteral("1"));
        return 1;
    }
    return uint32_t(*minutes);
}

std::optional<int32_t> TVEXCForm::typedPrice() {
    // The check uses the full int32 range, so a negative price that a read put in passes and is
    // written back.
    const auto price = wholeNumber(PriceEdit->text(), INT32_MIN, INT32_MAX);
    if (!price)
        showMessage(text("Cena: podaj liczbę całkowitą od %1 do %2", "Price: enter a whole number from %1 to %2")
                        .arg(INT32_MIN)
                        .arg(INT32_MAX));
    return price ? std::optional<int32_t>(int32_t(*price)) : std::nullopt;
}

std::optional<uint8_t> TVEXCForm::checkedSwitchingRule() const {
    // The higher-price button is rule 0 and the lower-price button is rule 1, the same coding that
    // ReadButtonClick reads back.
    if (RB_MorePrice->isChecked())
        return 0;
    if (RB_LowPrice->isChecked())
        return 1;
    return std::nullopt;
}

std::optional<uint8_t> TVEXCForm::checkedErrorRule() const {
    // The OFF box is checked first, so if both boxes were checked the rule would be 0.
    if (ErrOffModeBox->isChecked())
        return 0;
    if (ErrOnModeBox->isChecked())
        return 1;
    return std::nullopt;
}

void TVEXCForm::SaveButtonClick() {
    const HandlerScope scope = handler();
    // The checks run in order: interval, then price, then the two rules. Each failing check ends
    // the save with its own message.
    const auto minutes = typedInterval();
    if (!minutes)
        return;
    const auto price = typedPrice();
    if (!price)
        return;
    const auto switchingRule = checkedSwitchingRule();
    // The error rule is looked at only when a switching rule is chosen. If either rule is missing,
    // one generic message is shown.
    const auto errorRule = switchingRule ? checkedErrorRule() : std::nullopt;
    if (!errorRule) {
        showMessage(QStringLiteral("Error"));
        return;
    }
    // The minutes become milliseconds here, so 5 minutes is sent as 5·MsPerMinute. The reply is
    // not checked.
    ask(writeSettings(Settings{*minutes * MsPerMinute, *price, *switchingRule, *errorRule}));
}

void TVEXCForm::TestButtonClick(QPushButton* sender) {
    const HandlerScope scope = handler();
    // TestButton turns test mode on, and NormalButton turns it off.
    ask(setTestMode(sender == TestButton));
}

void TVEXCForm::ErrOnModeBoxClick() {
    // This keeps the pair opposite: checking ON unchecks OFF, and unchecking ON checks OFF.
    setCheckedByCode(ErrOffModeBox, !ErrOnModeBox->isChecked());
}

void TVEXCForm::ErrOffModeBoxClick() {
    setCheckedByCode(ErrOnModeBox, !ErrOffModeBox->isChecked());
}

void TVEXCForm::FirmwareButtonClick() {
    openFirmwarePage(Address);
}

} // namespace orvalis

/*
 * Builds the VEDN main page: three buttons in a row. One opens the settings page as a modal, and
 * the other two open the Wi-Fi add-on page and the firmware page, both aimed at vedn::Address.
 */
#include "VEDNUnit.h"

#include "SmallFrames.h"
#include "VEDNSettingsUnit.h"
#include "addons/NetworkPages.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/Controls.h"
#include "app/page/FirmwareAccess.h"
#include "app/page/PageCaptions.h"

#include <QPushButton>

namespace orvalis {

namespace {

const CaptionRow captions[] = {
    {"SettingsButton", "Ustawienia", "Settings"},
};

} // namespace

TVEDNForm::TVEDNForm(QWidget* parent) : Page("VEDNForm", parent) {
    setWindowTitle(QStringLiteral("VEDN"));
    // Only SettingsButton has a caption row. WIFI and Firmware keep the fixed text given here in
    // both languages.
    SettingsButton = place(new QPushButton(this), QStringLiteral("SettingsButton"), {12, 12, 100, 28});
    WIFIButton = place(new QPushButton(QStringLiteral("WIFI"), this), QStringLiteral("WIFIButton"), {118, 12, 80, 28});
    FirmwareButton =
        place(new QPushButton(QStringLiteral("Firmware"), this), QStringLiteral("FirmwareButton"), {204, 12, 90, 28});
    applyPageCaptions(this, captions);
    connect(SettingsButton, &QPushButton::clicked, this, &TVEDNForm::SettingsButtonClick);
    connect(FirmwareButton, &QPushButton::clicked, this, &TVEDNForm::FirmwareButtonClick);
    connect(WIFIButton, &QPushButton::clicked, this, &TVEDNForm::WIFIButtonClick);
    fitToVisible();
}

void TVEDNForm::FormShow() {
    applyPageCaptions(this, captions);
}

void TVEDNForm::SettingsButtonClick() {
    showModal(forms().VEDNSettingsForm);
}

// The module sits at its one fixed address byte.
void TVEDNForm::WIFIButtonClick() { openNetworkPage(QStringLiteral("WIFI"), vedn::Address); }

void TVEDNForm::FirmwareButtonClick() {
    openFirmwarePage(vedn::Address);
}

} // namespace orvalis

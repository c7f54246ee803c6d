/*
 * Builds the VEWP sensor addressing page. The mode buttons switch the module between addressing
 * and normal mode, and the address group is enabled only after the module answers a switch into
 * addressing mode. Change sends the current and destination addresses, then only listens, with a
 * pause between polls, until a ConfirmationWatch reaches its decision. On each show the group
 * starts disabled, and both combo boxes list addresses 1 … MaxSensors with none chosen.
 */
#include "VEWPAddressUnit.h"

#include "SmallFrames.h"
#include "app/page/Controls.h"
#include "app/page/PageCaptions.h"
#include "common/Listen.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace orvalis {

using namespace vewp;

namespace {

const CaptionRow captions[] = {
    {"", "Adresacja czujników", "Sensor addressing"},
    {"InfoLabel", "Proszę podłączyć tylko jeden czujnik", "Please connect only one sensor"},
    {"AddressModeButton", "Tryb adresacji", "Addressing mode"},
    {"NormalModeButton", "Tryb normalny", "Normal mode"},
    {"ActualAddrLabel", "Adres aktualny", "Actual address"},
    {"DestAddrLabel", "Adres docelowy", "Destination address"},
    {"ChangeButton", "Zmień", "Change"},
};

// Between the polls for the sensor's confirmation.
constexpr int PollPauseMs = 100;

} // namespace

TVEWPAddressForm::TVEWPAddressForm(QWidget* parent) : Page("VEWPAddressForm", parent) {
    InfoLabel = place(new QLabel(this), QStringLiteral("InfoLabel"), {12, 12, 330, 20});
    AddressModeButton = place(new QPushButton(this), QStringLiteral("AddressModeButton"), {12, 40, 160, 28});
    NormalModeButton = place(new QPushButton(this), QStringLiteral("NormalModeButton"), {182, 40, 160, 28});
    AddrGB = place(new QGroupBox(this), QStringLiteral("AddrGB"), {12, 78, 330, 150});
    ActualAddrLabel = place(new QLabel(AddrGB), QStringLiteral("ActualAddrLabel"), {12, 28, 150, 20});
    ActualAddrCB = place(new QComboBox(AddrGB), QStringLiteral("ActualAddrCB"), {170, 26, 60, 24});
    DestAddrLabel = place(new QLabel(AddrGB), QStringLiteral("DestAddrLabel"), {12, 60, 150, 20});
    DestAddrCB = place(new QComboBox(AddrGB), QStringLiteral("DestAddrCB"), {170, 58, 60, 24});
    ChangeButton = place(new QPushButton(AddrGB), QStringLiteral("ChangeButton"), {12, 92, 100, 28});
    StatusLabel = place(new QLabel(AddrGB), QStringLiteral("StatusLabel"), {120, 96, 200, 20});
    applyPageCaptions(this, captions);
    connect(AddressModeButton, &QPushButton::clicked, this, &TVEWPAddressForm::AddressModeButtonClick);
    connect(NormalModeButton, &QPushButton::clicked, this, &TVEWPAddressForm::NormalModeButtonClick);
    connect(ChangeButton, &QPushButton::clicked, this, &TVEWPAddressForm::ChangeButtonClick);
    fitToVisible();
}

void TVEWPAddressForm::FormShow() {
    // The group is disabled on every show, so Change can be reached only after an answered switch
    // to addressing mode during this showing.
    AddrGB->setEnabled(false);
    StatusLabel->hide();
    applyPageCaptions(this, captions);
    for (QComboBox* box : {ActualAddrCB, DestAddrCB}) {
        box->clear();
        for (int address = 1; address <= MaxSensors; ++address)
            box->addItem(QString::number(address));
        box->setCurrentIndex(-1);
    }
}

void TVEWPAddressForm::setMode(bool addressing) {
    // With no answer the group keeps its state, so a failed switch to normal mode leaves it
    // enabled.
    if (ask(vewp::setMode(addressing)).answered())
        AddrGB->setEnabled(addressing);
}

void TVEWPAddressForm::AddressModeButtonClick() {
    setMode(true);
}

void TVEWPAddressForm::NormalModeButtonClick() {
    setMode(false);
}

void TVEWPAddressForm::ChangeButtonClick() {
    // The error text is set first and stays if either address is still unchosen.
    StatusLabel->setText(text("Błąd parametrów", "Parameters Error"));
    StatusLabel->show();
    if (ActualAddrCB->currentIndex() < 0 || DestAddrCB->currentIndex() < 0)
        return;
    // Once both addresses are chosen, the error text gives way to an empty label until a verdict
    // arrives.
    StatusLabel->clear();
    // The acknowledgement itself is not looked at; a confirmation right behind it counts.
    ConfirmationWatch watch;
    watch.takeAcknowledgement(
        askRaw(exchange(), changeAddress(ActualAddrCB->currentIndex() + 1, DestAddrCB->currentIndex() + 1)).bytes);
    // The loop has no count of its own; it runs until the watch reports that it is done.
    while (!watch.done()) {
        exchange().Delayms(PollPauseMs);
        // Each poll only listens for up to Timeout and sends no request, because the sensor's
        // confirmation arrives without being asked for.
        watch.takePoll(listen(exchange(), Timeout).bytes);
    }
    // A verdict other than Success or Fail leaves the label empty.
    if (watch.verdict() == ConfirmationWatch::Verdict::Success)
        StatusLabel->setText(text("Sukces", "Success"));
    else if (watch.verdict() == ConfirmationWatch::Verdict::Fail)
        StatusLabel->setText(QStringLiteral("Fail"));
}

} // namespace orvalis

/*
 * The constructor builds the Supla group inherited from SuplaPage and then this page's GPRS group,
 * wires the four buttons, and binds Ctrl+G to the GUID page. Showing the page empties every field,
 * applies the captions, reads the GPRS settings, waits, and then reads the Supla record. All
 * frames go to the address the add-on host reports, since the add-on answers at its module's
 * address. OpenGUIDPage records "GSM" in Module before it opens the GUID page, which reads Module
 * to choose its target.
 */
#include "GSMSuplaUnit.h"

#include "GUIDUnit.h"
#include "NetworkFrames.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/Controls.h"
#include "app/page/CtrlKeys.h"
#include "app/page/WindowDrag.h"
#include "link/Exchange.h"
#include "app/page/AddonHost.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

namespace {

// Each row gives a control's object name, then its Polish and English caption; FormShow hands the
// table to applySuplaCaptions.
const CaptionRow captions[] = {
    {"", "Supla", "Supla"},
    {"UseSupplaBox", "Użyj \"Supla\"", "Use \"Supla\""},
    {"UserLabel", "Użytkownik", "User"},
    {"PassLabel", "Hasło", "Password"},
    {"ReadGPRSButton", "Odczytaj", "Read"},
    {"SaveGPRSButton", "Zapisz", "Save"},
};

// The module takes a moment between its GPRS and Supla answers.
constexpr int GprsToSuplaPauseMs = 100;

} // namespace

TGSMSuplaForm::TGSMSuplaForm(QWidget* parent) : SuplaPage("GSMSuplaForm", Server::Shown, parent) {
    setWindowTitle(QStringLiteral("Supla"));
    passwordText = supla::PasswordText::ZerosLeftOut;
    // The Supla group takes the left column at 8,8, and buildGprsGroup puts the GPRS group to its
    // right at x 400.
    buildSuplaGroup({8, 8, 384, rowTop(8)}, 0);
    buildGprsGroup();
    dragWindowBy(SuplaGB);
    dragWindowBy(GPRSGB);
    connect(ReadGPRSButton, &QPushButton::clicked, this, &TGSMSuplaForm::ReadGPRSButtonClick);
    connect(SaveGPRSButton, &QPushButton::clicked, this, &TGSMSuplaForm::SaveGPRSButtonClick);
    connect(ReadSuplaButton, &QPushButton::clicked, this, &TGSMSuplaForm::ReadSuplaButtonClick);
    connect(SaveSuplaButton, &QPushButton::clicked, this, &TGSMSuplaForm::SaveSuplaButtonClick);
    // Ctrl+G opens the GUID page aimed at this page's module.
    onCtrlKey(this, Qt::Key_G, [this] { OpenGUIDPage(); });
    fitToVisible();
}

void TGSMSuplaForm::buildGprsGroup() {
    GPRSGB = place(new QGroupBox(QStringLiteral("GPRS"), this), QStringLiteral("GPRSGB"), {400, 8, 300, rowTop(4)});
    // Each row pairs a label, set 3 px lower than the edit so its text lines up, with an edit
    // whose typing is capped at the field's byte size.
    auto row = [this](const char* labelName, const char* editName, int row) {
        auto* label = place(new QLabel(GPRSGB), QString::fromLatin1(labelName), {10, rowTop(row) + 3, 90, 18});
        auto* edit = place(new QLineEdit(GPRSGB), QString::fromLatin1(editName), {100, rowTop(row), 190, 24});
        setTypingLimit(edit, network::GprsFieldBytes);
        return std::pair{label, edit};
    };
    std::tie(APNLabel, APNEdit) = row("APNLabel", "APNEdit", 0);
    std::tie(UserLabel, UserEdit) = row("UserLabel", "UserEdit", 1);
    std::tie(PassLabel, PassEdit) = row("PassLabel", "PassEdit", 2);
    // The buttons go in row 3, 4 px lower, below the three edits.
    ReadGPRSButton = place(new QPushButton(QStringLiteral("Read"), GPRSGB), QStringLiteral("ReadGPRSButton"),
                           {100, rowTop(3) + 4, 90, 28});
    SaveGPRSButton = place(new QPushButton(QStringLiteral("Save"), GPRSGB), QStringLiteral("SaveGPRSButton"),
                           {200, rowTop(3) + 4, 90, 28});
}

uint8_t TGSMSuplaForm::suplaAddress() const {
    // The add-on has no address of its own, so the module address reported by the add-on host is
    // used for both GPRS and Supla frames.
    return forms().addonHost->addonAddress();
}

void TGSMSuplaForm::FormShow() {
    const HandlerScope scope = handler();
    // These captions are the same in both languages, so they are set here rather than in the
    // table.
    GUIDLabel->setText(QStringLiteral("GUID"));
    GPRSGB->setTitle(QStringLiteral("GPRS"));
    APNLabel->setText(QStringLiteral("APN"));
    // Emptied first, so a read that fails leaves the fields blank instead of showing values from
    // an earlier visit.
    for (QLineEdit* edit : {APNEdit, UserEdit, PassEdit})
        edit->clear();
    clearSuplaRecord();
    applySuplaCaptions(captions);
    // GPRS is read first, then the page pauses for GprsToSuplaPauseMs before the Supla read.
    ReadGPRSButtonClick();
    exchange().Delayms(GprsToSuplaPauseMs);
    ReadSuplaButtonClick();
}

void TGSMSuplaForm::ReadGPRSButtonClick() {
    const HandlerScope scope = handler();
    const auto gprs = askDecoded(network::readGprs(suplaAddress()), network::decodeGprs);
    // With no decoded answer the edits keep what they hold, which is blank when the call comes
    // from FormShow.
    if (!gprs)
        return;
    setTextUncut(APNEdit, gprs->accessPoint);
    setTextUncut(UserEdit, gprs->user);
    setTextUncut(PassEdit, gprs->password);
}

void TGSMSuplaForm::SaveGPRSButtonClick() {
    const HandlerScope scope = handler();
    // The module's answer carries nothing to report.
    ask(network::writeGprs(suplaAddress(), {APNEdit->text(), UserEdit->text(), PassEdit->text()}));
}

void TGSMSuplaForm::ReadSuplaButtonClick() {
    const HandlerScope scope = handler();
    // The Supla buttons stay off for the read, which uses supla::ReadTimeout, and come back on
    // whatever the read returns.
    enableSuplaButtons(false);
    readSuplaRecord(supla::ReadTimeout);
    enableSuplaButtons(true);
}

void TGSMSuplaForm::SaveSuplaButtonClick() {
    const HandlerScope scope = handler();
    saveSuplaRecord();
}

void TGSMSuplaForm::OpenGUIDPage() {
    // This must be set before the page is shown, because TGUIDForm::address reads Module to pick
    // its target; "GSM" falls to the add-on host's address.
    Module = QStringLiteral("GSM");
    showModal(forms().GUIDForm);
}

} // namespace orvalis

/*
 * Builds and drives the Supla group shared by the WIFI, LAN and GSM Supla pages. The constructor
 * creates the controls, buildSuplaGroup places them on a 32-pixel row grid, and each read or save
 * step exchanges one request with the module at the page's suplaAddress. Reads fill the edits from
 * decoded answers. A save first fills and checks the typed values, then writes credentials, server
 * and device name in turn, each only when the previous one was answered. Server, port and use-flag
 * controls exist only when built with Server::Shown: layout, captions and clearing check them for
 * null, while the server read, the save checks and the server write use them directly.
 */
#include "SuplaPage.h"

#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "app/page/PageCaptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace supla;

namespace {

// Column grid of the group: labels at x 10 and 130 wide, edits at x 142 and 230 wide, so a row
// spans x 10 to 372.
constexpr int LabelLeft = 10;
constexpr int LabelWidth = 130;
constexpr int EditLeft = 142;
constexpr int EditWidth = 230;
constexpr int RowHeight = 24;

// Captions are looked up by object name; these rows are on every Supla page, the server rows below
// only where the server controls exist.
const CaptionRow recordCaptions[] = {
    {"SuplaGB", "SUPLA konfiguracja", "SUPLA configuration"},
    {"LocalizationLabel", "ID lokalizacji", "Localization ID"},
    {"LocalizationPassLabel", "Hasło", "Password"},
    {"DeviceNameLabel", "Nazwa urządzenia", "Device name"},
    {"ReadSuplaButton", "Odczytaj", "Read"},
    {"SaveSuplaButton", "Zapisz", "Save"},
};

const CaptionRow serverCaptions[] = {
    {"SerwerLabel", "Adres serwera", "Server address"},
    {"PortLabel", "Port serwera", "Server port"},
};

} // namespace

SuplaPage::SuplaPage(const char* objectName, Server server, QWidget* parent) : Page(objectName, parent) {
    // Controls are created with empty geometry; buildSuplaGroup places them once the page knows
    // its layout.
    SuplaGB = place(new QGroupBox(this), QStringLiteral("SuplaGB"), {});
    // Each row makes a label and an edit in the group, named so captions and findChild can reach
    // them; only the edit is returned, so the labels are fetched by name afterwards.
    auto row = [this](const char* labelName, const char* editName) {
        place(new QLabel(SuplaGB), QString::fromLatin1(labelName), {});
        return place(new QLineEdit(SuplaGB), QString::fromLatin1(editName), {});
    };
    LocalizationEdit = row("LocalizationLabel", "LocalizationEdit");
    LocalizationPassEdit = row("LocalizationPassLabel", "LocalizationPassEdit");
    if (server == Server::Shown) {
        SerwerEdit = row("SerwerLabel", "SerwerEdit");
        PortEdit = row("PortLabel", "PortEdit");
        SerwerLabel = SuplaGB->findChild<QLabel*>(QStringLiteral("SerwerLabel"));
        PortLabel = SuplaGB->findChild<QLabel*>(QStringLiteral("PortLabel"));
        UseSupplaBox = place(new QCheckBox(SuplaGB), QStringLiteral("UseSupplaBox"), {});
        // The port edit takes at most PortBytes (5) characters, enough for 65535.
        setTypingLimit(PortEdit, PortBytes);
    }
    DeviceNameEdit = row("DeviceNameLabel", "DeviceNameEdit");
    LocalizationLabel = SuplaGB->findChild<QLabel*>(QStringLiteral("LocalizationLabel"));
    LocalizationPassLabel = SuplaGB->findChild<QLabel*>(QStringLiteral("LocalizationPassLabel"));
    DeviceNameLabel = SuplaGB->findChild<QLabel*>(QStringLiteral("DeviceNameLabel"));
    GUIDLabel = place(new QLabel(QStringLiteral("GUID"), SuplaGB), QStringLiteral("GUIDLabel"), {});
    GLabel = place(new QLabel(SuplaGB), QStringLiteral("GLabel"), {});
    // Selectable so the shown GUID text can be copied with the mouse.
    GLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ReadSuplaButton = place(new QPushButton(QStringLiteral("Read"), SuplaGB), QStringLiteral("ReadSuplaButton"), {});
    SaveSuplaButton = place(new QPushButton(QStringLiteral("Save"), SuplaGB), QStringLiteral("SaveSuplaButton"), {});
    // Sixteen characters hold any signed 32-bit ID, such as -2147483648 (11 characters); the
    // password and name limits match their record field sizes.
    setTypingLimit(LocalizationEdit, 16);
    setTypingLimit(LocalizationPassEdit, LocationPasswordBytes);
    setTypingLimit(DeviceNameEdit, DeviceNameBytes);
}

// Row n starts 24 + 32·n pixels into the group: row 0 at 24, row 5 at 184.
int SuplaPage::rowTop(int row) {
    return 24 + 32 * row;
}

// Rows run in order: location, password, server and port when present, device name, use flag when
// present, then the GUID. With firstRow 0 and server controls, the GUID is on row 6 and the page's
// rows start at 7. With pageRows 2, the buttons go on row 9 at y 24 + 288 + 4 = 316. Without
// server controls, the GUID is on row 3 and 4 is returned.
int SuplaPage::buildSuplaGroup(QRect geometry, int firstRow, int pageRows) {
    SuplaGB->setGeometry(geometry);
    int row = firstRow;
    auto placeRow = [&row](QLabel* label, QWidget* edit) {
        // Labels sit 3 pixels below their edit, so the 18-pixel text is centred on the 24-pixel
        // edit.
        label->setGeometry(LabelLeft, rowTop(row) + 3, LabelWidth, 18);
        edit->setGeometry(EditLeft, rowTop(row), EditWidth, RowHeight);
        ++row;
    };
    placeRow(LocalizationLabel, LocalizationEdit);
    placeRow(LocalizationPassLabel, LocalizationPassEdit);
    if (SerwerEdit) {
        placeRow(SerwerLabel, SerwerEdit);
        placeRow(PortLabel, PortEdit);
    }
    placeRow(DeviceNameLabel, DeviceNameEdit);
    if (UseSupplaBox)
        UseSupplaBox->setGeometry(LabelLeft, rowTop(row++), EditLeft + EditWidth - LabelLeft, RowHeight);
    GUIDLabel->setGeometry(LabelLeft, rowTop(row) + 3, 50, 18);
    GLabel->setGeometry(LabelLeft + 50, rowTop(row) + 3, EditLeft + EditWidth - LabelLeft - 50, 18);
    // The GUID row is used up before the page rows start, so the returned row is the first one
    // below it.
    const int firstPageRow = ++row;
    row += pageRows;
    ReadSuplaButton->setGeometry(EditLeft, rowTop(row) + 4, 110, 28);
    SaveSuplaButton->setGeometry(EditLeft + EditWidth - 110, rowTop(row) + 4, 110, 28);
    return firstPageRow;
}

// The page's own rows are applied last, after the shared and server captions.
void SuplaPage::applySuplaCaptions(std::span<const CaptionRow> pageRows) {
    applyPageCaptions(this, recordCaptions);
    if (SerwerEdit)
        applyPageCaptions(this, serverCaptions);
    applyPageCaptions(this, pageRows);
}

void SuplaPage::clearSuplaRecord() {
    GLabel->clear();
    // Server and port edits are null on a page without server controls and are skipped.
    for (QLineEdit* edit : {LocalizationEdit, LocalizationPassEdit, SerwerEdit, PortEdit, DeviceNameEdit})
        if (edit)
            edit->clear();
    if (UseSupplaBox)
        setCheckedByCode(UseSupplaBox, false);
}

// Decodes with the page's passwordText. When askDecoded yields nothing the edits keep their text,
// and false stops the caller's chain.
bool SuplaPage::readSuplaCredentials(int timeout) {
    const auto credentials = askDecoded(readCredentials(suplaAddress(), timeout),
                                        [this](auto bytes) { return decodeCredentialsAs(bytes, passwordText); });
    if (!credentials)
        return false;
    // The ID is shown in decimal, so -5 becomes "-5", the form locationIdEntry parses back.
    setTextUncut(LocalizationEdit, QString::number(credentials->locationId));
    setTextUncut(LocalizationPassEdit, credentials->locationPassword);
    GLabel->setText(guidText(credentials->guid));
    return true;
}

// Uses the server controls without a null check, so only pages built with Server::Shown may call
// it.
bool SuplaPage::readSuplaServer() {
    const auto server = askDecoded(readServer(suplaAddress()), decodeServer);
    if (!server)
        return false;
    SerwerEdit->setText(server->name);
    setTextUncut(PortEdit, server->port);
    setCheckedByCode(UseSupplaBox, server->use);
    return true;
}

bool SuplaPage::readSuplaDeviceName() {
    const auto name = askDecoded(readDeviceName(suplaAddress()), decodeDeviceName);
    if (!name)
        return false;
    setTextUncut(DeviceNameEdit, *name);
    return true;
}

// Short-circuit order: the server is read only after the credentials were answered, and the device
// name only after the server. It includes the server read, so it needs the server controls.
void SuplaPage::readSuplaRecord(int credentialsTimeout) {
    if (readSuplaCredentials(credentialsTimeout) && readSuplaServer())
        readSuplaDeviceName();
}

void SuplaPage::saveSuplaRecord() {
    // Empty port and ID become "0" before the checks, so an empty port passes checkPort and an
    // empty ID is written as 0.
    fillEmptySuplaEdits();
    // All checks run before any frame or button change, so a refusal leaves the module and the
    // buttons as they were.
    if (!serverEntryAccepted())
        return;
    const auto locationId = locationIdEntry();
    if (!locationId)
        return;
    // The buttons are disabled across the chain of writes and enabled again after it, whichever
    // step went unanswered.
    enableSuplaButtons(false);
    if (writeSuplaCredentials(*locationId) && writeSuplaServer())
        writeSuplaDeviceName();
    enableSuplaButtons(true);
}

void SuplaPage::fillEmptySuplaEdits() {
    // A null port edit, on a page without server controls, is skipped.
    for (QLineEdit* edit : {PortEdit, LocalizationEdit})
        if (edit && edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
}

bool SuplaPage::serverEntryAccepted() {
    // A port the module cannot use, or a server name it would cut, is refused before any frame:
    // writing the credentials first would leave the record half changed.
    switch (checkPort(PortEdit->text())) {
    case PortCheck::OutOfRange:
        showMessage(QStringLiteral("Port Error"));
        return false;
    case PortCheck::NotNumber:
        showMessage(
            text("Port serwera: „%1” nie jest liczbą.", "Server port: '%1' is not a number.").arg(PortEdit->text()),
            Dialogs::Icon::Error);
        return false;
    case PortCheck::Ok:
        break;
    }
    // Counted in QString characters against ServerBytes (32): a 33-character name is refused.
    if (SerwerEdit->text().size() > ServerBytes) {
        showMessage(text("Adres serwera: najwyżej 32 znaki.", "Server address: at most 32 characters."),
                    Dialogs::Icon::Error);
        return false;
    }
    return true;
}

// On text that is not a number or is out of range, the message quotes the text as typed, and the
// empty result stops the save.
std::optional<int32_t> SuplaPage::locationIdEntry() {
    const auto id = parseLocationId(LocalizationEdit->text());
    if (!id)
        showMessage(text("ID lokalizacji: „%1” nie jest liczbą całkowitą od -2147483648 do 2147483647.",
                         "Localization ID: '%1' is not a whole number from -2147483648 to 2147483647.")
                        .arg(LocalizationEdit->text()),
                    Dialogs::Icon::Error);
    return id;
}

bool SuplaPage::writeSuplaCredentials(int32_t locationId) {
    // Each write returns whether the module answered, which decides whether saveSuplaRecord goes
    // on.
    return ask(writeCredentials(suplaAddress(), locationId, LocalizationPassEdit->text())).answered();
}

bool SuplaPage::writeSuplaServer() {
    return ask(writeServer(suplaAddress(), SerwerEdit->text(), PortEdit->text(), UseSupplaBox->isChecked())).answered();
}

bool SuplaPage::writeSuplaDeviceName() {
    return ask(writeDeviceName(suplaAddress(), DeviceNameEdit->text())).answered();
}

void SuplaPage::enableSuplaButtons(bool enabled) {
    ReadSuplaButton->setEnabled(enabled);
    SaveSuplaButton->setEnabled(enabled);
}

// Static: it only asks the user and reads or changes no page state.
bool SuplaPage::defaultSettingsConfirmed() {
    return askYesNo(QStringLiteral("Default settings???"), QStringLiteral("Query"));
}

} // namespace orvalis

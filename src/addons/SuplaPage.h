#pragma once
// The base of the pages that carry a module's Supla registration record (WIFI, LAN, GSM Supla):
// the "SUPLA configuration" group with its controls, and the record's read and write steps that
// every such page runs in its own order.

#include "SuplaFrames.h"
#include "app/Language.h"
#include "app/page/Page.h"

#include <optional>
#include <span>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

class SuplaPage : public Page {
    Q_OBJECT
public:
    QGroupBox* SuplaGB = nullptr;
    QLabel* LocalizationLabel = nullptr;
    QLineEdit* LocalizationEdit = nullptr;
    QLabel* LocalizationPassLabel = nullptr;
    QLineEdit* LocalizationPassEdit = nullptr;
    // Server, port and use flag: not on the LAN page (null there).
    QLabel* SerwerLabel = nullptr;
    QLineEdit* SerwerEdit = nullptr;
    QLabel* PortLabel = nullptr;
    QLineEdit* PortEdit = nullptr;
    QCheckBox* UseSupplaBox = nullptr;
    QLabel* DeviceNameLabel = nullptr;
    QLineEdit* DeviceNameEdit = nullptr;
    QLabel* GUIDLabel = nullptr;
    QLabel* GLabel = nullptr;
    QPushButton* ReadSuplaButton = nullptr;
    QPushButton* SaveSuplaButton = nullptr;

protected:
    enum class Server { Shown, Absent };
    SuplaPage(const char* objectName, Server server, QWidget* parent);

    // Byte 0 of every request of the page.
    virtual uint8_t suplaAddress() const = 0;
    // How the page reads the location password's bytes.
    supla::PasswordText passwordText = supla::PasswordText::UpToFirstZero;

    // The group at `geometry`, its rows from `firstRow` on (rows before it are the page's own,
    // placed with rowTop), then `pageRows` rows of the page below the GUID, whose first row this
    // returns, and the Read and Save buttons below them.
    int buildSuplaGroup(QRect geometry, int firstRow, int pageRows = 0);
    static int rowTop(int row);
    // The captions of the group's controls, in the interface language, with the page's own rows.
    void applySuplaCaptions(std::span<const CaptionRow> pageRows);

    // Empties the record's edits and the GUID, clears the use flag.
    void clearSuplaRecord();
    // One read each; false when the module did not answer (the page stops its chain there).
    bool readSuplaCredentials(int timeout);
    bool readSuplaServer();
    bool readSuplaDeviceName();
    // Credentials, server, device name, stopping at the first silence.
    void readSuplaRecord(int credentialsTimeout);
    // The typed record checked, then credentials, server and device name written, stopping at
    // the first silence; the Supla buttons are disabled meanwhile and enabled again however it
    // ends.
    void saveSuplaRecord();

    // Puts "0" into an empty port or location ID edit, as the record's Save does first.
    void fillEmptySuplaEdits();
    // The typed port and server, or a message and false: a port above 65535 ("Port Error") or not
    // a number, a server name over 32 characters. Nothing is sent then.
    bool serverEntryAccepted();
    // The typed location ID, or a message naming the field and none.
    std::optional<int32_t> locationIdEntry();

    // One write each; false when the module did not answer.
    bool writeSuplaCredentials(int32_t locationId);
    bool writeSuplaServer();
    bool writeSuplaDeviceName();

    void enableSuplaButtons(bool enabled);
    // Asks "Default settings???" (caption "Query"); true for Yes.
    static bool defaultSettingsConfirmed();
};

} // namespace orvalis

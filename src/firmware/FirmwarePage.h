#pragma once
// The firmware page both variants are: switch the module into its bootloader, erase its flash,
// program it from an Intel HEX file and switch it back. TFirmwareForm and TVETHFirmwareForm
// differ only in what their Traits and the two hooks below say.

#include "FirmwareRun.h"
#include "link/USB.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvalis {

class DropDownComboBox;
class Exchange;

class FirmwarePage : public QDialog {
    Q_OBJECT
public:
    struct Traits {
        const char* objectName;
        int versionTimeout;
        int bootTimeout;
        int applicationTimeout;
        int recordTimeout;
        // Programming goes on after a record left unanswered, and the end says how many failed.
        bool goOnAfterFailure;
    };

    FirmwarePage(const Traits& traits, QWidget* parent);

    QPushButton* OpenFileButton = nullptr;
    QPushButton* FirmwareVersionButton = nullptr;
    QLabel* FirmwareVersionLabel = nullptr;
    QLabel* SciezkaLabel = nullptr;
    DropDownComboBox* DevComboBox = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* BootModeButton = nullptr;
    QPushButton* ApkModeButton = nullptr;
    QPushButton* EraseFlashButton = nullptr;
    QPushButton* ProgrammingButton = nullptr;
    QLabel* PercentLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The maker's USB devices behind the items of the last drop-down, by item index.
    HIDDeviceList usbDevices;

    void FormShow();
    void DevComboBoxDropDown();
    void DevComboBoxSelect(int index);
    void OpenFileButtonClick();
    void FirmwareVersionButtonClick();
    void BootModeButtonClick();
    void ApkModeButtonClick();
    void EraseFlashButtonClick();
    void ProgrammingButtonClick();

    bool programming() const { return run_.running(); }

    // Settings.ini keeps the folder of the last HEX file here, apart from the link settings.
    static constexpr const char* FolderSection = "Firmware";
    static constexpr const char* FolderKey = "LastFolder";

protected:
    // The address byte of every request of the page.
    virtual uint8_t addressByte() const = 0;
    // The buttons the page enables when shown on a link other than USB.
    virtual void enableForSerialOrNetwork() = 0;

    static bool overUsb();

    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    // One short request with no payload; true when anything came back, with at least `needBytes`.
    bool command(uint8_t code, int timeout, int needBytes = 3);
    void setModeButtons(bool enabled);
    // Asked while a run is on: true when the user wants it to stop after the current record.
    bool confirmStop();
    void showProgress(const HexDataRecord& record, int textLength);
    void finishRun(const RunOutcome& outcome);
    QString startFolder() const;
    void rememberFolder(const QString& file);

    const Traits traits_;
    FirmwareRun run_;
    bool closeAfterRun_ = false;
    bool folderWriteFailureShown_ = false;
};

} // namespace orvalis

#pragma once
// The connection dialog: the link and its device, port or network address, the interface
// language, and the bus address of a USB module. Its choices are kept in Settings.ini.

#include "link/USB.h"

#include <QComboBox>
#include <QDialog>
#include <cstdint>
#include <optional>
#include <span>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvalis {

class IniFile;

// A combo box that says when its list is about to drop down, so the list can be filled then.
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void dropDown();
};

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    QGroupBox* CommunicationGB = nullptr;
    QRadioButton* USBRB = nullptr;
    QRadioButton* D2XXRB = nullptr;
    QLabel* D2XXBackendLabel = nullptr;
    QRadioButton* COMRB = nullptr;
    QRadioButton* ETHRB = nullptr;
    DropDownComboBox* DeviceComboBox = nullptr;
    QLineEdit* IPEdit = nullptr;
    QLineEdit* PortEdit = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* ReadAddressButton = nullptr;
    QPushButton* SaveAddressButton = nullptr;
    QComboBox* AddressCB = nullptr;
    QGroupBox* LanguageGB = nullptr;
    QRadioButton* POLRB = nullptr;
    QRadioButton* ENGRB = nullptr;

    // The USB devices behind the items of the last drop-down, by item index.
    HIDDeviceList usbDevices;

    void FormShow();
    void USBRBClick();
    void DeviceComboBoxDropDown();
    void DeviceComboBoxSelect(int index);
    void SaveButtonClick();
    void POLRBClick();
    void IPEditKeyPress(QChar& Key);
    void ReadAddressButtonClick();
    void SaveAddressButtonClick();
    bool FormKeyDown(QKeyEvent* Key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildCommunication();
    void buildAddress();
    void buildLanguage();
    // Shows or hides ReadAddressButton, SaveAddressButton and AddressCB together.
    void setAddressControlsVisible(bool visible);
    // Devices of these families have no bus address to set.
    static bool hasNoAddress(const QString& deviceName);
    // Writes one key; tells the user once when Settings.ini cannot be written.
    bool write(IniFile& ini, const QString& section, const QString& key, const QString& value);
    // False, with the refusal shown, when no item of the list was picked.
    bool deviceChosen(const char* refusal);
    void selectLink(IniFile& ini, const QString& link);
    // VELM, VETH, VEAS and VECK on, VEDN and VEXC off; VEWP as given, or kept when not.
    void enableSerialFamilies(std::optional<bool> vewp);
    void saveCom(IniFile& ini);
    void saveUsb(IniFile& ini);
    void saveD2xx(IniFile& ini);
    void saveEth(IniFile& ini);
    // Sends an address command to module 0 of the device's family over USB and reads the
    // answer into TBuff; true when it came back with a right checksum.
    bool addressExchange(uint8_t command, std::span<const uint8_t> payload);
    void showBackendName();

    QButtonGroup* linkGroup_ = nullptr;
    QButtonGroup* languageGroup_ = nullptr;
    bool writeFailureShown_ = false;
};

} // namespace orvalis

#pragma once
// The main window: one button per module family, the Options button, and the link every page
// talks through.

#include "link/D2xxAdapters.h"
#include "link/Exchange.h"
#include "link/USB.h"

#include <QWidget>
#include <memory>
#include <span>

class QPushButton;

namespace orvalis {

class SerialLink;
class TcpLink;
class UsbLink;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr const char* Version = "1.60";

    QPushButton* OptionsButton = nullptr;
    QPushButton* VELMButton = nullptr;
    QPushButton* VETHButton = nullptr;
    QPushButton* VEASButton = nullptr;
    QPushButton* VECKButton = nullptr;
    QPushButton* VEDNButton = nullptr;
    QPushButton* VEWPButton = nullptr;
    QPushButton* VEXCButton = nullptr;

    // The exchange and its link state; the fields below name its parts as pages know them.
    Exchange exchange;
    SerialLink* SerialPort;
    TcpLink* TCPIP;
    Exchange::Buffer& TBuff;
    bool& RecvData;
    QString& Polaczenie;
    QString& PortCOM;

    bool D2XXOpen = false;
    QString Language;
    // The USB HID module, named "Tavelo"; its reader thread starts with the first open.
    USB_HID* USB_Device = nullptr;
    QString HIDSelectedDevice;
    QString D2XXDescription;
    int D2XXNumber = 0;
    uint8_t DeviceAdress = 0;
    QString ModuleSymbol;

    // The D2XX adapters, once the D2XX layer is plugged in; without it no adapter is found.
    D2xxAdapters* d2xxAdapters = nullptr;

    void SendData(std::span<const uint8_t> Buffer) { exchange.SendData(Buffer); }
    void SendData_USB(std::span<const uint8_t> Buffer) { exchange.SendData_USB(Buffer); }
    void ReadData(std::span<uint8_t> Buffer, int Timeout, QString& S) { exchange.ReadData(Buffer, Timeout, S); }
    bool ReadData_USBHID(std::span<uint8_t> Buffer, QString& S) { return exchange.ReadData_USBHID(Buffer, S); }
    void Delayms(int Times) { exchange.Delayms(Times); }

    // Creates the USB device object and the D2XX layer and plugs them into the exchange.
    void FormCreate();
    void FormDestroy();
    void FormShow();
    void UpdateLanguage();

    void VELMButtonClick();
    void VETHButtonClick();
    void VEASButtonClick();
    void VECKButtonClick();
    void VEDNButtonClick();
    void VEWPButtonClick();
    void VEXCButtonClick();
    void OptionsButtonClick();

    // Enables only the first button of `order` whose family code the device name contains
    // (letter case significant); none when it contains no code.
    static void enableFamilyNamedIn(const QString& deviceName, std::span<QPushButton* const> order);
    // Finds the adapter with the saved description: every adapter is visited and the last match
    // wins; it is opened once to set 19200 baud.
    void lookupD2XXDevice();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* makeButton(const char* name, const QString& caption, QRect geometry);
    void setFamilyButtons(bool velm, bool veth, bool veas, bool veck, bool vewp, bool vedn, bool vexc);

    std::unique_ptr<UsbLink> usbLink_;
};

} // namespace orvalis

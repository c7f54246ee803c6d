#pragma once
// A USB HID module: lists the devices of one maker, opens one by its device path, writes a frame
// as one 64-byte output report, and collects input reports with a reader thread.
//
// The reader thread owns the read handle; the user-interface thread owns the write handle. Each
// report the reader gets is handed to the user-interface thread by a queued call, so
// reciveData is touched by that thread only.

#include "HidBackend.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace orvalis {

// One listed device.
class TDeviceInfo {
public:
    TDeviceInfo() = default;
    TDeviceInfo(QString P, uint32_t V, uint32_t ID, QString M, QString Pr, QString SN)
        : Path(std::move(P)), VID(V), PID(ID), Manufacturer(std::move(M)), Product(std::move(Pr)),
          SerialNumber(std::move(SN)) {}

    QString getpath() const { return Path; }

    QString Path;
    uint32_t VID = 0;
    uint32_t PID = 0;
    QString Manufacturer;
    QString Product;
    QString SerialNumber;
};

// One entry of a device list: the text shown and the device behind it.
struct HIDDeviceItem {
    QString text;
    TDeviceInfo device;
};
using HIDDeviceList = std::vector<HIDDeviceItem>;

class USB_HID : public QObject {
    Q_OBJECT
public:
    static constexpr int ReportSize = 64;
    // The maker of the tool's modules, as their devices give it.
    static constexpr const char* TaveloManufacturer = "Tavelo Electronics";
    // The reader waits in slices of this length so that it notices a stop or close quickly.
    static constexpr int ReadSliceMs = 100;

    explicit USB_HID(QString nazwa, QObject* parent = nullptr);
    ~USB_HID() override;
    USB_HID(const USB_HID&) = delete;
    USB_HID& operator=(const USB_HID&) = delete;

    // False when already open or when the device cannot be opened (openFailure() says why).
    bool open(const QString& path);
    bool close();
    // Both handles held and the device still there; when not, the device is closed.
    bool connected();
    bool isOpen() const { return writeHandle_ != nullptr; }
    // One output report: report number 0, then dane[0 … 63] (zeros beyond a shorter dane).
    // hidraw writes complete or fail at once, so the timeout bounds nothing here.
    bool WriteData(std::span<const uint8_t> dane, int timeout);
    // Clears what arrived, waits timeout + 1 ms while events run, returns what arrived meanwhile.
    QByteArray read(int timeout);
    void clear();
    // Starts the reader thread; later calls do nothing.
    void Start();
    bool started() const { return reader_.joinable(); }

    const HidOpenFailure& openFailure() const { return failure_; }

    // Devices of `Manufacturer` (letter case significant), entries "product_SN: serial" (the
    // product alone without a serial number), sorted without regard to letter case.
    static HIDDeviceList getHIDDeviceList(const QString& Manufacturer);
    // The other listings, entries "manufacturer | product | sn: serial | VID: 04D8 | PID: 003F".
    static HIDDeviceList getHIDDeviceList();
    static HIDDeviceList getHIDDeviceList(uint32_t VID, uint32_t PID);
    static HIDDeviceList getHIDDeviceList(uint32_t VID, uint32_t PID, const QString& Manufacturer);
    static HIDDeviceList getHIDDeviceList(const QString& Manufacturer, const QString& Product);
    static HIDDeviceList getHIDDeviceList(const QString& Manufacturer, const QString& Product, const QString& SN);
    // The text a device is listed and saved under.
    static QString deviceText(const QString& product, const std::optional<QString>& serialNumber);

    // Payload bytes delivered since the last clear, in arrival order.
    QByteArray reciveData;
    uint32_t reciveCount = 0;
    uint32_t sendCount = 0;
    QString OpenPath;
    uint32_t VID = 0;
    uint32_t PID = 0;
    QString Manufacturer;
    QString Product;
    QString SerialNumber;
    const QString Name;

signals:
    // A report was appended to reciveData.
    void dataReceived();
    // The reader found the device gone and the object closed it.
    void deviceLost();

private:
    void readerLoop();
    void deliver(uint64_t generation, const QByteArray& payload);
    void lost(uint64_t generation);
    // Hands the reader a new read handle, or none; it drops the one it holds.
    void handOver(std::unique_ptr<HidDevice> readHandle);

    std::unique_ptr<HidDevice> writeHandle_;
    HidOpenFailure failure_;

    // Shared with the reader thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<HidDevice> incoming_;
    uint64_t generation_ = 0;
    bool stop_ = false;

    std::thread reader_;
};

} // namespace orvalis

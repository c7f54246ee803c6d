/*
 * Drives a HID device through two handles from hidBackend(): the user-interface thread writes
 * 64-byte reports on one, a reader thread reads the other. Read handles reach the reader through
 * incoming_ under mutex_, and each handover bumps generation_, so reports and losses posted back
 * by queued calls are dropped when they belong to an earlier open. Delivered reports accumulate in
 * reciveData until read() or clear() empties it; no input arrives before Start().
 */
#include "USB.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>

namespace orvalis {

namespace {

// reciveData stops growing here, so a device that floods reports cannot exhaust memory.
constexpr qint64 ReceiveLimit = qint64(1) << 30;

// Pads to four upper-case hex digits, e.g. 1240 becomes 04D8.
QString hex4(uint32_t value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }

QString detailedText(const HidDeviceEntry& d) {
    return d.manufacturer + QStringLiteral(" | ") + d.product + QStringLiteral(" | sn: ") + d.serialNumber.value_or(QString()) +
           QStringLiteral(" | VID: ") + hex4(d.vendorId) + QStringLiteral(" | PID: ") + hex4(d.productId);
}

template <typename Accept, typename Text> HIDDeviceList listDevices(Accept accept, Text text) {
    HIDDeviceList list;
    for (const HidDeviceEntry& d : hidBackend().enumerate()) {
        if (!accept(d))
            continue;
        list.push_back({text(d), TDeviceInfo(d.path, d.vendorId, d.productId, d.manufacturer, d.product,
                                              d.serialNumber.value_or(QString()))});
    }
    // A stable sort keeps enumeration order among entries whose texts differ only in letter case.
    std::stable_sort(list.begin(), list.end(), [](const HIDDeviceItem& a, const HIDDeviceItem& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return list;
}

template <typename Accept> HIDDeviceList listDetailed(Accept accept) { return listDevices(accept, detailedText); }

} // namespace

USB_HID::USB_HID(QString nazwa, QObject* parent) : QObject(parent), Name(std::move(nazwa)) {}

// Setting stop_ under the mutex keeps the reader from missing the wake-up between testing its
// condition and sleeping.
USB_HID::~USB_HID() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (reader_.joinable())
        reader_.join();
    close();
}

QString USB_HID::deviceText(const QString& product, const std::optional<QString>& serialNumber) {
    // E.g. product "X" with serial "12" gives "X_SN: 12"; a present but empty serial still adds
    // the suffix.
    return serialNumber ? product + QStringLiteral("_SN: ") + *serialNumber : product;
}

HIDDeviceList USB_HID::getHIDDeviceList(const QString& Manufacturer) {
    return listDevices([&](const HidDeviceEntry& d) { return d.manufacturer == Manufacturer; },
                       [](const HidDeviceEntry& d) { return deviceText(d.product, d.serialNumber); });
}

HIDDeviceList USB_HID::getHIDDeviceList() {
    return listDetailed([](const HidDeviceEntry&) { return true; });
}

HIDDeviceList USB_HID::getHIDDeviceList(uint32_t VID, uint32_t PID) {
    return listDetailed([&](const HidDeviceEntry& d) { return d.vendorId == VID && d.productId == PID; });
}

HIDDeviceList USB_HID::getHIDDeviceList(uint32_t VID, uint32_t PID, const QString& Manufacturer) {
    return listDetailed([&](const HidDeviceEntry& d) {
        return d.vendorId == VID && d.productId == PID && d.manufacturer == Manufacturer;
    });
}

HIDDeviceList USB_HID::getHIDDeviceList(const QString& Manufacturer, const QString& Product) {
    return listDetailed([&](const HidDeviceEntry& d) { return d.manufacturer == Manufacturer && d.product == Product; });
}

HIDDeviceList USB_HID::getHIDDeviceList(const QString& Manufacturer, const QString& Product, const QString& SN) {
    return listDetailed([&](const HidDeviceEntry& d) {
        return d.manufacturer == Manufacturer && d.product == Product && d.serialNumber == SN;
    });
}

bool USB_HID::open(const QString& path) {
    // Opening while a write handle is held fails rather than replacing the open device.
    if (writeHandle_)
        return false;
    failure_ = {};
    // The same path is opened twice so each thread owns its own handle; failure_ keeps the reason
    // from whichever open failed.
    auto readHandle = hidBackend().open(path, &failure_);
    if (!readHandle)
        return false;
    auto writeHandle = hidBackend().open(path, &failure_);
    if (!writeHandle)
        return false;
    const HidDeviceEntry info = writeHandle->info();
    writeHandle_ = std::move(writeHandle);
    // The reader gets its handle only once both opens succeeded; the identity fields come from the
    // write handle.
    handOver(std::move(readHandle));
    OpenPath = path;
    VID = info.vendorId;
    PID = info.productId;
    Manufacturer = info.manufacturer;
    Product = info.product;
    SerialNumber = info.serialNumber.value_or(QString());
    return true;
}

bool USB_HID::close() {
    // Bumps the generation, so reports still in flight from the closed device are dropped on
    // delivery.
    handOver(nullptr);
    writeHandle_.reset();
    OpenPath.clear();
    return true;
}

bool USB_HID::connected() {
    const bool ok = writeHandle_ && writeHandle_->responds();
    if (!ok)
        close();
    return ok;
}

bool USB_HID::WriteData(std::span<const uint8_t> dane, int) {
    if (!writeHandle_)
        return false;
    // Byte 0 stays zero as the report number; longer data is cut at 64 bytes, shorter is
    // zero-filled, e.g. 10 bytes fill report bytes 1 to 10 and leave 11 to 64 zero.
    std::array<uint8_t, ReportSize + 1> report{};
    std::copy_n(dane.begin(), std::min<size_t>(dane.size(), ReportSize), report.begin() + 1);
    const int written = writeHandle_->write(report);
    sendCount = written > 0 ? uint32_t(written) : 0;
    // The module needs a short pause between reports.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (written < 0) {
        // A failed write means the device went away: the next send opens it again.
        close();
        return false;
    }
    return written > 0;
}

QByteArray USB_HID::read(int timeout) {
    clear();
    if (!writeHandle_)
        return {};
    QEventLoop loop;
    // The extra millisecond makes a zero or negative timeout still run the queued deliveries once.
    QTimer::singleShot(std::max(timeout, 0) + 1, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return reciveData;
}

void USB_HID::clear() {
    reciveData.clear();
    reciveCount = 0;
}

void USB_HID::Start() {
    if (!reader_.joinable())
        reader_ = std::thread([this] { readerLoop(); });
}

void USB_HID::handOver(std::unique_ptr<HidDevice> readHandle) {
    std::unique_ptr<HidDevice> replaced;
    {
        std::lock_guard lock(mutex_);
        // Every handover, a close included, starts a new generation that the reader compares with
        // the one it holds.
        ++generation_;
        replaced = std::move(incoming_);
        incoming_ = std::move(readHandle);
    }
    wake_.notify_all();
}

void USB_HID::readerLoop() {
    std::unique_ptr<HidDevice> device;
    uint64_t held = 0;
    for (;;) {
        std::unique_ptr<HidDevice> dropped;
        {
            std::unique_lock lock(mutex_);
            // Nothing to read while closed: sleep until a handle comes or the object stops.
            wake_.wait(lock, [&] { return stop_ || device || incoming_; });
            if (stop_)
                break;
            // A changed generation means a handover: the held handle is swapped for incoming_,
            // which is null after a close.
            if (held != generation_) {
                dropped = std::move(device);
                device = std::move(incoming_);
                held = generation_;
            }
        }
        // The old handle is released outside the lock so the user-interface thread is not blocked
        // on it.
        dropped.reset();
        if (!device)
            continue;
        std::array<uint8_t, ReportSize> payload{};
        // Returns after at most ReadSliceMs without data, so stop_ and the generation are
        // rechecked that often.
        const int count = device->read(payload, ReadSliceMs);
        if (count > 0) {
            // A shorter report is padded, so every report is one 64-byte unit.
            const QByteArray report(reinterpret_cast<const char*>(payload.data()), ReportSize);
            // The generation at read time travels with the report so deliver() can drop it after a
            // reopen.
            QMetaObject::invokeMethod(this, [this, held, report] { deliver(held, report); }, Qt::QueuedConnection);
        } else if (count < 0 || !device->responds()) {
            device.reset();
            QMetaObject::invokeMethod(this, [this, held] { lost(held); }, Qt::QueuedConnection);
        }
    }
}

void USB_HID::deliver(uint64_t generation, const QByteArray& payload) {
    {
        std::lock_guard lock(mutex_);
        // A report read before a close or reopen belongs to the earlier device.
        if (generation != generation_)
            return;
    }
    // Beyond ReceiveLimit further reports are dropped without a signal.
    if (reciveCount + ReportSize >= ReceiveLimit)
        return;
    reciveData += payload;
    reciveCount += uint32_t(payload.size());
    emit dataReceived();
}

void USB_HID::lost(uint64_t generation) {
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_)
            return;
    }
    // Closing bumps the generation, so any later reports from the lost handle are dropped.
    close();
    emit deviceLost();
}

} // namespace orvalis

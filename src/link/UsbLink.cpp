/*
 * Adapts a USB_HID object to the Link interface: opening resolves the saved target to a current
 * device path, writes go out as single reports, and reads take bytes off the front of the device's
 * reciveData. Both the data and the loss signal become bytesArrived, so a waiting exchange wakes
 * either way.
 */
#include "UsbLink.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace orvalis {

UsbLink::UsbLink(USB_HID& device, std::function<Target()> target, const Notifier& notifier, QObject* parent)
    : Link(parent), device_(device), target_(std::move(target)), notifier_(notifier) {
    connect(&device_, &USB_HID::dataReceived, this, &Link::bytesArrived);
    connect(&device_, &USB_HID::deviceLost, this, &Link::bytesArrived);
}

QString UsbLink::currentPath(const Target& target) const {
    if (target.name.isEmpty())
        return target.path;
    const HIDDeviceList list = USB_HID::getHIDDeviceList(QString::fromLatin1(USB_HID::TaveloManufacturer));
    const HIDDeviceItem* found = nullptr;
    for (const HIDDeviceItem& item : list) {
        if (item.text != target.name)
            continue;
        // The saved path wins while it still lists the named device; otherwise the first listed
        // entry with that name is used.
        if (item.device.Path == target.path)
            return target.path;
        if (!found)
            found = &item;
    }
    // Not listed: try the saved path all the same, so the user hears why it failed.
    return found ? found->device.Path : target.path;
}

bool UsbLink::ensureOpen() {
    if (device_.connected())
        return true;
    failure_.clear();
    const Target target = target_ ? target_() : Target{};
    const QString path = currentPath(target);
    if (path.isEmpty() || !device_.open(path)) {
        // Only a permission refusal gets a message here; other open failures leave failure_ empty.
        if (device_.openFailure().permissionDenied)
            failure_ = notifier_.pick(
                QStringLiteral("Brak uprawnień do urządzenia %1. Zainstaluj regułę udev %2 (katalog packaging/udev) "
                               "i podłącz urządzenie ponownie.")
                    .arg(path, QLatin1String(UdevRule)),
                QStringLiteral("No permission to open the device %1. Install the udev rule %2 (folder packaging/udev) "
                               "and plug the device in again.")
                    .arg(path, QLatin1String(UdevRule)));
        return false;
    }
    // The reader thread starts on the first successful open and keeps running across later closes.
    device_.Start();
    return device_.connected();
}

bool UsbLink::write(std::span<const uint8_t> bytes) { return device_.WriteData(bytes, 200); }

void UsbLink::takeInPending() {
    // Reports the reader thread got are handed over by queued calls; deliver those now.
    QCoreApplication::sendPostedEvents(&device_, QEvent::MetaCall);
}

qint64 UsbLink::peek(std::span<uint8_t> into) {
    const qint64 n = std::min<qint64>(qint64(into.size()), device_.reciveData.size());
    std::memcpy(into.data(), device_.reciveData.constData(), size_t(n));
    return n;
}

qint64 UsbLink::read(std::span<uint8_t> into) {
    const qint64 n = peek(into);
    // Bytes are removed only after being copied, so a short buffer leaves the rest for the next
    // read.
    device_.reciveData.remove(0, n);
    return n;
}

} // namespace orvalis

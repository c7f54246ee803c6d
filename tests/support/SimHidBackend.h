#pragma once
// USB HID modules in process: each plugged device is a hidraw-like node whose output reports go
// to the simulated bus and whose answers come back as 64-byte input reports at their time. It
// can unplug a device, plug it in again under a new node, and refuse a node for permission.
// Installed as the HID backend for its lifetime.

#include "link/HidBackend.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace orvalis::sim {
class Bus;
}

namespace orvalis::test {

class SimHidBackend final : public HidBackend {
public:
    explicit SimHidBackend(sim::Bus& bus);
    ~SimHidBackend() override;
    SimHidBackend(const SimHidBackend&) = delete;
    SimHidBackend& operator=(const SimHidBackend&) = delete;

    // Plugs in a device; its node path.
    QString plug(const QString& product, std::optional<QString> serialNumber,
                 const QString& manufacturer = QStringLiteral("Tavelo Electronics"), uint16_t vendorId = 0x04D8,
                 uint16_t productId = 0x003F);
    // The device goes away: its handles fail and its node disappears.
    void unplug(const QString& path);
    // Back again under the next free node, as Linux renumbers hidraw devices; the new path.
    QString replug(const QString& path);
    // Opening the node fails for want of permission.
    void denyAccess(const QString& path);
    // An input report the module sends unasked, e.g. a second one within one read window.
    void sendUnasked(const QString& path, const QByteArray& payload, int delayMs = 0);

    // Every output report written, 65 bytes each, in order.
    std::vector<QByteArray> reports() const;
    // Handles of the device currently open.
    int openHandles(const QString& path) const;

    std::vector<HidDeviceEntry> enumerate() override;
    std::unique_ptr<HidDevice> open(const QString& path, HidOpenFailure* failure) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace orvalis::test

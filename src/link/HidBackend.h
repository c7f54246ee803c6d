#pragma once
// The platform HID access USB_HID is built on: enumeration with the device strings, and open
// handles that write and read 64-byte reports. hidapi serves the running tool; tests install an
// in-process backend wired to the module simulator.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orvalis {

struct HidDeviceEntry {
    QString path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString manufacturer;
    QString product;
    // Empty when the device has no serial-number string or it cannot be fetched.
    std::optional<QString> serialNumber;
};

// One open handle. Each handle is used by one thread only; the read and write sides of a device
// are two handles, so the reader thread never shares one with the user-interface thread.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Writes one output report: the report number, then 64 data bytes. The count written, or -1.
    virtual int write(std::span<const uint8_t> report) = 0;
    // Waits up to timeoutMs for one input report and copies its data bytes, without a report
    // number, into `into`. The count, 0 when nothing came in time, -1 when the device is gone.
    virtual int read(std::span<uint8_t> into, int timeoutMs) = 0;
    // The connection test: false once the device behind the handle has gone.
    virtual bool responds() = 0;
    virtual HidDeviceEntry info() = 0;
};

struct HidOpenFailure {
    bool permissionDenied = false;
    QString reason;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidDeviceEntry> enumerate() = 0;
    // Null when the device cannot be opened; `failure` then says why.
    virtual std::unique_ptr<HidDevice> open(const QString& path, HidOpenFailure* failure) = 0;
};

// The backend in force: hidapi unless a test installed its own.
HidBackend& hidBackend();
// Installs `replacement` (not owned); nullptr restores hidapi.
void setHidBackend(HidBackend* replacement);

} // namespace orvalis

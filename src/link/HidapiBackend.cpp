/*
 * Implements HidBackend over hidapi. enumerate copies hidapi's device list into entries, and open
 * checks the device file with stat and access before hid_open_path, so a permission problem is
 * reported on its own. Each HidapiDevice owns its hid_device handle and closes it on destruction.
 * It keeps the path and the device number seen at open, so responds() can tell an unplug or a
 * replaced node. Reads drop a leading report number when a full 65-byte report arrives.
 */
#include "HidapiBackend.h"

#include <hidapi/hidapi.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvalis {

namespace {

QString fromWide(const wchar_t* text) { return text ? QString::fromWCharArray(text) : QString(); }

// Unlike fromWide, this keeps a missing string apart from an empty one.
std::optional<QString> optionalString(const wchar_t* text) {
    if (!text)
        return std::nullopt;
    return QString::fromWCharArray(text);
}

class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(hid_device* handle, QByteArray path, dev_t node) : handle_(handle), path_(std::move(path)), node_(node) {}
    ~HidapiDevice() override { hid_close(handle_); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    int write(std::span<const uint8_t> report) override { return hid_write(handle_, report.data(), report.size()); }

    int read(std::span<uint8_t> into, int timeoutMs) override {
        // A device with numbered reports puts the report number in front of its data.
        std::array<uint8_t, 65> report{};
        const int count = hid_read_timeout(handle_, report.data(), report.size(), timeoutMs);
        if (count <= 0)
            return count;
        // A 65-byte result can only be the report number plus 64 data bytes, so the first byte is
        // skipped; shorter results are taken whole. For example, a count of 65 gives skip 1 and n
        // = min(64, into.size()).
        const int skip = count == int(report.size()) ? 1 : 0;
        // Bytes beyond into.size() are dropped, not kept for the next read.
        const int n = std::min<int>(count - skip, int(into.size()));
        std::memcpy(into.data(), report.data() + skip, size_t(n));
        return n;
    }

    // hidraw drops the device node when the device is unplugged; a node with another number
    // behind the same name is another device.
    bool responds() override {
        struct stat now {};
        return ::stat(path_.constData(), &now) == 0 && now.st_rdev == node_;
    }

    HidDeviceEntry info() override {
        HidDeviceEntry entry;
        entry.path = QString::fromLocal8Bit(path_);
        // One buffer serves all three strings; a failed fetch leaves that field empty.
        std::array<wchar_t, 256> text{};
        if (hid_get_manufacturer_string(handle_, text.data(), text.size()) == 0)
            entry.manufacturer = fromWide(text.data());
        if (hid_get_product_string(handle_, text.data(), text.size()) == 0)
            entry.product = fromWide(text.data());
        if (hid_get_serial_number_string(handle_, text.data(), text.size()) == 0)
            entry.serialNumber = fromWide(text.data());
        if (const hid_device_info* attributes = hid_get_device_info(handle_)) {
            entry.vendorId = attributes->vendor_id;
            entry.productId = attributes->product_id;
        }
        return entry;
    }

private:
    hid_device* handle_;
    QByteArray path_;
    dev_t node_;
};

} // namespace

// Initialises hidapi once, when hidBackend() first builds this backend.
HidapiBackend::HidapiBackend() { hid_init(); }

std::vector<HidDeviceEntry> HidapiBackend::enumerate() {
    std::vector<HidDeviceEntry> entries;
    hid_device_info* all = hid_enumerate(0, 0);
    for (const hid_device_info* d = all; d; d = d->next) {
        // An entry without a path could never be opened, so it is skipped.
        if (!d->path)
            continue;
        entries.push_back({QString::fromLocal8Bit(d->path), d->vendor_id, d->product_id,
                           fromWide(d->manufacturer_string), fromWide(d->product_string),
                           optionalString(d->serial_number)});
    }
    // The list is freed only after every string has been copied into a QString.
    hid_free_enumeration(all);
    return entries;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const QString& path, HidOpenFailure* failure) {
    const QByteArray local = path.toLocal8Bit();
    struct stat node {};
    // The device number from this stat is what responds() later compares against. failure is
    // written with no null check, so callers must always pass one.
    if (::stat(local.constData(), &node) != 0) {
        failure->reason = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    // Tell missing permission apart from other failures: it has a fix the user can apply.
    if (::access(local.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        failure->permissionDenied = true;
        failure->reason = QString::fromLocal8Bit(std::strerror(EACCES));
        return nullptr;
    }
    hid_device* handle = hid_open_path(local.constData());
    if (!handle) {
        // hid_error with no handle gives hidapi's last global error message.
        failure->reason = fromWide(hid_error(nullptr));
        return nullptr;
    }
    return std::make_unique<HidapiDevice>(handle, local, node.st_rdev);
}

} // namespace orvalis

#pragma once
// The exchange's view of the USB HID module: opens the chosen device on the first send, finds it
// again by its name when Linux gave it another hidraw node, and queues the input reports.

#include "Link.h"
#include "Notifier.h"
#include "USB.h"

#include <functional>

namespace orvalis {

class UsbLink : public Link {
    Q_OBJECT
public:
    // The device the settings chose: its saved path and its listed name ("product_SN: serial").
    struct Target {
        QString path;
        QString name;
    };
    // The udev rule that gives the logged-in user access to the modules.
    static constexpr const char* UdevRule = "70-orvalis.rules";

    UsbLink(USB_HID& device, std::function<Target()> target, const Notifier& notifier, QObject* parent = nullptr);

    bool ensureOpen() override;
    void close() override { device_.close(); }
    bool isOpen() const override { return device_.isOpen(); }
    bool write(std::span<const uint8_t> bytes) override;
    qint64 bytesWaiting() override { return device_.reciveData.size(); }
    qint64 peek(std::span<uint8_t> into) override;
    qint64 read(std::span<uint8_t> into) override;
    void discardInput() override { device_.clear(); }
    void takeInPending() override;
    QString openFailureReason() const override { return failure_; }

private:
    // The path to open: the saved one while it still holds the named device, else wherever the
    // named device is now.
    QString currentPath(const Target& target) const;

    USB_HID& device_;
    std::function<Target()> target_;
    const Notifier& notifier_;
    QString failure_;
};

} // namespace orvalis

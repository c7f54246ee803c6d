#pragma once
// Which link the tool talks through: the --link option, or else the one the windows saved in
// Settings.ini, and the exchange set up on it without any window.

#include "link/Exchange.h"
#include "link/Notifier.h"

#include <QString>
#include <memory>
#include <optional>

namespace orvalis {
class D2xxLayer;
class USB_HID;
class UsbLink;
} // namespace orvalis

namespace orvalis::cli {

struct LinkTarget {
    // The exchange's link names: "COM", "ETH", "USB", "D2XX"; empty when none is chosen.
    QString source;
    // COM: the device; ETH: the host; USB: the hidraw path; D2XX: the adapter's description.
    QString target;
    // ETH only.
    QString port;
};

// tcp:HOST:PORT, serial:DEVICE, hid:PATH, d2xx:DESCRIPTION; nothing for anything else.
std::optional<LinkTarget> parseLinkTarget(const QString& text);
// The [Connect] section as the main window reads it at start-up.
LinkTarget linkFromSettings(const QString& iniPath);
QString describe(const LinkTarget& chosen);

class CliLink {
public:
    explicit CliLink(const LinkTarget& chosen);
    ~CliLink();
    CliLink(const CliLink&) = delete;
    CliLink& operator=(const CliLink&) = delete;

    Exchange& exchange() { return exchange_; }
    const LinkTarget& chosen() const { return link_; }
    // Opens the link before the first frame, so a missing port or host is told apart from a
    // silent module. False with the reason the link gave.
    bool open(QString* reason);

private:
    LinkTarget link_;
    Exchange exchange_;
    // What the link layer would have shown in a message box.
    QString lastMessage_;
    std::unique_ptr<USB_HID> usbDevice_;
    std::unique_ptr<UsbLink> usbLink_;
    std::unique_ptr<D2xxLayer> d2xx_;
    int d2xxNumber_ = -1;
};

} // namespace orvalis::cli

/*
 * Turns a --link text or the saved [Connect] settings into a LinkTarget, prints it back in the
 * same text form, and sets up an Exchange on that link for a run with no window. CliLink's
 * constructor gives the exchange the link name and builds the USB or D2XX layer that link needs.
 * open() must run before any request: it looks up the D2XX adapter number, opens the link and
 * turns each kind of failure into one reason text. The destructor detaches the USB and D2XX links
 * before the members that own them are destroyed.
 */
#include "LinkChoice.h"

#include "settings/IniFile.h"
#include "link/D2xxLayer.h"
#include "link/TcpLink.h"
#include "link/USB.h"
#include "link/UsbLink.h"

namespace orvalis::cli {

std::optional<LinkTarget> parseLinkTarget(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    // Refuses text with no colon, an empty kind (colon at 0) or an empty rest (colon last), such
    // as "tcp:" or ":x".
    if (colon <= 0 || colon == text.size() - 1)
        return std::nullopt;
    const QString kind = text.left(colon);
    const QString rest = text.mid(colon + 1);
    if (kind == QLatin1String("serial"))
        return LinkTarget{QStringLiteral("COM"), rest, {}};
    if (kind == QLatin1String("hid"))
        return LinkTarget{QStringLiteral("USB"), rest, {}};
    if (kind == QLatin1String("d2xx"))
        return LinkTarget{QStringLiteral("D2XX"), rest, {}};
    if (kind == QLatin1String("tcp")) {
        // The port follows the last colon, so a bracket-less IPv6 host still parses.
        const qsizetype portColon = rest.lastIndexOf(u':');
        bool ok = false;
        // A portColon of 0 (empty host) or -1 leaves ok false, so the text is refused. The port
        // must be 1 to 65535.
        const int port = portColon > 0 ? rest.mid(portColon + 1).toInt(&ok) : 0;
        if (!ok || port < 1 || port > 65535)
            return std::nullopt;
        QString host = rest.left(portColon);
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
        return LinkTarget{QStringLiteral("ETH"), host, QString::number(port)};
    }
    return std::nullopt;
}

LinkTarget linkFromSettings(const QString& iniPath) {
    const IniFile ini(iniPath);
    const QString connect = QStringLiteral("Connect");
    LinkTarget chosen;
    chosen.source = ini.readString(connect, QStringLiteral("Source"), QString());
    // The key read for the target depends on the source. An unknown or missing source is cleared,
    // so the result reads as no choice and describe() gives "none".
    if (chosen.source == QLatin1String("USB"))
        chosen.target = ini.readString(connect, QStringLiteral("PathName"), QString());
    else if (chosen.source == QLatin1String("D2XX"))
        chosen.target = ini.readString(connect, QStringLiteral("DeviceD2XXName"), QString());
    else if (chosen.source == QLatin1String("COM"))
        chosen.target = ini.readString(connect, QStringLiteral("DeviceComName"), QString());
    else if (chosen.source == QLatin1String("ETH")) {
        chosen.target = ini.readString(connect, QStringLiteral("IP"), QString());
        chosen.port = ini.readString(connect, QStringLiteral("Port"), QString());
    } else {
        chosen.source.clear();
    }
    return chosen;
}

QString describe(const LinkTarget& chosen) {
    if (chosen.source == QLatin1String("ETH"))
        return QStringLiteral("tcp:%1:%2").arg(chosen.target, chosen.port);
    if (chosen.source == QLatin1String("COM"))
        return QStringLiteral("serial:") + chosen.target;
    if (chosen.source == QLatin1String("USB"))
        return QStringLiteral("hid:") + chosen.target;
    if (chosen.source == QLatin1String("D2XX"))
        return QStringLiteral("d2xx:") + chosen.target;
    return QStringLiteral("none");
}

CliLink::CliLink(const LinkTarget& chosen) : link_(chosen) {
    Notifier& notifier = exchange_.notifier();
    // Whatever the link layer would show in a box is kept in lastMessage_, and open() falls back
    // to it for its reason.
    notifier.show = [this](const QString& text) { lastMessage_ = text; };
    notifier.polish = [] { return false; };
    exchange_.Polaczenie = chosen.source;
    if (chosen.source == QLatin1String("COM")) {
        exchange_.PortCOM = chosen.target;
    } else if (chosen.source == QLatin1String("ETH")) {
        exchange_.tcpLink().setRemote(chosen.target, chosen.port);
    } else if (chosen.source == QLatin1String("USB")) {
        usbDevice_ = std::make_unique<USB_HID>(QStringLiteral("Tavelo"));
        usbLink_ = std::make_unique<UsbLink>(
            *usbDevice_,
            [this] {
                // Reads link_ each time it is called, so the path is always the one this object
                // holds.
                return UsbLink::Target{link_.target, {}};
            },
            notifier);
        exchange_.setUsbLink(usbLink_.get());
    } else if (chosen.source == QLatin1String("D2XX")) {
        // The callback gives -1 until open() has found the adapter's number.
        d2xx_ = std::make_unique<D2xxLayer>(notifier, [this] { return d2xxNumber_; });
        exchange_.setD2xxLink(&d2xx_->link());
    }
}

CliLink::~CliLink() {
    // exchange_ is declared before the link members, so it is destroyed after them. Detaching here
    // keeps it from holding pointers to links that are already freed.
    exchange_.setUsbLink(nullptr);
    exchange_.setD2xxLink(nullptr);
}

bool CliLink::open(QString* reason) {
    if (d2xx_) {
        // The adapter is found by its description, as the main window finds it at start-up.
        const int count = d2xx_->deviceCount();
        // The first adapter whose description matches is taken. The d2xxNumber_ < 0 test also
        // keeps a number found by an earlier open().
        for (int i = 0; i < count && d2xxNumber_ < 0; ++i)
            if (d2xx_->description(i) == link_.target)
                d2xxNumber_ = i;
        if (d2xxNumber_ < 0) {
            *reason = QStringLiteral("no D2XX adapter \"%1\" (%2)").arg(link_.target, d2xx_->backendName());
            return false;
        }
        d2xx_->setBaudRate19200(d2xxNumber_);
    }
    Link* link = exchange_.selectedLink();
    // A null link is reported as no link having been chosen, with a hint to give --link.
    if (!link) {
        *reason = QStringLiteral("no link is chosen: give --link or choose one in the tool's settings");
        return false;
    }
    if (link->ensureOpen())
        return true;
    // The serial and D2XX texts name their port and reason; the HID permission text names the
    // device and the udev rule. Otherwise the reason the device or the socket gave is added here.
    QString why = link->openFailureReason();
    // For TCP, the link's own text (or "no reason given") is wrapped with the tcp:HOST:PORT form,
    // so the message names the host that failed.
    if (link_.source == QLatin1String("ETH")) {
        why = QStringLiteral("cannot open %1: %2")
                  .arg(describe(link_), why.isEmpty() ? QStringLiteral("no reason given") : why);
    } else if (why.isEmpty() && usbDevice_) {
        const QString device = usbDevice_->openFailure().reason;
        why = QStringLiteral("cannot open %1: %2")
                  .arg(describe(link_), device.isEmpty() ? QStringLiteral("no such device") : device);
    }
    // The last fallbacks are the text the link layer tried to show, then a bare "cannot open".
    // simplified() folds line breaks and runs of spaces into one line.
    if (why.isEmpty())
        why = lastMessage_;
    if (why.isEmpty())
        why = QStringLiteral("cannot open %1").arg(describe(link_));
    *reason = why.simplified();
    return false;
}

} // namespace orvalis::cli

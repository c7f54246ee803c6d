#include "D2xxLayer.h"

#include <algorithm>
#include <limits>

namespace orvalis {

D2xxLayer::D2xxLayer(const Notifier& notifier, std::function<int()> deviceNumber, D2xxUnit::Loader loader,
                     QObject* parent)
    : QObject(parent), notifier_(notifier), unit_(notifier, std::move(loader)),
      link_(unit_, std::move(deviceNumber), this) {}

QString D2xxLayer::backendName() const {
    const QString name = unit_.backendName();
    return name.isEmpty() ? notifier_.pick(QStringLiteral("brak biblioteki D2XX"), QStringLiteral("no D2XX library"))
                          : name;
}

int D2xxLayer::deviceCount() {
    if (unit_.getDeviceCount() != ft::Ok)
        return 0;
    return int(std::min<uint32_t>(unit_.deviceCount, uint32_t(std::numeric_limits<int>::max())));
}

QString D2xxLayer::description(int index) {
    unit_.getDeviceDescription(index);
    return unit_.description;
}

void D2xxLayer::setBaudRate19200(int index) {
    // The layer holds one handle: an adapter the exchange holds open is let go first, and the next
    // send opens the adapter the lookup chose.
    link_.close();
    // An adapter that did not open has no handle to set or close: that would only add dialogs
    // about an invalid handle to the one that told why it did not open.
    if (unit_.open(index) != ft::Ok)
        return;
    unit_.baudRate = BaudRate;
    unit_.setBaudRate();
    unit_.close();
}

} // namespace orvalis

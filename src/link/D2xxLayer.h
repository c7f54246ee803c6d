#pragma once
// The D2XX layer as the main window holds it: the calls with their state, the link the exchange
// sends through, and the adapter list and lookup of start-up and of the connection dialog.

#include "D2xxAdapters.h"
#include "D2xxLink.h"
#include "D2xxUnit.h"

#include <QObject>

namespace orvalis {

class D2xxLayer : public QObject, public D2xxAdapters {
    Q_OBJECT
public:
    static constexpr uint32_t BaudRate = 19200;

    D2xxLayer(const Notifier& notifier, std::function<int()> deviceNumber,
              D2xxUnit::Loader loader = D2xxUnit::loadInstalledBackend, QObject* parent = nullptr);

    D2xxUnit& unit() { return unit_; }
    D2xxLink& link() { return link_; }

    // The library's name, or that there is none, in the interface language.
    QString backendName() const override;
    int deviceCount() override;
    QString description(int index) override;
    void setBaudRate19200(int index) override;

private:
    const Notifier& notifier_;
    // backendName() is asked of a const list; loading the library on first use is not a change
    // the caller can see.
    mutable D2xxUnit unit_;
    D2xxLink link_;
};

} // namespace orvalis

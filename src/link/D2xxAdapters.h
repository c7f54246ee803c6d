#pragma once
// What the main window and the connection dialog need from the D2XX layer to find the adapter
// whose description was saved: the list of attached adapters and the one-time baud setting.

#include <QString>

namespace orvalis {

class D2xxAdapters {
public:
    virtual ~D2xxAdapters() = default;
    // Which library serves the adapters, shown beside the D2XX choice of the connection dialog.
    virtual QString backendName() const = 0;
    // 0 when no adapter is attached or no D2XX library is available.
    virtual int deviceCount() = 0;
    virtual QString description(int index) = 0;
    // Opens adapter `index`, sets 19200 baud and closes it again.
    virtual void setBaudRate19200(int index) = 0;
};

} // namespace orvalis

#pragma once
// What the add-on pages (GSM, GSM Supla, GUID) need of the relay module page that opens them: the
// module they address and the shape of its channels. The relay page provides it; the add-on
// pages ask it here and know nothing else of that page.

#include <QString>
#include <cstdint>

namespace orvalis {

class AddonHost {
public:
    virtual ~AddonHost() = default;
    // Byte 0 of the add-on's requests: the module chosen on the opening page.
    virtual uint8_t addonAddress() const = 0;
    // The channel count of the last Connect.
    virtual int channelCount() const = 0;
    // The module's outputs drive lamps (no blinds).
    virtual bool lightsMode() const = 0;
    // The name row of `channel` (1 …) as the opening page shows it.
    virtual QString channelName(int channel) const = 0;
};

} // namespace orvalis

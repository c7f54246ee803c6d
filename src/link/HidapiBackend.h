#pragma once
// HID access through hidapi's hidraw backend: /dev/hidrawN device files.

#include "HidBackend.h"

namespace orvalis {

class HidapiBackend final : public HidBackend {
public:
    HidapiBackend();
    std::vector<HidDeviceEntry> enumerate() override;
    std::unique_ptr<HidDevice> open(const QString& path, HidOpenFailure* failure) override;
};

} // namespace orvalis

#pragma once
// A VELM module whose answers a test bends: another channel count in the version answer, or its
// own answer (or silence) to chosen requests.

#include "VelmModel.h"
#include "support/BentModel.h"

#include <optional>

namespace orvalis::test {

class BentVelm : public BentModel<sim::VelmModel> {
public:
    BentVelm(int number, const char* variant)
        : BentModel(number, uint8_t(0x10 + number), *findVariant(QString::fromLatin1(variant))) {}

    std::optional<uint8_t> reportedChannels;

protected:
    sim::Bytes versionPayload() const override {
        sim::Bytes payload = VelmModel::versionPayload();
        if (reportedChannels)
            payload[2] = *reportedChannels;
        return payload;
    }
};

} // namespace orvalis::test

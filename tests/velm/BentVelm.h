#pragma once
// A VELM module whose answers a test bends: another channel count in the version answer, or its
// own answer (or silence) to chosen requests.

#include "VelmModel.h"

#include <functional>
#include <optional>

namespace orvalis::test {

class BentVelm : public sim::VelmModel {
public:
    BentVelm(int number, const char* variant)
        : VelmModel(number, uint8_t(0x10 + number), *findVariant(QString::fromLatin1(variant))) {}

    std::optional<uint8_t> reportedChannels;
    // Sets the answer and returns true for a request it takes over.
    std::function<bool(const sim::Request&, std::optional<sim::Answer>&)> intercept;

protected:
    sim::Bytes versionPayload() const override {
        sim::Bytes payload = VelmModel::versionPayload();
        if (reportedChannels)
            payload[2] = *reportedChannels;
        return payload;
    }
    std::optional<sim::Answer> answer(const sim::Request& request, qint64 nowMs) override {
        std::optional<sim::Answer> replaced;
        if (intercept && intercept(request, replaced))
            return replaced;
        return VelmModel::answer(request, nowMs);
    }
};

} // namespace orvalis::test

#pragma once
// The energy-price switch: its settings record (interval, price threshold, switching rule, error
// rule), the RCE it last obtained, and its test mode.

#include "Module.h"

namespace orvalis::sim {

class VexcModel : public Module {
public:
    static constexpr uint8_t ReadSettings = 0x01;
    static constexpr uint8_t WriteSettings = 0x02;
    static constexpr uint8_t ReadRce = 0x03;
    static constexpr uint8_t SetTestMode = 0x04;

    VexcModel(int number, uint8_t address);

    struct Settings {
        uint32_t intervalMs = 15 * 60000;
        int32_t price = 500;
        uint8_t switchingRule = 0;
        uint8_t errorRule = 0;
    };
    struct Rce {
        uint8_t available = 1;
        int32_t integer = 412;
        int32_t fraction = 7;
        uint8_t sign = 0;
    };

    const Settings& settings() const { return settings_; }
    void setSettings(const Settings& settings) { settings_ = settings; }
    void setRce(const Rce& rce) { rce_ = rce; }
    // The byte of the last Set test mode; none before one.
    std::optional<uint8_t> testMode() const { return testMode_; }

protected:
    std::optional<Answer> answer(const Request& request, qint64 nowMs) override;

private:
    Settings settings_;
    Rce rce_;
    std::optional<uint8_t> testMode_;
};

} // namespace orvalis::sim

#pragma once
// The sensor-bus collector: its sensor count, the reading of each of up to 20 sensors, the
// addressing mode, and the confirmation a sensor sends after taking a new address. The
// confirmation comes on its own, with no request, some time after the module acknowledged the
// address change.

#include "Module.h"

#include <array>

namespace orvalis::sim {

class VewpModel : public Module {
public:
    static constexpr uint8_t ReadSensorCount = 0x01;
    static constexpr uint8_t WriteSensorCount = 0x02;
    static constexpr uint8_t ReadSensor = 0x03;
    static constexpr uint8_t SetMode = 0x05;
    static constexpr uint8_t ChangeAddress = 0x06;
    static constexpr int MaxSensors = 20;
    static constexpr uint8_t ModelCode = 0x30;

    VewpModel(int number, uint8_t address);

    struct Reading {
        uint16_t temperature = 215; // tenths
        uint16_t humidity = 500;
        uint8_t error = 0;
    };
    // Sensor index 0 … 19.
    void setReading(int index, const Reading& reading) { readings_[size_t(index)] = reading; }
    uint8_t sensorCount() const { return sensorCount_; }
    void setSensorCount(uint8_t count) { sensorCount_ = count; }
    bool addressingMode() const { return addressing_; }
    // The last address change asked for: present and new address.
    std::optional<std::pair<uint8_t, uint8_t>> lastChange() const { return lastChange_; }

    // The confirmation 01 02 03, as three bytes alone or framed as 50 06 07 01 02 03 59, `delayMs`
    // after the acknowledgement; sent only in addressing mode for addresses 1 … 20.
    enum class ConfirmationForm { Raw, Framed };
    void setConfirmation(ConfirmationForm form, int delayMs);
    // Sends these pieces instead of the confirmation (none: silence).
    void replaceConfirmation(std::vector<Chunk> pieces) { replacement_ = std::move(pieces); }

    // Bus-file options: code=N (model code of the identify answer), count=N (sensor count),
    // confirm=raw|framed|none, confirm-ms=N.
    QString configure(const QString& key, const QString& value) override;

protected:
    Bytes versionPayload() const override;
    std::optional<Answer> answer(const Request& request, qint64 nowMs) override;

private:
    std::vector<Chunk> confirmation() const;

    std::array<Reading, MaxSensors> readings_{};
    uint8_t sensorCount_ = 4;
    bool addressing_ = false;
    std::optional<std::pair<uint8_t, uint8_t>> lastChange_;
    std::optional<uint8_t> modelCode_;
    ConfirmationForm form_ = ConfirmationForm::Raw;
    int confirmationDelayMs_ = 300;
    std::optional<std::vector<Chunk>> replacement_;
};

} // namespace orvalis::sim

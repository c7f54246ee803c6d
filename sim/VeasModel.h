#pragma once
// The alarm module: identification with its hardware variant and whether it has a second output,
// the alarm switched on and off, two outputs, the supply and battery voltages as converter counts
// and the temperature sensor's word.

#include "Module.h"

namespace orvalis::sim {

struct VeasVariant {
    uint8_t code;
    const char* name;
};

class VeasModel : public Module {
public:
    static constexpr uint8_t OutputOn = 0x03;
    static constexpr uint8_t OutputOff = 0x04;
    static constexpr uint8_t ReadAnalog = 0x05;
    static constexpr uint8_t AlarmOn = 0x0C;
    static constexpr uint8_t AlarmOff = 0x0D;
    static constexpr uint8_t ReadTemperature = 0x23;

    // Temperature words with a meaning of their own.
    static constexpr uint16_t SensorOff = 0xFFFF;
    static constexpr uint16_t SensorError = 0xF000;

    static const VeasVariant* findVariant(const QString& name);

    VeasModel(int number, uint8_t address, const VeasVariant& variant);

    const VeasVariant& variant() const { return variant_; }
    bool secondOutput() const { return secondOutput_; }
    void setSecondOutput(bool present) { secondOutput_ = present; }
    bool alarmOn() const { return alarm_; }
    void setAlarmOn(bool on) { alarm_ = on; }
    // Output 1 or 2.
    bool output(int number) const;
    // Counts of the 12-bit converter: 4095 = 15.2 V.
    uint16_t vinCounts() const { return vin_; }
    uint16_t vbatCounts() const { return vbat_; }
    void setAnalog(uint16_t vin, uint16_t vbat) {
        vin_ = vin;
        vbat_ = vbat;
    }
    // Sixteenths of a degree, unsigned; SensorOff or SensorError instead of a reading.
    uint16_t temperatureWord() const { return temperature_; }
    void setTemperatureWord(uint16_t word) { temperature_ = word; }

    QString configure(const QString& key, const QString& value) override;

protected:
    Bytes versionPayload() const override;
    std::optional<Answer> answer(const Request& request, qint64 nowMs) override;

private:
    std::optional<Answer> switchOutput(const Request& request, bool on);

    const VeasVariant& variant_;
    std::optional<uint8_t> reportedCode_;
    bool secondOutput_ = true;
    bool alarm_ = false;
    bool outputs_[2] = {false, false};
    uint16_t vin_ = 3300;           // about 12.2 V
    uint16_t vbat_ = 3500;          // about 13 V
    uint16_t temperature_ = 0x0158; // 21.5 °C
};

} // namespace orvalis::sim

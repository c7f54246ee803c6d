#pragma once
// The temperature module: identification with its channel count and model code, a record per
// channel (name, enable flag, calibration offset index) kept exactly as written, and the status of
// every sensor (temperature word and presence flag).

#include "Module.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <optional>

namespace orvalis::sim {

struct VeckVariant {
    const char* name;
    uint8_t code;
    int channels;
};

class VeckModel : public Module {
public:
    static constexpr uint8_t ReadStatus = 0x01;
    static constexpr uint8_t ReadRecord = 0x02;
    static constexpr uint8_t WriteRecord = 0x03;
    static constexpr int NameBytes = 16;
    // Records and sensors exist for every channel index a request byte can name.
    static constexpr int Indexes = 256;

    static const std::vector<VeckVariant>& variants();
    static const VeckVariant* findVariant(const QString& name);

    VeckModel(int number, uint8_t address, const VeckVariant& variant);

    // Byte 5 of the identification, 0 … 255; the status carries this many sensors.
    int channels() const { return channels_; }
    void setChannels(int count) { channels_ = std::clamp(count, 0, 255); }
    // Byte 6 of the identification.
    void setModelCode(uint8_t code) { code_ = code; }

    // Channel index c = 0 … 255, as on the wire.
    struct Record {
        // Sixteen bytes, zero-padded.
        QByteArray name;
        uint8_t enable = 1;
        uint8_t offsetIndex = 10;
    };
    const Record& record(int c) const { return records_[size_t(c & 0xFF)]; }
    // `name` is cut or zero-padded to 16 bytes.
    void setRecord(int c, const QByteArray& name, uint8_t enable, uint8_t offsetIndex);
    // Sixteenths of a degree, sign in bit 15 through the complement; 0xF000 a failed sensor.
    void setTemperatureWord(int c, uint16_t word) { sensors_[size_t(c & 0xFF)].word = word; }
    void setSensorPresent(int c, bool present) { sensors_[size_t(c & 0xFF)].present = present; }

    QString configure(const QString& key, const QString& value) override;

protected:
    Bytes versionPayload() const override;
    std::optional<Answer> answer(const Request& request, qint64 nowMs) override;

private:
    struct Sensor {
        uint16_t word = 0x0155; // 21.3 °C
        bool present = true;
    };

    Bytes status() const;

    int channels_;
    uint8_t code_;
    std::array<Record, Indexes> records_;
    std::array<Sensor, Indexes> sensors_;
};

} // namespace orvalis::sim

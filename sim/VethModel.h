#pragma once
// The thermostat: identification, channel names, and per channel a measured temperature word, a
// sensor-present flag, a set temperature and an output, in the two-channel or eight-channel status
// layout of its variant.

#include "Module.h"
#include "WifiAddon.h"

#include <QByteArray>
#include <memory>
#include <optional>
#include <vector>

namespace orvalis::sim {

struct VethVariant {
    const char* name;
    int channels;
    // Byte 5 of the version answer.
    uint8_t channelCode;
    // Byte 6 of the version answer.
    uint8_t variantCode;
};

class VethModel : public Module {
public:
    static constexpr uint8_t ReadName = 0x01;
    static constexpr uint8_t ReadStatus = 0x03;
    static constexpr int MaxChannels = 8;
    static constexpr int NameBytes = 16;

    static const std::vector<VethVariant>& variants();
    static const VethVariant* findVariant(const QString& name);

    VethModel(int number, uint8_t address, const VethVariant& variant);

    int channels() const { return variant_.channels; }

    // Channel 1 … channels(); up to 16 bytes are kept.
    QByteArray name(int channel) const;
    void setName(int channel, const QByteArray& name);
    // Sixteenths of a degree, sign in bit 15 through the complement; 0xF000 a failed sensor.
    void setTemperatureWord(int channel, uint16_t word);
    void setSensorPresent(int channel, bool present);
    // Hundredths of a degree.
    void setSetWord(int channel, uint16_t word);
    void setOutput(int channel, bool on);

    // The Wi-Fi add-on of the eight-channel variant; null for the two-channel one.
    WifiAddon* wifi() { return wifi_.get(); }

    QString configure(const QString& key, const QString& value) override;

protected:
    Bytes versionPayload() const override;
    std::optional<Answer> answer(const Request& request, qint64 nowMs) override;

private:
    struct Channel {
        QByteArray name;
        uint16_t temperatureWord = 0x0155; // 21.3 °C
        bool present = true;
        uint16_t setWord = 2150; // 21.5 °C
        bool output = false;
    };

    Channel* channel(int number);
    Bytes status() const;

    const VethVariant& variant_;
    // A variant code reported instead of the variant's own (bus option code=).
    std::optional<uint8_t> reportedCode_;
    std::vector<Channel> channels_;
    std::unique_ptr<WifiAddon> wifi_;
};

} // namespace orvalis::sim

#pragma once
// The thermostat: identification, channel names, and per channel a measured temperature word, a
// sensor-present flag, a set temperature and an output, in the two-channel or eight-channel status
// layout of its variant. The settings records of the variant: the two-channel settings, alarm
// limits and split record, or the eight-channel per-channel settings, name and enable flag. One
// command code means different commands by variant and length.

#include "GsmModel.h"
#include "Module.h"
#include "WifiAddon.h"

#include <QByteArray>
#include <memory>
#include <array>
#include <optional>
#include <span>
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
    // Two-channel records.
    static constexpr uint8_t ReadSettings = 0x02;
    static constexpr uint8_t ReadAlarms = 0x04;
    static constexpr uint8_t WriteAlarms = 0x05;
    static constexpr uint8_t WriteSettings = 0x06;
    static constexpr uint8_t ReadSplit = 0x36;
    static constexpr uint8_t WriteSplit = 0x37;
    // Eight-channel records, told from the above by their length.
    static constexpr uint8_t WReadName = 0x01;
    static constexpr uint8_t WWriteName = 0x02;
    static constexpr uint8_t WReadChannel = 0x04;
    static constexpr uint8_t WWriteChannel = 0x05;
    static constexpr int SplitBytes = 14;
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
    // The GSM add-on of the two-channel variant (numbers, PIN, status without the Supla bytes, use);
    // null for the eight-channel one. At a thermostat 0x36/0x37 are the split record.
    GsmModel* gsm() { return gsm_.get(); }
    // Two-channel settings: a mode byte (0 heating, 1 cooling, 2 measuring), set temperature in
    // whole degrees, hysteresis byte; and the channel count byte.
    struct TwoChannelSettings {
        uint8_t channelCount = 2;
        uint8_t mode[2] = {0, 0};
        int32_t setDegrees[2] = {21, 21};
        uint8_t hysteresis[2] = {1, 1};
    };
    // Maximum and minimum of channel 1, then of channel 2; enable and SMS bits in that order.
    struct AlarmLimits {
        int32_t limit[4] = {30, 5, 30, 5};
        uint8_t enableBits = 0;
        uint8_t smsBits = 0;
    };
    TwoChannelSettings& settings() { return settings_; }
    AlarmLimits& alarms() { return alarms_; }
    // Bytes 3 … 16 of the split answer as the last write left them.
    std::array<uint8_t, SplitBytes>& split() { return split_; }

    // Eight-channel records, channel 1 … channels(): mode byte (0 thermostat, 1 measuring),
    // hysteresis in hundredths, enable flag. The set temperature is the status's set word.
    uint8_t mode(int channel) const;
    void setMode(int channel, uint8_t mode);
    uint16_t hysteresisWord(int channel) const;
    void setHysteresisWord(int channel, uint16_t word);
    uint16_t setWord(int channel) const;
    bool enabled(int channel) const;
    void setEnabled(int channel, bool on);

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
        uint8_t mode = 0;
        uint16_t hysteresisWord = 50; // 0.5 °C
        bool enabled = true;
    };

    Channel* channel(int number);
    const Channel* channel(int number) const;
    Bytes status() const;
    std::optional<Answer> twoChannelAnswer(const Request& request);
    std::optional<Answer> eightChannelAnswer(const Request& request);
    Bytes settingsRecord() const;
    void storeSettings(std::span<const uint8_t> payload);
    Bytes alarmsRecord() const;
    void storeAlarms(std::span<const uint8_t> payload);

    const VethVariant& variant_;
    // A variant code reported instead of the variant's own (bus option code=).
    std::optional<uint8_t> reportedCode_;
    std::vector<Channel> channels_;
    std::unique_ptr<WifiAddon> wifi_;
    std::unique_ptr<GsmModel> gsm_;
    TwoChannelSettings settings_;
    AlarmLimits alarms_;
    std::array<uint8_t, SplitBytes> split_{};
};

} // namespace orvalis::sim

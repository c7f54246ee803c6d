#pragma once
// The relay input/output module: identification, channel names, outputs, inputs, supply voltage,
// and roller blinds driven by pairs of outputs that travel for a run time and stop at the end.

#include "GsmModel.h"
#include "GsmSuplaAddon.h"
#include "LanAddon.h"
#include "Module.h"
#include "WifiAddon.h"
#include "VelmConfig.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace orvalis::sim {

struct VelmVariant {
    uint8_t code;
    const char* name;
    int channels;
};

class VelmModel : public Module {
public:
    static constexpr uint8_t OutputOn = 0x01;
    static constexpr uint8_t OutputOff = 0x02;
    static constexpr uint8_t RelayStatus = 0x03;
    static constexpr uint8_t BlindUp = 0x04;
    static constexpr uint8_t BlindDown = 0x05;
    static constexpr uint8_t ReadBlindTimes = 0x06;
    static constexpr uint8_t WriteBlindTimes = 0x07;
    static constexpr uint8_t BlindStatus = 0x08;
    static constexpr uint8_t BlindStop = 0x09;
    static constexpr uint8_t ReadMode = 0x20;
    static constexpr uint8_t WriteMode = 0x21;
    static constexpr uint8_t ReadName = 0x52;
    static constexpr uint8_t WriteName = 0x53;

    enum Mode : uint8_t { Relays = 0, Blinds1 = 1, Blinds2 = 2 };
    // Blind position codes of the blind status.
    enum Position : uint8_t { Between = 0, Up = 1, Down = 2 };
    static constexpr int DefaultRunTimeMs = 2000;
    static constexpr int NameBytes = 16;
    static constexpr uint32_t DefaultBlindTimeMs = 30000;

    static const std::vector<VelmVariant>& variants();
    static const VelmVariant* findVariant(const QString& name);

    VelmModel(int number, uint8_t address, const VelmVariant& variant);

    const VelmVariant& variant() const { return variant_; }
    int channels() const { return variant_.channels; }
    bool hasAnalogInput() const;
    // The GSM add-on of the GSM variants; null for the others.
    GsmModel* gsm() { return gsm_.get(); }
    // The output mode byte of the version answer; any value, so a test can send an unknown one.
    uint8_t modeByte() const { return mode_; }
    void setModeByte(uint8_t mode) { mode_ = mode; }
    int blindCount() const;
    // Blinds a blind status reports and the blind times cover: 2 (4 channels), 3 (6), 4 (8, 9).
    int blindSlots() const;

    // Bit k-1 for channel k.
    uint16_t outputs(qint64 nowMs);
    void setOutputs(uint16_t bits) { outputs_ = bits; }
    uint16_t inputs() const { return inputs_; }
    void setInputs(uint16_t bits) { inputs_ = bits; }
    uint16_t supplyWord() const { return supply_; }
    void setSupplyWord(uint16_t word) { supply_ = word; }
    double analogValue() const { return analog_; }
    void setAnalogValue(double value) { analog_ = value; }
    // Channel 1 … channels(); up to 16 bytes are kept.
    QByteArray name(int channel) const;
    void setName(int channel, const QByteArray& name);
    int runTimeMs() const { return runTimeMs_; }
    void setRunTimeMs(int ms) { runTimeMs_ = ms > 0 ? ms : 1; }
    // Stored travel times of blind 1 … 4 in ms; the simulated travel uses the run time instead.
    uint32_t downTimeMs(int blind) const { return downTimesMs_.at(size_t(blind - 1)); }
    uint32_t upTimeMs(int blind) const { return upTimesMs_.at(size_t(blind - 1)); }
    void setBlindTimesMs(int blind, uint32_t downMs, uint32_t upMs);
    // Blind 1 … blindCount(): its position code and whether it is still moving.
    Position blindPosition(int blind, qint64 nowMs);
    bool blindMoving(int blind, qint64 nowMs);

    // The add-on of a Wi-Fi variant (W in the name), a LAN one (L or E) or the GPRS and Supla
    // side of a GSM one (G); null for the others.
    WifiAddon* wifi() { return wifi_.get(); }
    LanAddon* lan() { return lan_.get(); }
    GsmSuplaAddon* gsmSupla() { return gsmSupla_.get(); }
    // What the channel page configures per output and input.
    VelmConfig& config() { return config_; }

    QString configure(const QString& key, const QString& value) override;

protected:
    Bytes versionPayload() const override;
    std::optional<Answer> answer(const Request& request, qint64 nowMs) override;

private:
    struct Blind {
        // Travel in ms from fully up (0) to fully down (run time).
        qint64 level = 0;
        int direction = 0; // -1 up, +1 down, 0 still
        qint64 since = 0;
    };

    void settle(qint64 nowMs);
    bool relayMode() const { return mode_ == Relays; }
    std::optional<uint16_t> outputMask(std::span<const uint8_t> payload) const;
    Bytes relayStatus(qint64 nowMs);
    Bytes blindStatus(qint64 nowMs);
    std::optional<Answer> moveBlind(const Request& request, int direction, qint64 nowMs);
    Bytes blindTimes() const;
    std::optional<Answer> writeBlindTimes(const Request& request);
    std::optional<Answer> writeName(const Request& request);

    const VelmVariant& variant_;
    uint8_t mode_ = Relays;
    // A variant code reported instead of the variant's own (bus option code=).
    std::optional<uint8_t> reportedCode_;
    // A channel count reported instead of the variant's (bus option channels=), e.g. the ten or
    // more of the modules with a channel page of their own; the module keeps its own layouts.
    std::optional<uint8_t> reportedChannels_;
    uint16_t outputs_ = 0;
    uint16_t inputs_ = 0;
    uint16_t supply_ = 0x0A00;
    double analog_ = 0.0;
    int runTimeMs_ = DefaultRunTimeMs;
    std::vector<QByteArray> names_;
    std::vector<Blind> blinds_;
    std::vector<uint32_t> downTimesMs_;
    std::vector<uint32_t> upTimesMs_;
    std::unique_ptr<GsmModel> gsm_;
    std::unique_ptr<WifiAddon> wifi_;
    std::unique_ptr<LanAddon> lan_;
    std::unique_ptr<GsmSuplaAddon> gsmSupla_;
    VelmConfig config_;
};

} // namespace orvalis::sim

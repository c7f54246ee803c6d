#pragma once
// What a relay module stores per channel for its channel page: how each output behaves and what
// each input does. It answers the configuration commands laid out for its channel count: reads
// at fixed places, writes packed to the channels it has, and silence for a request of another
// length.

#include "Response.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::sim {

class VelmConfig {
public:
    static constexpr uint8_t ReadOutputs = 0x24;
    static constexpr uint8_t WriteOutputs = 0x25;
    static constexpr uint8_t ReadSms = 0x5E;
    static constexpr uint8_t WriteSms = 0x5F;
    static constexpr uint8_t ReadRow1 = 0x60;  // … 0x67
    static constexpr uint8_t WriteRow1 = 0x68; // … 0x6F
    static constexpr uint8_t ReadFlags = 0x70;
    static constexpr uint8_t WriteFlags = 0x71;
    static constexpr uint8_t ReadRow9 = 0x72;
    static constexpr uint8_t WriteRow9 = 0x73;
    static constexpr uint8_t ReadSmsTexts = 0x59;
    static constexpr uint8_t WriteSmsTexts = 0x5A;
    static constexpr uint8_t ReadAnalog = 0x38;
    static constexpr uint8_t WriteAnalog = 0x39;
    static constexpr int TextBytes = 16;
    static constexpr int MaxChannels = 9;

    struct Output {
        uint8_t mode = 0; // 0 standard, else impulse
        int32_t impulseTime = 0;
        bool memory = false;
        bool reactOff = false;
    };
    struct Input {
        // Action code for outputs 1 … 9.
        std::array<uint8_t, MaxChannels> actions{};
        bool inverted = false;
        bool allOff = false;
        bool bistable = false;
        bool copy = false;
        bool smsOn = false;
        bool smsOff = false;
        // The texts sent by SMS, up to 16 bytes each (inputs 1 … 8).
        QByteArray onText;
        QByteArray offText;
    };
    // The two parameters of the analog input.
    int32_t analogParameter = 0;
    int32_t analogTimer = 0;

    explicit VelmConfig(int channels);

    // Output or input 1 … 9.
    Output& output(int k) { return outputs_.at(size_t(k - 1)); }
    Input& input(int i) { return inputs_.at(size_t(i - 1)); }

    // The payload of the answer to `command`; none (silence) for a request not laid out for this
    // module and for commands that are not the configuration's.
    std::optional<Bytes> answer(uint8_t command, std::span<const uint8_t> payload);

private:
    std::optional<Bytes> readOutputs() const;
    std::optional<Bytes> writeOutputs(std::span<const uint8_t> payload);
    std::optional<Bytes> readRow(int input) const;
    std::optional<Bytes> writeRow(int input, std::span<const uint8_t> payload);
    Bytes readSms() const;
    std::optional<Bytes> writeSms(std::span<const uint8_t> payload);
    Bytes readFlags() const;
    std::optional<Bytes> writeFlags(std::span<const uint8_t> payload);
    bool hasSmsTexts(std::span<const uint8_t> payload) const;
    Bytes readSmsTexts(int input) const;
    std::optional<Bytes> writeSmsTexts(std::span<const uint8_t> payload);
    std::optional<Bytes> writeAnalog(std::span<const uint8_t> payload);

    int channels_;
    std::array<Output, MaxChannels> outputs_{};
    std::array<Input, MaxChannels> inputs_{};
};

} // namespace orvalis::sim

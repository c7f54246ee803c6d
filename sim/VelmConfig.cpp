/*
 * Keeps a relay module's per-channel configuration and answers its configuration commands,
 * dispatched on the command byte. Reads need an empty payload. Writes need the exact length that
 * the channel count gives, and a successful write answers with an empty payload. Any other size
 * gets no answer. The arrays always hold nine outputs and inputs, while channels_, clamped to 0 …
 * 9, decides how many appear on the wire; nine channels adds extra bytes for output and input 9.
 */
#include "VelmConfig.h"

#include <algorithm>

namespace orvalis::sim {

namespace {
constexpr int SmsInputs = 8;
} // namespace

// The default actions are set for all nine inputs whatever the channel count, so they are in place
// for rows beyond it.
VelmConfig::VelmConfig(int channels) : channels_(std::clamp(channels, 0, MaxChannels)) {
    // As a new module comes: each input toggles its own output.
    for (int i = 1; i <= MaxChannels; ++i)
        input(i).actions[size_t(i - 1)] = 1;
}

std::optional<Bytes> VelmConfig::answer(uint8_t command, std::span<const uint8_t> payload) {
    const bool empty = payload.empty();
    if (command == ReadOutputs)
        return empty ? readOutputs() : std::nullopt;
    if (command == WriteOutputs)
        return writeOutputs(payload);
    // Rows 1 … 8 follow from the command's offset: 0x63 reads row 4.
    if (command >= ReadRow1 && command < ReadRow1 + 8)
        return empty ? readRow(command - ReadRow1 + 1) : std::nullopt;
    if (command == ReadRow9)
        return empty ? readRow(9) : std::nullopt;
    if (command >= WriteRow1 && command < WriteRow1 + 8)
        return writeRow(command - WriteRow1 + 1, payload);
    if (command == WriteRow9)
        return writeRow(9, payload);
    if (command == ReadSms)
        return empty ? std::optional(readSms()) : std::nullopt;
    if (command == WriteSms)
        return writeSms(payload);
    if (command == ReadFlags)
        return empty ? std::optional(readFlags()) : std::nullopt;
    if (command == WriteFlags)
        return writeFlags(payload);
    // SMS texts are kept for inputs whose index (byte 3, zero-based) is below the smaller of the
    // channel count and 8.
    if (command == ReadSmsTexts)
        return payload.size() == 1 && hasSmsTexts(payload) ? std::optional(readSmsTexts(payload[0] + 1)) : std::nullopt;
    if (command == WriteSmsTexts)
        return writeSmsTexts(payload);
    if (command == ReadAnalog) {
        if (!empty)
            return std::nullopt;
        Bytes values;
        // Two 32-bit values, high byte first, make an 8-byte answer; writeAnalog takes the same
        // layout back.
        for (const int32_t value : {analogParameter, analogTimer})
            for (int shift = 24; shift >= 0; shift -= 8)
                values.push_back(uint8_t(uint32_t(value) >> shift));
        return values;
    }
    if (command == WriteAnalog)
        return writeAnalog(payload);
    return std::nullopt;
}

// Per output the mode byte and the impulse time, high byte first; then the memory and react-off
// masks, which with nine outputs take a byte for output 9 before the byte of outputs 1 … 8.
std::optional<Bytes> VelmConfig::readOutputs() const {
    // Five bytes per output, then two or four mask bytes: two channels give 12 bytes, nine give
    // 49.
    Bytes record;
    uint8_t memory = 0;
    uint8_t reactOff = 0;
    for (int k = 0; k < channels_; ++k) {
        const Output& out = outputs_[size_t(k)];
        record.push_back(out.mode);
        for (int shift = 24; shift >= 0; shift -= 8)
            record.push_back(uint8_t(uint32_t(out.impulseTime) >> shift));
        // Only outputs 1 … 8 fit a mask byte; output 9 is sent in a byte of its own.
        if (k < 8) {
            memory |= uint8_t(out.memory << k);
            reactOff |= uint8_t(out.reactOff << k);
        }
    }
    const bool nine = channels_ == MaxChannels;
    if (nine)
        record.push_back(outputs_[8].memory);
    record.push_back(memory);
    if (nine)
        record.push_back(outputs_[8].reactOff);
    record.push_back(reactOff);
    return record;
}

std::optional<Bytes> VelmConfig::writeOutputs(std::span<const uint8_t> payload) {
    const bool nine = channels_ == MaxChannels;
    // masks is where the mask bytes begin. With nine channels that is byte 45 of a 49-byte
    // payload: output 9's memory, memory mask, output 9's react-off, react-off mask.
    const size_t masks = 5 * size_t(channels_);
    if (payload.size() != masks + (nine ? 4 : 2))
        return std::nullopt;
    const uint8_t memory = payload[nine ? masks + 1 : masks];
    const uint8_t reactOff = payload[nine ? masks + 3 : masks + 1];
    for (size_t k = 0; k < size_t(channels_); ++k) {
        Output& out = outputs_[k];
        out.mode = payload[5 * k];
        out.impulseTime = int32_t(uint32_t(payload[5 * k + 1]) << 24 | uint32_t(payload[5 * k + 2]) << 16 |
                                  uint32_t(payload[5 * k + 3]) << 8 | payload[5 * k + 4]);
        // Output 9 takes only bit 0 of its own byte.
        out.memory = k < 8 ? (memory >> k & 1) : (payload[masks] & 1);
        out.reactOff = k < 8 ? (reactOff >> k & 1) : (payload[masks + 2] & 1);
    }
    return Bytes{};
}

std::optional<Bytes> VelmConfig::readRow(int input) const {
    // Rows above the channel count are not answered, so row 9 is read only with nine channels.
    if (input > channels_)
        return std::nullopt;
    const auto& actions = inputs_[size_t(input - 1)].actions;
    return Bytes(actions.begin(), actions.begin() + channels_);
}

std::optional<Bytes> VelmConfig::writeRow(int input, std::span<const uint8_t> payload) {
    // Row 9 carries nine codes; the others one per output the module has. The tool writes rows
    // 1 … 8 whatever the count: a row the module lacks is taken and dropped.
    const size_t codes = input == MaxChannels ? size_t(MaxChannels) : size_t(channels_);
    // Row 9 is accepted only from a nine-channel module.
    if (payload.size() != codes || (input == MaxChannels && channels_ != MaxChannels))
        return std::nullopt;
    // A row above the count passes the length check and is answered, but nothing is stored.
    if (input <= channels_)
        std::copy(payload.begin(), payload.end(), inputs_[size_t(input - 1)].actions.begin());
    return Bytes{};
}

Bytes VelmConfig::readSms() const {
    uint8_t on = 0;
    uint8_t off = 0;
    // Bit i stands for input i + 1; only the first min(channels, 8) inputs have SMS bits, and the
    // remaining bits stay zero.
    for (int i = 0; i < std::min(channels_, SmsInputs); ++i) {
        on |= uint8_t(inputs_[size_t(i)].smsOn << i);
        off |= uint8_t(inputs_[size_t(i)].smsOff << i);
    }
    return {on, off};
}

std::optional<Bytes> VelmConfig::writeSms(std::span<const uint8_t> payload) {
    if (payload.size() != 2)
        return std::nullopt;
    for (int i = 0; i < std::min(channels_, SmsInputs); ++i) {
        inputs_[size_t(i)].smsOn = payload[0] >> i & 1;
        inputs_[size_t(i)].smsOff = payload[1] >> i & 1;
    }
    return Bytes{};
}

// Fixed places: up to 8 channels the INV mask, then 8 bytes each of OFF, BIS and CP; with nine
// the INV byte of input 9 first and 9 bytes each.
Bytes VelmConfig::readFlags() const {
    // Four channels give 25 bytes: INV mask at 0, OFF at 1 … 4, BIS at 9 … 12, CP at 17 … 20, all
    // other bytes zero. Nine give 29 bytes with input 9's INV at 0 and the mask at 1.
    const bool nine = channels_ == MaxChannels;
    const size_t stride = nine ? 9 : 8;
    Bytes record(1 + (nine ? 1 : 0) + 3 * stride, 0);
    const size_t start = nine ? 2 : 1;
    if (nine)
        record[0] = inputs_[8].inverted;
    for (size_t i = 0; i < size_t(channels_); ++i) {
        const Input& in = inputs_[i];
        if (i < 8)
            record[start - 1] |= uint8_t(in.inverted << i);
        record[start + i] = in.allOff;
        record[start + stride + i] = in.bistable;
        record[start + 2 * stride + i] = in.copy;
    }
    return record;
}

// Packed to the inputs the module has: [INV of input 9], INV mask, then OFF, BIS and CP bytes.
std::optional<Bytes> VelmConfig::writeFlags(std::span<const uint8_t> payload) {
    const bool nine = channels_ == MaxChannels;
    const size_t inputs = size_t(channels_);
    const size_t start = nine ? 2 : 1;
    // Four channels need 13 bytes: INV mask at 0, OFF at 1 … 4, BIS at 5 … 8, CP at 9 … 12. Only
    // bit 0 of each flag byte is kept.
    if (payload.size() != start + 3 * inputs)
        return std::nullopt;
    const uint8_t invMask = payload[start - 1];
    for (size_t i = 0; i < inputs; ++i) {
        Input& in = inputs_[i];
        // Input 9's INV is bit 0 of the first byte, ahead of the mask.
        in.inverted = i < 8 ? (invMask >> i & 1) : (payload[0] & 1);
        in.allOff = payload[start + i] & 1;
        in.bistable = payload[start + inputs + i] & 1;
        in.copy = payload[start + 2 * inputs + i] & 1;
    }
    return Bytes{};
}

bool VelmConfig::hasSmsTexts(std::span<const uint8_t> payload) const {
    // With six channels indexes 0 … 5 are accepted, and above eight channels still only 0 … 7.
    return !payload.empty() && payload[0] < std::min(channels_, SmsInputs);
}

Bytes VelmConfig::readSmsTexts(int input) const {
    // Each text is cut to 16 bytes and zero-padded to its 16-byte field, on text first, then off
    // text.
    Bytes texts(2 * TextBytes, 0);
    const Input& in = inputs_[size_t(input - 1)];
    const QByteArray on = in.onText.left(TextBytes);
    const QByteArray off = in.offText.left(TextBytes);
    std::copy(on.begin(), on.end(), texts.begin());
    std::copy(off.begin(), off.end(), texts.begin() + TextBytes);
    return texts;
}

std::optional<Bytes> VelmConfig::writeSmsTexts(std::span<const uint8_t> payload) {
    if (payload.size() != size_t(1 + 2 * TextBytes) || !hasSmsTexts(payload))
        return std::nullopt;
    // A text ends at its first zero byte, or after 16 bytes if it has none.
    auto text = [&](size_t at) {
        const auto field = payload.subspan(at, TextBytes);
        const auto end = std::find(field.begin(), field.end(), uint8_t(0));
        return QByteArray(reinterpret_cast<const char*>(field.data()), qsizetype(end - field.begin()));
    };
    // The index byte is zero-based here, while readSmsTexts is handed it plus one.
    Input& in = inputs_[payload[0]];
    in.onText = text(1);
    in.offText = text(1 + TextBytes);
    return Bytes{};
}

std::optional<Bytes> VelmConfig::writeAnalog(std::span<const uint8_t> payload) {
    if (payload.size() != 8)
        return std::nullopt;
    // Reads four bytes as one signed 32-bit value, high byte first.
    auto longAt = [&](size_t at) {
        return int32_t(uint32_t(payload[at]) << 24 | uint32_t(payload[at + 1]) << 16 | uint32_t(payload[at + 2]) << 8 |
                       payload[at + 3]);
    };
    analogParameter = longAt(0);
    analogTimer = longAt(4);
    return Bytes{};
}

} // namespace orvalis::sim

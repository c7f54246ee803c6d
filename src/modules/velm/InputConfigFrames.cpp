/*
 * Builds the requests for a relay module's input configuration and turns its answers back into
 * action rows and flags. Each read has a matching decode that checks the answer is long enough
 * before indexing, so a short answer gives std::nullopt and never partial data. How many inputs
 * and outputs a frame carries follows presentChannels, except that row 9 is always written with
 * nine codes. Flags are read at fixed strides but written packed to the present inputs.
 */
#include "InputConfigFrames.h"

#include <vector>

namespace orvalis::velm {

namespace {

constexpr int WriteTimeout = 100;
constexpr int FlagsReadTimeout = 50;
constexpr int SmsReadTimeout = 50;
// The module answers the rows of inputs 1, 7 and 9 sooner than the others.
int rowReadTimeout(int input) {
    return input == 1 || input == 7 || input == 9 ? 30 : 50;
}

// Used both as input number 9 and as the channel count from which the nine-channel forms apply.
constexpr int Nine = MaxRows;
// Places of the read form of the flags: up to 8 channels the INV mask, then 8 OFF, 8 BIS and 8 CP
// bytes; for 9 channels the INV byte of input 9 first and 9 bytes each.
size_t flagsStart(int channelNumber) {
    // Byte 3, and with nine channels byte 4 as well, holds inversion, so the OFF bytes begin right
    // after it.
    return channelNumber >= Nine ? 5 : 4;
}
size_t flagsStride(int channelNumber) {
    return channelNumber >= Nine ? 9 : 8;
}

// Only inputs 1 … 8 fit in the mask; input 9's inversion travels in a byte of its own.
uint8_t packedMask(const std::array<bool, MaxRows>& flags) {
    uint8_t mask = 0;
    for (size_t i = 0; i < 8; ++i)
        if (flags[i])
            mask |= uint8_t(1u << i);
    return mask;
}

Request request(int moduleNumber, uint8_t command, std::span<const uint8_t> payload, int timeout, int needBytes = 0) {
    return makeRequest(moduleAddress(moduleNumber), command, payload, timeout, needBytes);
}

} // namespace

int presentChannels(int channelNumber) {
    // Example: 5 or 6 channels give 6, 7 gives 8, and anything below 5, even 0, gives 4.
    return channelNumber >= 9 ? 9 : channelNumber >= 7 ? 8 : channelNumber >= 5 ? 6 : 4;
}

Request inputRowRead(int moduleNumber, int input, int channelNumber) {
    const uint8_t command = input == Nine ? uint8_t(ReadInputRow9) : uint8_t(ReadInputRow1 + input - 1);
    // The answer's codes start at byte 3, so 6 present outputs need 3 + 6 = 9 bytes.
    return request(moduleNumber, command, {}, rowReadTimeout(input), 3 + presentChannels(channelNumber));
}

std::optional<InputRow> decodeInputRow(std::span<const uint8_t> response, int input, int channelNumber) {
    const int outputs = presentChannels(channelNumber);
    if (response.size() < size_t(3 + outputs))
        return std::nullopt;
    InputRow row;
    row.fill(-1);
    // The two direct-follow codes exist only for the input's own output.
    for (int j = 1; j <= outputs; ++j)
        row[size_t(j - 1)] = response[size_t(2 + j)] & (j == input ? 7 : 3);
    return row;
}

Request inputRowWrite(int moduleNumber, int input, int channelNumber, const InputRow& row) {
    const int outputs = input == Nine ? Nine : presentChannels(channelNumber);
    std::vector<uint8_t> payload;
    for (int j = 0; j < outputs; ++j)
        payload.push_back(row[size_t(j)] < 0 ? 0xFF : uint8_t(row[size_t(j)]));
    const uint8_t command = input == Nine ? uint8_t(WriteInputRow9) : uint8_t(WriteInputRow1 + input - 1);
    return request(moduleNumber, command, payload, WriteTimeout);
}

Request smsFlagsRead(int moduleNumber) {
    return request(moduleNumber, ReadSmsFlags, {}, SmsReadTimeout, 5);
}

std::optional<SmsFlags> decodeSmsFlags(std::span<const uint8_t> response) {
    if (response.size() < 5)
        return std::nullopt;
    // Byte 3 is the ON mask and byte 4 the OFF mask.
    return SmsFlags{response[3], response[4]};
}

Request smsFlagsWrite(int moduleNumber, SmsFlags flags) {
    const uint8_t payload[] = {flags.on, flags.off};
    return request(moduleNumber, WriteSmsFlags, payload, WriteTimeout);
}

Request inputFlagsRead(int moduleNumber, int channelNumber) {
    // The last byte read is the CP byte of the last present input.
    const size_t end =
        flagsStart(channelNumber) + 2 * flagsStride(channelNumber) + size_t(presentChannels(channelNumber));
    return request(moduleNumber, ReadInputFlags, {}, FlagsReadTimeout, int(end));
}

std::optional<InputFlags> decodeInputFlags(std::span<const uint8_t> response, int channelNumber) {
    const size_t start = flagsStart(channelNumber);
    const size_t stride = flagsStride(channelNumber);
    const size_t inputs = size_t(presentChannels(channelNumber));
    if (response.size() < start + 2 * stride + inputs)
        return std::nullopt;
    const bool nine = channelNumber >= Nine;
    // Below 9 channels the mask is byte 3; with 9 channels byte 3 is input 9's own INV byte and
    // the mask moves to byte 4.
    const uint8_t invMask = response[nine ? 4 : 3];
    InputFlags flags;
    for (size_t i = 0; i < inputs; ++i) {
        // Index 8 is reached only with 9 channels, where bit 0 of byte 3 is input 9's inversion.
        flags.inverted[i] = i < 8 ? (invMask >> i & 1) : (response[3] & 1);
        flags.allOff[i] = response[start + i] & 1;
        flags.bistable[i] = response[start + stride + i] & 1;
        flags.copy[i] = response[start + 2 * stride + i] & 1;
    }
    return flags;
}

Request inputFlagsWrite(int moduleNumber, int channelNumber, const InputFlags& flags) {
    const size_t inputs = size_t(presentChannels(channelNumber));
    std::vector<uint8_t> payload;
    if (channelNumber >= Nine)
        payload.push_back(flags.inverted[8] ? 1 : 0);
    payload.push_back(packedMask(flags.inverted));
    // Unlike the read form, each column holds just the present inputs with no stride: 6 channels
    // give 1 + 3 × 6 = 19 payload bytes.
    for (const auto* column : {&flags.allOff, &flags.bistable, &flags.copy})
        for (size_t i = 0; i < inputs; ++i)
            payload.push_back((*column)[i] ? 1 : 0);
    return request(moduleNumber, WriteInputFlags, payload, WriteTimeout);
}

} // namespace orvalis::velm

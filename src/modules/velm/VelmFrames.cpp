/*
 * Builds the request frames of the VELM main page and decodes their answers from the module number
 * and the reported channel count. Every request goes through the local request helper, which fixes
 * the family address, the shared Timeout and how many answer bytes to wait for. Every decoder
 * first checks that the answer is at least that long and returns nothing otherwise. Above 8
 * channels, output masks, output bits and relay status switch to a two-byte layout, and the
 * channel count also sets how many blind positions a blind status carries.
 */
#include "VelmFrames.h"

#include "common/BigEndian.h"
#include "common/NameField.h"
#include "common/NumberFormat.h"
#include "link/Frame.h"

#include <bit>

namespace orvalis::velm {

namespace {

const Variant variants[] = {
    {1, "VELM-04GD", "GSM"},  {2, "VELM-06GD", "GSM"},     {3, "VELM-08G", "GSM"},     {4, "VELM-04WD", "WIFI"},
    {5, "VELM-06WD", "WIFI"}, {6, "VELM-08W", "WIFI"},     {7, "VELM-09WD", "WIFI"},   {8, "VELM-08L", "LAN"},
    {9, "VELM-04L", "LAN"},   {10, "VELM-06LD", "LAN"},    {11, "VELM-08E", "LAN"},    {12, "VELM-06ED", "LAN"},
    {13, "VELM-04E", "LAN"},  {14, "VELM-04G", "GSM"},     {16, "VELM-08WIZ", "WIFI"}, {17, "VELM-08GDA", "GSM"},
    {18, "VELM-09ED", "LAN"}, {19, "VELM-09WIZD", "WIFI"},
};

// Up to 8 channels one byte carries each bit set; from 9 channels two bytes (channel 9 first).
bool twoByteLayout(int channelNumber) {
    return channelNumber > 8;
}

// A needBytes of 0 is used where the page reads nothing of the answer, as for blind moves and,
// above 8 channels, Output off.
Request request(int moduleNumber, uint8_t command, std::span<const uint8_t> payload, int needBytes,
                std::optional<uint8_t> expectCommand = std::nullopt) {
    Request r = makeRequest(moduleAddress(moduleNumber), command, payload, Timeout);
    r.needBytes = needBytes;
    r.expectCommand = expectCommand;
    return r;
}

constexpr int VersionLength = 8;   // bytes 3 … 7
constexpr int NameLength = 3 + 16; // bytes 3 … 18
constexpr int AnalogBytes = 8;

// Up to 8 channels, outputs (byte 3), inputs (byte 4) and the voltage word (bytes 5 … 6) give 7
// bytes, or 17 with the analog bytes 9 … 16. Above 8 channels the two-byte masks push the voltage
// word to bytes 7 … 8.
int relayStatusLength(int channelNumber, bool analog) {
    if (twoByteLayout(channelNumber))
        return 9; // bytes 3 … 8
    return analog ? 9 + AnalogBytes : 7;
}

// For example, 6 channels give 3 positions at bytes 3 … 5 and the voltage word at bytes 6 … 7, so
// 8 bytes.
int blindStatusLength(int channelNumber) {
    return 3 + blindStatusPositions(channelNumber) + 2;
}

} // namespace

uint8_t moduleAddress(int moduleNumber) {
    return addressByte(Family::VELM, moduleNumber);
}

const Variant* findVariant(uint8_t code) {
    for (const Variant& variant : variants)
        if (variant.code == code)
            return &variant;
    return nullptr;
}

std::optional<QString> outputsModeOf(uint8_t modeByte) {
    switch (modeByte) {
    case 0:
        return QString::fromLatin1(LightsMode);
    case 1:
        return QString::fromLatin1(Blinds1Mode);
    case 2:
        return QString::fromLatin1(Blinds2Mode);
    default:
        return std::nullopt;
    }
}

Request versionRead(int moduleNumber) {
    return request(moduleNumber, VersionRead, {}, VersionLength, VersionRead);
}

// Bytes 3 … 7 are, in order, firmware major, firmware minor, channel count, variant code and mode
// byte.
std::optional<Version> decodeVersion(std::span<const uint8_t> response) {
    if (response.size() < size_t(VersionLength))
        return std::nullopt;
    return Version{response[3], response[4], response[5], response[6], response[7]};
}

Request readChannelName(int moduleNumber, int channel) {
    const uint8_t payload[] = {uint8_t(channel)};
    return request(moduleNumber, ReadChannelName, payload, NameLength, ReadChannelName);
}

std::optional<QString> decodeChannelName(std::span<const uint8_t> response) {
    if (response.size() < size_t(NameLength))
        return std::nullopt;
    return decodeNameField(response.subspan(3, NameFieldSize));
}

std::vector<uint8_t> outputMask(int channelNumber, int channel) {
    // Channel 3 gives bit 2, 0x04. Channel 9, or any channel outside 1 … 8, leaves this byte 0.
    const uint8_t low = channel >= 1 && channel <= 8 ? uint8_t(1u << (channel - 1)) : uint8_t(0);
    if (!twoByteLayout(channelNumber))
        return {low};
    return {uint8_t(channel == 9 ? 1 : 0), low};
}

Request switchOutput(int moduleNumber, int channelNumber, int channel, bool on) {
    // Up to 8 channels both answers are read through byte 3. Above that, an Output on answer is
    // read through byte 4 and an Output off answer not at all.
    const int needBytes = !twoByteLayout(channelNumber) ? 4 : on ? 5 : 0;
    return request(moduleNumber, on ? OutputOn : OutputOff, outputMask(channelNumber, channel), needBytes);
}

std::optional<uint16_t> decodeSwitchedOutputs(std::span<const uint8_t> response, int channelNumber) {
    if (!twoByteLayout(channelNumber))
        return response.size() >= 4 ? std::optional<uint16_t>(response[3]) : std::nullopt;
    if (response.size() < 5)
        return std::nullopt;
    // Bit 0 of byte 3 becomes bit 8, which is channel 9. For example, bytes 0x01 and 0x05 give
    // 0x105: channels 1, 3 and 9 on.
    return uint16_t((response[3] & 1) << 8 | response[4]);
}

Request moveBlind(Command command, int moduleNumber, int blind) {
    const uint8_t payload[] = {uint8_t(blind)};
    return request(moduleNumber, command, payload, 0);
}

Request relayStatus(int moduleNumber, int channelNumber, bool analog) {
    return request(moduleNumber, RelayStatus, {}, relayStatusLength(channelNumber, analog));
}

std::optional<RelayState> decodeRelayStatus(std::span<const uint8_t> response, int channelNumber, bool analog) {
    // The analog bytes exist only in the one-byte layout, so the flag counts only up to 8
    // channels, matching the length relayStatus asked for.
    analog = analog && !twoByteLayout(channelNumber);
    if (response.size() < size_t(relayStatusLength(channelNumber, analog)))
        return std::nullopt;
    RelayState state;
    if (twoByteLayout(channelNumber)) {
        state.outputs = uint16_t((response[3] & 1) << 8 | response[4]);
        state.inputs = uint16_t((response[5] & 1) << 8 | response[6]);
        state.voltageWord = readWord(response, 7);
        return state;
    }
    state.outputs = response[3];
    state.inputs = response[4];
    state.voltageWord = readWord(response, 5);
    if (analog) {
        // The one value on the wire that comes least significant byte first.
        uint64_t bits = 0;
        // Byte 16 goes in first and ends up most significant, and byte 9 ends up least
        // significant. The eight bytes are then taken as the bit pattern of a double.
        for (int i = AnalogBytes - 1; i >= 0; --i)
            bits = bits << 8 | response[size_t(9 + i)];
        state.analog = std::bit_cast<double>(bits);
    }
    return state;
}

int blindStatusPositions(int channelNumber) {
    // For example, 9 channels give 4 positions, 6 or 7 channels give 3, and fewer than 6 give 2.
    return channelNumber >= 8 ? 4 : channelNumber >= 6 ? 3 : 2;
}

Request blindStatus(int moduleNumber, int channelNumber) {
    return request(moduleNumber, BlindStatus, {}, blindStatusLength(channelNumber));
}

std::optional<BlindState> decodeBlindStatus(std::span<const uint8_t> response, int channelNumber) {
    if (response.size() < size_t(blindStatusLength(channelNumber)))
        return std::nullopt;
    const int positions = blindStatusPositions(channelNumber);
    BlindState state;
    state.positions.assign(response.begin() + 3, response.begin() + 3 + positions);
    state.voltageWord = readWord(response, size_t(3 + positions));
    return state;
}

double volts(uint16_t voltageWord) {
    // Word 4095 gives 36.4 V. Word 2048 gives 18.204… and shows as 18.2.
    return roundTo(voltageWord * 36.4 / 4095, 1);
}

QString voltageText(uint16_t voltageWord, std::optional<double> analog, const QLocale& locale) {
    QString text = QStringLiteral("VIN: ") + formatGeneral(volts(voltageWord), locale) + QLatin1Char('V');
    if (analog)
        text += QStringLiteral(" AIN: ") + formatGeneral(roundTo(*analog, 2), locale) + QLatin1Char('V');
    return text;
}

} // namespace orvalis::velm

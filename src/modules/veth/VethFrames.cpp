/*
 * Builds the main page's requests and decodes their answers at fixed frame offsets, with the
 * payload starting at byte 3. The identification answer comes first: channelCountOf maps it to 2,
 * 8 or 0 channels. That count then picks the status layout for both readStatus and decodeStatus,
 * so a caller must pass the same channel number to both. Each decoder returns nothing for an
 * answer shorter than the last byte it reads.
 */
#include "VethFrames.h"

#include "common/BigEndian.h"
#include "common/NameField.h"
#include "common/NumberFormat.h"
#include "link/Frame.h"

namespace orvalis::veth {

namespace {

// Bytes each decoder reads, up to the last one.
constexpr int IdentityLength = 7;             // bytes 3 … 6
constexpr int NameLength = 3 + NameFieldSize; // bytes 3 … 18
constexpr uint8_t TwoChannelCode = 2;
constexpr uint8_t EightChannelVariantCode = 0x14;

// Status offsets; the two layouts share all but the outputs.
constexpr size_t TemperaturesAt = 3;
constexpr size_t TwoChannelOutputsAt = 7;
constexpr size_t EightChannelOutputsAt = 19;
constexpr size_t PresentAt = 27;
constexpr size_t SetWordsAt = 35;

// Any count above 2 takes the eight-channel layout, so a count of 3 would also read eight rows.
bool eightChannelLayout(int channelNumber) {
    return channelNumber > 2;
}

int rowsOf(int channelNumber) {
    return eightChannelLayout(channelNumber) ? MaxRows : 2;
}

// The set word of the last row is the last value read.
int statusLength(int channelNumber) {
    // Two channels need 35 + 2·2 = 39 bytes; eight channels need 35 + 2·8 = 51.
    return int(SetWordsAt) + 2 * rowsOf(channelNumber);
}

} // namespace

uint8_t moduleAddress(int moduleNumber) {
    return addressByte(Family::VETH, moduleNumber);
}

Request identify(int moduleNumber) {
    return makeRequest(moduleAddress(moduleNumber), Identify, {}, IdentifyTimeout, IdentityLength);
}

std::optional<Identity> decodeIdentity(std::span<const uint8_t> response) {
    if (response.size() < size_t(IdentityLength))
        return std::nullopt;
    return Identity{response[3], response[4], response[5], response[6]};
}

int channelCountOf(const Identity& identity) {
    if (identity.channelCode == TwoChannelCode)
        return 2;
    return identity.variantCode == EightChannelVariantCode ? 8 : 0;
}

QString variantName(int channelCount) {
    switch (channelCount) {
    case 2:
        return QString::fromLatin1(TwoChannelName);
    case 8:
        return QString::fromLatin1(EightChannelName);
    default:
        return {};
    }
}

Request readChannelName(int moduleNumber, int index) {
    const uint8_t payload[] = {uint8_t(index)};
    Request r = makeRequest(moduleAddress(moduleNumber), ReadChannelName, payload, NameTimeout);
    // The answer's command byte and the NameLength bytes it must hold are set on the returned
    // request, not passed to makeRequest.
    r.expectCommand = ReadChannelName;
    r.needBytes = NameLength;
    return r;
}

std::optional<QString> decodeChannelName(std::span<const uint8_t> response) {
    if (response.size() < size_t(NameLength))
        return std::nullopt;
    return decodeNameField(response.subspan(3, NameFieldSize));
}

Request readStatus(int moduleNumber, int channelNumber) {
    return makeRequest(moduleAddress(moduleNumber), ReadStatus, {}, StatusTimeout, statusLength(channelNumber));
}

std::optional<std::vector<ChannelStatus>> decodeStatus(std::span<const uint8_t> response, int channelNumber) {
    if (response.size() < size_t(statusLength(channelNumber)))
        return std::nullopt;
    const bool eight = eightChannelLayout(channelNumber);
    std::vector<ChannelStatus> channels(size_t(rowsOf(channelNumber)));
    for (size_t i = 0; i < channels.size(); ++i) {
        ChannelStatus& channel = channels[i];
        channel.temperatureWord = readWord(response, TemperaturesAt + 2 * i);
        channel.sensorPresent = response[PresentAt + i] != 0;
        channel.setWord = readWord(response, SetWordsAt + 2 * i);
        // In the two-channel layout the outputs are bits of byte 7, so a byte of 0b10 means
        // channel 1 off and channel 2 on. The eight-channel layout has one byte per channel from
        // byte 19, and any nonzero byte means on.
        channel.outputOn =
            eight ? response[EightChannelOutputsAt + i] != 0 : (response[TwoChannelOutputsAt] >> i & 1) != 0;
    }
    return channels;
}

double setTemperature(uint16_t word) {
    // For example, the word 2150 gives 21.5 degrees.
    return roundHalfEvenTo(word / 100.0, 1);
}

} // namespace orvalis::veth

/*
 * Builds and decodes the relay module's channel-page frames on top of the shared request builder,
 * each with its own wait. The mode and blind-time reads wait for fixed lengths, while the writes
 * pass no answer length. The page's name read reuses the main page's request with a shorter wait
 * and no check of the answer's command. The decoders check that the answer holds every byte they
 * read before taking values from byte 3 on.
 */
#include "ChannelFrames.h"

#include "common/BigEndian.h"
#include "common/NameField.h"

#include <limits>

namespace orvalis::velm {

namespace {

constexpr int ModeTimeout = 100;
constexpr int NameReadTimeout = 30;
// Writing a name takes the module a while: it stores the field in its memory.
constexpr int NameWriteTimeout = 500;
constexpr int BlindTimesTimeout = 100;

constexpr int ModeLength = 4;                           // byte 3
// Four down times then four up times of four bytes each: 3 + 32 = 35 bytes.
constexpr int BlindTimesLength = 3 + 2 * MaxBlinds * 4; // bytes 3 … 34

Request request(int moduleNumber, uint8_t command, std::span<const uint8_t> payload, int timeout, int needBytes) {
    return makeRequest(moduleAddress(moduleNumber), command, payload, timeout, needBytes);
}

} // namespace

Request modeRead(int moduleNumber) {
    return request(moduleNumber, ReadMode, {}, ModeTimeout, ModeLength);
}

std::optional<uint8_t> decodeMode(std::span<const uint8_t> response) {
    if (response.size() < size_t(ModeLength))
        return std::nullopt;
    return response[3];
}

Request modeWrite(int moduleNumber, uint8_t modeByte) {
    const uint8_t payload[] = {modeByte};
    return request(moduleNumber, WriteMode, payload, ModeTimeout, 0);
}

Request channelPageNameRead(int moduleNumber, int channel) {
    Request r = readChannelName(moduleNumber, channel);
    r.timeout = NameReadTimeout;
    // Only the wait and the command check change; the payload and the expected length stay those
    // of readChannelName.
    r.expectCommand.reset();
    return r;
}

Request channelNameWrite(int moduleNumber, int channel, const QString& name) {
    std::vector<uint8_t> payload{uint8_t(channel)};
    const QByteArray field = encodeNameField(name);
    payload.insert(payload.end(), field.begin(), field.end());
    return request(moduleNumber, WriteChannelName, payload, NameWriteTimeout, 0);
}

Request blindTimesRead(int moduleNumber) {
    Request r = request(moduleNumber, ReadBlindTimes, {}, BlindTimesTimeout, BlindTimesLength);
    r.arrived = Request::Arrived::AnyBytes;
    return r;
}

std::optional<BlindTimes> decodeBlindTimes(std::span<const uint8_t> response) {
    if (response.size() < size_t(BlindTimesLength))
        return std::nullopt;
    BlindTimes times;
    for (size_t b = 0; b < MaxBlinds; ++b) {
        times.downMs[b] = readUint32(response, 3 + 4 * b);
        // Blind 2's down time sits at bytes 7 … 10 and its up time at 3 + 4 × 5 = 23 … 26.
        times.upMs[b] = readUint32(response, 3 + 4 * (MaxBlinds + b));
    }
    return times;
}

Request blindTimesWrite(int moduleNumber, int channelNumber, const BlindTimes& times) {
    // Only the blinds this channel count owns are sent, all down times before any up time: with 3
    // blinds the payload is 24 bytes.
    const size_t blinds = size_t(blindCount(channelNumber));
    std::vector<uint8_t> payload;
    for (size_t b = 0; b < blinds; ++b)
        appendInt32(payload, times.downMs[b]);
    for (size_t b = 0; b < blinds; ++b)
        appendInt32(payload, times.upMs[b]);
    return request(moduleNumber, WriteBlindTimes, payload, BlindTimesTimeout, 0);
}

std::optional<uint32_t> secondsToMs(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    // Digits accumulate in 64 bits and are checked after each one, so the sum never overflows.
    // "4294967" gives 4294967000 ms and is accepted, while "4294968" passes 4294967295 and is
    // refused.
    uint64_t seconds = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        seconds = seconds * 10 + uint64_t(c.unicode() - '0');
        if (seconds * 1000 > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    return uint32_t(seconds * 1000);
}

} // namespace orvalis::velm

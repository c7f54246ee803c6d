/*
 * Encodes and decodes the settings, alarm, split and eight-channel records at absolute frame
 * offsets, and read answers and write requests share the same offsets. Each read asks for the
 * answer up to the record's end offset, and the matching decoder checks that offset with arrived
 * before reading any field. Each write fills a zeroed Payload indexed by frame offset, so every
 * byte left unset goes out as 0, and it passes the bytes from offset 3 on to makeRequest. A split
 * binding's place comes from its alarm: the channel picks the block, and max or min picks the byte
 * inside it.
 */
#include "VethSettingsFrames.h"

#include "VethFrames.h"
#include "common/BigEndian.h"
#include "common/NameField.h"

#include <cmath>
#include <limits>
#include <vector>

namespace orvalis::veth {

namespace {

// Offsets are frame bytes; a payload starts at byte 3.
constexpr size_t PayloadAt = 3;

// Two-channel settings: count 3, modes 4-5, set temperatures 6-13, hystereses 14-15, names 16-47.
constexpr size_t CountAt = 3;
constexpr size_t ModesAt = 4;
constexpr size_t SetTemperaturesAt = 6;
constexpr size_t HysteresesAt = 14;
constexpr size_t NamesAt = 16;
constexpr size_t SettingsEnd = NamesAt + 2 * NameFieldSize; // 48
// The write frame is L = 50: the record and one byte left 0.
constexpr size_t WriteSettingsPayload = 50 - 4;

// Alarms: four limits 3-18, enable bits 19, SMS bits 20.
constexpr size_t LimitsAt = 3;
constexpr size_t EnableBitsAt = 19;
constexpr size_t SmsBitsAt = 20;
constexpr size_t AlarmsEnd = 21;
// The write frame is L = 23: the record and byte 21 left 0.
constexpr size_t WriteAlarmsPayload = 23 - 4;

// Split: per channel, max enable, min enable, max address, min address, max channel, min
// channel, memory bits (bit 0 max, bit 1 min); channel 1 from byte 3, channel 2 from byte 10.
constexpr size_t SplitAt = 3;
constexpr size_t SplitChannelBytes = 7;
constexpr size_t SplitEnd = SplitAt + 2 * SplitChannelBytes; // 17

// W records: mode 3, set word 4-5, hysteresis word 6-7; name 3-18, enable 19.
constexpr size_t WModeAt = 3;
constexpr size_t WSetWordAt = 4;
constexpr size_t WHysteresisAt = 6;
constexpr size_t WChannelEnd = 8;
constexpr size_t WNameAt = 3;
constexpr size_t WEnableAt = WNameAt + NameFieldSize; // 19
// The offset is 20, one past the enable byte, because decodeWName reads byte 19.
constexpr size_t WNameEnd = WEnableAt + 1;

// A request's bytes laid out by frame offsets: byte `at` of the frame is `[at]`; bytes 0 … 2 are
// placeholders the request header replaces.
class Payload {
public:
    // A payload of n bytes makes a zeroed frame of 3 + n bytes; writeSplit's 14-byte payload gives
    // a 17-byte frame.
    explicit Payload(size_t payloadSize) : frame_(PayloadAt + payloadSize, 0) {}
    // at() throws std::out_of_range for an offset past the frame instead of writing beyond it.
    uint8_t& operator[](size_t at) { return frame_.at(at); }
    std::span<uint8_t> frame() { return frame_; }
    // Only the bytes encodeNameField returns are written, and the rest of the field keeps the
    // frame's zeros.
    void putName(size_t at, const QString& name) {
        const QByteArray field = encodeNameField(name);
        for (qsizetype i = 0; i < field.size(); ++i)
            (*this)[at + size_t(i)] = uint8_t(field[i]);
    }
    // Only the bytes from offset 3 on are passed, so the three placeholder bytes never reach
    // makeRequest. Unlike readRequest, no answer length is given.
    Request request(int moduleNumber, uint8_t command, int timeout) const {
        return makeRequest(moduleAddress(moduleNumber), command, std::span(frame_).subspan(PayloadAt), timeout);
    }

private:
    std::vector<uint8_t> frame_;
};

// needBytes is the same end offset that the matching decoder checks with arrived, and the payload
// defaults to empty.
Request readRequest(int moduleNumber, uint8_t command, int timeout, size_t needBytes,
                    std::span<const uint8_t> payload = {}) {
    return makeRequest(moduleAddress(moduleNumber), command, payload, timeout, int(needBytes));
}

bool arrived(std::span<const uint8_t> response, size_t end) {
    return response.size() >= end;
}

// Channel 2's alarms follow channel 1's in the Alarm order, so Channel2Max and Channel2Min start
// their block at 3 + 7 = 10, and the channel 1 alarms start theirs at 3.
size_t splitChannelAt(Alarm alarm) {
    return SplitAt + (alarm >= Channel2Max ? SplitChannelBytes : 0);
}

bool isMax(Alarm alarm) {
    return alarm == Channel1Max || alarm == Channel2Max;
}

} // namespace

Request readSettings(int moduleNumber) {
    return readRequest(moduleNumber, ReadSettings, SettingsReadTimeout, SettingsEnd);
}

std::optional<TwoChannelSettings> decodeSettings(std::span<const uint8_t> response) {
    if (!arrived(response, SettingsEnd))
        return std::nullopt;
    TwoChannelSettings s;
    // The channel count and the modes are taken as sent, with no range check.
    s.channelCount = response[CountAt];
    for (size_t c = 0; c < TwoChannels; ++c) {
        s.mode[c] = response[ModesAt + c];
        // Set temperatures are four-byte integers at bytes 6 and 10; the hystereses are single
        // bytes at 14 and 15.
        s.setTemperature[c] = readInt32(response, SetTemperaturesAt + 4 * c);
        s.hysteresis[c] = response[HysteresesAt + c];
        s.name[c] = decodeNameField(response.subspan(NamesAt + NameFieldSize * c, NameFieldSize));
    }
    return s;
}

Request writeSettings(int moduleNumber, const TwoChannelSettings& settings) {
    // The payload is 46 bytes, so the frame runs 0 … 48; byte 48 lies past the record's last byte
    // (47) and is sent as 0.
    Payload p(WriteSettingsPayload);
    p[CountAt] = settings.channelCount;
    for (size_t c = 0; c < TwoChannels; ++c) {
        p[ModesAt + c] = settings.mode[c];
        writeInt32(p.frame(), SetTemperaturesAt + 4 * c, settings.setTemperature[c]);
        p[HysteresesAt + c] = settings.hysteresis[c];
        p.putName(NamesAt + NameFieldSize * c, settings.name[c]);
    }
    return p.request(moduleNumber, WriteSettings, SettingsWriteTimeout);
}

Request readAlarms(int moduleNumber) {
    return readRequest(moduleNumber, ReadAlarms, SettingsReadTimeout, AlarmsEnd);
}

std::optional<AlarmLimits> decodeAlarms(std::span<const uint8_t> response) {
    if (!arrived(response, AlarmsEnd))
        return std::nullopt;
    AlarmLimits a;
    for (size_t i = 0; i < AlarmCount; ++i)
        a.limit[i] = readInt32(response, LimitsAt + 4 * i);
    a.enableBits = response[EnableBitsAt];
    a.smsBits = response[SmsBitsAt];
    return a;
}

Request writeAlarms(int moduleNumber, const AlarmLimits& alarms) {
    // The payload is 19 bytes, so the frame runs 0 … 21; byte 21, after the SMS bits, stays 0.
    Payload p(WriteAlarmsPayload);
    // The limits go at bytes 3, 7, 11 and 15, four bytes each.
    for (size_t i = 0; i < AlarmCount; ++i)
        writeInt32(p.frame(), LimitsAt + 4 * i, alarms.limit[i]);
    p[EnableBitsAt] = alarms.enableBits;
    p[SmsBitsAt] = alarms.smsBits;
    return p.request(moduleNumber, WriteAlarms, SettingsWriteTimeout);
}

Request readSplit(int moduleNumber) {
    return readRequest(moduleNumber, ReadSplit, SplitTimeout, SplitEnd);
}

std::optional<SplitRecord> decodeSplit(std::span<const uint8_t> response) {
    if (!arrived(response, SplitEnd))
        return std::nullopt;
    SplitRecord split;
    for (int i = 0; i < AlarmCount; ++i) {
        const auto alarm = Alarm(i);
        // In a channel block the max byte comes first and the min byte one after it, and the
        // address and channel lie 2 and 4 bytes further on. Example for Channel2Min: at = 10 + 1 =
        // 11, the address is at 13, the channel at 15, and the memory flag is bit 1 of byte 16.
        const size_t at = splitChannelAt(alarm) + (isMax(alarm) ? 0 : 1);
        const size_t memoryAt = splitChannelAt(alarm) + 6;
        SplitBinding& b = split[size_t(i)];
        b.enabled = response[at] != 0;
        b.velmAddress = response[at + 2];
        b.velmChannel = response[at + 4];
        b.memory = (response[memoryAt] >> (isMax(alarm) ? 0 : 1) & 1) != 0;
    }
    return split;
}

Request writeSplit(int moduleNumber, const SplitRecord& split) {
    // The payload is 14 bytes, which ends the frame exactly at byte 16, the last byte of channel
    // 2's block.
    Payload p(SplitEnd - PayloadAt); // L = 18: the record alone
    for (int i = 0; i < AlarmCount; ++i) {
        const auto alarm = Alarm(i);
        const size_t at = splitChannelAt(alarm) + (isMax(alarm) ? 0 : 1);
        const SplitBinding& b = split[size_t(i)];
        p[at] = b.enabled ? 1 : 0;
        p[at + 2] = b.velmAddress;
        p[at + 4] = b.velmChannel;
        // Memory bits are ORed in because both alarms of a channel share one byte. Since the frame
        // starts zeroed, a binding without memory leaves its bit clear.
        if (b.memory)
            p[splitChannelAt(alarm) + 6] |= uint8_t(isMax(alarm) ? 1 : 2);
    }
    return p.request(moduleNumber, WriteSplit, SplitTimeout);
}

std::optional<uint16_t> hundredthsWord(double degrees) {
    // nearbyint rounds in the current rounding mode. For example, 21.5 gives 2150, -0.004 gives -0
    // (kept as 0), and -0.01 gives -1, which is refused.
    const double value = std::nearbyint(degrees * 100);
    // The negated test also refuses NaN, because every comparison with NaN is false. 655.36
    // degrees gives 65536 and is refused.
    if (!(value >= 0 && value <= std::numeric_limits<uint16_t>::max()))
        return std::nullopt;
    return uint16_t(value);
}

Request readWChannel(int moduleNumber, int channelIndex) {
    // Only the low byte of the index is sent.
    const uint8_t payload[] = {uint8_t(channelIndex)};
    return readRequest(moduleNumber, WReadChannel, WChannelTimeout, WChannelEnd, payload);
}

std::optional<WChannelSettings> decodeWChannel(std::span<const uint8_t> response) {
    if (!arrived(response, WChannelEnd))
        return std::nullopt;
    // The fields are the mode byte at 3, then the set and hysteresis words at 4 and 6.
    return WChannelSettings{response[WModeAt], readWord(response, WSetWordAt), readWord(response, WHysteresisAt)};
}

Request writeWChannel(int moduleNumber, int channelIndex, const WChannelSettings& settings) {
    // L = 11: index, mode, set word, hysteresis word, and byte 9 sent as 0.
    Payload p(11 - 4);
    // The index takes frame byte 3, so every field after it sits one byte later than in the read
    // answer.
    p[3] = uint8_t(channelIndex);
    p[4] = settings.mode;
    // The set word goes at 5 … 6 and the hysteresis at 7 … 8, and byte 9 stays 0.
    writeWord(p.frame(), 5, settings.setWord);
    writeWord(p.frame(), 7, settings.hysteresisWord);
    return p.request(moduleNumber, WWriteChannel, WChannelTimeout);
}

Request readWName(int moduleNumber, int channelIndex) {
    // L = 6: the index and byte 4 sent as 0.
    const uint8_t payload[] = {uint8_t(channelIndex), 0};
    return readRequest(moduleNumber, WReadName, WNameTimeout, WNameEnd, payload);
}

std::optional<WChannelName> decodeWName(std::span<const uint8_t> response) {
    if (!arrived(response, WNameEnd))
        return std::nullopt;
    return WChannelName{decodeNameField(response.subspan(WNameAt, NameFieldSize)), response[WEnableAt] != 0};
}

Request writeWName(int moduleNumber, int channelIndex, const WChannelName& name) {
    // L = 23: index, the name field, the enable byte, and byte 21 sent as 0.
    Payload p(23 - 4);
    p[3] = uint8_t(channelIndex);
    // The name starts at 4, after the index, so the enable byte at 20 is one byte later than in
    // the read answer's 19.
    p.putName(4, name.name);
    p[20] = name.enabled ? 1 : 0;
    return p.request(moduleNumber, WWriteName, WNameTimeout);
}

} // namespace orvalis::veth

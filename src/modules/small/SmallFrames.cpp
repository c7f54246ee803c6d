/*
 * Encodes the requests of the three small modules and decodes their answers. Each request passes
 * through makeRequest with the module's fixed address, the command, the payload, a timeout, and
 * the number of bytes the answer must carry, which is 0 for writes. Each decoder checks the length
 * first and gives none for a short answer. ConfirmationWatch judges the bytes that arrive after a
 * VEWP sensor address change: first its acknowledgement, then up to 51 polls.
 */
#include "SmallFrames.h"

#include "common/BigEndian.h"
#include "common/NumberFormat.h"
#include "common/Windows1250.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvalis {

namespace {

// The name field: answer bytes 3 … 18, and 16 bytes of the write payload.
constexpr int NameBytes = 16;

Request request(uint8_t address, uint8_t command, std::span<const uint8_t> payload, int timeout, int needBytes) {
    return makeRequest(address, command, payload, timeout, needBytes);
}

} // namespace

namespace vedn {

Request readChannelName(int channel) {
    const uint8_t payload[] = {uint8_t(channel)};
    // The answer must carry 19 bytes: three header bytes and the name.
    return request(Address, ReadChannelName, payload, ReadTimeout, 3 + NameBytes);
}

std::optional<QString> decodeChannelName(std::span<const uint8_t> response) {
    if (response.size() < size_t(3 + NameBytes))
        return std::nullopt;
    // Reads at most 16 bytes from byte 3 and stops at the first zero.
    return windows1250UpToZero(response.subspan(3), NameBytes);
}

Request writeChannel(int channel, const QString& name, int powerIndex) {
    std::vector<uint8_t> payload{uint8_t(channel)};
    const QByteArray field = windows1250Field(name, NameBytes);
    payload.insert(payload.end(), field.begin(), field.end());
    // The payload is 18 bytes: channel, name field, power. A negative index, such as -1, goes out
    // as 0xFF; "50%" is index 49.
    payload.push_back(powerIndex < 0 ? uint8_t(0xFF) : uint8_t(powerIndex));
    return request(Address, WriteChannel, payload, WriteTimeout, 0);
}

} // namespace vedn

namespace vewp {

namespace {
// The identity answer must carry 7 bytes.
constexpr int IdentityLength = 7; // bytes 3 … 6
constexpr int ReadingLength = 8;  // bytes 3 … 7
// A temperature word above this is negative, its magnitude 65535 − word.
constexpr uint16_t NegativeAbove = 65000;
constexpr std::array<uint8_t, 3> Confirmation{0x01, 0x02, 0x03};
} // namespace

Request identify() {
    return request(Address, Identify, {}, Timeout, IdentityLength);
}

std::optional<QString> decodeIdentity(std::span<const uint8_t> response) {
    // A byte 6 other than ModelCode gives none, even on a full-length answer.
    if (response.size() < size_t(IdentityLength) || response[6] != ModelCode)
        return std::nullopt;
    // Bytes 3 = 1 and 4 = 5 give "VEWP-20ED v1.05".
    return QStringLiteral("VEWP-20ED v%1.%2").arg(response[3]).arg(response[4], 2, 10, QLatin1Char('0'));
}

Request readSensorCount() {
    return request(Address, ReadSensorCount, {}, Timeout, 4);
}

std::optional<uint8_t> decodeSensorCount(std::span<const uint8_t> response) {
    if (response.size() < 4)
        return std::nullopt;
    return response[3];
}

Request writeSensorCount(uint8_t count) {
    const uint8_t payload[] = {count};
    return request(Address, WriteSensorCount, payload, Timeout, 0);
}

Request readSensor(int index) {
    const uint8_t payload[] = {uint8_t(index)};
    return request(Address, ReadSensor, payload, Timeout, ReadingLength);
}

std::optional<Reading> decodeReading(std::span<const uint8_t> response) {
    if (response.size() < size_t(ReadingLength))
        return std::nullopt;
    // Temperature word at bytes 3–4, humidity word at bytes 5–6, error flag at byte 7.
    return Reading{readWord(response, 3), readWord(response, 5), response[7]};
}

double celsiusOf(const Reading& reading) {
    // Word 215 gives 21.5. Word 65320 gives 65535 − 65320 = 215, so −21.5. Word 65535 gives
    // magnitude 0, returned as 0, not −0. Word 65000 itself counts as positive.
    const bool negative = reading.temperature > NegativeAbove;
    const double magnitude = roundTo((negative ? 65535 - reading.temperature : reading.temperature) / 10.0, 1);
    return negative && magnitude != 0 ? -magnitude : magnitude;
}

double humidityOf(const Reading& reading) {
    // Word 500 gives 50.0.
    return roundTo(reading.humidity / 10.0, 1);
}

QString readingText(const Reading& reading, const QLocale& locale) {
    // The sign comes from the word, not from celsiusOf, so 0xFFFF still prints "-0".
    const bool negative = reading.temperature > NegativeAbove;
    // The sign is written here, an ASCII minus before the magnitude, whatever the locale's sign
    // (and also before a magnitude of 0).
    return QStringLiteral("Temp: ") + (negative ? QStringLiteral("-") : QString()) +
           formatGeneral(std::abs(celsiusOf(reading)), locale) + QStringLiteral("    Hum: ") +
           formatGeneral(humidityOf(reading), locale);
}

Request setMode(bool addressing) {
    const uint8_t payload[] = {uint8_t(addressing ? 1 : 0)};
    return request(Address, SetMode, payload, Timeout, 0);
}

Request changeAddress(int present, int destination) {
    const uint8_t payload[] = {uint8_t(present), uint8_t(destination)};
    return request(Address, ChangeAddress, payload, Timeout, 0);
}

bool holdsConfirmation(std::span<const uint8_t> received) {
    // The three bytes may start anywhere in what arrived.
    return std::search(received.begin(), received.end(), Confirmation.begin(), Confirmation.end()) != received.end();
}

std::span<const uint8_t> behindFirstFrame(std::span<const uint8_t> received) {
    // Byte 2 must be at least 4 and no more than what arrived. With 10 bytes and length 6, the
    // last 4 bytes come back; a length equal to the size gives an empty span.
    if (received.size() < 3 || received[2] < 4 || received[2] > received.size())
        return {};
    return received.subspan(received[2]);
}

void ConfirmationWatch::takeAcknowledgement(std::span<const uint8_t> received) {
    // Can settle Success before any poll and does not count as a poll.
    if (holdsConfirmation(behindFirstFrame(received)))
        verdict_ = Verdict::Success;
}

void ConfirmationWatch::takePoll(std::span<const uint8_t> received) {
    // Once Success is set or all polls are taken, further polls change nothing.
    if (done())
        return;
    ++polls_;
    // A confirmation on any poll wins; without one, the 51st poll gives Fail if it was empty and
    // Unclear otherwise.
    if (holdsConfirmation(received))
        verdict_ = Verdict::Success;
    else if (polls_ == Polls)
        verdict_ = received.empty() ? Verdict::Fail : Verdict::Unclear;
}

} // namespace vewp

namespace vexc {

namespace {
// Settings answer: interval at bytes 3–6, price at 7–10, switching rule at 11, error rule at 12.
constexpr int SettingsLength = 13; // bytes 3 … 12
constexpr int RceLength = 13;      // bytes 3 … 12
} // namespace

Request readSettings() {
    return request(Address, ReadSettings, {}, Timeout, SettingsLength);
}

std::optional<Settings> decodeSettings(std::span<const uint8_t> response) {
    if (response.size() < size_t(SettingsLength))
        return std::nullopt;
    return Settings{readUint32(response, 3), readInt32(response, 7), response[11], response[12]};
}

Request writeSettings(const Settings& settings) {
    std::vector<uint8_t> payload;
    appendInt32(payload, settings.intervalMs);
    // Cast to uint32 for appendInt32, so −1 goes out as FF FF FF FF; the payload is 10 bytes.
    appendInt32(payload, uint32_t(settings.price));
    payload.push_back(settings.switchingRule);
    payload.push_back(settings.errorRule);
    return request(Address, WriteSettings, payload, Timeout, 0);
}

Request readRce() {
    // Only 4 bytes are required, since a price that is not ready comes without its price bytes.
    return request(Address, ReadRCE, {}, Timeout, 4);
}

std::optional<Rce> decodeRce(std::span<const uint8_t> response) {
    if (response.size() < 4)
        return std::nullopt;
    // A zero byte 3 gives a default Rce with available false, without looking further.
    if (response[3] == 0)
        return Rce{};
    if (response.size() < size_t(RceLength))
        return std::nullopt;
    // Integer part at bytes 4–7, hundredths at 8–11, sign flag at 12.
    return Rce{true, readInt32(response, 4), readInt32(response, 8), response[12]};
}

QString rceText(const Rce& rce) {
    // Sign 1 with integer 0 and fraction 5 gives "-0.05"; integer −3 with fraction 40 gives
    // "-3.40". The values are widened to qint64 so that qAbs of the lowest int32 cannot overflow.
    const bool negative = rce.sign == 1 || rce.integer < 0;
    const qint64 integer = qAbs(qint64(rce.integer));
    const qint64 fraction = qAbs(qint64(rce.fraction));
    return (negative ? QStringLiteral("-") : QString()) + QString::number(integer) + QLatin1Char('.') +
           QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

Request setTestMode(bool test) {
    const uint8_t payload[] = {uint8_t(test ? 1 : 0)};
    return request(Address, SetTestMode, payload, Timeout, 0);
}

} // namespace vexc

} // namespace orvalis

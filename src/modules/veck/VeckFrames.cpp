/*
 * Builds the module's request frames and decodes their answers by fixed byte offsets. Each decoder
 * first checks that the answer holds every byte up to the last one it reads, then takes fields
 * from byte 3 on. Name and record reads send the same request and differ only in how many bytes
 * they wait for. The status layout and length both depend on the channel count that identification
 * reported, so a caller identifies before it reads status.
 */
#include "VeckFrames.h"

#include "common/NumberFormat.h"
#include "common/TemperatureWord.h"
#include "common/Windows1250.h"
#include "link/Frame.h"

#include <algorithm>
#include <iterator>

namespace orvalis::veck {

namespace {

constexpr int NameSize = 16;
// Bytes each decoder reads, up to the last one.
constexpr int IdentityLength = 7;            // bytes 3 … 6
constexpr int NameLength = 3 + NameSize;     // bytes 3 … 18
constexpr int RecordLength = NameLength + 2; // and the enable flag, the offset index

constexpr Model Models[] = {
    {7, "VECK-06WD", "WIFI"}, {8, "VECK-10WD", "WIFI"}, {9, "VECK-16W", "WIFI"}, {10, "VECK-06L", "LAN"},
    {11, "VECK-10L", "LAN"},  {12, "VECK-16L", "LAN"},  {13, "VECK-16E", "LAN"}, {14, "VECK-08ED", "LAN"},
};

// Words of all sensors, then one presence flag each: the last byte read is 3N + 2.
int statusLength(int channelCount) {
    // For 8 channels the words fill bytes 3 … 18 and the flags 19 … 26, so 3 + 24 = 27 bytes are
    // needed.
    return 3 + 3 * channelCount;
}

Request recordRequest(int moduleNumber, int c, int needBytes) {
    const uint8_t payload[] = {uint8_t(c)};
    return makeRequest(moduleAddress(moduleNumber), ReadRecord, payload, Timeout, needBytes);
}

} // namespace

uint8_t moduleAddress(int moduleNumber) {
    return addressByte(Family::VECK, moduleNumber);
}

const Model* findModel(uint8_t code) {
    const auto found =
        std::find_if(std::begin(Models), std::end(Models), [code](const Model& m) { return m.code == code; });
    // The pointer is into the static table, so it stays valid for the whole run; a code the table
    // lacks gives null.
    return found == std::end(Models) ? nullptr : &*found;
}

Request identify(int moduleNumber) {
    return makeRequest(moduleAddress(moduleNumber), Identify, {}, IdentifyTimeout, IdentityLength);
}

std::optional<Identity> decodeIdentity(std::span<const uint8_t> response) {
    if (response.size() < size_t(IdentityLength))
        return std::nullopt;
    return Identity{response[3], response[4], response[5], response[6]};
}

Request readName(int moduleNumber, int c) {
    return recordRequest(moduleNumber, c, NameLength);
}

std::optional<QString> decodeName(std::span<const uint8_t> response) {
    if (response.size() < size_t(NameLength))
        return std::nullopt;
    return windows1250UpToZero(response.subspan(3, NameSize));
}

Request readRecord(int moduleNumber, int c) {
    Request r = recordRequest(moduleNumber, c, RecordLength);
    // Any bytes that arrived count as an answer, so a short one still reaches decodeRecord, which
    // refuses it unless it holds 21 bytes.
    r.arrived = Request::Arrived::AnyBytes;
    return r;
}

std::optional<Record> decodeRecord(std::span<const uint8_t> response) {
    if (response.size() < size_t(RecordLength))
        return std::nullopt;
    // Any nonzero enable byte counts as enabled; the offset index is kept as sent, even above 20.
    return Record{windows1250UpToZero(response.subspan(3, NameSize)), response[19] != 0, response[20]};
}

Request writeRecord(int moduleNumber, int c, const QString& name, bool enabled, uint8_t offsetIndex) {
    // The payload is 19 bytes: the channel index, the 16 name bytes, the flag, then the offset
    // index. No answer length is passed, unlike the reads.
    std::vector<uint8_t> payload{uint8_t(c)};
    const QByteArray field = windows1250Field(name, NameSize);
    payload.insert(payload.end(), field.begin(), field.end());
    payload.push_back(enabled ? 1 : 0);
    payload.push_back(offsetIndex);
    return makeRequest(moduleAddress(moduleNumber), WriteRecord, payload, Timeout);
}

QStringList offsetList(const QLocale& locale) {
    // Position i holds (i - 10) tenths, giving 21 entries: position 0 is -1, 10 is 0 and 20 is 1,
    // the same positions a record's offset index picks.
    QStringList items;
    // From integer tenths, so every entry is the decimal it names.
    for (int tenths = -10; tenths <= 10; ++tenths)
        items << formatGeneral(tenths / 10.0, locale);
    return items;
}

bool hasStatusLayout(int channelCount) {
    return channelCount == 6 || channelCount == 8 || channelCount == 10 || channelCount == 16;
}

// For a count without a layout the request waits for no particular length (0), and decodeStatus
// then refuses the answer.
Request readStatus(int moduleNumber, int channelCount) {
    return makeRequest(moduleAddress(moduleNumber), ReadStatus, {}, Timeout,
                       hasStatusLayout(channelCount) ? statusLength(channelCount) : 0);
}

std::optional<std::vector<Sensor>> decodeStatus(std::span<const uint8_t> response, int channelCount) {
    if (!hasStatusLayout(channelCount) || response.size() < size_t(statusLength(channelCount)))
        return std::nullopt;
    const size_t n = size_t(channelCount);
    std::vector<Sensor> sensors(n);
    for (size_t i = 0; i < n; ++i) {
        // Each word is taken high byte first. Channel 2 of 6 reads bytes 5 and 6, and its flag is
        // byte 3 + 12 + 1 = 16.
        sensors[i].temperatureWord = uint16_t(response[3 + 2 * i] << 8 | response[4 + 2 * i]);
        sensors[i].present = response[3 + 2 * n + i] != 0;
    }
    return sensors;
}

QString temperatureLabel(uint16_t word, const QLocale& locale) {
    const auto celsius = decodeTemperatureWord(word);
    // A word that decodeTemperatureWord rejects shows "Error" instead of a number.
    return celsius ? temperatureText(*celsius, locale) : QStringLiteral("Error");
}

} // namespace orvalis::veck

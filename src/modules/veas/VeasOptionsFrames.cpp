/*
 * Builds the alarm module's configuration requests and decodes their answers. Each read passes its
 * full answer length to veasRequest, and the matching decode returns nothing for a shorter answer,
 * then reads fields from byte 3 on: single bytes, big-endian words and fixed Windows-1250 text
 * fields. Saves send the same fields in the same order, each text padded to its fixed field size.
 */
#include "VeasOptionsFrames.h"

#include "common/BigEndian.h"
#include "common/NameField.h"
#include "common/Windows1250.h"

#include <QStringList>

namespace orvalis::veas {

namespace {

constexpr int AlarmLength = 11;   // bytes 3 … 10
// 3 header bytes, the mode byte and the 4-byte pulse time end at byte 8, leaving 48 bytes for the
// three text fields at 8, 24 and 40.
constexpr int Output2Length = 56; // bytes 3 … 55
constexpr int NameLength = 19;    // bytes 3 … 18
// The name takes bytes 3 to 18, and the enable mask follows in byte 19.
constexpr int NameAndMaskLength = 20;
// Three header bytes, then five 10-byte slots: 53 bytes.
constexpr int CardsLength = 3 + CardCount * CardFieldSize;

// The save and switch commands of output 2, the mask and the card slots wait 50 polls, a name
// save 500, the rest the page's 100.
constexpr int ShortTimeout = 50;
constexpr int NameSaveTimeout = 500;

void appendField(std::vector<uint8_t>& bytes, const QString& text) {
    const QByteArray field = windows1250Field(text, NameFieldSize);
    bytes.insert(bytes.end(), field.begin(), field.end());
}

// Reads at most size bytes from at and stops at the first zero byte.
QString field(std::span<const uint8_t> response, size_t at, int size = NameFieldSize) {
    return windows1250UpToZero(response.subspan(at), size);
}

} // namespace

Request readAlarm(int moduleNumber) {
    return veasRequest(moduleNumber, ReadAlarm, {}, Timeout, AlarmLength);
}

std::optional<AlarmRecord> decodeAlarm(std::span<const uint8_t> response) {
    if (response.size() < size_t(AlarmLength))
        return std::nullopt;
    // Byte 3 is the state, byte 4 the error mask, bytes 5–6 the alert time and 7–8 the armour
    // time. Bytes 9 and 10 count as on when non-zero.
    return AlarmRecord{response[3],           response[4],      readWord(response, 5),
                       readWord(response, 7), response[9] != 0, response[10] != 0};
}

QString alarmStateText(uint8_t state, uint8_t errorMask) {
    static const char* const states[] = {"Alarm OFF ",    "Alarm Enable ", "Alarm Waiting ",
                                         "Alarm Armour ", "Alarm Alert ",  "Alarm Disable "};
    // A state past the table gives empty text, but the sensor errors are still appended.
    QString text = state < std::size(states) ? QString::fromLatin1(states[state]) : QString();
    if (errorMask != 0) {
        text += QStringLiteral("Sensor Error: ");
        // Only bits 0 to 5 are tested, so higher bits of the mask add nothing.
        for (int sensor = 1; sensor <= SensorCount; ++sensor)
            if (errorMask & (1 << (sensor - 1)))
                text += QString::number(sensor) + QLatin1Char(' ');
    }
    return text;
}

Request saveAlarm(int moduleNumber, const AlarmRecord& alarm) {
    std::vector<uint8_t> payload;
    // The payload mirrors bytes 5 to 10 of the read record: the two times, then the two flags as 0
    // or 1.
    appendWord(payload, alarm.alertTime);
    appendWord(payload, alarm.armourTime);
    payload.push_back(alarm.useRfid ? 1 : 0);
    payload.push_back(alarm.useTemperatureSensor ? 1 : 0);
    return veasRequest(moduleNumber, SaveAlarm, payload, Timeout);
}

Request readOutput2(int moduleNumber) {
    return veasRequest(moduleNumber, ReadOutput2, {}, ShortTimeout, Output2Length);
}

std::optional<Output2> decodeOutput2(std::span<const uint8_t> response) {
    if (response.size() < size_t(Output2Length))
        return std::nullopt;
    // Byte 3 is the mode and bytes 4–7 the pulse time. The name and the two SMS words follow.
    return Output2{response[3], readUint32(response, 4), field(response, 8), field(response, 24), field(response, 40)};
}

Request saveOutput2(int moduleNumber, const Output2& output) {
    std::vector<uint8_t> payload{output.mode};
    appendInt32(payload, output.pulseTime);
    appendField(payload, output.name);
    appendField(payload, output.smsOn);
    appendField(payload, output.smsOff);
    return veasRequest(moduleNumber, SaveOutput2, payload, ShortTimeout);
}

Request readSensorName(int moduleNumber, int index, NameRead what) {
    const uint8_t payload[] = {uint8_t(index)};
    // The request states the longer answer only when the mask is wanted.
    return veasRequest(moduleNumber, ReadSensorName, payload, Timeout,
                       what == NameRead::WithMask ? NameAndMaskLength : NameLength);
}

std::optional<SensorName> decodeSensorName(std::span<const uint8_t> response, NameRead what) {
    if (response.size() < size_t(what == NameRead::WithMask ? NameAndMaskLength : NameLength))
        return std::nullopt;
    // A name-only answer has no byte 19, so the mask reads as 0 there.
    return SensorName{field(response, 3), what == NameRead::WithMask ? response[19] : uint8_t(0)};
}

Request saveSensorName(int moduleNumber, int index, const QString& name) {
    // The sensor index byte comes before the name field.
    std::vector<uint8_t> payload{uint8_t(index)};
    appendField(payload, name);
    return veasRequest(moduleNumber, SaveSensorName, payload, NameSaveTimeout);
}

Request writeSensorMask(int moduleNumber, uint8_t enableMask) {
    const uint8_t payload[] = {enableMask};
    return veasRequest(moduleNumber, WriteSensorMask, payload, ShortTimeout);
}

Request readCards(int moduleNumber) {
    return veasRequest(moduleNumber, ReadCards, {}, Timeout, CardsLength);
}

std::optional<std::array<QString, CardCount>> decodeCards(std::span<const uint8_t> response) {
    if (response.size() < size_t(CardsLength))
        return std::nullopt;
    std::array<QString, CardCount> cards;
    for (int i = 0; i < CardCount; ++i)
        cards[size_t(i)] = field(response, size_t(3 + i * CardFieldSize), CardFieldSize);
    return cards;
}

Request saveCardSlot(int moduleNumber, int slot) {
    const uint8_t payload[] = {uint8_t(slot)};
    return veasRequest(moduleNumber, SaveCardSlot, payload, ShortTimeout);
}

} // namespace orvalis::veas

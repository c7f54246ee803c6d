#pragma once
// The bytes of the alarm module's stored configuration: the alarm record (state, sensor errors,
// alert and armour times, RFID and temperature sensor in use), output 2 (mode, pulse time, name,
// SMS words), the six sensor names with their enable mask, and the five RFID card slots. Texts
// travel in Windows-1250.

#include "VeasFrames.h"

#include <QString>
#include <array>

namespace orvalis::veas {

enum OptionsCommand : uint8_t {
    ReadOutput2 = 0x01,
    SaveOutput2 = 0x02,
    ReadSensorName = 0x06,
    SaveSensorName = 0x07,
    WriteSensorMask = 0x09,
    ReadAlarm = 0x0E,
    SaveAlarm = 0x0F,
    ReadCards = 0x21,
    SaveCardSlot = 0x22,
};

constexpr int SensorCount = 6;
constexpr int CardCount = 5;
constexpr int CardFieldSize = 10;

struct AlarmRecord {
    uint8_t state = 0;
    // Bit 0 = sensor 1 … bit 5 = sensor 6.
    uint8_t errorMask = 0;
    uint16_t alertTime = 0;
    uint16_t armourTime = 0;
    bool useRfid = false;
    bool useTemperatureSensor = false;
};
Request readAlarm(int moduleNumber);
std::optional<AlarmRecord> decodeAlarm(std::span<const uint8_t> response);
// The state's text (each with a trailing blank; unknown states: none), then "Sensor Error: " and
// the number and a blank of each sensor in error: state 3, mask 0x05 → "Alarm Armour Sensor Error:
// 1 3 ".
QString alarmStateText(uint8_t state, uint8_t errorMask);
// The module's state byte is not sent back.
Request saveAlarm(int moduleNumber, const AlarmRecord& alarm);

struct Output2 {
    // 0 standard, 1 impulse; other values as the module sent them.
    uint8_t mode = 0;
    uint32_t pulseTime = 0;
    QString name;
    QString smsOn;
    QString smsOff;
};
Request readOutput2(int moduleNumber);
std::optional<Output2> decodeOutput2(std::span<const uint8_t> response);
Request saveOutput2(int moduleNumber, const Output2& output);

struct SensorName {
    QString name;
    // Bit 0 = sensor 1 … bit 5 = sensor 6.
    uint8_t enableMask = 0;
};
// Sensor index 0 … 5. The test mode page reads the name alone, the options page the mask too.
enum class NameRead { NameOnly, WithMask };
Request readSensorName(int moduleNumber, int index, NameRead what = NameRead::WithMask);
std::optional<SensorName> decodeSensorName(std::span<const uint8_t> response, NameRead what = NameRead::WithMask);
Request saveSensorName(int moduleNumber, int index, const QString& name);
Request writeSensorMask(int moduleNumber, uint8_t enableMask);

Request readCards(int moduleNumber);
std::optional<std::array<QString, CardCount>> decodeCards(std::span<const uint8_t> response);
// Slot 1 … 5; the module learns the card itself.
Request saveCardSlot(int moduleNumber, int slot);

} // namespace orvalis::veas

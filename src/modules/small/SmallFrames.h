#pragma once
// The bytes of the three small modules: the VEDN channel names and power levels, the VEWP sensor
// bus (identity, sensor count, readings, sensor addressing) and the VEXC energy-price switch.
// Pure functions over bytes; the pages only fill their controls from what these return.

#include "common/Command.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::vedn {

// VEDN and VEWP share this byte; a link reaches one of the two.
constexpr uint8_t Address = 0x50;
constexpr int ReadTimeout = 50;
constexpr int WriteTimeout = 500;
constexpr int Channels = 2;
// The power list's items are "1%" … "100%"; the item index travels.
constexpr int PowerLevels = 100;

enum Command : uint8_t { ReadChannelName = 0x03, WriteChannel = 0x04 };

// `channel` 0 or 1.
Request readChannelName(int channel);
// The name in bytes 3 … 18, up to the first zero.
std::optional<QString> decodeChannelName(std::span<const uint8_t> response);
// The name cut to 16 bytes of Windows-1250; `powerIndex` the percent list's item index, -1 (no
// item) going out as 0xFF.
Request writeChannel(int channel, const QString& name, int powerIndex);

} // namespace orvalis::vedn

namespace orvalis::vewp {

constexpr uint8_t Address = 0x50;
constexpr int Timeout = 50;
// The model code of byte 6 of the identify answer.
constexpr uint8_t ModelCode = 0x30;
// Sensor bus addresses run 1 … 20.
constexpr int MaxSensors = 20;

enum Command : uint8_t {
    Identify = 0x00,
    ReadSensorCount = 0x01,
    WriteSensorCount = 0x02,
    ReadSensor = 0x03,
    SetMode = 0x05,
    ChangeAddress = 0x06,
};

Request identify();
// "VEWP-20ED v1.05": major, ".", two-digit minor; none for another model code.
std::optional<QString> decodeIdentity(std::span<const uint8_t> response);

Request readSensorCount();
std::optional<uint8_t> decodeSensorCount(std::span<const uint8_t> response);
Request writeSensorCount(uint8_t count);

struct Reading {
    uint16_t temperature;
    uint16_t humidity;
    // Non-zero: the sensor reported an error.
    uint8_t error;
};
// `index` the 0-based sensor index.
Request readSensor(int index);
std::optional<Reading> decodeReading(std::span<const uint8_t> response);
// "Temp: 21.5    Hum: 50"; a word above 65000 is a negative temperature of magnitude
// 65535 − word, so 0xFFFF shows "Temp: -0". Tenths in the general form with the locale's decimal
// separator.
QString readingText(const Reading& reading, const QLocale& locale = QLocale());
// The two values of readingText as numbers: °C and % relative humidity, to one decimal.
double celsiusOf(const Reading& reading);
double humidityOf(const Reading& reading);

Request setMode(bool addressing);
// Present and new bus address, 1 … 20.
Request changeAddress(int present, int destination);

// The three bytes a sensor that took its new address sends: 01 02 03, anywhere in what arrived.
bool holdsConfirmation(std::span<const uint8_t> received);
// The bytes that came behind the first frame of `received` (its length byte says where it ends);
// none when that frame is not complete.
std::span<const uint8_t> behindFirstFrame(std::span<const uint8_t> received);

// The polls after an address change: each poll's bytes are judged on their own, up to Polls of
// them; the verdict stands on the poll that found the confirmation, or else on the last poll.
class ConfirmationWatch {
public:
    static constexpr int Polls = 51;
    enum class Verdict { Waiting, Success, Fail, Unclear };

    // Bytes that came with the acknowledgement, behind its frame.
    void takeAcknowledgement(std::span<const uint8_t> received);
    // One poll's bytes (empty when it heard nothing).
    void takePoll(std::span<const uint8_t> received);
    bool done() const { return verdict_ == Verdict::Success || polls_ >= Polls; }
    // Success once confirmed; after the last poll Fail when it heard nothing, Unclear when it
    // heard other bytes.
    Verdict verdict() const { return verdict_; }

private:
    int polls_ = 0;
    Verdict verdict_ = Verdict::Waiting;
};

} // namespace orvalis::vewp

namespace orvalis::vexc {

constexpr uint8_t Address = 0x90;
constexpr int Timeout = 50;
constexpr uint32_t MsPerMinute = 60000;
// The most minutes whose milliseconds fit the 32-bit interval field.
constexpr qint64 MaxIntervalMinutes = 0xFFFFFFFFu / MsPerMinute;

enum Command : uint8_t { ReadSettings = 0x01, WriteSettings = 0x02, ReadRCE = 0x03, SetTestMode = 0x04 };

struct Settings {
    uint32_t intervalMs = 0;
    int32_t price = 0;
    // 0 turn on when the RCE is higher, 1 when lower.
    uint8_t switchingRule = 0;
    // 0 turn off on error, 1 turn on.
    uint8_t errorRule = 0;
};
Request readSettings();
std::optional<Settings> decodeSettings(std::span<const uint8_t> response);
Request writeSettings(const Settings& settings);

struct Rce {
    bool available = false;
    int32_t integer = 0;
    // Hundredths.
    int32_t fraction = 0;
    uint8_t sign = 0;
};
Request readRce();
// An answer that says the price is not ready needs only its availability byte.
std::optional<Rce> decodeRce(std::span<const uint8_t> response);
// "412.07", "-0.05": always "." and at least two fraction digits. One leading minus when the sign
// flag is 1 or the integer part is negative, then the magnitudes of both parts.
QString rceText(const Rce& rce);

Request setTestMode(bool test);

} // namespace orvalis::vexc

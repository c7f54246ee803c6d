#pragma once
// The bytes of the temperature module's pages: identification, the channel record (name, enable
// flag, calibration offset), the status of every sensor, and the record write. Pure functions
// over bytes; the pages only fill their controls from what these return.

#include "common/Command.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvalis::veck {

enum Command : uint8_t {
    Identify = 0x00,
    ReadStatus = 0x01,
    ReadRecord = 0x02,
    WriteRecord = 0x03,
};

constexpr int IdentifyTimeout = 50;
constexpr int Timeout = 100;

// Rows of the pages; a module may report another channel count.
constexpr int MaxRows = 16;

// 0x30 plus the module number of the address list.
uint8_t moduleAddress(int moduleNumber);

struct Model {
    uint8_t code;
    const char* name;
    // The add-on: "WIFI" or "LAN".
    const char* moduleType;
};
// The model of byte 6 of the identification; null for a code the tool does not know.
const Model* findModel(uint8_t code);

struct Identity {
    uint8_t firmwareMajor = 0;
    uint8_t firmwareMinor = 0;
    uint8_t channelCount = 0;
    uint8_t modelCode = 0;
};
Request identify(int moduleNumber);
std::optional<Identity> decodeIdentity(std::span<const uint8_t> response);

// The record of channel index `c` (0 …): the main page reads its name only, the settings page the
// whole record, and the settings page takes any bytes that arrived as an answer.
Request readName(int moduleNumber, int c);
std::optional<QString> decodeName(std::span<const uint8_t> response);

// Offset positions 0 … 20 stand for -1.0 … +1.0 °C in steps of 0.1; 10 is 0.
constexpr int OffsetCount = 21;
// The offset index of a channel with none chosen.
constexpr uint8_t NoOffset = 0xFF;

struct Record {
    QString name;
    bool enabled = false;
    // As the module sent it; above 20 it names no offset.
    uint8_t offsetIndex = 0;
};
Request readRecord(int moduleNumber, int c);
std::optional<Record> decodeRecord(std::span<const uint8_t> response);

// L = 23: c, the name in 16 bytes, 1 or 0, the offset index (NoOffset for none).
Request writeRecord(int moduleNumber, int c, const QString& name, bool enabled, uint8_t offsetIndex);

// "-1", "-0.9", … "0", … "1", with the locale's decimal separator.
QStringList offsetList(const QLocale& locale = QLocale());

struct Sensor {
    uint16_t temperatureWord = 0;
    bool present = false;
};
// Channel counts whose status the page decodes.
bool hasStatusLayout(int channelCount);
Request readStatus(int moduleNumber, int channelCount);
// `channelCount` sensors: words from byte 3, presence flags from byte 3 + 2N; none for a count
// without a layout.
std::optional<std::vector<Sensor>> decodeStatus(std::span<const uint8_t> response, int channelCount);

// "25.5°C", "-0.4°C", "Error" for the sensor-error word.
QString temperatureLabel(uint16_t word, const QLocale& locale = QLocale());

} // namespace orvalis::veck

/*
 * Turns a field's bytes into the text the monitor shows. The numeric readers share bigEndian,
 * which folds only the leading eight bytes, high byte first, so longer fields are cut to those
 * eight. The text, firmware and temperature readers hand the bytes to shared helpers, and the
 * two-byte ones fall back to hex when fewer bytes came.
 */
#include "FieldReaders.h"

#include "common/FirmwareText.h"
#include "common/TemperatureWord.h"
#include "common/Windows1250.h"
#include "link/Frame.h"

#include <QLocale>
#include <QStringList>

namespace orvalis::fields {

namespace {
// Empty bytes give 0; {0x01, 0x02} gives 0x0102 = 258.
uint64_t bigEndian(std::span<const uint8_t> bytes) {
    uint64_t value = 0;
    for (uint8_t b : bytes.first(std::min<size_t>(bytes.size(), 8)))
        value = (value << 8) | b;
    return value;
}
} // namespace

QString hex(std::span<const uint8_t> bytes) {
    return hexDump(bytes).trimmed();
}

QString number(std::span<const uint8_t> bytes) {
    return QString::number(bigEndian(bytes));
}

QString signedNumber(std::span<const uint8_t> bytes) {
    const size_t n = std::min<size_t>(bytes.size(), 8);
    if (n == 0)
        return {};
    const uint64_t raw = bigEndian(bytes);
    const unsigned bits = unsigned(n * 8);
    // The top bit of the bytes taken marks a negative value: one byte 0xFE gives 254 - 256 = -2.
    // At 64 bits the conversion to int64_t already yields the signed value, and shifting by 64 is
    // avoided.
    const bool negative = (raw >> (bits - 1)) & 1;
    const int64_t value = negative && bits < 64 ? int64_t(raw) - (int64_t(1) << bits) : int64_t(raw);
    return QString::number(value);
}

QString text(std::span<const uint8_t> bytes) {
    return QLatin1Char('"') + windows1250WithoutZeros(bytes) + QLatin1Char('"');
}

QString textToZero(std::span<const uint8_t> bytes) {
    return QLatin1Char('"') + windows1250UpToZero(bytes) + QLatin1Char('"');
}

QString onOff(std::span<const uint8_t> bytes) {
    return bigEndian(bytes) != 0 ? QStringLiteral("on") : QStringLiteral("off");
}

QString yesNo(std::span<const uint8_t> bytes) {
    return bigEndian(bytes) != 0 ? QStringLiteral("yes") : QStringLiteral("no");
}

QString firmware(std::span<const uint8_t> bytes) {
    // Fewer than two bytes cannot carry both major and minor, so they show as hex.
    if (bytes.size() < 2)
        return hex(bytes);
    return firmwareText(bytes[0], bytes[1]);
}

QString temperatureWord(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2)
        return hex(bytes);
    // Only the first two bytes form the word; an empty decode shows as "sensor error".
    const auto celsius = decodeTemperatureWord(uint16_t(bytes[0] << 8 | bytes[1]));
    return celsius ? temperatureText(*celsius, QLocale::c()) : QStringLiteral("sensor error");
}

QString channelBits(std::span<const uint8_t> bytes) {
    QStringList channels;
    const uint64_t raw = bigEndian(bytes);
    // Bit 0 is the lowest bit of the last byte taken: bytes {0x01, 0x00} give 0x0100, so channel 9
    // is on and channel 1 is off.
    for (size_t bit = 0; bit < std::min<size_t>(bytes.size(), 8) * 8; ++bit)
        channels << QStringLiteral("%1 %2").arg(bit + 1).arg((raw >> bit) & 1 ? QLatin1String("on") : QLatin1String("off"));
    return channels.join(QLatin1String(", "));
}

QString decimal(std::span<const uint8_t> bytes) {
    QStringList values;
    for (uint8_t b : bytes)
        values << QString::number(b);
    return values.join(u' ');
}

} // namespace orvalis::fields

/*
 * Reads the VELM module's live values for the status monitor. openStatus asks for the version once
 * and returns a function that, each time it runs, reads the relay status and, unless the mode is
 * Lights, the blind status. It turns those answers into JSON fields and a one-line text. The
 * channel count and mode byte from that first version answer shape every later frame.
 */
#include "VelmStatus.h"

#include "VelmFrames.h"
#include "common/NumberFormat.h"

#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace orvalis::velm {

namespace {

// Channel 1 comes first. For example, mask 0x05 with count 4 gives [true, false, true, false].
QJsonArray bits(uint16_t mask, int count) {
    QJsonArray array;
    for (int k = 0; k < count; ++k)
        array.append(bool(mask & (1u << k)));
    return array;
}

// Channel 1 is the leftmost character. For example, mask 0x05 with count 4 gives "1010".
QString bitText(uint16_t mask, int count) {
    QString text;
    for (int k = 0; k < count; ++k)
        text += mask & (1u << k) ? u'1' : u'0';
    return text;
}

// The analog input to two decimals as the page shows it. The eight bytes come from the module as
// they are: a value too large for its hundredths stays as it is, and one that is no number at
// all (infinite, NaN) is null.
QJsonValue hundredths(double value) {
    if (!std::isfinite(value))
        return QJsonValue::Null;
    const double rounded = roundTo(value, 2);
    return std::isfinite(rounded) ? QJsonValue(rounded) : QJsonValue(value);
}

QString positionWord(uint8_t position) {
    // Any code other than 1 or 2, NoPicture included, reads as "between".
    return position == Up ? QStringLiteral("up") : position == Down ? QStringLiteral("down") : QStringLiteral("between");
}

StatusReading read(Exchange& exchange, int number, const Version& version, bool analog, const StatusOptions& options) {
    const int channels = version.channelCount;
    const auto relays =
        askDecoded(exchange, options.timed(relayStatus(number, channels, analog)),
                   [&](std::span<const uint8_t> bytes) { return decodeRelayStatus(bytes, channels, analog); });
    if (!relays)
        return {QStringLiteral("relay status"), {}, {}};
    StatusReading reading;
    // A module may report more channels than the page's 9 rows, and bits past those rows are left
    // out.
    const int shown = std::min(channels, MaxRows);
    reading.fields.insert(QStringLiteral("outputs"), bits(relays->outputs, shown));
    reading.fields.insert(QStringLiteral("inputs"), bits(relays->inputs, shown));
    reading.fields.insert(QStringLiteral("supply_v"), volts(relays->voltageWord));
    if (relays->analog)
        reading.fields.insert(QStringLiteral("analog_v"), hundredths(*relays->analog));
    reading.text = QStringLiteral("VELM %1: out %2 in %3 %4")
                       .arg(number)
                       .arg(bitText(relays->outputs, shown), bitText(relays->inputs, shown),
                            voltageText(relays->voltageWord, relays->analog, QLocale::c()));
    // Mode 0 has no blinds, so the blind status is not asked for. An unknown mode byte maps to no
    // mode, so the blind status is still read.
    if (outputsModeOf(version.modeByte) == QLatin1String(LightsMode))
        return reading;
    const auto blinds = askDecoded(exchange, options.timed(blindStatus(number, channels)),
                                   [&](std::span<const uint8_t> bytes) { return decodeBlindStatus(bytes, channels); });
    // A failed blind read still returns the relay values already gathered.
    if (!blinds)
        return reading;
    QJsonArray positions;
    QStringList words;
    for (uint8_t position : blinds->positions) {
        positions.append(positionWord(position));
        words.append(positionWord(position));
    }
    reading.fields.insert(QStringLiteral("blinds"), positions);
    reading.text += QStringLiteral(" blinds ") + words.join(u',');
    return reading;
}

} // namespace

StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options) {
    const auto version = askDecoded(exchange, options.timed(versionRead(moduleNumber)), decodeVersion);
    if (!version)
        return {QStringLiteral("identification"), {}, {}};
    const Variant* variant = findVariant(version->variantCode);
    // An unknown variant code counts as not analog.
    const bool analog = variant && QLatin1String(variant->name) == QLatin1String(AnalogVariant);
    // The version and options are copied into the function, but the exchange is held by reference
    // and must outlive the returned function.
    return {{}, {}, [&exchange, moduleNumber, version = *version, analog, options] {
                return read(exchange, moduleNumber, version, analog, options);
            }};
}

} // namespace orvalis::velm

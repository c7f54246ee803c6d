/*
 * Maps a sensor's presence flag and temperature word to its JSON value, state name and shown text.
 * Absence is checked before the word, so an absent sensor never reports "error".
 */
#include "SensorReading.h"

#include "common/TemperatureWord.h"

#include <QLocale>

namespace orvalis {

SensorReading sensorReading(bool present, uint16_t temperatureWord) {
    if (!present)
        return {QJsonValue::Null, QStringLiteral("absent"), QStringLiteral("---")};
    const auto celsius = decodeTemperatureWord(temperatureWord);
    if (!celsius)
        return {QJsonValue::Null, QStringLiteral("error"), QStringLiteral("Error")};
    // The C locale keeps a decimal point whatever the user's locale.
    return {*celsius, QStringLiteral("present"), temperatureText(*celsius, QLocale::c())};
}

QJsonObject sensorFields(const SensorReading& reading) {
    return {{QStringLiteral("temperature_c"), reading.celsius}, {QStringLiteral("sensor"), reading.state}};
}

} // namespace orvalis

#pragma once
// A temperature sensor's reading as the thermostat and temperature pages show it: a value, "---"
// without a sensor, "Error" for a failed one; for status readings of any family.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>

namespace orvalis {

struct SensorReading {
    // Degrees Celsius, null where the page shows none.
    QJsonValue celsius;
    // "present", "absent" or "error".
    QString state;
    // What the page shows: "21.5°C", "---", "Error".
    QString text;
};

SensorReading sensorReading(bool present, uint16_t temperatureWord);
// {"temperature_c": …, "sensor": …}
QJsonObject sensorFields(const SensorReading& reading);

} // namespace orvalis

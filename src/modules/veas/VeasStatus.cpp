/*
 * Reads the alarm module's live values in two stages. openStatus first asks for the version and,
 * only when it decodes, returns a reader. Each call of that reader asks for the voltages and then
 * the temperature over the same exchange, filling JSON fields and one text line. The reader holds
 * the exchange by reference, so the exchange must outlive it.
 */
#include "VeasStatus.h"

#include "VeasFrames.h"
#include "common/TemperatureWord.h"

#include <QLocale>

namespace orvalis::veas {

namespace {

StatusReading read(Exchange& exchange, int moduleNumber, const StatusOptions& options) {
    const auto analog = askDecoded(exchange, options.timed(readAnalog(moduleNumber)), decodeAnalog);
    // Without voltages nothing more is asked, and the reading carries only the text "voltage".
    if (!analog)
        return {QStringLiteral("voltage"), {}, {}};
    StatusReading reading;
    reading.fields.insert(QStringLiteral("supply_v"), volts(analog->vin));
    reading.fields.insert(QStringLiteral("battery_v"), volts(analog->vbat));
    reading.text = QStringLiteral("VEAS %1: VIN %2 VBAT %3")
                       .arg(moduleNumber)
                       .arg(voltageText(analog->vin, QLocale::c()), voltageText(analog->vbat, QLocale::c()));
    // As on the page, a missing temperature reading leaves the voltages standing.
    if (const auto word = askDecoded(exchange, options.timed(readTemperature(moduleNumber)), decodeTemperature)) {
        const Temperature temperature = temperatureOf(*word);
        using State = Temperature::State;
        // Every state other than switched off or sensor error is reported as "present".
        const QString state = temperature.state == State::SwitchedOff   ? QStringLiteral("off")
                              : temperature.state == State::SensorError ? QStringLiteral("error")
                                                                        : QStringLiteral("present");
        reading.fields.insert(QStringLiteral("sensor"), state);
        // A switched-off or failing sensor still records its state, with a null temperature.
        reading.fields.insert(QStringLiteral("temperature_c"),
                              temperature.state == State::Value ? QJsonValue(temperature.celsius) : QJsonValue::Null);
        // For example, an error state adds " temperature sensor error" to the line.
        reading.text += QStringLiteral(" temperature ") + (temperature.state == State::Value
                                                               ? temperatureText(temperature.celsius, QLocale::c())
                                                               : QStringLiteral("sensor ") + state);
    }
    return reading;
}

} // namespace

StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options) {
    if (!askDecoded(exchange, options.timed(versionRead(moduleNumber)), decodeVersion))
        return {QStringLiteral("identification"), {}, {}};
    // The options are copied into the reader, while the exchange is shared by reference.
    return {{}, {}, [&exchange, moduleNumber, options] { return read(exchange, moduleNumber, options); }};
}

} // namespace orvalis::veas

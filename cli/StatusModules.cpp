// status for the thermostats (VETH), temperature modules (VECK) and the alarm module (VEAS),
// with the frames and texts of their main pages.

#include "StatusReaders.h"

#include "common/TemperatureWord.h"
#include "modules/veas/VeasFrames.h"
#include "modules/veck/VeckFrames.h"
#include "modules/veth/VethFrames.h"

#include <QJsonArray>
#include <QLocale>

namespace orvalis::cli {

namespace {

// A sensor's reading as the pages show it: "---" without a sensor, "Error" for a failed one.
struct SensorValue {
    // The decoded degrees, or JSON null when the sensor is absent or its word does not decode, so
    // the "temperature_c" key is present in either case.
    QJsonValue celsius;
    // One of "absent", "error" or "present", as sensorValue sets it; it becomes the row's "sensor"
    // field.
    QString state;
    // What the text line shows for the sensor: "---", "Error" or the formatted degrees.
    QString text;
};

// Presence is checked before decoding, so an absent sensor's word is never decoded; a present
// sensor whose word decodeTemperatureWord rejects counts as a failed sensor.
SensorValue sensorValue(bool present, uint16_t word) {
    if (!present)
        return {QJsonValue::Null, QStringLiteral("absent"), QStringLiteral("---")};
    const auto celsius = decodeTemperatureWord(word);
    if (!celsius)
        return {QJsonValue::Null, QStringLiteral("error"), QStringLiteral("Error")};
    // QLocale::c() keeps the decimal separator a dot whatever the system locale is, so the text
    // does not change between machines.
    return {*celsius, QStringLiteral("present"), temperatureText(*celsius, QLocale::c())};
}

// The two JSON keys every per-sensor row shares; the text is left out because callers put it into
// the text line instead.
QJsonObject sensorFields(const SensorValue& value) {
    return {{QStringLiteral("temperature_c"), value.celsius}, {QStringLiteral("sensor"), value.state}};
}

// A reading of a status frame with a row per channel: `row` gives each channel's JSON fields and
// its text; the text line numbers the channels from 1.
template <class Decode, class Row>
StatusReading channelReading(Context& context, Exchange& exchange, const QJsonObject& module, const Request& request,
                             Decode decode, Row row) {
    // The request gets --timeout once, when the reading is built, and each run reuses it. Context
    // and exchange are captured by reference, so both must outlive the reading that --watch
    // repeats; the module fields, request and callbacks are copied.
    return [&context, &exchange, module, request = timed(request, context), decode, row] {
        const auto channels = askDecoded(exchange, request, decode);
        if (!channels) {
            // One silent status frame fails this run only; nothing partial is reported.
            reportSilent(context, module, QStringLiteral("status"));
            return false;
        }
        QJsonArray rows;
        QStringList parts;
        // Channels are indexed from 0 here but shown from 1: three channels give "1 …; 2 …; 3 …".
        for (size_t i = 0; i < channels->size(); ++i) {
            const auto [fields, text] = row((*channels)[i]);
            rows.append(fields);
            parts.append(QStringLiteral("%1 %2").arg(i + 1).arg(text));
        }
        // A fresh copy on each run, so repeated runs never pile up "channels" arrays in the shared
        // module object.
        QJsonObject fields = module;
        fields.insert(QStringLiteral("channels"), rows);
        // For example "VETH 3: 1 <text>; 2 <text>", with family and number taken back from the
        // module fields.
        context.report.result(QStringLiteral("status"), fields,
                              QStringLiteral("%1 %2: %3")
                                  .arg(module.value(QStringLiteral("family")).toString())
                                  .arg(module.value(QStringLiteral("number")).toInt())
                                  .arg(parts.join(QLatin1String("; "))));
        return true;
    };
}

} // namespace

std::optional<StatusReading> openVethStatus(Context& context, Exchange& exchange, int number) {
    const QJsonObject module = moduleFields(QStringLiteral("VETH"), number);
    const auto identity = askDecoded(exchange, timed(veth::identify(number), context), veth::decodeIdentity);
    if (!identity) {
        reportSilent(context, module, QStringLiteral("identification"));
        return std::nullopt;
    }
    // The channel count taken from the identity decides both the status request and how its answer
    // is decoded; zero marks an identity with no known layout.
    const int channels = veth::channelCountOf(*identity);
    if (channels == 0) {
        // The page says "Invalid device" for it: its status frame has no known layout.
        context.report.error(QStringLiteral("module.unrecognised"), module, QStringLiteral("not a known thermostat"));
        return std::nullopt;
    }
    return channelReading(
        context, exchange, module, veth::readStatus(number, channels),
        [channels](std::span<const uint8_t> bytes) { return veth::decodeStatus(bytes, channels); },
        [](const veth::ChannelStatus& channel) {
            const SensorValue value = sensorValue(channel.sensorPresent, channel.temperatureWord);
            QJsonObject row = sensorFields(value);
            // The set temperature is decoded whether or not a sensor is present, so a channel
            // without a sensor still shows its set point, e.g. "--- set <set> off".
            const double set = veth::setTemperature(channel.setWord);
            row.insert(QStringLiteral("set_c"), set);
            row.insert(QStringLiteral("output"), channel.outputOn);
            return std::pair{row, QStringLiteral("%1 set %2 %3")
                                      .arg(value.text, temperatureText(set, QLocale::c()),
                                           channel.outputOn ? QStringLiteral("on") : QStringLiteral("off"))};
        });
}

std::optional<StatusReading> openVeckStatus(Context& context, Exchange& exchange, int number) {
    const QJsonObject module = moduleFields(QStringLiteral("VECK"), number);
    const auto identity = askDecoded(exchange, timed(veck::identify(number), context), veck::decodeIdentity);
    if (!identity) {
        reportSilent(context, module, QStringLiteral("identification"));
        return std::nullopt;
    }
    // Unlike VETH, the identity states the channel count directly; hasStatusLayout rules out
    // counts whose status frame has no layout.
    const int channels = identity->channelCount;
    if (!veck::hasStatusLayout(channels)) {
        context.report.error(QStringLiteral("module.unrecognised"), module,
                             QStringLiteral("no status layout for %1 channels").arg(channels));
        return std::nullopt;
    }
    return channelReading(
        context, exchange, module, veck::readStatus(number, channels),
        [channels](std::span<const uint8_t> bytes) { return veck::decodeStatus(bytes, channels); },
        [](const veck::Sensor& sensor) {
            const SensorValue value = sensorValue(sensor.present, sensor.temperatureWord);
            return std::pair{sensorFields(value), value.text};
        });
}

std::optional<StatusReading> openVeasStatus(Context& context, Exchange& exchange, int number) {
    const QJsonObject module = moduleFields(QStringLiteral("VEAS"), number);
    // Only whether the version request is answered matters here; the decoded version is dropped
    // and shapes nothing later.
    if (!askDecoded(exchange, timed(veas::versionRead(number), context), veas::decodeVersion)) {
        reportSilent(context, module, QStringLiteral("identification"));
        return std::nullopt;
    }
    // Unlike channelReading, each run builds and times its requests anew from the captured module
    // number.
    return [&context, &exchange, module, number] {
        const auto analog = askDecoded(exchange, timed(veas::readAnalog(number), context), veas::decodeAnalog);
        // Without the voltages the run fails, while a missing temperature only drops the
        // temperature part.
        if (!analog) {
            reportSilent(context, module, QStringLiteral("voltage"));
            return false;
        }
        QJsonObject fields = module;
        // Text and JSON both come from the same raw vin and vbat values, one formatted with the C
        // locale, the other converted to volts.
        const QString vin = veas::voltageText(analog->vin, QLocale::c());
        const QString vbat = veas::voltageText(analog->vbat, QLocale::c());
        fields.insert(QStringLiteral("supply_v"), veas::volts(analog->vin));
        fields.insert(QStringLiteral("battery_v"), veas::volts(analog->vbat));
        QString text = QStringLiteral("VEAS %1: VIN %2 VBAT %3").arg(number).arg(vin, vbat);
        // As on the page, a missing temperature reading leaves the voltages standing.
        if (const auto word =
                askDecoded(exchange, timed(veas::readTemperature(number), context), veas::decodeTemperature)) {
            const veas::Temperature temperature = veas::temperatureOf(*word);
            using State = veas::Temperature::State;
            // Any state other than SwitchedOff or SensorError is reported as "present", but only
            // State::Value fills temperature_c with a number.
            const QString state = temperature.state == State::SwitchedOff   ? QStringLiteral("off")
                                  : temperature.state == State::SensorError ? QStringLiteral("error")
                                                                            : QStringLiteral("present");
            fields.insert(QStringLiteral("sensor"), state);
            fields.insert(QStringLiteral("temperature_c"),
                          temperature.state == State::Value ? QJsonValue(temperature.celsius) : QJsonValue::Null);
            // An off or failed sensor reads " temperature sensor off" or " temperature sensor
            // error" in place of degrees.
            text += QStringLiteral(" temperature ") + (temperature.state == State::Value
                                                          ? temperatureText(temperature.celsius, QLocale::c())
                                                          : QStringLiteral("sensor ") + state);
        }
        context.report.result(QStringLiteral("status"), fields, text);
        return true;
    };
}

} // namespace orvalis::cli

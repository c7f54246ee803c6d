#include "SmallStatus.h"

#include "SmallFrames.h"

#include <QJsonArray>
#include <QLocale>

namespace orvalis {

namespace vedn {
// The int argument is unused; options are copied into the closure, while exchange is captured by
// reference and must outlive the opening.
StatusOpening openStatus(Exchange& exchange, int, const StatusOptions& options) {
    return {{}, {}, [&exchange, options] {
                QJsonArray names;
                QStringList parts;
                for (int channel = 0; channel < Channels; ++channel) {
                    // Channels are read in order; any failure ends the reading as "channel name"
                    // and drops the names already read.
                    const auto name = askDecoded(exchange, options.timed(readChannelName(channel)), decodeChannelName);
                    if (!name)
                        return StatusReading{QStringLiteral("channel name"), {}, {}};
                    names.append(*name);
                    // The text numbers channels from 1, e.g. "VEDN: 1 Hall; 2 Porch".
                    parts.append(QStringLiteral("%1 %2").arg(channel + 1).arg(*name));
                }
                return StatusReading{
                    {}, {{QStringLiteral("names"), names}}, QStringLiteral("VEDN: ") + parts.join(QLatin1String("; "))};
            }};
}
} // namespace vedn

namespace vewp {
namespace {
StatusReading read(Exchange& exchange, const QString& model, const StatusOptions& options) {
    // A missing count ends the reading before any sensor is asked.
    const auto count = askDecoded(exchange, options.timed(readSensorCount()), decodeSensorCount);
    if (!count)
        return {QStringLiteral("sensor count"), {}, {}};
    QJsonArray sensors;
    QStringList parts;
    // The module counts what it was told to; the bus holds at most MaxSensors addresses.
    for (int index = 0; index < std::min<int>(*count, MaxSensors); ++index) {
        const auto reading = askDecoded(exchange, options.timed(readSensor(index)), decodeReading);
        if (!reading)
            return {QStringLiteral("sensor %1").arg(index + 1), {}, {}};
        // C locale, so the text always uses "." whatever the user's locale.
        const QString text = readingText(*reading, QLocale::c());
        // The page shows "Sensor error" in place of the values of a sensor that reports one.
        const bool failed = reading->error != 0;
        // A failed sensor gets null values in JSON, while its text still shows the raw reading
        // followed by " (error)".
        sensors.append(QJsonObject{
            {QStringLiteral("sensor"), index + 1},
            {QStringLiteral("temperature_c"), failed ? QJsonValue::Null : QJsonValue(celsiusOf(*reading))},
            {QStringLiteral("humidity_pct"), failed ? QJsonValue::Null : QJsonValue(humidityOf(*reading))},
            {QStringLiteral("error"), failed}});
        parts.append(
            QStringLiteral("%1 %2%3").arg(index + 1).arg(text, reading->error != 0 ? QStringLiteral(" (error)") : QString()));
    }
    return {{},
            {{QStringLiteral("model"), model}, {QStringLiteral("sensors"), sensors}},
            QStringLiteral("%1: %2 sensor(s)%3")
                .arg(model)
                .arg(sensors.size())
                .arg(parts.isEmpty() ? QString() : QStringLiteral("; ") + parts.join(QLatin1String("; ")))};
}
} // namespace

StatusOpening openStatus(Exchange& exchange, int, const StatusOptions& options) {
    // The identity is asked once when the status opens; if it fails, the opening carries
    // "identification" and no reader.
    const auto identity = askDecoded(exchange, options.timed(identify()), decodeIdentity);
    if (!identity)
        return {QStringLiteral("identification"), {}, {}};
    // The model text is captured by value, so each later reading labels its output with it without
    // asking again.
    return {{}, {}, [&exchange, model = *identity, options] { return read(exchange, model, options); }};
}
} // namespace vewp

namespace vexc {
namespace {
StatusReading read(Exchange& exchange, const StatusOptions& options) {
    const auto settings = askDecoded(exchange, options.timed(readSettings()), decodeSettings);
    // The price is asked only when the settings decoded, so the failure label is "settings" when
    // the first exchange failed and "price" when the second did.
    const auto rce = settings ? askDecoded(exchange, options.timed(readRce()), decodeRce) : std::nullopt;
    if (!rce)
        return {settings ? QStringLiteral("price") : QStringLiteral("settings"), {}, {}};
    const QString price = rce->available ? rceText(*rce) : QStringLiteral("not ready");
    const QString rule = settings->switchingRule != 0 ? QStringLiteral("lower") : QStringLiteral("higher");
    const QString onError = settings->errorRule != 0 ? QStringLiteral("on") : QStringLiteral("off");
    StatusReading reading;
    // The number the page's text shows, in the module's price unit, as the threshold "price".
    reading.fields.insert(QStringLiteral("rce"), rce->available ? QJsonValue(price.toDouble()) : QJsonValue::Null);
    // Whole minutes, truncated: 90000 ms gives 1.
    reading.fields.insert(QStringLiteral("interval_min"), qint64(settings->intervalMs / MsPerMinute));
    reading.fields.insert(QStringLiteral("price"), settings->price);
    reading.fields.insert(QStringLiteral("on_when"), rule);
    reading.fields.insert(QStringLiteral("on_error"), onError);
    // E.g. "VEXC: RCE 412.07; on when the RCE is lower than 500; every 15 min; on error off".
    reading.text = QStringLiteral("VEXC: RCE %1; on when the RCE is %2 than %3; every %4 min; on error %5")
                       .arg(price, rule)
                       .arg(settings->price)
                       .arg(settings->intervalMs / MsPerMinute)
                       .arg(onError);
    return reading;
}
} // namespace

StatusOpening openStatus(Exchange& exchange, int, const StatusOptions& options) {
    // All exchanges wait for the reader; opening itself sends nothing.
    return {{}, {}, [&exchange, options] { return read(exchange, options); }};
}
} // namespace vexc

} // namespace orvalis

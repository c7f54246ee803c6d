// status for the three small modules at fixed address bytes: the VEDN's channel names, the VEWP's
// sensor readings and the VEXC's energy price and settings, as their pages read them.

#include "StatusReaders.h"

#include "modules/small/SmallFrames.h"

#include <QJsonArray>
#include <QLocale>

namespace orvalis::cli {

// No identification is asked at open, so a reading is always returned. Each run asks the channel
// names in turn from fixed address bytes; the module number goes only into the report fields.
std::optional<StatusReading> openVednStatus(Context& context, Exchange& exchange, int number) {
    const QJsonObject module = moduleFields(QStringLiteral("VEDN"), number);
    return [&context, &exchange, module] {
        QJsonArray names;
        QStringList parts;
        for (int channel = 0; channel < vedn::Channels; ++channel) {
            const auto name =
                askDecoded(exchange, timed(vedn::readChannelName(channel), context), vedn::decodeChannelName);
            if (!name) {
                // The first unanswered name ends the run, so the remaining channels are not asked
                // and no partial list is reported.
                reportSilent(context, module, QStringLiteral("channel name"));
                return false;
            }
            names.append(*name);
            // Channels are shown from 1 although the requests count them from 0.
            parts.append(QStringLiteral("%1 %2").arg(channel + 1).arg(*name));
        }
        QJsonObject fields = module;
        fields.insert(QStringLiteral("names"), names);
        context.report.result(QStringLiteral("status"), fields,
                              QStringLiteral("VEDN: ") + parts.join(QLatin1String("; ")));
        return true;
    };
}

std::optional<StatusReading> openVewpStatus(Context& context, Exchange& exchange, int number) {
    const QJsonObject module = moduleFields(QStringLiteral("VEWP"), number);
    // The model from identification is copied into the reading, so every --watch run reports the
    // same model without asking for it again.
    const auto identity = askDecoded(exchange, timed(vewp::identify(), context), vewp::decodeIdentity);
    if (!identity) {
        reportSilent(context, module, QStringLiteral("identification"));
        return std::nullopt;
    }
    return [&context, &exchange, module, model = *identity] {
        // The count is asked on every run, so a change in the number of sensors shows up on the
        // next repeat.
        const auto count = askDecoded(exchange, timed(vewp::readSensorCount(), context), vewp::decodeSensorCount);
        if (!count) {
            reportSilent(context, module, QStringLiteral("sensor count"));
            return false;
        }
        QJsonArray sensors;
        QStringList parts;
        // The module counts what it was told to; the bus holds at most MaxSensors addresses.
        for (int index = 0; index < std::min<int>(*count, vewp::MaxSensors); ++index) {
            const auto reading = askDecoded(exchange, timed(vewp::readSensor(index), context), vewp::decodeReading);
            if (!reading) {
                // The silence message names the sensor from 1, matching the "sensor" field in the
                // rows.
                reportSilent(context, module, QStringLiteral("sensor %1").arg(index + 1));
                return false;
            }
            // The reading's text is kept even for a failed sensor; only " (error)" is added after
            // it.
            const QString text = vewp::readingText(*reading, QLocale::c());
            // The page shows "Sensor error" in place of the values of a sensor that reports one.
            const bool failed = reading->error != 0;
            sensors.append(QJsonObject{
                {QStringLiteral("sensor"), index + 1},
                {QStringLiteral("temperature_c"), failed ? QJsonValue::Null : QJsonValue(vewp::celsiusOf(*reading))},
                {QStringLiteral("humidity_pct"), failed ? QJsonValue::Null : QJsonValue(vewp::humidityOf(*reading))},
                {QStringLiteral("error"), failed}});
            parts.append(QStringLiteral("%1 %2%3").arg(index + 1).arg(
                text, reading->error != 0 ? QStringLiteral(" (error)") : QString()));
        }
        QJsonObject fields = module;
        fields.insert(QStringLiteral("model"), model);
        fields.insert(QStringLiteral("sensors"), sensors);
        // With no sensors the text ends at "sensor(s)" with no trailing "; ". The count shown is
        // the number of sensors read, which is capped, not the module's raw count.
        context.report.result(QStringLiteral("status"), fields,
                              QStringLiteral("%1: %2 sensor(s)%3")
                                  .arg(model)
                                  .arg(sensors.size())
                                  .arg(parts.isEmpty() ? QString() : QStringLiteral("; ") + parts.join(QLatin1String("; "))));
        return true;
    };
}

std::optional<StatusReading> openVexcStatus(Context& context, Exchange& exchange, int number) {
    const QJsonObject module = moduleFields(QStringLiteral("VEXC"), number);
    // No identification is asked at open; each run reads the settings first and asks the price
    // only once they have arrived.
    return [&context, &exchange, module] {
        const auto settings = askDecoded(exchange, timed(vexc::readSettings(), context), vexc::decodeSettings);
        const auto rce = settings ? askDecoded(exchange, timed(vexc::readRce(), context), vexc::decodeRce)
                                  : std::nullopt;
        if (!rce) {
            // The silence names the first request that went unanswered: "settings" if they failed,
            // "price" if only the price did.
            reportSilent(context, module, settings ? QStringLiteral("price") : QStringLiteral("settings"));
            return false;
        }
        const QString price = rce->available ? vexc::rceText(*rce) : QStringLiteral("not ready");
        // Any nonzero switchingRule reads as "lower" and zero as "higher"; errorRule maps the same
        // way to "on" or "off".
        const QString rule = settings->switchingRule != 0 ? QStringLiteral("lower") : QStringLiteral("higher");
        const QString onError = settings->errorRule != 0 ? QStringLiteral("on") : QStringLiteral("off");
        QJsonObject fields = module;
        // The number the page's text shows, in the module's price unit, as the threshold "price".
        fields.insert(QStringLiteral("rce"), rce->available ? QJsonValue(price.toDouble()) : QJsonValue::Null);
        // Integer division drops any part minute, and the text line below uses the same whole
        // minutes.
        fields.insert(QStringLiteral("interval_min"), qint64(settings->intervalMs / vexc::MsPerMinute));
        fields.insert(QStringLiteral("price"), settings->price);
        fields.insert(QStringLiteral("on_when"), rule);
        fields.insert(QStringLiteral("on_error"), onError);
        context.report.result(QStringLiteral("status"), fields,
                              QStringLiteral("VEXC: RCE %1; on when the RCE is %2 than %3; every %4 min; on error %5")
                                  .arg(price, rule)
                                  .arg(settings->price)
                                  .arg(settings->intervalMs / vexc::MsPerMinute)
                                  .arg(onError));
        return true;
    };
}

} // namespace orvalis::cli

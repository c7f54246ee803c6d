/*
 * Opens a status reading for one thermostat. It identifies the module first, because the channel
 * count from the identification picks the status layout, and then reads and decodes the status
 * through channelStatus. A failed identification, or an identity with no known channel count, ends
 * the opening before any status request is sent. Each decoded channel becomes a JSON row of sensor
 * fields, set_c and output, plus one line of text.
 */
#include "VethStatus.h"

#include "VethFrames.h"
#include "common/ChannelStatus.h"
#include "common/SensorReading.h"
#include "common/TemperatureWord.h"

#include <QLocale>

namespace orvalis::veth {

StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options) {
    const auto identity = askDecoded(exchange, options.timed(identify(moduleNumber)), decodeIdentity);
    if (!identity)
        return {QStringLiteral("identification"), {}, {}};
    const int channels = channelCountOf(*identity);
    // The page says "Invalid device" for it: its status frame has no known layout.
    if (channels == 0)
        return {{}, QStringLiteral("not a known thermostat"), {}};
    // The same channel count goes to readStatus and to the decoder, so the requested length and
    // the decoded layout agree.
    return {{},
            {},
            channelStatus(
                exchange, QStringLiteral("VETH %1: ").arg(moduleNumber),
                options.timed(readStatus(moduleNumber, channels)),
                [channels](std::span<const uint8_t> bytes) { return decodeStatus(bytes, channels); },
                [](const ChannelStatus& channel) {
                    const SensorReading value = sensorReading(channel.sensorPresent, channel.temperatureWord);
                    QJsonObject row = sensorFields(value);
                    // The set temperature is rounded to one decimal once, and that same value goes
                    // into both set_c and the text.
                    const double set = setTemperature(channel.setWord);
                    row.insert(QStringLiteral("set_c"), set);
                    row.insert(QStringLiteral("output"), channel.outputOn);
                    return std::pair{row, QStringLiteral("%1 set %2 %3")
                                              .arg(value.text, temperatureText(set, QLocale::c()),
                                                   channel.outputOn ? QStringLiteral("on") : QStringLiteral("off"))};
                })};
}

} // namespace orvalis::veth
